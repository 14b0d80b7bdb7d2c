// One transaction around a bulk walk of a table (import, rescan, conversion, restore).
//
//   TTableTransaction walk(log);
//   ... Append/Edit/Post every record ...
//   walk.Commit();
//
// Leaving the scope without Commit (an error, an exception, a cancel) rolls every post of the walk
// back; a process that dies mid-walk leaves the table as it was before the walk. Transactions do not
// nest: a guard on a table already in a transaction joins it and leaves commit to the outer one.
#pragma once

namespace vexta {

class TTable;

class TTableTransaction {
public:
    explicit TTableTransaction(TTable& table);
    ~TTableTransaction();
    TTableTransaction(const TTableTransaction&) = delete;
    TTableTransaction& operator=(const TTableTransaction&) = delete;

    void Commit();    // ETableError when the commit fails (the walk is then rolled back)
    void Rollback();
    bool Owner() const { return owner_; }

private:
    TTable& table_;
    bool owner_ = false;
    bool done_ = false;
};

}  // namespace vexta
