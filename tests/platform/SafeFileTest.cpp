#include "platform/SafeFile.h"
#include "tests/support/HeldDisk.h"
#include "tests/support/KillChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace vexta {
namespace {

QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct SafeFileTest : ::testing::Test {
    QString name = QDir(qEnvironmentVariable("VEXTA_HOME")).filePath("target.txt");
    void TearDown() override { TSafeFile::SetFaultHookForTests({}); }
};

TEST_F(SafeFileTest, ReplacesTheFileAndLeavesNoTemporary)
{
    ASSERT_TRUE(WriteFileSafely(name, "old"));
    ASSERT_TRUE(WriteFileSafely(name, "new contents"));
    EXPECT_EQ(ReadAll(name), "new contents");
    EXPECT_EQ(QDir(QFileInfo(name).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A full disk at any point of the write (first buffer, a later one, or the final flush) leaves the old
// file as it was and says why.
TEST_F(SafeFileTest, FullDiskKeepsTheOldFile)
{
    for (const qint64 limit : {0, 10, 64 * 1024, 200 * 1024}) {
        ASSERT_TRUE(WriteFileSafely(name, "the good file"));
        TSafeFile::SetFaultHookForTests([limit](const QString&, qint64 after) { return after > limit ? ENOSPC : 0; });
        TSafeFile file(name);
        ASSERT_TRUE(file.Open());
        const QByteArray chunk(1000, 'x');
        for (int i = 0; i < 300; ++i)
            file.Write(chunk);
        EXPECT_FALSE(file.Commit()) << limit;
        EXPECT_TRUE(file.ErrorString().contains("No space left")) << file.ErrorString().toStdString();
        TSafeFile::SetFaultHookForTests({});
        EXPECT_EQ(ReadAll(name), "the good file") << limit;
        EXPECT_EQ(QDir(QFileInfo(name).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// Small writes are gathered, a write larger than the buffer goes out on its own: whatever the sizes,
// the file holds every byte in order, and a full disk stops a write of either kind.
TEST_F(SafeFileTest, WritesEveryByteInOrderWhateverTheSizes)
{
    const std::vector<std::vector<int>> cases = {
        {1},          {65535, 1},         {65536},      {65537},           {10, 65536, 10},
        {65535, 2, 65535}, {200000, 3},   {7, 200000, 200000, 7}, std::vector<int>(300, 1000),
    };
    for (const std::vector<int>& sizes : cases) {
        QByteArray expected;
        TSafeFile file(name);
        ASSERT_TRUE(file.Open());
        for (const int size : sizes) {
            QByteArray part(size, '\0');
            for (int i = 0; i < size; ++i)
                part[i] = char('a' + (expected.size() + i) % 23);
            expected += part;
            ASSERT_TRUE(file.Write(part));
        }
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ReadAll(name), expected) << sizes.size() << " writes from " << sizes.front();

        ASSERT_TRUE(WriteFileSafely(name, "the good file"));
        const qint64 limit = expected.size() - 1;
        TSafeFile::SetFaultHookForTests([limit](const QString&, qint64 after) { return after > limit ? ENOSPC : 0; });
        TSafeFile full(name);
        ASSERT_TRUE(full.Open());
        ASSERT_TRUE(full.Write(expected.left(expected.size() - 1)));
        full.Write(expected.right(1));
        EXPECT_FALSE(full.Commit());
        TSafeFile::SetFaultHookForTests({});
        EXPECT_EQ(ReadAll(name), "the good file");
    }
}

// A writer killed in the middle of a replace leaves its temporary; the next write of that file, or the
// start-up's sweep of the folder, removes it. A writer still at work keeps its own.
TEST_F(SafeFileTest, AKilledWritersTemporaryGoesAtTheNextWriteOrTheSweep)
{
    const QDir dir(QFileInfo(name).absolutePath());
    auto temporaries = [&](const QString& of) { return dir.entryList({"." + of + ".*"}, QDir::Files | QDir::Hidden); };
    auto killedWriting = [](const QString& file) {
        const test::TRun run = test::RunChild(
            [file](test::TChild& child) {
                TSafeFile f(file);
                if (!f.Open() || !f.Write(QByteArray(1 << 20, 'k')))
                    _exit(2);
                child.Say("go");
                for (;;)
                    ::pause();
            },
            std::chrono::microseconds(0));
        EXPECT_TRUE(run.killed);
    };
    ASSERT_TRUE(WriteFileSafely(name, "old"));
    ASSERT_TRUE(WriteFileSafely(dir.filePath("other.lst"), "other"));
    const QString notMadeYet = dir.filePath("new.lst");
    killedWriting(name);
    killedWriting(dir.filePath("other.lst"));
    killedWriting(notMadeYet);
    ASSERT_EQ(temporaries("target.txt").size(), 1);
    ASSERT_EQ(temporaries("other.lst").size(), 1);
    ASSERT_EQ(temporaries("new.lst").size(), 1);
    // A hidden file of the user's that only looks like one, beside no file of that name.
    ASSERT_TRUE(WriteFileSafely(dir.filePath(".notes.backup"), "mine"));

    // Another write of the file, while a writer of it is still at work: only the dead one's goes.
    TSafeFile working(name);
    ASSERT_TRUE(working.Open());
    ASSERT_TRUE(working.Write("working"));
    ASSERT_TRUE(WriteFileSafely(name, "next"));
    EXPECT_EQ(temporaries("target.txt").size(), 1) << "the live writer's";
    ASSERT_TRUE(working.Commit()) << working.ErrorString().toStdString();
    EXPECT_EQ(ReadAll(name), "working");
    EXPECT_TRUE(temporaries("target.txt").isEmpty());

    // The sweep: the temporaries beside files that are there.
    EXPECT_EQ(ClearDeadTemporaries(dir.path()), 1);
    EXPECT_TRUE(temporaries("other.lst").isEmpty());
    EXPECT_EQ(ReadAll(dir.filePath("other.lst")), "other");
    EXPECT_EQ(temporaries("new.lst").size(), 1);
    EXPECT_EQ(ReadAll(dir.filePath(".notes.backup")), "mine");
    // The first write of a new file takes what a killed first write of it left.
    ASSERT_TRUE(WriteFileSafely(notMadeYet, "new"));
    EXPECT_TRUE(temporaries("new.lst").isEmpty());
}

TEST_F(SafeFileTest, DiscardedOrDestroyedWithoutCommitKeepsTheOldFile)
{
    ASSERT_TRUE(WriteFileSafely(name, "keep"));
    {
        TSafeFile file(name);
        ASSERT_TRUE(file.Open());
        file.Write("half");
    }
    EXPECT_EQ(ReadAll(name), "keep");
}

TEST_F(SafeFileTest, RefusesWhatIsNotARegularFile)
{
    QDir(QFileInfo(name).absolutePath()).mkdir("adir");
    QString error;
    EXPECT_FALSE(WriteFileSafely(QFileInfo(name).absolutePath() + "/adir", "x", &error));
    EXPECT_TRUE(error.contains("not a regular file"));
}

TEST_F(SafeFileTest, KeepsTheOldFilesPermissions)
{
    ASSERT_TRUE(WriteFileSafely(name, "a"));
    QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(WriteFileSafely(name, "b"));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(name) & others);
    EXPECT_TRUE(QFile::permissions(name) & QFile::WriteOwner);
}

// Versions handed over while the disk is busy are skipped, the newest is written; the caller never
// waits; each write's end is reported on the caller's thread, a failed one with its reason.
TEST_F(SafeFileTest, MirrorWritesTheNewestVersionWithoutMakingTheCallerWait)
{
    std::vector<std::pair<std::uint64_t, QString>> reports;
    {
        test::THeldDisk disk;
        TFileMirror mirror(name);
        mirror.OnWritten = [&](std::uint64_t version, const QString& error) { reports.emplace_back(version, error); };
        EXPECT_EQ(mirror.Replace("one"), 1u);
        while (disk.Writes() == 0)
            std::this_thread::yield();
        // The first write hangs; these wait behind it, and only the last of them is written.
        EXPECT_EQ(mirror.Replace("two"), 2u);
        EXPECT_EQ(mirror.Replace("three"), 3u);
        EXPECT_EQ(mirror.DoneVersion(), 0u);
        disk.Open();
        mirror.Flush();
        EXPECT_EQ(mirror.DoneVersion(), 3u);
        EXPECT_EQ(ReadAll(name), "three");
        EXPECT_EQ(disk.Writes(), 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(reports, (std::vector<std::pair<std::uint64_t, QString>>{{1, {}}, {3, {}}}));

        TSafeFile::SetFaultHookForTests([](const QString&, qint64) { return ENOSPC; });
        mirror.Replace("four");
        mirror.Flush();
        QCoreApplication::processEvents();
        ASSERT_EQ(reports.size(), 3u);
        EXPECT_EQ(reports.back().first, 4u);
        EXPECT_TRUE(reports.back().second.contains("No space left")) << reports.back().second.toStdString();
        EXPECT_EQ(ReadAll(name), "three");
        TSafeFile::SetFaultHookForTests({});
        // What was handed over last is on disk once the mirror is gone.
        mirror.Replace("five");
    }
    EXPECT_EQ(ReadAll(name), "five");
    QCoreApplication::processEvents();  // reports of a mirror that is gone are dropped
    EXPECT_EQ(reports.size(), 3u);
}

}  // namespace
}  // namespace vexta
