#include "station/RadioControl.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/ContestLinks.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "station/PortRegistry.h"
#include "station/RadioForm.h"
#include "station/RadioOptions.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexta {

namespace {

// A click on any control of a radio's panel selects that radio.
class TPanelClick : public QObject {
public:
    TPanelClick(QObject* parent, std::function<void()> click) : QObject(parent), click_(std::move(click)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            click_();
        return false;
    }

private:
    std::function<void()> click_;
};

}  // namespace

bool TRadioControl::ShownAtStart()
{
    return TIniFile(SettingsFileName()).ReadBool("RadioDisplay", "Visible", false);
}

TRadioControl::TRadioControl(TWindowRegistry& windows, QWidget* parent)
    : QMainWindow(parent), windows_(windows), hub_(windows), sender_(TSenderKind::Local, this)
{
    setWindowTitle("Radio Control");
    hub_.SetSender([this](int code) { sender_.SendMsg(code); });
    connect(&hub_, &TRadioHub::PanelsChanged, this, &TRadioControl::ShowPanels);
    connect(&hub_, &TRadioHub::Message, this, [](const QString& text) { ShowError(text); });
    wattmeters_.CurrentRadio = [this] { return hub_.CurrentRadio(); };
    wattmeters_.ShowPowerBar = [this](int max, int value) {
        if (auto* contest = windows_.As<IContestLink>(TWindowId::Contest))
            contest->ShowPowerBar(max, value);
    };
    wattmeters_.ShowPowerSwr = [this](const QString& power, const QString& swr) {
        if (auto* contest = windows_.As<IContestLink>(TWindowId::Contest))
            contest->ShowPowerSwr(power, swr);
    };
    connect(&wattmeters_, &TWattmeters::Message, this, [](const QString& text) { ShowError(text); });
    connect(&wattmeters_, &TWattmeters::DisplaysChanged, this, &TRadioControl::ShowPanels);
    BuildMenus();
    BuildPanels();

    const TIniFile ini(SettingsFileName());
    wattmeters_.LoadSettings();
    LayoutPanels();
    const int top = ini.ReadInteger("RadioDisplay", "Top", WorkAreaTop + WorkAreaHeight / 2 - height() / 2);
    const int left = ini.ReadInteger("RadioDisplay", "Left", WorkAreaLeft + WorkAreaWidth / 2 - width() / 2);
    move(left, top);
    FitFormToWorkArea(this);

    for (int n = 1; n <= 2; ++n) {
        forms_[n] = std::make_unique<TRadioForm>(n);
        TRadioLink& link = forms_[n]->Link();
        link.SetReportSink([this](const TRadioData& data) { hub_.RadioDataChanged(data); });
        hub_.SetLink(n, &link);
        forms_[n]->InitRadio();
    }
    hub_.SelectRadio(1);
    for (int n = 1; n <= 2; ++n)
        OpenWattmeter(n);
    wattmeters_.RequestData();
    secondTimer_.setInterval(1000);
    connect(&secondTimer_, &QTimer::timeout, this, [this] { wattmeters_.Step(); });
    secondTimer_.start();
    ShowPanels();
    if (ShownAtStart())
        show();
}

TRadioControl::~TRadioControl()
{
    CloseLinks();
}

void TRadioControl::BuildMenus()
{
    auto add = [this](QMenu* menu, const QString& text, int tag, const QKeySequence& key = {}) {
        QAction* action = menu->addAction(text);
        action->setProperty("tag", tag);
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, action] { sender_.ActionDispatcher(action); });
    };
    QMenu* setup = menuBar()->addMenu("&Setup");
    add(setup, "Sub-Band Limits", cmd::radio_control::SubBandLimits);
    add(setup, "Radio Options", cmd::radio_control::RadioOptions);
    add(setup, "Set Radio #1", cmd::radio_control::SetRadio1);
    add(setup, "Set Radio #2", cmd::radio_control::SetRadio2);
    add(setup, "Remove Radio #1", cmd::radio_control::RemoveRadio1);
    add(setup, "Remove Radio #2", cmd::radio_control::RemoveRadio2);
    add(setup, "Wattmeters", cmd::radio_control::Wattmeters);
    QMenu* radio = menuBar()->addMenu("&Radio");
    add(radio, "Enter Frequency", cmd::radio_control::EnterFrequency, QKeySequence("Ctrl+F"));
    add(radio, "Select Radio #1", cmd::radio_control::SelectRadio1, QKeySequence("Ctrl+F1"));
    add(radio, "Select Radio #2", cmd::radio_control::SelectRadio2, QKeySequence("Ctrl+F2"));
    add(radio, "Flip Radios", cmd::radio_control::FlipRadios);
    add(radio, "Toggle Radios", cmd::radio_control::ToggleRadios, QKeySequence(Qt::Key_Insert));
    add(radio, "Restore Frequency", cmd::radio_control::RestoreFrequency, QKeySequence("Ctrl+R"));
    QAction* help = menuBar()->addAction("Help");
    help->setProperty("tag", cmd::radio_control::Help);
    connect(help, &QAction::triggered, this, [] { ShowHelpTopic("RadioFunctions1"); });
}

void TRadioControl::BuildPanels()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    for (int n = 1; n <= 2; ++n) {
        TPanel& p = panels_[n];
        p.frame = new QFrame(central);
        p.frame->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(p.frame);
        p.caption = new QLabel("Radio " + QString::number(n), p.frame);
        p.freq = new QLabel(p.frame);
        p.freq->setObjectName("Freq" + QString::number(n));
        p.freq->setMinimumWidth(130);
        p.freq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        p.mode = new QLabel(p.frame);
        p.mode->setObjectName("Mode" + QString::number(n));
        p.power = new QLabel(p.frame);
        p.swr = new QLabel(p.frame);
        p.bar = new QProgressBar(p.frame);
        p.bar->setTextVisible(false);
        grid->addWidget(p.caption, 0, 0);
        grid->addWidget(p.freq, 0, 1);
        grid->addWidget(p.mode, 0, 2);
        grid->addWidget(p.power, 1, 1);
        grid->addWidget(p.swr, 1, 2);
        grid->addWidget(p.bar, 2, 0, 1, 3);
        layout->addWidget(p.frame);
        auto* click = new TPanelClick(p.frame, [this, n] { hub_.SelectRadio(n); });
        for (QWidget* w : {static_cast<QWidget*>(p.frame), static_cast<QWidget*>(p.caption),
                           static_cast<QWidget*>(p.freq), static_cast<QWidget*>(p.mode),
                           static_cast<QWidget*>(p.power), static_cast<QWidget*>(p.swr)})
            w->installEventFilter(click);
    }
    setCentralWidget(central);
}

void TRadioControl::LayoutPanels()
{
    // A panel with a wattmeter is 115 pixels high, 45 without; the window holds both plus 70.
    int total = 70;
    for (int n = 1; n <= 2; ++n) {
        const bool meter = wattmeters_.Settings(n).Port != 0;
        panels_[n].power->setVisible(meter);
        panels_[n].swr->setVisible(meter);
        panels_[n].bar->setVisible(meter);
        const int h = meter ? 115 : 45;
        panels_[n].frame->setFixedHeight(h);
        total += h;
    }
    resize(std::max(width(), 300), total + 15);
}

void TRadioControl::ShowPanels()
{
    for (int n = 1; n <= 2; ++n) {
        const TRadioPanel& state = hub_.Panel(n);
        TPanel& p = panels_[n];
        p.freq->setText(state.FreqText);
        p.freq->setStyleSheet("font-family: monospace; font-size: 14pt; background: black; color: " +
                              state.FreqColor.name() + ";");
        p.mode->setText(state.ModeText);
        const TWattmeterDisplay& meter = wattmeters_.Display(n);
        p.power->setText(meter.Power);
        p.swr->setText(meter.Swr);
        p.bar->setMaximum(meter.BarMax);
        p.bar->setValue(std::min(meter.BarValue, meter.BarMax));
    }
}

TRadioForm* TRadioControl::RadioForm(int n) const
{
    return n == 1 || n == 2 ? forms_[n].get() : nullptr;
}

bool TRadioControl::ExecuteAction(TCommandAction& action)
{
    Execute(action.Tag);
    return false;
}

bool TRadioControl::Execute(int code)
{
    switch (code) {
    case cmd::ShowRadio1Link: if (hub_.RadioInstalled(1)) forms_[1]->show(); break;
    case cmd::ShowRadio2Link: if (hub_.RadioInstalled(2)) forms_[2]->show(); break;
    case cmd::SetFrequency:
    case cmd::radio_control::EnterFrequency: hub_.EnterFrequency(); break;
    case cmd::SelectRadio1:
    case cmd::radio_control::SelectRadio1: hub_.SelectRadio(1); break;
    case cmd::SelectRadio2:
    case cmd::radio_control::SelectRadio2: hub_.SelectRadio(2); break;
    case cmd::FlipRadios:
    case cmd::radio_control::FlipRadios: hub_.FlipRadios(); break;
    case cmd::ToggleRadios:
    case cmd::radio_control::ToggleRadios: hub_.ToggleRadio(); break;
    case cmd::RestoreFrequency:
    case cmd::radio_control::RestoreFrequency: hub_.RestoreFrequency(); break;
    case cmd::radio_control::SubBandLimits: sender_.SendMsg(cmd::ShowSubBands); break;
    case cmd::radio_control::RadioOptions: sender_.SendMsg(cmd::ShowRadioOptions); break;
    case cmd::radio_control::SetRadio1: ShowRadioSetup(1); break;
    case cmd::radio_control::SetRadio2: ShowRadioSetup(2); break;
    case cmd::radio_control::RemoveRadio1: RemoveRadio(1); break;
    case cmd::radio_control::RemoveRadio2: RemoveRadio(2); break;
    case cmd::radio_control::Wattmeters: ConfigureWattmeters(); break;
    default: return false;
    }
    return true;
}

void TRadioControl::ShowRadioSetup(int n)
{
    if (hub_.RadioInstalled(n)) {
        forms_[n]->show();
        forms_[n]->raise();
        return;
    }
    QDialog chooser(this);
    chooser.setWindowTitle("Configure Radio #" + QString::number(n));
    auto* layout = new QVBoxLayout(&chooser);
    auto* group = new QGroupBox("Radio Make", &chooser);
    auto* groupLayout = new QVBoxLayout(group);
    for (const char* make : {"Icom", "Yaesu", "Kenwood", "TenTec Pegasus", "TenTec Orion", "rigctld (hamlib)"})
        groupLayout->addWidget(new QRadioButton(make, group));
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &chooser);
    connect(buttons, &QDialogButtonBox::accepted, &chooser, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &chooser, &QDialog::reject);
    layout->addWidget(buttons);
    chooser.exec();
}

void TRadioControl::RemoveRadio(int n)
{
    const QString radio = "Radio #" + QString::number(n);
    if (!hub_.RadioInstalled(n)) {
        ShowError(radio + " is not installed");
        return;
    }
    if (ShowMessageBox("Are you sure you want to remove " + radio + "?", mtConfirmation, mbYesNo) != mrYes)
        return;
    const int com = forms_[n]->Link().ComNumber();
    hub_.SetLink(n, nullptr);
    forms_[n]->Link().CloseRadio();
    forms_[n].reset();
    if (com >= 1 && com <= 8)
        PortRegistry().AssignPort(com, QString());
    TIniFile(SettingsFileName()).WriteInteger("Radio" + QString::number(n), "Make", 0);
}

void TRadioControl::OpenWattmeter(int n)
{
    wattmeters_.Open(n);
    LayoutPanels();
}

void TRadioControl::ConfigureWattmeters()
{
    TWattmeterConfig dialog(this);
    for (int n = 1; n <= 2; ++n)
        dialog.LoadSettings(n, wattmeters_.Settings(n).Port, wattmeters_.Settings(n).Baud);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int n = 1; n <= 2; ++n) {
        TWattmeterSettings s;
        dialog.ReadSettings(n, s.Port, s.Baud);
        wattmeters_.SetSettings(n, s);
    }
    QString error;
    if (!wattmeters_.SaveSettings(&error))
        ShowError("Cannot write the settings file: " + error);
    for (int n = 1; n <= 2; ++n)
        OpenWattmeter(n);
    wattmeters_.RequestData();
}

void TRadioControl::CloseLinks()
{
    if (closed_)
        return;
    closed_ = true;
    secondTimer_.stop();
    for (int n = 1; n <= 2; ++n) {
        hub_.SetLink(n, nullptr);
        if (forms_[n]) {
            forms_[n]->Link().CloseRadio();
            forms_[n].reset();
        }
        wattmeters_.Close(n);
    }
}

void TRadioControl::SavePosition(bool visible)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("RadioDisplay", "Top", y());
    ini.WriteInteger("RadioDisplay", "Left", x());
    ini.WriteBool("RadioDisplay", "Visible", visible);
    ini.Commit();
}

void TRadioControl::CloseWindow()
{
    // Program exit: the links close with the window.
    SavePosition(isVisible());
    CloseLinks();
    hide();
}

void TRadioControl::closeEvent(QCloseEvent* event)
{
    // The operator's close only hides the window: the radios keep running until the program ends.
    SavePosition(false);
    event->accept();
}

}  // namespace vexta
