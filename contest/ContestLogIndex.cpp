#include "contest/ContestLogIndex.h"

#include "contest/ContestConfig.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"

#include <QSet>

#include <algorithm>

namespace vexta {

namespace {

bool IsBlankCall(const QString& call)
{
    return call.isEmpty() || call == IndexBlank;
}

}  // namespace

void TContestLogIndex::Clear()
{
    for (QStringList& list : lists_)
        list.clear();
    times_.clear();
    rowIds_.clear();
    bandCodes_.clear();
    qsos_.clear();
    byCutCall_.clear();
    callCounts_.clear();
    distinctCalls_.clear();
}

void TContestLogIndex::SetRow(int pos, const TIndexRow& row)
{
    lists_[ikCalls][pos] = row.Call;
    lists_[ikBands][pos] = row.Band;
    lists_[ikModes][pos] = row.Mode;
    lists_[ikSyncs][pos] = row.Sync;
    lists_[ikPoints][pos] = row.Points;
    lists_[ikMult1s][pos] = row.Mult1;
    lists_[ikMult2s][pos] = row.Mult2;
    times_[size_t(pos)] = row.Time;
    rowIds_[size_t(pos)] = row.RowId;
    bandCodes_[size_t(pos)] = row.BandCode;
    qsos_[size_t(pos)] = row.Qso;
}

void TContestLogIndex::Append(const TIndexRow& row)
{
    Insert(Count(), row);
}

void TContestLogIndex::Insert(int pos, const TIndexRow& row)
{
    pos = std::clamp(pos, 0, Count());
    const bool atEnd = pos == Count();
    for (QStringList& list : lists_)
        list.insert(pos, QString());
    times_.insert(times_.begin() + pos, 0.0);
    rowIds_.insert(rowIds_.begin() + pos, 0);
    bandCodes_.insert(bandCodes_.begin() + pos, 0);
    qsos_.insert(qsos_.begin() + pos, 0);
    SetRow(pos, row);
    // Appends keep every row number of the hashes; an insert before the end shifts them all.
    if (atEnd)
        AddToHashes(pos);
    else
        RebuildHashes();
}

void TContestLogIndex::Replace(int pos, const TIndexRow& row)
{
    if (pos < 0 || pos >= Count())
        return;
    RemoveFromHashes(pos);
    SetRow(pos, row);
    AddToHashes(pos);
}

void TContestLogIndex::Move(int from, int to, const TIndexRow& row)
{
    if (from < 0 || from >= Count())
        return;
    to = std::clamp(to, 0, Count() - 1);
    if (from == to) {
        Replace(from, row);
        return;
    }
    for (QStringList& list : lists_)
        list.move(from, to);
    auto move = [from, to](auto& v) {
        auto value = v[size_t(from)];
        v.erase(v.begin() + from);
        v.insert(v.begin() + to, value);
    };
    move(times_);
    move(rowIds_);
    move(bandCodes_);
    move(qsos_);
    SetRow(to, row);
    RebuildHashes();
}

void TContestLogIndex::Void(int pos)
{
    if (pos < 0 || pos >= Count())
        return;
    RemoveFromHashes(pos);
    for (int kind : {ikCalls, ikBands, ikModes, ikMult1s, ikMult2s})
        lists_[kind][pos] = IndexBlank;
    lists_[ikPoints][pos] = QStringLiteral("-1");
}

QString TContestLogIndex::Entry(int kind, int pos) const
{
    if (kind < 0 || kind >= IndexKindCount || pos < 0 || pos >= Count())
        return {};
    return lists_[kind][pos];
}

int TContestLogIndex::Find(int kind, const QString& text) const
{
    if (kind < 0 || kind >= IndexKindCount)
        return -1;
    if (kind == ikCalls) {
        const auto rows = byCutCall_.constFind(StripCallSuffix(text));
        if (rows == byCutCall_.constEnd())
            return -1;
        for (int pos : *rows)
            if (lists_[ikCalls][pos] == text)
                return pos;
        return -1;
    }
    return int(lists_[kind].indexOf(text));
}

std::int64_t TContestLogIndex::RowId(int pos) const
{
    return pos >= 0 && pos < Count() ? rowIds_[size_t(pos)] : 0;
}

int TContestLogIndex::PositionOfRowId(std::int64_t rowId, int hint) const
{
    if (hint >= 0 && hint < Count() && rowIds_[size_t(hint)] == rowId)
        return hint;
    const auto it = std::find(rowIds_.begin(), rowIds_.end(), rowId);
    return it == rowIds_.end() ? -1 : int(it - rowIds_.begin());
}

int TContestLogIndex::FindDupe(const QString& call, int band, int mode, const TContestConfig& config) const
{
    const std::vector<int> rows = DupeRows(call, band, mode, config);
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> TContestLogIndex::DupeRows(const QString& call, int band, int mode,
                                            const TContestConfig& config) const
{
    std::vector<int> found;
    const int rule = config.DupeRule;
    if (rule < 1 || rule > 4)
        return found;
    const auto rows = byCutCall_.constFind(StripCallSuffix(call));
    if (rows == byCutCall_.constEnd())
        return found;
    if (config.RttyAsCw && mode == mdRTTY)
        mode = mdCW;
    const QString bandText = BandCodeToNumberText(band);
    const QString modeText = ModeCodeToText(mode);
    for (int pos : *rows) {
        const bool sameBand = lists_[ikBands][pos] == bandText;
        QString logged = lists_[ikModes][pos];
        if (config.RttyAsCw && logged == u"RTTY")
            logged = QStringLiteral("CW");
        const bool sameMode = logged == modeText;
        if (rule == 1 || (rule == 2 && sameBand) || (rule == 3 && sameMode) || (rule == 4 && sameBand && sameMode))
            found.push_back(pos);
    }
    std::sort(found.begin(), found.end());
    return found;
}

void TContestLogIndex::FindPartials(const QString& text, QStringList& target) const
{
    QSet<QString> listed(target.cbegin(), target.cend());
    for (const QString& call : distinctCalls_) {
        if (callCounts_.value(call) > 0 && call.contains(text) && !listed.contains(call))
            target << call;
    }
}

int TContestLogIndex::FindLastCall(const QString& cutCall) const
{
    const auto rows = byCutCall_.constFind(cutCall);
    return rows == byCutCall_.constEnd() || rows->empty() ? -1 : rows->back();
}

int TContestLogIndex::LastQsoOnSlot(int slot) const
{
    for (int pos = Count() - 1; pos >= 0; --pos)
        if (BandCodeToContestIndex(bandCodes_[size_t(pos)]) == slot)
            return qsos_[size_t(pos)];
    return 0;
}

void TContestLogIndex::AddToHashes(int pos)
{
    const QString& call = lists_[ikCalls][pos];
    if (IsBlankCall(call))
        return;
    std::vector<int>& rows = byCutCall_[StripCallSuffix(call)];
    rows.insert(std::lower_bound(rows.begin(), rows.end(), pos), pos);
    auto count = callCounts_.find(call);
    if (count == callCounts_.end()) {
        callCounts_.insert(call, 1);
        distinctCalls_ << call;
    } else {
        ++*count;
    }
}

void TContestLogIndex::RemoveFromHashes(int pos)
{
    const QString& call = lists_[ikCalls][pos];
    if (IsBlankCall(call))
        return;
    const QString cut = StripCallSuffix(call);
    auto rows = byCutCall_.find(cut);
    if (rows != byCutCall_.end()) {
        auto it = std::lower_bound(rows->begin(), rows->end(), pos);
        if (it != rows->end() && *it == pos)
            rows->erase(it);
        if (rows->empty())
            byCutCall_.erase(rows);
    }
    auto count = callCounts_.find(call);
    if (count != callCounts_.end() && *count > 0)
        --*count;
}

void TContestLogIndex::RebuildHashes()
{
    byCutCall_.clear();
    callCounts_.clear();
    distinctCalls_.clear();
    for (int pos = 0; pos < Count(); ++pos)
        AddToHashes(pos);
}

}  // namespace vexta
