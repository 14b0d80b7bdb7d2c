#include "platform/TableFile.h"

#include "platform/TableFilter.h"
#include "platform/TableLocks.h"
#include "platform/TableSql.h"
#include "platform/TableValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vexta {

namespace {

constexpr const char* kFormatMark = "Vexta table";
// 1: columns c0, c1 ...; 2: columns named after the fields.
constexpr const char* kFormatVersion = "2";

// A file checked whole and not changed since (the same file, size and modification time, nothing
// pending in its write-ahead log) is not read whole again: the last good check leaves this stamp in an
// extended attribute of the file. It is left only on a file last modified a while ago, so that a change
// within the same tick of the file system's clock cannot hide behind it.
constexpr char kCheckedAttribute[] = "user.vexta.checked";
constexpr std::time_t kSettledSeconds = 2;
constexpr qint64 kCheckMappedBytes = 16 << 20;

// Empty when the file cannot be trusted to a stamp now.
QByteArray CheckStamp(const QByteArray& name)
{
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    struct stat wal {};
    if (::stat((name + "-wal").constData(), &wal) == 0 && wal.st_size > 0)
        return {};
    if (std::time(nullptr) - st.st_mtim.tv_sec < kSettledSeconds)
        return {};
    return "1 " + TTableFile::IdentityText(st);
}

// After a good check: stamp, taken before it, of a file still as it was then. Where the stamp cannot be
// kept (no extended attributes, no write access) the next open checks again.
void LeaveCheckStamp(const QByteArray& name, const QByteArray& stamp)
{
    if (!stamp.isEmpty() && CheckStamp(name) == stamp)
        (void)::setxattr(name.constData(), kCheckedAttribute, stamp.constData(), size_t(stamp.size()), 0);
}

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
    // Only stat here: opening and closing the file ourselves would drop the locks of its connections.
    const QFileInfo info(path);
    if (!info.exists())
        throw ETableError(QStringLiteral("Table %1 does not exist").arg(path));
    if (!info.isFile())
        throw ETableError(QStringLiteral("%1 is not a Vexta table: it is not a regular file").arg(path));
    Connect(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, QStringLiteral("Cannot open %1: %2"));
    TTableSql mark;
    bool ready = mark.Prepare(db_, QStringLiteral("SELECT value FROM vexta_meta WHERE key = 'format'"));
    if (!ready && readOnly && NeedsWriterToRecover(sqlite3_extended_errcode(db_))) {
        // A program killed inside a transaction left its journal hot: a read-only connection may not
        // roll it back, so one that may write does (SQLite's own recovery, nothing of ours is written),
        // and the file is read as it was before that transaction.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        RecoverJournal(path);
        Connect(path, SQLITE_OPEN_READONLY, QStringLiteral("Cannot open %1: %2"));
        ready = mark.Prepare(db_, QStringLiteral("SELECT value FROM vexta_meta WHERE key = 'format'"));
    }
    if (!ready) {
        const int rc = sqlite3_errcode(db_) & 0xff;
        if (rc == SQLITE_CORRUPT)
            throw ETableError(DamagedMessage(path, TTableSql::ErrorText(db_)));
        if (rc == SQLITE_NOTADB)
            throw ETableError(QStringLiteral("%1 is not a Vexta table (%2)").arg(path, TTableSql::ErrorText(db_)));
        if (rc != SQLITE_ERROR)
            throw ETableError(QStringLiteral("Cannot open %1: %2").arg(path, TTableSql::ErrorText(db_)));
        throw ETableError(QStringLiteral("%1 is not a Vexta table").arg(path));
    }
    const int rc = sqlite3_step(mark.get());
    if (rc == SQLITE_ROW && TTableSql::Column(mark.get(), 0).toString() == QLatin1String(kFormatMark))
        return;
    if ((rc & 0xff) == SQLITE_CORRUPT)
        throw ETableError(DamagedMessage(path, TTableSql::ErrorText(db_)));
    throw ETableError(QStringLiteral("%1 is not a Vexta table").arg(path));
}

bool TTableFile::NeedsWriterToRecover(int extendedCode)
{
    // A hot rollback journal, a write-ahead log whose index must be rebuilt, or an index no connection
    // has set up yet: each is put right by the first connection that may write.
    return extendedCode == SQLITE_READONLY_ROLLBACK || extendedCode == SQLITE_READONLY_RECOVERY
        || extendedCode == SQLITE_READONLY_CANTINIT;
}

void TTableFile::RecoverJournal(const QString& path)
{
    TTableFile writer;
    try {
        writer.Connect(path, SQLITE_OPEN_READWRITE, QStringLiteral("Cannot open %1: %2"));
    } catch (const ETableError&) {
        return;  // the read-only connection reports why
    }
    // The first read takes the shared lock, and with it rolls the journal back; a file that cannot be
    // written (read-only rights) stays as it is, and the read-only connection reports that.
    TTableSql read(writer.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (read)
        (void)sqlite3_step(read.get());
}

void TTableFile::CreateFile(const QString& path)
{
    Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, QStringLiteral("Cannot create %1: %2"));
}

void TTableFile::Connect(const QString& path, int flags, const QString& failure)
{
    InstallTableLocks();
    const QByteArray name = path.toUtf8();
    if (sqlite3_open_v2(name.constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString why = db_ ? TTableSql::ErrorText(db_) : QStringLiteral("out of memory");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw ETableError(failure.arg(path, why));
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
    int rc;
    while ((rc = sqlite3_step(f.get())) == SQLITE_ROW) {
        TFieldDef def;
        def.Name = TTableSql::Column(f.get(), 0).toString();
        if (!TypeFromName(TTableSql::Column(f.get(), 1).toString(), def.DataType))
            throw ETableError(DamagedMessage(path, QStringLiteral("field %1 has an unknown type").arg(def.Name)));
        def.Size = int(sqlite3_column_int(f.get(), 2));
        fields.push_back(def);
    }
    if (rc != SQLITE_DONE)
        throw ETableError(DamagedMessage(path, TTableSql::ErrorText(db_)));
    TTableSql i(db_, QStringLiteral("SELECT name, fields, is_primary FROM vexta_indexes ORDER BY ord"));
    if (!i)
        throw ETableError(QStringLiteral("%1 is not a Vexta table").arg(path));
    while ((rc = sqlite3_step(i.get())) == SQLITE_ROW) {
        TIndexDef def;
        def.Name = TTableSql::Column(i.get(), 0).toString();
        def.Fields = TTableSql::Column(i.get(), 1).toString();
        def.Primary = sqlite3_column_int(i.get(), 2) != 0;
        indexes.push_back(def);
    }
    if (rc != SQLITE_DONE)
        throw ETableError(DamagedMessage(path, TTableSql::ErrorText(db_)));
    // The records: "id", then one column per field named after it (files of an older form: c0, c1 ...).
    QStringList columns;
    TTableSql cols(db_, QStringLiteral("SELECT name FROM pragma_table_info('data') ORDER BY cid"));
    while (cols && sqlite3_step(cols.get()) == SQLITE_ROW)
        columns << TTableSql::Column(cols.get(), 0).toString();
    bool named = columns.size() == qsizetype(fields.size()) + 1;
    bool numbered = named;
    for (size_t i = 0; named && i < fields.size(); ++i)
        named = columns[qsizetype(i) + 1].compare(fields[i].Name, Qt::CaseInsensitive) == 0;
    for (size_t i = 0; numbered && i < fields.size(); ++i)
        numbered = columns[qsizetype(i) + 1] == QStringLiteral("c%1").arg(i);
    if (!named && !numbered)
        throw ETableError(DamagedMessage(path, QStringLiteral("its records do not match its fields")));
    numberedColumns_ = !named;
}

QByteArray TTableFile::IdentityText(const struct stat& st)
{
    return QByteArray::number(qulonglong(st.st_dev)) + ' ' + QByteArray::number(qulonglong(st.st_ino)) + ' '
        + QByteArray::number(qlonglong(st.st_size)) + ' ' + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
}

bool TTableFile::NeedsCheck(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray stamp = CheckStamp(name);
    if (stamp.isEmpty())
        return true;
    char last[128];
    const ssize_t n = ::getxattr(name.constData(), kCheckedAttribute, last, sizeof last);
    return n != stamp.size() || std::memcmp(last, stamp.constData(), size_t(n)) != 0;
}

bool TTableFile::QuickCheck(sqlite3* db, QString& problem)
{
    problem.clear();
    // Through the memory map the whole file would stay resident until the check's connection closes, on
    // top of what the open reads meanwhile. Its first 16 MB are (a contest log of 100,000 QSOs whole):
    // through the page cache a file costs a fifth more time, which the open of a small file waits for.
    const TPageCacheRead pass(db, kCheckMappedBytes);
    // Every page and record is read once (no index is compared with its table): damage that would
    // otherwise show as blank records, or break on the first write, is found before anything is shown.
    TTableSql check(db, QStringLiteral("PRAGMA quick_check(1)"));
    int rc = check ? sqlite3_step(check.get()) : sqlite3_errcode(db);
    if (rc == SQLITE_ROW) {
        if (const QString result = TTableSql::Column(check.get(), 0).toString(); result != QLatin1String("ok"))
            problem = result;
        return true;
    }
    problem = TTableSql::ErrorText(db);
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

void TTableFile::CheckIntact(sqlite3* db, const QString& path)
{
    if (!NeedsCheck(path))
        return;
    const QByteArray name = QFile::encodeName(path);
    const QByteArray stamp = CheckStamp(name);
    QString problem;
    // On the opener's own connection a check that cannot run at all leaves the file as unusable.
    QuickCheck(db, problem);
    if (!problem.isEmpty())
        throw ETableError(DamagedMessage(path, problem));
    LeaveCheckStamp(name, stamp);
}

bool TTableFile::CheckAlone(const QString& path, QString& problem)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray stamp = CheckStamp(name);
    TTableFile c;
    try {
        c.Connect(path, SQLITE_OPEN_READONLY, QStringLiteral("Cannot open %1: %2"));
    } catch (const ETableError& e) {
        problem = e.Message();
        return false;
    }
    if (!QuickCheck(c.get(), problem))
        return false;
    if (problem.isEmpty())
        LeaveCheckStamp(name, stamp);
    return true;
}

bool TTableFile::InWalMode() const
{
    TTableSql mode(db_, QStringLiteral("PRAGMA main.journal_mode"));
    return mode && sqlite3_step(mode.get()) == SQLITE_ROW && TTableSql::Column(mode.get(), 0).toString() == QLatin1String("wal");
}

QString TTableFile::DamagedMessage(const QString& path, const QString& problem)
{
    return QStringLiteral("%1 is damaged (%2) and was not opened.\n"
                          "Restore it from its last backup, or save what can still be read with SQLite's "
                          "recover command and open the new file instead:\n"
                          "sqlite3 \"%1\" .recover | sqlite3 \"%1.recovered\"")
        .arg(path, problem);
}

void TTableFile::NameColumns(const QString& path, const std::vector<TFieldDef>& fields)
{
    if (!numberedColumns_)
        return;
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // Read-only: the records are read through a view with the field names instead.
        QStringList select{QStringLiteral("id")};
        for (size_t i = 0; i < fields.size(); ++i)
            select << QStringLiteral("c%1 AS %2").arg(i).arg(TTableFilter::Column(fields[i].Name));
        Exec(path, QStringLiteral("CREATE TEMP VIEW data AS SELECT %1 FROM main.data").arg(select.join(QLatin1Char(','))),
             QStringLiteral("Cannot read %1: %2"));
        throughView_ = true;
        return;
    }
    const QString failure = QStringLiteral("Cannot convert %1 to columns named after its fields: %2");
    Exec(path, QStringLiteral("BEGIN IMMEDIATE"), failure);
    try {
        for (size_t i = 0; i < fields.size(); ++i)
            Exec(path, QStringLiteral("ALTER TABLE data RENAME COLUMN c%1 TO %2").arg(i).arg(TTableFilter::Column(fields[i].Name)), failure);
        Exec(path, QStringLiteral("UPDATE vexta_meta SET value = '%1' WHERE key = 'version'").arg(QLatin1String(kFormatVersion)), failure);
        Exec(path, QStringLiteral("COMMIT"), failure);
    } catch (const ETableError&) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    numberedColumns_ = false;
}

void TTableFile::Exec(const QString& path, const QString& sql, const QString& failure)
{
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = TTableSql::ErrorText(db_, err);
        sqlite3_free(err);
        throw ETableError(failure.arg(path, why));
    }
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
    // Made complete under a temporary name, then put in place: a kill leaves no half-made table.
    CheckDefinitions(path, fields, indexes);
    const QString temp = TempName(path);
    BuildEmpty(temp, fields, indexes);
    try {
        PutInPlace(temp, path);
    } catch (...) {
        RemoveFiles(temp);
        throw;
    }
}

void TTableFile::CheckDefinitions(const QString& path, const std::vector<TFieldDef>& fields,
                                  const std::vector<TIndexDef>& indexes)
{
    if (fields.empty())
        throw ETableError(QStringLiteral("Cannot create %1: no fields defined").arg(path));
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].Name.trimmed().isEmpty())
            throw ETableError(QStringLiteral("Cannot create %1: field %2 has no name").arg(path).arg(i + 1));
        if (fields[i].Name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            throw ETableError(QStringLiteral("Cannot create %1: \"id\" is the record number and cannot be a field").arg(path));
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
}

namespace {

// "-new" (an older build's name) or "-new-<pid>-<n>", with or without a journal suffix: the pid of a
// leftover, 0 for the older name, -1 for a name that is no temporary of path.
long TempOwner(const QString& entry, const QString& base)
{
    if (!entry.startsWith(base + QStringLiteral("-new")))
        return -1;
    QString rest = entry.mid(base.size() + 4);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (rest.endsWith(QLatin1String(suffix)))
            rest.chop(int(std::strlen(suffix)));
    if (rest.isEmpty())
        return 0;
    const QStringList parts = rest.split(QLatin1Char('-'));
    bool pidOk = false, countOk = false;
    if (parts.size() != 3 || !parts[0].isEmpty())
        return -1;
    const long pid = parts[1].toLong(&pidOk);
    parts[2].toLong(&countOk);
    return pidOk && countOk && pid > 0 ? pid : -1;
}

}  // namespace

QString TTableFile::TempName(const QString& path)
{
    // Temporaries that a killed build left beside the table go; those of a build still running (in
    // this or another process) stay.
    const QFileInfo info(path);
    const QString base = info.fileName();
    const QDir dir = info.absoluteDir();
    for (const QString& entry : dir.entryList({base + QStringLiteral("-new*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const long pid = TempOwner(entry, base);
        if (pid == 0 || (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
            QFile::remove(dir.filePath(entry));
    }
    // Each build its own name: two frames making one table at once must not build into one file.
    static std::atomic<unsigned> serial {0};
    return path + QStringLiteral("-new-%1-%2").arg(qint64(::getpid())).arg(++serial);
}

void TTableFile::BuildEmpty(const QString& path, const std::vector<TFieldDef>& fields,
                            const std::vector<TIndexDef>& indexes)
{
    CheckDefinitions(path, fields, indexes);
    RemoveFiles(path);  // what an interrupted build left
    TTableFile c;
    c.CreateFile(path);
    auto exec = [&](const QString& sql) {
        char* err = nullptr;
        if (sqlite3_exec(c.get(), sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            const QString why = TTableSql::ErrorText(c.get(), err);
            sqlite3_free(err);
            throw ETableError(QStringLiteral("Cannot create %1: %2").arg(path, why));
        }
    };
    try {
        // Made in the mode every open puts a table in: its first open changes nothing in the file (and
        // its check can read beside the open, which only a file in WAL mode allows).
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
                throw ETableError(QStringLiteral("Cannot create %1: %2").arg(path, TTableSql::ErrorText(c.get())));
            sqlite3_reset(field.get());
            columns += QStringLiteral(", %1 %2").arg(TTableFilter::Column(d.Name), SqlType(d.DataType));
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
                cols << TTableFilter::Column(fields[size_t(FindDef(fields, name))].Name);
            exec(QStringLiteral("CREATE %1INDEX ix%2 ON data(%3)").arg(d.Primary ? QStringLiteral("UNIQUE ") : QString()).arg(i).arg(cols.join(QLatin1Char(','))));
            sqlite3_bind_int(index.get(), 1, int(i));
            TTableSql::Bind(index.get(), 2, d.Name);
            TTableSql::Bind(index.get(), 3, d.Fields);
            sqlite3_bind_int(index.get(), 4, d.Primary ? 1 : 0);
            if (sqlite3_step(index.get()) != SQLITE_DONE)
                throw ETableError(QStringLiteral("Cannot create %1: %2").arg(path, TTableSql::ErrorText(c.get())));
            sqlite3_reset(index.get());
        }
        exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_close_v2(c.Release());
        RemoveFiles(path);
        throw;
    }
}

bool TTableFile::HoldsNothing(const QString& path)
{
    // An empty file proves nothing; a cut-short table of ours has at least the header page.
    if (QFileInfo(path).size() < 512)
        return false;
    TTableFile c;
    try {
        c.Connect(path, SQLITE_OPEN_READONLY, QStringLiteral("Cannot open %1: %2"));
    } catch (const ETableError&) {
        return false;
    }
    TTableSql count(c.get(), QStringLiteral("SELECT count(*) FROM sqlite_master"));
    return count && sqlite3_step(count.get()) == SQLITE_ROW && sqlite3_column_int(count.get(), 0) == 0;
}

namespace {

bool SyncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

void TTableFile::PutInPlace(const QString& temp, const QString& target)
{
    const auto fail = [&](const QString& why) {
        throw ETableError(QStringLiteral("Cannot put the new table in place of %1: %2").arg(target, why));
    };
    {
        // The new file whole in itself: no connection left on it, its journal folded in.
        TTableFile c;
        c.OpenExisting(temp, false);
        sqlite3_busy_timeout(c.get(), 250);
        {
            TTableSql mode(c.get(), QStringLiteral("PRAGMA journal_mode=DELETE"));
            if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW || TTableSql::Column(mode.get(), 0).toString() != QLatin1String("delete"))
                fail(QStringLiteral("the new file %1 is still in use (%2)").arg(temp, TTableSql::ErrorText(c.get())));
        }
        // Back in write-ahead mode (its log empty, removed as the connection closes): the first open
        // would otherwise switch it, and that change alone would have the next open check it whole.
        bool wal = false;
        {
            TTableSql mode(c.get(), QStringLiteral("PRAGMA journal_mode=WAL"));
            wal = mode && sqlite3_step(mode.get()) == SQLITE_ROW && TTableSql::Column(mode.get(), 0).toString() == QLatin1String("wal");
        }
        if (!wal || QFileInfo::exists(temp + QStringLiteral("-journal")))
            fail(QStringLiteral("the new file %1 cannot be written (%2)").arg(temp, TTableSql::ErrorText(c.get())));
    }
    if (!SyncPath(temp, O_RDONLY))
        fail(QStringLiteral("the new file %1 cannot be written to disk (%2)").arg(temp, QString::fromLocal8Bit(std::strerror(errno))));

    // The old file, held exclusively until the new one stands in its place: no connection of this or
    // another program may still read or write it (its journal would then belong to the new file).
    TTableFile held;
    if (QFileInfo::exists(target)) {
        if (HoldsNothing(target)) {
            RemoveFiles(target);  // a table of ours cut short while it was made: nothing to lose
        } else {
            try {
                held.OpenExisting(target, false);
            } catch (const ETableError& e) {
                fail(e.Message() + QStringLiteral("; it was left unchanged"));
            }
            sqlite3_busy_timeout(held.get(), 250);
            bool alone = false;
            {
                TTableSql mode(held.get(), QStringLiteral("PRAGMA journal_mode=DELETE"));
                alone = mode && sqlite3_step(mode.get()) == SQLITE_ROW
                    && TTableSql::Column(mode.get(), 0).toString() == QLatin1String("delete");
            }
            if (!alone || sqlite3_exec(held.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                fail(QStringLiteral("it is open in this or another program (%1)").arg(TTableSql::ErrorText(held.get())));
            for (const char* suffix : {"-wal", "-shm", "-journal"})
                QFile::remove(target + QLatin1String(suffix));
        }
    }
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    SyncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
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
        const QString why = TTableSql::ErrorText(c.get(), err);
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
    const QString temp = TempName(target);
    RemoveFiles(temp);
    {
        TTableFile to;
        to.CreateFile(temp);
        sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
        const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
        if (backup)
            sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const QString why = TTableSql::ErrorText(to.get());
            sqlite3_close_v2(to.Release());
            RemoveFiles(temp);
            throw ETableError(QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, why));
        }
    }
    try {
        PutInPlace(temp, target);
    } catch (...) {
        RemoveFiles(temp);
        throw;
    }
}

}  // namespace vexta
