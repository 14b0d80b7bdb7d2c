#include "platform/TableSql.h"

#include <algorithm>
#include <cerrno>

#include <sqlite3.h>

namespace vexta {

QString TTableSql::ErrorText(sqlite3* db, const char* execText)
{
    // A null connection is what sqlite3_open leaves when it cannot allocate one.
    if (!db)
        return QStringLiteral("out of memory");
    // Extended codes keep the primary one in the low byte: SQLITE_IOERR_WRITE, 778, gives
    // SQLITE_IOERR, 10.
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    const int err = sqlite3_system_errno(db);
    if (primary == SQLITE_FULL ||
        ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && (err == ENOSPC || err == EDQUOT)))
        return QStringLiteral("the disk is full");
    return QString::fromUtf8(execText ? execText : sqlite3_errmsg(db));
}

TTableSql::~TTableSql()
{
    sqlite3_finalize(stmt_);
}

bool TTableSql::Prepare(sqlite3* db, const QString& sql)
{
    // Finalizing a null statement does nothing; a failed prepare leaves stmt_ null, so the object
    // tests false.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    const QByteArray text = sql.toUtf8();
    return sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) == SQLITE_OK;
}

void TTableSql::Bind(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    // An empty QVariant (the most common null) is told without a call into Qt.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::Double: sqlite3_bind_double(stmt, index, value.toDouble()); return;
    // The table's integers are held as 64-bit numbers: read without a conversion.
    case QMetaType::LongLong: sqlite3_bind_int64(stmt, index, *static_cast<const qlonglong*>(value.constData())); return;
    // Any other type, bool or int among them, binds as an integer; one Qt cannot convert binds 0.
    default: sqlite3_bind_int64(stmt, index, value.toLongLong()); return;
    }
}

void TTableSql::Bind(sqlite3_stmt* stmt, int index, const TStoredValue& value)
{
    switch (value.Kind()) {
    case TStoredValue::Null: sqlite3_bind_null(stmt, index); return;
    case TStoredValue::Integer: sqlite3_bind_int64(stmt, index, value.IntegerValue()); return;
    case TStoredValue::Float: sqlite3_bind_double(stmt, index, value.FloatValue()); return;
    case TStoredValue::Text: {
        const QByteArray utf8 = value.TextValue().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void TTableSql::HoldUtf8(QStringView text, QByteArray& hold)
{
    // ASCII (the most of any table) goes into the room the held bytes already have: no allocation.
    const qsizetype n = text.size();
    // resize keeps the room hold has, and ASCII characters are their own UTF-8 bytes.
    hold.resize(n);
    char* out = hold.data();
    const QChar* in = text.constData();
    qsizetype i = 0;
    while (i < n && in[i].unicode() < 0x80) {
        out[i] = char(in[i].unicode());
        ++i;
    }
    // A non-ASCII character, a surrogate among them, redoes the whole text: "Müller" stops at 1
    // and becomes 7 bytes.
    if (i < n)
        hold = text.toUtf8();
}

namespace {

QByteArray PragmaValue(sqlite3* db, const char* pragma)
{
    TTableSql read(db, QStringLiteral("PRAGMA ") + QLatin1String(pragma));
    return read && sqlite3_step(read.get()) == SQLITE_ROW ? QByteArray::number(sqlite3_column_int64(read.get(), 0))
                                                         : QByteArray();
}

void SetPragma(sqlite3* db, const char* pragma, const QByteArray& value)
{
    if (!value.isEmpty())
        sqlite3_exec(db, (QByteArray("PRAGMA ") + pragma + '=' + value).constData(), nullptr, nullptr, nullptr);
}

}  // namespace

TPageCacheRead::TPageCacheRead(sqlite3* db, qint64 mappedBytes, int cacheKiB)
    : db_(db), mmapSize_(PragmaValue(db, "mmap_size")), cacheSize_(PragmaValue(db, "cache_size"))
{
    // A negative mappedBytes counts as 0, which turns SQLite's memory map off.
    SetPragma(db_, "mmap_size", QByteArray::number(std::max<qint64>(mappedBytes, 0)));
    // A negative cache_size is in KiB: 2048 gives -2048, a 2 MiB cache; at least 1 KiB.
    SetPragma(db_, "cache_size", QByteArray::number(-std::max(cacheKiB, 1)));
}

TPageCacheRead::~TPageCacheRead()
{
    SetPragma(db_, "cache_size", cacheSize_);
    SetPragma(db_, "mmap_size", mmapSize_);
}

QVariant TTableSql::Column(sqlite3_stmt* stmt, int column)
{
    return Value(sqlite3_column_value(stmt, column));
}

QVariant TTableSql::Value(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    case SQLITE_TEXT:
        // sqlite3_value_text comes before sqlite3_value_bytes so the byte count is that of the
        // UTF-8 text.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    default: return QVariant();
    }
}

void TTableSql::ReadColumn(sqlite3_stmt* stmt, int column, TStoredValue& into)
{
    ReadValue(sqlite3_column_value(stmt, column), into);
}

void TTableSql::ReadValue(sqlite3_value* value, TStoredValue& into)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: into = TStoredValue(qint64(sqlite3_value_int64(value))); return;
    case SQLITE_FLOAT: into = TStoredValue(sqlite3_value_double(value)); return;
    case SQLITE_TEXT:
        into = TStoredValue(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                              sqlite3_value_bytes(value)));
        return;
    default: into.Clear(); return;
    }
}

void TBoundRecord::Bind(sqlite3_stmt* stmt, const std::vector<TStoredValue>& values)
{
    // A statement binds nothing before its first record: every parameter is null.
    bound_.resize(values.size());
    text_.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const TStoredValue& value = values[i];
        if (value.Same(bound_[i]))
            continue;
        const int index = int(i) + 1;
        if (value.Kind() == TStoredValue::Text) {
            // Each parameter keeps its own byte array, so its room serves that parameter's next
            // ASCII text without allocating.
            QByteArray& hold = text_[i];
            TTableSql::HoldUtf8(value.TextValue(), hold);
            // SQLITE_STATIC: SQLite reads hold's bytes in place, so hold is rewritten only just
            // before this parameter is bound to it again.
            sqlite3_bind_text(stmt, index, hold.constData(), int(hold.size()), SQLITE_STATIC);
        } else {
            TTableSql::Bind(stmt, index, value);
        }
        bound_[i] = value;
    }
}

}  // namespace vexta
