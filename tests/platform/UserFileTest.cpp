// Files the user names, opened the one safe way: a FIFO or a folder in the file's place is refused and
// the FIFO never waited on, a file over its bound is not read, nothing past the length a file had at its
// open is read however it grows, lines over their bound are left out and counted. And the platform's
// own readers of such files (the skin, a picture, the single-instance lock) go through it.
#include "platform/JpegImage.h"
#include "platform/ProgramDir.h"
#include "platform/Skin.h"
#include "platform/UserFile.h"

#include "tests/support/NotAFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace vexta {
namespace {

QString Path(const QString& name) { return QDir(ProgramDir()).filePath(name); }

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(UserFile, AFifoOrAFolderIsRefusedAndAFileOverItsBoundIsNotRead)
{
    test::ExpectNoReaderTakesANonFile({
        {"TUserFile", Path("named.txt"),
         [] {
             TUserFile file(Path("named.txt"));
             EXPECT_FALSE(file.Open(1024));
             return file.Problem();
         }},
        {"ReadUserLines", Path("lines.txt"),
         [] {
             QStringList lines;
             QString problem;
             EXPECT_FALSE(ReadUserLines(Path("lines.txt"), 1024, 64, lines, &problem));
             return problem;
         }},
        {"the skin", Path("dark.qss"),
         [] {
             TSkin skin;
             skin.SetSkinFile("dark.qss");
             EXPECT_FALSE(skin.SetActive(true));
             return QString();
         },
         false},
        {"a picture", Path("card.jpg"),
         [] {
             QString why;
             EXPECT_TRUE(LoadPicture(Path("card.jpg"), &why).isNull());
             return why;
         }},
    });

    // 300 MB, made sparse: refused by its size, never read.
    QFile big(Path("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(300) << 20));
    big.close();
    TUserFile file(big.fileName());
    EXPECT_FALSE(file.Open(qint64(4) << 20));
    EXPECT_EQ(file.Problem(), big.fileName() + " is too large (300 MB; at most 4 MB is read)");
    EXPECT_FALSE(file.isOpen());

    TUserFile missing(Path("none.txt"));
    EXPECT_FALSE(missing.Open(1024));
    EXPECT_TRUE(missing.Missing());
    EXPECT_TRUE(missing.Problem().startsWith("Cannot read " + Path("none.txt") + ": ")) << qPrintable(missing.Problem());
}

TEST(UserFile, NothingPastTheLengthAtTheOpenIsReadHoweverTheFileGrows)
{
    const QString path = Path("growing.log");
    Write(path, "K1ABC\nW2XYZ\n");
    TUserFile file(path);
    ASSERT_TRUE(file.Open(1024));
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    QStringList read;
    QByteArray line;
    // Each line read, the file grows by another: a reader going to the end never ends otherwise.
    while (file.ReadLine(line, 64) && read.size() < 10) {
        read << QString::fromLatin1(line);
        writer.write("N0CALL\n");
        writer.flush();
    }
    EXPECT_EQ(read, QStringList({"K1ABC", "W2XYZ"}));
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.size(), 12);
    // The readers' own loops: to the end as it was at the open.
    file.seek(0);
    int lines = 0;
    while (!file.atEnd() && lines < 10) {
        file.readLine();
        ++lines;
        writer.write("N0CALL\n");
        writer.flush();
    }
    EXPECT_EQ(lines, 2);
    file.seek(0);
    EXPECT_EQ(file.readAll(), "K1ABC\nW2XYZ\n");
    EXPECT_EQ(file.ReadProblem(), "");
}

TEST(UserFile, LinesOverTheBoundAreLeftOutAndCountedEmptyLinesKept)
{
    const QString path = Path("list.txt");
    Write(path, "K1A\r\n\r\n" + QByteArray(100000, 'L') + "\nW2B\n" + QByteArray(9, 'N') + "\nlast");
    QStringList lines;
    TUserFile file(path);
    ASSERT_TRUE(file.Open(1 << 20));
    ASSERT_TRUE(file.ReadLines(lines, 8));
    EXPECT_EQ(lines, QStringList({"K1A", "", "W2B", "last"}));
    EXPECT_EQ(file.SkippedLines(), 2);
    EXPECT_EQ(file.SkippedText(8), path + ": 2 lines longer than 8 characters were left out (the first is line 3)");
}

}  // namespace
}  // namespace vexta
