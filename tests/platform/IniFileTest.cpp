/*
 * Tests TIniFile, the reader and writer of settings files, on files in the program folder. The
 * tests cover case-insensitive reading of Windows files, number parsing at the ends of the 32-bit
 * range, edits that keep untouched lines byte for byte, and values that round-trip. They also
 * cover independence from the locale, whole-file replacement when a writer is killed or the disk
 * is full, batching with BeginUpdate and Commit, and mixed encodings. The remaining tests cover
 * huge lines, folders or FIFOs in the file's place, and changes made on disk by others. WriteFile
 * and ReadFile work on raw bytes without TIniFile, so the tests can set up and check exactly what
 * is on disk. The write-failure handler and TSafeFile's fault hook are static, so the tests that
 * set them clear them again.
 */
#include "platform/IniFile.h"

#include "platform/ProcessStatus.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QDir>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <functional>
#include <future>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using vexta::TIniFile;

namespace {

// The name is resolved the same way TIniFile resolves the bare names used below, so both refer to
// the same file. The path is returned so tests can read the bytes back.
QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = vexta::ResolveInProgramDir(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Reads back the raw bytes, with no parsing.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

TEST(IniFile, ReadsWindowsFilesWithoutRegardToCase)
{
    // The file has CRLF line endings, a comment, a value with spaces around it, a quoted value
    // with a leading space, a $ hex number and a number too big for 64 bits.
    WriteFile("old.ini",
              "; written on Windows\r\n[Launch]\r\nTop = 120 \r\nSkinFile=\" Blue.skn\"\r\n"
              "NotFirstTime=1\r\n\r\n[OPTIONS]\r\nColor=$80000005\r\nNeg=-12\r\nBig=99999999999\r\n");
    TIniFile ini("old.ini");
    // The section and key match in any case. " 120 " is read as 120.
    EXPECT_EQ(ini.ReadInteger("launch", "TOP", 0), 120);
    // The quotes are removed, but the space inside them stays.
    EXPECT_EQ(ini.ReadString("Launch", "SkinFile", ""), " Blue.skn");
    EXPECT_TRUE(ini.ReadBool("Launch", "notfirsttime", false));
    // A hex value is taken as a 32-bit pattern, so $80000005 reads as a negative int.
    EXPECT_EQ(ini.ReadInteger("Options", "Color", 0), int(0x80000005u));
    EXPECT_EQ(ini.ReadInteger("Options", "Neg", 0), -12);
    // 99999999999 does not fit in an int, so the default 7 is returned.
    EXPECT_EQ(ini.ReadInteger("Options", "Big", 7), 7);
    EXPECT_EQ(ini.ReadString("Missing", "Key", "def"), "def");
    // Section names come back as spelled in the file, in file order.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Launch", "OPTIONS"}));
}

// Numbers at and past the ends of the 32-bit range, signed and as hexadecimal patterns: those past
// them give the default, and none is negated out of range on the way (a sanitizer build stops there).
TEST(IniFile, NumbersAtTheEndsOfTheirRangeReadWithoutOverflow)
{
    // Each text is paired with its expected result; 7 is the default. "$FFFFFFFF" is the pattern
    // for -1, so "-$FFFFFFFF" gives 1. "$80000000" is INT_MIN, and its negation cannot be
    // represented, so "-$80000000" gives the default.
    const std::pair<const char*, int> cases[] = {
        {"-$80000000", 7},           {"-0x80000000", 7},          {"$80000000", INT_MIN},
        {"-$7FFFFFFF", -INT_MAX},    {"$FFFFFFFF", -1},           {"-$FFFFFFFF", 1},
        {"-2147483648", INT_MIN},    {"2147483647", INT_MAX},     {"2147483648", 7},
        {"-2147483649", 7},          {"-9223372036854775808", 7}, {"9223372036854775808", 7},
        {"-18446744073709551615", 7}, {"$100000000", 7},
    };
    for (const auto& [text, expected] : cases) {
        // Each case rewrites the file and reads it through a fresh TIniFile.
        WriteFile("edges.ini", QByteArray("[Launch]\nLeft=") + text + "\n");
        EXPECT_EQ(TIniFile("edges.ini").ReadInteger("Launch", "Left", 7), expected) << text;
    }
}

TEST(IniFile, WritesKeepOtherLinesAndLineEndings)
{
    const QString path = WriteFile("keep.ini", "; note\r\n[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n");
    TIniFile ini("keep.ini");
    // "a"/"x" finds A/X regardless of case. The value is replaced in place and the key keeps its
    // spelling X.
    ASSERT_TRUE(ini.WriteInteger("a", "x", 5));
    ASSERT_TRUE(ini.WriteString("A", "Z", "hello"));
    ASSERT_TRUE(ini.WriteBool("C", "Flag", true));
    // Z is added after A's last key, before the blank line. Section C is added after a blank line.
    // Every new line uses the file's CRLF endings.
    EXPECT_EQ(ReadFile(path), QByteArray("; note\r\n[A]\r\nX=5\r\nZ=hello\r\n\r\n[B]\r\nY=2\r\n\r\n[C]\r\nFlag=1\r\n"));
    ASSERT_TRUE(ini.DeleteKey("A", "X"));
    ASSERT_TRUE(ini.EraseSection("B"));
    // After X is deleted and B erased, section A holds only Z.
    EXPECT_EQ(ini.ReadSectionValues("A"), QStringList({"Z=hello"}));
    EXPECT_FALSE(ini.SectionExists("B"));
}

TEST(IniFile, ValuesRoundTrip)
{
    TIniFile ini("round.ini");
    const struct {
        QString value;
    } cases[] = {{"plain"}, {"  padded  "}, {"\"quoted\""}, {"a=b;c"}, {""}, {QString::fromUtf8("Zürich")}};
    int n = 0;
    for (const auto& c : cases) {
        const QString key = "K" + QString::number(n++);
        // Padding, quotes, '=' and ';', the empty string and non-ASCII text must each read back
        // exactly as written.
        ASSERT_TRUE(ini.WriteString("S", key, c.value));
        EXPECT_EQ(ini.ReadString("S", key, "x"), c.value) << c.value.toStdString();
    }
    // 0.1 reads back exactly, so it is written with enough digits.
    ini.WriteFloat("S", "F", 0.1);
    EXPECT_EQ(ini.ReadFloat("S", "F", 0), 0.1);
    // A line break cannot stay inside one line, so it reads back as a space.
    ini.WriteString("S", "Multi", "one\ntwo");
    EXPECT_EQ(ini.ReadString("S", "Multi", ""), "one two");
    // Eight keys: K0 to K5, F and Multi.
    EXPECT_EQ(ini.ReadSection("S").size(), 8);
}

TEST(IniFile, NumbersIgnoreADecimalCommaLocale)
{
    // The current locale is saved, and a decimal-comma locale is chosen. If the full locale is
    // missing, only the numeric part is switched.
    const char* old = setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!setlocale(LC_ALL, "de_DE.UTF-8"))
        setlocale(LC_NUMERIC, "de_DE");
    TIniFile ini("locale.ini");
    ini.WriteFloat("S", "F", 1234.5);
    // The decimal point is still written as '.' whatever the locale.
    EXPECT_EQ(ini.ReadString("S", "F", ""), "1234.5");
    EXPECT_EQ(ini.ReadFloat("S", "F", 0), 1234.5);
    setlocale(LC_ALL, saved.c_str());
}

TEST(IniFile, UnwritableFileFailsWithReason)
{
    // A folder part that is a plain file cannot hold the settings file, whoever runs the test.
    const QString blocker = WriteFile("blocker", "not a folder");
    // The folder part of the path is a plain file, so the file cannot be created.
    TIniFile ini(blocker + "/x.ini");
    EXPECT_FALSE(ini.WriteString("S", "K", "v"));
    EXPECT_FALSE(ini.LastError().isEmpty());
}

TEST(IniFile, KilledWriterNeverLeavesAHalfFile)
{
    // A child rewrites a large file over and over and is killed at some point; the file must then be
    // either the old or a new whole file.
    TIniFile ini("crash.ini");
    // The value is about 20000 characters long, so each rewrite takes long enough to be cut off
    // partway.
    const QString big(20000, 'x');
    ASSERT_TRUE(ini.WriteString("S", "Value", big + "0"));
    for (int round = 0; round < 5; ++round) {
        // The child rewrites the value with an ever-growing number until it is killed. The parent
        // waits a different time each round, 20 ms plus 7 ms per round, so the kill lands at
        // different points.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            TIniFile child("crash.ini");
            for (int i = 1;; ++i)
                child.WriteString("S", "Value", big + QString::number(i));
        }
        usleep(20000 + round * 7000);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // Whatever survives must be the long run of x followed by a whole integer, from either the
        // old file or a whole new one.
        const QString value = TIniFile("crash.ini").ReadString("S", "Value", "");
        ASSERT_TRUE(value.startsWith(big)) << "round " << round;
        bool ok = false;
        value.mid(big.size()).toInt(&ok);
        EXPECT_TRUE(ok);
    }
}

TEST(IniFile, BatchedWritesReplaceTheFileOnce)
{
    TIniFile ini("batch.ini");
    // Writes are held after BeginUpdate; the file is only written by Commit.
    ini.BeginUpdate();
    ini.WriteInteger("W", "Top", 1);
    ini.WriteInteger("W", "Left", 2);
    // A pending write is already visible to reads through the same object.
    EXPECT_EQ(ini.ReadInteger("W", "Left", 0), 2);  // pending writes are visible
    EXPECT_FALSE(QFile::exists(ini.FileName()));
    ASSERT_TRUE(ini.Commit());
    // A fresh reader sees the committed values.
    EXPECT_EQ(TIniFile("batch.ini").ReadInteger("W", "Top", 0), 1);
}

namespace {

// Lets the file's last change fall behind the file system's clock tick, as between two real starts.
void LetSettle()
{
    usleep(60000);
}

// Returns the rchar count from /proc/self/io, the bytes this process has read so far. It returns
// -1 where that count is not available, and the test then skips its check.
qint64 BytesReadSoFar()
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

}  // namespace

TEST(IniFile, AFullDiskLeavesTheFileAsItWasAndIsTold)
{
    const QString path = WriteFile("full.ini", "[Launch]\nTop=10\n[ShowInfo]\nLeft=3\n");
    // Keeps the exact bytes, so the tests can check that no failed write touched them.
    const QByteArray before = ReadFile(path);
    QStringList told;
    TIniFile::SetWriteFailureHandler([&](const QString& error) { told << error; });
    // TSafeFile reports ENOSPC once its byte count passes 8, so each rewrite below fails partway,
    // as on a full disk.
    vexta::TSafeFile::SetFaultHookForTests([](const QString&, qint64 bytesAfter) { return bytesAfter > 8 ? ENOSPC : 0; });
    TIniFile ini("full.ini");
    // Each kind of change must fail: a plain write, a new section, a deletion, an erased section
    // and a committed batch.
    const std::pair<const char*, std::function<bool()>> writes[] = {
        {"write", [&] { return ini.WriteString("Launch", "Top", "20"); }},
        {"new section", [&] { return ini.WriteInteger("Logbook1", "Height", 600); }},
        {"delete", [&] { return ini.DeleteKey("Launch", "Top"); }},
        {"erase", [&] { return ini.EraseSection("ShowInfo"); }},
        {"batch", [&] {
             ini.BeginUpdate();
             ini.WriteString("Launch", "Top", "30");
             ini.WriteString("Launch", "Left", "40");
             return ini.Commit();
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(write());
        // The error names the file's path. Neither the bytes on disk nor a fresh reader's view of
        // Top changes.
        EXPECT_TRUE(ini.LastError().contains(path)) << ini.LastError().toStdString();
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(TIniFile("full.ini").ReadInteger("Launch", "Top", 0), 10);
    }
    // Five failures in a row notify the handler only once.
    EXPECT_EQ(told.size(), 1);  // once, not for every window that writes on the way out
    vexta::TSafeFile::SetFaultHookForTests({});
    // After a successful write, a new failure is reported again, so told grows to 2.
    EXPECT_TRUE(ini.WriteString("Launch", "Top", "50"));
    vexta::TSafeFile::SetFaultHookForTests([](const QString&, qint64) { return ENOSPC; });
    EXPECT_FALSE(ini.WriteString("Launch", "Top", "60"));
    EXPECT_EQ(told.size(), 2);
    vexta::TSafeFile::SetFaultHookForTests({});
    TIniFile::SetWriteFailureHandler({});
    // 50 comes from the successful write; the failed write of 60 left it in place.
    EXPECT_EQ(TIniFile("full.ini").ReadInteger("Launch", "Top", 0), 50);
}

TEST(IniFile, EachLineIsDecodedOnItsOwnAndUnwrittenLinesKeepTheirBytes)
{
    // A log path in UTF-8 and a name typed into an older, Latin-1 file: neither spoils the other.
    const QByteArray lines = "[Logbook1]\nTablename=/home/j\xc3\xb6rg/Log10_\xc3\xa4.db\n[Op]\nName=J\xf6rg\nCity=K\xc3\xb6ln\n";
    const QString path = WriteFile("mixed.ini", lines);
    TIniFile ini("mixed.ini");
    EXPECT_EQ(ini.ReadString("Logbook1", "Tablename", ""), QString::fromUtf8("/home/j\xc3\xb6rg/Log10_\xc3\xa4.db"));
    EXPECT_EQ(ini.ReadString("Op", "Name", ""), QString::fromUtf8("J\xc3\xb6rg"));
    EXPECT_EQ(ini.ReadString("Op", "City", ""), QString::fromUtf8("K\xc3\xb6ln"));
    ASSERT_TRUE(ini.WriteString("Op", "Call", QString::fromUtf8("D\xc3\x96" "1AB")));
    // The new key is appended in UTF-8, and the Latin-1 line keeps its original byte.
    EXPECT_EQ(ReadFile(path), lines + "Call=D\xc3\x96" "1AB\n");
    EXPECT_EQ(TIniFile("mixed.ini").ReadString("Logbook1", "Tablename", ""),
              QString::fromUtf8("/home/j\xc3\xb6rg/Log10_\xc3\xa4.db"));
}

TEST(IniFile, AHugeLineIsKeptButNeitherReadNorReadAgain)
{
    // The Junk value is 10 MiB long.
    QByteArray bytes = "[Launch]\nTop=10\nJunk=";
    bytes += QByteArray(10 * 1024 * 1024, 'j');
    bytes += "\nLeft=20\n[Logbook]\nVisible=1\n";
    const QString path = WriteFile("huge.ini", bytes);
    // Lets the file's change time fall behind the clock tick, so the 100 readers below can share
    // one read of the file.
    LetSettle();
    const qint64 before = BytesReadSoFar();
    for (int window = 0; window < 100; ++window) {
        // Every window makes its own TIniFile and reads a few keys, as at start.
        TIniFile ini("huge.ini");
        EXPECT_EQ(ini.ReadInteger("Launch", "Top", 0), 10);
        EXPECT_EQ(ini.ReadInteger("Launch", "Left", 0), 20);
        // The huge line is not read: Junk gives the default.
        EXPECT_EQ(ini.ReadString("Launch", "Junk", "none"), "none");
        EXPECT_TRUE(ini.ReadBool("Logbook", "Visible", false));
    }
    if (before >= 0) {
        // The reads stay under twice the file's size, so the file was read about once and not 100
        // times.
        EXPECT_LT(BytesReadSoFar() - before, 2 * bytes.size());  // the file was read once, not 400 times
    }
    TIniFile ini("huge.ini");
    ASSERT_TRUE(ini.WriteInteger("Logbook", "Visible", 0));
    // Chopping "1\n" and adding "0\n" shows that only Visible changed; the huge line was copied as
    // it was.
    bytes.chop(2);
    EXPECT_EQ(ReadFile(path), bytes + "0\n");
}

TEST(IniFile, ALineOfFiftyMegabytesIsNeitherHeldNorLost)
{
#ifdef VEXTA_SANITIZE
    GTEST_SKIP() << "built with the sanitizers: resident memory then counts their shadow memory and the freed blocks "
                    "they hold back, not what the code keeps";
#endif
    const QByteArray head = "[Launch]\nTop=10\nJunk=";
    const QByteArray tail = "\nLeft=20\n[Logbook]\nVisible=1\n";
    // 50 MiB of junk.
    constexpr qint64 kJunk = 50 * 1024 * 1024;
    const QString path = vexta::ResolveInProgramDir("fifty.ini");
    {
        // The file is written in 1 MiB pieces, so the test itself never holds the whole line.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(head);
        const QByteArray piece(1024 * 1024, 'j');
        for (qint64 i = 0; i < kJunk / piece.size(); ++i)
            f.write(piece);
        f.write(tail);
    }
    // VmHWM is the peak resident size. It is reset first, then its growth across the reads and the
    // write must stay under 8 MiB.
    const bool measured = vexta::ResetPeakResident();
    const qint64 before = vexta::ProcessStatusKiB("VmHWM:");
    {
        TIniFile ini("fifty.ini");
        EXPECT_EQ(ini.ReadInteger("Launch", "Top", 0), 10);
        EXPECT_EQ(ini.ReadInteger("Launch", "Left", 0), 20);
        EXPECT_EQ(ini.ReadString("Launch", "Junk", "none"), "none");
        ASSERT_TRUE(ini.WriteInteger("Logbook", "Visible", 0));
        EXPECT_FALSE(ini.ReadBool("Logbook", "Visible", true));
    }
    if (measured && before > 0) {
        EXPECT_LT(vexta::ProcessStatusKiB("VmHWM:") - before, 8 * 1024) << "the line was held in memory";
    }
    // The line is still in the file, byte for byte, between the lines around it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray newTail = "\nLeft=20\n[Logbook]\nVisible=0\n";
    // The size is checked first, then the content piece by piece, without loading the line.
    ASSERT_EQ(f.size(), head.size() + kJunk + newTail.size());
    EXPECT_EQ(f.read(head.size()), head);
    qint64 junk = 0;
    while (junk < kJunk) {
        const QByteArray piece = f.read(std::min<qint64>(kJunk - junk, 1024 * 1024));
        ASSERT_FALSE(piece.isEmpty());
        ASSERT_EQ(piece.count('j'), piece.size());
        junk += piece.size();
    }
    EXPECT_EQ(f.readAll(), newTail);
    // A value that would make such a line is refused rather than written and lost on the next read.
    TIniFile ini("fifty.ini");
    // A 70000-character value would make a line the reader skips, so it is refused with a "too
    // long" error and nothing is stored.
    EXPECT_FALSE(ini.WriteString("Launch", "Notes", QString(70000, 'n')));
    EXPECT_TRUE(ini.LastError().contains("too long")) << ini.LastError().toStdString();
    EXPECT_EQ(ini.ReadString("Launch", "Notes", "none"), "none");
}

TEST(IniFile, AFolderOrAFifoInTheFilesPlaceIsNeverOpenedNorWrittenOver)
{
    const QString path = vexta::ResolveInProgramDir("odd.ini");
    // Each case pairs a name, the wording expected in the error, and a step that puts a folder or
    // a FIFO at the path.
    const std::tuple<const char*, const char*, std::function<bool()>> cases[] = {
        {"folder", "is a folder", [&] { return QDir().mkdir(path); }},
        {"fifo", "is a pipe (FIFO)", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    };
    for (const auto& [what, said, make] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(make());
        QStringList told;
        TIniFile::SetWriteFailureHandler([&](const QString& error) { told << error; });
        EXPECT_EQ(TIniFile::NotAFileProblem(path), "The settings file " + path + " " + said + ", not a file of settings");
        // Read on a thread of its own: a reader that opened the FIFO would wait there for a writer.
        auto reading = std::async(std::launch::async, [&] { return TIniFile(path).ReadInteger("Launch", "Top", -1); });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));  // lets it go
            ADD_FAILURE() << "the read waited on the FIFO";
        }
        // -1 is the default, so nothing was read.
        EXPECT_EQ(reading.get(), -1);
        TIniFile ini(path);
        EXPECT_FALSE(ini.WriteInteger("Launch", "Top", 5));
        EXPECT_TRUE(ini.LastError().contains(said)) << ini.LastError().toStdString();
        EXPECT_FALSE(ini.EraseSection("Launch"));
        // The two failed changes notify the handler once.
        EXPECT_EQ(told.size(), 1);
        // The path still exists and is still not a file, so nothing replaced it.
        EXPECT_FALSE(QFileInfo(path).isFile());
        EXPECT_TRUE(QFileInfo::exists(path));
        TIniFile::SetWriteFailureHandler({});
        if (QFileInfo(path).isDir()) {
            // Nothing was written inside the folder.
            EXPECT_TRUE(QDir(path).isEmpty());
            QDir().rmdir(path);
        } else {
            QFile::remove(path);
        }
    }
}

TEST(IniFile, AFileChangedOnDiskIsReadAgain)
{
    const QString path = WriteFile("changed.ini", "[A]\nKey=1\n");
    LetSettle();
    TIniFile ini("changed.ini");
    EXPECT_EQ(ini.ReadInteger("A", "Key", 0), 1);
    // The new content has the same size and is written in place, so it is seen as a change without
    // a new size.
    WriteFile("changed.ini", "[A]\nKey=2\n");  // the same size, the same file, edited in place
    EXPECT_EQ(ini.ReadInteger("A", "Key", 0), 2);
    LetSettle();
    EXPECT_EQ(ini.ReadInteger("A", "Key", 0), 2);
    QFile::remove(path);
    // Once the file is removed, the old values are no longer returned: the default 0 comes back.
    EXPECT_EQ(ini.ReadInteger("A", "Key", 0), 0);
}

TEST(IniFile, ChangesWithinOneClockTickAreAllSeen)
{
    // Rewrites of the same size in place, by another program, faster than the file system's clock
    // ticks: many leave the file's stamp as the last read or write here saw it. Each is read, whether
    // that last was a read or a write of our own.
    const QString path = WriteFile("tick.ini", "[A]\nKey=100\n");
    TIniFile ini("tick.ini");
    EXPECT_EQ(ini.ReadInteger("A", "Key", 0), 100);
    // Every value from 101 to 399 has three digits, so each rewrite keeps the file's size. Values
    // where i % 3 is 0 are written through TIniFile; the others are written by pwrite at offset 0,
    // as another program would.
    for (int i = 101; i < 400; ++i) {
        if (i % 3 == 0) {
            ASSERT_TRUE(ini.WriteInteger("A", "Key", i));
        } else {
            const QByteArray bytes = "[A]\nKey=" + QByteArray::number(i) + "\n";
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
            ::close(fd);
        }
        ASSERT_EQ(ini.ReadInteger("A", "Key", 0), i);
        // A fresh TIniFile must read the same value.
        ASSERT_EQ(TIniFile("tick.ini").ReadInteger("A", "Key", 0), i);
    }
    QFile::remove(path);
}
