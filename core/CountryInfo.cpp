#include "core/CountryInfo.h"

#include "core/AfterFirstPaint.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/Grid.h"
#include "core/Headings.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QSet>

#include <algorithm>
#include <memory>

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
    const bool ok = table_.Open(fileName, HoldingUntilFirstPaint());
    if (ok && HoldingUntilFirstPaint()) {
        // At start-up the records are read and the index built after the control panel's first paint, or
        // by the first reader before it.
        indexPending_ = true;
        RunAfterFirstPaint(this, [this] { EnsureIndex(); });
        return ok;
    }
    RebuildPrefixIndex();
    return ok;
}

void TCountryInfo::EnsureIndex() const
{
    // Every TCountryInfo is made as a mutable object: the index is its own, built late.
    if (indexPending_)
        const_cast<TCountryInfo*>(this)->RebuildPrefixIndex();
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

// The key the stroke rules leave of an upper-cased call: characters [from, to) of it.
struct TStrokeKey {
    qsizetype from = 0;
    qsizetype to = 0;
    bool maritime = false;  // the part after the stroke is "MM"
    bool usCall = false;    // Guantanamo: a KG4 call that is not KG4 plus two letters is a US call
};

// For the call's characters as UTF-16 (QStringView) or as ASCII bytes (std::string_view): the same
// character positions either way, so that "past the middle" means the same.
// A last part after a stroke that tells how a station operates and is no prefix: "QRP", "QRPP", "LH".
template <class View>
bool IsOperatingPart(const View& call, qsizetype from, qsizetype to)
{
    static constexpr std::string_view parts[] = {"QRP", "QRPP", "LH"};
    for (std::string_view part : parts) {
        if (to - from != qsizetype(part.size()))
            continue;
        bool same = true;
        for (qsizetype i = 0; i < to - from && same; ++i)
            same = call[from + i] == char16_t(part[size_t(i)]);
        if (same)
            return true;
    }
    return false;
}

template <class View>
TStrokeKey StrokeKeyOf(const View& call)
{
    qsizetype n = qsizetype(call.size());
    // "DL1ABC/QRP" is looked up as "DL1ABC".
    for (qsizetype i = n - 1; i > 0; --i) {
        if (call[i] != u'/')
            continue;
        if (IsOperatingPart(call, i + 1, n))
            n = i;
        break;
    }
    qsizetype slash = -1;
    for (qsizetype i = 0; i < n && slash < 0; ++i)
        if (call[i] == u'/')
            slash = i;
    TStrokeKey key{0, n};
    if (slash >= 0) {
        bool mobileOrPortable = false;
        for (qsizetype i = slash; i + 2 < n && !mobileOrPortable; ++i)
            mobileOrPortable = call[i] == u'/' && (call[i + 1] == u'M' || call[i + 1] == u'P') && call[i + 2] == u'/';
        key.to = slash;
        if (!mobileOrPortable && n - (slash + 1) > 1 && slash + 1 > n / 2) {
            key = {slash + 1, n};
            key.maritime = n - key.from == 2 && call[key.from] == u'M' && call[key.from + 1] == u'M';
        }
    }
    const qsizetype size = key.to - key.from;
    key.usCall = size > 2 && size != 3 && size != 5 && call[key.from] == u'K' && call[key.from + 1] == u'G' &&
                 call[key.from + 2] == u'4';
    return key;
}

// Texts kept for the rest of the process, each once. A QString of one refers to the characters kept
// here (QString::fromRawData), so that copying it touches no reference count: a lookup result is ten
// such copies. Nothing is ever freed, because results live on in records and windows after the index
// that made them is rebuilt; the texts are only those of country records and headings, so the store
// grows only by a table's edits.
class TLastingTexts {
public:
    QString Keep(const QString& text)
    {
        if (text.isEmpty())
            return text;
        if (const auto it = texts_.constFind(text); it != texts_.constEnd())
            return *it;
        const size_t size = size_t(text.size());
        if (blocks_.empty() || used_ + size + 1 > kBlockChars) {
            blocks_.push_back(std::make_unique<char16_t[]>(std::max(kBlockChars, size + 1)));
            used_ = 0;
        }
        char16_t* chars = blocks_.back().get() + used_;
        std::copy_n(text.utf16(), size, chars);
        chars[size] = 0;
        used_ += size + 1;
        const QString kept = QString::fromRawData(reinterpret_cast<const QChar*>(chars), qsizetype(size));
        texts_.insert(kept);
        return kept;
    }

private:
    static constexpr size_t kBlockChars = 16384;
    QSet<QString> texts_;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    size_t used_ = 0;
};

QString LastingText(const QString& text)
{
    static TLastingTexts* const texts = new TLastingTexts;  // never freed: see above
    return texts->Keep(text);
}

void KeepTexts(TCountryData& data)
{
    for (QString* text : {&data.Country, &data.CqZone, &data.ItuZone, &data.Latitude, &data.Longitude, &data.Prefix,
                          &data.Heading, &data.Distance, &data.Grid})
        *text = LastingText(*text);
}

}  // namespace

int TCountryInfo::LookupCall(const QString& callText, TCountryData& data, TCountryList list) const
{
    if (IsGridSquare(callText)) {
        ClearCountryData(data);
        LookupGrid(callText, data);
        return 2;
    }
    return LookupStation(callText, data, list);
}

int TCountryInfo::LookupStation(const QString& callText, TCountryData& data, TCountryList list) const
{
    if (!table_.IsOpen())
        return NotFound(callText, data);
    EnsureIndex();
    // Upper-cased once, so that the stroke rules and the "MM" test treat a call typed in lower case the
    // way the case-insensitive prefix search does. A call is ASCII: its bytes are read on the stack.
    char buffer[64];
    QByteArray wide;
    const std::string_view ascii = TPrefixIndex::UpperBytes(callText, buffer, wide);
    if (ascii.data() == buffer) {
        const TStrokeKey key = StrokeKeyOf(ascii);
        return Resolve(ascii, ascii.substr(size_t(key.from), size_t(key.to - key.from)), key.maritime, key.usCall,
                       ascii.size(), callText, data, list);
    }
    // Anything else is upper-cased by Qt and keyed by its UTF-8 bytes.
    const QString call = callText.toUpper();
    const TStrokeKey key = StrokeKeyOf(QStringView(call));
    const QByteArray callBytes = call.toUtf8();
    const QByteArray keyBytes = QStringView(call).mid(key.from, key.to - key.from).toUtf8();
    return Resolve(std::string_view(callBytes.constData(), size_t(callBytes.size())),
                   std::string_view(keyBytes.constData(), size_t(keyBytes.size())), key.maritime, key.usCall,
                   size_t(call.size()), callText, data, list);
}

int TCountryInfo::NotFound(const QString& callText, TCountryData& data)
{
    ClearCountryData(data);
    data.LookupKey = callText;
    return 0;
}

int TCountryInfo::Resolve(std::string_view call, std::string_view key, bool maritime, bool usCall, size_t n,
                          const QString& callText, TCountryData& data, TCountryList list) const
{
    if (maritime) {
        NotFound(callText, data);
        data.Country = QStringLiteral("Maritime Mobile");
        return 1;
    }
    // A found country overwrites every field, so the record is cleared only on the other ways out.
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

    // The table's whole calls come first: the call as given (some hold a stroke), then the key.
    const int whole = index_.FindWholeCall(call);
    if (whole >= 0 && found(whole))
        return 1;
    if (key.size() != call.size()) {
        const int wholeKey = index_.FindWholeCall(key);
        if (wholeKey >= 0 && found(wholeKey))
            return 1;
    }
    if (usCall) {
        key = "K";
        n = 1;
    }
    // N passes that shrink the key once N-i-1 falls below its length try every left part of it,
    // longest first; a found prefix whose country is not in the table lets the search go on.
    for (size_t length = std::min(key.size(), n); length > 0; --length) {
        const int position = index_.FindLongestPrefix(key, length);
        if (position < 0)
            break;
        if (found(position))
            return 1;
    }
    return NotFound(callText, data);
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
        if (stored.headings) {
            stored.headings->Heading = LastingText(stored.headings->Heading);
            stored.headings->Distance = LastingText(stored.headings->Distance);
        }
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
    EnsureIndex();
    const int position = index_.FindDxccNumber(number);
    if (position < 0 || !LocateCountry(index_.EntryCountry(position)))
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
    indexPending_ = false;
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
    entryRecord_.clear();
    // Room for the lines, of which those beginning with "=" are whole calls: a count of the breaks.
    size_t lines = 0, wholeCalls = 0;
    for (const TCountryRecord& record : table_.Records()) {
        const QChar* chars = record.PrefixList.constData();
        const qsizetype size = record.PrefixList.size();
        lines += 1;
        wholeCalls += size > 0 && chars[0] == u'=';
        for (qsizetype i = 0; i < size; ++i) {
            if (chars[i] == u'\n') {
                ++lines;
                wholeCalls += i + 1 < size && chars[i + 1] == u'=';
            }
        }
    }
    index_.Reserve(wholeCalls, lines - wholeCalls);
    entryRecord_.reserve(lines);
    for (const TCountryRecord& record : table_.Records()) {
        const int first = index_.Count();
        index_.AddRecord(record.Country, record.Prefix, record.IdNum, record.PrefixList, IsWaeOnly(record));
        // Each line answers with the first record of its country's name.
        entryRecord_.insert(entryRecord_.end(), size_t(index_.Count() - first), table_.FindCountry(record.Country));
        TCountryData data;
        FillWithoutHeadings(record, data);
        // The position as CalcHeadings reads it back from the record's texts.
        TGeoPoint position;
        const bool reads = TryStrToFloat(data.Latitude, position.Latitude) &&
                           TryStrToFloat(data.Longitude, position.Longitude);
        positions_.push_back(reads ? std::optional<TGeoPoint>(position) : std::nullopt);
        KeepTexts(data);
        filled_.push_back(data);
    }
    headings_.assign(filled_.size(), TRecordHeadings{});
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
    case cmd::ShowCountryGridInfo: ShowLookupDialog(); break;
    case cmd::CountryDisplayOn: SetTableControls(true); break;
    case cmd::CountryDisplayOff: SetTableControls(false); break;
    case cmd::RebuildPrefixIndex: RebuildPrefixIndex(); break;
    default: break;
    }
}

}  // namespace vexta
