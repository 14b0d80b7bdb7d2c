/*
 * Edits happen in current_: Append or Insert, and Edit or EditAt, enter insert or edit state. Post
 * writes current_ through WriteValues, using statements prepared on first use, and PlaceAfterPost
 * updates view_ in place instead of rebuilding it. CheckBrowseMode, called before cursor moves and
 * transactions, posts a modified record and cancels an unmodified one. While disableCount_ is
 * above zero, scroll and state notifications are dropped and a data-set change is only remembered.
 * Transactions begin IMMEDIATE; indexes dropped by DeferIndexes are recreated by Commit before
 * COMMIT, and a failure rolls everything back. BatchAppend copies another table's records within
 * one transaction, without events.
 */
#include "platform/Table.h"

#include "platform/TableConnection.h"
#include "platform/TableFilter.h"
#include "platform/TableSql.h"
#include "platform/TableTransaction.h"
#include "platform/TableValues.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

// TTable: editing and posting records, the notifications of data-aware controls, transactions and batch
// moves.
namespace vexta {

// ---------------------------------------------------------------------------------------------------
// Editing

sqlite3_stmt* TTable::WriteStatement(TWrite which) const
{
    // Each statement is prepared once and kept in stmts_. For a layout a,b,c, insert is "INSERT
    // INTO data(a,b,c) VALUES(?,?,?)" and update is "UPDATE data SET a = ?,b = ?,c = ? WHERE id =
    // ?", so the id is parameter 4, as WriteValues binds it. The values must therefore come in
    // layout order, one per column.
    RequireActive();
    TTableSql& stmt = which == TWrite::Insert   ? stmts_->insert
                      : which == TWrite::Update ? stmts_->update
                      : which == TWrite::Remove ? stmts_->remove
                                                : stmts_->selectKey;
    if (stmt)
        return stmt.get();
    QStringList cols, marks, sets, keys;
    for (size_t i = 0; i < layout_.size(); ++i) {
        cols << Col(int(i));
        marks << QStringLiteral("?");
        sets << Col(int(i)) + QStringLiteral(" = ?");
    }
    for (int k : keyFields_)
        keys << Col(k);
    QString sql;
    switch (which) {
    case TWrite::Insert:
        sql = QStringLiteral("INSERT INTO data(%1) VALUES(%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        break;
    case TWrite::Update: sql = QStringLiteral("UPDATE data SET %1 WHERE id = ?").arg(sets.join(QLatin1Char(','))); break;
    case TWrite::Remove: sql = QStringLiteral("DELETE FROM data WHERE id = ?"); break;
    case TWrite::SelectKey: sql = QStringLiteral("SELECT %1 FROM data WHERE id = ?").arg(keys.join(QLatin1Char(','))); break;
    }
    if (!stmt.Prepare(db_, sql))
        Fail(QStringLiteral("%1 is damaged: %2").arg(FilePath(), SqliteError()));
    return stmt.get();
}

void TTable::NoteCut(int index)
{
    // Each field name is listed at most once; Append and Edit clear the list.
    const QString& name = fields_[size_t(index)]->FieldName();
    if (!cutFields_.contains(name))
        cutFields_ << name;
}

void TTable::Append()
{
    RequireActive();
    FinishCheck();
    CheckBrowseMode();
    // The cursor to return to on Cancel, and the place an unkeyed record that fails the filter
    // falls back to after posting.
    insertReturnPos_ = pos_;
    // Every field null; a text's room stays for the text the next record sets.
    current_.resize(fields_.size());
    for (TStoredValue& value : current_)
        value.Clear();
    state_ = dsInsert;
    modified_ = false;
    cutFields_.clear();
    NotifyState();
    NotifyRecord();
}

void TTable::Insert()
{
    // Same as Append: the new record's place is decided at post time, by key or at the end, and
    // never at the cursor.
    Append();
}

void TTable::Edit()
{
    RequireActive();
    FinishCheck();
    // Already editing or inserting: the edit in progress is kept as it is.
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (view_.empty() || pos_ < 0)
        Fail(QStringLiteral("Cannot edit %1: there is no record").arg(FilePath()));
    LoadCurrent();
    EnterEditState();
}

void TTable::EnterEditState()
{
    // This copy lets EditKeepsKey tell after the post whether the record may keep its place in the
    // view.
    editSaved_ = current_;
    state_ = dsEdit;
    modified_ = false;
    cutFields_.clear();
    NotifyState();
}

void TTable::EditAt(int recNo)
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    // Without a scroll handler the move and the edit are done here: one scroll notification, no
    // handler call, and the record loaded once.
    if (n == 0 || afterScroll_) {
        // A scroll handler may read or move the cursor between the two steps: they are taken as they are.
        SetRecNo(recNo);
        Edit();
        return;
    }
    FinishCheck();
    const int to = std::clamp(recNo, 1, n) - 1;
    eof_ = bof_ = false;
    const bool moved = to != pos_;
    pos_ = to;
    LoadCurrent();
    if (moved)
        NotifyScroll();
    EnterEditState();
}

void TTable::CheckBrowseMode()
{
    if (!Active())
        return;
    // A modified record is posted, and Post may throw; an unmodified one is cancelled, so moving
    // away after typing writes the record.
    if (state_ == dsEdit || state_ == dsInsert) {
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TTable::Cancel()
{
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    const bool wasInsert = state_ == dsInsert;
    state_ = dsBrowse;
    modified_ = false;
    // After an insert, the cursor returns to its old index, clamped: 7 in a view now 5 long gives
    // 4. Current_ is then reloaded from the file, dropping what was typed.
    if (wasInsert && !view_.empty())
        pos_ = std::clamp(insertReturnPos_, 0, int(view_.size()) - 1);
    LoadCurrent();
    editSaved_.clear();
    NotifyState();
    NotifyRecord();
}

bool TTable::TryPost(QString* why)
{
    // Only ETableError is turned into false and a message; any other exception still leaves the
    // call.
    try {
        Post();
        return true;
    } catch (const ETableError& e) {
        if (why)
            *why = e.Message();
        return false;
    }
}

void TTable::Post()
{
    RequireActive();
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    // Each failure is offered to onPostError_, with daFail as the default. daRetry repeats the
    // write while attempt < 10, so at most 11 writes are tried; daAbort throws EAbort with the
    // same message; anything else rethrows the error. AfterPost_ runs only after a success.
    for (int attempt = 0;; ++attempt) {
        try {
            WriteRecord();
            break;
        } catch (const ETableError& e) {
            lastError_ = e.Message();
            TDataAction action = daFail;
            if (onPostError_)
                onPostError_(*this, e, action);
            if (action == daRetry && attempt < 10)
                continue;
            if (action == daAbort)
                throw EAbort(e.Message());
            throw;
        }
    }
    lastError_.clear();
    if (afterPost_)
        afterPost_(*this);
}

std::int64_t TTable::WriteValues(bool insert, std::int64_t rowId, const std::vector<TStoredValue>& values)
{
    FinishCheck();
    if (readOnly_)
        throw ETableError(QStringLiteral("Cannot write to %1: the file is read-only").arg(FilePath()));
    // Only a key with a blank needs this check: a full key is left to the file's constraints,
    // whose failure FailWrite turns into EKeyViolation. IS makes NULL match NULL, and the record's
    // own id is excluded; an insert binds 0 as that id.
    if (!keyFields_.empty() && std::any_of(keyFields_.begin(), keyFields_.end(), [&](int k) { return values[size_t(k)].IsNull(); })) {
        // SQLite lets records with blank key fields repeat; a key with blanks is still one key here.
        QStringList terms;
        for (int k : keyFields_)
            terms << Col(k) + QStringLiteral(" IS ?");
        TTableSql same(db_, QStringLiteral("SELECT 1 FROM data WHERE %1 AND id <> ?").arg(terms.join(QStringLiteral(" AND "))));
        int n = 1;
        for (int k : keyFields_)
            TTableSql::Bind(same.get(), n++, values[size_t(k)]);
        sqlite3_bind_int64(same.get(), n, insert ? 0 : rowId);
        if (same && sqlite3_step(same.get()) == SQLITE_ROW) {
            QStringList names;
            for (int k : keyFields_)
                names << layout_[size_t(k)].Name;
            throw EKeyViolation(QStringLiteral("Key violation in %1: a record with the same %2 exists already")
                                    .arg(FilePath(), names.join(QLatin1Char(';'))));
        }
    }
    sqlite3_stmt* s = WriteStatement(insert ? TWrite::Insert : TWrite::Update);
    (insert ? stmts_->insertBound : stmts_->updateBound).Bind(s, values);
    if (!insert)
        sqlite3_bind_int64(s, int(values.size()) + 1, rowId);
    const int rc = sqlite3_step(s);
    // The errno and the message are taken before the reset, so they describe the failed step.
    const int systemErrno = rc == SQLITE_DONE ? 0 : sqlite3_system_errno(db_);
    const QString message = rc == SQLITE_DONE ? QString() : SqliteError();
    sqlite3_reset(s);  // the values stay bound for the next record
    if (rc != SQLITE_DONE)
        FailWrite(rc, systemErrno, message);
    // An update that changed no row found no record with that id.
    if (!insert && sqlite3_changes(db_) == 0)
        throw ETableError(QStringLiteral("Cannot write to %1: the record was deleted meanwhile").arg(FilePath()));
    return insert ? sqlite3_last_insert_rowid(db_) : rowId;
}

void TTable::FailWrite(int rc, int systemErrno, const QString& message) const
{
    // Unique and primary-key failures are matched on the extended code; the rest on the primary
    // code in its low byte, so SQLITE_IOERR_WRITE (778) gives 10, SQLITE_IOERR, which gets the
    // system's text for the errno.
    const int primary = rc & 0xff;
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        QStringList names;
        for (int k : keyFields_)
            names << layout_[size_t(k)].Name;
        throw EKeyViolation(QStringLiteral("Key violation in %1: a record with the same %2 exists already")
                                .arg(FilePath(), names.join(QLatin1Char(';'))));
    }
    QString why = message;
    if (primary == SQLITE_READONLY)
        why = QStringLiteral("the file is read-only (%1)").arg(why);
    else if (primary == SQLITE_FULL)
        why = QStringLiteral("the disk is full (%1)").arg(why);
    else if (primary == SQLITE_IOERR && systemErrno != 0)
        why = QStringLiteral("%1 (%2)").arg(why, QString::fromLocal8Bit(std::strerror(systemErrno)));
    throw ETableError(QStringLiteral("Cannot write to %1: %2").arg(FilePath(), why));
}

void TTable::WriteRecord()
{
    const bool isNew = state_ == dsInsert;
    const std::int64_t oldId = isNew ? 0 : CurrentRowId();
    const std::int64_t id = WriteValues(isNew, oldId, current_);
    // Must be taken before editSaved_ is cleared below, since EditKeepsKey compares against it.
    const bool keyKept = !isNew && EditKeepsKey();
    // Browse state must be set before CurrentRowId below, which gives 0 while inserting.
    state_ = dsBrowse;
    modified_ = false;
    editSaved_.clear();
    PlaceAfterPost(id, isNew, keyKept);
    const bool inView = CurrentRowId() == id;
    if (!inView)
        LoadCurrent();  // the posted record left the view; current_ already holds what was written
    // One-based record number of the posted record in the view.
    const int insertedAt = pos_ + 1;
    NotifyState();
    // A new record in the view is all that changed: a grid adds its row instead of reading every row anew.
    if (isNew && inView && disableCount_ == 0)
        emit RecordInserted(insertedAt);
    else
        NotifyDataSet();
}

// Compares the stored key of rowId with the key in values, field by field in key order, with ties
// broken by id, as ViewOrder sorts: negative when rowId sorts first. A row that cannot be read
// compares by id alone.
int TTable::CompareRowKey(std::int64_t rowId, const std::vector<TStoredValue>& values, std::int64_t valuesId) const
{
    sqlite3_stmt* s = WriteStatement(TWrite::SelectKey);
    sqlite3_bind_int64(s, 1, rowId);
    int result = 0;
    if (sqlite3_step(s) == SQLITE_ROW) {
        TStoredValue stored;
        for (size_t k = 0; k < keyFields_.size() && result == 0; ++k) {
            TTableSql::ReadColumn(s, int(k), stored);
            result = TTableValues::Compare(stored, values[size_t(keyFields_[k])]);
        }
    }
    sqlite3_reset(s);
    if (result == 0)
        result = rowId < valuesId ? -1 : (rowId > valuesId ? 1 : 0);
    return result;
}

// Finds the first index whose record sorts at or after the new one, one SelectKey query per
// comparison. Keys A,B,D with new C: the last, D, sorts after, so the search runs lo 0, hi 3; mid
// 1 (B) gives lo 2, mid 2 (D) gives hi 2, and the result is 2.
int TTable::KeyInsertPosition(std::int64_t rowId, const std::vector<TStoredValue>& values)
{
    // New records mostly come last (a log written in time order): try the end first.
    if (view_.empty() || CompareRowKey(view_.back(), values, rowId) < 0)
        return int(view_.size());
    int lo = 0;
    int hi = int(view_.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (CompareRowKey(view_[size_t(mid)], values, rowId) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool TTable::EditKeepsKey() const
{
    // No saved copy, as after an insert, means the key cannot be known to be kept.
    if (editSaved_.size() != current_.size())
        return false;
    for (int k : keyFields_)
        if (TTableValues::Compare(editSaved_[size_t(k)], current_[size_t(k)]) != 0)
            return false;
    return true;
}

void TTable::PlaceAfterPost(std::int64_t rowId, bool isNew, bool keyKept)
{
    // For a new record, the cursor as it was before Append.
    int oldIndex = isNew ? insertReturnPos_ : pos_;
    const bool inView = !isNew && pos_ >= 0 && pos_ < int(view_.size()) && view_[size_t(pos_)] == rowId;
    const bool passes = RowPassesFilter(rowId);
    // An edited record that stays in the view with its key (or in a table in append order) keeps its
    // place, as the view is in key order: taking it out and putting it back would move the whole tail of
    // the view twice, and search the key's place anew, for every post of a walk.
    if (inView && passes && (keyFields_.empty() || keyKept)) {
        eof_ = bof_ = false;
        return;
    }
    // A record that must move or leave is taken out. Without key, a new one goes last and an
    // edited one goes back at its old index.
    if (inView)
        view_.erase(size_t(pos_));
    if (passes) {
        int at;
        if (!keyFields_.empty())
            at = KeyInsertPosition(rowId, current_);
        else if (isNew)
            at = int(view_.size());
        else
            at = std::clamp(oldIndex, 0, int(view_.size()));
        view_.insert(size_t(at), rowId);
        pos_ = at;
    } else {
        // A record the filter now excludes leaves the cursor on the record at its old index,
        // clamped.
        pos_ = view_.empty() ? -1 : std::clamp(oldIndex, 0, int(view_.size()) - 1);
    }
    eof_ = bof_ = view_.empty();
}

void TTable::Delete()
{
    RequireActive();
    FinishCheck();
    // While inserting, Delete only drops the new record; while editing, the edits are dropped and
    // the file's copy is deleted.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (state_ == dsEdit)
        Cancel();
    if (view_.empty() || pos_ < 0)
        Fail(QStringLiteral("Cannot delete from %1: there is no record").arg(FilePath()));
    if (readOnly_)
        Fail(QStringLiteral("Cannot write to %1: the file is read-only").arg(FilePath()));
    sqlite3_stmt* s = WriteStatement(TWrite::Remove);
    sqlite3_bind_int64(s, 1, view_[size_t(pos_)]);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        Fail(QStringLiteral("Cannot write to %1: %2").arg(FilePath(), SqliteError()));
    // The view is updated without a rebuild: the cursor keeps its index, now on the next record,
    // or moves to the last when the last one went, so deleting at pos 2 of 3 gives pos 1.
    view_.erase(size_t(pos_));
    if (view_.empty())
        pos_ = -1;
    else if (pos_ >= int(view_.size()))
        pos_ = int(view_.size()) - 1;
    eof_ = view_.empty();
    bof_ = view_.empty();
    LoadCurrent();
    NotifyDataSet();
    if (afterDelete_)
        afterDelete_(*this);
    if (afterScroll_)
        afterScroll_(*this);
}

// ---------------------------------------------------------------------------------------------------
// Data-aware controls

void TTable::DisableControls()
{
    ++disableCount_;
}

void TTable::EnableControls()
{
    // Calls beyond the matching DisableControls are ignored. Reaching zero always sends one
    // DataSetChanged, whether or not a change was held.
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0) {
        pendingDataSetChange_ = false;
        emit DataSetChanged();
    }
}

void TTable::EnableAllControls()
{
    // Drops every level of nesting at once, with a single DataSetChanged.
    while (disableCount_ > 0)
        EnableControls();
}

void TTable::NotifyDataSet()
{
    // Only the data-set change is remembered; scroll and state notifications while disabled are
    // lost.
    if (disableCount_ > 0)
        pendingDataSetChange_ = true;
    else
        emit DataSetChanged();
}

void TTable::NotifyScroll()
{
    if (disableCount_ == 0)
        emit Scrolled();
}

void TTable::NotifyState()
{
    if (disableCount_ == 0)
        emit StateChanged();
}

// ---------------------------------------------------------------------------------------------------
// Transactions and batch moves

void TTable::StartTransaction()
{
    RequireActive();
    FinishCheck();
    // No nesting. A pending edit is settled before BEGIN, so it is not part of the transaction.
    if (inTransaction_)
        Fail(QStringLiteral("%1 is already in a transaction").arg(FilePath()));
    CheckBrowseMode();
    if (readOnly_)
        Fail(QStringLiteral("Cannot write to %1: the file is read-only").arg(FilePath()));
    // IMMEDIATE takes the write lock at the start, so a busy file fails here rather than at the
    // first write.
    Exec("BEGIN IMMEDIATE");
    inTransaction_ = true;
}

void TTable::Commit()
{
    RequireActive();
    if (!inTransaction_)
        return;
    CheckBrowseMode();
    // The rollback undoes posts that were already placed in view_, so the view is rebuilt before
    // rolledBack ends with Fail.
    auto rolledBack = [this](const QString& why) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
        ForgetDeferredIndexes();
        RebuildKeepingPosition();
        NotifyDataSet();
        Fail(why);
    };
    if (sqlite3_get_autocommit(db_)) {
        // SQLite gave the transaction up after an I/O error or a full disk.
        rolledBack(QStringLiteral("Cannot write to %1: the changes were rolled back after an error").arg(FilePath()));
    }
    auto run = [this](const char* sql, QString& why) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK)
            return true;
        why = TTableSql::ErrorText(db_, err);
        sqlite3_free(err);
        return false;
    };
    QString why;
    // The dropped indexes are recreated inside the transaction, so a failure rolls them back
    // together with the data.
    for (const QByteArray& sql : deferredIndexes_)
        if (!run(sql.constData(), why))
            rolledBack(QStringLiteral("Cannot write to %1: %2; the changes were rolled back").arg(FilePath(), why));
    ForgetDeferredIndexes();
    if (!run("COMMIT", why))
        rolledBack(QStringLiteral("Cannot write to %1: %2; the changes were rolled back").arg(FilePath(), why));
    inTransaction_ = false;
}

void TTable::DeferIndexes(bool orderToo)
{
    RequireActive();
    if (!inTransaction_)
        Fail(QStringLiteral("Cannot defer the indexes of %1 outside a transaction").arg(FilePath()));
    // ixorder stays unless asked for: it is the record order, and it grows at its end only.
    std::vector<std::pair<QString, QByteArray>> found;
    {
        // SQL IS NOT NULL leaves out the indexes SQLite makes itself, which cannot be recreated
        // from SQL. The listing is finalized at the block's end, before any DROP.
        TTableSql list(db_, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                           "AND tbl_name = 'data' AND sql IS NOT NULL%1")
                                .arg(orderToo ? QString() : QStringLiteral(" AND name <> 'ixorder'")));
        if (!list)
            Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const QString name = TTableSql::Column(list.get(), 0).toString();
            const QByteArray sql = TTableSql::Column(list.get(), 1).toString().toUtf8();
            // Unique indexes stay, since they keep the key that FailWrite reports; simplified()
            // and toUpper() let any spacing or case match.
            if (!sql.simplified().toUpper().startsWith("CREATE UNIQUE"))
                found.emplace_back(name, sql);
        }
    }
    for (const auto& [name, sql] : found) {
        Exec((QStringLiteral("DROP INDEX ") + TTableFilter::Column(name)).toUtf8().constData());
        // Commit recreates them; a rollback restores them by itself.
        deferredIndexes_.push_back(sql);
        if (name == QLatin1String("ixorder"))
            orderDeferred_ = true;  // the view is read without it until it is back
    }
}

void TTable::ForgetDeferredIndexes()
{
    deferredIndexes_.clear();
    orderDeferred_ = false;
}

void TTable::Rollback()
{
    if (!Active() || !inTransaction_)
        return;
    if (state_ == dsEdit || state_ == dsInsert)
        Cancel();
    // Posts made in the transaction were placed in view_, so the view is rebuilt from the file
    // after the rollback.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    ForgetDeferredIndexes();  // the rollback brought them back
    RebuildKeepingPosition();
    NotifyDataSet();
}

TBatchMoveResult TTable::BatchAppend(TTable& source, const std::function<bool(int recNo)>& include)
{
    RequireActive();
    source.RequireActive();
    if (&source == this)
        Fail(QStringLiteral("Cannot append %1 to itself").arg(FilePath()));
    CheckBrowseMode();
    source.CheckBrowseMode();
    if (readOnly_)
        Fail(QStringLiteral("Cannot write to %1: the file is read-only").arg(FilePath()));
    // Fields are matched by name; -1 marks a field the source lacks, which stays null.
    std::vector<int> from(fields_.size(), -1);
    for (size_t i = 0; i < fields_.size(); ++i)
        if (TField* f = source.FindField(fields_[i]->FieldName()))
            from[i] = f->Index();
    TBatchMoveResult result;
    const std::int64_t keep = CurrentRowId();
    // The whole append is one transaction, committed below once every record has been written.
    TTableTransaction walk(*this);
    {
        // The records are written straight to the file: no events, no controls, no post per record.
        struct Restore {
            TTable* t;
            std::vector<TStoredValue> saved;
            TDataSetState state;
            bool modified;
            // Runs even when an I/O error throws out of the loop, putting back the record, state
            // and notification count as they were.
            ~Restore()
            {
                t->state_ = state;
                t->modified_ = modified;
                t->current_ = std::move(saved);
                --t->disableCount_;
            }
        } restore{this, current_, state_, modified_};
        ++disableCount_;
        state_ = dsInsert;
        // One fresh row of nulls per record, so no value carries over from the previous one.
        for (int r = 1; r <= source.RecordCount(); ++r) {
            if (include && !include(r))
                continue;
            // Counts every included record, even those counted again below as problems or key
            // violations.
            ++result.Moved;
            current_.assign(fields_.size(), TStoredValue());
            bool ok = true;
            source.WithRecord(r, [&] {
                for (size_t i = 0; i < fields_.size() && ok; ++i) {
                    if (from[i] < 0)
                        continue;
                    TField& src = source.Fields(from[i]);
                    try {
                        // Values of the same non-text type are copied as stored. Text, and
                        // differing types, go through SetValue, which converts into current_ since
                        // the state is insert, and may reject the value.
                        if (src.DataType() == fields_[i]->DataType() && src.DataType() != ftString)
                            current_[i] = source.ActiveValue(from[i]);
                        else
                            fields_[i]->SetValue(src.Value());
                    } catch (const ETableError&) {
                        ok = false;
                    }
                }
            });
            if (!ok) {
                ++result.Problems;
                continue;
            }
            try {
                WriteValues(true, 0, current_);
            } catch (const EKeyViolation&) {
                ++result.KeyViolations;
            } catch (const ETableError&) {
                if (sqlite3_get_autocommit(db_))
                    throw;  // the transaction is gone: an I/O fault, not a bad record
                ++result.Problems;
            }
        }
    }
    walk.Commit();
    // The view is rebuilt once, after the commit, keeping the record that was current before the
    // append.
    RebuildView(keep);
    LoadCurrent();
    NotifyDataSet();
    return result;
}

}  // namespace vexta
