#include "contest/rules/CQ160A.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/UsStates.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kCQ160AStateQuestion{fcField1, "Invalid state/province. Correct it now?"};
const TPointModel kCQ160APoints{{2, 5, 10}, {}, {}, 1};
constexpr int kCanada = 1;
constexpr int kUsa = 291;

bool CountsByCountry(const TCountryData& country)
{
    return !country.IsUsaOrCanada || country.IsAlaskaOrHawaii;
}

}  // namespace

TCQ160A::TCQ160A(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = 9;
    s.ContestName = "CQWW 160";
    s.LogPrefix = "CQWW160_";
    s.LogFilter = "CQ 160 Files|CQWW160_*.db";
    s.RulesFile = "Rules\\Cq160.rtf";
    s.Bands = {bc160m};
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2};
    s.ScoreRows = {7};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 1;
    s.MultRule = 1;
    s.UseStates = true;
    s.IncludeDC = true;
    s.ExtraMults = CanadianAreas13();
    s.Titles = {"Pfx/Sec", "", "", ""};
    s.NeededTitle = "States";
    s.WaeCountries = true;
    Configure(s);
    SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, false, -1, true, 17});
}

bool TCQ160A::GetCallMultipliers(const QString& call, TContestData& data)
{
    TContestRules::GetCallMultipliers(call, data);
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return true;
    if (CountsByCountry(country)) {
        data.Multiplier1 = country.Country;
        data.Mult1Field = fcCountryBox;
    } else if (Host().Window().LookupPreviousExchange(call, data)) {
        data.Multiplier1 = data.Field1;
        data.Mult1Field = fcField1;
    }
    return true;
}

bool TCQ160A::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (data.DxccNumber == kCanada || data.DxccNumber == kUsa) {
        if (Mults().IsValidMult(data.Field1))
            data.Multiplier1 = data.Field1;
        else if (!Ask(kCQ160AStateQuestion))
            return false;
    } else {
        data.Multiplier1 = data.Country;
    }
    TCountryData worked;
    Worked(data, worked);
    data.Points = DistancePoints(kCQ160APoints, Own(), worked, data.Band);
    return true;
}

std::optional<TCabrilloPlan> TCQ160A::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.LogModes = {1, 2};
    plan.Contest = {{1, "CQ-160-CW"}, {2, "CQ-160-SSB"}};
    plan.Mode = 6;  // no mode word: the contest names it
    plan.Categories.PresetBand = 2;
    plan.Categories.Operators = {2, 4, 8};
    plan.Categories.Powers = {3, 4, 5};
    plan.Categories.NoPowerOperators = {8};
    // US and Canadian stations send their state or province; every other station its CQ zone.
    const TOwnStation own = Own();
    const bool stateSent = own.DxccNumber == kUsa || own.DxccNumber == kCanada;
    plan.Columns.Texts = {{stateSent ? own.State : own.CqZone, 49}};
    return plan;
}

void TCQ160A::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    TCountryData country;
    if (!Host().LookupCountryName(old.Country, country))
        return;
    if (CountsByCountry(country)) {
        data.Field1 = old.Prefix;
        data.Multiplier1 = old.Country;
    } else {
        data.Field1 = data.Multiplier1 = old.State;
    }
}

void TCQ160A::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    if (IsUsState(data.Field1))
        qso.State = data.Field1;
}

void TCQ160A::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (IsUsState(data.Field1))
        row.State = data.Field1;
}

void TCQ160A::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString state;
    Host().Window().GetMasterField(fcState, state);
    if (IsUsState(state))
        data.Field1 = state;
}

}  // namespace vexta
