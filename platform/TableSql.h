// A prepared SQLite statement of the table layer, finalized with its owner, the conversions of the
// layer's stored values (null, 64-bit integer, double, text) to and from SQLite, and the scope of a pass
// over a whole file.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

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
    // Why the connection's last call failed: "the disk is full" when the system said so (SQLite says
    // "disk I/O error" for a write that found no room), else SQLite's text (or execText, what
    // sqlite3_exec handed back).
    static QString ErrorText(sqlite3* db, const char* execText = nullptr);
    // Binds text without SQLite taking a copy: `hold` keeps the UTF-8 bytes and must outlive the step
    // (until the statement is reset and its bindings cleared).
    static void BindHeld(sqlite3_stmt* stmt, int index, const QVariant& value, QByteArray& hold);
    static QVariant Column(sqlite3_stmt* stmt, int column);
    // The same of a column's value as sqlite3_column_value gives it (the statement's, valid until its
    // next step).
    static QVariant Value(sqlite3_value* value);

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// For its life the connection reads through a small page cache instead of its memory map (but for the
// first mappedBytes of the file, when given), and then as it did before. Read through the map, a pass
// over a whole file (the view, a load, the whole-file check) leaves every page it touched resident until
// the map goes, and the kernel maps the pages around each one with it: a 120 MB file read for its 27 MB
// index came to 116 MB of the process. The small cache holds 2 MB whatever the file's size, and a page
// read once costs hardly more.
class TPageCacheRead {
public:
    explicit TPageCacheRead(sqlite3* db, qint64 mappedBytes = 0);
    ~TPageCacheRead();
    TPageCacheRead(const TPageCacheRead&) = delete;
    TPageCacheRead& operator=(const TPageCacheRead&) = delete;

private:
    sqlite3* db_;
    QByteArray mmapSize_, cacheSize_;  // the connection's own, restored at the end
};

}  // namespace vexta
