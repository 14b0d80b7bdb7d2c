// What the source files of TTable share of its connection: the statements it keeps prepared and the
// memory map it reads through. Not for use outside the table's own files.
#pragma once

#include "platform/Table.h"
#include "platform/TableSql.h"

#include <sqlite3.h>

namespace vexta {

inline const char* const kTableMmapOn = "PRAGMA mmap_size=1073741824";

// Lets go of the file's memory map and of every page a read made resident in it (the next read maps
// the file afresh); nothing while a statement still holds a page of it.
inline void ReleaseTableMap(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kTableMmapOn, nullptr, nullptr, nullptr);
}

struct TTable::Statements {
    TBoundRecord insertBound;  // before the statements, which are finalized first
    TBoundRecord updateBound;
    TTableSql select;    // every field of one record by id
    TTableSql insert;
    TTableSql update;
    TTableSql remove;
    TTableSql selectKey; // key columns by id
};

}  // namespace vexta
