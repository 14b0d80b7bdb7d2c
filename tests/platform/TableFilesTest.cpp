// Table files as other programs see them (named columns, the older numbered form), damaged files, and
// tables made or replaced under a temporary name so that a kill never leaves half a table.
#include "platform/ProcessStatus.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableCheck.h"
#include "tests/support/TableCalls.h"
#include "platform/TableFile.h"
#include "platform/TableReplacement.h"
#include "platform/TableTransaction.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

namespace vexta {
namespace {

std::vector<TFieldDef> Fields()
{
    return {{"Date", ftDate, 0}, {"Call", ftString, 15}, {"Band", ftSmallint, 0}, {"Notes", ftMemo, 50}};
}

void Add(TTable& t, const QString& call, const QString& notes = QString())
{
    t.Append();
    t.FieldByName("Date").SetAsDate(QDate(2026, 3, 1));
    t.FieldByName("Call").SetAsString(call);
    t.FieldByName("Band").SetAsInteger(20);
    t.FieldByName("Notes").SetAsString(notes);
    t.Post();
}

QString MakeTable(const QString& path, int records)
{
    TTable t;
    t.SetTableName(path);
    t.SetFieldDefs(Fields());
    t.CreateTable();
    t.Open();
    for (int i = 0; i < records; ++i)
        Add(t, QStringLiteral("K%1AB").arg(i), QString(200, QChar('a' + i % 26)));
    return t.FilePath();
}

// The temporaries of builds beside a table ("<file>-new..."): none may stay once a build ended.
QStringList Leftovers(const QString& path)
{
    const QFileInfo info(path);
    return info.absoluteDir().entryList({info.fileName() + "-new*"}, QDir::Files | QDir::Hidden);
}

// One SQL statement on a connection of its own; its first result column, or "ERROR: ..." on failure.
QString Sql(const QString& path, const QString& sql, int flags = SQLITE_OPEN_READWRITE)
{
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        result = "ERROR: " + QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        char* err = nullptr;
        auto collect = [](void* out, int n, char** values, char**) {
            auto* text = static_cast<QString*>(out);
            for (int i = 0; i < n; ++i)
                *text += (text->isEmpty() ? "" : "|") + QString::fromUtf8(values[i] ? values[i] : "");
            return 0;
        };
        if (sqlite3_exec(db, sql.toUtf8().constData(), collect, &result, &err) != SQLITE_OK)
            result = "ERROR: " + QString::fromUtf8(err);
        sqlite3_free(err);
    }
    sqlite3_close(db);
    return result;
}

QByteArray Digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

TEST(TableFiles, OtherProgramsReadTheFieldsByName)
{
    const QString path = MakeTable("Named.db", 2);
    EXPECT_EQ(Sql(path, "SELECT Call, Band FROM data ORDER BY id"), "K0AB|20|K1AB|20");
    EXPECT_EQ(Sql(path, "SELECT date(Date + 2415018.5) FROM data LIMIT 1"), "2026-03-01");
    // The layout dictionary still gives the types and sizes.
    EXPECT_EQ(Sql(path, "SELECT type || ':' || size FROM vexta_fields WHERE name = 'Call'"), "text:15");
    // A field name that needs quoting in SQL, and the record number's own name refused as a field.
    TTable odd;
    odd.SetTableName("Odd.db");
    odd.SetFieldDefs({{"Say \"hi\"", ftString, 5}, {"Order", ftInteger, 0}});
    odd.CreateTable();
    odd.Open();
    odd.SetFilter("Order = 3");
    odd.SetFiltered(true);
    EXPECT_EQ(odd.RecordCount(), 0);
    odd.Close();
    EXPECT_EQ(Sql(odd.FilePath(), "SELECT count(\"Say \"\"hi\"\"\") FROM data"), "0");
    TTable reserved;
    reserved.SetTableName("Reserved.db");
    reserved.SetFieldDefs({{"ID", ftInteger, 0}});
    EXPECT_THROW(reserved.CreateTable(), ETableError);
}

// A file of the older form: the same dictionary, the records in columns c0, c1 ...
QString MakeNumberedTable(const QString& name, bool withKey)
{
    const QString path = ProgramDir() + "/" + name;
    const QString sql = QStringLiteral(
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE vexta_meta(key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE vexta_fields(ord INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL, size INTEGER NOT NULL);"
        "CREATE TABLE vexta_indexes(ord INTEGER PRIMARY KEY, name TEXT, fields TEXT NOT NULL, is_primary INTEGER NOT NULL);"
        "INSERT INTO vexta_meta VALUES('format', 'Vexta table'), ('version', '1');"
        "INSERT INTO vexta_fields VALUES(0, 'Date', 'date', 0), (1, 'Call', 'text', 15), (2, 'Band', 'smallint', 0), (3, 'Notes', 'memo', 50);"
        "CREATE TABLE data(id INTEGER PRIMARY KEY, c0 INTEGER, c1 TEXT, c2 INTEGER, c3 TEXT);"
        "%1"
        "INSERT INTO data(c0, c1, c2, c3) VALUES(46082, 'W1AW', 40, 'first'), (46083, 'K1ABC', 20, 'second');")
        .arg(withKey ? "CREATE UNIQUE INDEX ix0 ON data(c1); INSERT INTO vexta_indexes VALUES(0, '', 'Call', 1);"
                     : "CREATE INDEX ixorder ON data(id);");
    EXPECT_EQ(Sql(path, sql, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), "wal");
    return path;
}

TEST(TableFiles, NumberedColumnsAreNamedOnOpenInOneStep)
{
    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed" : "unkeyed");
        const QString path = MakeNumberedTable(keyed ? "OldKeyed.db" : "Old.db", keyed);
        {
            TTable t;
            t.SetTableName(path);
            t.Open();
            EXPECT_EQ(t.RecordCount(), 2);
            EXPECT_TRUE(t.Locate("Call", "w1aw", loCaseInsensitive));
            EXPECT_EQ(t.FieldByName("Notes").AsString(), "first");
            t.SetFilter("Band = 20");
            t.SetFiltered(true);
            EXPECT_EQ(t.RecordCount(), 1);
            t.SetFiltered(false);
            Add(t, "N0NEW", "third");
        }
        EXPECT_EQ(Sql(path, "SELECT group_concat(name) FROM pragma_table_info('data')"), "id,Date,Call,Band,Notes");
        EXPECT_EQ(Sql(path, "SELECT value FROM vexta_meta WHERE key = 'version'"), "2");
        EXPECT_EQ(Sql(path, "SELECT group_concat(Call) FROM data"), keyed ? "K1ABC,N0NEW,W1AW" : "W1AW,K1ABC,N0NEW");
        if (keyed) {
            // The key's unique index followed the rename.
            EXPECT_TRUE(Sql(path, "INSERT INTO data(Call) VALUES('W1AW')").startsWith("ERROR: UNIQUE"));
        }
    }
}

TEST(TableFiles, AReadOnlyNumberedFileIsReadWithoutChangingIt)
{
    // Read in a child that is not root (root would write to a read-only file regardless).
    const QString dir = ProgramDir() + "/ro";
    QDir().mkpath(dir);
    QFile::setPermissions(ProgramDir(), QFile::permissions(ProgramDir()) | QFile::ExeOther);
    QFile::setPermissions(dir, QFile::Permissions(0x7777));
    const QString path = MakeNumberedTable("ro/OldReadOnly.db", false);
    Sql(path, "PRAGMA journal_mode=DELETE");
    const QByteArray before = Digest(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        try {
            TTable t;
            t.SetTableName(path);
            t.Open();
            const bool ok = t.ReadOnly() && t.RecordCount() == 2 && t.Locate("Call", "K1ABC")
                && t.FieldByName("Band").AsInteger() == 20;
            _exit(ok ? 0 : 3);
        } catch (const ETableError& e) {
            fprintf(stderr, "%s\n", qPrintable(e.Message()));
            _exit(4);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(Digest(path), before);
}

// Ways a log file gets damaged on disk, each applied to a copy of the same good table.
struct TDamage {
    const char* name;
    std::function<void(QByteArray&)> apply;
};

// Ways of opening a table changed since its last check. Beside the reading, the check runs on a
// connection of its own; a write before it ended waits for it.
struct TOpenWay {
    const char* name;
    std::function<void(TTable&)> open;
};

TEST(TableFiles, ADamagedTableIsRefusedWithHowToRecover)
{
    const QString good = MakeTable("Good.db", 300);
    // One record's notes long enough for pages of their own, which no reading at open touches.
    Sql(good, "UPDATE data SET Notes = replace(hex(zeroblob(6000)), '0', 'Q') WHERE id = 150");
    Sql(good, "PRAGMA journal_mode=DELETE");  // everything in the main file
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const int page = int(Sql(good, "PRAGMA page_size").toInt());
    const int dataRoot = int(Sql(good, "SELECT rootpage FROM sqlite_master WHERE name = 'data'").toInt());
    ASSERT_GT(bytes.size(), 10 * page);
    const TDamage damages[] = {
        {"cut in half", [](QByteArray& b) { b.truncate(b.size() / 2); }},
        {"root page of the records zeroed", [&](QByteArray& b) { b.replace((dataRoot - 1) * page, page, QByteArray(page, 0)); }},
        {"a page in the middle zeroed", [&](QByteArray& b) { b.replace((b.size() / page / 2) * page, page, QByteArray(page, 0)); }},
        {"bits flipped in page headers", [&](QByteArray& b) {
             for (int p = dataRoot; p < b.size() / page; p += 3)
                 b[p * page + 1] = char(b[p * page + 1] ^ 0x5a);
         }},
        {"a page of one record's long notes zeroed", [&](QByteArray& b) {
             // An overflow page: the number of the next one, then nothing but the text.
             int p = 1;
             while (p < b.size() / page && b.mid(qsizetype(p) * page + 4, 64) != QByteArray(64, 'Q'))
                 ++p;
             ASSERT_LT(p, b.size() / page);
             b.replace(qsizetype(p) * page, page, QByteArray(page, 0));
         }},
    };
    const TOpenWay ways[] = {
        {"open", [](TTable& t) { t.Open(); }},
        {"open checking aside, then finish the check", [](TTable& t) {
             t.OpenCheckingAside();
             t.Last();
             t.FinishCheck();
         }},
        {"open checking aside, then write", [](TTable& t) {
             t.OpenCheckingAside();
             Add(t, "N0NEW");
         }},
        // At start-up the logs' checks begin before their opens, which take them.
        {"checked ahead, then open", [](TTable& t) {
             TTableCheck::StartAhead(t.FilePath());
             t.Open();
         }},
        {"checked ahead, then open checking aside and finish the check", [](TTable& t) {
             TTableCheck::StartAhead(t.FilePath());
             t.OpenCheckingAside();
             t.Last();
             t.FinishCheck();
         }},
    };
    for (const TDamage& d : damages) {
        for (const bool wal : {false, true}) {
            for (const TOpenWay& way : ways) {
                SCOPED_TRACE(std::string(d.name) + (wal ? ", write-ahead log" : ", rollback journal") + ", " + way.name);
                const QString path = ProgramDir() + "/Damaged.db";
                QFile::remove(path);
                QByteArray copy = bytes;
                if (wal)
                    copy[18] = copy[19] = 2;  // the header's mark of a file in write-ahead mode
                d.apply(copy);
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(copy);
                out.close();
                const QByteArray before = Digest(path);
                TTable t;
                t.SetTableName(path);
                try {
                    way.open(t);
                    FAIL() << "a damaged table was opened with " << t.RecordCount() << " records";
                } catch (const ETableError& e) {
                    EXPECT_TRUE(e.Message().contains(path + " is damaged")) << e.Message().toStdString();
                    EXPECT_TRUE(e.Message().contains("backup")) << e.Message().toStdString();
                    EXPECT_TRUE(e.Message().contains(".recover")) << e.Message().toStdString();
                }
                EXPECT_FALSE(t.Active());
                EXPECT_EQ(Digest(path), before) << "the damaged file was written to";
            }
        }
    }
}

TEST(TableFiles, ATableDamagedAfterAGoodCheckIsCheckedAgain)
{
    // A log last written an hour ago opens (a good check), then a page is zeroed in place: same file,
    // same size, only its modification time tells. Each way of opening it again refuses it.
    const QString path = MakeTable("Checked.db", 300);
    Sql(path, "PRAGMA journal_mode=DELETE");
    const int page = int(Sql(path, "PRAGMA page_size").toInt());
    const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
    for (int pass = 0; pass < 2; ++pass) {
        TTable t;
        t.SetTableName(path);
        ASSERT_NO_THROW(t.Open());
        EXPECT_EQ(t.RecordCount(), 300);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 middle = (f.size() / page / 2) * page;
    ASSERT_TRUE(f.seek(middle));
    f.write(QByteArray(page, 0));
    f.close();
    for (int pass = 0; pass < 2; ++pass) {
        TTable t;
        t.SetTableName(path);
        EXPECT_THROW(t.Open(), ETableError) << "pass " << pass;
    }
}

TEST(TableFiles, ATableChangedAfterItsCheckAheadIsCheckedAgain)
{
    // The check ahead reads a damaged file, which is then put back whole before the open: the open
    // judges the file it opens, not the one the check read. And the other way round.
    const QString good = MakeTable("AheadGood.db", 300);
    Sql(good, "PRAGMA journal_mode=WAL");
    Sql(good, "PRAGMA wal_checkpoint(TRUNCATE)");
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    ASSERT_EQ(bytes[18], 2);
    QByteArray damaged = bytes;
    damaged.truncate(damaged.size() / 2);
    const QString path = ProgramDir() + "/Ahead.db";
    const auto put = [&](const QByteArray& content, int hoursAgo) {
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
        const std::time_t then = std::time(nullptr) - 3600 * hoursAgo;
        const timespec old[2] = {{then, 0}, {then, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
    };
    {
        put(damaged, 3);
        TTableCheck::StartAhead(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the check has read the file
        put(bytes, 2);
        TTable t;
        t.SetTableName(path);
        ASSERT_NO_THROW(t.Open());
        EXPECT_EQ(t.RecordCount(), 300);
    }
    {
        put(bytes, 4);
        TTableCheck::StartAhead(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        put(damaged, 5);
        TTable t;
        t.SetTableName(path);
        EXPECT_THROW(t.Open(), ETableError);
    }
}

TEST(TableFiles, ATableMadeOrCopiedHereIsNotTakenAsChangedByItsFirstOpen)
{
    // Last written an hour ago, then opened twice without a change: only the first open reads it whole,
    // and neither open changes the file.
    const QString made = MakeTable("Made.db", 30);
    const QString copied = ProgramDir() + "/Copied.db";
    TTable::CopyTable(made, copied);
    for (const QString& path : {made, copied}) {
        SCOPED_TRACE(path.toStdString());
        const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
        const QByteArray before = Digest(path);
        EXPECT_TRUE(TTableFile::NeedsCheck(path));
        for (int pass = 0; pass < 2; ++pass) {
            TTable t;
            t.SetTableName(path);
            t.Open();
            EXPECT_EQ(t.RecordCount(), 30);
            t.Close();
            EXPECT_FALSE(TTableFile::NeedsCheck(path)) << "pass " << pass;
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mtime, old[0].tv_sec);
        EXPECT_EQ(Digest(path), before);
        EXPECT_FALSE(QFile::exists(path + "-wal"));
    }
}

TEST(TableFiles, ATableCutShortWhileItWasMadeIsReplaced)
{
    // What an older build left when it was killed inside the creating transaction: the header page, and
    // the schema uncommitted in the write-ahead log.
    const QString path = ProgramDir() + "/History3.db";
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; BEGIN; CREATE TABLE vexta_meta(key TEXT PRIMARY KEY, value TEXT);"
                         "INSERT INTO vexta_meta VALUES('format', 'Vexta table')", nullptr, nullptr, nullptr);
        _exit(0);  // killed before the commit
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_THROW(TTable::Probe(path), ETableError);

    TTable t;
    t.SetTableName(path);
    t.SetFieldDefs(Fields());
    t.CreateTable();
    t.Open();
    Add(t, "K1AB");
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST(TableFiles, CreateAndCopyNeverLeaveHalfATable)
{
    // Leftovers of interrupted builds beside the target (an older program's name, and one of a process
    // that is gone) are swept away, never opened.
    const QString path = ProgramDir() + "/Made.db";
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    for (const QString& name : {path + "-new", path + "-new-" + QString::number(gone) + "-1",
                                path + "-new-" + QString::number(gone) + "-1-wal"}) {
        QFile junk(name);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("half a table");
    }
    MakeTable(path, 3);
    EXPECT_EQ(Leftovers(path), QStringList());
    EXPECT_EQ(test::CallsInTable(path).size(), 3);

    // Killed while the copy was written: the old target is still whole.
    const QString copy = ProgramDir() + "/Copy.db";
    MakeTable(copy, 1);
    const pid_t pid = fork();
    if (pid == 0) {
        TTableReplacement build(copy, Fields());
        TTable t;
        t.SetTableName(build.TempFileName());
        t.Open();
        for (int i = 0; i < 50; ++i)
            Add(t, "NEW");
        _exit(0);  // as a SIGKILL would: no destructor runs
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(test::CallsInTable(copy), QStringList({"K0AB"}));
    TTable::CopyTable(path, copy);
    EXPECT_EQ(test::CallsInTable(copy).size(), 3);
    EXPECT_EQ(Leftovers(copy), QStringList());
}

TEST(TableFiles, TwoBuildsOfOneTableAtOnceKeepApart)
{
    // Two log frames creating the same table, one build under way while the other starts and ends.
    const QString target = ProgramDir() + "/Twice.db";
    auto first = std::make_unique<TTableReplacement>(target, Fields());
    TTable t;
    t.SetTableName(first->TempFileName());
    t.Open();
    Add(t, "FIRST");
    {
        TTableReplacement second(target, Fields());
        EXPECT_NE(second.TempFileName(), first->TempFileName());
        TTable u;
        u.SetTableName(second.TempFileName());
        u.Open();
        Add(u, "SECOND");
        u.Close();
        second.Commit();
    }
    EXPECT_EQ(test::CallsInTable(target), QStringList({"SECOND"}));
    TTableFile::CreateTable(target, Fields(), {});  // a third, made empty in place
    EXPECT_EQ(test::CallsInTable(target), QStringList());
    Add(t, "FIRST2");
    t.Close();
    first->Commit();
    EXPECT_EQ(test::CallsInTable(target), QStringList({"FIRST", "FIRST2"}));
    EXPECT_EQ(Leftovers(target), QStringList());
}

TEST(TableFiles, AReplacementWaitsForEveryConnectionOfTheTarget)
{
    const QString target = MakeTable("Target.db", 2);
    auto build = [&](const QStringList& calls) {
        auto r = std::make_unique<TTableReplacement>("Target.db", Fields());
        TTable t;
        t.SetTableName(r->TempFileName());
        t.Open();
        for (const QString& call : calls)
            Add(t, call);
        return r;
    };

    // Open on another page of this program.
    {
        TTable page;
        page.SetTableName(target);
        page.Open();
        auto r = build({"NEW1"});
        try {
            r->Commit();
            FAIL() << "replaced under an open table";
        } catch (const ETableError& e) {
            EXPECT_TRUE(e.Message().contains("open in this or another program")) << e.Message().toStdString();
        }
        Add(page, "K9ZZ");
        page.Refresh();
        EXPECT_EQ(page.RecordCount(), 3);
    }
    EXPECT_EQ(Leftovers(target), QStringList());

    // Open in another program: it holds the log while we try.
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(target.toUtf8().constData(), &db);
        sqlite3_exec(db, "SELECT count(*) FROM data", nullptr, nullptr, nullptr);
        char c = 'r';
        [[maybe_unused]] ssize_t n = write(ready[1], &c, 1);
        n = read(done[0], &c, 1);
        sqlite3_close(db);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    {
        auto r = build({"NEW2"});
        EXPECT_THROW(r->Commit(), ETableError);
    }
    [[maybe_unused]] ssize_t n = write(done[1], &c, 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(test::CallsInTable(target), QStringList({"K0AB", "K1AB", "K9ZZ"}));

    // Nobody has it open any more.
    auto r = build({"NEW3", "NEW4"});
    r->Commit();
    EXPECT_EQ(test::CallsInTable(target), QStringList({"NEW3", "NEW4"}));
    EXPECT_EQ(Leftovers(target), QStringList());
    EXPECT_THROW(r->Commit(), ETableError);  // once only

    // A file that is none of ours is never replaced.
    QFile text(ProgramDir() + "/Notes.db");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'n'));
    text.close();
    TTableReplacement foreign("Notes.db", Fields());
    EXPECT_THROW(foreign.Commit(), ETableError);
    EXPECT_EQ(Digest(ProgramDir() + "/Notes.db"), QCryptographicHash::hash(QByteArray(4096, 'n'), QCryptographicHash::Sha256));
}


TEST(TableFiles, AReadOfTheWholeFileLeavesLittleOfItResident)
{
#ifdef VEXTA_SANITIZE
    GTEST_SKIP() << "built with the sanitizers: resident memory then counts their shadow memory and the freed blocks "
                    "they hold back, not what the code keeps";
#endif
    // A keyed table whose key index is a third of its file. The open's view reads the whole index, the
    // check of a changed file and a walk of every record the whole file: pages read through the memory
    // map would count as the process's own until the table closes, all of them at once. The check may
    // keep the first 16 MB mapped.
    constexpr int kRecords = 100000;
    {
        TTable t;
        t.SetTableName("Resident.db");
        t.SetFieldDefs({{"Date", ftDate, 0}, {"Call", ftString, 250}, {"Notes", ftMemo, 50}});
        t.SetIndexDefs({{"", "Date;Call", true}});
        t.CreateTable();
        t.Open();
        TTableTransaction walk(t);
        for (int i = 0; i < kRecords; ++i) {
            t.Append();
            t.FieldByName("Date").SetAsDate(QDate(2026, 3, 1).addDays(i / 1000));
            t.FieldByName("Call").SetAsString(QString::number(i).rightJustified(200, QChar('K')));
            t.FieldByName("Notes").SetAsString(QString(200, QChar('a' + i % 26)));
            t.Post();
        }
        walk.Commit();
    }
    const QString path = ResolveInProgramDir("Resident.db");
    const qint64 fileKiB = QFileInfo(path).size() / 1024;
    auto lastWritten = [&path](int minutesAgo) {
        const std::time_t then = std::time(nullptr) - 60 * minutesAgo;
        const timespec times[2] = {{then, 0}, {then, 0}};
        return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
    };
    ASSERT_TRUE(lastWritten(60));
    {
        TTable first;  // its check leaves the stamp that spares the next opens
        first.SetTableName(path);
        first.Open();
    }
    struct Case {
        const char* what;
        int changedMinutesAgo;  // 0: unchanged since its last check
        std::function<void(TTable&)> then;
        qint64 mostKiB;
    };
    const Case cases[] = {
        {"the open of an unchanged file (its view)", 0, {}, fileKiB / 4},
        {"the open of a changed file (its check)", 30, {}, fileKiB / 2},
        {"a refresh", 0, [](TTable& t) { t.Refresh(); }, fileKiB / 4},
        {"a walk of every record", 0, [](TTable& t) { t.ForEachRecord([](int) { return true; }); }, fileKiB / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.changedMinutesAgo == 0 || lastWritten(c.changedMinutesAgo));
        ASSERT_EQ(TTableFile::NeedsCheck(path), c.changedMinutesAgo != 0);
        TTable t;
        t.SetTableName(path);
        if (!ResetPeakResident()) {
            GTEST_SKIP() << "no peak resident size to measure";
        }
        const qint64 before = ProcessStatusKiB("VmRSS:");
        t.Open();
        if (c.then)
            c.then(t);
        EXPECT_LT(ProcessStatusKiB("VmHWM:") - before, c.mostKiB) << "of a file of " << fileKiB << " KiB";
        EXPECT_EQ(t.RecordCount(), kRecords);
    }
}

}  // namespace
}  // namespace vexta
