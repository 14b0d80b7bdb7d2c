#include "contest/rules/Sprint.h"

#include "contest/ContestConfig.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/TextUtils.h"

namespace vexta {
namespace {

const TExchangeQuestion kSprintNumberQuestion{fcField1, "Invalid QSO number. Correct it now?"};
const TExchangeQuestion kSprintNameQuestion{fcField2, "No name entered. Enter one now?"};
const TExchangeQuestion kSprintStateQuestion{fcField3, "Invalid state/province. Correct it now?"};

TModuleSetup SprintSetup()
{
    TModuleSetup s;
    s.ContestId = 13;
    s.ContestName = "NA Sprint";
    s.LogPrefix = "Sprint_";
    s.LogFilter = "NA Sprint Files|Sprint_*.db";
    s.RulesFile = "Rules\\Sprint.rtf";
    s.Bands = {bc80m, bc40m, bc20m};
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2, 3, 15};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 2;
    s.MultRule = 1;
    s.UseStates = true;
    s.ExtraMults = {"QC", "ON", "MB", "SK", "AB", "BC", "MR", "YT"};
    s.ShowReports = false;
    s.SerialNumbers = true;
    s.Titles = {"Num", "Name", "State", ""};
    s.Widths = {40, 100, 40, 40};
    s.NeededTitle = "States";
    s.MyExchangeLabel = "My Name";
    s.MultModesFromLog = true;
    return s;
}

TScoreModel SprintScore()
{
    // Multipliers once in the contest; the band rows count QSOs. The score takes the points, so that
    // dupes and contacts without a North American station do not count.
    TScoreModel score{{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, true, 17, true, 17};
    score.BandColumns = {TScoreValue::Qsos, TScoreValue::Blank, TScoreValue::Blank};
    return score;
}

}  // namespace

TSprint::TSprint(IRulesHost& host) : TNAQP(host, {SprintSetup(), SprintScore(), true}) {}

bool TSprint::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (!IsWholeNumber(data.Field1) && !Ask(kSprintNumberQuestion))
        return false;
    if (data.Field2.isEmpty() && !Ask(kSprintNameQuestion))
        return false;
    TCountryData worked;
    const bool known = Worked(data, worked);
    if (known && SendsState(worked)) {
        if (Mults().IsValidMult(data.Field3))
            data.Multiplier1 = data.Field3;
        else if (!Ask(kSprintStateQuestion))
            return false;
    } else if (known && IsNorthAmerican(worked)) {
        data.Multiplier1 = data.Country;
    }
    data.Points = QsoPoints(worked, known);
    data.Operator = data.UserInfo;
    return true;
}

void TSprint::MakeCabrilloFile()
{
    if (!RequireLog())
        return;
    TCabrilloHeader header;
    const int mode = LogMode();
    header.Contest = mode == 1 ? "NA-SPRINT-CW" : mode == 3 ? "NA-SPRINT-RTTY" : "NA-SPRINT-SSB";
    header.Mode = 6;
    header.Band = 1;
    header.Operator = 2;
    header.Power = Host().PickCategory(TCategoryKind::Power, {3, 4, 5});
    if (header.Power == CategoryCancelCode(TCategoryKind::Power))
        return;
    // The sent serial as stored with each QSO.
    header.SerialColumn = 42;
    TCabrilloColumns columns;
    columns.Fields = {{fcOperator, 47}, {fcCall, 62}, {fcField1, 73}, {fcField2, 78}, {fcField3, 89, 0, kDxText}};
    columns.Texts = {{OrDx(Own().State), 58}};
    WriteCabrillo(header, columns);
}

}  // namespace vexta
