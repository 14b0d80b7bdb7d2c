#include "contest/rules/ContestBuilder.h"

#include "contest/ContestConfig.h"
#include "contest/EntryFrame.h"
#include "core/AppState.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexta {
namespace {

const QStringList kFieldTypes{"Any text", "Alpha", "Number", "Alpha Numeric", "Multiplier List"};
const QStringList kMultTypes{"Not Used", "US States", "ARRL Sections", "DXCC Countries", "Custom List"};
const QStringList kBuilderCounts{"Once", "Per Band", "Per Mode", "Per Band && Mode"};
const QStringList kColumnData{"None", "All QSOs", "CW QSOs", "SSB QSOs", "DIG QSOs", "Multipliers", "Zones", "QSO Points"};
const QStringList kColumnHeaders{"", "ALL", "CW", "SSB", "DIG", "MULT", "ZONE", "PTS"};
const char* const kPointRows[7] = {"All QSOs",     "In Country",       "Out of Country", "In Continent",
                                   "Out of Continent", "In Zone",     "Out of Zone"};

// "&&" stands for one ampersand on screen.
QString BuilderCaption(const QString& caption) { return QString(caption).replace("&&", "&"); }

QStringList BuilderCaptions(const QStringList& captions)
{
    QStringList shown;
    for (const QString& c : captions)
        shown << BuilderCaption(c);
    return shown;
}

QComboBox* BuilderChoice(QWidget* parent, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->addItems(BuilderCaptions(items));
    return box;
}

QSpinBox* BuilderSpin(QWidget* parent, int lo, int hi, int value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(lo, hi);
    box->setValue(value);
    return box;
}

}  // namespace

TContestBuilder::TContestBuilder(QWidget* parent) : QDialog(parent)
{
    setObjectName("ContestBuilder");
    setWindowTitle("Contest Builder");
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs);
    // A button's caption keeps "&&", which it shows as one ampersand.
    auto check = [](QWidget* parent, const QString& caption) { return new QCheckBox(caption, parent); };

    // General, fields and modes.
    auto* general = new QWidget(tabs);
    auto* generalLayout = new QVBoxLayout(general);
    auto* names = new QFormLayout;
    name_ = new QLineEdit(general);
    name_->setObjectName("ContestName");
    rules_ = new QLineEdit(general);
    prefix_ = new QLineEdit(general);
    names->addRow("Contest Name", name_);
    names->addRow("Rules File", rules_);
    names->addRow("Log Prefix", prefix_);
    generalLayout->addLayout(names);
    auto* fields = new QGroupBox("Exchange Fields", general);
    auto* fieldGrid = new QGridLayout(fields);
    fieldCount_ = BuilderSpin(fields, 0, 4, 1);
    reports_ = check(fields, "Use Signal Reports");
    serials_ = check(fields, "Use Serial Numbers");
    fieldGrid->addWidget(new QLabel("Nr of Fields", fields), 0, 0);
    fieldGrid->addWidget(fieldCount_, 0, 1);
    fieldGrid->addWidget(reports_, 0, 2);
    fieldGrid->addWidget(serials_, 0, 3);
    int column = 0;
    for (const char* caption : {"Title", "Width", "Data Type", "Multiplier"})
        fieldGrid->addWidget(new QLabel(caption, fields), 1, column++);
    for (int n = 0; n < 4; ++n) {
        titles_[size_t(n)] = new QLineEdit(fields);
        widths_[size_t(n)] = BuilderSpin(fields, 0, 400, 40);
        types_[size_t(n)] = BuilderChoice(fields, kFieldTypes);
        multTypes_[size_t(n)] = BuilderChoice(fields, kMultTypes);
        fieldGrid->addWidget(titles_[size_t(n)], n + 2, 0);
        fieldGrid->addWidget(widths_[size_t(n)], n + 2, 1);
        fieldGrid->addWidget(types_[size_t(n)], n + 2, 2);
        fieldGrid->addWidget(multTypes_[size_t(n)], n + 2, 3);
    }
    generalLayout->addWidget(fields);
    auto* previewBox = new QGroupBox("Entry Line", general);
    auto* previewLayout = new QVBoxLayout(previewBox);
    preview_ = new TEntryFrame(previewBox);
    preview_->setMinimumHeight(48);
    previewButton_ = new QPushButton("Preview", previewBox);
    previewLayout->addWidget(preview_);
    previewLayout->addWidget(previewButton_, 0, Qt::AlignLeft);
    generalLayout->addWidget(previewBox);
    auto* modes = new QGroupBox("Modes", general);
    auto* modeLayout = new QHBoxLayout(modes);
    cw_ = check(modes, "CW");
    phone_ = check(modes, "Phone");
    digital_ = check(modes, "Digital");
    eventType_ = BuilderChoice(modes, {"Single mode", "Multi mode"});
    for (QWidget* w : {static_cast<QWidget*>(cw_), static_cast<QWidget*>(phone_), static_cast<QWidget*>(digital_),
                       static_cast<QWidget*>(eventType_)})
        modeLayout->addWidget(w);
    generalLayout->addWidget(modes);
    auto* bandBox = new QGroupBox("Bands", general);
    auto* bandGrid = new QGridLayout(bandBox);
    for (int b = 0; b < 17; ++b) {
        bands_[size_t(b)] = check(bandBox, DefinitionBandTexts()[b]);
        bandGrid->addWidget(bands_[size_t(b)], b / 9, b % 9);
    }
    generalLayout->addWidget(bandBox);
    tabs->addTab(general, "Contest");

    // Stations, zones and multipliers.
    auto* counting = new QWidget(tabs);
    auto* countingLayout = new QGridLayout(counting);
    auto* stations = new QGroupBox("Stations", counting);
    auto* stationLayout = new QVBoxLayout(stations);
    all_ = check(stations, "All Stations");
    ownCountry_ = check(stations, "Own Country");
    ownContinent_ = check(stations, "Own Continent");
    otherCountry_ = check(stations, "Other Country");
    otherContinent_ = check(stations, "Other Continent");
    outsideUsVe_ = check(stations, "Outside USA && Canada Only");
    insideUsVe_ = check(stations, "Inside USA && Canada Only");
    inAlaska_ = check(stations, "In Alaska");
    inHawaii_ = check(stations, "In Hawaii");
    for (QCheckBox* box : {all_, ownCountry_, ownContinent_, otherCountry_, otherContinent_, outsideUsVe_, insideUsVe_})
        stationLayout->addWidget(box);
    auto* only = new QGroupBox("Only These Continents", stations);
    auto* onlyLayout = new QGridLayout(only);
    const char* const continentNames[6] = {"Africa", "Asia", "Europe", "North America", "South America", "Oceania"};
    for (int c = 0; c < 6; ++c) {
        continents_[size_t(c)] = check(only, continentNames[c]);
        onlyLayout->addWidget(continents_[size_t(c)], c / 2, c % 2);
    }
    stationLayout->addWidget(only);
    stationLayout->addWidget(inAlaska_);
    stationLayout->addWidget(inHawaii_);
    stationCount_ = BuilderChoice(stations, kBuilderCounts);
    stationLayout->addWidget(new QLabel("Count Stations", stations));
    stationLayout->addWidget(stationCount_);
    countingLayout->addWidget(stations, 0, 0, 2, 1);
    auto* zones = new QGroupBox("Zones", counting);
    auto* zoneForm = new QFormLayout(zones);
    zoneType_ = BuilderChoice(zones, {"None", "CQ Zones", "ITU Zones", "Other"});
    zonesCount_ = BuilderChoice(zones, QStringList{"Do not count"} + kBuilderCounts);
    totalZones_ = BuilderSpin(zones, 0, 999, 0);
    zoneField_ = BuilderSpin(zones, 0, 4, 0);
    zoneForm->addRow("Zone Type", zoneType_);
    zoneForm->addRow("Count Zones", zonesCount_);
    zoneForm->addRow("Nr of Zones", totalZones_);
    zoneForm->addRow("Zone Field", zoneField_);
    countingLayout->addWidget(zones, 0, 1);
    auto* mults = new QGroupBox("Multipliers", counting);
    auto* multForm = new QFormLayout(mults);
    wpx_ = check(mults, "WPX Prefixes");
    dxcc_ = check(mults, "DXCC Countries");
    multCount_ = BuilderChoice(mults, QStringList{"No multipliers"} + kBuilderCounts);
    nameFile_ = new QLineEdit(mults);
    auto* browse = new QPushButton("Browse", mults);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameFile_);
    nameRow->addWidget(browse);
    abbrFile_ = new QLineEdit(mults);
    alaska_ = check(mults, "Include Alaska");
    hawaii_ = check(mults, "Include Hawaii");
    dc_ = check(mults, "Include Washington DC");
    useProvinces_ = check(mults, "Use Provinces");
    provinces_ = new QPlainTextEdit(mults);
    provinces_->setObjectName("VE Provinces");
    provinces_->setMaximumHeight(80);
    maxDx_ = BuilderSpin(mults, 0, 999, 0);
    multForm->addRow(wpx_);
    multForm->addRow(dxcc_);
    multForm->addRow("Count", multCount_);
    multForm->addRow("Multiplier Names", nameRow);
    multForm->addRow("Abbreviations", abbrFile_);
    multForm->addRow(alaska_);
    multForm->addRow(hawaii_);
    multForm->addRow(dc_);
    multForm->addRow(useProvinces_);
    multForm->addRow("VE Provinces", provinces_);
    multForm->addRow("Max DX Mults", maxDx_);
    countingLayout->addWidget(mults, 1, 1);
    tabs->addTab(counting, "Counting");

    // Scoring.
    auto* scoring = new QWidget(tabs);
    auto* scoringLayout = new QGridLayout(scoring);
    bandsForRows_ = check(scoring, "Use Bands For Rows");
    multsPerColumn_ = check(scoring, "Show Mult Totals per Mode");
    columnCount_ = BuilderSpin(scoring, 2, 4, 3);
    scoringLayout->addWidget(bandsForRows_, 0, 0);
    scoringLayout->addWidget(multsPerColumn_, 0, 1);
    scoringLayout->addWidget(new QLabel("Nr of Columns", scoring), 1, 0);
    scoringLayout->addWidget(columnCount_, 1, 1);
    for (int n = 0; n < 4; ++n) {
        columns_[size_t(n)] = BuilderChoice(scoring, kColumnData);
        scoringLayout->addWidget(new QLabel("Column " + QString::number(n + 1), scoring), 2 + n, 0);
        scoringLayout->addWidget(columns_[size_t(n)], 2 + n, 1);
    }
    auto* pointsBox = new QGroupBox("Points per Qso", scoring);
    auto* pointsGrid = new QGridLayout(pointsBox);
    int m = 1;
    for (const char* mode : {"CW", "SSB", "DIG"})
        pointsGrid->addWidget(new QLabel(mode, pointsBox), 0, m++);
    for (int k = 0; k < 7; ++k) {
        pointsGrid->addWidget(new QLabel(kPointRows[k], pointsBox), k + 1, 0);
        for (int mode = 0; mode < 3; ++mode) {
            points_[size_t(k)][size_t(mode)] = BuilderSpin(pointsBox, 0, 9999, 0);
            pointsGrid->addWidget(points_[size_t(k)][size_t(mode)], k + 1, mode + 1);
        }
    }
    scoringLayout->addWidget(pointsBox, 0, 2, 7, 1);
    scoreGrid_ = new QTableWidget(scoring);
    scoreGrid_->setObjectName("ScorePreview");
    scoreGrid_->verticalHeader()->hide();
    scoreGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    scoringLayout->addWidget(scoreGrid_, 6, 0, 1, 2);
    tabs->addTab(scoring, "Scoring");

    auto* buttons = new QHBoxLayout;
    load_ = new QPushButton("Load Contest Configuration File", this);
    save_ = new QPushButton("Save", this);
    auto* close = new QPushButton("Close", this);
    buttons->addWidget(load_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(load_, &QPushButton::clicked, this, [this] { LoadClick(); });
    connect(browse, &QPushButton::clicked, this, [this] { BrowseNamesClick(); });
    connect(previewButton_, &QPushButton::clicked, this, [this] { PreviewClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(zoneType_, &QComboBox::currentIndexChanged, this, [this] { ZoneTypeChanged(); });
    connect(columnCount_, &QSpinBox::valueChanged, this, [this] { RefreshScoreGrid(); });
    connect(bandsForRows_, &QCheckBox::toggled, this, [this] { RefreshScoreGrid(); });
    connect(multsPerColumn_, &QCheckBox::toggled, this, [this] { RefreshScoreGrid(); });
    for (QComboBox* box : columns_)
        connect(box, &QComboBox::currentIndexChanged, this, [this] { RefreshScoreGrid(); });
    for (QCheckBox* box : bands_)
        connect(box, &QCheckBox::toggled, this, [this] { RefreshScoreGrid(); });

    SetDefinition(TContestDefinition());
}

TContestDefinition TContestBuilder::Definition() const
{
    TContestDefinition d;
    d.Name = name_->text().trimmed();
    d.Rules = rules_->text().trimmed();
    d.LogPrefix = prefix_->text().trimmed();
    d.FieldCount = fieldCount_->value();
    d.UseReports = reports_->isChecked();
    d.SerialNumbers = serials_->isChecked();
    for (size_t n = 0; n < 4; ++n) {
        d.Titles[n] = titles_[n]->text().trimmed();
        d.Widths[n] = widths_[n]->value();
        d.Types[n] = types_[n]->currentIndex();
        d.FieldMultTypes[n] = multTypes_[n]->currentIndex();
        d.ColumnData[n] = columns_[n]->currentIndex();
    }
    for (size_t b = 0; b < 17; ++b)
        d.Bands[b] = bands_[b]->isChecked();
    d.UseCW = cw_->isChecked();
    d.UsePhone = phone_->isChecked();
    d.UseDigital = digital_->isChecked();
    d.EventType = eventType_->currentIndex();
    d.ZoneType = zoneType_->currentIndex();
    d.ZonesCount = zonesCount_->currentIndex();
    d.TotalZones = totalZones_->value();
    d.ZoneField = zoneField_->value();
    d.MultIsPrefix = wpx_->isChecked();
    d.MultIsCountry = dxcc_->isChecked();
    d.MultCount = multCount_->currentIndex();
    d.NameFile = nameFile_->text().trimmed();
    d.AbbrFile = abbrFile_->text().trimmed();
    d.IncludeAlaska = alaska_->isChecked();
    d.IncludeHawaii = hawaii_->isChecked();
    d.IncludeDC = dc_->isChecked();
    d.UseProvinces = useProvinces_->isChecked();
    d.MaxDx = maxDx_->value();
    d.AllStations = all_->isChecked();
    d.OwnCountry = ownCountry_->isChecked();
    d.OwnContinent = ownContinent_->isChecked();
    d.OtherCountry = otherCountry_->isChecked();
    d.OtherContinent = otherContinent_->isChecked();
    d.OutsideUsVe = outsideUsVe_->isChecked();
    d.InsideUsVe = insideUsVe_->isChecked();
    for (size_t c = 0; c < 6; ++c)
        d.InContinents[c] = continents_[c]->isChecked();
    d.InAlaska = inAlaska_->isChecked();
    d.InHawaii = inHawaii_->isChecked();
    d.StationCount = stationCount_->currentIndex();
    d.BandsForRows = bandsForRows_->isChecked();
    d.ColumnCount = columnCount_->value();
    d.MultsPerColumn = multsPerColumn_->isChecked();
    for (size_t k = 0; k < 7; ++k)
        for (size_t mode = 0; mode < 3; ++mode)
            d.Points[k][mode] = points_[k][mode]->value();
    for (const QString& line : provinces_->toPlainText().split('\n'))
        if (!line.trimmed().isEmpty())
            d.Provinces << line.trimmed();
    return d;
}

void TContestBuilder::SetDefinition(const TContestDefinition& d)
{
    name_->setText(d.Name);
    rules_->setText(d.Rules);
    prefix_->setText(d.LogPrefix);
    fieldCount_->setValue(d.FieldCount);
    reports_->setChecked(d.UseReports);
    serials_->setChecked(d.SerialNumbers);
    for (size_t n = 0; n < 4; ++n) {
        titles_[n]->setText(d.Titles[n]);
        widths_[n]->setValue(d.Widths[n]);
        types_[n]->setCurrentIndex(d.Types[n]);
        multTypes_[n]->setCurrentIndex(d.FieldMultTypes[n]);
        columns_[n]->setCurrentIndex(d.ColumnData[n]);
    }
    for (size_t b = 0; b < 17; ++b)
        bands_[b]->setChecked(d.Bands[b]);
    cw_->setChecked(d.UseCW);
    phone_->setChecked(d.UsePhone);
    digital_->setChecked(d.UseDigital);
    eventType_->setCurrentIndex(d.EventType);
    zoneType_->setCurrentIndex(d.ZoneType);
    zonesCount_->setCurrentIndex(d.ZonesCount);
    ZoneTypeChanged();
    if (d.ZoneType == 3)
        totalZones_->setValue(d.TotalZones);
    zoneField_->setValue(d.ZoneField);
    wpx_->setChecked(d.MultIsPrefix);
    dxcc_->setChecked(d.MultIsCountry);
    multCount_->setCurrentIndex(d.MultCount);
    nameFile_->setText(d.NameFile);
    abbrFile_->setText(d.AbbrFile);
    alaska_->setChecked(d.IncludeAlaska);
    hawaii_->setChecked(d.IncludeHawaii);
    dc_->setChecked(d.IncludeDC);
    useProvinces_->setChecked(d.UseProvinces);
    maxDx_->setValue(d.MaxDx);
    all_->setChecked(d.AllStations);
    ownCountry_->setChecked(d.OwnCountry);
    ownContinent_->setChecked(d.OwnContinent);
    otherCountry_->setChecked(d.OtherCountry);
    otherContinent_->setChecked(d.OtherContinent);
    outsideUsVe_->setChecked(d.OutsideUsVe);
    insideUsVe_->setChecked(d.InsideUsVe);
    for (size_t c = 0; c < 6; ++c)
        continents_[c]->setChecked(d.InContinents[c]);
    inAlaska_->setChecked(d.InAlaska);
    inHawaii_->setChecked(d.InHawaii);
    stationCount_->setCurrentIndex(d.StationCount);
    bandsForRows_->setChecked(d.BandsForRows);
    multsPerColumn_->setChecked(d.MultsPerColumn);
    for (size_t k = 0; k < 7; ++k)
        for (size_t mode = 0; mode < 3; ++mode)
            points_[k][mode]->setValue(d.Points[k][mode]);
    provinces_->setPlainText(d.Provinces.join('\n'));
    columnCount_->setValue(d.ColumnCount);
    RefreshScoreGrid();
    PreviewClick();
}

void TContestBuilder::ZoneTypeChanged()
{
    const int type = zoneType_->currentIndex();
    static const int kFixed[3] = {0, 40, 90};
    totalZones_->setEnabled(type == 3);
    if (type < 3)
        totalZones_->setValue(kFixed[type]);
}

QString TContestBuilder::SaveClick()
{
    const TContestDefinition d = Definition();
    if (d.Name.isEmpty()) {
        ShowError("No contest name entered");
        return {};
    }
    QDir().mkpath(Folders.DefinitionsDir);
    const std::optional<QString> chosen =
        GetSaveFileName(this, "Save Contest Definition", QDir(Folders.DefinitionsDir).filePath(DefinitionFileName(d.Name)),
                        "Contest Definitions (*.cni)");
    if (!chosen || chosen->isEmpty())
        return {};
    QString error;
    if (!d.Save(*chosen, &error)) {
        ShowError("The contest definition was not saved: " + error);
        return {};
    }
    return *chosen;
}

void TContestBuilder::LoadClick()
{
    QDir().mkpath(Folders.DefinitionsDir);
    const std::optional<QString> chosen = GetOpenFileName(this, "Open Contest Definition", Folders.DefinitionsDir + "/",
                                                          "Contest Definitions (*.cni)");
    if (chosen && !chosen->isEmpty())
        LoadFile(*chosen);
}

bool TContestBuilder::LoadFile(const QString& fileName)
{
    TContestDefinition d;
    QString problem;
    if (!d.Load(fileName, &problem)) {
        ShowError("Cannot read the contest definition " + fileName + ": " + problem);
        return false;
    }
    SetDefinition(d);
    return true;
}

void TContestBuilder::BrowseNamesClick()
{
    const std::optional<QString> chosen =
        GetOpenFileName(this, "Multiplier Name File", ProgramDir() + "/", "Multiplier Name File (*)");
    if (chosen && !chosen->isEmpty())
        nameFile_->setText(*chosen);
}

void TContestBuilder::PreviewClick()
{
    const TContestDefinition d = Definition();
    TEntryConfig entry;
    entry.ShowMult = false;
    entry.ShowReports = d.UseReports;
    for (size_t n = 0; n < 4; ++n) {
        entry.Titles[n] = int(n) < d.FieldCount ? d.Titles[n] : QString();
        entry.Widths[n] = d.Widths[n];
    }
    TModeSet modes;
    modes.set(0);
    preview_->ConfigureFields(entry, modes);
}

void TContestBuilder::RefreshScoreGrid()
{
    const int n = columnCount_->value();
    columns_[2]->setEnabled(n > 2);
    columns_[3]->setEnabled(n > 3);
    scoreGrid_->clear();
    scoreGrid_->setColumnCount(1 + n);
    QStringList headers{""};
    for (int c = 0; c < n; ++c)
        headers << kColumnHeaders.value(columns_[size_t(c)]->currentIndex());
    scoreGrid_->setHorizontalHeaderLabels(headers);
    scoreGrid_->setColumnWidth(0, 40);
    for (int c = 1; c <= n; ++c)
        scoreGrid_->setColumnWidth(c, 147 / n);
    QStringList rows;
    if (bandsForRows_->isChecked())
        for (int b = 0; b < 17; ++b)
            if (bands_[size_t(b)]->isChecked())
                rows << DefinitionBandTexts()[b];
    rows << "Total";
    if (multsPerColumn_->isChecked())
        rows << "Mults";
    scoreGrid_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        scoreGrid_->setRowHeight(r, 16);
        scoreGrid_->setItem(r, 0, new QTableWidgetItem(rows[r]));
    }
    scoreGrid_->setFixedHeight(int(rows.size()) * 16 + 20 + scoreGrid_->horizontalHeader()->sizeHint().height());
}

}  // namespace vexta
