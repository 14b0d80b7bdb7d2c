// A prepared SQLite statement of the table layer, finalized with its owner, the conversions of the
// layer's stored values (null, 64-bit integer, double, text) to and from SQLite, and the scope of a pass
// over a whole file.
#pragma once

#include "platform/StoredValue.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace vexta {

class TTableSql {
public:
    TTableSql() = default;
    TTableSql(sqlite3* db, const QString& sql) { Prepare(db, sql); }
    ~TTableSql();
    TTableSql(const TTableSql&) = delete;
    TTableSql& operator=(const TTableSql&) = delete;

    bool Prepare(sqlite3* db, const QString& sql);
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

    static void Bind(sqlite3_stmt* stmt, int index, const QVariant& value);
    static void Bind(sqlite3_stmt* stmt, int index, const TStoredValue& value);
    // Why the connection's last call failed: "the disk is full" when the system said so (SQLite says
    // "disk I/O error" for a write that found no room), else SQLite's text (or execText, what
    // sqlite3_exec handed back).
    static QString ErrorText(sqlite3* db, const char* execText = nullptr);
    // The UTF-8 bytes of text in hold (ASCII without an allocation when hold has the room).
    static void HoldUtf8(QStringView text, QByteArray& hold);
    static QVariant Column(sqlite3_stmt* stmt, int column);
    // The column's value into a slot of a record buffer.
    static void ReadColumn(sqlite3_stmt* stmt, int column, TStoredValue& into);
    // The same of a column's value as sqlite3_column_value gives it (the statement's, valid until its
    // next step).
    static QVariant Value(sqlite3_value* value);
    // The same into a slot of a record buffer.
    static void ReadValue(sqlite3_value* value, TStoredValue& into);

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The values bound to a statement that writes records, kept bound from one step to the next: the
// records of a walk mostly repeat the values of the record before, and a value bound already is not
// bound again. Texts are bound without SQLite's copy, from UTF-8 bytes held here; the statement is
// finalized before its bindings are (declare it after them).
class TBoundRecord {
public:
    // Parameters 1..n of stmt hold values afterwards, whatever was bound before.
    void Bind(sqlite3_stmt* stmt, const std::vector<TStoredValue>& values);

private:
    std::vector<TStoredValue> bound_;  // what each parameter holds
    std::vector<QByteArray> text_;     // the bytes of each bound text
};

// For its life the connection reads through a small page cache instead of its memory map (but for the
// first mappedBytes of the file, when given), and then as it did before. Read through the map, a pass
// over a whole file (the view, a load, the whole-file check) leaves every page it touched resident until
// the map goes, and the kernel maps the pages around each one with it: a 120 MB file read for its 27 MB
// index came to 116 MB of the process. The small cache holds 2 MB whatever the file's size (or
// cacheKiB), and a page read once costs hardly more.
class TPageCacheRead {
public:
    explicit TPageCacheRead(sqlite3* db, qint64 mappedBytes = 0, int cacheKiB = 2048);
    ~TPageCacheRead();
    TPageCacheRead(const TPageCacheRead&) = delete;
    TPageCacheRead& operator=(const TPageCacheRead&) = delete;

private:
    sqlite3* db_;
    QByteArray mmapSize_, cacheSize_;  // the connection's own, restored at the end
};

}  // namespace vexta
