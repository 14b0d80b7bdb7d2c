#include "core/CountryInfo.h"

#include "core/AppState.h"
#include "core/Grid.h"
#include "core/Headings.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <algorithm>

namespace vexta {

namespace {

QString FloatText(double v)
{
    return QString::number(v, 'g', 15);
}

// The centre of a state's entry in the state table, by an exact (case-sensitive) abbreviation.
bool StateCentre(const QString& abbrev, QString& latitude, QString& longitude)
{
    for (const TUsState& state : UsStateTable) {
        if (abbrev != QLatin1String(state.Abbrev))
            continue;
        const QStringList parts = QString::fromLatin1(state.Centre).split(u',');
        if (parts.size() < 3)
            return false;
        latitude = parts[1];
        longitude = parts[2];
        return true;
    }
    return false;
}

}  // namespace

TCountryInfo::TCountryInfo(QObject* parent) : QObject(parent) {}

TCountryInfo::~TCountryInfo()
{
    if (installed_ && CountryInfo == this) {
        CountryInfo = nullptr;
        HeadingSources().GridCentre = nullptr;
    }
}

void TCountryInfo::InstallAsProgramService()
{
    CountryInfo = this;
    installed_ = true;
    HeadingSources().GridCentre = [this](const QString& grid) -> std::optional<TGeoPoint> {
        if (!IsGridSquare(grid))
            return std::nullopt;
        TCountryData data;
        LookupGrid(grid, data);
        return TGeoPoint{data.Latitude.toDouble(), data.Longitude.toDouble()};
    };
}

QString TCountryInfo::ConfiguredFileName()
{
    return TIniFile(SettingsFileName()).ReadString("CountryInfo", "Filename", "CountryList.db");
}

void TCountryInfo::WriteConfiguredFileName(const QString& fileName)
{
    TIniFile(SettingsFileName()).WriteString("CountryInfo", "Filename", fileName);
}

bool TCountryInfo::OpenTable(const QString& fileName)
{
    table_.Close();
    const bool ok = table_.Open(fileName);
    RebuildPrefixIndex();
    return ok;
}

void TCountryInfo::CloseTable()
{
    table_.Close();
    RebuildPrefixIndex();
}

void TCountryInfo::ClearCountryData(TCountryData& data)
{
    data = TCountryData{};
}

ContinentCode TCountryInfo::ContinentToIndex(const QString& text)
{
    static const char* const names[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    for (int i = 0; i < 7; ++i)
        if (text == QLatin1String(names[i]))
            return ContinentCode(i);
    return 7;
}

void TCountryInfo::CalcHeadingsTo(const QString& lat, const QString& lon, QString& heading, QString& distance)
{
    THeadings headings{heading, distance};
    CalcHeadings(lat, lon, QString(), headings);
    heading = headings.Heading;
    distance = headings.Distance;
}

void TCountryInfo::FillFromRecord(TCountryData& data) const
{
    if (const TCountryRecord* record = table_.Current())
        FillFromRecord(*record, data);
}

void TCountryInfo::FillFromRecord(const TCountryRecord& record, TCountryData& data) const
{
    FillWithoutHeadings(record, data);
    CalcHeadingsTo(data.Latitude, data.Longitude, data.Heading, data.Distance);
}

void TCountryInfo::FillWithoutHeadings(const TCountryRecord& record, TCountryData& data) const
{
    data.Country = record.Country;
    data.CqZone = QString::number(record.CqZone);
    data.ItuZone = QString::number(record.ItuZone);
    data.Latitude = FloatText(record.Latitude);
    data.Longitude = FloatText(record.Longitude);
    // The WAE mark is the table's, not part of the prefix.
    data.Prefix = IsWaeOnly(record) ? record.Prefix.mid(1) : record.Prefix;
    data.Continent = ContinentToIndex(record.Continent);
    data.DxccNumber = record.IdNum;
    SetEntityFlags(data);
    data.Kind = 1;
}

void SetEntityFlags(TCountryData& data)
{
    const int n = data.DxccNumber;
    data.IsUsa = n == 6 || n == 110 || n == 291;
    data.IsCanada = n == 1;
    data.IsUsaOrCanada = data.IsUsa || data.IsCanada;
    data.IsLower48OrCanada = n == 1 || n == 291;
    data.IsAlaskaOrHawaii = n == 6 || n == 110;
    static const int possessions[] = {9, 20, 43, 103, 105, 123, 134, 138, 166, 174, 182, 197, 202, 285, 297};
    data.IsUsPossession = std::find(std::begin(possessions), std::end(possessions), n) != std::end(possessions);
}

bool TCountryInfo::LocateCountry(const QString& name)
{
    if (!table_.IsOpen())
        return false;
    const int index = table_.FindCountry(name);
    if (index < 0)
        return false;
    table_.SetRecNo(index + 1);
    emit CurrentChanged();
    return true;
}

namespace {

// Spells an ASCII text into a buffer on the stack (the index is keyed by UTF-8 bytes; a call is ASCII);
// anything else goes through UTF-8 into the fallback.
std::string_view UpperBytes(QStringView text, char (&buffer)[64], QByteArray& fallback)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii && text.size() <= qsizetype(sizeof buffer)) {
        for (qsizetype i = 0; i < text.size(); ++i)
            buffer[i] = char(text[i].unicode());
        return std::string_view(buffer, size_t(text.size()));
    }
    fallback = text.toUtf8();
    return std::string_view(fallback.constData(), size_t(fallback.size()));
}

}  // namespace

int TCountryInfo::LookupCall(const QString& callText, TCountryData& data, TCountryList list) const
{
    if (IsGridSquare(callText)) {
        ClearCountryData(data);
        LookupGrid(callText, data);
        return 2;
    }
    // A found country overwrites every field, so the record is cleared only on the other ways out.
    const auto notFound = [&] {
        ClearCountryData(data);
        data.LookupKey = callText;
        return 0;
    };
    if (!table_.IsOpen())
        return notFound();
    const auto found = [&](int position) {
        int record = entryRecord_[size_t(position)];
        if (record < 0)
            return false;
        if (list == TCountryList::Dxcc)
            record = dxccRecord_[size_t(record)];
        data = filled_[size_t(record)];
        data.LookupKey = callText;
        FillHeadingsOfRecord(record, data);
        return true;
    };

    // Upper-cased once, so that the slash rules and the "MM" test treat a call typed in lower case the
    // way the case-insensitive prefix search does (a call already in upper case is not copied).
    const QString call = callText.toUpper();
    int n = int(call.size());
    const int slash = int(call.indexOf(u'/'));
    QStringView key = call;
    if (slash < 0) {
        key = call;
    } else if (call.contains(QLatin1String("/M/")) || call.contains(QLatin1String("/P/"))) {
        key = key.left(slash);
    } else if (n - (slash + 1) <= 1) {
        key = key.left(slash);
    } else if (slash + 1 > n / 2) {
        key = key.mid(slash + 1);
        if (key == QLatin1String("MM")) {
            notFound();
            data.Country = QStringLiteral("Maritime Mobile");
            return 1;
        }
    } else {
        key = key.left(slash);
    }

    // The table's whole calls come first: the call as given (some hold a stroke), then the key.
    char buffer[64];
    QByteArray wide;
    std::string_view upper = UpperBytes(call, buffer, wide);
    const int whole = index_.FindWholeCall(upper);
    if (whole >= 0 && found(whole))
        return 1;
    if (key.size() != call.size()) {
        upper = UpperBytes(key, buffer, wide);
        const int wholeKey = index_.FindWholeCall(upper);
        if (wholeKey >= 0 && found(wholeKey))
            return 1;
    }

    // Guantanamo: only KG4 plus two letters belongs there; every other KG4 call is a US call.
    if (key.size() > 2 && key.startsWith(QLatin1String("KG4")) && key.size() != 3 && key.size() != 5) {
        upper = "K";
        n = 1;
    }

    // N passes that shrink the key once N-i-1 falls below its length try every left part of it,
    // longest first; a found prefix whose country is not in the table lets the search go on.
    for (size_t length = std::min(upper.size(), size_t(n)); length > 0; --length) {
        const int position = index_.FindUpperPrefix(upper.substr(0, length));
        if (position >= 0 && found(position))
            return 1;
    }
    return notFound();
}

void TCountryInfo::FillHeadingsOfRecord(int record, TCountryData& data) const
{
    const std::optional<TGeoPoint>& target = positions_[size_t(record)];
    if (!target)
        return;
    // The station may move (Station Location): the stored headings hold for one origin only.
    const TGeoPoint origin = StationOrigin();
    if (!(origin == headingsOrigin_)) {
        headings_.assign(headings_.size(), TRecordHeadings{});
        headingsOrigin_ = origin;
    }
    TRecordHeadings& stored = headings_[size_t(record)];
    if (!stored.known) {
        stored.headings = HeadingsBetween(origin, *target);
        stored.known = true;
    }
    if (stored.headings) {
        data.Heading = stored.headings->Heading;
        data.Distance = stored.headings->Distance;
    }
}

bool TCountryInfo::LookupCountryName(const QString& name, TCountryData& data)
{
    ClearCountryData(data);
    if (!LocateCountry(name))
        return false;
    FillFromRecord(data);
    return true;
}

bool TCountryInfo::LookupDxccNumber(int number, TCountryData& data)
{
    ClearCountryData(data);
    if (!table_.IsOpen() && !table_.FileName().isEmpty())
        OpenTable(table_.FileName());
    const int position = index_.FindDxccNumber(number);
    if (position < 0 || !LocateCountry(index_.PrefixCountries()[position]))
        return false;
    FillFromRecord(data);
    return true;
}

int TCountryInfo::LookupGrid(const QString& grid, TCountryData& data) const
{
    const QString g = grid.toUpper();
    if (g.size() >= 4) {
        const double longitude = 179 - 20 * (g[0].unicode() - 'A') - 2 * (g[2].unicode() - '0');
        const double latitude = 10 * (g[1].unicode() - 'A') - 89.5 + (g[3].unicode() - '0');
        data.Latitude = FloatText(latitude);
        data.Longitude = FloatText(longitude);
        CalcHeadingsTo(data.Latitude, data.Longitude, data.Heading, data.Distance);
    }
    data.LookupKey = g;
    data.Grid = g;
    data.Prefix.clear();
    data.Country.clear();
    data.CqZone.clear();
    data.ItuZone.clear();
    data.Continent = 7;
    data.DxccNumber = 0;
    data.Kind = 2;
    return 2;
}

bool TCountryInfo::LookupUsState(const QString& stateText, TCountryData& data) const
{
    ClearCountryData(data);
    QString state = stateText;
    if (!IsUsState(state)) {
        state = StateNameToAbbrev(state);
        if (!IsUsState(state))
            return false;
    }
    // The centre table is searched case-sensitively: a lower-case abbreviation finds no centre.
    QString latitude, longitude;
    if (!StateCentre(state, latitude, longitude))
        return false;
    data.LookupKey = state;
    data.Country = state;
    data.Latitude = latitude;
    data.Longitude = longitude;
    CalcHeadingsTo(data.Latitude, data.Longitude, data.Heading, data.Distance);
    data.Kind = 3;
    return true;
}

void TCountryInfo::RebuildPrefixIndex()
{
    index_.Clear();
    if (!table_.IsOpen() && !table_.FileName().isEmpty())
        table_.Open(table_.FileName());
    SetTableControls(false);
    indexedRecordCount_ = table_.RecordCount();
    filled_.clear();
    positions_.clear();
    // The WAE-only records come first in key order ("*"): a call that cty.csv names under both a WAE
    // entity and the DXCC entity of its number (Shetland's under Scotland too) is the WAE entity's
    // first, and a DXCC lookup still answers with the DXCC entity.
    for (const TCountryRecord& record : table_.Records()) {
        index_.AddRecord(record.Country, record.Prefix, record.IdNum, record.PrefixList, IsWaeOnly(record));
        TCountryData data;
        FillWithoutHeadings(record, data);
        // The position as CalcHeadings reads it back from the record's texts.
        TGeoPoint position;
        const bool reads = TryStrToFloat(data.Latitude, position.Latitude) &&
                           TryStrToFloat(data.Longitude, position.Longitude);
        positions_.push_back(reads ? std::optional<TGeoPoint>(position) : std::nullopt);
        filled_.push_back(data);
    }
    headings_.assign(filled_.size(), TRecordHeadings{});
    entryRecord_.clear();
    for (const QString& country : index_.PrefixCountries())
        entryRecord_.push_back(table_.FindCountry(country));
    // A WAE-only record answers a DXCC lookup through the DXCC entity of its number (cty.csv gives
    // Sicily and Italy one number); without one it answers for itself.
    dxccRecord_.clear();
    const std::vector<TCountryRecord>& records = table_.Records();
    for (size_t r = 0; r < records.size(); ++r) {
        int answer = int(r);
        if (IsWaeOnly(records[r])) {
            const int position = index_.FindDxccNumber(records[r].IdNum);
            const int entity = position < 0 ? -1 : entryRecord_[size_t(position)];
            if (entity >= 0)
                answer = entity;
        }
        dxccRecord_.push_back(answer);
    }
    if (table_.RecordCount() > 0) {
        table_.SetRecNo(1);
        emit CurrentChanged();
    }
    SetTableControls(true);
    emit IndexRebuilt();
}

void TCountryInfo::SetTableControls(bool enable)
{
    const bool wasEnabled = controlsDisabled_ == 0;
    if (enable)
        controlsDisabled_ = 0;
    else
        ++controlsDisabled_;
    if (wasEnabled != (controlsDisabled_ == 0))
        emit ControlsEnabledChanged(controlsDisabled_ == 0);
}

void TCountryInfo::ShowCountry(const QString& name)
{
    if (LocateCountry(name))
        emit ShowRequested();
}

void TCountryInfo::ShowLookupDialog()
{
    QString entry;
    if (!InputQuery("Lookup Country/Grid Data", "Enter Call, Prefix, or Grid", entry) || entry.isEmpty())
        return;
    const QString text = entry.toUpper();
    TCountryData data;
    int result = 0;
    if (IsGridSquare(text)) {
        ClearCountryData(data);
        result = LookupGrid(text, data);
    } else {
        result = LookupCall(text, data);
    }
    if (LocateInTracker) {
        if (result == 1)
            LocateInTracker(0, data.Country);
        else if (result == 2)
            LocateInTracker(5, text);
    }
    data.LookupKey = text;
    if (ShowCountryData)
        ShowCountryData(data);
}

void TCountryInfo::ExecuteAction(int tag)
{
    switch (tag) {
    case 20037: ShowLookupDialog(); break;
    case 22001: SetTableControls(true); break;
    case 22002: SetTableControls(false); break;
    case 22013: RebuildPrefixIndex(); break;
    default: break;
    }
}

}  // namespace vexta
