// A table whose commits do not wait for the disk: each is durable soon after on the sync thread, which
// a test holds to see the marks stay behind; a program killed meanwhile keeps its commits; the WAL is
// checkpointed there, so it does not grow with the table; closing makes everything durable.
#include "platform/Table.h"
#include "tests/support/TableCalls.h"
#include "platform/TableSync.h"

#include "platform/ProgramDir.h"
#include "tests/support/HeldSync.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vexta;
using vexta::test::THeldSync;

namespace {

std::vector<TFieldDef> SyncFields() { return {{"Call", ftString, 15}, {"Band", ftSmallint, 0}}; }

void AddCall(TTable& t, const QString& call)
{
    t.Append();
    t.FieldByName("Call").SetAsString(call);
    t.FieldByName("Band").SetAsInteger(20);
    t.Post();
}

void OpenNew(TTable& t, const QString& name)
{
    t.SetTableName(name);
    t.SetFieldDefs(SyncFields());
    t.CreateTable();
    t.Open();
}

TEST(TableSync, ACommitIsDurableOnTheSyncThreadAndAKilledProgramKeepsItMeanwhile)
{
    TTable t;
    OpenNew(t, "Deferred.db");
    t.SetDeferredSync(true);
    QSignalSpy durable(&t, &TTable::Durable);
    AddCall(t, "K1ABC");
    const std::uint64_t first = t.CommitMark();
    EXPECT_GT(first, 0u);
    ASSERT_TRUE(test::WaitFor([&] { return t.DurableMark() >= first; }));
    // The mark moves on the sync thread; the table's own thread is told through its event loop.
    EXPECT_TRUE(test::WaitFor([&] { return durable.count() >= 1; })) << "told on the table's thread";

    {
        THeldSync disk;
        AddCall(t, "K2ABC");
        ASSERT_TRUE(test::WaitFor([&] { return disk.Held() > 0; }));
        EXPECT_LT(t.DurableMark(), t.CommitMark()) << "not durable while the disk is held";
        EXPECT_EQ(test::CallsInTable(t.FilePath()), (QStringList{"K1ABC", "K2ABC"})) << "committed: another reader sees it";
        disk.Open();
        ASSERT_TRUE(test::WaitFor([&] { return t.DurableMark() == t.CommitMark(); }));
    }

    // A program killed while its sync is held: what it committed is in the file.
    const QString path = t.FilePath();
    t.Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        THeldSync disk;
        TTable child;
        child.SetTableName(path);
        child.Open();
        child.SetDeferredSync(true);
        AddCall(child, "K3ABC");
        [[maybe_unused]] const ssize_t n = write(fds[1], "posted\n", 7);
        for (;;)
            pause();
    }
    close(fds[1]);
    char said[16] = {};
    ASSERT_GT(read(fds[0], said, sizeof said), 0);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    EXPECT_EQ(test::CallsInTable(path), (QStringList{"K1ABC", "K2ABC", "K3ABC"}));
}

TEST(TableSync, TheSyncThreadCheckpointsTheWalAndCloseLeavesEverythingDurable)
{
    TTable t;
    OpenNew(t, "Checkpointed.db");
    t.SetDeferredSync(true);
    const QString wal = t.FilePath() + "-wal";
    // Two bursts of commits with a pause between them, as a contest writes: checkpointed in the pause,
    // the WAL starts again from its beginning, so the second burst does not make it longer.
    auto burst = [&](int from) {
        for (int i = from; i < from + 1500; ++i)
            AddCall(t, "K" + QString::number(i));
        return QFileInfo(wal).size();
    };
    const qint64 first = burst(0);
    QTest::qWait(1500);
    const qint64 second = burst(1500);
    EXPECT_LT(second, first + first / 4) << "the WAL grew with the table: " << first << " then " << second;
    const std::uint64_t commits = t.CommitMark();
    t.Close();
    EXPECT_EQ(t.DurableMark(), commits);
    EXPECT_EQ(test::CallsInTable(t.FilePath()).size(), 3000);
    t.Open();
    EXPECT_EQ(t.CommitMark(), commits) << "the marks go on across a close";
    AddCall(t, "K1XYZ");
    EXPECT_GT(t.CommitMark(), commits);
    t.SetDeferredSync(false);
    EXPECT_EQ(t.DurableMark(), t.CommitMark());
}

}  // namespace
