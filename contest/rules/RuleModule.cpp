#include "contest/rules/RuleModule.h"

#include "contest/ContestChecks.h"
#include "contest/ContestConfig.h"
#include "contest/ContestForm.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Grid.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "logbook/QsoData.h"

namespace vexta {

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    if (parts.size() < 2)
        return filter;
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return filters.join(";;");
}

void ApplyModuleSetup(const TModuleSetup& setup, TContestConfig& config, TContestIdentity& identity)
{
    config.ContestId = std::uint8_t(setup.ContestId);
    if (!setup.Bands.isEmpty()) {
        config.BandSet.reset();
        for (int band : setup.Bands)
            config.BandSet.set(size_t(band));
    }
    config.ModeSet.reset();
    if (setup.BoxModes.isEmpty())
        config.ModeSet.set(0);
    for (int mode : setup.BoxModes)
        config.ModeSet.set(size_t(mode));
    config.ContestMode = std::uint8_t(setup.ContestMode);
    config.LogNameModes.reset();
    if (setup.LogNameModes.isEmpty())
        config.LogNameModes.set(0);
    for (int mode : setup.LogNameModes)
        config.LogNameModes.set(size_t(mode));
    config.DupeRule = std::uint8_t(setup.DupeRule);
    config.MultRule = std::uint8_t(setup.MultRule);
    config.ZoneCount = setup.ZoneCount;
    config.Entry.ShowReports = setup.ShowReports;
    config.Entry.ShowMult = setup.ShowMult;
    config.Entry.Titles = setup.Titles;
    config.Entry.Widths = setup.Widths;
    config.SerialNumbers = setup.SerialNumbers;
    config.ZoneFieldId = setup.ZoneFieldId;
    config.HqFieldId = setup.HqFieldId;
    config.ZoneMapTitle = setup.ZoneMapTitle;
    config.MultTitle = setup.MultTitle;
    config.NeededTitle = setup.NeededTitle;
    config.MyExchangeLabel = setup.MyExchangeLabel;
    config.MultModes.reset();
    for (int mode : setup.MultModes)
        config.MultModes.set(size_t(mode));
    config.UseStates = setup.UseStates;
    config.WaeCountries = setup.WaeCountries;
    config.IncludeDC = setup.IncludeDC;
    config.ExcludeAKHI = setup.ExcludeAKHI;
    config.UseSections = setup.UseSections;
    config.RttyAsCw = setup.RttyAsCw;
    config.AutoParseEnabled = setup.AutoParseEnabled;
    config.PrefillFromLog = setup.PrefillFromLog;
    config.OffTimeMinutes = setup.OffTimeMinutes;
    config.ExtraMultCount = int(setup.ExtraMults.size());
    config.CountyCount = setup.CountyCount;
    config.MultFieldId = setup.MultFieldId;
    config.DupeFieldId = setup.DupeFieldId;
    config.SerialPerBand = setup.SerialPerBand;
    config.AutoSpotField = setup.AutoSpotField;
    config.AutoSpotPrefix = setup.AutoSpotPrefix;
    RebuildContestLists(config);

    identity.ContestName = setup.ContestName;
    identity.LogPrefix = setup.LogPrefix;
    identity.LogFilter = QtFileFilter(setup.LogFilter);
    identity.RulesFile = setup.RulesFile;
    identity.ScoreRows.reset();
    for (int row : setup.ScoreRows)
        identity.ScoreRows.set(size_t(row));
    identity.ScoreColumns.reset();
    for (int column : setup.ScoreColumns)
        identity.ScoreColumns.set(size_t(column));
}

int DistancePoints(const TPointModel& model, const TOwnStation& own, const TCountryData& worked, int band)
{
    const TPointModel::TRow& row = model.LowBands.contains(band) ? model.LowBandPoints : model.Points;
    if (own.SameCountry(worked))
        return row.SameEntity;
    if (worked.Continent == own.Continent) {
        constexpr ContinentCode kNorthAmerica = 4;
        const bool bothNorthAmerican = own.Continent == kNorthAmerica;
        return row.SameContinent * (bothNorthAmerican ? model.NorthAmericaFactor : 1);
    }
    return row.OtherContinent;
}

TRuleModule::TRuleModule(IRulesHost& host)
    : TContestRules(host.Config(), host.Mults(), &host.Window()), host_(host)
{
}

void TRuleModule::Configure(const TModuleSetup& setup)
{
    setup_ = setup;
    ApplyModuleSetup(setup_, host_.Config(), host_.Identity());
}

int TRuleModule::LogMode()
{
    return host_.IsLogOpen() ? ContestModeFromText(host_.LogFileName()) : 0;
}

void TRuleModule::ApplyLogModeMults()
{
    if (!setup_.MultModesFromLog)
        return;
    TContestConfig& config = host_.Config();
    config.MultModes.reset();
    if (const int mode = LogMode(); mode > 0)
        config.MultModes.set(size_t(mode));
}

void TRuleModule::LoadExtraMultipliers()
{
    for (const QString& name : setup_.ExtraMults)
        Mults().AddValidMult(name);
}

bool TRuleModule::Ask(const TExchangeQuestion& question)
{
    const bool yes = host_.AskYesNo(question.Text);
    if (yes)
        host_.FocusBox(question.Box);
    return !yes && question.Policy == TExchangeQuestion::YesCorrects;
}

bool TRuleModule::RequireOwnExchange(bool valid, const QString& error)
{
    if (!valid) {
        host_.ShowError(error);
        host_.FocusBox(fcUserInfo);
    }
    return valid;
}

void TRuleModule::GridToLogbook(const TContestData& data, TQsoData& qso)
{
    if (IsGridSquare(data.Field1))
        qso.Grid = data.Field1;
}

void TRuleModule::GridToMaster(const TContestData& data, TMasterData& row)
{
    if (IsGridSquare(data.Field1))
        row.Grid = data.Field1;
}

void TRuleModule::GridFromMaster(TContestData& data, bool onlyGrid)
{
    QString grid;
    host_.Window().GetMasterField(fcGrid, grid);
    if (!onlyGrid || IsGridSquare(grid))
        data.Field1 = grid;
}

void TRuleModule::ClearResult(TContestData& data)
{
    data.Points = 0;
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Zone.clear();
}

TCountryData TRuleModule::OwnEntity()
{
    const TOwnStation own = Own();
    TCountryData entity;
    entity.DxccNumber = own.DxccNumber;
    entity.Continent = own.Continent;
    SetEntityFlags(entity);
    return entity;
}

bool TRuleModule::Worked(const TContestData& data, TCountryData& country)
{
    return host_.LookupCall(data.Call, country) == 1;
}

void TRuleModule::UpdateScore()
{
    const QStringList& bands = Config().ContestBands;
    const bool singleBand = Config().IsSingleBand();
    const TBandScoreRows all = host_.BandTotals(4);
    const TBandScoreRows cw = host_.BandTotals(1);
    const TBandScoreRows ssb = host_.BandTotals(2);
    struct TSums {
        long long qsos = 0, cwQsos = 0, ssbQsos = 0, mults = 0, zones = 0, points = 0, cwSsbPoints = 0;
    } sum;
    auto value = [](TScoreValue kind, const TSums& s) -> QString {
        switch (kind) {
        case TScoreValue::Qsos: return QString::number(s.qsos);
        case TScoreValue::CwQsos: return QString::number(s.cwQsos);
        case TScoreValue::SsbQsos: return QString::number(s.ssbQsos);
        case TScoreValue::Mults: return QString::number(s.mults);
        case TScoreValue::Zones: return QString::number(s.zones);
        case TScoreValue::MultsAndZones: return QString::number(s.mults + s.zones);
        case TScoreValue::Points: return QString::number(s.points);
        case TScoreValue::CwSsbPoints: return QString::number(s.cwSsbPoints);
        case TScoreValue::Blank: return QString();
        }
        return QString();
    };
    const int rows = host_.ScoreRowCount();
    int row = 0;
    bool pointsFromModes = false;
    for (TScoreValue kind : score_.Columns)
        pointsFromModes = pointsFromModes || kind == TScoreValue::CwSsbPoints;
    for (; row < bands.size(); ++row) {
        const int slot = singleBand ? 17 : BandCodeToContestIndex(BandTextToCode(bands[row]));
        TSums band;
        band.qsos = all[size_t(slot)].Qsos;
        band.cwQsos = cw[size_t(slot)].Qsos;
        band.ssbQsos = ssb[size_t(slot)].Qsos;
        band.mults = all[size_t(slot)].Mults;
        band.zones = Config().ZoneCount > 0 ? Mults().CountZones(slot) : 0;
        band.points = all[size_t(slot)].Points;
        band.cwSsbPoints = cw[size_t(slot)].Points + ssb[size_t(slot)].Points;
        const QList<TScoreValue>& columns = score_.BandColumns.isEmpty() ? score_.Columns : score_.BandColumns;
        for (int c = 0; c < columns.size() && row < rows; ++c) {
            // Multipliers counted once per contest have no band figure.
            const bool blank = score_.TotalMultSlot >= 0 && columns[c] == TScoreValue::Mults;
            host_.SetScoreCell(row, c, blank ? QString() : value(columns[c], band));
        }
        sum.qsos += band.qsos;
        sum.cwQsos += band.cwQsos;
        sum.ssbQsos += band.ssbQsos;
        sum.mults += band.mults;
        sum.zones += band.zones;
        sum.points += band.points;
        sum.cwSsbPoints += band.cwSsbPoints;
    }
    if (score_.TotalMultSlot >= 0)
        sum.mults = all[size_t(score_.TotalMultSlot)].Mults;
    if (score_.TotalRow && row < rows) {
        for (int c = 0; c < score_.Columns.size(); ++c)
            host_.SetScoreCell(row, c, value(score_.Columns[c], sum));
    }
    const long long points = pointsFromModes ? sum.cwSsbPoints : sum.points;
    SetClaimed(QString::number((sum.mults + sum.zones) * points));
    if (score_.NeededList)
        ShowNeeded(score_.NeededSlot, score_.NeededGroup);
}

void TRuleModule::SetClaimed(const QString& score)
{
    claimed_ = score;
    host_.SetClaimedScore(claimed_);
}

void TRuleModule::ShowNeeded(int slot, int group)
{
    if (!host_.IsNeededListShown())
        return;
    if (slot < 0)
        slot = BandCodeToContestIndex(host_.Window().GetCurrentBand());
    if (group == 0) {
        group = TMults::DigitalAsRtty(host_.Window().GetCurrentMode());
        if (Config().RttyAsCw && group == mdRTTY)
            group = mdCW;
    }
    host_.ShowNeededList(Mults().GetNeededList(slot, group));
}

bool TRuleModule::RequireLog()
{
    if (host_.IsLogOpen())
        return true;
    host_.ShowError("No Contest Log Open");
    return false;
}

int TRuleModule::CabrilloLogMode(const QList<int>& allowed)
{
    const int mode = LogMode();
    if (allowed.contains(mode))
        return mode;
    host_.ShowError("Cannot determine mode from filename");
    return 0;
}

bool TRuleModule::PickCategories(const TCategoryScript& script, TCabrilloHeader& header)
{
    // A cancelled question stops Make Cabrillo: no file is better than one with an empty category.
    auto pick = [&](TCategoryKind kind, const QList<int>& allowed, int& code) {
        code = host_.PickCategory(kind, allowed);
        return code != CategoryCancelCode(kind);
    };
    header.Band = script.PresetBand;
    if (!pick(TCategoryKind::Operator, script.Operators, header.Operator))
        return false;
    header.Power = script.NoPowerOperators.contains(header.Operator) ? 0 : script.PresetPower;
    constexpr int kSingleOp = 2;
    if (header.Operator != kSingleOp && !script.AskedAsSingleOp.contains(header.Operator))
        return !script.PowerAskedOf.contains(header.Operator) || pick(TCategoryKind::Power, script.Powers, header.Power);
    if (!script.Bands.isEmpty() && !pick(TCategoryKind::Band, script.Bands, header.Band))
        return false;
    if (!script.Overlays.isEmpty() && !pick(TCategoryKind::Overlay, script.Overlays, header.Overlay))
        return false;
    const bool allBands = header.Band == 1 || script.Bands.isEmpty();
    if (allBands && !script.Modes.isEmpty() && !pick(TCategoryKind::Mode, script.Modes, header.Mode))
        return false;
    if ((allBands || script.PowerOnEveryBand) && !script.Powers.isEmpty() &&
        !pick(TCategoryKind::Power, script.Powers, header.Power))
        return false;
    return true;
}

TCabrilloColumns ReportColumns()
{
    TCabrilloColumns columns;
    columns.Fields = {{fcSentRst, 45}, {fcCall, 56}, {fcRcvdRst, 70}, {fcField1, 74}};
    return columns;
}

void TRuleModule::SendStateOrSerial(bool sendsState, TCabrilloHeader& header, TCabrilloColumns& columns)
{
    if (sendsState)
        columns.Texts.push_back({OrDx(Own().State), 49});
    else
        header.SerialColumn = 49;
}

void TRuleModule::WriteCabrillo(TCabrilloHeader header, const TCabrilloColumns& columns)
{
    for (const TCabrilloColumns::TField& field : columns.Fields)
        if (field.Width > 0 || !field.Empty.isEmpty())
            header.FieldFormats.push_back({field.Code, field.Width, field.Empty});
    host_.SetCabrilloHeader(header);
    IContestWindow& window = host_.Window();
    for (const TCabrilloColumns::TField& field : columns.Fields)
        window.AddCabrilloField(field.Code, field.Column);
    for (const auto& [text, column] : columns.Texts)
        window.AddCabrilloText(text, column);
    window.WriteCabrilloLog();
}

void TRuleModule::MakeCabrilloFile()
{
    std::optional<TCabrilloPlan> made = CabrilloPlan();
    if (!made) {
        TContestRules::MakeCabrilloFile();
        return;
    }
    if (!RequireLog())
        return;
    TCabrilloPlan& plan = *made;
    int mode = 0;
    if (!plan.LogModes.isEmpty() && (mode = CabrilloLogMode(plan.LogModes)) == 0)
        return;
    TCabrilloHeader header = plan.Header;
    header.Mode = plan.Mode == TCabrilloPlan::ModeOfLog ? mode : plan.Mode;
    if (!PickCategories(plan.Categories, header))
        return;
    const auto contest = plan.Contest.find(mode);
    header.Contest = contest != plan.Contest.end() ? contest->second : plan.Contest[0];
    if (plan.Complete && !plan.Complete(header, plan.Columns))
        return;
    WriteCabrillo(header, plan.Columns);
}


QString OrDx(const QString& text)
{
    return text.trimmed().isEmpty() ? kDxText : text;
}

QString TwoDigitZone(const QString& zone)
{
    return zone.size() == 1 ? "0" + zone : zone;
}

QString PositiveZone(const QString& zone)
{
    return IsWholeNumber(zone) && zone.size() <= 9 && zone.toInt() > 0 ? zone : QString();
}

bool SameGrid(const QString& a, const QString& b)
{
    return a.size() >= 4 && b.size() >= 4 && a.left(4).compare(b.left(4), Qt::CaseInsensitive) == 0;
}

const QStringList& CanadianAreas13()
{
    static const QStringList areas{"NB", "NS", "QC", "ON", "MB", "SK", "AB", "BC", "NT", "NF", "LB", "YT", "PE"};
    return areas;
}

const QStringList& CanadianAreas14()
{
    static const QStringList areas = CanadianAreas13() + QStringList{"NU"};
    return areas;
}

}  // namespace vexta
