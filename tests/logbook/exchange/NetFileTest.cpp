#include "logbook/exchange/NetFile.h"

#include "core/ListFile.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace vexta::test {
namespace {

QString NetPath(const QString& name)
{
    return QDir(qEnvironmentVariable("VEXTA_HOME")).filePath(name);
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(NetFile, AListComesBackAsItWasWrittenWithXForEachEmptyRow)
{
    const QStringList calls = {"K1ABC", "", "W2XYZ/M", "", "", QString::fromUtf8("DL1ÄBC"), ""};
    const QString path = NetPath("round.net");
    QString error;
    ASSERT_TRUE(TNetFile::Write(path, calls, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("K1ABC\r\nX\r\nW2XYZ/M\r\nX\r\nX\r\n") + QString::fromUtf8("DL1ÄBC").toUtf8() + "\r\nX\r\n");

    const TNetFileContents read = TNetFile::Read(path, 149);
    ASSERT_TRUE(read.Opened);
    EXPECT_EQ(read.Calls, calls);
    EXPECT_TRUE(read.ReadProblem.isEmpty());
    EXPECT_TRUE(read.Skipped.isEmpty());
}

TEST(NetFile, AHandWrittenListReadsOneRowALine)
{
    // Lower case, blanks around a call, "x" and a blank line for empty rows, LF and CR LF ends.
    const TNetFileContents read = TNetFile::Read(TestHome::Fixture("logbook/exchange/fixtures/evening.net"), 149);
    ASSERT_TRUE(read.Opened) << read.OpenProblem.toStdString();
    EXPECT_EQ(read.Calls, (QStringList{"K1ABC", "W2XYZ", "", "", "JA1AAA/P", "VE3XYZ", "DL1ABC"}));

    // Only as many lines as the list has rows.
    const TNetFileContents first = TNetFile::Read(TestHome::Fixture("logbook/exchange/fixtures/evening.net"), 3);
    EXPECT_EQ(first.Calls, (QStringList{"K1ABC", "W2XYZ", ""}));
}

TEST(NetFile, WhatCannotBeReadIsSaidWithTheFileName)
{
    const QString path = NetPath("long.net");
    // A line longer than any call is an empty row, and said.
    WriteBytes(path, "k1abc\n" + QByteArray(int(ListLineBytes) + 10, 'W') + "\nw2xyz\n");
    const TNetFileContents read = TNetFile::Read(path, 149);
    ASSERT_TRUE(read.Opened);
    EXPECT_EQ(read.Calls, (QStringList{"K1ABC", "", "W2XYZ"}));
    EXPECT_EQ(read.Skipped, path + ": 1 line longer than 256 characters was left out (the first is line 2)");

    const TNetFileContents missing = TNetFile::Read(NetPath("none.net"), 149);
    EXPECT_FALSE(missing.Opened);
    EXPECT_TRUE(missing.OpenProblem.startsWith("Cannot read " + NetPath("none.net"))) << missing.OpenProblem.toStdString();
    EXPECT_TRUE(missing.Calls.isEmpty());

    // A place that cannot be written is said.
    QDir().mkdir(NetPath("folder.net"));
    QString error;
    EXPECT_FALSE(TNetFile::Write(NetPath("folder.net"), {"K1ABC"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace vexta::test
