/*
 * Runs the Port Assignments dialog. The table has one row per Com number, each with an editable
 * device box and a read-only owner, and beside it sit the list of serial devices found, two
 * printer-port addresses and the LAN unit addresses and ports. BuildControls makes the controls
 * through EnsureBuilt, the first time ListComPorts, ShowAssignments or Save runs. Each showing
 * lists the devices into devices_ first and then fills the table from the port registry and the
 * settings. Save checks every entry, writes the settings file and the LAN units, and then reloads
 * the registry's addresses.
 */
#include "station/ComPortAssign.h"

#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "station/LanUnits.h"
#include "station/PortRegistry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexta {

namespace {
// Parses the trimmed text as hexadecimal and accepts only 1..0xFFFF: "378" gives 0x378 (888) and
// passes, while "0", "10000" and non-hex text fail. value is set even when the answer is false.
bool HexAddress(const QString& text, uint& value)
{
    bool ok = false;
    value = text.trimmed().toUInt(&ok, 16);
    return ok && value > 0 && value <= 0xFFFF;
}
}  // namespace

TComPortAssign::TComPortAssign(QWidget* parent) : TDeferredWindow(parent)
{
    setWindowTitle("Port Assignments");
    // The registry's addresses are loaded from the settings at construction; Save loads them again
    // once it has written new ones.
    PortRegistry().LoadAddresses();
    // Looking for serial devices reads all of sysfs: done when the window shows and every 5 s while it
    // is open, not at start-up for a window that is hidden. The controls and the table's 32 device boxes
    // are made when it shows, too: they show what holds at that moment.
    listTimer_.setInterval(5000);
    connect(&listTimer_, &QTimer::timeout, this, &TComPortAssign::ListComPorts);
}

void TComPortAssign::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    // One row per Com number 1..kComCount: column 0 later holds a device combo box made by
    // ShowAssignments, and column 1 holds the owner.
    table_ = new QTableWidget(TPortRegistry::kComCount, 2, this);
    table_->setHorizontalHeaderLabels({"Device", "In use by"});
    QStringList rows;
    for (int n = 1; n <= TPortRegistry::kComCount; ++n)
        rows << "Com " + QString::number(n);
    table_->setVerticalHeaderLabels(rows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setMinimumWidth(380);
    layout->addWidget(table_);

    auto* right = new QVBoxLayout;
    auto* availableGroup = new QGroupBox("Available COM Ports", this);
    auto* availableLayout = new QVBoxLayout(availableGroup);
    available_ = new QListWidget(availableGroup);
    available_->setFlow(QListView::TopToBottom);
    available_->setWrapping(true);
    available_->setResizeMode(QListView::Adjust);
    availableLayout->addWidget(available_);
    right->addWidget(availableGroup);

    auto* lptGroup = new QGroupBox("Printer Ports", this);
    auto* lptForm = new QFormLayout(lptGroup);
    lpt1_ = new QLineEdit(lptGroup);
    lpt2_ = new QLineEdit(lptGroup);
    lptForm->addRow("LPT1 Address", lpt1_);
    lptForm->addRow("LPT2 Address", lpt2_);
    right->addWidget(lptGroup);

    auto* lanGroup = new QGroupBox("Nerovia LAN Units", this);
    auto* lanForm = new QFormLayout(lanGroup);
    radioBase_ = new QLineEdit(lanGroup);
    radioPort_ = new QLineEdit(lanGroup);
    keyerPort_ = new QLineEdit(lanGroup);
    rotorBase_ = new QLineEdit(lanGroup);
    rotorPort_ = new QLineEdit(lanGroup);
    lanForm->addRow("Radio unit 0 address", radioBase_);
    lanForm->addRow("Radio TCP port", radioPort_);
    lanForm->addRow("Keyer TCP port", keyerPort_);
    lanForm->addRow("Rotor unit 1 address", rotorBase_);
    lanForm->addRow("Rotor TCP port", rotorPort_);
    right->addWidget(lanGroup);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // OK closes the dialog only when Save succeeds, so a rejected entry leaves the dialog open
    // with what was typed.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("ComPortAssignments"); });
    right->addWidget(buttons);
    layout->addLayout(right);
    RouteFocusColouring(this);
}

void TComPortAssign::showEvent(QShowEvent* event)
{
    // Devices are listed before the assignments so the boxes ShowAssignments fills hold the
    // current list; the timer starts only after both.
    ListComPorts();
    ShowAssignments();
    listTimer_.start();
    QDialog::showEvent(event);
}

void TComPortAssign::hideEvent(QHideEvent* event)
{
    listTimer_.stop();
    QDialog::hideEvent(event);
}

void TComPortAssign::ListComPorts()
{
    EnsureBuilt();
    devices_ = TPortRegistry::AvailableDevices();
    const QStringList& devices = devices_;
    QStringList shown;
    for (int i = 0; i < available_->count(); ++i)
        shown << available_->item(i)->text();
    // The list is rebuilt only when the names differ, so a scan that finds nothing new leaves the
    // list's selection and scroll position alone.
    if (shown != devices) {
        available_->clear();
        available_->addItems(devices);
    }
    // Three columns of names.
    const int rows = std::max(1, int((devices.size() + 2) / 3));
    available_->setGridSize(QSize(120, 18));
    // Rows for three columns, rounded up and at least 1: 7 devices give (7+2)/3 = 3 rows and a
    // minimum height of 3*18+8 = 62, and no devices give 1 row.
    available_->setMinimumHeight(rows * 18 + 8);
    for (int n = 1; n <= TPortRegistry::kComCount; ++n) {
        // Before the first ShowAssignments the cells hold no widget, so the cast yields null and
        // the row is skipped.
        if (auto* box = qobject_cast<QComboBox*>(table_->cellWidget(n - 1, 0))) {
            const QString current = box->currentText();
            // Signals are blocked while the box is emptied and refilled, so the rebuild reports no
            // change of selection.
            box->blockSignals(true);
            box->clear();
            box->addItem(QString());
            box->addItems(devices);
            // A chosen device that is no longer reported is added back at the end, so a rescan
            // never drops an assignment from its box.
            if (!current.isEmpty() && box->findText(current) < 0)
                box->addItem(current);
            box->setCurrentText(current);
            box->blockSignals(false);
        }
    }
}

void TComPortAssign::ShowAssignments()
{
    EnsureBuilt();
    const QStringList& devices = devices_;
    for (int n = 1; n <= TPortRegistry::kComCount; ++n) {
        auto* box = qobject_cast<QComboBox*>(table_->cellWidget(n - 1, 0));
        // Boxes are made on first use and then kept; they are editable so that a device that is
        // not listed can be typed.
        if (!box) {
            box = new QComboBox(table_);
            box->setEditable(true);
            table_->setCellWidget(n - 1, 0, box);
        }
        // Unlike ListComPorts, this sets each box to the registry's device, which replaces any
        // choice not yet saved.
        const QString device = PortRegistry().DevicePath(n);
        box->clear();
        box->addItem(QString());
        box->addItems(devices);
        if (!device.isEmpty() && box->findText(device) < 0)
            box->addItem(device);
        box->setCurrentText(device);
        auto* owner = new QTableWidgetItem(PortRegistry().PortOwner(n));
        owner->setFlags(owner->flags() & ~Qt::ItemIsEditable);
        table_->setItem(n - 1, 1, owner);
    }
    const TIniFile ini(SettingsFileName());
    // "378" and "278" are shown when the settings hold no address for a printer port.
    lpt1_->setText(ini.ReadString("ComPorts", "Address9", "378"));
    lpt2_->setText(ini.ReadString("ComPorts", "Address10", "278"));
    const TLanUnits units = TLanUnits::Load();
    radioBase_->setText(units.RadioBase);
    radioPort_->setText(QString::number(units.RadioPort));
    keyerPort_->setText(QString::number(units.KeyerPort));
    rotorBase_->setText(units.RotorBase);
    rotorPort_->setText(QString::number(units.RotorPort));
}

bool TComPortAssign::Save()
{
    EnsureBuilt();
    if (!table_->cellWidget(0, 0))
        ShowAssignments();  // never shown: what is in force is what there is to save
    uint value = 0;
    for (QLineEdit* edit : {lpt1_, lpt2_}) {
        // The first bad printer address stops the save, focuses its field and returns false before
        // anything is written.
        if (!HexAddress(edit->text(), value)) {
            ShowError("The printer port address \"" + edit->text() +
                      "\" is not a hexadecimal address (such as 378); the address in use stays.");
            edit->setFocus();
            return false;
        }
    }
    TLanUnits units;
    units.RadioBase = radioBase_->text().trimmed();
    units.RotorBase = rotorBase_->text().trimmed();
    // An empty result from TLanUnits::Address with unit 0 marks a base address that does not
    // parse; both bases are checked.
    if (TLanUnits::Address(units.RadioBase, 0).isEmpty() || TLanUnits::Address(units.RotorBase, 0).isEmpty()) {
        ShowError("A LAN unit address must be an IPv4 address such as 192.168.0.144");
        return false;
    }
    // Each port must parse as an integer and lie in range; a failed parse leaves its ok flag false
    // even though toInt returns 0.
    bool ok1 = false, ok2 = false, ok3 = false;
    units.RadioPort = radioPort_->text().toInt(&ok1);
    units.KeyerPort = keyerPort_->text().toInt(&ok2);
    units.RotorPort = rotorPort_->text().toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || units.RadioPort < 1 || units.KeyerPort < 1 || units.RotorPort < 1 ||
        units.RadioPort > 65535 || units.KeyerPort > 65535 || units.RotorPort > 65532) {
        ShowError("A LAN unit port must be a number from 1 to 65535");
        return false;
    }
    TIniFile ini(SettingsFileName());
    // The writes between BeginUpdate and Commit go out together, and a failed Commit returns false
    // before the LAN units are saved.
    ini.BeginUpdate();
    ini.WriteString("ComPorts", "Address9", lpt1_->text().trimmed().toUpper());
    ini.WriteString("ComPorts", "Address10", lpt2_->text().trimmed().toUpper());
    for (int n = 1; n <= TPortRegistry::kComCount; ++n) {
        // Only rows that have a device box are written, each as DeviceN with its trimmed text; an
        // empty box writes an empty value.
        if (auto* box = qobject_cast<QComboBox*>(table_->cellWidget(n - 1, 0)))
            ini.WriteString("ComPorts", "Device" + QString::number(n), box->currentText().trimmed());
    }
    if (!ini.Commit()) {
        ShowError("Cannot write the settings file: " + ini.LastError());
        return false;
    }
    QString error;
    // This runs after the settings file has been committed, so a failure here leaves the printer
    // addresses and devices already written.
    if (!units.Save(&error)) {
        ShowError("Cannot write the settings file: " + error);
        return false;
    }
    PortRegistry().LoadAddresses();
    return true;
}

}  // namespace vexta
