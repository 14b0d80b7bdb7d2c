/*
 * Edits one connection record through a dialog whose controls are built lazily. AsTheDialogHoldsIt
 * first normalises the record so every listed value matches an entry or is 0. ShowSettings copies
 * the record into the controls, TypeChanged enables the fields the chosen type uses, and
 * TakeControls copies the controls back after every change. LoadSettings may run before or after
 * the controls exist: before, only the record changes and BuildControls shows it later.
 */
#include "cluster/PortSettings.h"

#include "core/WindowUtils.h"
#include "platform/Help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace vexta {

namespace {

// A list index selects the rate here (index 3 is 4800), so the baud list items must stay in this
// order.
constexpr int kBauds[] = {300, 1200, 2400, 4800, 9600};

QComboBox* List(QWidget* parent, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
}

// This is the maximum length of every line edit, and AsTheDialogHoldsIt cuts stored texts to it,
// so a loaded text never exceeds what its edit accepts.
constexpr int kPortTextLength = 80;

QLineEdit* Edit(QWidget* parent, int maxLength = kPortTextLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    return edit;
}

// A settings record as the dialog holds it: a value its lists do not offer is none chosen (stored as 0),
// texts as long as the edits take, the hosts trimmed.
TComSettings AsTheDialogHoldsIt(TComSettings s)
{
    // ComPort doubles as the type list index, where 0 to 8 are TelNet and COM 1..8; any other
    // value becomes kComDisabled.
    if (s.ComPort < 0 || s.ComPort > 8)
        s.ComPort = kComDisabled;
    // For example 19200 is not offered, so it becomes 0 and the baud list shows no selection.
    if (std::find(std::begin(kBauds), std::end(kBauds), s.BaudRate) == std::end(kBauds))
        s.BaudRate = 0;
    if (s.DataBits != 7 && s.DataBits != 8)
        s.DataBits = 0;
    if (s.StopBits != 1 && s.StopBits != 2)
        s.StopBits = 0;
    if (s.Parity < 0 || s.Parity > 2)
        s.Parity = 0;
    // The port box has no length limit, so the port is only trimmed.
    s.TelnetPort = s.TelnetPort.trimmed();
    // The host is cut to the edit's length and then trimmed, matching how TakeControls stores it.
    s.Telnet = s.Telnet.left(kPortTextLength).trimmed();
    for (QString* text : {&s.Connect, &s.Name, &s.Rcvd1, &s.Send1, &s.Rcvd2, &s.Send2})
        *text = text->left(kPortTextLength);
    // Keeps the interval within the spin box's 0..30 range, so 45 becomes 30.
    s.TickleInt = std::clamp(s.TickleInt, 0, 30);
    return s;
}

}  // namespace

TPortSettings::TPortSettings(QWidget* parent) : TDeferredWindow(parent)
{
    setWindowTitle("Connection Configuration");
    // Normalises the default record too, so StoreSettings before any LoadSettings already returns
    // values the controls can show.
    settings_ = AsTheDialogHoldsIt(settings_);
}

void TPortSettings::BuildControls()
{
    // Item order matters because the index is stored as ComPort: TelNet is 0 and COM n is n.
    type_ = List(this, {"TelNet", "COM 1", "COM 2", "COM 3", "COM 4", "COM 5", "COM 6", "COM 7", "COM 8", "Disable"});
    baud_ = List(this, {"300", "1200", "2400", "4800", "9600"});
    dataBits_ = List(this, {"7 bits", "8 bits"});
    stopBits_ = List(this, {"1 bit", "2 bits"});
    parity_ = List(this, {"None", "Odd", "Even"});
    // Editable, so any port can be typed; "23" is only offered.
    port_ = List(this, {"23"});
    host_ = Edit(this);
    connect_ = Edit(this);
    name_ = Edit(this);
    rcvd1_ = Edit(this);
    send1_ = Edit(this);
    rcvd2_ = Edit(this);
    send2_ = Edit(this);
    echo_ = new QCheckBox("Local Echo", this);
    tickle_ = new QCheckBox("Keep Alive Every", this);
    spotting_ = new QCheckBox("Use For Spotting", this);
    autoLogin_ = new QCheckBox("Auto Login", this);
    autoConnect_ = new QCheckBox("Auto Connect", this);
    autoReconnect_ = new QCheckBox("Auto Reconnect", this);
    tickleInt_ = new QSpinBox(this);
    port_->setEditable(true);
    send2_->setEchoMode(QLineEdit::Password);  // the node password is never shown
    tickleInt_->setRange(0, 30);

    auto* link = new QGroupBox("Connection", this);
    auto* linkForm = new QFormLayout(link);
    linkForm->addRow("Name", name_);
    linkForm->addRow("Connection Type", type_);
    linkForm->addRow("Telnet Address", host_);
    linkForm->addRow("Telnet Port", port_);
    linkForm->addRow("Baud Rate", baud_);
    linkForm->addRow("Data Bits", dataBits_);
    linkForm->addRow("Stop Bits", stopBits_);
    linkForm->addRow("Parity", parity_);
    linkForm->addRow("Connect Command", connect_);

    auto* login = new QGroupBox("Login", this);
    auto* loginForm = new QFormLayout(login);
    loginForm->addRow(autoLogin_);
    loginForm->addRow("Wait for", rcvd1_);
    loginForm->addRow("Send", send1_);
    loginForm->addRow("Wait for", rcvd2_);
    loginForm->addRow("Send (password)", send2_);

    auto* keepAlive = new QHBoxLayout;
    keepAlive->addWidget(tickle_);
    keepAlive->addWidget(tickleInt_);
    keepAlive->addWidget(new QLabel("minutes", this));
    keepAlive->addStretch();
    auto* options = new QGroupBox("Options", this);
    auto* optionLayout = new QVBoxLayout(options);
    for (QCheckBox* box : {echo_, spotting_, autoConnect_, autoReconnect_})
        optionLayout->addWidget(box);
    optionLayout->addLayout(keepAlive);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("ClusterConnection"); });

    auto* columns = new QHBoxLayout;
    columns->addWidget(link);
    auto* right = new QVBoxLayout;
    right->addWidget(login);
    right->addWidget(options);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // Connected before ShowSettings, so setting the type while showing also updates which fields
    // are enabled.
    connect(type_, &QComboBox::currentIndexChanged, this, &TPortSettings::TypeChanged);
    RouteFocusColouring(this);
    // Fills the controls from the record, including one loaded before the controls were built.
    ShowSettings();
    // The record follows the controls as they change: the caller reads it after OK.
    WriteBackOnChange([this] { TakeControls(); });
}

void TPortSettings::TypeChanged()
{
    const int type = type_->currentIndex();
    // Indexes 1..8 are the COM ports. With "Disable" chosen, neither the host and port nor the
    // serial fields are enabled.
    const bool serial = type >= 1 && type <= 8;
    host_->setEnabled(type == kComTelnet);
    port_->setEnabled(type == kComTelnet);
    for (QWidget* w : std::initializer_list<QWidget*>{baud_, dataBits_, stopBits_, parity_, connect_})
        w->setEnabled(serial);
}

void TPortSettings::LoadSettings(const TComSettings& settings)
{
    settings_ = AsTheDialogHoldsIt(settings);
    if (IsBuilt())
        ShowSettings();
}

void TPortSettings::ShowSettings()
{
    ShowingValues([this] {
        const TComSettings& s = settings_;
        // Mirrors AsTheDialogHoldsIt: any port outside 0..8 selects Disable.
        type_->setCurrentIndex(s.ComPort >= 0 && s.ComPort <= 8 ? s.ComPort : kComDisabled);
        int baud = -1;
        // Finds the list index of the stored rate, so 4800 gives 3. A rate not in kBauds leaves
        // -1, which shows no selection.
        for (int i = 0; i < int(std::size(kBauds)); ++i)
            if (kBauds[i] == s.BaudRate)
                baud = i;
        baud_->setCurrentIndex(baud);
        // 7 and 8 bits are items 0 and 1, and 1 and 2 stop bits likewise. Anything else, including
        // the 0 that means none, shows no selection.
        dataBits_->setCurrentIndex(s.DataBits == 7 ? 0 : s.DataBits == 8 ? 1 : -1);
        stopBits_->setCurrentIndex(s.StopBits == 1 ? 0 : s.StopBits == 2 ? 1 : -1);
        // Parity is its own index: 0 None, 1 Odd, 2 Even.
        parity_->setCurrentIndex(s.Parity >= 0 && s.Parity <= 2 ? s.Parity : -1);
        port_->setEditText(s.TelnetPort);
        host_->setText(s.Telnet);
        connect_->setText(s.Connect);
        name_->setText(s.Name);
        rcvd1_->setText(s.Rcvd1);
        send1_->setText(s.Send1);
        rcvd2_->setText(s.Rcvd2);
        send2_->setText(s.Send2);
        echo_->setChecked(s.Echo);
        tickle_->setChecked(s.Tickle);
        tickleInt_->setValue(s.TickleInt);
        spotting_->setChecked(s.Spotting);
        autoLogin_->setChecked(s.AutoLogin);
        autoConnect_->setChecked(s.AutoConnect);
        autoReconnect_->setChecked(s.AutoReconnect);
        // Called directly because setCurrentIndex emits no change signal when the index is already
        // current, yet the enabled fields must still match.
        TypeChanged();
    });
}

void TPortSettings::TakeControls()
{
    TComSettings& s = settings_;
    // No selection (-1) stores 0.
    s.ComPort = std::max(0, type_->currentIndex());
    // The inverse of ShowSettings: index 3 stores 4800, and no selection stores 0.
    s.BaudRate = baud_->currentIndex() >= 0 ? kBauds[baud_->currentIndex()] : 0;
    // Index 0 stores 7 bits and index 1 stores 8. Stop bits work the same way with 1 or 2, and no
    // selection stores 0.
    s.DataBits = dataBits_->currentIndex() >= 0 ? 7 + dataBits_->currentIndex() : 0;
    s.StopBits = stopBits_->currentIndex() >= 0 ? 1 + stopBits_->currentIndex() : 0;
    // No parity selection stores 0, the same value as None.
    s.Parity = std::max(0, parity_->currentIndex());
    // Only host and port are trimmed; the other texts are stored exactly as typed.
    s.TelnetPort = port_->currentText().trimmed();
    s.Telnet = host_->text().trimmed();
    s.Connect = connect_->text();
    s.Name = name_->text();
    s.Rcvd1 = rcvd1_->text();
    s.Send1 = send1_->text();
    s.Rcvd2 = rcvd2_->text();
    s.Send2 = send2_->text();
    s.Echo = echo_->isChecked();
    s.Tickle = tickle_->isChecked();
    s.TickleInt = tickleInt_->value();
    s.Spotting = spotting_->isChecked();
    s.AutoLogin = autoLogin_->isChecked();
    s.AutoConnect = autoConnect_->isChecked();
    s.AutoReconnect = autoReconnect_->isChecked();
}

}  // namespace vexta
