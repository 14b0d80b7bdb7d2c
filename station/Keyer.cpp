/*
 * This window is the face of a TKeyerCore, which does the sending, keying and port handling and
 * runs from construction whether or not the window has been shown. The controls are built on first
 * need (BuildControls). LoadControls copies the core's settings into them. UpdateRules shows which
 * CW methods the chosen ports force. Apply hands the controls' settings to the core and then
 * reloads them, so the window shows what the core actually kept. Speed changes come back from the
 * core by signal and are cached until the label exists. A loading_ flag keeps the control handlers
 * from acting while the code itself is setting the controls.
 */
#include "station/Keyer.h"

#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/WindowRegistryFacades.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexta {

TKeyer::TKeyer(TWindowRegistry& windows, QWidget* parent, bool realTime) : TDeferredWindow(parent), core_(windows)
{
    setWindowTitle("CW Keyer Configuration");
    setWindowFlag(Qt::Tool);
    // Core messages flagged as warnings go to a warning box. All others are shown as errors.
    connect(&core_, &TKeyerCore::Message, this, [](const QString& text, bool warning) {
        if (warning)
            ShowMessageBox(text, mtWarning, mbOK);
        else
            ShowError(text);
    });
    // The core emits SettingsChanged when it changes its settings on its own, for example when a
    // port fails and is disabled, so the controls are reloaded.
    connect(&core_, &TKeyerCore::SettingsChanged, this, &TKeyer::LoadControls);
    connect(&core_, &TKeyerCore::SpeedChanged, this, &TKeyer::ShowSpeed);
    // The keyer starts here, before any control exists. The core's signals are connected first so
    // that messages raised during Init are not lost.
    core_.Init(realTime);
}

void TKeyer::BuildControls()
{
    MakeLayout();
    LoadControls();
    // Shows the last speed the core reported, if it has reported any.
    if (shownSpeed_ >= 0)
        ShowSpeed(shownSpeed_);
}

TKeyer::~TKeyer() = default;

QGroupBox* TKeyer::BuildConfig(int radio)
{
    // radio is 1 or 2. It is stored at configs_ index radio - 1.
    TConfigControls& c = configs_[size_t(radio - 1)];
    c.box = new QGroupBox("Radio " + QString::number(radio) + " Configuration");
    auto* grid = new QGridLayout(c.box);
    c.port = new QComboBox;
    c.port->addItems(TKeyerSettings::PortNames());
    grid->addWidget(new QLabel("CW / PTT Port:"), 0, 0);
    grid->addWidget(c.port, 0, 1);
    c.methodBox = new QGroupBox("CW Method");
    auto* methods = new QVBoxLayout(c.methodBox);
    c.method = new QButtonGroup(this);
    const QStringList names = TKeyerSettings::MethodNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* button = new QRadioButton(names[i]);
        // Each method button's id is its index in MethodNames, the same value the settings keep in
        // Method.
        c.method->addButton(button, i);
        methods->addWidget(button);
    }
    grid->addWidget(c.methodBox, 1, 0, 1, 2);
    c.delay = new QSpinBox;
    c.delay->setRange(0, 250);
    grid->addWidget(new QLabel("PTT Delay (mS)"), 2, 0);
    grid->addWidget(c.delay, 2, 1);
    c.handshake = new QCheckBox("Disable Serial Keyer handshaking");
    grid->addWidget(c.handshake, 3, 0, 1, 2);
    c.sidetone = new QComboBox;
    c.sidetone->addItems(TKeyerSettings::SidetoneNames());
    grid->addWidget(new QLabel("Sidetone Freq"), 4, 0);
    grid->addWidget(c.sidetone, 4, 1);
    // Changing the port or the method reruns the port rules, which may force a method or lock the
    // method box.
    connect(c.port, &QComboBox::currentIndexChanged, this, &TKeyer::UpdateRules);
    connect(c.method, &QButtonGroup::idClicked, this, &TKeyer::UpdateRules);
    return c.box;
}

void TKeyer::MakeLayout()
{
    auto* top = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    radios->addWidget(BuildConfig(1));
    radios->addWidget(BuildConfig(2));
    top->addLayout(radios);

    auto* middle = new QHBoxLayout;
    auto* speedBox = new QGroupBox("Speed");
    auto* speedRow = new QHBoxLayout(speedBox);
    auto* slower = new QPushButton("<");
    auto* faster = new QPushButton(">");
    speed_ = new QLabel;
    speed_->setAlignment(Qt::AlignCenter);
    speedRow->addWidget(slower);
    speedRow->addWidget(speed_);
    speedRow->addWidget(faster);
    // StepSpeed(1) lowers the speed by one WPM and StepSpeed(0) raises it. So "<" is slower and
    // ">" is faster.
    connect(slower, &QPushButton::clicked, this, [this] { core_.StepSpeed(1); });
    connect(faster, &QPushButton::clicked, this, [this] { core_.StepSpeed(0); });
    middle->addWidget(speedBox);

    auto* weightBox = new QGroupBox("Serial Keyer Weighting");
    auto* weightRow = new QHBoxLayout(weightBox);
    weighting_ = new QSlider(Qt::Horizontal);
    weighting_->setRange(1, 15);
    weightRow->addWidget(weighting_);
    // The weighting goes to the core at once, without waiting for Apply, unless the controls are
    // being loaded.
    connect(weighting_, &QSlider::valueChanged, this, [this](int value) {
        if (!loading_)
            core_.SetWeighting(value);
    });
    middle->addWidget(weightBox);

    auto* options = new QGroupBox("Keyer Options");
    auto* optionsGrid = new QGridLayout(options);
    paddles_ = new QComboBox;
    paddles_->addItems({"Disabled", "LPT1", "LPT2"});
    optionsGrid->addWidget(new QLabel("Paddles:"), 0, 0);
    optionsGrid->addWidget(paddles_, 0, 1);
    repeat_ = new QSpinBox;
    repeat_->setRange(0, 999);
    optionsGrid->addWidget(new QLabel("Repeat Delay"), 1, 0);
    optionsGrid->addWidget(repeat_, 1, 1);
    // The repeat delay counts units of 250 ms, so a value of 4 means one second.
    optionsGrid->addWidget(new QLabel("X 250ms"), 1, 2);
    // Choosing LPT1 or LPT2 for the paddles warns when it equals the SO2RPort value in the
    // settings file. Disabled (index 0) never warns, and loading the controls never warns.
    connect(paddles_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (loading_ || index == 0)
            return;
        TIniFile ini(SettingsFileName());
        if (index == ini.ReadInteger("RadioOptions", "SO2RPort", 0))
            ShowMessageBox("Paddle inputs may not function correctly on same port as SO2R Radio Select port",
                           mtWarning, mbOK);
    });
    middle->addWidget(options);
    top->addLayout(middle);

    auto* buttons = new QHBoxLayout;
    auto* ports = new QPushButton("Port Assignments");
    auto* apply = new QPushButton("Apply");
    auto* close = new QPushButton("Close");
    auto* help = new QPushButton("Help");
    buttons->addWidget(ports);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    buttons->addWidget(help);
    top->addLayout(buttons);
    connect(ports, &QPushButton::clicked, this, [] { SendMsg(cmd::ShowPortAssignments); });
    connect(apply, &QPushButton::clicked, this, &TKeyer::ApplyControls);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("CwKeyerSetup2"); });
}

void TKeyer::LoadControls()
{
    // Before the controls exist there is nothing to fill. BuildControls calls this once they are
    // made.
    if (!IsBuilt())
        return;  // the controls load the settings when they are made
    // loading_ stops the weighting, paddle and rule handlers from reacting to the values set
    // below.
    loading_ = true;
    const TKeyerSettings& s = core_.Settings();
    for (int radio = 1; radio <= 2; ++radio) {
        const TKeyerConfig& c = s.Config(radio);
        TConfigControls& w = configs_[size_t(radio - 1)];
        w.port->setCurrentIndex(c.Port);
        // A Method with no matching button leaves the earlier choice checked.
        if (QAbstractButton* b = w.method->button(c.Method))
            b->setChecked(true);
        w.delay->setValue(c.PttDelay);
        w.handshake->setChecked(c.HandshakeOff);
        w.sidetone->setCurrentIndex(c.Sidetone);
    }
    weighting_->setValue(s.Weighting);
    paddles_->setCurrentIndex(s.PaddlePort);
    repeat_->setValue(s.Repeat);
    ShowSpeed(s.Speed);
    loading_ = false;
    // The rules run once, after all controls hold the loaded values, rather than once per control
    // change.
    UpdateRules();
}

TKeyerSettings TKeyer::ControlSettings() const
{
    // It starts from the core's settings, so fields no control shows, such as the speed, are
    // carried over unchanged.
    TKeyerSettings s = core_.Settings();
    for (int radio = 1; radio <= 2; ++radio) {
        TKeyerConfig& c = s.Config(radio);
        const TConfigControls& w = Built(configs_)[size_t(radio - 1)];
        c.Port = w.port->currentIndex();
        // checkedId is -1 when no method button is checked. That case becomes method 0.
        c.Method = std::max(0, w.method->checkedId());
        c.PttDelay = w.delay->value();
        c.HandshakeOff = w.handshake->isChecked();
        c.Sidetone = w.sidetone->currentIndex();
    }
    s.Weighting = weighting_->value();
    s.PaddlePort = paddles_->currentIndex();
    s.Repeat = repeat_->value();
    return s;
}

void TKeyer::UpdateRules()
{
    // loading_ also serves as a re-entry guard here. Checking a button below must not start
    // another pass over the rules.
    if (loading_)
        return;
    loading_ = true;
    TKeyerSettings s = ControlSettings();
    // The rules are applied to a copy of what the controls show. Only the method buttons and the
    // method boxes' enabled state are updated from the result.
    s.ApplyPortRules();
    for (int radio = 1; radio <= 2; ++radio) {
        const TKeyerConfig& c = s.Config(radio);
        TConfigControls& w = configs_[size_t(radio - 1)];
        if (QAbstractButton* b = w.method->button(c.Method))
            b->setChecked(true);
        // A COM port lets the operator choose the method; the other ports decide it.
        const bool free = c.IsCom() && !(radio == 2 && s.SharedPort());
        w.methodBox->setEnabled(free);
    }
    loading_ = false;
}

void TKeyer::ApplyControls()
{
    // Apply can run before the window was ever shown, so the controls are made first to have
    // values to read.
    EnsureBuilt();
    core_.Apply(ControlSettings());
    // The core may change what it was given: it clamps the speed, applies the port rules and
    // disables ports that fail to open. Reloading shows the result.
    LoadControls();
}

void TKeyer::ShowSpeed(int wpm)
{
    // The speed is cached even without a label, so BuildControls can show it later.
    shownSpeed_ = wpm;
    if (IsBuilt())
        speed_->setText(QString::number(wpm) + " WPM");
}

void TKeyer::SendCw(QObject*, const QString& text)
{
    core_.SendCw(text);
}

bool TKeyer::ExecuteAction(TCommandAction& action)
{
    const int code = action.Tag;
    // The ten message commands map in order to messages 1 to 10. For example, SendCwMessage1 + 2
    // sends message 3.
    if (code >= cmd::SendCwMessage1 && code <= cmd::SendCwMessage10) {
        QString call;
        // The "@" in the message is replaced by the logbook's call field. With no logbook window
        // the call is empty.
        if (auto* logbook = Windows().As<ILogbookFacade>(TWindowId::Logbook2))
            call = logbook->GetEntryCall();
        core_.SendCwMessage(code - cmd::SendCwMessage1 + 1, call);
    } else if (code == cmd::AbortMessage) {
        core_.AbortCw(false);
    } else if (code == cmd::CwSpeedUp) {
        core_.StepSpeed(0);
    } else if (code == cmd::CwSpeedDown) {
        core_.StepSpeed(1);
    }
    return false;
}

}  // namespace vexta
