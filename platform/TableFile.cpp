#include "platform/TableFile.h"

#include "platform/TableFilter.h"
#include "platform/TableSql.h"
#include "platform/TableValues.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace vexta {

namespace {

constexpr const char* kFormatMark = "Vexta table";
constexpr const char* kFormatVersion = "1";

int NoCaseCollation(void*, int aLength, const void* a, int bLength, const void* b)
{
    return TTableValues::CompareNoCase(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

QString SqlType(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftMemo: return QStringLiteral("TEXT");
    case ftFloat: return QStringLiteral("REAL");
    default: return QStringLiteral("INTEGER");
    }
}

bool TypeFromName(const QString& name, TFieldType& type)
{
    for (TFieldType t : {ftString, ftMemo, ftBoolean, ftSmallint, ftInteger, ftFloat, ftDate, ftTime, ftDateTime}) {
        if (FieldTypeName(t) == name) {
            type = t;
            return true;
        }
    }
    return false;
}

}  // namespace

TTableFile::~TTableFile()
{
    if (db_)
        sqlite3_close_v2(db_);
}

sqlite3* TTableFile::Release()
{
    sqlite3* db = db_;
    db_ = nullptr;
    return db;
}

void TTableFile::OpenExisting(const QString& path, bool readOnly)
{
    QFile file(path);
    if (!file.exists())
        throw ETableError(QStringLiteral("Table %1 does not exist").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ETableError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    const QByteArray head = file.read(16);
    file.close();
    if (head != QByteArray("SQLite format 3", 16))
        throw ETableError(QStringLiteral("%1 is not a Vexta table").arg(path));
    const QByteArray name = path.toUtf8();
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        throw ETableError(QStringLiteral("Cannot open %1: %2").arg(path, why));
    }
    Setup();
    TTableSql mark(db_, QStringLiteral("SELECT value FROM vexta_meta WHERE key = 'format'"));
    if (!mark || sqlite3_step(mark.get()) != SQLITE_ROW || TTableSql::Column(mark.get(), 0).toString() != QLatin1String(kFormatMark))
        throw ETableError(QStringLiteral("%1 is not a Vexta table").arg(path));
}

void TTableFile::CreateFile(const QString& path)
{
    const QByteArray name = path.toUtf8();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        const QString why = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        throw ETableError(QStringLiteral("Cannot create %1: %2").arg(path, why));
    }
    Setup();
}

void TTableFile::Setup()
{
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_create_collation(db_, "VXNOCASE", SQLITE_UTF8, nullptr, NoCaseCollation);
}

void TTableFile::ReadLayout(const QString& path, std::vector<TFieldDef>& fields, std::vector<TIndexDef>& indexes)
{
    fields.clear();
    indexes.clear();
    TTableSql f(db_, QStringLiteral("SELECT name, type, size FROM vexta_fields ORDER BY ord"));
    if (!f)
        throw ETableError(QStringLiteral("%1 is not a Vexta table").arg(path));
    while (sqlite3_step(f.get()) == SQLITE_ROW) {
        TFieldDef def;
        def.Name = TTableSql::Column(f.get(), 0).toString();
        if (!TypeFromName(TTableSql::Column(f.get(), 1).toString(), def.DataType))
            throw ETableError(QStringLiteral("%1 is damaged: field %2 has an unknown type").arg(path, def.Name));
        def.Size = int(sqlite3_column_int(f.get(), 2));
        fields.push_back(def);
    }
    TTableSql i(db_, QStringLiteral("SELECT name, fields, is_primary FROM vexta_indexes ORDER BY ord"));
    if (!i)
        throw ETableError(QStringLiteral("%1 is not a Vexta table").arg(path));
    while (sqlite3_step(i.get()) == SQLITE_ROW) {
        TIndexDef def;
        def.Name = TTableSql::Column(i.get(), 0).toString();
        def.Fields = TTableSql::Column(i.get(), 1).toString();
        def.Primary = sqlite3_column_int(i.get(), 2) != 0;
        indexes.push_back(def);
    }
    TTableSql cols(db_, QStringLiteral("SELECT count(*) FROM pragma_table_info('data')"));
    if (!cols || sqlite3_step(cols.get()) != SQLITE_ROW || sqlite3_column_int(cols.get(), 0) != int(fields.size()) + 1)
        throw ETableError(QStringLiteral("%1 is damaged: its records do not match its fields").arg(path));
}

QStringList TTableFile::SplitFieldList(const QString& fields)
{
    QStringList names;
    for (const QString& part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            names << part.trimmed();
    return names;
}

int TTableFile::FindDef(const std::vector<TFieldDef>& defs, const QString& name)
{
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TTableFile::RemoveFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

TTableInfo TTableFile::Probe(const QString& path)
{
    TTableFile c;
    c.OpenExisting(path, true);
    TTableInfo info;
    c.ReadLayout(path, info.FieldDefs, info.IndexDefs);
    return info;
}

void TTableFile::CreateTable(const QString& path, const std::vector<TFieldDef>& fields,
                             const std::vector<TIndexDef>& indexes)
{
    if (fields.empty())
        throw ETableError(QStringLiteral("Cannot create %1: no fields defined").arg(path));
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].Name.trimmed().isEmpty())
            throw ETableError(QStringLiteral("Cannot create %1: field %2 has no name").arg(path).arg(i + 1));
        if (FindDef(fields, fields[i].Name) != int(i))
            throw ETableError(QStringLiteral("Cannot create %1: field %2 is defined twice").arg(path, fields[i].Name));
    }
    int primaries = 0;
    for (const TIndexDef& index : indexes) {
        const QStringList names = SplitFieldList(index.Fields);
        if (names.isEmpty())
            throw ETableError(QStringLiteral("Cannot create %1: an index without fields").arg(path));
        for (const QString& name : names)
            if (FindDef(fields, name) < 0)
                throw ETableError(QStringLiteral("Cannot create %1: index field %2 is not a field of the table").arg(path, name));
        primaries += index.Primary ? 1 : 0;
    }
    if (primaries > 1)
        throw ETableError(QStringLiteral("Cannot create %1: more than one primary index").arg(path));

    if (QFileInfo::exists(path)) {
        try {
            Probe(path);
        } catch (const ETableError&) {
            throw ETableError(QStringLiteral("Cannot create %1: a file of that name exists and is not a Vexta table; it was left unchanged").arg(path));
        }
        RemoveFiles(path);
        if (QFileInfo::exists(path))
            throw ETableError(QStringLiteral("Cannot create %1: the old table cannot be removed").arg(path));
    }

    TTableFile c;
    c.CreateFile(path);
    auto exec = [&](const QString& sql) {
        char* err = nullptr;
        if (sqlite3_exec(c.get(), sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString why = QString::fromUtf8(err ? err : sqlite3_errmsg(c.get()));
            sqlite3_free(err);
            throw ETableError(QStringLiteral("Cannot create %1: %2").arg(path, why));
        }
    };
    try {
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("BEGIN"));
        exec(QStringLiteral("CREATE TABLE vexta_meta(key TEXT PRIMARY KEY, value TEXT)"));
        exec(QStringLiteral("CREATE TABLE vexta_fields(ord INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL, size INTEGER NOT NULL)"));
        exec(QStringLiteral("CREATE TABLE vexta_indexes(ord INTEGER PRIMARY KEY, name TEXT, fields TEXT NOT NULL, is_primary INTEGER NOT NULL)"));
        exec(QStringLiteral("INSERT INTO vexta_meta VALUES('format', '%1'), ('version', '%2')").arg(QLatin1String(kFormatMark), QLatin1String(kFormatVersion)));
        TTableSql field(c.get(), QStringLiteral("INSERT INTO vexta_fields VALUES(?, ?, ?, ?)"));
        QString columns;
        for (size_t i = 0; i < fields.size(); ++i) {
            const TFieldDef& d = fields[i];
            sqlite3_bind_int(field.get(), 1, int(i));
            TTableSql::Bind(field.get(), 2, d.Name);
            TTableSql::Bind(field.get(), 3, FieldTypeName(d.DataType));
            sqlite3_bind_int(field.get(), 4, d.DataType == ftString || d.DataType == ftMemo ? std::max(0, d.Size) : 0);
            if (sqlite3_step(field.get()) != SQLITE_DONE)
                throw ETableError(QStringLiteral("Cannot create %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(c.get()))));
            sqlite3_reset(field.get());
            columns += QStringLiteral(", %1 %2").arg(TTableFilter::Column(int(i)), SqlType(d.DataType));
        }
        exec(QStringLiteral("CREATE TABLE data(id INTEGER PRIMARY KEY%1)").arg(columns));
        // The record order of a table without key, small enough to read every id quickly on open.
        if (std::none_of(indexes.begin(), indexes.end(), [](const TIndexDef& d) { return d.Primary; }))
            exec(QStringLiteral("CREATE INDEX ixorder ON data(id)"));
        TTableSql index(c.get(), QStringLiteral("INSERT INTO vexta_indexes VALUES(?, ?, ?, ?)"));
        for (size_t i = 0; i < indexes.size(); ++i) {
            const TIndexDef& d = indexes[i];
            QStringList cols;
            for (const QString& name : SplitFieldList(d.Fields))
                cols << TTableFilter::Column(FindDef(fields, name));
            exec(QStringLiteral("CREATE %1INDEX ix%2 ON data(%3)").arg(d.Primary ? QStringLiteral("UNIQUE ") : QString()).arg(i).arg(cols.join(QLatin1Char(','))));
            sqlite3_bind_int(index.get(), 1, int(i));
            TTableSql::Bind(index.get(), 2, d.Name);
            TTableSql::Bind(index.get(), 3, d.Fields);
            sqlite3_bind_int(index.get(), 4, d.Primary ? 1 : 0);
            if (sqlite3_step(index.get()) != SQLITE_DONE)
                throw ETableError(QStringLiteral("Cannot create %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(c.get()))));
            sqlite3_reset(index.get());
        }
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_close_v2(c.Release());
        RemoveFiles(path);
        throw;
    }
}

void TTableFile::DeleteTable(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    Probe(path);  // a foreign file is refused, never deleted
    RemoveFiles(path);
    if (QFileInfo::exists(path))
        throw ETableError(QStringLiteral("Cannot delete %1").arg(path));
}

void TTableFile::EmptyTable(const QString& path)
{
    TTableFile c;
    c.OpenExisting(path, false);
    char* err = nullptr;
    if (sqlite3_exec(c.get(), "DELETE FROM data", nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = QString::fromUtf8(err ? err : sqlite3_errmsg(c.get()));
        sqlite3_free(err);
        throw ETableError(QStringLiteral("Cannot empty %1: %2").arg(path, why));
    }
}

void TTableFile::CopyTable(const QString& source, const QString& target)
{
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        throw ETableError(QStringLiteral("Cannot copy %1 onto itself").arg(source));
    TTableFile from;
    from.OpenExisting(source, true);
    if (QFileInfo::exists(target)) {
        try {
            Probe(target);
        } catch (const ETableError&) {
            throw ETableError(QStringLiteral("Cannot copy to %1: a file of that name exists and is not a Vexta table; it was left unchanged").arg(target));
        }
        RemoveFiles(target);
    }
    TTableFile to;
    to.CreateFile(target);
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    if (backup)
        sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(to.get()));
        sqlite3_close_v2(to.Release());
        RemoveFiles(target);
        throw ETableError(QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, why));
    }
    sqlite3_exec(to.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
}

}  // namespace vexta
