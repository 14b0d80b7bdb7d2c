#include "contest/rules/CQWPX.h"

#include "contest/ContestConfig.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/TextUtils.h"

namespace vexta {
namespace {

const TExchangeQuestion kNumberQuestion{fcField1, "Invalid number. Correct it now?"};

TModuleSetup WpxSetup()
{
    TModuleSetup s;
    s.ContestId = 8;
    s.ContestName = "CQWPX";
    s.LogPrefix = "CQWPX_";
    s.LogFilter = "CQWPX Files|CQWPX_*.db";
    s.RulesFile = "Rules\\CqWpx.rtf";
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 2;
    s.MultRule = 1;
    s.ShowMult = true;
    s.SerialNumbers = true;
    s.Titles = {"Num", "", "", ""};
    s.AutoSpotField = fcMultiplier1;
    s.MultModesFromLog = true;
    return s;
}

}  // namespace

TCQWPX::TCQWPX(IRulesHost& host)
    : TCQWPX(host, {WpxSetup(), {{1, 1, 3}, {1, 2, 6}, {bc160m, bc80m, bc40m}, 2}, 0})
{
}

TCQWPX::TCQWPX(IRulesHost& host, const TVariant& variant)
    : TRuleModule(host), points_(variant.Points), multKind_(variant.MultKind)
{
    Configure(variant.Setup);
    // Prefixes count once in the contest: the total takes them from the slot of the whole contest.
    SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, true, 17, false});
}

bool TCQWPX::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1 = WpxPrefix(call);
    data.Multiplier2.clear();
    data.Mult1Field = fcMultBox;
    data.Mult2Field = 0;
    data.Mult1Kind = multKind_;
    data.Mult2Kind = 0;
    return true;
}

bool TCQWPX::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (!IsWholeNumber(data.Field1) && !Ask(kNumberQuestion))
        return false;
    data.Field1 = data.Field1.rightJustified(3, '0');
    TCountryData worked;
    Worked(data, worked);
    data.Points = DistancePoints(points_, Own(), worked, data.Band);
    data.Multiplier1 = Host().BoxText(fcMultBox);
    data.Number = Host().CurrentRecordNumber() + 1;
    return true;
}

TCabrilloColumns TCQWPX::Columns()
{
    TCabrilloColumns columns;
    columns.Fields = {{fcSentRst, 45}, {fcQsoNumber, 49}, {fcCall, 56}, {fcRcvdRst, 70}, {fcField1, 74}};
    return columns;
}

std::optional<TCabrilloPlan> TCQWPX::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.LogModes = {1, 2};
    plan.Contest = {{1, "CQ-WPX-CW"}, {2, "CQ-WPX-SSB"}};
    plan.Mode = TCabrilloPlan::ModeOfLog;
    plan.Categories.Operators = {2, 3, 4, 6};
    plan.Categories.Bands = {1, 2, 3, 4, 5, 6, 7};
    plan.Categories.Powers = {3, 4, 5};
    plan.Header.QsoNumberZeroPad = true;
    plan.Columns = Columns();
    return plan;
}

void TCQWPX::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    data.Field1 = old.Nr;
    data.Multiplier1 = old.WPX;
}

}  // namespace vexta
