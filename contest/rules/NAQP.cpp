#include "contest/rules/NAQP.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Calls.h"
#include "core/UsStates.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kNaqpNameQuestion{fcField1, "No name entered. Enter one now?"};
const TExchangeQuestion kNaqpStateQuestion{fcField2, "Invalid state/province. Correct it now?"};
constexpr ContinentCode kNaqpNorthAmerica = 4;

TModuleSetup NaqpSetup()
{
    TModuleSetup s;
    s.ContestId = 12;
    s.ContestName = "NA Qso Party";
    s.LogPrefix = "NAQP_";
    s.LogFilter = "NA Qso Party Files|NAQP_*.db";
    s.RulesFile = "Rules\\Naqp.rtf";
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2, 3, 15};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 2;
    s.MultRule = 2;
    s.UseStates = true;
    s.ExcludeAKHI = false;
    // The District of Columbia counts on its own, as the contest's rules have it.
    s.IncludeDC = true;
    s.ExtraMults = {"BC", "AB", "SK", "MB", "ON", "QC", "NB", "NS", "PE", "LB", "YT", "NT", "NU"};
    s.ShowReports = false;
    s.Titles = {"Name", "State", "", ""};
    s.Widths = {100, 40, 40, 40};
    s.NeededTitle = s.ZoneMapTitle = s.MultTitle = "States";
    s.MyExchangeLabel = "My Name";
    s.MultModesFromLog = true;
    return s;
}

}  // namespace

TNAQP::TNAQP(IRulesHost& host)
    : TNAQP(host, {NaqpSetup(),
                   {{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, true, -1, true},
                   false})
{
}

TNAQP::TNAQP(IRulesHost& host, const TVariant& variant)
    : TRuleModule(host),
      sprint_(variant.Sprint),
      nameField_(sprint_ ? fcField2 : fcField1),
      stateField_(sprint_ ? fcField3 : fcField2)
{
    Configure(variant.Setup);
    SetScoreModel(variant.Score);
}

bool TNAQP::IsNorthAmerican(const TCountryData& country) const
{
    return country.Continent == kNaqpNorthAmerica || country.IsUsaOrCanada;
}

QString TNAQP::StateMult(const QString& state) const
{
    // Newfoundland and Labrador sends its postal code "NL" (in older logs "NF"); the list calls it "LB".
    if (!sprint_ && (state == u"NL" || state == u"NF"))
        return QStringLiteral("LB");
    return state;
}

bool TNAQP::SendsState(const TCountryData& country) const
{
    return sprint_ ? country.IsLower48OrCanada : country.IsUsaOrCanada;
}

int TNAQP::QsoPoints(const TCountryData& worked, bool known)
{
    return IsNorthAmerican(OwnEntity()) || (known && IsNorthAmerican(worked)) ? 1 : 0;
}

QString& TNAQP::NameOf(TContestData& data) const { return nameField_ == fcField1 ? data.Field1 : data.Field2; }
QString& TNAQP::StateOf(TContestData& data) const { return stateField_ == fcField2 ? data.Field2 : data.Field3; }
const QString& TNAQP::NameOf(const TContestData& data) const
{
    return nameField_ == fcField1 ? data.Field1 : data.Field2;
}
const QString& TNAQP::StateOf(const TContestData& data) const
{
    return stateField_ == fcField2 ? data.Field2 : data.Field3;
}

bool TNAQP::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = sprint_ ? 0 : stateField_;
    data.Mult2Field = 0;
    data.Mult1Kind = data.Mult2Kind = 0;
    if (call.isEmpty() && sprint_) {
        data.Mult1Field = stateField_;
        data.Mult1Kind = MultKindValidOnly;
        return false;
    }
    TCountryData country;
    if (Host().LookupCall(call, country) != 1 || !IsNorthAmerican(country))
        return false;
    if (SendsState(country)) {
        data.Mult1Field = stateField_;
        if (Host().Window().LookupPreviousExchange(call, data))
            data.Multiplier1 = StateMult(StateOf(data));
    } else {
        data.Multiplier1 = country.Country;
        data.Mult1Field = fcCountryBox;
    }
    return true;
}

bool TNAQP::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (data.Field1.isEmpty() && !Ask(kNaqpNameQuestion))
        return false;
    TCountryData worked;
    const bool known = Worked(data, worked);
    if (known && worked.IsUsaOrCanada) {
        if (const QString state = StateMult(data.Field2); Mults().IsValidMult(state))
            data.Multiplier1 = state;
        else if (!Ask(kNaqpStateQuestion))
            return false;
    } else if (known && IsNorthAmerican(worked)) {
        data.Multiplier1 = data.Country;
    }
    data.Points = QsoPoints(worked, known);
    data.Operator = data.UserInfo;
    return true;
}

void TNAQP::PutDigitalText(const QString& word)
{
    if (LooksLikeCall(word)) {
        Host().EnterCall(word);
        return;
    }
    Host().SetBoxText(Mults().IsValidMult(word) ? stateField_ : nameField_, word);
    Host().ShowWindow();
}

std::optional<TCabrilloPlan> TNAQP::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.LogModes = {1, 2, 3};
    plan.Contest = {{1, "NAQP-CW"}, {2, "NAQP-SSB"}, {3, "NAQP-RTTY"}};
    plan.Mode = 6;  // the contest names the mode
    plan.Categories.Operators = {2, 5};
    plan.Categories.Powers = {4, 5};
    plan.Categories.PresetPower = 4;
    plan.Columns.Fields = {{fcOperator, 47}, {fcCall, 62}, {fcField1, 78}, {fcField2, 89, 0, kDxText}};
    plan.Columns.Texts = {{OrDx(Own().State), 58}};
    return plan;
}

void TNAQP::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    qso.Name = NameOf(data);
    if (IsUsState(StateOf(data)))
        qso.State = StateOf(data);
}

void TNAQP::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    if (!sprint_) {
        data.Field1 = old.Aux1;
    } else {
        data.Field1 = old.Nr;
        data.Field2 = old.Aux1;
    }
    TCountryData country;
    if (!Host().LookupCountryName(old.Country, country))
        return;
    if (SendsState(country)) {
        StateOf(data) = old.State;
        if (Mults().IsValidMult(old.State))
            data.Multiplier1 = old.State;
    } else if (IsNorthAmerican(country)) {
        data.Multiplier1 = old.Country;
    }
}

void TNAQP::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (NameOf(data).size() > 1)
        row.Name = NameOf(data);
    if (IsUsState(StateOf(data)))
        row.State = StateOf(data);
}

void TNAQP::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString name, state;
    Host().Window().GetMasterField(fcName, name);
    Host().Window().GetMasterField(fcState, state);
    if (!name.isEmpty())
        NameOf(data) = name;
    if (IsUsState(state))
        StateOf(data) = state;
}

}  // namespace vexta
