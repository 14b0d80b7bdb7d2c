#include "contest/rules/Sweepstakes.h"

#include "contest/ContestConfig.h"
#include "contest/ContestDefaults.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/TextUtils.h"
#include "logbook/QsoData.h"
#include "platform/MessageService.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vexta {
namespace {

const TExchangeQuestion kSsSerialQuestion{fcField1, "Invalid serial number. Correct it now?"};
const TExchangeQuestion kSsClassQuestion{fcField2, "Invalid class designator. Correct it now?"};
const TExchangeQuestion kSsCheckQuestion{fcField3, "Invalid check. Correct it now?"};
const TExchangeQuestion kSsSectionQuestion{fcField4, "Invalid section. Correct it now?"};
const char* const kSsPrecedences[] = {"A", "B", "Q", "U", "M", "S"};

bool IsAsciiDigit(QChar c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// --- "SS Exchange" --------------------------------------------------------------------------------

TGetSSExchange::TGetSSExchange(QWidget* parent)
    : QDialog(parent), precedence_(new QButtonGroup(this)), check_(new QLineEdit(this))
{
    setObjectName("GetSSExchange");
    setWindowTitle("SS Exchange");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* sent = new QGroupBox("Info Sent", this);
    auto* sentLayout = new QHBoxLayout(sent);
    auto* prec = new QGroupBox("Prec", sent);
    auto* precLayout = new QVBoxLayout(prec);
    for (const char* letter : kSsPrecedences) {
        auto* button = new QRadioButton(letter, prec);
        precedence_->addButton(button);
        precLayout->addWidget(button);
    }
    sentLayout->addWidget(prec);
    auto* form = new QFormLayout;
    // Two digits. No input mask: a click into the box right of what was typed would put the cursor past
    // the mask's last place, where no digit goes in.
    check_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), check_));
    check_->setMaxLength(2);
    check_->setMaximumWidth(40);
    check_->setToolTip("The check you send: the last two digits of the year you were first licensed");
    form->addRow("Check:", check_);
    sentLayout->addLayout(form);
    layout->addWidget(sent);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString TGetSSExchange::Precedence() const
{
    const QAbstractButton* checked = precedence_->checkedButton();
    return checked ? checked->text() : QString();
}

QString TGetSSExchange::Check() const { return check_->text().trimmed(); }

void TGetSSExchange::accept()
{
    // What is missing is said while the dialog is still open to mend it: the Cabrillo log, whose
    // categories were answered before, is not given up for it.
    if (Precedence().isEmpty()) {
        ShowError("No Prec selected");
        return;
    }
    if (Check().size() < 2) {
        ShowError("Invalid Check entered: two digits, the last two of the year you were first licensed");
        check_->setFocus();
        return;
    }
    QDialog::accept();
}

QRadioButton* TGetSSExchange::PrecedenceButton(const QString& letter) const
{
    for (QAbstractButton* button : precedence_->buttons())
        if (button->text() == letter)
            return qobject_cast<QRadioButton*>(button);
    return nullptr;
}

// --- The module -----------------------------------------------------------------------------------

bool TSweepstakes1::IsPrecedence(QChar c)
{
    const QChar upper = c.toUpper();
    for (const char* letter : kSsPrecedences)
        if (upper == QLatin1Char(letter[0]))
            return true;
    return false;
}

bool TSweepstakes1::IsCountable(const TCountryData& country)
{
    return country.IsUsaOrCanada || country.Prefix.startsWith('K');
}

TSweepstakes1::TSweepstakes1(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = 4;
    s.ContestName = "Arrl Sweepstakes";
    s.LogPrefix = "SS_";
    s.LogFilter = "Sweepstakes Files|SS_*.db";
    s.RulesFile = "Rules\\Sweepstakes.rtf";
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 1;
    s.MultRule = 1;
    s.UseSections = true;
    s.ShowReports = false;
    s.Titles = {"Num", "Prec", "Check", "Section"};
    s.Widths = {40, 40, 40, 50};
    s.AutoParseEnabled = true;
    s.NeededTitle = "Sections";
    s.SerialNumbers = true;
    s.OffTimeMinutes = 30;
    Configure(s);
    // Sections count once in the contest: the band rows show QSOs and points only.
    SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, true, 17, true, 17});
}

TSweepstakes1::~TSweepstakes1() { Host().SetExchangeKeys(nullptr); }

void TSweepstakes1::InitContest()
{
    TRuleModule::InitContest();
    Host().SetExchangeKeys(this);
}

bool TSweepstakes1::ExchangeKeyPress(IEntryBoxes& line, const TExchangeKey& key)
{
    // Keys that type nothing printable (Backspace, Enter, the arrows) are the line's.
    if (key.Text.size() != 1 || !key.Text[0].isPrint())
        return false;
    const QChar c = key.Text[0];
    switch (key.Box) {
    case fcField1:
        if (Host().AutoParse() && IsPrecedence(c)) {
            line.SetBoxText(fcField2, key.Text);
            line.FocusBox(fcField3);
        }
        return !IsAsciiDigit(c);
    case fcField2: return !IsPrecedence(c);
    case fcField3: return !IsAsciiDigit(c);
    case fcField4: return !IsAsciiLetter(c);
    default: return false;
    }
}

void TSweepstakes1::ExchangeKeyUp(IEntryBoxes& line, const TExchangeKey& key)
{
    if (key.Box == fcField3 && key.Key >= Qt::Key_0 && key.Key <= Qt::Key_9 && Host().AutoParse() &&
        line.BoxText(fcField3).size() == 2)
        line.FocusBox(fcField4);
}

bool TSweepstakes1::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = fcField4;
    data.Mult1Kind = MultKindValidOnly;
    data.Mult2Field = 0;
    data.Mult2Kind = 0;
    TCountryData country;
    return Host().LookupCall(call, country) == 1 && IsCountable(country);
}

bool TSweepstakes1::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    TCountryData worked;
    if (Worked(data, worked) && IsCountable(worked)) {
        data.Points = 2;
        if (!IsWholeNumber(data.Field1) && !Ask(kSsSerialQuestion))
            return false;
        if ((data.Field2.isEmpty() || !IsPrecedence(data.Field2[0])) && !Ask(kSsClassQuestion))
            return false;
        // The check is two digits: the last two of the year first licensed.
        if ((!IsWholeNumber(data.Field3) || data.Field3.size() != 2) && !Ask(kSsCheckQuestion))
            return false;
        data.Field4 = TMults::NormalizeSection(data.Field4);
        Host().SetBoxText(fcField4, data.Field4);
        if (Mults().IsValidMult(data.Field4))
            data.Multiplier1 = data.Field4;
        else if (!Ask(kSsSectionQuestion))
            return false;
    }
    data.Field2 = data.Field2.left(1);
    return true;
}

std::optional<TCabrilloPlan> TSweepstakes1::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.LogModes = {1, 2};
    plan.Contest = {{1, "ARRL-SS-CW"}, {2, "ARRL-SS-SSB"}};
    plan.Mode = 6;  // the contest names the mode
    plan.Categories.Operators = {2, 3, 4, 7, 8};
    plan.Categories.Powers = {3, 4, 5};
    plan.Categories.PresetBand = 0;
    plan.Categories.PresetPower = 1;
    // The serials as the template has them, right-aligned to end at 45 (sent, as stored with each QSO)
    // and at 70 (received).
    plan.Header.SerialColumn = 42;
    plan.Header.QsoNumberWidth = 4;
    plan.Columns.Fields = {{fcCall, 56}, {fcField1, 67, 4}, {fcField2, 72}, {fcField3, 74}, {fcField4, 77}};
    plan.Complete = [this](TCabrilloHeader& header, TCabrilloColumns& columns) {
        if (header.Operator == 2)
            header.Band = 1;
        // The own precedence and check, asked now.
        TGetSSExchange dialog;
        if (Host().ExecDialog(dialog) != QDialog::Accepted)
            return false;
        if (dialog.Precedence().isEmpty()) {
            Host().ShowError("No Prec selected");
            return false;
        }
        if (dialog.Check().size() < 2) {
            Host().ShowError("Invalid Check entered");
            return false;
        }
        columns.Texts = {{dialog.Precedence(), 47}, {dialog.Check(), 49}, {Own().Section, 52}};
        return true;
    };
    return plan;
}

void TSweepstakes1::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    qso.State = TContestDefaults::SectionToState(data.Field4);
}

void TSweepstakes1::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    data.Field1 = old.Nr;
    data.Field2 = old.Pr;
    data.Field3 = old.Ck;
    data.Field4 = data.Multiplier1 = old.Sec;
}

void TSweepstakes1::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (!data.Field2.isEmpty() && IsPrecedence(data.Field2[0]))
        row.Pr = data.Field2.left(1);
    if (IsWholeNumber(data.Field3) && data.Field3.size() <= 9)
        row.Ck = data.Field3.toInt();
    if (Mults().IsValidMult(data.Field4))
        row.Sec = data.Field4;
}

void TSweepstakes1::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString precedence, check, section;
    Host().Window().GetMasterField(fcPrecedence, precedence);
    Host().Window().GetMasterField(fcCheck, check);
    Host().Window().GetMasterField(fcSection, section);
    if (!precedence.isEmpty() && IsPrecedence(precedence[0]))
        data.Field2 = precedence;
    if (IsNumberIn(check, 0, 99))
        data.Field3 = check;
    if (Mults().IsValidMult(section))
        data.Field4 = data.Multiplier1 = section;
}

}  // namespace vexta
