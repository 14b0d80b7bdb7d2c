/*
 * Holds the rotator configuration window and its per-rotor tabs. TRotator owns kRotors TRotorUnit
 * objects, numbered 1..kRotors. At construction it loads each unit's settings and the band
 * assignment masks; BuildControls later adds one TRotorFrame tab per unit and a "Band Assignments"
 * page. A frame edits a copy of its unit's settings and per-band offsets and hands them to
 * SaveRotor. The assignment page edits a copy of the masks, which become current only when
 * SaveAssignments commits them. Other code finds a band's rotors through AssignMask and
 * RotorsForBand, and sends or reads headings by rotor name.
 */
#include "station/Rotator.h"

#include "core/Bands.h"
#include "core/TextUtils.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "station/rotors/RotorProtocol.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexta {

namespace {
// A row index in these lists is also the index into the per-band offset and assignment mask
// arrays.
const QStringList kRotorBands = {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "VHF"};

QComboBox* RotorCombo(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
}
}  // namespace

TRotorFrame::TRotorFrame(TRotorUnit& unit, QWidget* parent) : QWidget(parent), unit_(unit)
{
    const int number = unit.Number();
    auto* layout = new QHBoxLayout(this);
    auto* form = new QFormLayout;
    type_ = RotorCombo(RotorTypeNames(), this);
    name_ = new QLineEdit(this);
    QStringList ports{"Disable"};
    // "Disable", then Com 1..32, then "Nerovia" at index 33. The list index therefore equals the
    // stored port number, which LoadControls clamps to 0..33.
    for (int n = 1; n <= 32; ++n)
        ports << "Com " + QString::number(n);
    ports << "Nerovia";
    port_ = RotorCombo(ports, this);
    QStringList units;
    for (int i = 0; i < 32; ++i)
        units << TRotorSettings::UnitName(i);
    unitId_ = RotorCombo(units, this);
    baud_ = RotorCombo({"300", "1200", "2400", "4800", "9600", "19200"}, this);
    dataBits_ = RotorCombo({"7 Bits", "8 Bits"}, this);
    stopBits_ = RotorCombo({"1 Bit", "2 Bits"}, this);
    parity_ = RotorCombo({"None", "Odd", "Even"}, this);
    heading_ = new QLabel(this);
    heading_->setObjectName("Heading" + QString::number(number));
    heading_->setStyleSheet("font-size: 18pt; font-family: monospace;");
    form->addRow("Type", type_);
    form->addRow("Name", name_);
    form->addRow("Port", port_);
    form->addRow("Port ID", unitId_);
    form->addRow("Baud Rate", baud_);
    form->addRow("Data Bits", dataBits_);
    form->addRow("Stop Bits", stopBits_);
    form->addRow("Parity", parity_);
    form->addRow("Heading", heading_);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton("Save", this);
    auto* reset = new QPushButton("Reset", this);
    buttons->addWidget(save);
    buttons->addWidget(reset);
    form->addRow(buttons);
    layout->addLayout(form);

    auto* offsetBox = new QVBoxLayout;
    offsetBox->addWidget(new QLabel("Offsets", this));
    bands_ = new QListWidget(this);
    bands_->addItems(kRotorBands);
    offsetBox->addWidget(bands_);
    offsets_ = new QButtonGroup(this);
    auto* offsetButtons = new QHBoxLayout;
    // Each button's id is its offset plus 1000, so -90 gets id 910 and 0 gets id 1000. The offset
    // is recovered by subtracting 1000.
    for (int value : {-90, 90, 180, 0}) {
        auto* b = new QPushButton(value > 0 ? "+" + QString::number(value) : QString::number(value), this);
        b->setCheckable(true);
        offsets_->addButton(b, value + 1000);
        offsetButtons->addWidget(b);
    }
    offsetBox->addLayout(offsetButtons);
    layout->addLayout(offsetBox);

    connect(bands_, &QListWidget::currentRowChanged, this, &TRotorFrame::ShowOffset);
    // A click changes only offsetValues_ for the selected band. Nothing is stored until Save.
    connect(offsets_, &QButtonGroup::idClicked, this, [this](int id) {
        if (bands_->currentRow() < 0) {
            ShowError("No band selected");
            return;
        }
        offsetValues_[bands_->currentRow()] = id - 1000;
    });
    connect(save, &QPushButton::clicked, this, &TRotorFrame::Save);
    // Reset reloads the unit from the settings file and then refills the controls, discarding
    // unsaved edits, offsets included.
    connect(reset, &QPushButton::clicked, this, [this] {
        unit_.LoadRotor();
        LoadControls();
    });
    heading_->setText(unit_.HeadingText());
    // From here on the label follows the unit's HeadingChanged signal, after starting from the
    // current text.
    connect(&unit_, &TRotorUnit::HeadingChanged, heading_, &QLabel::setText);
    RouteFocusColouring(this);
}

void TRotorFrame::LoadControls()
{
    const TRotorSettings& s = unit_.Settings();
    type_->setCurrentIndex(std::clamp(s.Type, 0, int(RotorTypeNames().size()) - 1));
    name_->setText(s.Name);
    port_->setCurrentIndex(std::clamp(s.Port, 0, 33));
    // Unlike the other lists, an out-of-range unit leaves no selection (-1), and an out-of-range
    // baud falls back to index 4 ("9600").
    unitId_->setCurrentIndex(s.Unit >= 0 && s.Unit < 32 ? s.Unit : -1);
    baud_->setCurrentIndex(s.Baud >= 0 && s.Baud <= 5 ? s.Baud : 4);
    dataBits_->setCurrentIndex(std::clamp(s.DataBits, 0, 1));
    stopBits_->setCurrentIndex(std::clamp(s.StopBits, 0, 1));
    parity_->setCurrentIndex(std::clamp(s.Parity, 0, 2));
    offsetValues_ = s.Offsets;
    ShowOffset();
}

void TRotorFrame::ShowOffset()
{
    const int row = bands_->currentRow();
    if (row < 0)
        return;
    // An offset that has no button, such as 45, changes nothing, so the button checked for the
    // previous band stays checked.
    if (QAbstractButton* b = offsets_->button(offsetValues_[row] + 1000))
        b->setChecked(true);
}

void TRotorFrame::Save()
{
    // Starts from the unit's current settings, so fields the frame does not show keep their
    // values.
    TRotorSettings s = unit_.Settings();
    s.Type = type_->currentIndex();
    s.Name = name_->text().trimmed();
    s.Port = port_->currentIndex();
    s.Unit = unitId_->currentIndex();
    s.Baud = baud_->currentIndex();
    s.DataBits = dataBits_->currentIndex();
    s.StopBits = stopBits_->currentIndex();
    s.Parity = parity_->currentIndex();
    s.Offsets = offsetValues_;
    // An empty string means the save succeeded. On failure the controls keep the user's edits so
    // they can be corrected.
    const QString problem = unit_.SaveRotor(s);
    if (!problem.isEmpty()) {
        ShowError(problem);
        return;
    }
    ShowMessage("Configuration saved for Rotor #" + QString::number(unit_.Number()));
    // Refilling the controls shows the values exactly as they were stored.
    LoadControls();
}

// The units are created and loaded here, before any widget exists; the tabs that show them are
// built in BuildControls. Each unit's Message signal is shown to the user as an error.
TRotator::TRotator(QWidget* parent) : TDeferredWindow(parent, Qt::Window)
{
    setWindowTitle("Rotator Configuration");
    for (int n = 1; n <= kRotors; ++n) {
        units_[n] = std::make_unique<TRotorUnit>(n);
        connect(units_[n].get(), &TRotorUnit::Message, this, [](const QString& text) { ShowError(text); });
    }
    for (int n = 1; n <= kRotors; ++n)
        units_[n]->LoadRotor(true);
    LoadAssignments();
    CloseOnEscape(this);
    FitFormToWorkArea(this);
}

void TRotator::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);
    for (int n = 1; n <= kRotors; ++n) {
        frames_[n] = new TRotorFrame(*units_[n], tabs_);
        frames_[n]->LoadControls();
        tabs_->addTab(frames_[n], "Rotor " + QString::number(n));
    }

    auto* page = new QWidget(tabs_);
    auto* pageLayout = new QHBoxLayout(page);
    auto* bandList = new QListWidget(page);
    bandList->addItems(kRotorBands);
    pageLayout->addWidget(bandList);
    auto* grid = new QGridLayout;
    auto* group = new QButtonGroup(page);
    group->setExclusive(false);
    for (int n = 1; n <= kRotors; ++n) {
        auto* b = new QPushButton(QString::number(n), page);
        b->setCheckable(true);
        group->addButton(b, n);
        // Four buttons per row: rotor 5 goes to row 1, column 0. Save and Help sit on row 2.
        grid->addWidget(b, (n - 1) / 4, (n - 1) % 4);
    }
    auto* save = new QPushButton("Save", page);
    auto* help = new QPushButton("Help", page);
    grid->addWidget(save, 2, 0);
    grid->addWidget(help, 2, 1);
    pageLayout->addLayout(grid);
    tabs_->addTab(page, "Band Assignments");
    // The lambdas below share one working copy of the masks, kept alive by the shared pointer.
    // masks_ changes only after a successful save.
    auto pending = std::make_shared<std::array<int, TRotorSettings::kBands>>(masks_);
    connect(bandList, &QListWidget::currentRowChanged, page, [group, pending](int row) {
        for (int n = 1; n <= kRotors; ++n)
            group->button(n)->setChecked(row >= 0 && ((*pending)[row] >> (n - 1)) & 1);
    });
    connect(group, &QButtonGroup::idClicked, page, [group, bandList, pending] {
        const int row = bandList->currentRow();
        if (row < 0)
            return;
        // The mask is rebuilt from every button, not just the one clicked: rotors 2 and 4 checked
        // give 2 + 8 = 10.
        int mask = 0;
        for (int n = 1; n <= kRotors; ++n)
            mask |= group->button(n)->isChecked() ? 1 << (n - 1) : 0;
        (*pending)[row] = mask;
    });
    connect(save, &QPushButton::clicked, page, [this, pending] {
        if (SaveAssignments(*pending))
            ShowMessage("Rotor band assignments saved");
    });
    connect(help, &QPushButton::clicked, page, [] { ShowHelpTopic("RotorSetup"); });
}

TRotator::~TRotator()
{
    // Member units_ is destroyed only after this body runs. Deleting the tabs first removes the
    // frames, which hold references to the units and are connected to them, while the units still
    // exist.
    delete tabs_;  // the pages before the rotors they show
}

TRotorUnit* TRotator::Rotor(int n) const
{
    return n >= 1 && n <= kRotors ? units_[n].get() : nullptr;
}

void TRotator::LoadAssignments()
{
    const TIniFile ini(SettingsFileName());
    for (int b = 0; b < TRotorSettings::kBands; ++b)
        masks_[b] = ini.ReadInteger("Rotor", "Assign" + QString::number(b), 0);
}

bool TRotator::SaveAssignments(const std::array<int, TRotorSettings::kBands>& masks)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int b = 0; b < TRotorSettings::kBands; ++b)
        ini.WriteInteger("Rotor", "Assign" + QString::number(b), masks[b]);
    if (!ini.Commit()) {
        ShowError("Cannot write the settings file: " + ini.LastError());
        return false;
    }
    masks_ = masks;
    return true;
}

// A band index out of range gives mask 0, which means no rotors.
int TRotator::AssignMask(int bandIndex) const
{
    return bandIndex >= 0 && bandIndex < TRotorSettings::kBands ? masks_[bandIndex] : 0;
}

QStringList TRotator::RotorsForBand(int bandIndex) const
{
    QStringList names;
    const int mask = AssignMask(bandIndex);
    for (int n = 1; n <= kRotors; ++n) {
        if ((mask >> (n - 1)) & 1)
            names << units_[n]->Settings().Name;
    }
    return names;
}

void TRotator::CommandHeading(int band, const QString& headingText, const QString& rotorName)
{
    // Heading text that is not an integer is ignored silently. An empty rotor name skips the
    // search and reports the error. If two rotors share a name, the first one found gets the
    // command.
    if (!IsInteger(headingText))
        return;
    for (int n = 1; n <= kRotors && !rotorName.isEmpty(); ++n) {
        if (units_[n]->Settings().Name == rotorName) {
            units_[n]->SendHeading(headingText.toInt(), band);
            return;
        }
    }
    ShowError("No Rotor assigned to this band: " + BandCodeToNumberText(band));
}

QString TRotator::RotorHeading(const QString& rotorName, int band)
{
    for (int n = 1; n <= kRotors && !rotorName.isEmpty(); ++n) {
        if (units_[n]->Settings().Name == rotorName) {
            // Records which rotor answered the latest heading request.
            lastHeadingRotor_ = n;
            return units_[n]->HeadingForBand(band);
        }
    }
    return {};
}

void TRotator::CloseRotors()
{
    for (int n = 1; n <= kRotors; ++n)
        units_[n]->CloseRotor();
}

void TRotator::ReportHeading(int rotor, qint64 heading)
{
    // An unknown rotor number is ignored. The heading is clamped to -1..999 before display, so
    // 1200 shows as 999.
    if (TRotorUnit* unit = Rotor(rotor))
        unit->ShowHeading(int(std::clamp<qint64>(heading, -1, 999)));
}

}  // namespace vexta
