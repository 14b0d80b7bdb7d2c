// Faults of the table layer: read-only files, a full disk, bulk walks cut short by errors and kills.
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include "platform/ProgramDir.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vexta;
using vexta::test::TFullDisk;

namespace {

std::vector<TFieldDef> Fields()
{
    return {{"Date", ftDate, 0}, {"Call", ftString, 15}, {"Band", ftSmallint, 0}, {"Notes", ftMemo, 50}};
}

void Add(TTable& t, int n, const QString& notes = QString())
{
    t.Append();
    t.FieldByName("Date").SetAsDate(QDate(2026, 1, 1).addDays(n % 300));
    t.FieldByName("Call").SetAsString(QStringLiteral("K%1AB").arg(n));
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
        Add(t, i);
    return t.FilePath();
}

int CountOf(const QString& path)
{
    TTable t;
    t.SetTableName(path);
    t.Open();
    int walked = 0;
    for (t.First(); !t.Eof(); t.Next())
        ++walked;
    EXPECT_EQ(walked, t.RecordCount());
    return t.RecordCount();
}

void Say(int fd, const QString& text);

// Runs body in a child process; its text comes back through a pipe, its exit status is returned. With
// killAtFirstWord the child is killed as soon as it says anything (-1 is returned).
int InChild(const std::function<int(int fd)>& body, QString* text = nullptr, bool killAtFirstWord = false)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int rc = 99;
        try {
            rc = body(fds[1]);
        } catch (const ETableError& e) {
            Say(fds[1], e.Message());
            rc = 97;
        } catch (...) {
            rc = 98;
        }
        _exit(rc);
    }
    close(fds[1]);
    QByteArray out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        out.append(buf, int(n));
        if (killAtFirstWord)
            kill(pid, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (text)
        *text = QString::fromUtf8(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Say(int fd, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    [[maybe_unused]] ssize_t n = write(fd, bytes.constData(), size_t(bytes.size()));
}

}  // namespace

TEST(TableFaults, ReadOnlyFileMakesPostFailWithItsReason)
{
    // The child drops root, which would write to a read-only file regardless.
    const QString dir = ProgramDir() + "/ro";
    QDir().mkpath(dir);
    QFile::setPermissions(ProgramDir(), QFile::permissions(ProgramDir()) | QFile::ExeOther);
    QFile::setPermissions(dir, QFile::Permissions(0x7777));
    const QString path = MakeTable(dir + "/ReadOnly.db", 3);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QString said;
    const int rc = InChild([&](int fd) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return 2;
        TTable t;
        t.SetTableName(path);
        t.Open();
        if (!t.ReadOnly() || t.RecordCount() != 3)
            return 3;
        t.Edit();
        t.FieldByName("Call").SetAsString("CHANGED");
        QString why;
        if (t.TryPost(&why))
            return 4;
        if (t.State() != dsEdit)
            return 5;
        Say(fd, why);
        return 0;
    }, &said);
    ASSERT_EQ(rc, 0) << said.toStdString();
    EXPECT_TRUE(said.contains("read-only")) << said.toStdString();
    EXPECT_TRUE(said.contains("ReadOnly.db")) << said.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    TTable t;
    t.SetTableName(path);
    t.Open();
    EXPECT_TRUE(t.Locate("Call", "K0AB"));
    EXPECT_FALSE(t.Locate("Call", "CHANGED"));
}

TEST(TableFaults, FullDiskMakesPostFailAndKeepsEveryCommittedRecord)
{
    const QString path = MakeTable("Full.db", 5);
    QString said;
    const int rc = InChild([&](int fd) {
        TTable t;
        t.SetTableName(path);
        t.Open();
        signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = rlim_t(QFileInfo(path).size() + 256 * 1024);
        rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        const QString notes(4000, QChar('x'));
        for (int i = 0; i < 100000; ++i) {
            try {
                Add(t, 100 + i, notes);
            } catch (const ETableError& e) {
                if (t.State() != dsInsert)
                    return 3;
                Say(fd, QString::number(i) + "|" + e.Message());
                return 0;
            }
        }
        return 2;
    }, &said);
    ASSERT_EQ(rc, 0) << said.toStdString();
    const int posted = said.section('|', 0, 0).toInt();
    const QString why = said.section('|', 1);
    EXPECT_GT(posted, 0);
    EXPECT_TRUE(why.startsWith("Cannot write to " + path + ": ")) << why.toStdString();
    EXPECT_EQ(CountOf(path), 5 + posted);
}

TEST(TableFaults, OpeningOrWritingOnAFullDiskSaysTheDiskIsFull)
{
    const QString path = MakeTable("FullOpen.db", 3);
    {
        TFullDisk full;
        TTable t;
        t.SetTableName(path);
        try {
            t.Open();
            Add(t, 10);
            FAIL() << "nothing failed";
        } catch (const ETableError& e) {
            EXPECT_TRUE(e.Message().contains("the disk is full")) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains("disk I/O error")) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(CountOf(path), 3);
}

TEST(TableFaults, WalkGuardRollsBackOnEveryWayOut)
{
    const QString path = MakeTable("Guard.db", 2);
    TTable t;
    t.SetTableName(path);
    t.Open();
    try {
        TTableTransaction walk(t);
        Add(t, 10);
        Add(t, 11);
        EXPECT_EQ(t.RecordCount(), 4);
        throw std::runtime_error("import failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(t.InTransaction());
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.RecNo(), 2);
    {
        TTableTransaction walk(t);
        Add(t, 12);
        TTableTransaction inner(t);  // joins the outer walk
        EXPECT_FALSE(inner.Owner());
        Add(t, 13);
        inner.Commit();
        walk.Commit();
    }
    EXPECT_EQ(CountOf(path), 4);
}

TEST(TableFaults, AFileLeftMidChangeByAKilledProgramIsProbedWithoutTheChange)
{
    // A program killed inside a transaction leaves its journal behind, hot. The read-only look at the
    // layout before every open must still get in, and see the file as it was before the change.
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        const QString path = MakeTable(QStringLiteral("Hot%1.db").arg(mode), 200);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            sqlite3* db = nullptr;
            const QByteArray sql = QByteArray("PRAGMA journal_mode=") + mode
                + "; PRAGMA cache_size=1; BEGIN; UPDATE data SET Notes = hex(randomblob(400))";
            if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                Say(fds[1], "k");
            pause();
            _exit(0);
        }
        close(fds[1]);
        char byte = 0;
        const bool changing = read(fds[0], &byte, 1) == 1;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fds[0]);
        ASSERT_TRUE(changing);
        ASSERT_TRUE(QFile::exists(path + (QByteArray(mode) == "WAL" ? "-wal" : "-journal")));
        TTableInfo info;
        ASSERT_NO_THROW(info = TTable::Probe(path));
        EXPECT_EQ(info.FieldCount(), 4);
        EXPECT_EQ(CountOf(path), 200);
        TTable t;
        t.SetTableName(path);
        t.Open();
        int changed = 0;
        for (t.First(); !t.Eof(); t.Next())
            changed += t.FieldByName("Notes").AsString().isEmpty() ? 0 : 1;
        EXPECT_EQ(changed, 0);
    }
}

TEST(TableFaults, KilledMidWalkLeavesTheCommittedRecordsOnly)
{
    struct Case {
        const char* name;
        bool commitFirstWalk;  // a first walk of 500 is committed before the killed one starts
        bool singlePost;       // the killed child posts single records outside any walk
        int expected;
    } cases[] = {
        {"uncommitted walk", false, false, 10},
        {"second walk", true, false, 510},
        {"single posts", false, true, 10 + 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeTable(QStringLiteral("Kill%1.db").arg(c.expected), 10);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            TTable t;
            t.SetTableName(path);
            t.Open();
            if (c.commitFirstWalk) {
                TTableTransaction walk(t);
                for (int i = 0; i < 500; ++i)
                    Add(t, 1000 + i);
                walk.Commit();
            }
            if (c.singlePost) {
                for (int i = 0; i < 300; ++i)
                    Add(t, 2000 + i);
                Say(fds[1], "k");
                pause();
            }
            TTableTransaction walk(t);
            for (int i = 0;; ++i) {
                Add(t, 3000 + i);
                if (i == 2000)
                    Say(fds[1], "k");  // well inside the walk: kill me now
            }
        }
        close(fds[1]);
        char byte = 0;
        ASSERT_EQ(read(fds[0], &byte, 1), 1);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(CountOf(path), c.expected);
        // And the table takes new records afterwards.
        TTable t;
        t.SetTableName(path);
        t.Open();
        Add(t, 9);
        EXPECT_EQ(t.RecordCount(), c.expected + 1);
    }
}

namespace {

// The indexes of the file as SQLite holds them, read through a connection of its own; "" when the
// file's own check finds fault with an index or the records.
QStringList IndexesOf(const QString& path)
{
    sqlite3* db = nullptr;
    QStringList names;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name",
                           -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
        if (!s || sqlite3_step(s) != SQLITE_ROW
            || QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) != "ok")
            names = QStringList{QString()};
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return names;
}

// Each line of a statement's result over the file (its columns joined by "|"), read through a
// connection of its own.
QStringList LinesOf(const QString& path, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    QStringList lines;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)));
            lines << columns.join(QLatin1Char('|'));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return lines;
}

// The file's tables and indexes in the order they stand (their pages left aside).
QStringList SchemaOf(const QString& path)
{
    return LinesOf(path, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid");
}

// The file's records, and the entries of its index on Date (named dateIndex) and of ixorder where it
// has one, each in its index's order.
QStringList RowsOf(const QString& path, const QByteArray& dateIndex)
{
    return LinesOf(path, "SELECT * FROM data ORDER BY id")
        + LinesOf(path, "SELECT id FROM data INDEXED BY ixorder ORDER BY id")
        + LinesOf(path, "SELECT Date, id FROM data INDEXED BY " + dateIndex + " ORDER BY Date, id");
}

}  // namespace

TEST(TableFaults, DeferredIndexesAreBuiltAtTheCommitAndKeptByEveryOtherWayOut)
{
    // A key on Call (kept up to date at every post) and an index on Date (deferred to the commit), over
    // ten records; and an empty table without key whose record order (ixorder) is deferred too.
    struct Kind {
        const char* name;
        bool keyed;
        int records;
    } kinds[] = {{"keyed", true, 10}, {"empty, the record order too", false, 0}};
    auto make = [](const Kind& kind, const QString& name) {
        TTable t;
        t.SetTableName(name);
        t.SetFieldDefs(Fields());
        if (kind.keyed)
            t.SetIndexDefs({{"", "Call", true}, {"DateIndex", "Date", false}});
        else
            t.SetIndexDefs({{"DateIndex", "Date", false}});
        t.CreateTable();
        t.Open();
        for (int i = 0; i < kind.records; ++i)
            Add(t, i);
        return t.FilePath();
    };
    // 3000 records in, and the first of the view out: the ids left are no longer 1..n, so the view is
    // read anew through the record order (without its index while that is deferred).
    auto fill = [](TTable& t) {
        for (int i = 0; i < 3000; ++i)
            Add(t, 100 + i, QString(400, QChar('n')));
        t.First();
        t.Delete();
        t.Refresh();
    };
    enum TEnd { Committed, RolledBack, Killed, DiskFullAtCommit };
    struct Case {
        const char* name;
        TEnd end;
        int added;
    } cases[] = {
        {"committed", Committed, 2999},
        {"rolled back", RolledBack, 0},
        {"killed", Killed, 0},
        {"disk full at the commit", DiskFullAtCommit, 0},
    };
    for (const Kind& kind : kinds) {
        // What the same posts make with every index kept up at each of them.
        const QString reference = make(kind, QStringLiteral("Reference%1.db").arg(kind.keyed));
        {
            TTable t;
            t.SetTableName(reference);
            t.Open();
            TTableTransaction walk(t);
            fill(t);
            walk.Commit();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            const QString path = make(kind, QStringLiteral("Deferred%1%2.db").arg(kind.keyed).arg(int(c.end)));
            const QStringList indexes = IndexesOf(path);
            const QStringList schema = SchemaOf(path);
            ASSERT_EQ(indexes.size(), 2) << indexes.join(QLatin1Char(',')).toStdString();
            QString said;
            const int rc = InChild([&](int fd) {
                TTable t;
                t.SetTableName(path);
                t.Open();
                TTableTransaction walk(t);
                t.DeferIndexes(!kind.keyed);
                fill(t);
                if (kind.keyed) {
                    // The key still refuses a repeat at its post, and the walk goes on.
                    t.Append();
                    t.FieldByName("Call").SetAsString("K100AB");
                    if (t.TryPost() || t.State() != dsInsert)
                        return 2;
                    t.Cancel();
                }
                // Another connection sees the file as it was, with every index.
                if (IndexesOf(path) != indexes || CountOf(path) != kind.records)
                    return 3;
                switch (c.end) {
                case Committed: walk.Commit(); break;
                case RolledBack: walk.Rollback(); break;
                case Killed: Say(fd, "k"); pause(); break;
                case DiskFullAtCommit: {
                    signal(SIGXFSZ, SIG_IGN);
                    const rlimit rl{64 * 1024, 64 * 1024};
                    setrlimit(RLIMIT_FSIZE, &rl);
                    QString why;
                    try {
                        walk.Commit();
                        return 4;
                    } catch (const ETableError& e) {
                        why = e.Message();
                    }
                    if (t.InTransaction() || t.RecordCount() != kind.records)
                        return 5;
                    Say(fd, why);
                    break;
                }
                }
                // The view reads as it did before the walk or with what it added, and so does a rebuild.
                t.Refresh();
                return t.RecordCount() == kind.records + c.added ? 0 : 6;
            }, &said, c.end == Killed);
            ASSERT_EQ(rc, c.end == Killed ? -1 : 0) << said.toStdString();
            if (c.end == DiskFullAtCommit) {
                EXPECT_TRUE(said.contains("rolled back")) << said.toStdString();
            }
            EXPECT_EQ(IndexesOf(path), indexes);
            EXPECT_EQ(CountOf(path), kind.records + c.added);
            if (c.end == Committed) {
                // The indexes built at the commit are those the posts would have built.
                EXPECT_EQ(SchemaOf(path), SchemaOf(reference));
                const QByteArray dateIndex = kind.keyed ? "ix1" : "ix0";
                EXPECT_EQ(RowsOf(path, dateIndex), RowsOf(reference, dateIndex));
                EXPECT_EQ(RowsOf(path, dateIndex).size(), (kind.keyed ? 2 : 3) * (kind.records + c.added));
            } else {
                EXPECT_EQ(SchemaOf(path), schema);
            }
        }
    }
}
