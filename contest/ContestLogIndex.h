// The in-memory index of a contest log: one entry per table row, in the table's key order, so that the
// checks of every keystroke (dupe, partials, last QSO of a call) never touch the table.
//
// Seven lists (calls, bands, modes, syncs, points, mult1s, mult2s), the QSO times, and per row the
// table's row id, band code and QSO number. A voided row keeps its sync and points and has " " in the
// other five lists, so it never matches a call, band or mode. Beside the lists: a hash from each call cut
// at its suffix to its rows, and the distinct calls in the order they were first logged, so the dupe test
// looks at one call's rows and the partial search at each call once.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace vexta {

struct TContestConfig;

// The list kinds of GetIndexEntry / FindIndexEntry.
enum TIndexKind : int { ikCalls = 0, ikBands, ikModes, ikSyncs, ikPoints, ikMult1s, ikMult2s };
constexpr int IndexKindCount = 7;

// One row as the index keeps it.
struct TIndexRow {
    QString Call, Band, Mode, Sync, Points, Mult1, Mult2;  // the texts of the seven lists
    double Time = 0;          // date plus time as a day number
    std::int64_t RowId = 0;   // the table's row id
    int BandCode = 0;         // the row's band, also for a voided row
    int Qso = 0;
};

// The blank of a voided row's call, band, mode and multiplier entries.
inline const QString IndexBlank = QStringLiteral(" ");

class TContestLogIndex {
public:
    using TLists = std::array<QStringList, IndexKindCount>;

    void Clear();
    int Count() const { return int(lists_[ikCalls].size()); }

    void Append(const TIndexRow& row);
    void Insert(int pos, const TIndexRow& row);
    void Replace(int pos, const TIndexRow& row);
    // Moves the entry at from to to (a row whose key changed), then replaces it.
    void Move(int from, int to, const TIndexRow& row);
    void Void(int pos);  // call, band, mode and multipliers " ", points "-1"

    // The entry of a list at a 0-based row; empty outside the list.
    QString Entry(int kind, int pos) const;
    // First row whose entry equals text in the calls, syncs, mult1s or mult2s list; -1 when none.
    int Find(int kind, const QString& text) const;
    const TLists& Lists() const { return lists_; }
    const std::vector<double>& Times() const { return times_; }
    std::int64_t RowId(int pos) const;
    // Position of a row id, looked for at hint first; -1 when the index does not hold it.
    int PositionOfRowId(std::int64_t rowId, int hint) const;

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

private:
    void AddToHashes(int pos);
    void RemoveFromHashes(int pos);
    void RebuildHashes();
    void SetRow(int pos, const TIndexRow& row);

    TLists lists_;
    std::vector<double> times_;
    std::vector<std::int64_t> rowIds_;
    std::vector<int> bandCodes_;
    std::vector<int> qsos_;

    // Cut call -> its rows, ascending.
    QHash<QString, std::vector<int>> byCutCall_;
    // Logged call -> rows holding it now; a call's place in distinctCalls_ stays when its count drops
    // to 0 and it is skipped then.
    QHash<QString, int> callCounts_;
    QStringList distinctCalls_;
};

}  // namespace vexta
