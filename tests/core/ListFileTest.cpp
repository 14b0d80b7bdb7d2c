// List files read within bounds, over real files: entries trimmed, empty and comment lines left out, a
// line over the bound skipped (and counted) however long it is, a file over its bound or one that is not
// a file (a FIFO) not read at all.
#include "core/ListFile.h"

#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace vexta {
namespace {

QString ListFilePath(const QString& name) { return QDir(ProgramDir()).filePath(name); }

void WriteListFile(const QString& name, const QByteArray& bytes)
{
    QFile file(ListFilePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ListFile, EntriesWithinTheBoundsAreReadAndLongerLinesSkipped)
{
    const QByteArray atBound(8, 'A'), overBound(9, 'B');
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lines;
        int skipped, firstSkipped;
    };
    const Case cases[] = {
        {"CR LF, blanks and empty lines", "K1ABC\r\n  DL1XX \r\n\r\n\nG4ABC", {"K1ABC", "DL1XX", "G4ABC"}, 0, 0},
        {"a line of the bound with CR LF", atBound + "\r\nK1A\r\n", {QString(atBound), "K1A"}, 0, 0},
        {"one over the bound", "K1A\n" + overBound + "\nK2A\n", {"K1A", "K2A"}, 1, 2},
        {"a long line without its end", "K1A\n" + QByteArray(100000, 'C'), {"K1A"}, 1, 2},
        {"long lines one after another", QByteArray(50, 'D') + "\n" + QByteArray(50000, 'E') + "\nK3A", {"K3A"}, 2, 1},
        {"UTF-8", "SÜD\n", {QString::fromUtf8("SÜD")}, 0, 0},
        // A comment names the list's source; one longer than the bound is no skipped entry.
        {"comment lines", "# Source: a list\nK1A\n  # " + QByteArray(300, 'F') + "\nK2A\n", {"K1A", "K2A"}, 0, 0},
    };
    for (const Case& c : cases) {
        WriteListFile("list.txt", c.bytes);
        const TListFileRead read = ReadListFile(ListFilePath("list.txt"), 8, 1 << 20);
        EXPECT_TRUE(read.Ok()) << c.what << ": " << qPrintable(read.Error);
        EXPECT_EQ(read.Lines, c.lines) << c.what;
        EXPECT_EQ(read.SkippedLines, c.skipped) << c.what;
        EXPECT_EQ(read.FirstSkipped, c.firstSkipped) << c.what;
    }
    WriteListFile("list.txt", "K1A\n" + overBound + "\n" + overBound + "\n");
    EXPECT_EQ(ReadListFile(ListFilePath("list.txt"), 8, 1 << 20).SkippedText("list.txt", 8),
              "list.txt: 2 lines longer than 8 characters were left out (the first is line 2)");
}

TEST(ListFile, AFileOverItsBoundAMissingFileAndAFifoAreNotRead)
{
    // 200 MB of one line, made sparse: refused by its size, never read.
    QFile big(ListFilePath("big.scp"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(200) << 20));
    big.close();
    const TListFileRead tooLarge = ReadListFile(big.fileName(), ListLineBytes, CallListFileBytes);
    EXPECT_FALSE(tooLarge.Ok());
    EXPECT_TRUE(tooLarge.Error.contains("is too large (200 MB")) << qPrintable(tooLarge.Error);
    EXPECT_TRUE(tooLarge.Lines.isEmpty());

    EXPECT_EQ(ReadListFile(ListFilePath("none.lst"), 8, 1024).Error, ListFilePath("none.lst") + " not found");
    const QString fifo = ListFilePath("fifo.lst");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(ReadListFile(fifo, 8, 1024).Error, fifo + " is not a file") << "a FIFO is never waited on";
}

}  // namespace
}  // namespace vexta
