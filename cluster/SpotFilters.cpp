/*
 * Holds the spot filter settings and three lists (sources, countries, calls), loads and saves
 * them, and tests spots against them. Each list is kept twice: as given, for saving, and as an
 * upper-cased set for lookups, and the Set...List methods update both together. Load and Save
 * return one message per failed part instead of stopping. Each Passes... test stands alone, so a
 * caller combines them.
 */
#include "cluster/SpotFilters.h"

#include "cluster/SpotStatus.h"
#include "core/Bands.h"
#include "core/ListFile.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>

namespace vexta {

namespace {

const QString kFilterSection = QStringLiteral("Cluster");

// Ini keys and button captions are indexed by button, so both tables must keep the same order.
// BandButton maps band codes bc160m..bc902 onto these indexes by offset.
constexpr const char* kBandKeys[kFilterBandCount] = {
    "Show160", "Show80", "Show60", "Show40", "Show30", "Show20", "Show17", "Show15",
    "Show12", "Show10", "Show50", "Show144", "Show222", "Show432", "Show902", "Show1296"};
constexpr const char* kBandCaptions[kFilterBandCount] = {
    "160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "50", "144", "222", "432", "902", "1296 and up"};

// For each list: its file name in the program directory and the messages reported when loading or
// saving it fails.
struct TFilterListFile {
    const char* FileName;
    const char* LoadError;
    const char* SaveError;
};
const TFilterListFile kSourceFilterFile{"Filter.lst", "Error loading Filters.lst", "Error saving filter list"};
const TFilterListFile kCountryFilterFile{"CountryFilter.lst", "Error loading Country Filter list",
                             "Error saving Country Filter list"};
const TFilterListFile kCallFilterFile{"CallFilter.lst", "Error loading Call Filter list", "Error saving Call Filter list"};

// Builds an upper-cased set of the lines; entries that differ only in case collapse into one.
QSet<QString> UpperSet(const QStringList& lines)
{
    QSet<QString> set;
    for (const QString& line : lines)
        set.insert(line.toUpper());
    return set;
}

// False when the file exists and cannot be read.
bool ReadFilterList(const TFilterListFile& list, QStringList& lines)
{
    // Clears first, so a missing or unreadable file leaves the list empty rather than holding the
    // lines of the previous list, since Load reuses one buffer.
    lines.clear();
    const QString path = ResolveInProgramDir(QString::fromLatin1(list.FileName));
    // A missing file is an empty list, not an error.
    if (!QFileInfo::exists(path))
        return true;
    return ReadUserLines(path, NameListFileBytes, ListLineBytes, lines, nullptr, true);
}

bool WriteFilterList(const TFilterListFile& list, const QStringList& lines)
{
    QByteArray bytes;
    // Each entry becomes one Latin-1 line ending in a newline.
    for (const QString& line : lines)
        bytes += line.toLatin1() + '\n';
    return WriteFileSafely(ResolveInProgramDir(QString::fromLatin1(list.FileName)), bytes);
}

}  // namespace

QStringList TextLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // Without this, a final newline would leave an empty last entry: "A\nB\n" gives two lines,
    // while "A\n\nB" keeps its empty middle line.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    return lines;
}

const char* TSpotFilters::BandKey(int button)
{
    // An out-of-range index gives an empty string.
    return button >= 0 && button < kFilterBandCount ? kBandKeys[button] : "";
}

const char* TSpotFilters::BandCaption(int button)
{
    return button >= 0 && button < kFilterBandCount ? kBandCaptions[button] : "";
}

int TSpotFilters::BandButton(int bandCode)
{
    // Codes bc160m..bc902 map to buttons by offset, with bc160m at 0. Any other code, above or
    // below, falls to the last button, "1296 and up".
    if (bandCode >= bc160m && bandCode <= bc902)
        return bandCode - bc160m;
    return kFilterBandCount - 1;
}

QString TSpotFilters::SourceToken(const QString& line)
{
    // Walks back from the end over '/', digits and capital letters and returns that trailing run.
    // "de N0XYZ" gives "N0XYZ", while a trailing space, colon or lower-case letter gives an empty
    // token.
    qsizetype start = line.size();
    while (start > 0) {
        const QChar c = line[start - 1];
        if (c == u'/' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            --start;
        else
            break;
    }
    return line.mid(start);
}

void TSpotFilters::SetSourceList(const QStringList& lines)
{
    sourceList_ = lines;
    // sources_ is upper-cased and SourceToken returns only upper case, so list entries match
    // whatever case they were typed in.
    sources_ = UpperSet(lines);
}

void TSpotFilters::SetCountryList(const QStringList& countries)
{
    countryList_ = countries;
    // Kept sorted ignoring case, which is also the order the list file is saved in.
    countryList_.sort(Qt::CaseInsensitive);
    countries_ = UpperSet(countries);
}

void TSpotFilters::SetCallList(const QStringList& calls)
{
    callList_ = calls;
    calls_ = UpperSet(calls);
}

bool TSpotFilters::PassesSourceFilter(const QString& line) const
{
    // With the source filter on, an empty list passes no line, unlike the country and call
    // filters.
    return !settings_.UseFilters || sources_.contains(SourceToken(line));
}

bool TSpotFilters::PassesBandModeFilter(const TCallBandMode& spot) const
{
    if (settings_.ShowAll)
        return true;
    // The band decides first; the mode only narrows a spot whose band button is on.
    if (!settings_.ShowBand[size_t(BandButton(spot.Band))])
        return false;
    switch (spot.Mode) {
    // Modes 1, 2 and 3 read ShowCW, ShowSSB and ShowDIG respectively.
    case 1: return settings_.ShowCW;
    case 2: return settings_.ShowSSB;
    case 3: return settings_.ShowDIG;
    default: return true;  // no mode class: the band alone decides
    }
}

bool TSpotFilters::PassesCountryFilter(const QString& country) const
{
    // An empty country list lets every spot through, even with the filter on.
    return !settings_.CountryFilter || countries_.isEmpty() || countries_.contains(country.toUpper());
}

bool TSpotFilters::PassesCallFilter(const QString& call) const
{
    return !settings_.CallFilter || calls_.isEmpty() || calls_.contains(call.toUpper());
}

bool TSpotFilters::PassesStatusFilter(int status) const
{
    // 0 shows every spot, 1 only needed ones, and 2 needed and worked ones; any other value shows
    // none.
    switch (settings_.ShowStatus) {
    case 0: return true;
    case 1: return status == spot_status::Needed;
    case 2: return status == spot_status::Needed || status == spot_status::Worked;
    default: return false;
    }
}

QStringList TSpotFilters::Load()
{
    const TIniFile ini(SettingsFileName());
    TSpotFilterSettings s;
    s.UseFilters = ini.ReadBool(kFilterSection, "UseFilters", false);
    for (int b = 0; b < kFilterBandCount; ++b)
        s.ShowBand[size_t(b)] = ini.ReadBool(kFilterSection, kBandKeys[b], true);
    s.ShowCW = ini.ReadBool(kFilterSection, "ShowCW", true);
    s.ShowSSB = ini.ReadBool(kFilterSection, "ShowSSB", true);
    s.ShowDIG = ini.ReadBool(kFilterSection, "ShowDIG", true);
    s.ShowAll = ini.ReadBool(kFilterSection, "ShowAll", true);
    s.CountryFilter = ini.ReadBool(kFilterSection, "CountryFilter", false);
    s.CallFilter = ini.ReadBool(kFilterSection, "CallFilter", false);
    s.ShowStatus = ini.ReadInteger(kFilterSection, "ShowStatus", 0);
    settings_ = s;

    QStringList errors, lines;
    // A failed list is reported and installed empty, and loading goes on with the next list.
    if (!ReadFilterList(kSourceFilterFile, lines))
        errors << kSourceFilterFile.LoadError;
    SetSourceList(lines);
    if (!ReadFilterList(kCountryFilterFile, lines))
        errors << kCountryFilterFile.LoadError;
    SetCountryList(lines);
    if (!ReadFilterList(kCallFilterFile, lines))
        errors << kCallFilterFile.LoadError;
    SetCallList(lines);
    return errors;
}

QStringList TSpotFilters::Save() const
{
    QStringList errors;
    TIniFile ini(SettingsFileName());
    // The writes are gathered and committed at once. A failed commit is reported, but the list
    // files are still written.
    ini.BeginUpdate();
    ini.WriteBool(kFilterSection, "UseFilters", settings_.UseFilters);
    for (int b = 0; b < kFilterBandCount; ++b)
        ini.WriteBool(kFilterSection, kBandKeys[b], settings_.ShowBand[size_t(b)]);
    ini.WriteBool(kFilterSection, "ShowCW", settings_.ShowCW);
    ini.WriteBool(kFilterSection, "ShowSSB", settings_.ShowSSB);
    ini.WriteBool(kFilterSection, "ShowDIG", settings_.ShowDIG);
    ini.WriteBool(kFilterSection, "ShowAll", settings_.ShowAll);
    ini.WriteBool(kFilterSection, "CountryFilter", settings_.CountryFilter);
    ini.WriteBool(kFilterSection, "CallFilter", settings_.CallFilter);
    ini.WriteInteger(kFilterSection, "ShowStatus", settings_.ShowStatus);
    if (!ini.Commit())
        errors << "Cannot write the settings file " + ini.FileName() + ": " + ini.LastError();
    if (!WriteFilterList(kSourceFilterFile, sourceList_))
        errors << kSourceFilterFile.SaveError;
    if (!WriteFilterList(kCountryFilterFile, countryList_))
        errors << kCountryFilterFile.SaveError;
    if (!WriteFilterList(kCallFilterFile, callList_))
        errors << kCallFilterFile.SaveError;
    return errors;
}

}  // namespace vexta
