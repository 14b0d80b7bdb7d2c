// The in-memory index of a contest log: one entry per table row, in the table's key order, so that the
// checks of every keystroke (dupe, partials, last QSO of a call) never touch the table.
//
// Seven lists (calls, bands, modes, syncs, points, mult1s, mult2s), the QSO times, and per row the
// table's row id, band code, QSO number, zone text and NewMult / NewZone flags as stored. A voided row
// keeps its sync and points and has " " in the other five lists, so it never matches a call, band or
// mode. Beside the lists: each call cut at its suffix with its rows, and the distinct calls in the order
// they were first logged, so the dupe test looks at one call's rows and the partial search at each call
// once; the recount of a multiplier or zone reads the flags and zones here, not the table's rows. A row
// takes some 70 bytes: the texts of six lists and the zones are kept once each (a pool found by their
// UTF-8 bytes, so a load hands them without making a string of each), the syncs side by side in one
// buffer; 48 bytes of them its own (the row id in two halves). Once a sync is looked for (a log on a
// network), a count of the rows of each sync comes beside them, some 60 bytes a row more, made in one
// walk at that first look.
#pragma once

#include "contest/TextPool.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexta {

struct TContestConfig;

// The list kinds of GetIndexEntry / FindIndexEntry.
enum TIndexKind : int { ikCalls = 0, ikBands, ikModes, ikSyncs, ikPoints, ikMult1s, ikMult2s };
constexpr int IndexKindCount = 7;

// One row as the index keeps it.
struct TIndexRow {
    QString Call, Band, Mode, Sync, Points, Mult1, Mult2;  // the texts of the seven lists
    double Time = 0;            // date plus time as a day number
    std::int64_t RowId = 0;     // the table's row id
    std::uint8_t BandCode = 0;  // the row's band, also for a voided row
    int Qso = 0;
    QString Zone;             // the zone as the row holds it (empty for none)
    bool NewMult = false, NewZone = false;  // the row's flags as stored
};

// The same row with its texts as UTF-8 (valid for the call): what a load hands the index for every
// row of a log without making a string of each text.
struct TIndexRowView {
    std::string_view Call, Band, Mode, Sync, Points, Mult1, Mult2;
    double Time = 0;
    std::int64_t RowId = 0;
    std::uint8_t BandCode = 0;
    int Qso = 0;
    std::string_view Zone;
    bool NewMult = false, NewZone = false;
};

// The blank of a voided row's call, band, mode and multiplier entries.
inline const QString IndexBlank = QStringLiteral(" ");

class TContestLogIndex {
public:
    using TLists = std::array<QStringList, IndexKindCount>;

    TContestLogIndex();
    void Clear();
    void Reserve(int rows);  // room for that many rows (a load that knows its count)
    int Count() const { return int(rows_.size()); }

    void Append(const TIndexRow& row);
    void Append(const TIndexRowView& row);
    void Insert(int pos, const TIndexRow& row);
    void Insert(int pos, const TIndexRowView& row);
    void Replace(int pos, const TIndexRow& row);
    void Replace(int pos, const TIndexRowView& row);
    // Moves the entry at from to to (a row whose key changed), then replaces it.
    void Move(int from, int to, const TIndexRow& row);
    void Move(int from, int to, const TIndexRowView& row);
    void Void(int pos);  // call, band, mode and multipliers " ", points "-1"

    // The entry of a list at a 0-based row; empty outside the list.
    QString Entry(int kind, int pos) const;
    // First row whose entry equals text in the calls, syncs, mult1s or mult2s list; -1 when none.
    int Find(int kind, const QString& text) const;
    // The seven lists as texts, made anew on each call: for reports and checks, not for every keystroke.
    TLists Lists() const;
    QStringList List(int kind) const;
    const std::vector<double>& Times() const { return times_; }
    std::int64_t RowId(int pos) const;
    // Position of a row id, looked for at hint first; -1 when the index does not hold it.
    int PositionOfRowId(std::int64_t rowId, int hint) const;

    // Every list but the syncs keeps each different text once: a row holds the number of its text in
    // that pool. The walks of every row compare those numbers. TextId is -1 for the syncs and outside the
    // list; FindTextId is -1 for a text no row ever held.
    int TextId(int kind, int pos) const
    {
        if (kind < 0 || kind >= IndexKindCount || kind == ikSyncs || pos < 0 || pos >= Count())
            return -1;
        return rows_[size_t(pos)].text[size_t(Slot(kind))];
    }
    int FindTextId(const QString& text) const;
    const QString& PooledText(int id) const { return pool_.Text(id); }
    int BlankId() const { return 0; }
    int PoolSize() const { return pool_.Size(); }  // pool numbers are below it
    // The row's zone text, by its number in the pool (-1 outside the list), and its flags as stored.
    int ZoneId(int pos) const { return pos >= 0 && pos < Count() ? rows_[size_t(pos)].zone : -1; }
    bool NewMult(int pos) const { return pos >= 0 && pos < Count() && rows_[size_t(pos)].newMult; }
    bool NewZone(int pos) const { return pos >= 0 && pos < Count() && rows_[size_t(pos)].newZone; }
    // The rows whose call, cut at its suffix, is cutCall, ascending.
    const std::vector<int>& RowsOfCutCall(const QString& cutCall) const;

    // The first earlier row that makes the call a dupe under the configuration's DupeRule (the call
    // cut at its suffix; RTTY as CW when RttyAsCw); -1 when none.
    int FindDupe(const QString& call, int band, int mode, const TContestConfig& config) const;
    // Every row that FindDupe would weigh as a dupe of the call, in log order.
    std::vector<int> DupeRows(const QString& call, int band, int mode, const TContestConfig& config) const;
    // Adds each logged call that contains text and is not yet in target, in the order first logged.
    void FindPartials(const QString& text, QStringList& target) const;
    // The last row whose call, cut at its suffix, equals cutCall; -1 when none.
    int FindLastCall(const QString& cutCall) const;
    // The QSO number of the last row on a ContestBandIndex slot; 0 when none.
    int LastQsoOnSlot(int slot) const;
    // The highest of the serials of each band's last QSO, in one walk back.
    int HighestLastQsoOfTheSlots() const;
    // The highest QSO number of any row, voided ones with them (their numbers went out); 0 when none.
    int HighestQso() const;

private:
    // Pool numbers of call, band, mode, points, mult1 and mult2 (the kinds but the syncs, in order).
    static constexpr int kPooledKinds = IndexKindCount - 1;
    // Every member is 4-byte aligned (the row id in two halves), so a row is 48 bytes, with no padding.
    struct TRow {
        std::array<std::int32_t, kPooledKinds> text{};
        std::uint32_t syncAt = 0;         // the sync: block number and offset in it
        std::uint32_t syncSize : 22 = 0;  // its length (at most a block)
        std::uint32_t newMult : 1 = 0, newZone : 1 = 0;  // the row's flags as stored
        std::uint32_t bandCode : 8 = 0;
        std::int32_t qso = 0;
        std::int32_t zone = 0;  // pool number of the zone text
        std::uint32_t rowIdLow = 0, rowIdHigh = 0;

        std::int64_t RowId() const { return std::int64_t(std::uint64_t(rowIdHigh) << 32 | rowIdLow); }
        void SetRowId(std::int64_t id)
        {
            rowIdLow = std::uint32_t(std::uint64_t(id));
            rowIdHigh = std::uint32_t(std::uint64_t(id) >> 32);
        }
    };
    static_assert(sizeof(TRow) == 48);
    static int Slot(int kind) { return kind < ikSyncs ? kind : kind - 1; }

    int Intern(std::string_view utf8);
    int CutIdOf(int callId);
    std::string_view SyncOf(const TRow& row) const;
    void SetSync(TRow& row, std::string_view sync);
    void AddToHashes(int pos);
    void RemoveFromHashes(int pos);
    void RebuildHashes();
    void SetRow(int pos, const TIndexRowView& row);

    std::vector<TRow> rows_;
    std::vector<double> times_;
    // Every row's sync as UTF-8, one after the other in blocks of kSyncBlock bytes (a sync never spans
    // two): the store grows without copying what it holds.
    static constexpr std::uint32_t kSyncBlockBits = 20, kSyncBlock = 1u << kSyncBlockBits;
    static_assert(kSyncBlock < 1u << 24, "a sync's length fits its row");
    std::vector<std::unique_ptr<char[]>> syncBlocks_;
    std::uint32_t syncUsed_ = kSyncBlock;  // bytes used of the last block

    // The pool: each text once (the blank first), and per number, for the calls, the number of its cut
    // call, the rows of that cut call and the rows holding the call now.
    TTextPool pool_;
    std::vector<std::int32_t> cutOf_;  // -1 while not yet cut
    std::vector<std::vector<int>> rowsOfCut_;
    std::vector<int> callCounts_;  // -1 while never logged
    // Calls in the order first logged; a call stays when its count drops to 0 and is skipped then.
    std::vector<int> distinctCalls_;
    std::array<int, kPooledKinds> lastIds_{};  // per list, the number its last row set took
    // How many rows hold each sync: counted at the first look for a sync (a log never on a network
    // never pays for it) and kept from then on, so a sync no row holds (each QSO new to the log) is told
    // without a walk of every row.
    mutable std::unordered_map<std::string_view, int> syncCounts_;
    mutable bool syncsCounted_ = false;
    void CountSyncs() const;
    mutable int highestQso_ = -1;  // -1 while not known
};

}  // namespace vexta
