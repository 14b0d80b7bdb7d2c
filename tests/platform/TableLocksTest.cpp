// The locks of an open table survive everything else the process does with the file (file dialogs,
// type sniffing, probes), so that another program opening the log never costs a saved record.
#include "platform/FileDialogs.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "tests/support/TableCalls.h"
#include "platform/TableLocks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>

#include <iostream>
#include <string>
#include <unistd.h>

namespace vexta {
namespace {

std::vector<TFieldDef> LockFields()
{
    return {{"Date", ftDate, 0}, {"Call", ftString, 15}, {"Band", ftSmallint, 0}};
}

void AddLockRow(TTable& t, const QString& call)
{
    t.Append();
    t.FieldByName("Date").SetAsDate(QDate(2026, 3, 1));
    t.FieldByName("Call").SetAsString(call);
    t.FieldByName("Band").SetAsInteger(20);
    t.Post();
}

QString MakeLog(const QString& path, const QStringList& calls)
{
    TTable t;
    t.SetTableName(path);
    t.SetFieldDefs(LockFields());
    t.CreateTable();
    t.Open();
    for (const QString& call : calls)
        AddLockRow(t, call);
    return t.FilePath();
}

// Starts this test program once more, running only the given helper test, with the log's name.
void RunHelper(QProcess& p, const QString& test, const QString& path)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VEXTA_LOCKED_LOG", path);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test});
    ASSERT_TRUE(p.waitForStarted());
}

// What a user's sqlite3 does: open the log in a program of its own, read it, close it. Being the last
// connection it would checkpoint and delete the write-ahead log.
void ReadFromAnotherProcess(const QString& path)
{
    QProcess reader;
    RunHelper(reader, "TableLocksHelper.DISABLED_ReadsTheLogAsAnotherProgram", path);
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0);
}

// Reads a line from the helper, waiting for it as long as it takes (up to the timeout).
QString ReadLine(QProcess& p, int timeoutMs = 60000)
{
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(timeoutMs))
            return QString();
    }
    return QString::fromUtf8(p.readLine()).trimmed();
}

QString WaitFor(QProcess& p, const QString& word)
{
    for (;;) {
        const QString line = ReadLine(p);
        if (line.isNull() || line == word)
            return line;
    }
}

TEST(TableLocks, ASniffedFileKeepsTheLocksOfItsOpenTable)
{
    const QString path = MakeLog("Sniffed.db", {"K1AB"});
    ASSERT_TRUE(TableLocksInstalled());
    TTable log;
    log.SetTableName(path);
    log.Open();
    AddLockRow(log, "K2CD");
    ASSERT_TRUE(QFile::exists(path + "-wal"));
    // What a type sniffer or a probe does with the files of an open table.
    for (const QString& name : {path, path + "-wal", path + "-shm"}) {
        QFile sniff(name);
        ASSERT_TRUE(sniff.open(QIODevice::ReadOnly));
        sniff.read(64);
        sniff.close();
    }
    ReadFromAnotherProcess(path);
    EXPECT_TRUE(QFile::exists(path + "-wal")) << "the other process took the log for its own";
    AddLockRow(log, "K3EF");
    log.Close();
    EXPECT_EQ(test::CallsInTable(path), QStringList({"K1AB", "K2CD", "K3EF"}));
}

TEST(TableLocks, ConnectionsOfOneProcessShareTheirLocks)
{
    // Several pages and probes open one file at once: their locks must neither block each other nor be
    // lost when one of them closes.
    const QString path = MakeLog("Shared.db", {});
    TTable a, b;
    a.SetTableName(path);
    b.SetTableName(path);
    a.Open();
    b.Open();
    for (int i = 0; i < 20; ++i)
        AddLockRow(i % 2 ? a : b, QStringLiteral("K%1AB").arg(i));
    TTable::Probe(path);
    b.Close();
    ReadFromAnotherProcess(path);
    EXPECT_TRUE(QFile::exists(path + "-wal"));
    AddLockRow(a, "LAST");
    a.Refresh();
    EXPECT_EQ(a.RecordCount(), 21);
    a.Close();
    EXPECT_EQ(test::CallsInTable(path).size(), 21);
}

TEST(TableLocksHelper, DISABLED_ReadsTheLogAsAnotherProgram)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(qEnvironmentVariable("VEXTA_LOCKED_LOG").toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM data", nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

// Asks a file dialog's model for what a real screen shows of every file: its icon and its type.
void LookAtEveryFile(QWidget* dialog)
{
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model)
        return;
    const QModelIndex folder = model->index(model->rootPath());
    for (int row = 0; row < model->rowCount(folder); ++row) {
        model->data(model->index(row, 0, folder), Qt::DecorationRole);
        model->data(model->index(row, 2, folder), Qt::DisplayRole);
    }
}

// Run by the test below in a process of its own (it is killed at the end): holds the log open, shows
// the program's open and save dialogs on the Logs folder and cancels them, then saves one record when
// told to.
TEST(TableLocksHelper, DISABLED_HoldsALogThroughFileDialogs)
{
    const QString path = qEnvironmentVariable("VEXTA_LOCKED_LOG");
    ASSERT_FALSE(path.isEmpty());
    TTable log;
    log.SetTableName(path);
    log.Open();
    // Cancel each dialog once it had time to list the folder and fetch the icons of its files.
    QTimer closer;
    int polls = 0;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        LookAtEveryFile(dialog);
        if (++polls > 15) {
            polls = 0;
            QMetaObject::invokeMethod(dialog, "reject");
        }
    });
    closer.start(100);
    const QString folder = QFileInfo(path).absolutePath() + "/";
    EXPECT_FALSE(GetOpenFileName(nullptr, "Open Log File", folder, "V10 Log Files (Log10_*.db);;All Files (*)"));
    EXPECT_FALSE(GetSaveFileName(nullptr, "Backup Log", folder, "All Log Files (Log*.db)"));
    closer.stop();
    std::cout << "READY" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    AddLockRow(log, "SAVED1");
    std::cout << "SAVED" << std::endl;
    for (;;)
        pause();  // until killed
}

TEST(TableLocks, ALogShownInFileDialogsLosesNoRecordToAnotherProgram)
{
    QDir().mkpath(ProgramDir() + "/Logs");
    const QString path = MakeLog(ProgramDir() + "/Logs/Log10_Station.db", {"K1AB"});
    MakeLog(ProgramDir() + "/Logs/Log10_Other.db", {"W1AW"});

    QProcess helper;
    RunHelper(helper, "TableLocksHelper.DISABLED_HoldsALogThroughFileDialogs", path);
    ASSERT_EQ(WaitFor(helper, "READY"), "READY");

    ReadFromAnotherProcess(path);
    helper.write("save\n");
    ASSERT_EQ(WaitFor(helper, "SAVED"), "SAVED");
    helper.kill();  // SIGKILL: nothing is checkpointed or closed on the way out
    helper.waitForFinished();

    EXPECT_EQ(test::CallsInTable(path), QStringList({"K1AB", "SAVED1"}));
}

}  // namespace
}  // namespace vexta

namespace vexta {
namespace {

TEST(TableLocks, AReadingConnectionFirstDoesNotKeepAWriterOut)
{
    // A file in rollback mode (as a table stands right after it was put in place): a connection that
    // can only read takes the first lock; a writer beside it still reserves the file for writing.
    const QString path = MakeLog("ReadFirst.db", {"K1AB"});
    auto open = [&](int flags) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr), SQLITE_OK);
        return db;
    };
    sqlite3* writer = open(SQLITE_OPEN_READWRITE);
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(writer);
    sqlite3* reader = open(SQLITE_OPEN_READONLY);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM data", nullptr, nullptr, nullptr), SQLITE_OK);
    writer = open(SQLITE_OPEN_READWRITE);
    EXPECT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(writer);
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    sqlite3_close(writer);
    EXPECT_EQ(test::CallsInTable(path), QStringList({"K1AB"}));
}

}  // namespace
}  // namespace vexta
