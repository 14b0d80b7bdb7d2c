/*
 * Keeps a view's row ids in one of three forms: runs of consecutive ids, each a first id and its
 * first position, or a list of four-byte or eight-byte ids. Runs turn into a list once they cost
 * more than it would, and a four-byte list widens when an id does not fit, so only clear or
 * AssignRange bring back runs. Reads of runs go through RunAt, which remembers the last run read,
 * and every change bumps the version.
 */
#include "platform/TableRowIds.h"

#include <algorithm>
#include <limits>

namespace vexta {

namespace {

bool FitsFourBytes(std::int64_t id)
{
    return id >= 0 && id <= std::int64_t(std::numeric_limits<std::uint32_t>::max());
}

// How far id lies past first, when it does (ids of one run: no overflow).
bool IdAtOrPast(std::int64_t id, std::int64_t first, std::uint64_t& distance)
{
    if (id < first)
        return false;
    // Unsigned arithmetic gives the exact distance even when first is negative and id large, where
    // a signed difference could overflow.
    distance = std::uint64_t(id) - std::uint64_t(first);
    return true;
}

}  // namespace

std::size_t TTableRowIds::RunAt(std::size_t pos) const
{
    // lastRun_ may be stale after runs were added or removed, so the checks confirm the run holds
    // pos; a pass in order finds pos there or in the next run.
    const std::size_t r = lastRun_;
    if (r < runs_.size() && runs_[r].Start <= pos) {
        if (pos < RunEnd(r))
            return r;
        if (r + 1 < runs_.size() && pos < RunEnd(r + 1))
            return lastRun_ = r + 1;
    }
    // The first run starting after pos, so the one before holds it: starts 0, 5, 9 and pos 7 give
    // run 1.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), pos,
                                        [](std::size_t p, const TRun& run) { return p < run.Start; });
    return lastRun_ = std::size_t(after - runs_.begin()) - 1;
}

std::int64_t TTableRowIds::operator[](std::size_t pos) const
{
    switch (form_) {
    case TForm::Runs: {
        const TRun& run = runs_[RunAt(pos)];
        return run.First + std::int64_t(pos - run.Start);
    }
    case TForm::Narrow: return narrow_[pos];
    case TForm::Wide: break;
    }
    return wide_[pos];
}

void TTableRowIds::clear()
{
    ++version_;
    form_ = TForm::Runs;
    size_ = 0;
    runs_ = {};
    narrow_ = {};
    wide_ = {};
    lastRun_ = 0;
}

void TTableRowIds::AssignRange(std::int64_t first, std::size_t count)
{
    clear();
    if (count == 0)
        return;
    runs_.push_back({first, 0});
    size_ = count;
}

void TTableRowIds::push_back(std::int64_t id)
{
    ++version_;
    switch (form_) {
    case TForm::Runs:
        if (size_ > 0) {
            const std::int64_t last = back();
            // The max check keeps last + 1 from overflowing; a following id only lengthens the
            // last run, whose end is size_.
            if (last != std::numeric_limits<std::int64_t>::max() && id == last + 1) {
                ++size_;
                return;
            }
        }
        runs_.push_back({id, size_});
        ++size_;
        KeepRunsOnlyWhilePaying();
        return;
    case TForm::Narrow:
        if (FitsFourBytes(id)) {
            narrow_.push_back(std::uint32_t(id));
            ++size_;
            return;
        }
        Widen();
        break;
    case TForm::Wide: break;
    }
    wide_.push_back(id);
    ++size_;
}

void TTableRowIds::insert(std::size_t pos, std::int64_t id)
{
    ++version_;
    if (pos >= size_) {
        push_back(id);
        return;
    }
    switch (form_) {
    case TForm::Runs: {
        std::size_t r = RunAt(pos);
        if (pos > runs_[r].Start) {
            // The run is cut before pos: its second part starts there.
            runs_.insert(runs_.begin() + std::ptrdiff_t(r) + 1, TRun{runs_[r].First + std::int64_t(pos - runs_[r].Start), pos});
            ++r;
        }
        // Ids 10..14 at positions 0..4 with 50 inserted at 2: the cut gives {10,0},{12,2}, this
        // gives {10,0},{50,2},{12,2}, the shift {12,3}.
        runs_.insert(runs_.begin() + std::ptrdiff_t(r), TRun{id, pos});
        ++size_;
        ShiftStarts(r + 1, 1);
        // The new one-id run may go on into the next run, and the previous run into it, so both
        // joins are tried.
        JoinRuns(r);
        if (r > 0)
            JoinRuns(r - 1);
        KeepRunsOnlyWhilePaying();
        return;
    }
    case TForm::Narrow:
        if (FitsFourBytes(id)) {
            narrow_.insert(narrow_.begin() + std::ptrdiff_t(pos), std::uint32_t(id));
            ++size_;
            return;
        }
        Widen();
        break;
    case TForm::Wide: break;
    }
    wide_.insert(wide_.begin() + std::ptrdiff_t(pos), id);
    ++size_;
}

void TTableRowIds::erase(std::size_t pos)
{
    ++version_;
    switch (form_) {
    case TForm::Runs: {
        const std::size_t r = RunAt(pos);
        const std::size_t start = runs_[r].Start;
        const std::size_t end = RunEnd(r);
        if (end - start == 1) {
            runs_.erase(runs_.begin() + std::ptrdiff_t(r));
            ShiftStarts(r, -1);
            --size_;
            if (r > 0 && r < runs_.size())
                JoinRuns(r - 1);  // the runs on either side may now go on from one to the other
        } else if (pos == start) {
            // Removing a run's first id: the run now begins one id later at the same position.
            ++runs_[r].First;
            ShiftStarts(r + 1, -1);
            --size_;
        } else if (pos == end - 1) {
            // Removing a run's last id: the run ends where the next one now starts, so only later
            // starts move.
            ShiftStarts(r + 1, -1);
            --size_;
        } else {
            // Cut in two around pos; the second part starts at pos once the rest moved up.
            runs_.insert(runs_.begin() + std::ptrdiff_t(r) + 1, TRun{runs_[r].First + std::int64_t(pos - start) + 1, pos + 1});
            ShiftStarts(r + 1, -1);
            --size_;
            KeepRunsOnlyWhilePaying();
        }
        return;
    }
    case TForm::Narrow: narrow_.erase(narrow_.begin() + std::ptrdiff_t(pos)); break;
    case TForm::Wide: wide_.erase(wide_.begin() + std::ptrdiff_t(pos)); break;
    }
    --size_;
}

std::ptrdiff_t TTableRowIds::PositionInRun(std::size_t r, std::int64_t id) const
{
    std::uint64_t distance = 0;
    if (IdAtOrPast(id, runs_[r].First, distance) && distance < RunEnd(r) - runs_[r].Start)
        return std::ptrdiff_t(runs_[r].Start + distance);
    return -1;
}

std::ptrdiff_t TTableRowIds::Find(std::int64_t id) const
{
    switch (form_) {
    case TForm::Runs:
        // Runs may hold ids in any order, so every run is tried.
        for (std::size_t r = 0; r < runs_.size(); ++r)
            if (const std::ptrdiff_t pos = PositionInRun(r, id); pos >= 0)
                return pos;
        return -1;
    case TForm::Narrow: {
        // Without this, id 4294967301 cast to four bytes would match 5.
        if (!FitsFourBytes(id))
            return -1;
        const auto it = std::find(narrow_.begin(), narrow_.end(), std::uint32_t(id));
        return it == narrow_.end() ? -1 : it - narrow_.begin();
    }
    case TForm::Wide: break;
    }
    const auto it = std::find(wide_.begin(), wide_.end(), id);
    return it == wide_.end() ? -1 : it - wide_.begin();
}

std::ptrdiff_t TTableRowIds::FindAscending(std::int64_t id) const
{
    switch (form_) {
    case TForm::Runs: {
        // The last run whose ids start at or before id.
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), id,
                                            [](std::int64_t value, const TRun& run) { return value < run.First; });
        // Needs runs ascending by First, as a list in ascending order has; an id below the first
        // run's First is absent.
        if (after == runs_.begin())
            return -1;
        return PositionInRun(std::size_t(after - runs_.begin()) - 1, id);
    }
    case TForm::Narrow: {
        if (!FitsFourBytes(id))
            return -1;
        const auto it = std::lower_bound(narrow_.begin(), narrow_.end(), std::uint32_t(id));
        return it != narrow_.end() && *it == std::uint32_t(id) ? it - narrow_.begin() : -1;
    }
    case TForm::Wide: break;
    }
    const auto it = std::lower_bound(wide_.begin(), wide_.end(), id);
    return it != wide_.end() && *it == id ? it - wide_.begin() : -1;
}

void TTableRowIds::Squeeze()
{
    // Only when worth a copy: more than an eighth held beyond the need.
    auto squeeze = [](auto& list) {
        // Size 800 with capacity 1024 leaves 224 spare, past 800 / 8 + 16 = 116, so the list
        // shrinks; shrink_to_fit is only a request.
        if (list.capacity() - list.size() > list.size() / 8 + 16)
            list.shrink_to_fit();
    };
    squeeze(runs_);
    squeeze(narrow_);
    squeeze(wide_);
}

void TTableRowIds::JoinRuns(std::size_t r)
{
    if (r + 1 >= runs_.size())
        return;
    const TRun& run = runs_[r];
    const TRun& next = runs_[r + 1];
    std::uint64_t distance = 0;
    // The next run continues this one when its ids lie as far past as its positions do: {10,0} and
    // {13,3} join.
    if (IdAtOrPast(next.First, run.First, distance) && distance == next.Start - run.Start)
        runs_.erase(runs_.begin() + std::ptrdiff_t(r) + 1);
}

void TTableRowIds::ShiftStarts(std::size_t from, std::ptrdiff_t by)
{
    for (std::size_t r = from; r < runs_.size(); ++r)
        runs_[r].Start = std::size_t(std::ptrdiff_t(runs_[r].Start) + by);
}

void TTableRowIds::KeepRunsOnlyWhilePaying()
{
    // A few runs always stay runs: a short view costs little either way.
    if (runs_.size() * sizeof(TRun) > size_ * sizeof(std::uint32_t) + 64)
        ToList();
}

void TTableRowIds::ToList()
{
    bool narrow = true;
    // Four bytes suffice when each run's first and last ids fit, since the ids of a run are
    // consecutive.
    for (std::size_t r = 0; r < runs_.size() && narrow; ++r)
        narrow = FitsFourBytes(runs_[r].First) && FitsFourBytes(runs_[r].First + std::int64_t(RunEnd(r) - runs_[r].Start) - 1);
    if (narrow)
        narrow_.reserve(size_ + size_ / 8);
    else
        wide_.reserve(size_ + size_ / 8);
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const std::size_t length = RunEnd(r) - runs_[r].Start;
        for (std::size_t i = 0; i < length; ++i) {
            const std::int64_t id = runs_[r].First + std::int64_t(i);
            if (narrow)
                narrow_.push_back(std::uint32_t(id));
            else
                wide_.push_back(id);
        }
    }
    runs_ = {};
    lastRun_ = 0;
    // Only reached from the Runs form, so the lists were empty before the copy; lastRun_ is reset
    // as no runs remain.
    form_ = narrow ? TForm::Narrow : TForm::Wide;
}

void TTableRowIds::Widen()
{
    // Keeps the room the narrow list had and widens each id; the caller then adds its own id to
    // wide_.
    wide_.reserve(narrow_.capacity());
    wide_.assign(narrow_.begin(), narrow_.end());
    narrow_ = {};
    form_ = TForm::Wide;
}

}  // namespace vexta
