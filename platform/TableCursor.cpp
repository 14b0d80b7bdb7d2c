/*
 * Keeps the table's view, a list of row ids in key-then-id order, and the cursor over it.
 * RebuildView fills the view either as a dense range of ids or from a SELECT carrying the filter's
 * SQL, plus every column when a record callback must judge each row. PlaceAfterRebuild then notes
 * the data_version the view was read at and puts the cursor on a kept row or the first one;
 * RefreshIfChangedElsewhere compares that version so it rebuilds only after another connection
 * committed. First, Last, MoveBy, SetRecNo and Locate first call CheckBrowseMode, so a pending
 * edit is posted or cancelled before pos_ changes. SetPosition reloads current_ and sends the
 * scroll notifications, and the filter setters rebuild the view and reset the cursor.
 */
#include "platform/Table.h"

#include "platform/TableConnection.h"
#include "platform/TableFile.h"
#include "platform/TableFilter.h"
#include "platform/TableSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

// TTable: the view of the table (its records' row ids in order, after the filter), the cursor over it,
// Locate and the filters.
namespace vexta {

// ---------------------------------------------------------------------------------------------------
// The view

QString TTable::Col(int layoutIndex) const
{
    // layoutIndex must lie within layout_; the name is spelled as TTableFilter::Column gives it
    // for SQL.
    return TTableFilter::Column(layout_[size_t(layoutIndex)].Name);
}

// Key columns come first and id last, so equal keys, or a table without key, stay in row-id order;
// keys Call and Date give " ORDER BY <Call>,<Date>,id". Locate sorts its matches the same way, so
// its first match is the first one in the view.
QString TTable::ViewOrder() const
{
    QStringList cols;
    for (int k : keyFields_)
        cols << Col(k);
    cols << QStringLiteral("id");
    return QStringLiteral(" ORDER BY ") + cols.join(QLatin1Char(','));
}

// Returns true when it settled the view itself (empty table, or ids exactly 1..count) and false
// when the caller must read the ids. As ids are unique, min 1 and max count leave no gap: count 5,
// min 1, max 5 gives AssignRange(1, 5), while a max of 7 returns false.
bool TTable::DenseIds()
{
    // Without a key, filter or deletions the ids are 1..count: no need to read them one by one. The
    // count reads each page of the smallest index once: a cache of a few pages does, where one holding
    // them all would be that much memory touched for the first time (1.3 MB, most of the count's time,
    // for a 100,000-QSO log), kept by the connection afterwards.
    const TPageCacheRead counting(db_, 0, 64);
    TTableSql stmt(db_, QStringLiteral("SELECT (SELECT count(*) FROM data), (SELECT min(id) FROM data), (SELECT max(id) FROM data)"));
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW)
        return false;
    const std::int64_t count = sqlite3_column_int64(stmt.get(), 0);
    // The view was cleared by RebuildView, so an empty table needs nothing more.
    if (count == 0)
        return true;
    if (sqlite3_column_int64(stmt.get(), 1) != 1 || sqlite3_column_int64(stmt.get(), 2) != count)
        return false;
    view_.AssignRange(1, size_t(count));
    return true;
}

void TTable::RebuildView(std::int64_t keepRowId)
{
    view_.clear();
    // Filtering by SQL needs filtering on and a parsed, non-empty expression. Both kinds can apply
    // at once, with the SQL narrowing the rows the callback sees.
    const bool useFilter = filtered_ && filter_ && !filter_->IsEmpty();
    const bool useCallback = filtered_ && bool(onFilterRecord_);
    // Counting the ids, or reading them from an index (the key's, the record order's), touches the
    // index's pages all over the file; through the map each would bring its neighbours into the process
    // with it. A filter reads the records themselves, through the map, the quickest way.
    std::optional<TPageCacheRead> past;
    if (!useFilter && !useCallback && (!keyFields_.empty() || hasOrderIndex_))
        past.emplace(db_);
    // Only without key is the view in plain id order, which a dense range can stand for; when
    // DenseIds returns false the SELECT below reads the ids.
    if (!useFilter && !useCallback && keyFields_.empty() && DenseIds()) {
        PlaceAfterRebuild(keepRowId);
        return;
    }
    QString sql = QStringLiteral("SELECT id");
    // Column 0 is id and columns 1..n follow in layout order, read into row before each callback.
    if (useCallback)
        for (size_t i = 0; i < layout_.size(); ++i)
            sql += QLatin1Char(',') + Col(int(i));
    sql += QStringLiteral(" FROM data");
    // The index is named only for the unfiltered, unkeyed view, and not while DeferIndexes has
    // dropped ixorder: naming an index that is missing makes SQLite refuse to prepare the
    // statement.
    if (!useFilter && !useCallback && keyFields_.empty() && hasOrderIndex_ && !orderDeferred_)
        sql += QStringLiteral(" INDEXED BY ixorder");
    if (useFilter)
        sql += QStringLiteral(" WHERE ") + filter_->Sql();
    sql += ViewOrder();
    TTableSql stmt(db_, sql);
    if (!stmt)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    // The filter's placeholders are numbered from 1 in the order of its parameters.
    if (useFilter)
        for (size_t i = 0; i < filter_->Parameters().size(); ++i)
            TTableSql::Bind(stmt.get(), int(i) + 1, filter_->Parameters()[i]);
    std::vector<TStoredValue> row(layout_.size());
    // Row is tied to the table for the whole loop, so the callback, called with *this, reads the
    // record just stepped rather than current_.
    const TReadingRow reading(*this, row);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(stmt.get(), 0);
        if (useCallback) {
            for (size_t i = 0; i < row.size(); ++i)
                TTableSql::ReadColumn(stmt.get(), int(i) + 1, row[i]);
            if (!onFilterRecord_(*this))
                continue;
        }
        view_.push_back(id);
    }
    view_.Squeeze();
    if (rc != SQLITE_DONE)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    PlaceAfterRebuild(keepRowId);
}

std::int64_t TTable::DataVersion() const
{
    // Changes when another connection commits to the file; this connection's own commits leave it.
    TTableSql stmt(db_, QStringLiteral("PRAGMA data_version"));
    return stmt && sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : -1;
}

// A keepRowId of 0 keeps nothing. With view {3,7,9}, keeping 7 gives pos 1 and bof false, while
// keeping 8, now absent, gives pos 0 and bof true; eof is set only for an empty view.
void TTable::PlaceAfterRebuild(std::int64_t keepRowId)
{
    viewDataVersion_ = DataVersion();
    pos_ = -1;
    if (keepRowId != 0)
        pos_ = int(view_.Find(keepRowId));
    if (pos_ < 0 && !view_.empty())
        pos_ = 0;
    eof_ = view_.empty();
    bof_ = view_.empty() || pos_ == 0;
}

void TTable::RebuildKeepingPosition()
{
    const std::int64_t keep = CurrentRowId();
    const int oldPos = pos_;
    RebuildView(keep);
    // When the current record left the view, the cursor stays at its old index, clamped to the new
    // size, instead of jumping to the first record: index 5 in a view now 3 long becomes index 2.
    if (CurrentRowId() != keep && !view_.empty())
        pos_ = std::clamp(oldPos, 0, int(view_.size()) - 1);
    LoadCurrent();
}

// Uses the one prepared select, with the id as parameter 1 and the columns from 0 in layout order.
// For a missing row every value is cleared and false returned. The reset lets the next call bind
// again.
bool TTable::LoadRow(std::int64_t rowId, std::vector<TStoredValue>& into) const
{
    sqlite3_stmt* s = stmts_->select.get();
    sqlite3_bind_int64(s, 1, rowId);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    into.resize(layout_.size());
    for (size_t i = 0; i < into.size(); ++i) {
        if (found)
            TTableSql::ReadColumn(s, int(i), into[i]);
        else
            into[i].Clear();
    }
    sqlite3_reset(s);
    return found;
}

void TTable::LoadCurrent()
{
    // Without a valid position, current_ becomes a row of nulls, one per field.
    if (pos_ >= 0 && pos_ < int(view_.size()))
        LoadRow(view_[size_t(pos_)], current_);
    else
        current_.assign(fields_.size(), TStoredValue());
}

int TTable::RecNo() const
{
    // One-based; 0 while inserting, because the new record has no place in the view until posted.
    if (!Active() || state_ == dsInsert || pos_ < 0)
        return 0;
    return pos_ + 1;
}

int TTable::RecordCount() const
{
    // Counts the view, after the filter; TotalRecordCount below counts every row in data, and
    // gives 0 when the query fails.
    return Active() ? int(view_.size()) : 0;
}

int TTable::TotalRecordCount() const
{
    if (!Active())
        return 0;
    TTableSql stmt(db_, QStringLiteral("SELECT count(*) FROM data"));
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW)
        return 0;
    return sqlite3_column_int(stmt.get(), 0);
}

std::int64_t TTable::RowIdAt(int recNo) const
{
    // Gives 0 for any recNo outside 1..RecordCount.
    if (recNo < 1 || recNo > int(view_.size()))
        return 0;
    return view_[size_t(recNo - 1)];
}

std::int64_t TTable::CurrentRowId() const
{
    if (state_ == dsInsert || pos_ < 0 || pos_ >= int(view_.size()))
        return 0;
    return view_[size_t(pos_)];
}

// Reads the record into a local row without moving the cursor or touching current_. Returns false,
// without running body, when recNo is out of range or the row is gone.
bool TTable::WithRecord(int recNo, const std::function<void()>& body)
{
    if (!Active() || recNo < 1 || recNo > int(view_.size()))
        return false;
    std::vector<TStoredValue> row;
    if (!LoadRow(view_[size_t(recNo - 1)], row))
        return false;
    const TReadingRow reading(*this, row);
    body();
    return true;
}

void TTable::Refresh()
{
    if (!Active())
        return;
    CheckBrowseMode();
    RebuildKeepingPosition();
    NotifyDataSet();
}

void TTable::RefreshIfChangedElsewhere()
{
    if (!Active())
        return;
    const std::int64_t version = DataVersion();
    // This connection's own writes leave data_version as it was, but they have already been placed
    // in view_ by PlaceAfterPost and Delete; only commits by others need the rebuild.
    if (version < 0 || version != viewDataVersion_) {
        Refresh();
        return;
    }
    CheckBrowseMode();
    NotifyDataSet();
}

// ---------------------------------------------------------------------------------------------------
// Cursor

void TTable::SetPosition(int index, bool fireScroll)
{
    // Current_ is always reloaded, but the notifications go out only on a move or when forced.
    // First, Last and Locate force them, so a handler also hears of a call that lands on the same
    // row.
    const bool moved = index != pos_;
    pos_ = index;
    LoadCurrent();
    if (moved || fireScroll) {
        NotifyScroll();
        if (afterScroll_)
            afterScroll_(*this);
    }
}

void TTable::First()
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    bof_ = true;
    eof_ = n == 0;
    // An empty view leaves the cursor at -1, with bof and eof both set.
    SetPosition(n ? 0 : -1, true);
}

void TTable::Last()
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    eof_ = true;
    bof_ = n == 0;
    SetPosition(n - 1, true);
}

void TTable::Next()
{
    MoveBy(1);
}

void TTable::Prior()
{
    MoveBy(-1);
}

int TTable::MoveBy(int distance)
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    if (n == 0) {
        eof_ = bof_ = true;
        return 0;
    }
    // The target is computed in long long so a distance such as INT_MAX cannot overflow. In a view
    // of 5 at pos 3, MoveBy(4) aims at 7, stops at 4, sets eof and returns 1; MoveBy(-5) stops at
    // 0, sets bof and returns -3.
    const long long target = static_cast<long long>(pos_) + distance;
    int to = int(std::clamp<long long>(target, 0, n - 1));
    eof_ = distance > 0 && target > n - 1;
    bof_ = distance < 0 && target < 0;
    if (distance > 0)
        bof_ = false;
    if (distance < 0)
        eof_ = false;
    const int moved = to - pos_;
    if (moved != 0)
        SetPosition(to, false);
    return moved;
}

void TTable::SetRecNo(int recNo)
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    if (n == 0)
        return;
    // Out of range is clamped, not refused: 0 or less goes to the first record and past the end to
    // the last. An empty view leaves the flags as they were.
    const int to = std::clamp(recNo, 1, n) - 1;
    eof_ = bof_ = false;
    if (to != pos_)
        SetPosition(to, false);
}

bool TTable::Locate(const QString& keyField, const QVariant& value, TLocateOptions options)
{
    return Locate(keyField, QVariantList{value}, options);
}

bool TTable::Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options)
{
    RequireActive();
    CheckBrowseMode();
    const QStringList names = TTableFile::SplitFieldList(keyFields);
    if (names.isEmpty() || names.size() != values.size())
        Fail(QStringLiteral("Locate on %1: %2 fields but %3 values").arg(FilePath()).arg(names.size()).arg(values.size()));
    const bool noCase = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    QStringList terms;
    std::vector<QVariant> params;
    // The filter's terms and parameters go first, so the parameter order matches the order of the
    // placeholders in the WHERE.
    if (filtered_ && filter_ && !filter_->IsEmpty()) {
        terms << filter_->Sql();
        params = filter_->Parameters();
    }
    for (int i = 0; i < names.size(); ++i) {
        const int f = TTableFile::FindDef(layout_, names[i]);
        if (f < 0)
            Fail(QStringLiteral("Field '%1' not found in %2").arg(names[i], FilePath()));
        const QString col = Col(f);
        const QVariant& v = values[i];
        const TFieldType type = layout_[size_t(f)].DataType;
        // A null, or an empty string given for a text field or in an exact search, matches a NULL
        // or '' column. An empty string given for another type in a partial search goes through
        // the conversion below instead.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty() && (type == ftString || type == ftMemo || !partial))) {
            terms << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col);
            continue;
        }
        if (type == ftString || type == ftMemo) {
            const QString text = v.toString();
            const QString collate = noCase ? QStringLiteral(" COLLATE VXNOCASE") : QString();
            // The first text.size() characters are compared, so "DL" matches "DL1ABC". The length
            // is pushed before the text because its placeholder comes first.
            if (partial) {
                terms << QStringLiteral("(substr(%1, 1, ?) = ?%2)").arg(col, collate);
                params.push_back(qint64(text.size()));
            } else {
                terms << QStringLiteral("(%1 = ?%2)").arg(col, collate);
            }
            params.push_back(text);
            continue;
        }
        // Other types: the value is converted as the field would store it.
        std::vector<TStoredValue> probe(layout_.size());
        TField converter(*this, f, layout_[size_t(f)]);
        const std::vector<TStoredValue>* savedActive = active_;
        const TDataSetState savedState = state_;
        std::vector<TStoredValue> savedCurrent;
        savedCurrent.swap(current_);
        current_ = probe;
        state_ = dsEdit;
        const bool savedModified = modified_;
        bool ok = true;
        ++disableCount_;
        try {
            converter.SetValue(v);
        } catch (const ETableError&) {
            ok = false;
        }
        --disableCount_;
        const QVariant stored = current_[size_t(f)].ToVariant();
        current_.swap(savedCurrent);
        state_ = savedState;
        modified_ = savedModified;
        active_ = savedActive;
        if (!ok)
            return false;
        terms << QStringLiteral("(%1 = ?)").arg(col);
        params.push_back(stored);
    }
    const QString sql = QStringLiteral("SELECT id FROM data WHERE ") + terms.join(QStringLiteral(" AND ")) + ViewOrder();
    TTableSql stmt(db_, sql);
    if (!stmt)
        Fail(QStringLiteral("Cannot search %1: %2").arg(FilePath(), SqliteError()));
    for (size_t i = 0; i < params.size(); ++i)
        TTableSql::Bind(stmt.get(), int(i) + 1, params[i]);
    // Without key the view is in ascending id order, which FindAscending relies on; with a key it
    // is searched with Find.
    const bool sortedById = keyFields_.empty();
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(stmt.get(), 0);
        const int index = int(sortedById ? view_.FindAscending(id) : view_.Find(id));
        if (index < 0)
            continue;  // left out by the record callback
        eof_ = bof_ = false;
        SetPosition(index, true);
        return true;
    }
    // When nothing matches, the cursor and its flags stay as they were.
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Filters

void TTable::ApplyFilter()
{
    filter_ = std::make_unique<TTableFilter>(filterText_, layout_, shortDateFormat_);
}

void TTable::SetFilter(const QString& expression)
{
    // Nothing to do when the text is unchanged and either filtering is off or the text is already
    // parsed.
    if (filterText_ == expression && (!filtered_ || filter_))
        return;
    if (filtered_ && Active()) {
        CheckBrowseMode();
        // The expression is parsed before anything is assigned, so a bad one leaves the old text
        // and filter in force.
        auto parsed = std::make_unique<TTableFilter>(expression, layout_, shortDateFormat_);
        filterText_ = expression;
        filter_ = std::move(parsed);
        RebuildView(0);
        LoadCurrent();
        NotifyDataSet();
        if (afterScroll_)
            afterScroll_(*this);
        return;
    }
    // Off or inactive, the text is only stored; SetFiltered parses it when filtering is turned on
    // while active.
    filterText_ = expression;
    filter_.reset();
}

void TTable::SetFiltered(bool filtered)
{
    // Returns early only when nothing would change; filtering on while active without a parsed
    // filter falls through and parses it.
    if (filtered == filtered_ && (!filtered || filter_ || !Active()))
        return;
    if (!Active()) {
        filtered_ = filtered;
        filter_.reset();
        return;
    }
    CheckBrowseMode();
    if (filtered)
        ApplyFilter();  // throws for a bad expression, leaving filtering off
    else
        filter_.reset();
    // Set only after ApplyFilter returned, so a throw leaves filtered_ as it was.
    filtered_ = filtered;
    RebuildView(0);
    LoadCurrent();
    NotifyDataSet();
    if (afterScroll_)
        afterScroll_(*this);
}

void TTable::SetOnFilterRecord(TFilterRecordEvent handler)
{
    onFilterRecord_ = std::move(handler);
    // The view is rebuilt at once only while filtering is on; an empty handler then drops callback
    // filtering.
    if (Active() && filtered_) {
        CheckBrowseMode();
        RebuildView(0);
        LoadCurrent();
        NotifyDataSet();
    }
}

void TTable::SetShortDateFormat(const QString& qtPattern)
{
    // An empty pattern falls back to "MM/dd/yyyy". The pattern is used at the next parse and
    // leaves the filter already parsed as it is.
    shortDateFormat_ = qtPattern.isEmpty() ? QStringLiteral("MM/dd/yyyy") : qtPattern;
}

// PlaceAfterPost uses this to decide whether a written row still belongs in the view. Id is
// parameter 1, so the filter's parameters start at 2; a statement that fails to prepare counts as
// not passing.
bool TTable::RowPassesFilter(std::int64_t rowId)
{
    if (!filtered_)
        return true;
    if (filter_ && !filter_->IsEmpty()) {
        TTableSql stmt(db_, QStringLiteral("SELECT 1 FROM data WHERE id = ? AND ") + filter_->Sql());
        if (!stmt)
            return false;
        sqlite3_bind_int64(stmt.get(), 1, rowId);
        for (size_t i = 0; i < filter_->Parameters().size(); ++i)
            TTableSql::Bind(stmt.get(), int(i) + 2, filter_->Parameters()[i]);
        if (sqlite3_step(stmt.get()) != SQLITE_ROW)
            return false;
    }
    if (onFilterRecord_) {
        std::vector<TStoredValue> row;
        // The result is not checked: for a row that is gone, the callback sees nulls.
        LoadRow(rowId, row);
        const TReadingRow reading(*this, row);
        return onFilterRecord_(*this);
    }
    return true;
}

}  // namespace vexta
