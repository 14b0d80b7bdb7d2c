#include "contest/rules/StewPerry.h"

#include "contest/ContestConfig.h"
#include "core/Bands.h"
#include "core/Grid.h"
#include "core/Headings.h"
#include "core/Modes.h"
#include "core/TextUtils.h"

namespace vexta {
namespace {

const TExchangeQuestion kStewPerryGridQuestion{fcField1, "Invalid grid. Correct it now?"};
constexpr double kKilometresPerMile = 1.609344;

}  // namespace

TStewPerry::TStewPerry(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = ContestIdStewPerry;
    s.ContestName = "Stew Perry";
    s.LogPrefix = "StewPerry_";
    s.LogFilter = "Stew Perry Files|StewPerry_*.db";
    s.RulesFile = "Rules\\StewPerry.rtf";
    s.Bands = {bc160m};
    s.ContestMode = mdCW;
    s.ScoreRows = {6};
    s.ScoreColumns = {0, 5};
    s.DupeRule = 1;
    s.ShowReports = false;
    s.Titles = {"Grid", "", "", ""};
    s.Widths = {60, 40, 40, 40};
    s.MyExchangeLabel = "My Grid";
    Configure(s);
}

int TStewPerry::GridPoints(const QString& ownGrid, const QString& grid)
{
    if (!IsGridSquare(ownGrid) || !IsGridSquare(grid))
        return 0;
    if (SameGrid(ownGrid, grid))
        return 1;
    const auto from = GridSquareCentre(ownGrid);
    const auto to = GridSquareCentre(grid);
    if (!from || !to)
        return 0;
    const int64_t km = RoundHalfEven(GreatCircleMiles(*from, *to) * kKilometresPerMile);
    return int(km / 500) + 1;
}

void TStewPerry::FillExchangeFromLookup()
{
    RequireOwnExchange(IsGridSquare(Host().BoxText(fcUserInfo)), "You must enter your grid");
}

bool TStewPerry::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    // The own grid the QSO was made from (the own-exchange box, kept with it).
    if (IsGridSquare(data.Field1))
        data.Points = GridPoints(data.UserInfo, data.Field1);
    else if (!Ask(kStewPerryGridQuestion))
        return false;
    data.Field2 = data.UserInfo;
    return true;
}

void TStewPerry::UpdateScore()
{
    const TBandScore total = Host().BandTotals(4)[17];
    Host().SetScoreCell(0, 0, QString::number(total.Qsos));
    Host().SetScoreCell(0, 1, QString::number(total.Points));
    SetClaimed(QString::number(total.Points));
}

std::optional<TCabrilloPlan> TStewPerry::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "STEW-PERRY"}};
    plan.Mode = 6;  // no mode word
    plan.Categories.Operators = {2, 4};
    plan.Categories.Powers = {3, 4, 5};
    plan.Categories.PowerAskedOf = {4};
    plan.Categories.PresetBand = 2;  // 160 m
    plan.Columns.Fields = {{fcCall, 56}, {fcField1, 74}};
    plan.Columns.Texts = {{"599", 45}, {Host().BoxText(fcUserInfo), 49}, {"599", 70}};
    return plan;
}

void TStewPerry::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) { GridToLogbook(data, qso); }

void TStewPerry::ConvertOldLogRecord(const TOldLogData& old, TContestData& data) { data.Field1 = old.Grid; }

void TStewPerry::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    GridToMaster(data, row);
}

void TStewPerry::GetFieldsFromMasterDatabase(TContestData& data) { GridFromMaster(data, false); }

}  // namespace vexta
