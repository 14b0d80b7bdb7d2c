/*
 * Writes chosen text fields of records, picked by row id, through a prepared UPDATE instead of an
 * edit and post. The constructor checks the named fields and prepares the statement that assigns
 * every field. SetText collects UTF-8 text per field into held_, set_ and null_. Write binds these
 * to either the every-field statement or a CASE-based statement, picked by whether all fields were
 * set. It runs the statement, clears the set flags and then brings the table's filter view,
 * current record and notifications up to date.
 */
#include "platform/TableFieldWriter.h"

#include "platform/Table.h"

#include <sqlite3.h>

#include <algorithm>

namespace vexta {

// The connection is kept so that Write can detect a table that was closed and opened again.
TTableFieldWriter::TTableFieldWriter(TTable& table, const QStringList& fieldNames) : table_(table), db_(table.db_)
{
    table_.RequireActive();
    if (fieldNames.isEmpty())
        table_.Fail(QStringLiteral("Cannot write to %1: no field named").arg(table_.FilePath()));
    for (const QString& name : fieldNames) {
        const TField& field = table_.FieldByName(name);
        const int index = field.Index();
        if (field.DataType() != ftString && field.DataType() != ftMemo)
            table_.Fail(QStringLiteral("Cannot write %1 of %2 as text").arg(name, table_.FilePath()));
        // Key fields are refused because the writer never rebuilds the key order of the view.
        if (std::find(table_.keyFields_.begin(), table_.keyFields_.end(), index) != table_.keyFields_.end())
            table_.Fail(QStringLiteral("Cannot write %1 of %2 in place: it is part of the key")
                            .arg(name, table_.FilePath()));
        fields_.push_back(index);
    }
    // The three vectors run parallel to fields_, one entry per named field.
    held_.resize(fields_.size());
    set_.assign(fields_.size(), 0);
    null_.assign(fields_.size(), 0);
    // Prepared now: while a statement of it lives, a closed connection is not freed, so a table opened
    // again never has this one's address and Write can tell.
    Statement(true);
}

sqlite3_stmt* TTableFieldWriter::Statement(bool every)
{
    // Each statement is prepared at most once and then reused from its holder.
    TTableSql& stmt = every ? every_ : some_;
    if (stmt)
        return stmt.get();
    // Every field: "f = ?n"; some: "f = CASE WHEN ?2n-1 THEN ?2n ELSE f END", the first parameter
    // saying whether the field is set.
    QStringList sets;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QString column = table_.Col(fields_[i]);
        sets << (every ? QStringLiteral("%1 = ?%2").arg(column).arg(i + 1)
                       : QStringLiteral("%1 = CASE WHEN ?%2 THEN ?%3 ELSE %1 END")
                             .arg(column)
                             .arg(2 * i + 1)
                             .arg(2 * i + 2));
    }
    // Example with two fields: every gives "a = ?1,b = ?2 ... WHERE id = ?3", and some gives "a =
    // CASE WHEN ?1 THEN ?2 ELSE a END,b = CASE WHEN ?3 THEN ?4 ELSE b END WHERE id = ?5".
    const size_t id = every ? fields_.size() + 1 : 2 * fields_.size() + 1;
    const QString sql = QStringLiteral("UPDATE data SET %1 WHERE id = ?%2").arg(sets.join(QLatin1Char(','))).arg(id);
    if (!stmt.Prepare(db_, sql))
        table_.Fail(QStringLiteral("%1 is damaged: %2").arg(table_.FilePath(), table_.SqliteError()));
    return stmt.get();
}

void TTableFieldWriter::SetText(int column, QStringView text)
{
    const size_t c = size_t(column);
    const TFieldDef& def = table_.layout_[size_t(fields_.at(c))];
    // Text is cut to size like TField::SetAsString does it; memo fields are never cut.
    if (def.DataType == ftString && def.Size > 0 && text.size() > def.Size)
        text = text.left(def.Size);
    // setCount_ counts distinct columns, so setting the same column twice still counts once.
    if (!set_[c])
        ++setCount_;
    set_[c] = 1;
    // An empty text marks the column null; held_ keeps its old bytes, but Write skips binding
    // them.
    null_[c] = text.isEmpty();
    if (!text.isEmpty())
        TTableSql::HoldUtf8(text, held_[c]);
}

void TTableFieldWriter::Write(std::int64_t rowId)
{
    // If every field was set, the plain assignment statement is used; otherwise the CASE statement
    // leaves unset fields as stored.
    const bool every = setCount_ == fields_.size();
    // The guard's destructor clears the set flags on every exit, including throws, so failed texts
    // never leak into the next Write.
    struct Unset {
        TTableFieldWriter& w;
        ~Unset()
        {
            std::fill(w.set_.begin(), w.set_.end(), 0);
            w.setCount_ = 0;
        }
    } unset{*this};
    table_.RequireActive();
    // A different connection pointer means the table was reopened since construction.
    if (table_.db_ != db_)
        table_.Fail(QStringLiteral("Cannot write to %1: the table was opened again").arg(table_.FilePath()));
    table_.CheckBrowseMode();
    table_.FinishCheck();
    if (table_.readOnly_)
        throw ETableError(QStringLiteral("Cannot write to %1: the file is read-only").arg(table_.FilePath()));
    sqlite3_stmt* s = Statement(every);
    // A new statement has no bindings and each write clears them: a field left unbound is null (every)
    // or not set (some).
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!set_[i])
            continue;
        const int value = every ? int(i) + 1 : 2 * int(i) + 2;
        if (!every)
            sqlite3_bind_int(s, value - 1, 1);
        if (!null_[i])
            sqlite3_bind_text(s, value, held_[i].constData(), int(held_[i].size()), SQLITE_STATIC);
    }
    sqlite3_bind_int64(s, every ? int(fields_.size()) + 1 : 2 * int(fields_.size()) + 1, rowId);
    const int rc = sqlite3_step(s);
    // The error code and message are read before sqlite3_reset, which can replace the connection's
    // error state.
    const int systemErrno = rc == SQLITE_DONE ? 0 : sqlite3_system_errno(db_);
    const QString message = rc == SQLITE_DONE ? QString() : table_.SqliteError();
    sqlite3_reset(s);
    // Clearing the bindings makes an unbound field null in the next every-write and unset in the
    // next some-write.
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE)
        table_.FailWrite(rc, systemErrno, message);
    // Zero changed rows means no record with this row id exists any more.
    if (sqlite3_changes(db_) == 0)
        throw ETableError(QStringLiteral("Cannot write to %1: the record was deleted meanwhile").arg(table_.FilePath()));
    if (table_.filtered_) {
        const bool inView = table_.view_.Find(rowId) >= 0;
        // The view is rebuilt only when the write moves the record into or out of the filter.
        if (table_.RowPassesFilter(rowId) != inView)
            table_.RebuildKeepingPosition();
    }
    // The field values of the current record are reloaded only when this row is the current one.
    if (table_.CurrentRowId() == rowId) {
        table_.LoadCurrent();
        table_.NotifyRecord();
    }
    table_.NotifyDataSet();
}

}  // namespace vexta
