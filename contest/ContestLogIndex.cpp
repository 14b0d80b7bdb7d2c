/*
 * Keeps an in-memory copy of the contest log, one row per QSO in log order, and answers searches
 * on it without reading the table. Each row's call, band, mode, points, mult and zone texts are
 * interned in a pool as integer ids, and sync texts are packed into fixed-size character blocks.
 * For every call with its suffix cut, a sorted list of row positions serves the dupe test, the
 * call search and the last-QSO lookup. A count for each call id serves the partial search. Callers
 * change rows only through Insert, Append, Replace, Move and Void, which keep these lists in step;
 * sync counts and the highest QSO number are caches built on first use and then kept current or
 * marked stale.
 */
#include "contest/ContestLogIndex.h"

#include "contest/ContestConfig.h"
#include "contest/ContestLogFields.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace vexta {

namespace {

// Blank calls, empty or IndexBlank, are never entered in the call lists or the call counts.
bool IsBlankCall(const QString& call)
{
    return call.isEmpty() || call == IndexBlank;
}

// A lasting empty list, so RowsOfCutCall can return a reference for a call the pool has never
// seen.
const std::vector<int>& NoIndexRows()
{
    static const std::vector<int> none;
    return none;
}

// A text's UTF-8 bytes: short ASCII on the stack, anything else in a byte array.
class TUtf8Of {
public:
    // Texts of up to 64 characters that are all ASCII are copied byte for byte onto the stack. At
    // the first non-ASCII character, or for a longer text, the copy falls back to toUtf8. The view
    // points into this object, so it is valid only while the object lives.
    explicit TUtf8Of(QStringView text)
    {
        const qsizetype n = text.size();
        qsizetype i = 0;
        if (n <= qsizetype(sizeof ascii_))
            for (; i < n && text[i].unicode() < 0x80; ++i)
                ascii_[i] = char(text[i].unicode());
        // An empty text also ends here, with an empty view; a text longer than the buffer skips
        // the loop, so i stays 0 and it takes the byte-array branch.
        if (i == n) {
            view_ = std::string_view(ascii_, size_t(n));
        } else {
            bytes_ = text.toUtf8();
            view_ = std::string_view(bytes_.constData(), size_t(bytes_.size()));
        }
    }
    std::string_view View() const { return view_; }

private:
    char ascii_[64];
    QByteArray bytes_;
    std::string_view view_;
};

// A row's texts as the views of their UTF-8 bytes, held while the row is set.
struct TIndexRowBytes {
    // Each view points into its TUtf8Of member. The overloads below pass the view of a temporary,
    // which lasts to the end of the call it is given to.
    explicit TIndexRowBytes(const TIndexRow& row)
        : call(row.Call), band(row.Band), mode(row.Mode), sync(row.Sync), points(row.Points), mult1(row.Mult1),
          mult2(row.Mult2), zone(row.Zone)
    {
        view.Call = call.View();
        view.Band = band.View();
        view.Mode = mode.View();
        view.Sync = sync.View();
        view.Points = points.View();
        view.Mult1 = mult1.View();
        view.Mult2 = mult2.View();
        view.Zone = zone.View();
        view.Time = row.Time;
        view.RowId = row.RowId;
        view.BandCode = row.BandCode;
        view.Qso = row.Qso;
        view.NewMult = row.NewMult;
        view.NewZone = row.NewZone;
    }
    TUtf8Of call, band, mode, sync, points, mult1, mult2, zone;
    TIndexRowView view;
};

}  // namespace

TContestLogIndex::TContestLogIndex()
{
    Clear();
}

// Intern(" ") must be the first text pooled so that it gets id 0, the blank id. lastIds_ starts at
// that id, so the first SetRow compares each text against the blank.
void TContestLogIndex::Clear()
{
    rows_ = {};
    times_ = {};
    syncBlocks_.clear();
    // A full pretend block makes the first non-empty sync open a block. An empty sync never
    // reaches the copy, because SetSync returns early when a new row's empty sync equals the empty
    // text.
    syncUsed_ = kSyncBlock;
    pool_.Clear();
    cutOf_.clear();
    rowsOfCut_.clear();
    callCounts_.clear();
    distinctCalls_.clear();
    syncCounts_.clear();
    syncsCounted_ = false;
    highestQso_ = -1;
    Intern(" ");  // number 0: BlankId
    lastIds_.fill(BlankId());
}

void TContestLogIndex::Reserve(int rows)
{
    rows_.reserve(size_t(std::max(rows, 0)));
    times_.reserve(size_t(std::max(rows, 0)));
}

// A new text gets the next id, equal to the old pool size. The per-id vectors grow with it, so
// they can always be indexed by any id; -1 marks a cut not yet worked out or a call never counted.
int TContestLogIndex::Intern(std::string_view utf8)
{
    const int size = pool_.Size();
    const int id = pool_.Add(utf8);
    if (id == size) {
        cutOf_.push_back(-1);
        rowsOfCut_.emplace_back();
        callCounts_.push_back(-1);
    }
    return id;
}

// The cut is found once per call id and then cached. Interning it may grow cutOf_, so the element
// is indexed again rather than held by reference.
int TContestLogIndex::CutIdOf(int callId)
{
    if (cutOf_[size_t(callId)] < 0) {
        const int cut = Intern(TUtf8Of(StripCallSuffix(pool_.Text(callId))).View());
        cutOf_[size_t(callId)] = cut;
    }
    return cutOf_[size_t(callId)];
}

// syncAt holds the block number shifted up by kSyncBlockBits, with the offset in the block masked
// by kSyncBlock - 1.
std::string_view TContestLogIndex::SyncOf(const TRow& row) const
{
    if (row.syncSize == 0)
        return {};
    const char* block = syncBlocks_[row.syncAt >> kSyncBlockBits].get();
    return std::string_view(block + (row.syncAt & (kSyncBlock - 1)), row.syncSize);
}

// An unchanged sync returns at once. Otherwise the text is copied to a new place, and the bytes of
// the replaced sync stay unused in their block. Once counts exist, the old text's count drops, and
// its entry is erased at zero, before the new one is counted.
void TContestLogIndex::SetSync(TRow& row, std::string_view sync)
{
    // A sync is 20 characters at most; a longer text from a foreign file is kept as far as a block goes.
    const std::string_view text = sync.substr(0, kSyncBlock);
    if (SyncOf(row) == text)
        return;
    if (syncsCounted_ && row.syncSize > 0) {
        const auto counted = syncCounts_.find(SyncOf(row));
        if (counted != syncCounts_.end() && --counted->second <= 0)
            syncCounts_.erase(counted);
    }
    // A sync never spans two blocks: if 12 bytes must go where 10 remain, a new block starts and
    // the 10 bytes are left unused.
    if (syncUsed_ + text.size() > kSyncBlock) {
        syncBlocks_.push_back(std::make_unique<char[]>(kSyncBlock));
        syncUsed_ = 0;
    }
    std::copy(text.begin(), text.end(), syncBlocks_.back().get() + syncUsed_);
    row.syncAt = std::uint32_t((syncBlocks_.size() - 1) << kSyncBlockBits) | syncUsed_;
    row.syncSize = std::uint32_t(text.size());
    syncUsed_ += std::uint32_t(text.size());
    if (syncsCounted_ && row.syncSize > 0)
        ++syncCounts_[SyncOf(row)];
}

// Built on the first sync search; from then on SetSync keeps it current until Clear.
void TContestLogIndex::CountSyncs() const
{
    syncCounts_.clear();
    syncCounts_.reserve(rows_.size());
    for (const TRow& row : rows_)
        if (row.syncSize > 0)
            ++syncCounts_[SyncOf(row)];
    syncsCounted_ = true;
}

// Fills the data of row pos but leaves the call lists alone; each caller removes or adds the row
// around it. lastIds_ keeps each slot's previous id, so a repeated band or mode costs a byte
// compare instead of a pool lookup.
void TContestLogIndex::SetRow(int pos, const TIndexRowView& row)
{
    TRow& r = rows_[size_t(pos)];
    const std::string_view texts[kPooledKinds] = {row.Call, row.Band, row.Mode, row.Points, row.Mult1, row.Mult2};
    for (int slot = 0; slot < kPooledKinds; ++slot) {
        // A list repeats its text row after row (a band, a mode, the points): compared before looked up.
        int& last = lastIds_[size_t(slot)];
        if (pool_.Utf8(last) != texts[slot])
            last = Intern(texts[slot]);
        r.text[size_t(slot)] = last;
    }
    SetSync(r, row.Sync);
    r.SetRowId(row.RowId);
    r.bandCode = row.BandCode;
    // A valid cached highest is kept exact where possible. If row r held 120 and is edited to 118,
    // the cache becomes -1 and HighestQso rescans; edited to 130, it becomes 130.
    if (highestQso_ >= 0)
        highestQso_ = r.qso == highestQso_ && row.Qso < r.qso ? -1 : std::max(highestQso_, row.Qso);
    r.qso = row.Qso;
    r.zone = Intern(row.Zone);
    r.newMult = row.NewMult;
    r.newZone = row.NewZone;
    times_[size_t(pos)] = row.Time;
}

// Each TIndexRow overload converts the QStrings to UTF-8 views and calls the matching view
// overload.
void TContestLogIndex::Append(const TIndexRow& row)
{
    Append(TIndexRowBytes(row).view);
}

void TContestLogIndex::Append(const TIndexRowView& row)
{
    Insert(Count(), row);
}

void TContestLogIndex::Insert(int pos, const TIndexRow& row)
{
    Insert(pos, TIndexRowBytes(row).view);
}

// pos is clamped: -5 inserts at 0, and anything past the end appends. rows_ and times_ always grow
// together, so a position means the same row in both.
void TContestLogIndex::Insert(int pos, const TIndexRowView& row)
{
    pos = std::clamp(pos, 0, Count());
    const bool atEnd = pos == Count();
    rows_.insert(rows_.begin() + pos, TRow{});
    times_.insert(times_.begin() + pos, 0.0);
    SetRow(pos, row);
    // Appends keep every row number of the call lists; an insert before the end shifts them all.
    if (atEnd)
        AddToHashes(pos);
    else
        RebuildHashes();
}

void TContestLogIndex::Replace(int pos, const TIndexRow& row)
{
    Replace(pos, TIndexRowBytes(row).view);
}

// Out-of-range positions are ignored. The row leaves its old call's list before it is overwritten
// and joins the new call's list afterwards, and no other position changes.
void TContestLogIndex::Replace(int pos, const TIndexRowView& row)
{
    if (pos < 0 || pos >= Count())
        return;
    RemoveFromHashes(pos);
    SetRow(pos, row);
    AddToHashes(pos);
}

void TContestLogIndex::Move(int from, int to, const TIndexRow& row)
{
    Move(from, to, TIndexRowBytes(row).view);
}

// Moving from 2 to 5 rotates rows 3 to 5 down to 2 to 4 and places the moved row at 5, where it is
// then overwritten. Every stored position in between changes, so the call lists are rebuilt.
void TContestLogIndex::Move(int from, int to, const TIndexRowView& row)
{
    if (from < 0 || from >= Count())
        return;
    to = std::clamp(to, 0, Count() - 1);
    if (from == to) {
        Replace(from, row);
        return;
    }
    auto move = [from, to](auto& v) {
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    move(rows_);
    move(times_);
    SetRow(to, row);
    RebuildHashes();
}

// The row stays, so later positions do not shift. It leaves the call lists under its old call
// first; afterwards its texts are blank and its points read "-1", while its sync, zone and time
// are kept.
void TContestLogIndex::Void(int pos)
{
    if (pos < 0 || pos >= Count())
        return;
    RemoveFromHashes(pos);
    TRow& r = rows_[size_t(pos)];
    for (int kind : {ikCalls, ikBands, ikModes, ikMult1s, ikMult2s})
        r.text[size_t(Slot(kind))] = BlankId();
    r.text[size_t(Slot(ikPoints))] = Intern("-1");
}

// An unknown kind or a position out of range gives an empty string.
QString TContestLogIndex::Entry(int kind, int pos) const
{
    if (kind < 0 || kind >= IndexKindCount || pos < 0 || pos >= Count())
        return {};
    const TRow& r = rows_[size_t(pos)];
    if (kind == ikSyncs) {
        const std::string_view sync = SyncOf(r);
        return QString::fromUtf8(sync.data(), qsizetype(sync.size()));
    }
    return pool_.Text(r.text[size_t(Slot(kind))]);
}

// -1 when the text was never pooled, which lets Find answer without scanning any row.
int TContestLogIndex::FindTextId(const QString& text) const
{
    return pool_.Find(TUtf8Of(text).View());
}

QStringList TContestLogIndex::List(int kind) const
{
    QStringList list;
    if (kind < 0 || kind >= IndexKindCount)
        return list;
    list.reserve(Count());
    for (int pos = 0; pos < Count(); ++pos)
        list << Entry(kind, pos);
    return list;
}

TContestLogIndex::TLists TContestLogIndex::Lists() const
{
    TLists lists;
    for (int kind = 0; kind < IndexKindCount; ++kind)
        lists[size_t(kind)] = List(kind);
    return lists;
}

// An empty sync skips the counts and takes the first row whose sync is empty. A call is looked up
// only among the rows of its cut call, and the first of those, the lowest position, is returned.
// Other kinds are found by a scan from the top.
int TContestLogIndex::Find(int kind, const QString& text) const
{
    if (kind < 0 || kind >= IndexKindCount)
        return -1;
    if (kind == ikSyncs) {
        const TUtf8Of utf8(text);
        const std::string_view wanted = utf8.View();
        if (!wanted.empty()) {
            if (!syncsCounted_)
                CountSyncs();
            const auto counted = syncCounts_.find(wanted);
            if (counted == syncCounts_.end())
                return -1;
            // One row holds it, most often one of the last (a QSO just logged or received).
            if (counted->second == 1) {
                for (int pos = Count() - 1; pos >= 0; --pos)
                    if (SyncOf(rows_[size_t(pos)]) == wanted)
                        return pos;
                return -1;
            }
        }
        for (int pos = 0; pos < Count(); ++pos)
            if (SyncOf(rows_[size_t(pos)]) == wanted)
                return pos;
        return -1;
    }
    const int id = FindTextId(text);
    if (id < 0)
        return -1;
    const size_t slot = size_t(Slot(kind));
    if (kind == ikCalls) {
        for (int pos : RowsOfCutCall(StripCallSuffix(text)))
            if (rows_[size_t(pos)].text[slot] == id)
                return pos;
        return -1;
    }
    for (int pos = 0; pos < Count(); ++pos)
        if (rows_[size_t(pos)].text[slot] == id)
            return pos;
    return -1;
}

// 0 for a position out of range.
std::int64_t TContestLogIndex::RowId(int pos) const
{
    return pos >= 0 && pos < Count() ? rows_[size_t(pos)].RowId() : 0;
}

// The hint is tried first, so a caller that knows the position avoids the scan; -1 when no row has
// that id.
int TContestLogIndex::PositionOfRowId(std::int64_t rowId, int hint) const
{
    if (hint >= 0 && hint < Count() && rows_[size_t(hint)].RowId() == rowId)
        return hint;
    const auto it = std::find_if(rows_.begin(), rows_.end(), [rowId](const TRow& r) { return r.RowId() == rowId; });
    return it == rows_.end() ? -1 : int(it - rows_.begin());
}

// Expects a call already cut; the reference is valid until the index next changes.
const std::vector<int>& TContestLogIndex::RowsOfCutCall(const QString& cutCall) const
{
    const int id = FindTextId(cutCall);
    return id < 0 ? NoIndexRows() : rowsOfCut_[size_t(id)];
}

// The earliest dupe position, or -1 when there is none.
int TContestLogIndex::FindDupe(const QString& call, int band, int mode, const TContestConfig& config) const
{
    const std::vector<int> rows = DupeRows(call, band, mode, config);
    return rows.empty() ? -1 : rows.front();
}

// Rule 1 matches any row of the call, 2 the same band, 3 the same mode, 4 both; any other rule
// finds no dupes. With RttyAsCw, the asked mode and a logged "RTTY" both compare as CW, so rule 4
// counts an RTTY QSO on the same band as a dupe of a CW one. Positions come back in ascending
// order.
std::vector<int> TContestLogIndex::DupeRows(const QString& call, int band, int mode,
                                            const TContestConfig& config) const
{
    std::vector<int> found;
    const int rule = config.DupeRule;
    if (rule < 1 || rule > 4)
        return found;
    const std::vector<int>& rows = RowsOfCutCall(StripCallSuffix(call));
    if (rows.empty())
        return found;
    if (config.RttyAsCw && mode == mdRTTY)
        mode = mdCW;
    const QString bandText = BandCodeToNumberText(band);
    const QString modeText = IndexModeOf(mode);
    for (int pos : rows) {
        const TRow& r = rows_[size_t(pos)];
        const bool sameBand = pool_.Text(r.text[size_t(Slot(ikBands))]) == bandText;
        const QString* logged = &pool_.Text(r.text[size_t(Slot(ikModes))]);
        static const QString cw = QStringLiteral("CW");
        if (config.RttyAsCw && *logged == u"RTTY")
            logged = &cw;
        const bool sameMode = *logged == modeText;
        if (rule == 1 || (rule == 2 && sameBand) || (rule == 3 && sameMode) || (rule == 4 && sameBand && sameMode))
            found.push_back(pos);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Matches any part of a full call, case-sensitively, in the order the calls were first logged. A
// call whose rows were all voided or replaced keeps a count of 0 and is skipped; texts already in
// target are not repeated.
void TContestLogIndex::FindPartials(const QString& text, QStringList& target) const
{
    QSet<QString> listed(target.cbegin(), target.cend());
    for (int id : distinctCalls_) {
        const QString& call = pool_.Text(id);
        if (callCounts_[size_t(id)] > 0 && call.contains(text) && !listed.contains(call))
            target << call;
    }
}

// The call list is sorted, so its back is the latest row; -1 when the call was not worked.
int TContestLogIndex::FindLastCall(const QString& cutCall) const
{
    const std::vector<int>& rows = RowsOfCutCall(cutCall);
    return rows.empty() ? -1 : rows.back();
}

// Scans from the newest row; 0 when no row is on that slot.
int TContestLogIndex::LastQsoOnSlot(int slot) const
{
    for (int pos = Count() - 1; pos >= 0; --pos)
        if (BandCodeToContestIndex(rows_[size_t(pos)].bandCode) == slot)
            return rows_[size_t(pos)].qso;
    return 0;
}

// Going back from the end, the first row met on each slot is that slot's last QSO, and the result
// is the highest of those numbers: slot 3 ending at 40 and slot 5 at 55 give 55. The walk stops
// once all 18 slots are seen; band codes outside them are clamped to slot 0 or 17.
int TContestLogIndex::HighestLastQsoOfTheSlots() const
{
    // A row's slot by its band code, worked out once per code.
    std::array<std::int8_t, 256> slotOf;
    slotOf.fill(-1);
    std::array<bool, 18> seen{};
    int slotsSeen = 0, highest = 0;
    for (int pos = Count() - 1; pos >= 0 && slotsSeen < int(seen.size()); --pos) {
        const TRow& row = rows_[size_t(pos)];
        std::int8_t& slot = slotOf[row.bandCode];
        if (slot < 0)
            slot = std::int8_t(std::clamp(BandCodeToContestIndex(int(row.bandCode)), 0, int(seen.size()) - 1));
        if (seen[size_t(slot)])
            continue;
        seen[size_t(slot)] = true;
        ++slotsSeen;
        highest = std::max(highest, row.qso);
    }
    return highest;
}

// -1 marks the cache stale, and a full scan then refreshes it; an empty log gives 0.
int TContestLogIndex::HighestQso() const
{
    if (highestQso_ < 0) {
        int highest = 0;
        for (const TRow& r : rows_)
            highest = std::max(highest, r.qso);
        highestQso_ = highest;
    }
    return highestQso_;
}

// Positions stay sorted: an append just pushes back, and a row placed earlier is inserted at its
// place. A count of -1 means the call is new, so it is listed in distinctCalls_ once.
void TContestLogIndex::AddToHashes(int pos)
{
    const int callId = rows_[size_t(pos)].text[size_t(Slot(ikCalls))];
    if (IsBlankCall(pool_.Text(callId)))
        return;
    const int cut = CutIdOf(callId);  // may grow the pool: no reference into it is held across
    std::vector<int>& rows = rowsOfCut_[size_t(cut)];
    if (rows.empty() || rows.back() < pos)
        rows.push_back(pos);
    else
        rows.insert(std::lower_bound(rows.begin(), rows.end(), pos), pos);
    int& count = callCounts_[size_t(callId)];
    if (count < 0) {
        count = 1;
        distinctCalls_.push_back(callId);
    } else {
        ++count;
    }
}

// The count stops at 0 rather than -1, so the call stays in distinctCalls_ and is not listed twice
// if it comes back.
void TContestLogIndex::RemoveFromHashes(int pos)
{
    const int callId = rows_[size_t(pos)].text[size_t(Slot(ikCalls))];
    if (IsBlankCall(pool_.Text(callId)))
        return;
    std::vector<int>& rows = rowsOfCut_[size_t(CutIdOf(callId))];
    auto it = std::lower_bound(rows.begin(), rows.end(), pos);
    if (it != rows.end() && *it == pos)
        rows.erase(it);
    int& count = callCounts_[size_t(callId)];
    if (count > 0)
        --count;
}

// Counts go back to -1 so distinctCalls_ is refilled without duplicates; the cut cache stays valid
// because ids do not change.
void TContestLogIndex::RebuildHashes()
{
    for (std::vector<int>& rows : rowsOfCut_)
        rows.clear();
    std::fill(callCounts_.begin(), callCounts_.end(), -1);
    distinctCalls_.clear();
    for (int pos = 0; pos < Count(); ++pos)
        AddToHashes(pos);
}

}  // namespace vexta
