// The view of a table as its row ids in view order (TTable's RecNo, RecordCount and moving), held
// compactly. The ids of a log are mostly runs of consecutive numbers (1..n less what was deleted, in
// record order; in key order too when records are written in time order): those are kept as runs, a
// 1,000,000-record log in a few bytes. Where runs do not pay (a filter that keeps scattered records),
// the ids are a list of four bytes each, or eight once an id does not fit in four.
//
// Reading a position is constant time in a list and for positions read in order (a pass over the
// view); any other read of a run finds its run by halves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexta {

class TTableRowIds {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::int64_t operator[](std::size_t pos) const;
    std::int64_t back() const { return (*this)[size_ - 1]; }

    void clear();
    // The ids first, first + 1 ... first + count - 1 (a table without gaps in its ids).
    void AssignRange(std::int64_t first, std::size_t count);
    void push_back(std::int64_t id);
    void insert(std::size_t pos, std::int64_t id);
    void erase(std::size_t pos);

    // The position of id, or -1 when absent: walking the ids, or (FindAscending, for a list in
    // ascending order) by halves.
    std::ptrdiff_t Find(std::int64_t id) const;
    std::ptrdiff_t FindAscending(std::int64_t id) const;
    // After the ids of a view were added one by one: gives back what the lists hold beyond them.
    void Squeeze();

    // Grows with every change of the ids or their order: the same version is the same list.
    std::uint64_t Version() const { return version_; }

    // How the ids are held (for tests and figures).
    enum class TForm { Runs, Narrow, Wide };
    TForm Form() const { return form_; }

private:
    // Run r holds the positions Start(r) .. Start(r + 1) - 1 (the last one up to size_) with the ids
    // First, First + 1 ...
    struct TRun {
        std::int64_t First;
        std::size_t Start;
    };
    std::size_t RunEnd(std::size_t r) const { return r + 1 < runs_.size() ? runs_[r + 1].Start : size_; }
    std::size_t RunAt(std::size_t pos) const;  // the run that holds pos
    std::ptrdiff_t PositionInRun(std::size_t r, std::int64_t id) const;  // of id in run r, or -1
    // Joins run r with the run after it when its ids go on there.
    void JoinRuns(std::size_t r);
    void ShiftStarts(std::size_t from, std::ptrdiff_t by);
    // Runs that cost more than a list of four bytes an id make way for the list.
    void KeepRunsOnlyWhilePaying();
    void ToList();
    void Widen();

    TForm form_ = TForm::Runs;
    std::size_t size_ = 0;
    std::vector<TRun> runs_;
    std::vector<std::uint32_t> narrow_;
    std::vector<std::int64_t> wide_;
    mutable std::size_t lastRun_ = 0;  // the run of the last read: a pass reads the positions in order
    std::uint64_t version_ = 0;
};

}  // namespace vexta
