// Writes chosen text fields of records known by their row id through one UPDATE, prepared once and
// used for every record: a walk that changes a few fields of many records (a tracker's rebuild), where
// an edit and post would read each record into the fields and write every field back.
#pragma once

#include "platform/TableSql.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vexta {

class TTable;

class TTableFieldWriter {
public:
    // The fields of the open table this writer sets. ETableError for a closed table, a name the table
    // does not have, a field that is not text, or a field of the key (a record written this way keeps
    // its place in the view).
    TTableFieldWriter(TTable& table, const QStringList& fieldNames);
    TTableFieldWriter(const TTableFieldWriter&) = delete;
    TTableFieldWriter& operator=(const TTableFieldWriter&) = delete;

    // The text of a field (by its place in fieldNames) for the next Write, stored as TField::SetAsString
    // stores it: an empty text is null, a longer one is cut to the field's size.
    void SetText(int column, QStringView text);
    // Writes the texts set since the last Write into the record rowId; every other field keeps what the
    // file holds. Committed at once unless a transaction is open. A failure throws ETableError with the
    // reason a post gives, the record left as it was; the texts set are dropped either way. The current
    // record, a filtered view and the data-aware controls follow as after a post; no event handler runs.
    void Write(std::int64_t rowId);

private:
    sqlite3_stmt* Statement(bool every);

    TTable& table_;
    sqlite3* db_;  // the connection the statements are prepared on
    std::vector<int> fields_;  // layout positions
    // A write of every field assigns them; a write of some chooses, field by field, the new value or
    // the stored one (SQLite copies each stored text it keeps: the first is the quicker).
    TTableSql every_, some_;
    std::vector<QByteArray> held_;  // the texts set, until the write
    std::vector<char> set_, null_;
    size_t setCount_ = 0;
};

}  // namespace vexta
