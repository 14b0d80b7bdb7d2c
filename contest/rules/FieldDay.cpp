/*
 * Carries the Field Day rules: a module that checks each QSO's class and section, scores phone
 * QSOs 1 point and every other mode 2, and feeds a QSO-totals dialog and a summary worksheet. Keys
 * typed in the exchange boxes reach ExchangeKeyPress and ExchangeKeyUp once InitContest has
 * registered the module with the host, and the destructor takes that registration back.
 * MakeCabrilloFile fills TFDQsoTotals from the log's band points and, only when that dialog is
 * accepted, opens TFDSummary with its three mode totals. TFDSummary recomputes the claimed score
 * and the bonus points whenever the power choice, a bonus box or a counter changes.
 */
#include "contest/rules/FieldDay.h"

#include "contest/ContestConfig.h"
#include "contest/ContestDefaults.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexta {
namespace {

// The questions asked when the section or the class fails its check; each names the box to return
// to.
const TExchangeQuestion kFdSectionQuestion{fcField2, "Invalid section. Correct it now?"};
const TExchangeQuestion kFdClassQuestion{fcField1, "Invalid class. Correct it now?"};

// A class as the contest's rules give it: the number of transmitters (1 and up) and the letter A to F.
bool IsFieldDayClass(const QString& text)
{
    const QString c = text.trimmed().toUpper();
    // At least two characters are needed, ending in a letter A to F: "2A" passes, "A" alone fails.
    if (c.size() < 2 || c.back() < u'A' || c.back() > u'F')
        return false;
    const QString transmitters = c.chopped(1);
    // The transmitter count must be a whole number of at most three characters and at least 1, so
    // "0A" and "1000B" fail.
    return IsWholeNumber(transmitters) && transmitters.size() <= 3 && transmitters.toInt() >= 1;
}
constexpr int kFdDigital = 11;
// The worksheet's band rows filled from the log: 160 to 10 m, 6 m and 2 m.
constexpr int kFdLogBands[] = {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m, bc6m, bc2m};
// Bonus titles in checkbox order; Rescore scores index 0 and FormalMessagesBonus apart from the
// flat 100 of the others.
const char* const kFdBonusTitles[TFDSummary::BonusCount] = {
    "100% Emergency power",     "Media Publicity",
    "Set-up in Public Place",   "Information Booth",
    "NTS message to ARRL SM/SEC", "W1AW Field Day Message",
    "Formal NTS messages handled  ", "Satellite Qso completed",
    "Natural power Qsos completed", "Site visited by invited officials",
    "GOTA station maximum Qsos achieved", "Non-Traditional modes Demonstration",
};
// Power factors indexed by the power radio button id, 0 to 2.
constexpr int kFdPowerFactors[] = {5, 2, 1};

bool IsClassLetter(QChar c)
{
    // Lower-case a to f count as class letters too.
    const QChar upper = c.toUpper();
    return upper >= 'A' && upper <= 'F';
}

QSpinBox* CounterBox(QWidget* parent, int maximum)
{
    // The box starts at 0, the bottom of its range.
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    return box;
}

}  // namespace

// --- "Field Day Qso Totals" -----------------------------------------------------------------------

const std::array<const char*, 12>& TFDQsoTotals::RowTitles()
{
    // Twelve fixed rows; the rows from here up to RowCount are bands the user names.
    static const std::array<const char*, 12> titles{"160:", "80:",  "40:",  "20:",  "15:",   "10:",
                                                    "50:",  "144:", "222:", "432:", "GOTA:", "Satellite:"};
    return titles;
}

TFDQsoTotals::TFDQsoTotals(QWidget* parent) : QDialog(parent)
{
    setObjectName("FDQsoTotals");
    setWindowTitle("Field Day Qso Totals");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* captions[] = {"CW Qsos", "Digital Qsos", "Phone Qsos", "CW Power", "Digital Power", "Phone Power"};
    for (int c = 0; c < 6; ++c)
        grid->addWidget(new QLabel(captions[c], this), 0, c + 1);
    for (int row = 0; row < RowCount; ++row) {
        if (row < int(RowTitles().size())) {
            grid->addWidget(new QLabel(RowTitles()[size_t(row)], this), row + 1, 0);
        } else {
            // Other1, Other2: a band the user names.
            auto* band = new QLineEdit(this);
            // The extra rows are named Other1, Other2 and so on, counting from the first row after
            // the fixed titles.
            band->setObjectName(QString("Other%1").arg(row - int(RowTitles().size()) + 1));
            band->setMaximumWidth(70);
            grid->addWidget(band, row + 1, 0);
        }
        // Each row gets three QSO counters and three power boxes; only the counters feed the
        // totals.
        for (int mode = 0; mode < 3; ++mode) {
            QSpinBox* box = CounterBox(this, 99999);
            counters_[size_t(row)][size_t(mode)] = box;
            // Any counter change recomputes all three totals.
            connect(box, &QSpinBox::valueChanged, this, &TFDQsoTotals::Recount);
            grid->addWidget(box, row + 1, mode + 1);
            auto* power = new QLineEdit(this);
            power->setMaximumWidth(60);
            grid->addWidget(power, row + 1, mode + 4);
        }
    }
    grid->addWidget(new QLabel("Totals:", this), RowCount + 1, 0);
    const char* totalNames[] = {"CWTotal", "DIGTotal", "SSBTotal"};
    for (int mode = 0; mode < 3; ++mode) {
        // Totals are labels starting at "0" that Recount rewrites; Total reads them back as
        // numbers.
        totals_[size_t(mode)] = new QLabel("0", this);
        totals_[size_t(mode)]->setObjectName(totalNames[mode]);
        grid->addWidget(totals_[size_t(mode)], RowCount + 1, mode + 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Reads the label, so it holds the value of the last Recount.
int TFDQsoTotals::Total(TFieldDayMode mode) const { return totals_[size_t(mode)]->text().toInt(); }

void TFDQsoTotals::Recount()
{
    // Each total sums one mode column over every row, the user-named rows included.
    for (int mode = 0; mode < 3; ++mode) {
        int sum = 0;
        for (const auto& row : counters_)
            sum += row[size_t(mode)]->value();
        totals_[size_t(mode)]->setText(QString::number(sum));
    }
}

// --- "Field Day Summary" --------------------------------------------------------------------------

TFDSummary::TFDSummary(const std::array<int, 3>& qsos, const TOwn& own, QWidget* parent)
    : QDialog(parent), power_(new QButtonGroup(this))
{
    setObjectName("FDSummary");
    setWindowTitle("Field Day Summary");
    setModal(true);
    auto* layout = new QGridLayout(this);

    auto* entry = new QFormLayout;
    // text makes a line edit owned by the dialog, prefilled with the value.
    auto text = [this](const QString& value) {
        auto* box = new QLineEdit(value, this);
        return box;
    };
    entry->addRow("Call Used:", text(own.Call));
    entry->addRow("GOTA Station Call:", text({}));
    entry->addRow("Club or Group Name: (if Class A) ", text(own.Club));
    auto* participants = CounterBox(this, 9999);
    participants->setValue(1);
    entry->addRow("number of Participants:", participants);
    transmitters_ = CounterBox(this, 99);
    transmitters_->setObjectName("Transmitters");
    // Transmitters never go below 1, so the emergency-power bonus is at least 100 when checked.
    transmitters_->setMinimum(1);
    entry->addRow("Number of transmitters", transmitters_);
    entry->addRow("ARRL / RAC Section:", text(own.Section));
    layout->addLayout(entry, 0, 0);

    auto* classes = new QGroupBox("Entry Class", this);
    auto* classLayout = new QVBoxLayout(classes);
    for (const char* caption :
         {"A - Club or non-club group portable", "B - 1 or 2 person non-club Group portable", "C - Mobile",
          "D - Home station commercial power", "E - Homestation emergency power", "F - EOC Station"})
        classLayout->addWidget(new QRadioButton(caption, classes));
    layout->addWidget(classes, 1, 0);

    auto* sources = new QGroupBox("Power sources used", this);
    auto* sourceLayout = new QVBoxLayout(sources);
    for (const char* caption : {"Generator", "Commercial mains", "Battery", "Other  (List)"})
        sourceLayout->addWidget(new QCheckBox(caption, sources));
    auto* otherPower = new QLineEdit(sources);
    otherPower->setObjectName("OtherPowerList");
    sourceLayout->addWidget(otherPower);
    layout->addWidget(sources, 2, 0);

    // QSO points: CW and digital 2 a QSO, phone 1.
    auto* points = new QGridLayout;
    const char* modeTitles[] = {"CW:", "Digital:", "Phone:"};
    const int perQso[] = {2, 2, 1};
    for (int mode = 0; mode < 3; ++mode) {
        // qsoPoints_ is summed once here and stays fixed for the dialog: 10 CW, 5 digital and 20
        // phone QSOs give 20 + 10 + 20 = 50.
        const int modePoints = qsos[size_t(mode)] * perQso[mode];
        qsoPoints_ += modePoints;
        points->addWidget(new QLabel(modeTitles[mode], this), mode, 0);
        points->addWidget(new QLabel(QString::number(qsos[size_t(mode)]), this), mode, 1);
        points->addWidget(new QLabel(QString::number(modePoints), this), mode, 2);
    }
    points->addWidget(new QLabel("Total Qso Points:", this), 3, 0);
    points->addWidget(new QLabel(QString::number(qsoPoints_), this), 3, 2);
    layout->addLayout(points, 0, 1);

    auto* powerBox = new QGroupBox("Power Multiplier", this);
    auto* powerLayout = new QVBoxLayout(powerBox);
    const char* powerCaptions[] = {"5 watts or less and Battery powered = 5", "150 watts or less = 2",
                                   "Over 150 watts = 1"};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(powerCaptions[i], powerBox);
        // Button ids 0 to 2 index kFdPowerFactors.
        power_->addButton(button, i);
        powerLayout->addWidget(button);
    }
    multiplierLabel_ = new QLabel("X 1", powerBox);
    multiplierLabel_->setObjectName("MultiplierLabel");
    powerLayout->addWidget(multiplierLabel_);
    claimedLabel_ = new QLabel(powerBox);
    claimedLabel_->setObjectName("ClaimedScore");
    auto* claimedRow = new QHBoxLayout;
    claimedRow->addWidget(new QLabel("Claimed Score:", powerBox));
    claimedRow->addWidget(claimedLabel_);
    powerLayout->addLayout(claimedRow);
    layout->addWidget(powerBox, 1, 1);
    // Rescore reads the checked button itself, so the clicked id is not needed.
    connect(power_, &QButtonGroup::idClicked, this, &TFDSummary::Rescore);

    auto* bonus = new QGroupBox("Bonus Points", this);
    auto* bonusLayout = new QGridLayout(bonus);
    for (int i = 0; i < BonusCount; ++i) {
        bonusBoxes_[size_t(i)] = new QCheckBox(kFdBonusTitles[i], bonus);
        bonusLayout->addWidget(bonusBoxes_[size_t(i)], i, 0);
        connect(bonusBoxes_[size_t(i)], &QCheckBox::toggled, this, &TFDSummary::Rescore);
    }
    messages_ = CounterBox(bonus, 9999);
    messages_->setObjectName("FormalMessages");
    // The formal-messages counter sits beside its checkbox in the same grid row.
    bonusLayout->addWidget(messages_, FormalMessagesBonus, 1);
    auto* modesRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        modesRow->addWidget(new QLineEdit(bonus));
    bonusLayout->addLayout(modesRow, BonusCount, 0, 1, 2);
    bonusLabel_ = new QLabel("0", bonus);
    bonusLabel_->setObjectName("BonusPoints");
    bonusLayout->addWidget(new QLabel("Bonus Points Claimed:", bonus), BonusCount + 1, 0);
    bonusLayout->addWidget(bonusLabel_, BonusCount + 1, 1);
    layout->addWidget(bonus, 0, 2, 3, 1);
    connect(messages_, &QSpinBox::valueChanged, this, &TFDSummary::Rescore);
    connect(transmitters_, &QSpinBox::valueChanged, this, &TFDSummary::Rescore);

    auto* sender = new QFormLayout;
    sender->addRow("Your call:", text(own.Call));
    // The date is written with the C locale as yyyy-MM-dd, whatever the user's locale.
    sender->addRow("Date:", text(QLocale::c().toString(own.Date, "yyyy-MM-dd")));
    sender->addRow("Name:", text(own.Name));
    sender->addRow("Address 1:", text(own.Address));
    sender->addRow("Address 2:", text({}));
    sender->addRow("E-Mail address:", text({}));
    layout->addLayout(sender, 2, 1);

    // A worksheet: it stays open until it is closed.
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseButton");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 3, 2, Qt::AlignRight);
    // Running once here sets the multiplier, claimed score and bonus labels from the starting
    // state: no power choice gives "X 1".
    Rescore();
}

QString TFDSummary::ClaimedScore() const { return claimedLabel_->text(); }

void TFDSummary::Rescore()
{
    // checkedId is -1 while no power button is chosen, which keeps the factor at 1.
    const int choice = power_->checkedId();
    const int factor = choice >= 0 ? kFdPowerFactors[choice] : 1;
    multiplierLabel_->setText("X " + QString::number(factor));
    // The claimed score is QSO points times the power factor; bonus points are shown apart and not
    // added to it.
    claimedLabel_->setText(QString::number(qsoPoints_ * factor));
    int bonus = 0;
    // The loop starts at 1 because bonus 0 is scored per transmitter below.
    for (int i = 1; i < BonusCount; ++i) {
        if (!bonusBoxes_[size_t(i)]->isChecked())
            continue;
        // Formal messages: 10 points each, at most 100.
        bonus += i == FormalMessagesBonus ? std::min(100, 10 * messages_->value()) : 100;
    }
    // Bonus 0 gives 100 per transmitter: 3 transmitters give 300.
    if (bonusBoxes_[0]->isChecked())
        bonus += 100 * transmitters_->value();
    bonus_ = bonus;
    bonusLabel_->setText(QString::number(bonus));
}

// --- The module -----------------------------------------------------------------------------------

TFieldDayA::TFieldDayA(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = ContestIdFieldDay;
    s.ContestName = "Field Day";
    s.LogPrefix = "FieldDay_";
    s.LogFilter = "Field Day Files|FieldDay_*.db";
    s.RulesFile = "Rules\\FieldDay.rtf";
    // The log bands are the worksheet's band rows, so UpdateScore and LogCounts walk the same
    // list.
    s.Bands = QList<int>(std::begin(kFdLogBands), std::end(kFdLogBands));
    s.BoxModes = {mdCW, mdSSB, kFdDigital};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {1, 2, 3};
    s.DupeRule = 4;
    s.MultRule = 4;
    s.UseSections = true;
    s.ShowReports = false;
    s.Titles = {"Class", "Section", "", ""};
    s.AutoParseEnabled = true;
    s.NeededTitle = s.ZoneMapTitle = s.MultTitle = "Sections";
    // The sections are worked on each mode, the digital one too.
    s.MultModes = {mdCW, mdSSB, kFdDigital};
    s.MyExchangeLabel = "Class/Sec";
    Configure(s);
}

// Clears the host's exchange-key handler so the host keeps no pointer to this module once it is
// gone.
TFieldDayA::~TFieldDayA() { Host().SetExchangeKeys(nullptr); }

void TFieldDayA::InitContest()
{
    // The base setup runs first; then the module registers for exchange key events.
    TRuleModule::InitContest();
    Host().SetExchangeKeys(this);
}

bool TFieldDayA::ExchangeKeyPress(IEntryBoxes& line, const TExchangeKey& key)
{
    // Only single printable characters in the class box are handled; other keys return false and
    // go their normal way.
    if (key.Box != fcField1 || key.Text.size() != 1 || !key.Text[0].isPrint())
        return false;
    const QChar c = key.Text[0];
    // Digits are typed normally as the transmitter count.
    if (c >= '0' && c <= '9')
        return false;
    // Any other printable character that is not A to F is swallowed by returning true, so the
    // class box takes only digits and class letters.
    if (!IsClassLetter(c))
        return true;
    // Without auto-parse a class letter is passed on and typed normally.
    if (Host().AutoParse()) {
        // The letter ends the class: typed here, then on to the section.
        line.SetBoxText(fcField1, line.BoxText(fcField1) + c);
        line.FocusBox(fcField2);
        return true;
    }
    return false;
}

void TFieldDayA::ExchangeKeyUp(IEntryBoxes& line, const TExchangeKey& key)
{
    // On release in the class box with auto-parse, A to F moves focus to the section; in the
    // section box every release refreshes the multiplier status for the typed section.
    if (key.Box == fcField1 && Host().AutoParse() && key.Key >= Qt::Key_A && key.Key <= Qt::Key_F)
        line.FocusBox(fcField2);
    else if (key.Box == fcField2)
        Host().Window().UpdateMultStatus(QString(), line.BoxText(fcField2));
}

bool TFieldDayA::GetCallMultipliers(const QString&, TContestData& data)
{
    // No multiplier comes from the call: the section box is marked as the multiplier field with
    // kind MultKindValidOnly, and every call returns true.
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = fcField2;
    data.Mult1Kind = MultKindValidOnly;
    data.Mult2Field = 0;
    data.Mult2Kind = 0;
    return true;
}

void TFieldDayA::FillExchangeFromLookup()
{
    // Own class and section shorter than four characters are refused with the message given.
    RequireOwnExchange(Host().BoxText(fcUserInfo).size() >= 4, "You must enter your class and section");
}

bool TFieldDayA::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    // A bad class triggers Ask; a false answer rejects the QSO.
    if (!IsFieldDayClass(data.Field1) && !Ask(kFdClassQuestion))
        return false;
    TCountryData worked;
    // Only USA and Canada stations give a section multiplier or a section question; others are
    // logged with the class alone.
    if (Worked(data, worked) && worked.IsUsaOrCanada) {
        if (Mults().IsValidMult(data.Field2))
            data.Multiplier1 = data.Field2;
        else if (!Ask(kFdSectionQuestion))
            return false;
    }
    // Every mode other than SSB, digital included, scores 2.
    data.Points = data.Mode == mdSSB ? 1 : 2;
    return true;
}

void TFieldDayA::UpdateScore()
{
    // Groups 1 to 3 fill columns 0 to 2, one row per log band, then a totals row.
    const std::array<TBandScoreRows, 3> groups{Host().BandTotals(1), Host().BandTotals(2), Host().BandTotals(3)};
    std::array<long long, 3> sums{};
    long long points = 0;
    int row = 0;
    for (int band : kFdLogBands) {
        const size_t slot = size_t(BandCodeToContestIndex(band));
        for (size_t g = 0; g < 3; ++g) {
            Host().SetScoreCell(row, int(g), QString::number(groups[g][slot].Qsos));
            sums[g] += groups[g][slot].Qsos;
            // Points of all groups and bands sum to the claimed score, with no multiplier factor.
            points += groups[g][slot].Points;
        }
        ++row;
    }
    for (size_t g = 0; g < 3; ++g)
        Host().SetScoreCell(row, int(g), QString::number(sums[g]));
    SetClaimed(QString::number(points));
    ShowNeeded(-1, 0);
}

std::array<std::array<int, 3>, TFDQsoTotals::RowCount> TFieldDayA::LogCounts()
{
    // Rows after the eight log bands stay zero for the user to fill.
    std::array<std::array<int, 3>, TFDQsoTotals::RowCount> counts{};
    const TBandScoreRows cw = Host().BandTotals(1), ssb = Host().BandTotals(2), digital = Host().BandTotals(3);
    int row = 0;
    for (int band : kFdLogBands) {
        const size_t slot = size_t(BandCodeToContestIndex(band));
        // Counts come back from points: CW and digital score 2 a QSO, so 40 CW points are 20 QSOs,
        // and phone scores 1. The order is CW, digital, phone, as the dialog's columns run.
        counts[size_t(row)] = {cw[slot].Points / 2, digital[slot].Points / 2, ssb[slot].Points};
        ++row;
    }
    return counts;
}

void TFieldDayA::MakeCabrilloFile()
{
    // A false answer ends here without opening either dialog.
    if (!Host().AskInformation("You can now submit your Field Day results on the Arrl website and get 50 bonus "
                               "points for doing so.\nContinue with manual submission?"))
        return;
    TFDQsoTotals totals;
    const auto counts = LogCounts();
    for (int row = 0; row < TFDQsoTotals::RowCount; ++row)
        for (int mode = 0; mode < 3; ++mode)
            totals.Counter(row, TFieldDayMode(mode))->setValue(counts[size_t(row)][size_t(mode)]);
    // Cancel in the totals dialog skips the summary.
    if (Host().ExecDialog(totals) != QDialog::Accepted)
        return;
    const TOwnStation own = Own();
    // The summary takes the dialog's totals, which the user may have edited, with the own station
    // details and today's UTC date.
    TFDSummary summary({totals.Total(fdCw), totals.Total(fdDigital), totals.Total(fdPhone)},
                       {own.Call, own.Section, own.Club, own.Name, own.Address, Host().TodayUtc()});
    Host().ExecDialog(summary);
}

void TFieldDayA::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    data.Field1 = old.Class;
    data.Field2 = old.Sec;
    // The old section becomes a multiplier only if it is valid; the class and section text are
    // copied as they are.
    if (Mults().IsValidMult(old.Sec))
        data.Multiplier1 = old.Sec;
}

void TFieldDayA::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    // The main log keeps the state that TContestDefaults maps the section to.
    qso.State = TContestDefaults::SectionToState(data.Field2);
}

void TFieldDayA::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    // A class of one character or less is not copied, and neither is an invalid section.
    if (data.Field1.size() > 1)
        row.Class = data.Field1;
    if (Mults().IsValidMult(data.Field2))
        row.Sec = data.Field2;
}

void TFieldDayA::GetFieldsFromMasterDatabase(TContestData& data)
{
    Host().Window().GetMasterField(fcClass, data.Field1);
    Host().Window().GetMasterField(fcSection, data.Field2);
}

}  // namespace vexta
