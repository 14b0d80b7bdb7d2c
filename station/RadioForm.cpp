/*
 * Settings window for one numbered radio link. It reads TRadioSettings into the controls, saves
 * them back on Apply, reopens the link, and shows the link's frequency, mode, band and lamp. The
 * link's signals can arrive before the controls exist, so their values are cached in members and
 * painted only once IsBuilt() is true. BuildControls ends by painting that cache and loading the
 * settings. The loading_ flag lets LoadControls fill every control without the change handlers
 * enabling Apply. Which groups are visible follows the model's protocol, and baud versus unit ID
 * follows whether the LAN entry is the chosen port.
 */
#include "station/RadioForm.h"

#include "core/WindowRegistry.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/MessageService.h"
#include "station/KeyerLinks.h"
#include "station/cat/CatProtocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexta {

namespace {
const QStringList kBauds = {"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
const QStringList kLines = {"Auto", "Off", "On"};

// Index 0 is "Disable" and indices 1..32 are "Com 1".."Com 32", so a list index equals the COM
// number; withLan appends one more entry at index 33, the top of the range LoadControls clamps the
// radio port to.
QStringList ComList(bool withLan)
{
    QStringList list{"Disable"};
    for (int n = 1; n <= 32; ++n)
        list << "Com " + QString::number(n);
    if (withLan)
        list << "Nerovia";
    return list;
}

QComboBox* Combo(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
}
}  // namespace

// No control exists yet, so each handler writes the cached members first and touches widgets only
// when built; link messages go to ShowError whether or not the form has been shown.
TRadioForm::TRadioForm(int number, QWidget* parent) : TDeferredWindow(parent, Qt::Window), link_(number)
{
    setObjectName("Radio" + QString::number(number));
    connect(&link_, &TRadioLink::LampChanged, this, &TRadioForm::ShowLamp);
    connect(&link_, &TRadioLink::DisplayChanged, this, [this](const QString& f, const QString& m, const QString& b) {
        freqText_ = f;
        modeText_ = m;
        bandText_ = b;
        ShowDisplay();
    });
    connect(&link_, &TRadioLink::Message, this, [](const QString& text) { ShowError(text); });
    // linkText_ is kept so that a later BuildControls creates the label with the latest state.
    connect(&link_, &TRadioLink::LinkStateChanged, this, [this](const QString& text) {
        linkText_ = text;
        if (IsBuilt())
            linkState_->setText(text);
    });
    // The link emits this after FallBack has saved port 0 for a port it could not open; reloading
    // keeps the form in step with the file.
    connect(&link_, &TRadioLink::SettingsSaved, this, [this] {
        if (IsBuilt())
            LoadControls();
    });
    CloseOnEscape(this);
    FitFormToWorkArea(this);
}

// Creates every control and wires the handlers before LoadControls runs; during loading it is the
// loading_ flag, not connection order, that keeps Apply disabled. The cached status is painted
// last so values that arrived earlier appear at once.
void TRadioForm::BuildControls()
{
    auto* top = new QVBoxLayout(this);

    portGroup_ = new QGroupBox("Radio Port", this);
    auto* portForm = new QFormLayout(portGroup_);
    port_ = Combo(ComList(true), portGroup_);
    baud_ = Combo(kBauds, portGroup_);
    unit_ = new QSpinBox(portGroup_);
    // Unit ID of a LAN unit, shown in place of the baud box when the LAN entry is the port.
    unit_->setRange(0, 15);
    baudLabel_ = new QLabel("BaudRate", portGroup_);
    auto* baudRow = new QHBoxLayout;
    baudRow->addWidget(baud_);
    baudRow->addWidget(unit_);
    dtr_ = Combo(kLines, portGroup_);
    rts_ = Combo(kLines, portGroup_);
    portForm->addRow("Port", port_);
    portForm->addRow(baudLabel_, baudRow);
    portForm->addRow("DTR", dtr_);
    portForm->addRow("RTS", rts_);
    top->addWidget(portGroup_);

    pathGroup_ = new QGroupBox("Path to Pegasus software", this);
    auto* pathLayout = new QHBoxLayout(pathGroup_);
    path_ = new QLineEdit(pathGroup_);
    pathLayout->addWidget(path_);
    top->addWidget(pathGroup_);

    rigGroup_ = new QGroupBox("Radio control program (rigctld)", this);
    auto* rigForm = new QFormLayout(rigGroup_);
    rigHost_ = new QLineEdit(rigGroup_);
    rigPort_ = new QSpinBox(rigGroup_);
    // A TCP port, so 0 is excluded.
    rigPort_->setRange(1, 65535);
    linkState_ = new QLabel(linkText_, rigGroup_);
    linkState_->setWordWrap(true);
    rigForm->addRow("Host", rigHost_);
    rigForm->addRow("Port", rigPort_);
    rigForm->addRow(linkState_);
    top->addWidget(rigGroup_);

    auto* linkGroup = new QGroupBox("Link Port", this);
    auto* linkLayout = new QHBoxLayout(linkGroup);
    vport_ = Combo(ComList(false), linkGroup);
    vbaud_ = Combo(kBauds, linkGroup);
    linkLayout->addWidget(vport_);
    linkLayout->addWidget(vbaud_);
    top->addWidget(linkGroup);

    auto* modelGroup = new QGroupBox("Model", this);
    auto* modelLayout = new QHBoxLayout(modelGroup);
    model_ = Combo(RadioModelNames(), modelGroup);
    addressLabel_ = new QLabel("Icom Address", modelGroup);
    address_ = new QLineEdit(modelGroup);
    // The address is shown only for the rpIcom protocol; Apply trims and upper-cases it.
    address_->setMaxLength(2);
    modelLayout->addWidget(model_);
    modelLayout->addWidget(addressLabel_);
    modelLayout->addWidget(address_);
    top->addWidget(modelGroup);

    auto* status = new QGroupBox("Radio Status", this);
    auto* statusLayout = new QFormLayout(status);
    freq_ = new QLabel(status);
    freq_->setObjectName("FreqDisplay");
    freq_->setMinimumWidth(120);
    freq_->setStyleSheet("font-family: monospace; font-size: 16pt; color: lime; background: black;");
    band_ = new QLabel(status);
    mode_ = new QLabel(status);
    lamp_ = new QLabel("Connected", status);
    lamp_->setAutoFillBackground(true);
    poll_ = new QSpinBox(status);
    // Seconds between polls, stored as Polling; the link takes it as its poll interval.
    poll_->setRange(0, 10);
    auto* pollRow = new QHBoxLayout;
    pollRow->addWidget(new QLabel("Poll", status));
    pollRow->addWidget(new QLabel("Every", status));
    pollRow->addWidget(poll_);
    pollRow->addWidget(new QLabel("Seconds", status));
    auto* pollButton = new QPushButton("Poll Radio", status);
    pollRow->addWidget(pollButton);
    lsbForRtty_ = new QCheckBox("Use LSB for RTTY", status);
    statusLayout->addRow(freq_);
    statusLayout->addRow("Band:", band_);
    statusLayout->addRow("Mode:", mode_);
    statusLayout->addRow(lamp_);
    statusLayout->addRow(pollRow);
    statusLayout->addRow(lsbForRtty_);
    top->addWidget(status);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton("Help", this);
    apply_ = new QPushButton("Apply", this);
    auto* close = new QPushButton("Close", this);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close);
    top->addLayout(buttons);

    // A model change switches which of the port, path and rigctld groups is visible.
    connect(model_, &QComboBox::currentIndexChanged, this, &TRadioForm::ModelChanged);
    for (QComboBox* box : {port_, baud_, dtr_, rts_, vport_, vbaud_})
        connect(box, &QComboBox::currentIndexChanged, this, &TRadioForm::EnableApply);
    for (QSpinBox* spin : {unit_, poll_, rigPort_})
        connect(spin, &QSpinBox::valueChanged, this, &TRadioForm::EnableApply);
    for (QLineEdit* edit : {path_, address_, rigHost_})
        connect(edit, &QLineEdit::textEdited, this, &TRadioForm::EnableApply);
    connect(lsbForRtty_, &QCheckBox::toggled, this, &TRadioForm::EnableApply);
    connect(apply_, &QPushButton::clicked, this, &TRadioForm::Apply);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("RadioControl"); });
    // OpenRadio reloads and reopens first, so Settings() holds the stored port; with port 0
    // ("Disable") no poll is written.
    connect(pollButton, &QPushButton::clicked, this, [this] {
        link_.OpenRadio();
        if (link_.Settings().Port != 0)
            link_.PollRadio();
    });
    RouteFocusColouring(this);
    ShowDisplay();
    LoadControls();
}

// Also called from the constructor's handlers, where it only returns until the labels exist.
void TRadioForm::ShowDisplay()
{
    if (!IsBuilt())
        return;
    freq_->setText(freqText_);
    mode_->setText(modeText_);
    band_->setText(bandText_);
}

// Controls are loaded here only if already built, otherwise BuildControls loads them; the lamp is
// repainted from the remembered state after Init opens the link.
void TRadioForm::InitRadio()
{
    setWindowTitle("Radio " + QString::number(link_.Number()));
    if (IsBuilt())
        LoadControls();
    link_.Init();
    ShowLamp(lampState_);
}

// EnsureBuilt makes the controls if needed, so callers may load before the form is shown.
void TRadioForm::LoadControls()
{
    EnsureBuilt();
    loading_ = true;
    const TRadioSettings s = TRadioSettings::Load(link_.Number());
    // Stored values outside the lists are clamped: a port of 40 shows as index 33, a negative one
    // as "Disable".
    port_->setCurrentIndex(std::clamp(s.Port, 0, 33));
    unit_->setValue(std::clamp(s.Unit, 0, 15));
    // An unknown model leaves no model selected (index -1), which ModelChanged then passes to
    // ProtocolOfModel.
    model_->setCurrentIndex(s.Model >= 0 && s.Model < model_->count() ? s.Model : -1);
    // A baud index outside the seven entries falls back to index 2, "4800".
    baud_->setCurrentIndex(s.Baud >= 0 && s.Baud < 7 ? s.Baud : 2);
    poll_->setValue(s.Polling);
    address_->setText(s.Address);
    path_->setText(s.Path);
    dtr_->setCurrentIndex(std::clamp(s.Dtr, 0, 2));
    rts_->setCurrentIndex(std::clamp(s.Rts, 0, 2));
    lsbForRtty_->setChecked(s.LsbForRtty);
    // The link-port list has no LAN entry, so 32 is its last index.
    vport_->setCurrentIndex(std::clamp(s.VPort, 0, 32));
    vbaud_->setCurrentIndex(s.VBaud >= 0 && s.VBaud < 7 ? s.VBaud : 2);
    rigHost_->setText(s.RigHost);
    rigPort_->setValue(s.RigPort);
    loading_ = false;
    // Run after loading_ is cleared so visibility follows the final values. ModelChanged may force
    // the port to "Disable" and enable Apply, which is why Apply is switched off afterwards.
    ModelChanged();
    EnableApply();
    apply_->setEnabled(false);
    ShowLamp(lampState_);
}

void TRadioForm::ModelChanged()
{
    const int protocol = ProtocolOfModel(model_->currentIndex());
    // The address field and its label are shown only for rpIcom.
    addressLabel_->setVisible(protocol == rpIcom);
    address_->setVisible(protocol == rpIcom);
    const bool pegasus = protocol == rpPegasus;
    // A path-based model takes no port: the port is forced to "Disable", which also fires
    // EnableApply.
    if (pegasus)
        port_->setCurrentIndex(0);
    portGroup_->setVisible(!pegasus && protocol != rpHrd);
    pathGroup_->setVisible(pegasus);
    rigGroup_->setVisible(protocol == rpHrd);
    if (!loading_)
        apply_->setEnabled(true);
}

void TRadioForm::EnableApply()
{
    // Choosing the LAN entry swaps the baud box for the unit-ID box and relabels the row.
    const bool lan = port_->currentIndex() == TRadioSettings::kLanEntry;
    unit_->setVisible(lan);
    baud_->setVisible(!lan);
    baudLabel_->setText(lan ? "Unit ID" : "BaudRate");
    if (!loading_)
        apply_->setEnabled(true);
}

void TRadioForm::Apply()
{
    EnsureBuilt();
    // Starts from the stored settings, so any field this form does not set keeps its stored value.
    TRadioSettings s = TRadioSettings::Load(link_.Number());
    s.Port = port_->currentIndex();
    s.Unit = unit_->value();
    s.Model = model_->currentIndex();
    s.Baud = baud_->currentIndex();
    s.Polling = poll_->value();
    s.Address = address_->text().trimmed().toUpper();
    s.Path = path_->text().trimmed();
    // Trailing slashes are dropped but a lone "/" is kept: "/data//" becomes "/data".
    while (s.Path.size() > 1 && s.Path.endsWith('/'))
        s.Path.chop(1);
    s.Dtr = dtr_->currentIndex();
    s.Rts = rts_->currentIndex();
    s.LsbForRtty = lsbForRtty_->isChecked();
    s.VPort = vport_->currentIndex();
    s.VBaud = vbaud_->currentIndex();
    s.RigHost = rigHost_->text().trimmed();
    s.RigPort = rigPort_->value();
    QString error;
    // On failure Apply stays enabled and the link is not reopened.
    if (!s.Save(link_.Number(), &error)) {
        ShowError("Cannot write the settings file: " + error);
        return;
    }
    apply_->setEnabled(false);
    // A non-zero DTR or RTS entry ("Off" or "On") means the radio drives that line, so the keyer
    // window, if present, is told the line is taken.
    if (auto* keyer = Windows().As<IRadioLineUser>(TWindowId::Keyer)) {
        if (s.Dtr != 0)
            keyer->RadioDtrTaken(link_.Number());
        if (s.Rts != 0)
            keyer->RadioRtsTaken(link_.Number());
    }
    // The link reloads from the file, so this must follow Save; LoadControls then shows what was
    // actually stored.
    link_.OpenRadio();
    LoadControls();
}

void TRadioForm::ShowLamp(TLamp lamp)
{
    // The state is stored even unbuilt so InitRadio and LoadControls can repaint it later.
    lampState_ = lamp;
    if (!IsBuilt())
        return;
    // The colour is picked by using the lamp's enum value as an index into this four-entry table.
    static const QColor colors[] = {Qt::red, Qt::yellow, QColor(0, 255, 0), Qt::cyan};
    // With no radio port there is nothing to be connected to: the lamp is greyed, not a red alarm. The
    // Pegasus files and rigctld need none.
    const bool inUse = link_.Settings().Port != 0 || link_.Protocol() == rpPegasus || link_.Protocol() == rpHrd;
    lamp_->setEnabled(inUse);
    QPalette palette = lamp_->palette();
    // An unused lamp takes the palette's button colour instead of the state colour.
    palette.setColor(QPalette::Window, inUse ? colors[int(lamp)] : palette.color(QPalette::Button));
    lamp_->setPalette(palette);
}

}  // namespace vexta
