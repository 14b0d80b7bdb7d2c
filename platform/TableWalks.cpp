#include "platform/Table.h"

#include "platform/TableConnection.h"
#include "platform/TableSql.h"
#include "platform/TableValues.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>

// TTable: the whole-table walks, which read every record of the view in one pass without moving the
// cursor (loads, exports, checks of one column).
namespace vexta {

namespace {

// Records of a pass through the memory map between two lettings go of it: a few MB of a log's file.
constexpr int kTableMappedBlock = 16384;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Whole-table walks

QStringList TTable::FieldTexts(const QString& fieldName)
{
    QStringList texts;
    texts.reserve(qsizetype(view_.size()));
    ForEachFieldText(fieldName, [&](const char* utf8, qsizetype size) { texts.append(QString::fromUtf8(utf8, size)); });
    return texts;
}

void TTable::ForEachFieldText(const QString& fieldName, const std::function<void(const char*, qsizetype)>& each)
{
    RequireActive();
    TField& field = FieldByName(fieldName);
    const int index = field.Index();
    // Read through the memory map, the quickest way through the file; but every page read through it
    // stays resident until the map is let go, and a pass over a large log would keep the whole file.
    // In record order the file is read a block of records at a time and the map let go after each (all
    // in one read transaction, so the pass sees one state of the file); in key order, once at the end.
    const bool inBlocks = keyFields_.empty();
    QString sql = QStringLiteral("SELECT id,") + Col(index) + QStringLiteral(" FROM data");
    if (inBlocks)
        sql += QStringLiteral(" WHERE id >= ?1");
    sql += ViewOrder();
    if (inBlocks)
        sql += QStringLiteral(" LIMIT ?2");
    struct ReadTransaction {
        sqlite3* db;
        bool own;
        ~ReadTransaction()
        {
            if (own)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            ReleaseTableMap(db);
        }
    } transaction{db_, inBlocks && sqlite3_get_autocommit(db_) != 0};
    if (transaction.own)
        Exec("BEGIN");
    TTableSql stmt(db_, sql);
    if (!stmt)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    // The view is the file's records in this same order, less those a filter leaves out.
    std::vector<TStoredValue> row(layout_.size());
    const TReadingRow reading(*this, row);
    // A text column's text is its stored value: no conversion needed.
    const bool text = field.DataType() == ftString || field.DataType() == ftMemo;
    sqlite3_stmt* s = stmt.get();
    size_t next = 0;
    std::int64_t from = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        if (inBlocks) {
            sqlite3_bind_int64(s, 1, from);
            sqlite3_bind_int(s, 2, kTableMappedBlock);
        }
        int rows = 0;
        std::int64_t id = 0;
        int rc = SQLITE_ROW;
        while (next < view_.size() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++rows;
            id = sqlite3_column_int64(s, 0);
            if (id != view_[next])
                continue;
            if (text && sqlite3_column_type(s, 1) == SQLITE_TEXT) {
                each(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1));
            } else {
                TTableSql::ReadColumn(s, 1, row[size_t(index)]);
                const QByteArray utf8 = field.AsString().toUtf8();
                each(utf8.constData(), utf8.size());
            }
            ++next;
        }
        sqlite3_reset(s);
        // A block read whole, with records after it: the next block, after its pages are let go.
        if (!inBlocks || rc != SQLITE_DONE || rows < kTableMappedBlock || next == view_.size()
            || id == std::numeric_limits<std::int64_t>::max())
            break;
        ReleaseTableMap(db_);
        from = id + 1;
    }
    if (next < view_.size())
        Fail(QStringLiteral("Cannot read %1: a record has gone from the file").arg(FilePath()));
}

void TTable::ForEachRecord(const std::function<bool(int recNo)>& body)
{
    std::vector<int> all(layout_.size());
    std::iota(all.begin(), all.end(), 0);
    ReadEachRecord(all, body);
}

void TTable::ForEachRecord(const QStringList& fieldNames, const std::function<bool(int recNo)>& body)
{
    std::vector<int> read;
    read.reserve(size_t(fieldNames.size()));
    for (const QString& name : fieldNames)
        read.push_back(FieldByName(name).Index());
    ReadEachRecord(read, body);
}

void TTable::ReadEachRecord(const std::vector<int>& read, const std::function<bool(int recNo)>& body)
{
    RequireActive();
    CheckBrowseMode();
    QString sql = QStringLiteral("SELECT id");
    for (int i : read)
        sql += QLatin1Char(',') + Col(i);
    // Each page is read once, through the small page cache: through the memory map a load or an export
    // would keep the whole file resident after it.
    const TPageCacheRead pass(db_);
    TTableSql stmt(db_, sql + QStringLiteral(" FROM data") + ViewOrder());
    if (!stmt)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    std::vector<TStoredValue> row(layout_.size());
    const TReadingRow reading(*this, row);
    // The view is the file's records in this same order, less those a filter leaves out. Texts equal to
    // the record before keep that record's string: a log repeats most of its texts row after row.
    std::vector<std::string> lastText(layout_.size());
    sqlite3_stmt* s = stmt.get();
    size_t next = 0;
    int rc = SQLITE_ROW;
    while (next < view_.size() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_int64(s, 0) != view_[next])
            continue;
        for (size_t c = 0; c < read.size(); ++c) {
            const size_t i = size_t(read[c]);
            // The column's value once, its type and bytes from it: three sqlite3_column_ calls a column,
            // each finding the column and checking the statement anew, came to a tenth of a contest
            // log's load.
            sqlite3_value* value = sqlite3_column_value(s, int(c) + 1);
            if (sqlite3_value_type(value) != SQLITE_TEXT) {
                TTableSql::ReadValue(value, row[i]);
                lastText[i].clear();
                continue;
            }
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const std::string_view bytes(text, size_t(sqlite3_value_bytes(value)));
            if (bytes.empty() || bytes != lastText[i] || row[i].Kind() != TStoredValue::Text) {
                row[i] = TStoredValue(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
                lastText[i].assign(bytes);
            }
        }
        ++next;
        if (!body(int(next)))
            return;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    if (next < view_.size())
        Fail(QStringLiteral("Cannot read %1: a record has gone from the file").arg(FilePath()));
}

void TTable::ForEachRecordValues(const QStringList& fieldNames, const std::function<bool(const TRecordValues&)>& body)
{
    RequireActive();
    CheckBrowseMode();
    TRecordValues values;
    values.table_ = this;
    for (const QString& name : fieldNames)
        values.read_.push_back(FieldByName(name).Index());
    QString sql = QStringLiteral("SELECT id");
    for (int i : values.read_)
        sql += QLatin1Char(',') + Col(i);
    // Through SQLite's small page cache, as ReadEachRecord reads: the file's pages do not stay resident.
    const TPageCacheRead pass(db_);
    TTableSql stmt(db_, sql + QStringLiteral(" FROM data") + ViewOrder());
    if (!stmt)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    sqlite3_stmt* s = stmt.get();
    values.stmt_ = s;
    values.row_.resize(layout_.size());
    values.converted_.resize(values.read_.size());
    values.numbers_.resize(values.read_.size());
    // The view is the file's records in this same order, less those a filter leaves out.
    size_t next = 0;
    int rc = SQLITE_ROW;
    while (next < view_.size() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_int64(s, 0) != view_[next])
            continue;
        ++next;
        if (!body(values))
            return;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    if (next < view_.size())
        Fail(QStringLiteral("Cannot read %1: a record has gone from the file").arg(FilePath()));
}

namespace {

bool IsTextType(TFieldType type)
{
    return type == ftString || type == ftMemo;
}

bool IsWholeNumberType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftBoolean;
}

}  // namespace

const TField& TTable::TRecordValues::Through(int column) const
{
    const int index = read_[size_t(column)];
    TTableSql::ReadColumn(stmt_, column + 1, row_[size_t(index)]);
    return *table_->fields_[size_t(index)];
}

std::string_view TTable::TRecordValues::Text(int column) const
{
    // One call for the column's value, then its type and bytes from it: every row of a pass asks.
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const TFieldType type = table_->layout_[size_t(read_[size_t(column)])].DataType;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return {};
    case SQLITE_TEXT:
        if (IsTextType(type))
            return {reinterpret_cast<const char*>(sqlite3_value_text(value)), size_t(sqlite3_value_bytes(value))};
        break;
    case SQLITE_INTEGER:
        if (type == ftBoolean)
            return sqlite3_value_int64(value) ? "True" : "False";
        if (IsWholeNumberType(type)) {
            std::array<char, 24>& digits = numbers_[size_t(column)];
            const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), sqlite3_value_int64(value)).ptr;
            return {digits.data(), size_t(end - digits.data())};
        }
        break;
    default: break;
    }
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    QByteArray& text = converted_[size_t(column)];
    text = field.AsString().toUtf8();
    return {text.constData(), size_t(text.size())};
}

int TTable::TRecordValues::Integer(int column) const
{
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return 0;
    if (type == SQLITE_INTEGER && IsWholeNumberType(table_->layout_[size_t(read_[size_t(column)])].DataType))
        return int(sqlite3_value_int64(value));
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    return field.AsInteger();
}

bool TTable::TRecordValues::Boolean(int column) const
{
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return false;
    if (type == SQLITE_INTEGER && IsWholeNumberType(table_->layout_[size_t(read_[size_t(column)])].DataType))
        return sqlite3_value_int64(value) != 0;
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    return field.AsBoolean();
}

QDate TTable::TRecordValues::Date(int column) const
{
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_INTEGER && table_->layout_[size_t(read_[size_t(column)])].DataType == ftDate)
        return TTableValues::DaysToDate(sqlite3_value_int64(value));
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    return field.AsDate();
}

QTime TTable::TRecordValues::Time(int column) const
{
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_INTEGER && table_->layout_[size_t(read_[size_t(column)])].DataType == ftTime)
        return TTableValues::MsToTime(sqlite3_value_int64(value));
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    return field.AsTime();
}

bool TTable::TRecordValues::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column + 1) == SQLITE_NULL;
}

std::int64_t TTable::TRecordValues::RowId() const
{
    return sqlite3_column_int64(stmt_, 0);
}

}  // namespace vexta
