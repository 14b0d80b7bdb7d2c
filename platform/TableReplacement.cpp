/*
 * Builds the empty table under a temporary name on construction; Commit puts it in place of the
 * target, Discard removes it, and done_ lets only the first of them act.
 */
#include "platform/TableReplacement.h"

#include "platform/ProgramDir.h"
#include "platform/TableFile.h"

namespace vexta {

TTableReplacement::TTableReplacement(const QString& targetFileName, const std::vector<TFieldDef>& fields,
                                     const std::vector<TIndexDef>& indexes)
    : target_(ResolveInProgramDir(targetFileName)), temp_(TTableFile::TempName(target_))
{
    TTableFile::BuildEmpty(temp_, fields, indexes);
}

TTableReplacement::~TTableReplacement()
{
    Discard();
}

void TTableReplacement::Commit()
{
    if (done_)
        throw ETableError(QStringLiteral("The new table for %1 was put in place or dropped already").arg(target_));
    TTableFile::PutInPlace(temp_, target_);
    // Set only once PutInPlace returned: when it throws, the destructor's Discard still removes
    // the temporary files.
    done_ = true;
}

void TTableReplacement::Discard()
{
    if (done_)
        return;
    TTableFile::RemoveFiles(temp_);
    done_ = true;
}

}  // namespace vexta
