#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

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

}  // namespace
}  // namespace vexta
