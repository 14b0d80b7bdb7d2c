#include "contest/rules/VhfParty.h"

#include "contest/ContestConfig.h"
#include "contest/ContestLogIndex.h"
#include "contest/ContestWindow.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Grid.h"
#include "core/Modes.h"

#include <QColor>
#include <QFileInfo>
#include <QSet>

#include <vector>

namespace vexta {
namespace {

const TExchangeQuestion kVhfGridQuestion{fcField1, "Invalid grid. Correct it now?"};
constexpr int kVhfDigital = 11;

// The VHF bands in score-grid order, 6 m to 24 GHz.
constexpr int kVhfBands[] = {bc6m, bc2m, bc222, bc432, bc902, bc1296, bc2304, bc3456, bc5760, bc10G, bc24G};

// The rows of the call (cut at its suffix) on the band, in log order: a voided row is on no band.
std::vector<int> VhfRowsOnBand(const TContestLogIndex& index, const QString& call, int band)
{
    std::vector<int> rows;
    const int bandId = index.FindTextId(BandCodeToNumberText(band));
    if (bandId < 0)
        return rows;
    for (int row : index.RowsOfCutCall(StripCallSuffix(call)))
        if (index.TextId(ikBands, row) == bandId)
            rows.push_back(row);
    return rows;
}

}  // namespace

TVHFParty::TVHFParty(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = ContestIdArrlVhf;
    s.ContestName = "Arrl Vhf";
    s.LogPrefix = "ArrlVhf_";
    s.LogFilter = "Arrl Vhf Files|ArrlVhf_*.db;VhfParty_*.db;VhfSweepstakes_*.db";
    s.RulesFile = "Rules\\ArrlVhfParty.rtf";
    s.Bands = QList<int>(std::begin(kVhfBands), std::end(kVhfBands));
    s.BoxModes = {mdCW, mdSSB, kVhfDigital};
    s.ContestMode = 14;  // the mode comes from the box
    s.LogNameModes = {0, 15};  // no mode, the month in the log's name
    s.DupeRule = 2;
    s.MultRule = 2;
    s.ShowReports = false;
    s.Titles = {"Grid", "", "", ""};
    s.MultModes = {mdCW, mdSSB};
    s.MultTitle = "Grid";
    s.MyExchangeLabel = "My Grid";
    Configure(s);
    Host().SetScoreLayout({"50", "144", "222", "432", "902", "1296", "2304", "3456", "5760", "10G", "24G", "Total"},
                          {"", "", ""});
}

void TVHFParty::InitContest()
{
    TRuleModule::InitContest();
    Host().SetManualBandSource();
}

bool TVHFParty::IsRover(const QString& call)
{
    return call.toUpper().endsWith("/R");
}

int TVHFParty::BandPoints(int band)
{
    switch (band) {
    case bc6m:
    case bc2m: return 1;
    case bc222:
    case bc432: return 2;
    case bc902:
    case bc1296: return 3;
    default: return band >= bc2304 && band <= bc24G ? 4 : 0;
    }
}

QString TVHFParty::ContestOfLogName(const QString& logFile)
{
    // The base name only: a folder named "June" says nothing of the log.
    const QString name = QFileInfo(logFile).completeBaseName().toUpper();
    for (const char* month : {"JAN", "JUN", "SEP"})
        if (name.contains(month))
            return QString("ARRL-VHF-") + month;
    return {};
}

bool TVHFParty::GetCallMultipliers(const QString&, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = fcMultiplier1;
    data.Mult2Field = 0;
    Config().MultFieldId = fcField1;
    return true;
}

void TVHFParty::FillExchangeFromLookup()
{
    RequireOwnExchange(IsGridSquare(Host().BoxText(fcUserInfo)), "Your grid is invalid");
}

bool TVHFParty::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    // The multiplier is the grid square, its first four characters: a locator sent with its subsquare
    // ("FN31PR") is stored as received and counts as FN31.
    if (IsGridSquare(data.Field1))
        data.Multiplier1 = data.Field1.left(4).toUpper();
    else if (!Ask(kVhfGridQuestion))
        return false;
    data.Points = BandPoints(data.Band);
    // Every QSO keeps the grid it was made from.
    data.UserInfo = Host().BoxText(fcUserInfo);
    return true;
}

bool TVHFParty::CheckRoverDupe(const QString& call, int band, int flag, int)
{
    const QString ownGrid = Host().BoxText(fcUserInfo);
    const TContestLogIndex& index = Host().LogIndex();
    // What the call before allowed does not carry over.
    Config().RoverAllowed = false;
    for (int row : VhfRowsOnBand(index, call, band)) {
        if (flag == 0)
            Host().ShowLogRow(row);
        TContestData logged;
        if (!Host().ReadLogRow(row, logged) || !SameGrid(logged.UserInfo, ownGrid))
            continue;  // worked from another own grid: it does not count
        if (!IsRover(call))
            return false;
        // A rover worked from this grid before may be worked again once it has moved: its new grid is
        // typed, not taken from the log.
        Config().RoverAllowed = true;
        Host().SetCallBoxColors(Qt::cyan, Qt::black);
        Host().SetBoxText(fcField1, QString());
        return true;
    }
    Host().SetCallBoxColors(QColor(), Qt::black);
    return true;
}

bool TVHFParty::CheckRoverGridDupe(const QString& call, int band)
{
    if (!IsRover(call))
        return false;
    const QString ownGrid = Host().BoxText(fcUserInfo);
    const QString roverGrid = Host().BoxText(fcField1);
    const TContestLogIndex& index = Host().LogIndex();
    for (int row : VhfRowsOnBand(index, call, band)) {
        TContestData logged;
        if (Host().ReadLogRow(row, logged) && SameGrid(logged.UserInfo, ownGrid) &&
            SameGrid(index.Entry(ikMult1s, row), roverGrid))
            return false;
    }
    return true;
}

int TVHFParty::OwnGridsOperated()
{
    QSet<QString> grids;
    const int rows = Host().LogIndex().Count();
    for (int row = 0; row < rows; ++row) {
        TContestData logged;
        if (Host().ReadLogRow(row, logged) && logged.Points >= 0 && IsGridSquare(logged.UserInfo))
            grids.insert(logged.UserInfo.left(4).toUpper());
    }
    return int(grids.size());
}

void TVHFParty::UpdateScore()
{
    const TBandScoreRows all = Host().BandTotals(4);
    long long qsos = 0, mults = 0, points = 0;
    int row = 0;
    for (int band : kVhfBands) {
        const TBandScore& score = all[size_t(BandCodeToContestIndex(band))];
        Host().SetScoreCell(row, 0, QString::number(score.Qsos));
        Host().SetScoreCell(row, 1, QString::number(score.Mults));
        Host().SetScoreCell(row, 2, QString::number(score.Points));
        qsos += score.Qsos;
        mults += score.Mults;
        points += score.Points;
        ++row;
    }
    // A rover counts each grid it operated from as one more multiplier.
    if (IsRover(Own().Call))
        mults += OwnGridsOperated();
    Host().SetScoreCell(row, 0, QString::number(qsos));
    Host().SetScoreCell(row, 1, QString::number(mults));
    Host().SetScoreCell(row, 2, QString::number(points));
    SetClaimed(QString::number(mults * points));
}

std::optional<TCabrilloPlan> TVHFParty::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Mode = 6;
    plan.Categories.Operators = {2, 4, 9, 10, 11};
    plan.Categories.Powers = {3, 4};
    plan.Columns.Fields = {{fcUserInfo, 49}, {fcCall, 56}, {fcField1, 74}};
    plan.Complete = [this](TCabrilloHeader& header, TCabrilloColumns&) {
        if (header.Operator == 9)
            header.Power = 5;  // Qrp-Portable
        if (header.Operator == 11)
            header.Band = 8;  // limited
        // The contest of the month the log's name gives.
        header.Contest = ContestOfLogName(Host().LogFileName());
        if (header.Contest.isEmpty()) {
            Host().ShowError("Cannot determine month from filename");
            return false;
        }
        return true;
    };
    return plan;
}

void TVHFParty::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) { GridToLogbook(data, qso); }

void TVHFParty::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    data.Field1 = data.Multiplier1 = old.Grid;
    data.UserInfo = old.Aux1;
}

void TVHFParty::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    GridToMaster(data, row);
}

void TVHFParty::GetFieldsFromMasterDatabase(TContestData& data) { GridFromMaster(data, true); }

}  // namespace vexta
