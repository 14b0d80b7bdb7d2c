// A table built under a temporary name beside the file it is to replace, and put in its place only
// when complete: a kill or a failure on the way leaves the old file as it was.
//
//     TTableReplacement build("Log10_Main.db", fields);
//     TTable t;  t.SetTableName(build.TempFileName());  t.Open();  ... fill ...  t.Close();
//     build.Commit();  // ETableError with the reason, the old file untouched
#pragma once

#include "platform/TableTypes.h"

#include <QString>

#include <vector>

namespace vexta {

class TTableReplacement {
public:
    // Creates the empty table under the temporary name (a bare target name lives in the program folder);
    // ETableError when it cannot be made.
    TTableReplacement(const QString& targetFileName, const std::vector<TFieldDef>& fields,
                      const std::vector<TIndexDef>& indexes = {});
    ~TTableReplacement();  // an uncommitted temporary table is removed
    TTableReplacement(const TTableReplacement&) = delete;
    TTableReplacement& operator=(const TTableReplacement&) = delete;

    const QString& TempFileName() const { return temp_; }
    const QString& TargetFileName() const { return target_; }

    // Puts the new table in place of the target. Close every table opened on TempFileName() first.
    // Refused (ETableError, both files as they were) while any connection of this or another program
    // has the target open, or when the target is not a table of ours.
    void Commit();
    void Discard();

private:
    QString target_;
    QString temp_;
    bool done_ = false;
};

}  // namespace vexta
