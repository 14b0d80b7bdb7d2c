#include "contest/rules/ContestDefinition.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/ListFile.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace vexta {
namespace {

const char* const kBandKeys[17] = {"Use160", "Use80",   "Use40",   "Use20",   "Use15",   "Use10",
                                   "Use50",  "Use144",  "Use222",  "Use432",  "Use902",  "Use1296",
                                   "Use2304", "Use3456", "Use5760", "Use10G", "Use24G"};
const char* const kContinentKeys[6] = {"InAfrica", "InAsia", "InEurope", "InNA", "InSA", "InOceana"};
const char* const kPointKeys[7] = {"All", "InCountry", "OutCountry", "InContinent", "OutContinent", "InZone", "OutZone"};
const char* const kPointModes[3] = {"Cw", "Ssb", "Dig"};
constexpr int kMaxZones = 999;
constexpr int kMaxWidth = 400;
constexpr int kMaxPoints = 9999;
// A definition is some hundred keys.
constexpr qint64 kMaxDefinitionBytes = 1 << 20;

// The definition's keys, each bound to its member: one table for reading and writing.
template <class TIni, class TDef>
void WalkKeys(TIni& ini, TDef& d, auto&& text, auto&& number, auto&& flag)
{
    text("General", "Name", d.Name);
    text("General", "Rules", d.Rules);
    text("General", "LogPrefix", d.LogPrefix);
    number("Fields", "FieldCount", d.FieldCount, 0, 4);
    flag("Fields", "UseReports", d.UseReports);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        text("Fields", "Title" + n, d.Titles[size_t(i)]);
        number("Fields", "Width" + n, d.Widths[size_t(i)], 0, kMaxWidth);
        number("Fields", "Type" + n, d.Types[size_t(i)], 0, 4);
    }
    // Written with UseReports; read after it, it decides.
    flag("Fields", "Reports", d.UseReports);
    flag("Fields", "SerialNumbers", d.SerialNumbers);
    for (size_t b = 0; b < 17; ++b)
        flag("Bands", kBandKeys[b], d.Bands[b]);
    flag("Modes", "UseCW", d.UseCW);
    flag("Modes", "UsePhone", d.UsePhone);
    flag("Modes", "UseDigital", d.UseDigital);
    number("Modes", "EventType", d.EventType, 0, 1);
    number("Zones", "ZoneType", d.ZoneType, 0, 3);
    number("Zones", "ZonesCount", d.ZonesCount, 0, 4);
    number("Zones", "TotalZones", d.TotalZones, 0, kMaxZones);
    number("Zones", "ZoneField", d.ZoneField, 0, 4);
    for (int i = 0; i < 4; ++i)
        number("Multipliers", "Field" + QString::number(i + 1) + "MultType", d.FieldMultTypes[size_t(i)], 0, 4);
    flag("Multipliers", "MultIsPrefix", d.MultIsPrefix);
    flag("Multipliers", "MultIsCountry", d.MultIsCountry);
    number("Multipliers", "Count", d.MultCount, 0, 4);
    text("Multipliers", "NameFile", d.NameFile);
    text("Multipliers", "AbbrFile", d.AbbrFile);
    flag("Multipliers", "KL7", d.IncludeAlaska);
    flag("Multipliers", "KH6", d.IncludeHawaii);
    flag("Multipliers", "DC", d.IncludeDC);
    flag("Multipliers", "Provinces", d.UseProvinces);
    number("Multipliers", "MaxDx", d.MaxDx, 0, kMaxZones);
    flag("Stations", "All", d.AllStations);
    flag("Stations", "OwnCountry", d.OwnCountry);
    flag("Stations", "OwnContinent", d.OwnContinent);
    flag("Stations", "OtherCountry", d.OtherCountry);
    flag("Stations", "OtherContinent", d.OtherContinent);
    flag("Stations", "OutsideUS_VE", d.OutsideUsVe);
    flag("Stations", "InsideUS_VE", d.InsideUsVe);
    for (size_t c = 0; c < 6; ++c)
        flag("Stations", kContinentKeys[c], d.InContinents[c]);
    flag("Stations", "InAlaska", d.InAlaska);
    flag("Stations", "InHawaii", d.InHawaii);
    number("Stations", "Count", d.StationCount, 0, 3);
    flag("Scoring", "BandsForRows", d.BandsForRows);
    for (int i = 0; i < 4; ++i)
        number("Scoring", "ColumnData" + QString::number(i + 1), d.ColumnData[size_t(i)], 0, 7);
    number("Scoring", "ColumnCount", d.ColumnCount, 2, 4);
    flag("Scoring", "MultsPerColumn", d.MultsPerColumn);
    for (size_t k = 0; k < 7; ++k)
        for (size_t m = 0; m < 3; ++m)
            number("Scoring", QString(kPointKeys[k]) + kPointModes[m] + "Qsos", d.Points[k][m], 0, kMaxPoints);
    (void)ini;
}

}  // namespace

const std::array<int, 17>& DefinitionBandCodes()
{
    static const std::array<int, 17> codes{bc160m, bc80m, bc40m, bc20m, bc15m, bc10m, bc6m, bc2m, bc222,
                                           bc432,  bc902, bc1296, bc2304, bc3456, bc5760, bc10G, bc24G};
    return codes;
}

const QStringList& DefinitionBandTexts()
{
    static const QStringList texts{"160", "80",   "40",   "20",   "15",   "10",   "50",  "144", "222",
                                   "432", "902",  "1296", "2304", "3456", "5760", "10G", "24G"};
    return texts;
}

bool TContestDefinition::Load(const QString& fileName, QString* problem)
{
    auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    if (TUserFile probe(fileName); !probe.Open(kMaxDefinitionBytes))
        return fail(probe.Problem());
    const TIniFile ini(fileName);
    *this = TContestDefinition();
    WalkKeys(
        ini, *this,
        [&](const char* section, const QString& key, QString& value) { value = ini.ReadString(section, key, value); },
        [&](const char* section, const QString& key, int& value, int lo, int hi) {
            value = std::clamp(ini.ReadInteger(section, key, value), lo, hi);
        },
        [&](const char* section, const QString& key, bool& value) { value = ini.ReadBool(section, key, value); });
    Provinces.clear();
    const QString provinces = ProvinceFileName(fileName);
    if (QFileInfo::exists(provinces)) {
        const TListFileRead read = ReadListFile(provinces, ListLineBytes, NameListFileBytes);
        if (!read.Ok())
            return fail(read.Error);
        Provinces = read.Lines;
    }
    return true;
}

bool TContestDefinition::ReadAbbreviations(QString* problem)
{
    auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    Abbreviations.clear();
    const QString name = AbbrFile.trimmed();
    if (name.isEmpty())
        return true;
    const QString path = QDir::isAbsolutePath(name) ? name : FindFileNoCase(ProgramDir(), name);
    // Through its real path, so that neither ".." nor a link leads out of the program folder.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString home = QFileInfo(ProgramDir()).canonicalFilePath();
    if (real.isEmpty())
        return fail("The multiplier abbreviations file " + name + " of " + Name + " was not found");
    if (home.isEmpty() || !real.startsWith(home + '/'))
        return fail("The multiplier abbreviations file " + name + " of " + Name +
                    " is not in the program folder " + ProgramDir());
    const TListFileRead read = ReadListFile(real, ListLineBytes, NameListFileBytes);
    if (!read.Ok())
        return fail(read.Error);
    QSet<QString> seen;
    seen.reserve(read.Lines.size());
    for (const QString& line : read.Lines)
        if (!seen.contains(line)) {
            seen.insert(line);
            Abbreviations << line;
        }
    if (problem)
        *problem = read.SkippedText(name, ListLineBytes);
    return true;
}

bool TContestDefinition::Save(const QString& fileName, QString* error) const
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    TIniFile ini(fileName);
    ini.BeginUpdate();
    TContestDefinition copy = *this;
    WalkKeys(
        ini, copy, [&](const char* section, const QString& key, QString& value) { ini.WriteString(section, key, value); },
        [&](const char* section, const QString& key, int& value, int, int) { ini.WriteInteger(section, key, value); },
        [&](const char* section, const QString& key, bool& value) { ini.WriteBool(section, key, value); });
    if (!ini.Commit()) {
        if (error)
            *error = ini.LastError();
        return false;
    }
    const QString provinces = ProvinceFileName(fileName);
    QStringList lines;
    for (const QString& line : Provinces)
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    if (lines.isEmpty()) {
        // An emptied list leaves no file behind that a later load would bring back.
        if (QFile::exists(provinces) && !QFile::remove(provinces)) {
            if (error)
                *error = "Cannot delete " + provinces;
            return false;
        }
        return true;
    }
    QString why;
    if (!WriteFileSafely(provinces, (lines.join('\n') + '\n').toUtf8(), &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

std::array<std::uint8_t, 4> TContestDefinition::StationRules() const
{
    std::array<std::uint8_t, 4> bytes{};
    auto set = [&bytes](int byte, int bit, bool on) {
        if (on)
            bytes[size_t(byte)] |= std::uint8_t(1u << bit);
    };
    set(0, 0, AllStations);
    set(0, 2, OwnCountry);
    set(0, 3, OwnContinent);
    set(0, 4, OtherCountry);
    set(0, 5, OtherContinent);
    for (int c = 0; c < 6; ++c)
        set(1, c, InContinents[size_t(c)]);
    set(1, 6, InAlaska);
    set(1, 7, InHawaii);
    return bytes;
}

QString SafeDefinitionName(const QString& contestName)
{
    QString name = contestName.trimmed();
    for (QChar& c : name) {
        if (c == ' ' || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|' || c.unicode() < 32)
            c = '_';
    }
    while (name.startsWith('.'))
        name[0] = '_';
    return name;
}

QString DefinitionFileName(const QString& contestName) { return SafeDefinitionName(contestName) + ".cni"; }

QString ProvinceFileName(const QString& definitionFile)
{
    QString name = definitionFile;
    if (name.endsWith(".cni", Qt::CaseInsensitive))
        name.chop(4);
    return name + ".prv";
}

QStringList DefinitionFiles()
{
    QStringList files;
    const QDir folder(Folders.DefinitionsDir);
    for (const QString& name : folder.entryList({"*.cni"}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

}  // namespace vexta
