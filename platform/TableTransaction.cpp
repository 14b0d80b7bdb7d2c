/*
 * A guard starts a transaction only when the table has none open, and only that owning guard ends
 * it, at most once.
 */
#include "platform/TableTransaction.h"

#include "platform/Table.h"

namespace vexta {

TTableTransaction::TTableTransaction(TTable& table) : table_(table)
{
    if (!table_.InTransaction()) {
        table_.StartTransaction();
        owner_ = true;
    }
}

TTableTransaction::~TTableTransaction()
{
    if (owner_ && !done_)
        table_.Rollback();
}

void TTableTransaction::Commit()
{
    if (!owner_ || done_)
        return;
    // Marked done before the table commits, so a commit that throws leaves no rollback for the
    // destructor to run.
    done_ = true;
    table_.Commit();
}

void TTableTransaction::Rollback()
{
    if (!owner_ || done_)
        return;
    done_ = true;
    table_.Rollback();
}

}  // namespace vexta
