/*
 * Turns a user's contest definition into a rule module: DefinitionSetup maps the definition onto a
 * TModuleSetup at construction, and the four station-rule bytes decide through StationCounts
 * whether a worked station counts. GetCallMultipliers applies those station filters before a QSO
 * is entered. ValidateExchange cleans and checks each titled field, then, for a counting station,
 * fills the zone, up to two multipliers and the QSO points. UpdateScore reads the host's band
 * totals for four mode groups, recounts zones from the log index with CountZones, and writes the
 * score grid and the claimed score; CabrilloPlan derives the Cabrillo layout from the same
 * definition.
 */
#include "contest/rules/CustomContest.h"

#include "contest/ContestConfig.h"
#include "contest/ContestLogIndex.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace vexta {
namespace {

constexpr int kCustomContestId = 30;
constexpr int kCustomAlaska = 6, kCustomHawaii = 110;

// The lines of a multiplier abbreviations file (a bare name in the program folder).
QStringList ReadMultiplierFile(const QString& name)
{
    QStringList lines;
    // A blank name gives an empty list rather than an attempt to open a file named by whitespace.
    if (name.trimmed().isEmpty())
        return lines;
    // A relative name is found in the program folder through FindFileNoCase, so the letter case on
    // disk need not match; an absolute path is used as given.
    QFile file(QDir::isAbsolutePath(name) ? name : FindFileNoCase(ProgramDir(), name));
    // A file that cannot be opened gives an empty list, so the definition then gets no extra
    // multipliers from it.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    while (!file.atEnd()) {
        // Each line is trimmed; blank lines and repeats are dropped and first-seen order is kept,
        // so a file listing "ON" twice adds one entry.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !lines.contains(line))
            lines << line;
    }
    return lines;
}

// Maps the definition settings onto the setup passed to Configure; no log is read, so the result
// depends on the definition and the files it names.
TModuleSetup DefinitionSetup(const TContestDefinition& d)
{
    TModuleSetup s;
    s.ContestId = kCustomContestId;
    // A blank name falls back to "Custom Contest", and that name then also feeds the log prefix
    // and the file filter.
    s.ContestName = d.Name.trimmed().isEmpty() ? "Custom Contest" : d.Name.trimmed();
    // Without a prefix of its own the log prefix is the name plus an underscore, e.g. "My Test"
    // gives SafeDefinitionName("My Test_"); a given prefix also passes through SafeDefinitionName.
    const QString prefix = SafeDefinitionName(d.LogPrefix.trimmed().isEmpty() ? s.ContestName + "_" : d.LogPrefix);
    s.LogPrefix = prefix;
    // The filter uses '|' between its caption and its pattern, so any '|' in the name becomes a
    // space to keep one split point.
    s.LogFilter = QString(s.ContestName).replace('|', ' ') + " Files|" + prefix + "*.db";
    s.RulesFile = d.Rules;
    // d.Bands holds one flag per entry of DefinitionBandCodes(), in the same order; each set flag
    // adds that band code.
    for (size_t b = 0; b < d.Bands.size(); ++b)
        if (d.Bands[b])
            s.Bands << DefinitionBandCodes()[b];
    QList<int> modes;
    if (d.UseCW)
        modes << mdCW;
    if (d.UsePhone)
        modes << mdSSB;
    if (d.UseDigital)
        modes << mdRTTY;
    if (d.EventType == 0) {
        // One mode a log: the mode is the log's, chosen when the log is made.
        s.ContestMode = ContestModeFromLogName;
        s.LogNameModes = modes;
        s.MultModesFromLog = true;
    } else {
        // Any event type other than 0 offers every enabled mode in the mode box and lists them all
        // as multiplier modes.
        s.BoxModes = modes;
        s.MultModes = modes;
    }
    // The row kinds follow the definition's choice of band rows; MultsPerColumn appends one more
    // kind, matching the extra row UpdateScore writes under the totals.
    s.ScoreRows = d.BandsForRows ? QList<int>{7, 6} : QList<int>{6};
    if (d.MultsPerColumn)
        s.ScoreRows << 4;
    // Translates a column's data choice (1 to 7) into the column code the setup expects; entry 0
    // is never read because only positive data are looked up.
    static const int kColumnBits[8] = {-1, 0, 1, 2, 3, 4, 9, 5};
    for (int c = 0; c < d.ColumnCount; ++c)
        if (const int data = d.ColumnData[size_t(c)]; data > 0)
            s.ScoreColumns << kColumnBits[data];
    // DupeRule is StationCount shifted by one: 0 gives 1, 1 gives 2.
    s.DupeRule = d.StationCount + 1;
    // MultRule stays at least 1 even when the definition has no multipliers (MultCount 0 or
    // below).
    s.MultRule = std::max(1, d.MultCount);
    // Zones are on only when a zone type, a counting rule and a zone total are all positive;
    // otherwise ZoneCount is 0, which CountZones and ValidateExchange read as no zones.
    const bool zones = d.ZoneType > 0 && d.ZonesCount > 0 && d.TotalZones > 0;
    s.ZoneCount = zones ? d.TotalZones : 0;
    // ZoneField counts the exchange fields from 1, so ZoneField 2 gives fcField1 + 1; 0, or zones
    // off, leaves the zone field id 0.
    s.ZoneFieldId = zones && d.ZoneField > 0 ? fcField1 + d.ZoneField - 1 : 0;
    if (zones)
        s.ZoneMapTitle = "Zones";
    s.ShowReports = d.UseReports;
    // Titles and widths are copied only for the defined fields, and each width is raised to at
    // least 20, so a width of 0 becomes 20.
    for (int i = 0; i < d.FieldCount; ++i) {
        s.Titles[size_t(i)] = d.Titles[size_t(i)];
        s.Widths[size_t(i)] = std::max(20, d.Widths[size_t(i)]);
    }
    s.SerialNumbers = d.SerialNumbers;
    // usesType tells whether any defined field has the given multiplier type; entries beyond
    // FieldCount are ignored.
    const auto usesType = [&d](int type) {
        for (int n = 0; n < d.FieldCount; ++n)
            if (d.FieldMultTypes[size_t(n)] == type)
                return true;
        return false;
    };
    s.UseStates = usesType(1);
    // States win: sections are used only when no field is a state multiplier, so the two lists are
    // never both on.
    s.UseSections = !s.UseStates && usesType(2);
    s.IncludeDC = d.IncludeDC && s.UseStates;
    // AK and HI are always left out of the state list; only IncludeAlaska and IncludeHawaii put
    // them back as extra multipliers, and only when states are used.
    s.ExcludeAKHI = true;
    if (s.UseStates) {
        if (d.IncludeAlaska)
            s.ExtraMults << "AK";
        if (d.IncludeHawaii)
            s.ExtraMults << "HI";
    }
    // Without a province list of its own the definition uses the CanadianAreas13 set.
    if (d.UseProvinces)
        s.ExtraMults << (d.Provinces.isEmpty() ? CanadianAreas13() : d.Provinces);
    // Fields of type 4 add the abbreviations file's lines; an unreadable or unnamed file adds
    // nothing here.
    if (usesType(4))
        s.ExtraMults << ReadMultiplierFile(d.AbbrFile);
    // The needed and multiplier titles are set only when the contest has multipliers.
    if (d.MultCount > 0) {
        s.NeededTitle = "Mults";
        s.MultTitle = "Mult";
    }
    return s;
}

}  // namespace

// Each set rule bit admits more stations; a station counts as soon as one admitting test matches,
// and false means no set bit matched. E.g. rules {0x04, 0, 0, 0} admit only stations of the own
// DXCC entity.
bool TCustomContest::StationCounts(const std::array<std::uint8_t, 4>& rules, const TCountryData& station, int ownDxcc,
                                   ContinentCode ownContinent)
{
    // bit(byte, n) reads bit n of one rule byte.
    auto bit = [&rules](int byte, int n) { return (rules[size_t(byte)] >> n & 1) != 0; };
    // Bytes 2 and 3 form a 16-bit continent mask with byte 2 as the low bits; bit n admits
    // stations whose Continent code is n, so rules[2] = 0x04 admits continent 2.
    const unsigned continents = unsigned(rules[2]) | unsigned(rules[3]) << 8;
    // Bit 0 of byte 0 admits every station.
    if (bit(0, 0))
        return true;
    // The bound keeps the shift inside the 16 bits of the mask.
    if (station.Continent < 16 && (continents >> station.Continent & 1) != 0)
        return true;
    // Byte 0 bits 2 and 4 admit the same and other DXCC entities, bits 3 and 5 the same and other
    // continents, all relative to the own station.
    if (bit(0, 2) && station.DxccNumber == ownDxcc)
        return true;
    if (bit(0, 4) && station.DxccNumber != ownDxcc)
        return true;
    if (bit(0, 3) && station.Continent == ownContinent)
        return true;
    if (bit(0, 5) && station.Continent != ownContinent)
        return true;
    // Africa, Asia, Europe, North America, South America, Oceania.
    static const ContinentCode kByteTwoContinents[6] = {0, 2, 3, 4, 6, 5};
    // Byte 1 bits 0 to 5 admit one continent each, in the order of the table above.
    for (int n = 0; n < 6; ++n)
        if (bit(1, n) && station.Continent == kByteTwoContinents[n])
            return true;
    // Byte 1 bits 6 and 7 admit the DXCC numbers held in kCustomAlaska and kCustomHawaii.
    return (bit(1, 6) && station.DxccNumber == kCustomAlaska) || (bit(1, 7) && station.DxccNumber == kCustomHawaii);
}

TCustomContest::TCustomContest(IRulesHost& host, const TContestDefinition& definition)
    : TRuleModule(host), definition_(definition)
{
    // definition_ is already copied by the initializer list, and the setup is built from that
    // copy.
    Configure(DefinitionSetup(definition_));
    // StationRules goes into the config after Configure has run, so it is in place for the
    // StationCounts calls in GetCallMultipliers and ValidateExchange.
    Config().StationRules = definition_.StationRules();
}

bool TCustomContest::GetCallMultipliers(const QString& call, TContestData& data)
{
    // Results are cleared first, so every false return leaves no multiplier behind.
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = data.Mult2Field = 0;
    TCountryData station;
    // Only a lookup result of 1 is taken as a match; any other result makes the call not count.
    if (Host().LookupCall(call, station) != 1)
        return false;
    const TOwnStation own = Own();
    if (!StationCounts(Config().StationRules, station, own.DxccNumber, own.Continent))
        return false;
    // The USA and Canada only, or all but them.
    if ((definition_.InsideUsVe && !station.IsUsaOrCanada) || (definition_.OutsideUsVe && station.IsUsaOrCanada))
        return false;
    // Only the country multiplier is filled here, shown in the country box; field and prefix
    // multipliers are set by ValidateExchange.
    if (definition_.MultCount > 0 && definition_.MultIsCountry) {
        data.Multiplier1 = station.Country;
        data.Mult1Field = fcCountryBox;
    }
    return true;
}

bool TCustomContest::FieldValid(int n, const QString& text)
{
    // all needs a non-empty text whose every character passes the test, so an empty field fails
    // types 1 and 3.
    const auto all = [&text](auto test) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), test); };
    // Types: 1 letters only, 2 a whole number, 3 letters and digits, 4 a known multiplier; any
    // other type accepts any text, empty included.
    switch (definition_.Types[size_t(n)]) {
    case 1: return all([](QChar c) { return c.isLetter(); });
    case 2: return IsWholeNumber(text);
    case 3: return all([](QChar c) { return c.isLetterOrNumber(); });
    case 4: return Mults().IsValidMult(text);
    default: return true;
    }
}

int TCustomContest::QsoPoints(const TContestData& data, const TCountryData& worked)
{
    // Modes pick a column of the points table: CW 0, SSB 1, every other mode 2.
    const size_t mode = data.Mode == mdCW ? 0 : data.Mode == mdSSB ? 1 : 2;
    const TOwnStation own = Own();
    const auto& p = definition_.Points;
    using D = TContestDefinition;
    // Points add up: the base for every QSO, a country term, a continent term and, with CQ or ITU
    // zones, a zone term.
    int points = p[D::ptAll][mode];
    const bool sameCountry = worked.DxccNumber == own.DxccNumber;
    const bool sameContinent = worked.Continent == own.Continent;
    // The own country takes the in-country points; another country on the own continent takes the
    // out-country points; another continent adds neither.
    if (sameCountry)
        points += p[D::ptInCountry][mode];
    else if (sameContinent)
        points += p[D::ptOutCountry][mode];
    // The continent term comes on top, so an own-country QSO also gets the in-continent points:
    // with base 1, in-country 2 and in-continent 1 it scores 1 + 2 + 1 = 4.
    points += sameContinent ? p[D::ptInContinent][mode] : p[D::ptOutContinent][mode];
    if (definition_.ZoneType == 1 || definition_.ZoneType == 2) {
        // ZoneType 1 compares CQ zones and 2 ITU zones; any other type adds no zone points.
        const QString ownZone = definition_.ZoneType == 1 ? own.CqZone : own.ItuZone;
        // A zone from the exchange takes precedence over the worked station's looked-up zone.
        const QString zone = !data.Zone.isEmpty() ? data.Zone : definition_.ZoneType == 1 ? worked.CqZone : worked.ItuZone;
        // If either zone is empty no zone term is added; both are compared through StrToIntOrZero.
        if (!zone.isEmpty() && !ownZone.isEmpty())
            points += StrToIntOrZero(zone) == StrToIntOrZero(ownZone) ? p[D::ptInZone][mode] : p[D::ptOutZone][mode];
    }
    return points;
}

bool TCustomContest::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    std::array<QString*, 4> fields{&data.Field1, &data.Field2, &data.Field3, &data.Field4};
    // Each defined field is trimmed and upper-cased in place, so the logged QSO keeps the cleaned
    // text.
    for (int n = 0; n < definition_.FieldCount; ++n) {
        QString& text = *fields[size_t(n)];
        text = text.trimmed().toUpper();
        // Fields without a title are not checked.
        if (definition_.Titles[size_t(n)].isEmpty() || FieldValid(n, text))
            continue;
        // When Ask returns false the exchange is rejected; otherwise checking goes on with the
        // next field.
        if (!Ask({fcField1 + n, "Invalid " + definition_.Titles[size_t(n)] + ". Correct it now?"}))
            return false;
    }
    TCountryData worked;
    // An unknown station, or one the station rules or the USA/Canada limits shut out, is still
    // logged, with the result cleared above and no points.
    const bool known = Worked(data, worked);
    const TOwnStation own = Own();
    const bool counts = known && StationCounts(Config().StationRules, worked, own.DxccNumber, own.Continent) &&
                        !(definition_.InsideUsVe && !worked.IsUsaOrCanada) &&
                        !(definition_.OutsideUsVe && worked.IsUsaOrCanada);
    if (!counts)
        return true;  // logged, but the station does not count
    // With a zone field the zone is that field's text; otherwise ZoneType 2 takes the looked-up
    // ITU zone and any other type the CQ zone through PositiveZone.
    if (Config().ZoneCount > 0) {
        if (Config().ZoneFieldId >= fcField1)
            data.Zone = *fields[size_t(Config().ZoneFieldId - fcField1)];
        else
            data.Zone = definition_.ZoneType == 2 ? worked.ItuZone : PositiveZone(worked.CqZone);
    }
    if (definition_.MultCount > 0) {
        QStringList mults;
        // A type-3 field adds the worked country whatever its text; other typed fields add their
        // text only when it is a valid multiplier.
        for (int n = 0; n < definition_.FieldCount; ++n) {
            const int type = definition_.FieldMultTypes[size_t(n)];
            const QString& text = *fields[size_t(n)];
            if (type == 3)
                mults << worked.Country;
            else if (type > 0 && Mults().IsValidMult(text))
                mults << text;
        }
        if (definition_.MultIsCountry)
            mults << worked.Country;
        if (definition_.MultIsPrefix)
            mults << WpxPrefix(data.Call);
        // Empty entries and repeats go before the first two are taken, so a country given by both
        // a type-3 field and MultIsCountry fills only Multiplier1; a third distinct multiplier is
        // dropped.
        mults.removeAll(QString());
        mults.removeDuplicates();
        data.Multiplier1 = mults.value(0);
        data.Multiplier2 = mults.value(1);
    }
    data.Points = QsoPoints(data, worked);
    return true;
}

TCustomContest::TZoneCounts TCustomContest::CountZones()
{
    // Every zone is counted from the log as the definition counts it: once, per band, per mode or per
    // band and mode. The multiplier book keeps zones per band only.
    TZoneCounts counts;
    if (Config().ZoneCount <= 0)
        return counts;
    const int rule = definition_.ZonesCount;
    // ZonesCount 1 counts each zone once, 2 per band, 3 per mode and 4 per band and mode.
    const bool byBand = rule == 2 || rule == 4, byMode = rule == 3 || rule == 4;
    const TContestLogIndex& index = Host().LogIndex();
    QSet<QString> seen;
    for (int row = 0; row < index.Count(); ++row) {
        const QString& points = index.PooledText(index.TextId(ikPoints, row));
        const int zoneId = index.ZoneId(row);
        // A voided row has no whole-number points; a row without a zone has none to count.
        if (!IsWholeNumber(points) || zoneId == index.BlankId())
            continue;
        // A zone text ZoneNumber cannot read, or a row without a band, is skipped.
        const auto zone = Mults().ZoneNumber(index.PooledText(zoneId));
        const QString band = index.PooledText(index.TextId(ikBands, row));
        if (!zone || band.trimmed().isEmpty())
            continue;
        // A single-band contest puts every row in slot 17; otherwise the band maps to its contest
        // index, and an index outside TMults::SlotCount is skipped.
        const int slot =
            Config().IsSingleBand() ? 17 : BandCodeToContestIndex(BandTextToCode(band));
        if (slot < 0 || slot >= TMults::SlotCount)
            continue;
        int group = 0;
        if (byMode) {
            const int mode = ModeTextToCode(index.PooledText(index.TextId(ikModes, row)));
            // Modes are grouped as DigitalAsRtty returns them, so digital QSOs share a group with
            // RTTY.
            group = TMults::DigitalAsRtty(mode);
        }
        // The key is slot/group/zone, with slot 17 when bands are not told apart and group 0 when
        // modes are not; zone 14 counted per band on 20 m is counted by its first 20 m QSO only.
        const QString key = QString::number(byBand ? slot : 17) + "/" + QString::number(group) + "/" +
                            QString::number(*zone);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        ++counts.Total;
        // PerSlot is filled only when counting per band; otherwise only Total grows.
        if (byBand)
            ++counts.PerSlot[size_t(slot)];
    }
    return counts;
}

void TCustomContest::UpdateScore()
{
    const QStringList& bands = Config().ContestBands;
    // Group 4 holds all modes and groups 1 to 3 hold CW, SSB and digital, as the value switch
    // below reads them.
    const TBandScoreRows all = Host().BandTotals(4), cw = Host().BandTotals(1), ssb = Host().BandTotals(2),
                         dig = Host().BandTotals(3);
    // Columns are the distinct positive data kinds, sorted, so they appear in kind order rather
    // than the definition's order, and a kind chosen twice shows once.
    QList<int> columns;
    for (int c = 0; c < definition_.ColumnCount; ++c)
        if (const int data = definition_.ColumnData[size_t(c)]; data > 0 && !columns.contains(data))
            columns << data;
    std::sort(columns.begin(), columns.end());
    const bool onceMults = definition_.MultCount == 1;
    // Zones counted once or per mode have no figure of a band.
    const bool bandlessZones = definition_.ZonesCount == 1 || definition_.ZonesCount == 3;
    const TZoneCounts zones = CountZones();
    std::array<long long, 8> sum{};
    // value returns one data kind for one band slot: 1 to 4 QSO counts, 5 multipliers, 6 zones, 7
    // points.
    auto value = [&](int data, size_t slot) -> long long {
        switch (data) {
        case 1: return all[slot].Qsos;
        case 2: return cw[slot].Qsos;
        case 3: return ssb[slot].Qsos;
        case 4: return dig[slot].Qsos;
        case 5: return all[slot].Mults;
        case 6: return zones.PerSlot[slot];
        case 7: return all[slot].Points;
        default: return 0;
        }
    };
    int row = 0;
    for (const QString& band : bands) {
        const size_t slot = Config().IsSingleBand() ? 17 : size_t(BandCodeToContestIndex(BandTextToCode(band)));
        for (int c = 0; c < columns.size(); ++c) {
            // Multipliers counted once and zones counted without bands leave their band cells
            // blank; only the totals row shows them.
            const bool once = (columns[c] == 5 && onceMults) || (columns[c] == 6 && bandlessZones);
            // Band cells are written only with band rows; without them row stays 0 and the totals
            // land on the first row.
            if (definition_.BandsForRows)
                Host().SetScoreCell(row, c, once ? QString() : QString::number(value(columns[c], slot)));
        }
        // All seven kinds are summed whether or not they have a column, because the claimed score
        // needs kinds 5 to 7.
        for (int data = 1; data <= 7; ++data)
            sum[size_t(data)] += value(data, slot);
        if (definition_.BandsForRows)
            ++row;
    }
    // Multipliers counted once take their total from slot 17 instead of the band sum, which would
    // count one multiplier on each band.
    if (onceMults)
        sum[5] = all[17].Mults;
    // The zone total always comes from CountZones.
    sum[6] = zones.Total;
    for (int c = 0; c < columns.size(); ++c)
        Host().SetScoreCell(row, c, QString::number(sum[size_t(columns[c])]));
    if (definition_.MultsPerColumn) {
        // The multiplier-plus-zone total goes under the multiplier column, or under the last
        // column when there is no multiplier column.
        const int at = columns.contains(5) ? int(columns.indexOf(5)) : int(columns.size()) - 1;
        Host().SetScoreCell(row + 1, at, QString::number(sum[5] + sum[6]));
    }
    const long long multipliers = sum[5] + sum[6];
    // The claimed score is points times multipliers plus zones, or the points alone when that sum
    // is 0: 120 points with 10 multipliers and 5 zones claim 1800.
    SetClaimed(QString::number(multipliers > 0 ? multipliers * sum[7] : sum[7]));
    // ShowNeeded gets slot 17 when multipliers count once and -1 otherwise.
    if (definition_.MultCount > 0)
        ShowNeeded(onceMults ? 17 : -1, 4);
}

std::optional<TCabrilloPlan> TCustomContest::CabrilloPlan()
{
    TCabrilloPlan plan;
    // The contest name is passed through SafeDefinitionName, upper-cased, and its underscores
    // become hyphens.
    plan.Contest = {{0, SafeDefinitionName(Setup().ContestName).toUpper().replace('_', '-')}};
    const int modes = int(definition_.UseCW) + int(definition_.UsePhone) + int(definition_.UseDigital);
    // Exactly one enabled mode picks that mode's code; none or several give code 4.
    plan.Mode = modes != 1 ? 4 : definition_.UseCW ? 1 : definition_.UsePhone ? 2 : 3;
    plan.Categories.Operators = {2, 4, 6};
    plan.Categories.Powers = {3, 4, 5};
    plan.Columns.Fields = {{fcCall, 56}};
    if (definition_.UseReports) {
        plan.Columns.Fields.push_back({fcSentRst, 45});
        plan.Columns.Fields.push_back({fcRcvdRst, 70});
    }
    if (definition_.SerialNumbers)
        plan.Header.SerialColumn = 49;
    // Each titled field gets a column 7 apart starting at 74: the first field at 74, the third at
    // 88.
    for (int n = 0; n < definition_.FieldCount; ++n)
        if (!definition_.Titles[size_t(n)].isEmpty())
            plan.Columns.Fields.push_back({fcField1 + n, 74 + 7 * n});
    return plan;
}

}  // namespace vexta
