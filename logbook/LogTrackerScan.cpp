/*
 * Reports the log frame's records to the trackers and the QSL list. It reads the current record
 * into QSL data and tracker updates, toggles its QSL flags, queues new band/mode QSOs for sending,
 * rescans the whole log against a fresh DX tracker copy, and reads chosen columns of every record
 * into numbered key lists per tracker kind. The long walks turn the frame's handlers off with
 * THandlersOff and close their progress through TProgressClose on every way out.
 * ReadLogForTrackers makes each distinct column text's key once through TKeysOfTexts and numbers
 * it once per list through NumberIn.
 */
#include "logbook/LogTrackerScan.h"

#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/Grid.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "logbook/EntryHelpers.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2Links.h"
#include "logbook/QslListLink.h"
#include "platform/MessageService.h"
#include "platform/TableTransaction.h"

#include <QHash>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vexta {

namespace {

constexpr int kTrackerCount = 8;

// A progress that shows nothing and never reports a cancel; MakeProgress returns it when the frame
// has no progress factory or the factory gives none, so callers never test for null.
class TQuietProgress : public IProgress {
public:
    void Start(const QString&, int, bool) override {}
    void StepIt() override {}
    bool Cancelled() const override { return false; }
    void Close() override {}
};

std::unique_ptr<IProgress> MakeProgress(TLogInterface& frame)
{
    if (IProgressFactory* factory = frame.Services().Progress) {
        if (auto progress = factory->Create())
            return progress;
    }
    return std::make_unique<TQuietProgress>();
}

// Closes a progress window on every way out.
struct TProgressClose {
    IProgress& progress;
    ~TProgressClose() { progress.Close(); }
};

// What a tracker kind makes of one text of the log: its key and whether a QSO with it counts (or, for
// a mode text, its code).
struct TLogKey {
    // The text the tracker list stores; an empty key is numbered 0 by NumberIn and never added to
    // the list.
    QString Key;
    bool Qualifies = false;
    // Only the mode keys set this, from ModeTextToCode; the other kinds leave it 0 and carry no
    // Key.
    int Code = 0;
    // Per list of a read (by its place among the kinds read), the key's number there, once it has one.
    mutable std::array<int, 8> Numbers = MakeUnnumbered();
    // All eight places start at -1, which NumberIn reads as "no number in that list yet".
    static std::array<int, 8> MakeUnnumbered()
    {
        std::array<int, 8> n;
        n.fill(-1);
        return n;
    }
};

// The number of a read key in the lists at that place of a read, given it the first time.
int NumberIn(TTrackerLogLists& lists, size_t place, const TLogKey& key)
{
    // An empty key gets 0 without being pushed into Keys.
    if (key.Key.isEmpty())
        return 0;
    // Places past the eight cached ones fall back to KeyNumber's linear search of Keys.
    if (place >= key.Numbers.size())
        return lists.KeyNumber(key.Key);
    // The number is cached in the key itself (mutable because keys are reached through const
    // references), so every later record with the same text reuses it without a search. It is kept
    // per place because one TKeysOfTexts can serve several kinds: the counties table feeds both
    // kind 6 and kind 7. Example: the first new key at place 2 of an empty list gets 0, the next
    // new one 1.
    int& number = key.Numbers[place];
    if (number < 0) {
        number = int(lists.Keys.size());
        lists.Keys.push_back(key.Key);
    }
    return number;
}

// The keys of the texts a column holds, each made once: a log repeats a few thousand texts in a column
// over its whole length, and a string made for every record and kind was most of the trackers' read.
// Open addressing over the texts' hashes: a look-up is a probe or two of one array.
class TKeysOfTexts {
public:
    // The empty text's key is made once up front. The 64 slots are a power of two, which the hash
    // & mask probing needs; growth only doubles, so it stays one.
    explicit TKeysOfTexts(std::function<TLogKey(const QString& text)> make)
        : make_(std::move(make)), empty_(make_(QString())), slots_(64)
    {
    }

    const TLogKey& Of(std::string_view utf8)
    {
        // Empty texts never enter the table; they all share empty_.
        if (utf8.empty())
            return empty_;
        const std::size_t hash = std::hash<std::string_view>{}(utf8);
        const std::size_t mask = slots_.size() - 1;
        // Linear probing. The loop always ends because Add keeps the table at most half full, so
        // an empty slot is always reached.
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const TSlot& slot = slots_[i];
            if (!slot.Entry)
                return Add(i, hash, utf8);
            // The stored hash is compared first, so the string compare runs only on a likely
            // match.
            if (slot.Hash == hash && slot.Entry->Text == utf8)
                return slot.Entry->Key;
        }
    }

private:
    struct TEntry {
        std::string Text;
        TLogKey Key;
    };
    struct TSlot {
        std::size_t Hash = 0;
        const TEntry* Entry = nullptr;
    };

    const TLogKey& Add(std::size_t at, std::size_t hash, std::string_view utf8)
    {
        // The entry lives in a deque, so the pointer kept in the slot and the reference returned
        // stay valid as more entries are added. The key is made from the text decoded from UTF-8.
        const TEntry& entry = entries_.emplace_back(
            TEntry{std::string(utf8), make_(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())))});
        slots_[at] = {hash, &entry};
        // At most half full: a miss ends at an empty slot soon.
        if (entries_.size() * 2 > slots_.size()) {
            std::vector<TSlot> old(slots_.size() * 2);
            old.swap(slots_);
            const std::size_t mask = slots_.size() - 1;
            for (const TSlot& slot : old) {
                if (!slot.Entry)
                    continue;
                std::size_t i = slot.Hash & mask;
                while (slots_[i].Entry)
                    i = (i + 1) & mask;
                slots_[i] = slot;
            }
        }
        return entry.Key;
    }

    std::function<TLogKey(const QString&)> make_;
    TLogKey empty_;
    std::deque<TEntry> entries_;  // a key stays where it is while others are added
    std::vector<TSlot> slots_;
};

bool IsUsEntity(int dxcc) { return TEntryHelpers::IsUsEntity(dxcc); }
bool IsJapaneseEntity(int dxcc) { return TEntryHelpers::IsJapaneseEntity(dxcc); }

}  // namespace

// Linear search, so each text appears in Keys only once; a new text is appended and its index
// returned.
int TTrackerLogLists::KeyNumber(const QString& text)
{
    const auto it = std::find(Keys.begin(), Keys.end(), text);
    if (it != Keys.end())
        return int(it - Keys.begin());
    Keys.push_back(text);
    return int(Keys.size()) - 1;
}

TLogTrackerScan::TLogTrackerScan(TLogInterface& frame, const TLogTrackerLinks& links) : frame_(frame), links_(links) {}

// Paper and LoTW gives 'B', paper only 'C', LoTW only 'L', neither 'W'.
QChar TLogTrackerScan::QslLetter(bool qslRcvd, bool lotwRcvd)
{
    if (qslRcvd)
        return lotwRcvd ? QChar('B') : QChar('C');
    return lotwRcvd ? QChar('L') : QChar('W');
}

// Reads the log's current record; the caller positions the log first.
TQSLData TLogTrackerScan::CurrentQslData()
{
    TTable& log = frame_.Log();
    TQSLData data;
    data.Date = log.FieldByName("Date").AsDateTime();
    data.Time = log.FieldByName("Time").AsDateTime();
    data.Call = log.FieldByName("Call").AsString();
    const int freq = log.FieldByName("Freq").AsInteger();
    // A non-zero Freq is used in place of Band.
    data.Band = freq != 0 ? freq : log.FieldByName("Band").AsInteger();
    data.Mode = log.FieldByName("Mode").AsString();
    data.Prefix = log.FieldByName("Prefix").AsString();
    data.Sent = log.FieldByName("Sent").AsString();
    data.Rcvd = log.FieldByName("Rcvd").AsString();
    data.QRcvd = log.FieldByName("QRcvd").AsBoolean();
    // Only a note field of 1..5 names a User column; any other value leaves AutoComment at its
    // default.
    if (links_.QslNoteField >= 1 && links_.QslNoteField <= 5)
        data.AutoComment = log.FieldByName("User" + QString::number(links_.QslNoteField)).AsString();
    // Only the first line of Notes, with carriage returns removed: "a\r\nb" gives "a".
    data.NotesLine1 = log.FieldByName("Notes").AsString().section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    return data;
}

namespace {

// Flips one boolean field of the current record and returns its new value. There is nothing to
// flip when the log is inactive, empty or already editing or inserting. The record is posted and
// flushed before the refresh, so the refreshed view holds the new value. On a table error the edit
// is cancelled and nothing is returned.
std::optional<bool> ToggleFlag(TLogInterface& frame, const char* field)
{
    TTable& log = frame.Log();
    if (!log.Active() || log.State() != dsBrowse || log.IsEmpty())
        return std::nullopt;
    try {
        log.Edit();
        TField& flag = log.FieldByName(QString::fromLatin1(field));
        const bool value = !flag.AsBoolean();
        flag.SetAsBoolean(value);
        log.Post();
        log.FlushBuffers();
        log.Refresh();
        return value;
    } catch (const ETableError&) {
        log.Cancel();
        return std::nullopt;
    }
}

}  // namespace

std::optional<bool> TLogTrackerScan::ToggleQRcvd()
{
    return ToggleFlag(frame_, "QRcvd");
}

std::optional<bool> TLogTrackerScan::ToggleQSent()
{
    return ToggleFlag(frame_, "QSent");
}

// Counts the current record as paper-confirmed ('C') in each tracker it applies to, on its band
// and mode. Without trackers there is nothing to do and that counts as success; any std::exception
// gives false.
bool TLogTrackerScan::ReportQslReceived()
{
    IEntryTrackers* trackers = links_.Trackers;
    if (!trackers)
        return true;
    try {
        TTable& log = frame_.Log();
        const int band = BandNumberToCode(log.FieldByName("Band").AsInteger());
        const int mode = ModeTextToCode(log.FieldByName("Mode").AsString());
        const QChar c('C');
        auto update = [&](int tracker, const QString& key, const QString& key2 = {}) {
            trackers->SetControlsEnabled(tracker, true);
            trackers->UpdateQso(tracker, key, key2, band, mode, c, 0);
        };
        const int dxcc = log.FieldByName("DxccNumber").AsInteger();
        const QString state = log.FieldByName("State").AsString();
        const QString county = log.FieldByName("County").AsString();
        update(0, log.FieldByName("Country").AsString());
        // The state and county trackers are fed only for a US entity with a valid state; the
        // county tracker's state is selected before the county is updated.
        if (IsUsEntity(dxcc) && IsUsState(state)) {
            update(1, StateAbbrevToName(state));
            trackers->SelectCountyState(6, state);
            if (!county.isEmpty())
                update(6, county, state);
        }
        // A Japanese entity always updates tracker 7, even with an empty County; the US county
        // needs a non-empty one.
        if (IsJapaneseEntity(dxcc))
            update(7, county);
        const QString grid = log.FieldByName("Grid").AsString();
        // A grid counts only past three characters, an IOTA only at exactly six, and a zone only
        // when positive.
        if (grid.size() > 3)
            update(5, grid);
        const QString iota = log.FieldByName("IOTA").AsString();
        if (iota.size() == 6)
            update(4, iota);
        const int zone = log.FieldByName("CQ_Zone").AsInteger();
        if (zone > 0)
            update(2, QString::number(zone));
        const QString wpx = log.FieldByName("WPX").AsString();
        if (!wpx.isEmpty())
            update(3, wpx);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TLogTrackerScan::QueueNewBandModeQsls()
{
    TTable& log = frame_.Log();
    if (!log.Active())
        return;
    auto progress = MakeProgress(frame_);
    TProgressClose closeProgress{*progress};
    progress->Start(QStringLiteral("Scanning log for new band/modes"), log.RecordCount(), true);
    // The QSL list's controls are off for the walk and back on when this returns, whichever way it
    // leaves.
    struct TQslListHold {
        IQslList* list;
        explicit TQslListHold(IQslList* l) : list(l) { if (list) list->SetControlsEnabled(false); }
        ~TQslListHold() { if (list) list->SetControlsEnabled(true); }
    } hold(links_.QslList);
    bool complete = true;
    {
        // The handlers come back on at the end of this block, before ShowQsling is sent.
        THandlersOff off(frame_);
        // The records the log shows and which of them to queue, taken before any is changed: marking a
        // record sent can take it out of a filtered view (a search on QSL Sent), and a walk of the view
        // itself would then step over the record after it.
        std::vector<std::pair<std::int64_t, bool>> rows;
        rows.reserve(size_t(log.RecordCount()));
        TField& newBandMode = log.FieldByName("NewBandMode");
        TField& sent = log.FieldByName("QSent");
        TField& rcvd = log.FieldByName("QRcvd");
        // Walks the view as the user sees it, possibly filtered. Only new band/mode QSOs with
        // neither QSL sent nor received are marked for queueing.
        for (log.First(); !log.Eof(); log.Next())
            rows.emplace_back(log.CurrentRowId(), newBandMode.AsBoolean() && !sent.AsBoolean() && !rcvd.AsBoolean());
        // Records are then reached by row id in the unfiltered log; positions maps each row id to
        // its 1-based record number.
        frame_.WithoutFilter([&] {
            std::unordered_map<std::int64_t, int> positions;
            positions.reserve(size_t(log.RecordCount()));
            for (int r = 1; r <= log.RecordCount(); ++r)
                positions.emplace(log.RowIdAt(r), r);
            for (const auto& [row, queue] : rows) {
                // A row id no longer in the unfiltered log is skipped.
                if (const auto at = positions.find(row); queue && at != positions.end()) {
                    log.SetRecNo(at->second);
                    frame_.SendMsg(cmd::ToggleQslSent);
                }
                // The progress steps once per row taken from the view, queued or not, matching the
                // total given to Start (the view's record count).
                progress->StepIt();
                if (progress->Cancelled()) {
                    complete = false;
                    break;
                }
            }
        });
    }
    // The QSLing view is shown only when the walk was not cancelled.
    if (complete)
        frame_.SendMsg(cmd::ShowQsling);
}

bool TLogTrackerScan::RescanNewBandModes()
{
    TTable& log = frame_.Log();
    if (!log.Active())
        return false;
    // Without a rescan of tracker 0 the log is not touched.
    std::unique_ptr<ITrackerRescan> dx = links_.Scans ? links_.Scans->StartRescan(0) : nullptr;
    if (!dx) {
        ShowError(QStringLiteral("Unable to reset Dx Tracker file"));
        return false;
    }
    // Every record takes part, as in every whole-log reader.
    frame_.ClearFilter();
    auto progress = MakeProgress(frame_);
    TProgressClose closeProgress{*progress};
    progress->Start(QStringLiteral("Scanning Log for New Band/Modes"), log.RecordCount(), true);
    // The tracker's position is saved here and restored by TRestore.
    if (links_.Scans)
        links_.Scans->SavePosition(0);
    if (links_.Trackers)
        links_.Trackers->SetControlsEnabled(0, false);
    // TRestore is declared before the try, so it runs after the transaction and THandlersOff are
    // gone: the log refresh sees the committed or rolled-back records.
    struct TRestore {
        TLogTrackerScan& scan;
        ~TRestore()
        {
            scan.frame_.Log().Refresh();
            if (scan.links_.Scans)
                scan.links_.Scans->RestorePosition(0);
            if (scan.links_.Trackers)
                scan.links_.Trackers->SetControlsEnabled(0, true);
        }
    } restore{*this};

    QString error;
    try {
        THandlersOff off(frame_);
        // The record number is kept so a completed rescan returns to it; a cancel or error leaves
        // the cursor where TRestore's refresh puts it.
        const int remembered = log.RecNo();
        TTableTransaction walk(log);
        TField& band = log.FieldByName("Band");
        TField& mode = log.FieldByName("Mode");
        TField& country = log.FieldByName("Country");
        TField& newBandMode = log.FieldByName("NewBandMode");
        TField& qslRcvd = log.FieldByName("QRcvd");
        TField& lotwRcvd = log.FieldByName("LotwRcvd");
        for (log.First(); !log.Eof(); log.Next()) {
            const int bandCode = BandNumberToCode(band.AsInteger());
            const int modeCode = ModeTextToCode(mode.AsString());
            const QString name = country.AsString();
            log.Edit();
            // The status is read before this QSO is counted into the fresh copy, so NewBandMode
            // reflects only the records walked before it.
            newBandMode.SetAsBoolean(dx->GetStatus(name, bandCode, modeCode) == IEntryTrackers::Needed);
            dx->UpdateQso(name, bandCode, modeCode, QslLetter(qslRcvd.AsBoolean(), lotwRcvd.AsBoolean()));
            log.Post();
            progress->StepIt();
            if (progress->Cancelled())
                return false;  // the walk rolls back; the copy is dropped
        }
        // The tracker copy is committed before the log. If it fails, returning leaves the walk
        // uncommitted, so the log's changes roll back as well.
        if (!dx->Commit(&error)) {
            ShowError("Unable to reset Dx Tracker file\n" + error);
            return false;
        }
        walk.Commit();
        if (remembered > 0)
            log.SetRecNo(remembered);
        return true;
    } catch (const ETableError& e) {
        // A pending edit is cancelled before the error message is shown below.
        if (log.State() == dsEdit)
            log.Cancel();
        error = e.Message();
    }
    ShowError("The log could not be rescanned for new band/modes: " + error);
    return false;
}

// Moves each applicable tracker to the current record's entity; it does nothing without trackers,
// scans or a non-empty active log.
void TLogTrackerScan::UpdateTrackerStatus()
{
    IEntryTrackers* trackers = links_.Trackers;
    ILogTrackerScans* scans = links_.Scans;
    TTable& log = frame_.Log();
    if (!trackers || !scans || !log.Active() || log.IsEmpty())
        return;
    auto locate = [&](int tracker, const QString& key, const QString& key2 = {}) {
        trackers->SetControlsEnabled(tracker, true);
        scans->LocateEntity(tracker, key, key2, 0);
    };
    try {
        const QString country = log.FieldByName("Country").AsString();
        if (!country.isEmpty())
            locate(0, country);
        const QString state = log.FieldByName("State").AsString();
        // Here any two-character state locates tracker 1; the county tracker still needs IsUsState
        // below.
        if (state.size() == 2) {
            locate(1, StateAbbrevToName(state));
            trackers->SelectCountyState(6, state);
        }
        const QString wpx = log.FieldByName("WPX").AsString();
        if (!wpx.isEmpty())
            locate(3, wpx);
        const int zone = log.FieldByName("CQ_Zone").AsInteger();
        if (zone > 0)
            locate(2, QString::number(zone));
        const QString grid = log.FieldByName("Grid").AsString();
        if (grid.size() > 3) {
            // The grid normaliser reports any length but 4 and 6; a stored 5-character square is simply
            // located by its first four here, without a message on every move.
            locate(5, grid.size() == 4 || grid.size() == 6 ? NormalizeGrid(grid) : grid.toUpper());
        }
        const QString iota = log.FieldByName("IOTA").AsString();
        if (iota.size() == 6)
            locate(4, iota);
        const int dxcc = log.FieldByName("DxccNumber").AsInteger();
        const QString county = log.FieldByName("County").AsString();
        // A US county needs a valid state and at least two characters. A Japanese county needs
        // only to be non-empty and goes to tracker 7 without a state.
        if (IsUsEntity(dxcc)) {
            if (IsUsState(state) && county.size() > 1)
                locate(6, county, state);
        } else if (IsJapaneseEntity(dxcc) && !county.isEmpty()) {
            locate(7, county);
        }
    } catch (const ETableError&) {
        // A record that cannot be read leaves the trackers where they were.
    }
}

bool TLogTrackerScan::ReadLogForTrackers(const std::vector<int>& kinds, std::vector<TTrackerLogLists>& lists,
                                         const QString& progressText)
{
    // One list per requested kind, in the same order, reset even when the log is inactive (then
    // false is returned).
    lists.assign(kinds.size(), TTrackerLogLists());
    TTable& log = frame_.Log();
    if (!log.Active())
        return false;
    frame_.ClearFilter();
    auto progress = MakeProgress(frame_);
    TProgressClose closeProgress{*progress};
    const int total = log.RecordCount();
    // The dialog is started without a cancel button, but Cancelled is still checked on every
    // record.
    progress->Start(progressText, total, false);
    THandlersOff off(frame_);
    for (TTrackerLogLists& l : lists)
        l.Qsos.reserve(size_t(total));
    // The column order must match the enum below, whose values index a record's values.
    const QStringList read{"Country", "State", "CQ_Zone", "WPX", "IOTA", "Grid", "DxccNumber", "County",
                           "Band", "Mode", "QRcvd", "LotwRcvd"};
    enum { cCountry, cState, cZone, cWpx, cIota, cGrid, cDxcc, cCounty, cBand, cMode, cQslRcvd, cLotwRcvd };
    // Each kind's key of each distinct text, and each mode text's code, is made once.
    TKeysOfTexts countries([](const QString& t) { return TLogKey{t, !t.isEmpty() && t != QLatin1String("UNKNOWN")}; });
    TKeysOfTexts stateNames([](const QString& t) {
        const QString name = StateAbbrevToName(t);
        return TLogKey{name, !name.isEmpty()};
    });
    TKeysOfTexts states([](const QString& t) { return TLogKey{t, IsUsState(t)}; });
    TKeysOfTexts prefixes([](const QString& t) { return TLogKey{t, !t.isEmpty()}; });
    TKeysOfTexts islands([](const QString& t) { return TLogKey{t, t.size() == 6}; });
    // The grid key is the square's first four characters upper-cased: "fn31pr" gives "FN31".
    // Shorter texts do not qualify.
    TKeysOfTexts squares([](const QString& t) { return TLogKey{t.left(4).toUpper(), t.size() >= 4}; });
    // Shared by kinds 6 and 7; NumberIn keeps their numbers apart by place.
    TKeysOfTexts counties([](const QString& t) { return TLogKey{t, t.size() >= 2}; });
    TKeysOfTexts modes([](const QString& t) { return TLogKey{QString(), false, ModeTextToCode(t)}; });
    // Zones come as integers, so their keys are cached by number; unordered_map nodes stay put, so
    // the pointer taken below stays valid.
    std::unordered_map<int, TLogKey> zones;
    bool complete = true;
    // One pass over the columns the trackers read; the cursor stays where it is.
    log.ForEachRecordValues(read, [&](const TTable::TRecordValues& qso) {
        int bandNumber = 0, modeCode = 0;
        QChar letter;
        bool shared = false;  // band, mode and letter are read once per record, when a kind wants them
        for (size_t k = 0; k < kinds.size(); ++k) {
            const TLogKey* key = nullptr;
            const TLogKey* keyState = nullptr;
            bool qualifies = false;
            // The kinds are tracker numbers 0..7; any other kind adds nothing to its list.
            switch (kinds[k]) {
            case 0:
                key = &countries.Of(qso.Text(cCountry));
                qualifies = key->Qualifies;
                break;
            case 1:
                key = &stateNames.Of(qso.Text(cState));
                qualifies = key->Qualifies;
                break;
            case 2: {
                const int z = qso.Integer(cZone);
                qualifies = z >= 1;
                if (qualifies) {
                    auto it = zones.find(z);
                    if (it == zones.end())
                        it = zones.emplace(z, TLogKey{QString::number(z), true}).first;
                    key = &it->second;
                }
                break;
            }
            case 3:
                key = &prefixes.Of(qso.Text(cWpx));
                qualifies = key->Qualifies;
                break;
            case 4:
                key = &islands.Of(qso.Text(cIota));
                qualifies = key->Qualifies;
                break;
            case 5:
                key = &squares.Of(qso.Text(cGrid));
                qualifies = key->Qualifies;
                break;
            case 6: {
                // US counties count only for a US entity, and only when both the state and the
                // county qualify.
                if (!IsUsEntity(qso.Integer(cDxcc)))
                    break;
                keyState = &states.Of(qso.Text(cState));
                key = &counties.Of(qso.Text(cCounty));
                qualifies = keyState->Qualifies && key->Qualifies;
                break;
            }
            case 7:
                qualifies = IsJapaneseEntity(qso.Integer(cDxcc));
                if (qualifies)
                    key = &counties.Of(qso.Text(cCounty));
                break;
            default: break;
            }
            // A record that does not qualify for a kind adds no entry to that kind's list, so list
            // sizes differ between kinds.
            if (!qualifies)
                continue;
            if (!shared) {
                bandNumber = qso.Integer(cBand);
                modeCode = modes.Of(qso.Text(cMode)).Code;
                letter = QslLetter(qso.Boolean(cQslRcvd), qso.Boolean(cLotwRcvd));
                shared = true;
            }
            TTrackerLogLists& list = lists[k];
            // Each entry holds the key's number, the state's number (0 without a state key), the
            // band number, the mode code and the QSL letter.
            list.Qsos.push_back({NumberIn(list, k, *key), keyState ? NumberIn(list, k, *keyState) : 0, bandNumber,
                                 modeCode, letter});
        }
        progress->StepIt();
        // The callback returns false once a cancel is seen, and the read then reports false.
        complete = !progress->Cancelled();
        return complete;
    });
    return complete;
}

}  // namespace vexta
