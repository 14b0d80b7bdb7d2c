// The call index: its file, its upkeep through appends, edits and deletes (also under a filter), and
// the check and rebuild when a log is opened.
#include "logbook/CallIndex.h"

#include "core/AfterFirstPaint.h"

#include "platform/MessageService.h"
#include "platform/SafeFile.h"
#include "platform/TableTypes.h"

#include "tests/logbook/LogTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace vexta {
namespace {

using test::TFrameFixture;

QString Home(const QString& name)
{
    return ResolveInProgramDir(name);
}

void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(CallIndexFile, NamesLoadsAndSaves)
{
    EXPECT_EQ(TCallIndex::IndexFileName("/a/b/Log10_X.db"), "/a/b/Log10_X.idx");
    EXPECT_EQ(TCallIndex::IndexFileName("/a/b.c/Log10_X"), "/a/b.c/Log10_X.idx");

    const QString path = Home("Lines.idx");
    TCallIndex index;
    // Empty calls keep their line; CR LF from elsewhere reads the same; no line after the last break.
    WriteFile(path, "K1AB\r\n\r\nW1AW\n");
    ASSERT_TRUE(index.Load(path));
    EXPECT_EQ(index.Lines(), QStringList({"K1AB", "", "W1AW"}));
    WriteFile(path, "K1AB\nW1AW");
    ASSERT_TRUE(index.Load(path));
    EXPECT_EQ(index.Count(), 2);
    index.Append("");
    ASSERT_TRUE(index.Save(path));
    ASSERT_TRUE(index.Load(path));
    EXPECT_EQ(index.Lines(), QStringList({"K1AB", "W1AW", ""}));
    EXPECT_FALSE(index.Load(Home("None.idx")));
    EXPECT_EQ(index.Count(), 0);
}

// The file's escapes, line ends and bounds: a line of a call's length (and a CR) at most, no more lines
// than the table has records.
TEST(CallIndexFile, ReadsEscapesAndKeepsItsBounds)
{
    const QString path = Home("Bounds.idx");
    const QByteArray longest(TCallIndex::MaxLineBytes, 'Q');
    struct Case {
        const char* name;
        QByteArray file;
        int maxLines;
        bool loads;
        QStringList lines;
    };
    const Case cases[] = {
        {"escapes", "W1\\nAW\nDL\\\\1\\r\n\\x\n", -1, true, {"W1\nAW", "DL\\1\r", "\\x"}},
        {"a last line that is a CR", "K1AB\n\r", -1, true, {"K1AB", ""}},
        {"the longest line, with a CR", longest + "\r\nK1AB\n", 2, true, {QString(longest), "K1AB"}},
        {"a line too long", longest + "QQ\nK1AB\n", -1, false, {}},
        {"as many lines as records", "A\nB\nC", 3, true, {"A", "B", "C"}},
        {"a line more", "A\nB\nC\nD\n", 3, false, {}},
        {"an empty line more", "A\nB\nC\n\n", 3, false, {}},
    };
    for (const Case& c : cases) {
        WriteFile(path, c.file);
        TCallIndex index;
        index.Append("OLD");
        EXPECT_EQ(index.Load(path, c.maxLines), c.loads) << c.name;
        EXPECT_EQ(index.Lines(), c.lines) << c.name;
    }
}

TEST(CallIndexFile, FindsExactlyOrPartially)
{
    TCallIndex index;
    index.Assign({"K1AB", "AK1X", "k1ab", "W1AW", "K1AB"});
    EXPECT_EQ(index.Find("K1AB", false), QVector<int>({0, 4}));  // case matters
    EXPECT_EQ(index.Find("K1", true), QVector<int>({0, 1, 4}));
    EXPECT_EQ(index.Find("", true), QVector<int>());
    EXPECT_EQ(index.FirstMismatch({"K1AB", "AK1X", "k1ab", "W1AW", "K1AB"}), -1);
    EXPECT_EQ(index.FirstMismatch({"K1AB", "AK1X", "K1AB", "W1AW", "K1AB"}), 2);
    EXPECT_EQ(index.FirstMismatch({"K1AB", "AK1X", "k1ab", "W1AW"}), 4);

    // Lines of other lengths put in and taken out of the middle leave their neighbours whole.
    index.Replace(1, "DL100ÄBC");
    index.Replace(2, "");
    index.Remove(3);
    index.Replace(9, "X");  // out of range: ignored
    EXPECT_EQ(index.Lines(), QStringList({"K1AB", "DL100ÄBC", "", "K1AB"}));
    EXPECT_EQ(index.Find("ÄB", true), QVector<int>({1}));
    EXPECT_EQ(index.Find("DL100ÄBC", false), QVector<int>({1}));
    EXPECT_EQ(index.Find("K1AB", false), QVector<int>({0, 3}));
    index.Append("G3ZZ");
    EXPECT_EQ(index.Line(4), "G3ZZ");
}

// Bytes that are not UTF-8 read as the calls a string made from them holds, from the file and from a table.
TEST(CallIndexFile, TextThatIsNotUtf8ReadsAsItsString)
{
    const QString path = Home("Bytes.idx");
    const QByteArray odd("K1\xff\xfe" "AB", 6);
    const QByteArray umlaut("DL\xc3\xa4" "1");
    WriteFile(path, odd + "\n" + umlaut + "\n");
    TCallIndex fromFile;
    ASSERT_TRUE(fromFile.Load(path));
    const QStringList expected = {QString::fromUtf8(odd), QString::fromUtf8(umlaut)};
    EXPECT_EQ(fromFile.Lines(), expected);
    TCallIndex fromTable;
    fromTable.AppendUtf8(odd.constData(), odd.size());
    fromTable.AppendUtf8(umlaut.constData(), umlaut.size());
    EXPECT_TRUE(fromTable.SameLines(fromFile));
    EXPECT_EQ(fromTable.Find(QString::fromUtf8(odd), false), QVector<int>({0}));
    ASSERT_TRUE(fromTable.Save(path));
    ASSERT_TRUE(fromFile.Load(path));
    EXPECT_TRUE(fromTable.SameLines(fromFile));
}

// The open-time comparison with a table's calls as they are read: an index in step stays as it is;
// one that differs anywhere (a line, the number of lines) becomes the calls; a read that fails leaves it.
TEST(CallIndexFile, MatchesTheTableCallsOrBecomesThem)
{
    const QByteArray odd("K1\xff" "AB", 5);
    const QStringList lines = {"K1AB", QString::fromUtf8(odd), "W1AW", "DL1XX"};
    struct Case {
        const char* name;
        QList<QByteArray> calls;
        bool changed;
    };
    const Case cases[] = {
        {"the same calls", {"K1AB", odd, "W1AW", "DL1XX"}, false},
        {"the first differs", {"K1AC", odd, "W1AW", "DL1XX"}, true},
        {"one in the middle differs", {"K1AB", odd, "W1AX", "DL1XX"}, true},
        {"the last differs in length", {"K1AB", odd, "W1AW", "DL1XXX"}, true},
        {"a record fewer", {"K1AB", odd, "W1AW"}, true},
        {"a record more", {"K1AB", odd, "W1AW", "DL1XX", "G4AAA"}, true},
        {"no records", {}, true},
    };
    for (const Case& c : cases) {
        TCallIndex index;
        index.Assign(lines);
        const bool changed = index.MatchCalls([&](const auto& each) {
            for (const QByteArray& call : c.calls)
                each(call.constData(), call.size());
        });
        EXPECT_EQ(changed, c.changed) << c.name;
        QStringList expected;
        for (const QByteArray& call : c.calls)
            expected << QString::fromUtf8(call);
        EXPECT_EQ(index.Lines(), expected) << c.name;
        EXPECT_EQ(index.Find("W1AW", false).size(), expected.count("W1AW")) << c.name;
    }

    TCallIndex empty;
    EXPECT_FALSE(empty.MatchCalls([](const auto&) {}));

    // A record that cannot be read ends the comparison: the index stays, also past a difference.
    TCallIndex index;
    index.Assign(lines);
    EXPECT_THROW(index.MatchCalls([](const auto& each) {
        each("G4AAA", 5);
        each("W9ZZ", 4);
        throw ETableError(QStringLiteral("unreadable"));
    }),
                 ETableError);
    EXPECT_EQ(index.Lines(), lines);
}

// The list and the file stay equal to the table's calls in physical order, whatever the filter shows.
TEST(CallIndexUpkeep, AppendsEditsAndDeletesUnderAFilter)
{
    TFrameFixture f;
    ASSERT_TRUE(f->CreateLog(Home("Log10_Upkeep.db")));
    for (const char* call : {"K1AB", "W1AW", "DL1XX", "K1AB", "G3ZZ"})
        test::AddQso(*f, test::Qso(call));
    TTable& log = f->Log();
    auto expectInStep = [&](const char* where) {
        f->ClearFilter();
        const QStringList calls = test::CallsInTable(log);
        EXPECT_EQ(f->CallIndex().Lines(), calls) << where;
        EXPECT_EQ(test::IndexFileLines(*f), calls) << where;
    };
    expectInStep("appended");

    // An entry saved in the logbook while a search shows only K1AB.
    ASSERT_EQ(f->ApplyFilter("Call = 'K1AB'"), 2);
    f->BeginAppend();
    log.FieldByName("Date").SetAsDate(QDate(2024, 6, 1));
    log.FieldByName("Call").SetAsString("VK2ABC");
    f->PostRecord();
    expectInStep("filtered append");

    // An edit under the filter changes the edited record's own line.
    ASSERT_EQ(f->ApplyFilter("Call = 'K1AB'"), 2);
    f->SetRecNo(2);  // the second K1AB, record 4
    ASSERT_TRUE(f->BeginEdit());
    log.FieldByName("Call").SetAsString("K1ABC");
    f->PostRecord();
    expectInStep("filtered edit");
    EXPECT_EQ(f->CallIndex().Line(3), "K1ABC");

    // A delete under the filter removes the deleted record's line, not the line of its filtered position.
    ASSERT_EQ(f->ApplyFilter("Call = 'G3ZZ'"), 1);
    f->DeleteRecord();
    expectInStep("filtered delete");
    EXPECT_EQ(f->CallIndex().Lines(), QStringList({"K1AB", "W1AW", "DL1XX", "K1ABC", "VK2ABC"}));

    // Deleting the last record removes the last line; an edit without a filter keeps its place.
    log.Last();
    f->DeleteRecord();
    f->SetRecNo(1);
    ASSERT_TRUE(f->BeginEdit());
    log.FieldByName("Call").SetAsString("N1NN");
    f->PostRecord();
    expectInStep("plain delete and edit");
    EXPECT_EQ(f->CallIndex().Lines(), QStringList({"N1NN", "W1AW", "DL1XX", "K1ABC"}));

    // A rebuild while a filter is on still indexes every record.
    ASSERT_EQ(f->ApplyFilter("Call = 'W1AW'"), 1);
    f->BuildCallIndex();
    EXPECT_EQ(f->CallIndex().Count(), 4);
    EXPECT_EQ(f->GetRecordCount(), 1);  // the filter is still on
    expectInStep("rebuild under a filter");
}

TEST(CallIndexCheck, RebuildsAMissingShortOrDamagedIndexOnOpen)
{
    TFrameFixture f;
    const QString table = Home("Log10_Check.db");
    ASSERT_TRUE(f->CreateLog(table));
    QStringList calls;
    for (int i = 0; i < 150; ++i) {
        calls << QString("K%1AB").arg(i);
        ASSERT_TRUE(f->AppendQso(test::Qso(calls.back()), false));
    }
    f->BuildCallIndex();
    const QString idx = f->CallIndexFileName();
    f->CloseLog();

    struct Case {
        const char* name;
        std::function<void()> damage;
        bool built;  // read afresh with the "Building index" progress
    };
    auto lines = [&](QStringList l) { return (l.join('\n') + '\n').toUtf8(); };
    const Case cases[] = {
        {"intact", [] {}, false},
        {"missing", [&] { QFile::remove(idx); }, true},
        {"one line fewer", [&] { WriteFile(idx, lines(calls.mid(0, 149))); }, true},
        // Line 57 is not one of the ten sample positions; every line is compared.
        {"one line changed", [&] { QStringList l = calls; l[57] = "XX9XX"; WriteFile(idx, lines(l)); }, false},
        {"case changed", [&] { QStringList l = calls; l[0] = l[0].toLower(); WriteFile(idx, lines(l)); }, false},
        // A new QSO's line goes onto the file's end: a crash in that write leaves it cut short.
        {"last line cut short", [&] { WriteFile(idx, lines(calls).chopped(3)); }, false},
        // Hostile files are read no further than a call's length or the table's record count.
        {"200 MB of one line", [&] { QFile(idx).resize(200 << 20); }, true},
        {"a line too many", [&] { WriteFile(idx, lines(calls + QStringList{"EXTRA"})); }, true},
    };
    for (const Case& c : cases) {
        WriteFile(idx, lines(calls));
        c.damage();
        f.progress.runs.clear();
        ASSERT_TRUE(f->OpenLog(table)) << c.name;
        EXPECT_EQ(f->CallIndex().Lines(), calls) << c.name;
        EXPECT_EQ(test::IndexFileLines(*f), calls) << c.name;
        const bool built = !f.progress.runs.empty() && f.progress.runs[0].message == "Building index";
        EXPECT_EQ(built, c.built) << c.name;
        EXPECT_TRUE(f->FieldHandlersAttached()) << c.name;
        f->CloseLog();
    }
}

TEST(CallIndexCheck, ACallWithALineBreakKeepsItsOneLine)
{
    TFrameFixture f;
    const QString table = Home("Log10_Breaks.db");
    ASSERT_TRUE(f->CreateLog(table));
    const QStringList calls = {"K1AB", "W1\nAW", "DL\\1\r", "\\n", "G3ZZ"};
    for (const QString& call : calls)
        ASSERT_TRUE(f->AppendQso(test::Qso(call), false));
    f->BuildCallIndex();
    EXPECT_EQ(test::IndexFileLines(*f).size(), calls.size());
    f->CloseLog();
    f.progress.runs.clear();
    ASSERT_TRUE(f->OpenLog(table));
    EXPECT_EQ(f->CallIndex().Lines(), calls);
    EXPECT_TRUE(f.progress.runs.empty());  // in step: not rebuilt at every open
    EXPECT_EQ(f->FastCallSearch("W1\nAW", false), 1);
}

TEST(CallIndexCheck, AFifoInPlaceOfTheIndexIsNotWaitedOn)
{
    TFrameFixture f;
    const QString table = Home("Log10_Fifo.db");
    ASSERT_TRUE(f->CreateLog(table));
    ASSERT_TRUE(f->AppendQso(test::Qso("K1AB"), false));
    const QString idx = f->CallIndexFileName();
    f->CloseLog();
    QFile::remove(idx);
    ASSERT_EQ(mkfifo(QFile::encodeName(idx).constData(), 0600), 0);
    ScriptedMessages messages;
    ASSERT_TRUE(f->OpenLog(table));  // returns: nothing opens the FIFO for reading and waits
    EXPECT_EQ(f->CallIndex().Lines(), QStringList{"K1AB"});
    EXPECT_TRUE(messages.LastText().startsWith("Cannot write " + idx)) << messages.LastText().toStdString();
    EXPECT_FALSE(QFileInfo(idx).isFile());  // the FIFO is left as it was
    QFile::remove(idx);
}

TEST(CallIndexUpkeep, AFullDiskKeepsTheOldIndexAndSaysSoOnce)
{
    TFrameFixture f;
    ASSERT_TRUE(f->CreateLog(Home("Log10_Full.db")));
    test::AddQso(*f, test::Qso("K1AB"));
    ScriptedMessages messages;
    TSafeFile::SetFaultHookForTests([](const QString& name, qint64) { return name.endsWith(".idx") ? ENOSPC : 0; });
    test::AddQso(*f, test::Qso("W1AW"));
    test::AddQso(*f, test::Qso("DL1XX"));
    TSafeFile::SetFaultHookForTests({});
    EXPECT_EQ(messages.Texts().size(), 1u);  // once, not at every QSO
    EXPECT_TRUE(messages.LastText().startsWith("Cannot write " + f->CallIndexFileName()));
    EXPECT_EQ(test::IndexFileLines(*f), QStringList{"K1AB"});  // the old file, whole
    EXPECT_EQ(f->CallIndex().Lines(), QStringList({"K1AB", "W1AW", "DL1XX"}));
    test::AddQso(*f, test::Qso("G3ZZ"));
    EXPECT_EQ(test::IndexFileLines(*f), QStringList({"K1AB", "W1AW", "DL1XX", "G3ZZ"}));
    EXPECT_EQ(messages.Texts().size(), 1u);
}

// A new QSO adds its line to the end of the file it finds as the index left it (the same file, its old
// bytes untouched); anything else, or a failed append, writes the file whole again.
TEST(CallIndexUpkeep, ANewQsoAddsItsLineToTheFileInPlace)
{
    TFrameFixture f;
    ASSERT_TRUE(f->CreateLog(Home("Log10_Append.db")));
    test::AddQso(*f, test::Qso("K1AB"));
    const QString idx = f->CallIndexFileName();
    auto inode = [&]() -> ino_t {
        struct stat st {};
        return ::stat(QFile::encodeName(idx).constData(), &st) == 0 ? st.st_ino : 0;
    };
    auto bytes = [&] {
        QFile file(idx);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto expectInStep = [&](const char* where) {
        const QStringList calls = test::CallsInTable(f->Log());
        EXPECT_EQ(f->CallIndex().Lines(), calls) << where;
        TCallIndex file;  // the file read back as an open reads it (its escapes undone)
        EXPECT_TRUE(file.Load(idx)) << where;
        EXPECT_EQ(file.Lines(), calls) << where;
    };

    struct Case {
        const char* name;
        std::function<void()> before;  // done to the log or its file before the next QSO
        bool inPlace;                  // the QSO's line went onto the end of the same file
    };
    const Case cases[] = {
        {"a QSO after a QSO", [] {}, true},
        {"a call that needs escapes", [&] { test::AddQso(*f, test::Qso("W1\nAW")); }, true},
        {"after an edit", [&] {
             f->SetRecNo(1);
             ASSERT_TRUE(f->BeginEdit());
             f->Log().FieldByName("Call").SetAsString("N1NN");
             f->PostRecord();
         }, true},  // the edit wrote the file whole; the QSO after it is appended to that file
        {"after a delete", [&] {
             test::AddQso(*f, test::Qso("DEL1"));
             f->Log().Last();
             f->DeleteRecord();
         }, true},
        {"the file grew behind the index", [&] {
             QFile file(idx);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("XX9XX\n");
         }, false},
        {"the file was put in its place anew", [&] { ASSERT_TRUE(WriteFileSafely(idx, bytes())); }, false},
        {"the file is gone", [&] { QFile::remove(idx); }, false},
        {"the append fails", [&] {
             auto failures = std::make_shared<int>(1);
             TSafeFile::SetFaultHookForTests([failures](const QString& name, qint64) {
                 return name.endsWith(".idx") && (*failures)-- > 0 ? ENOSPC : 0;
             });
         }, false},
    };
    ScriptedMessages messages;
    int n = 0;
    for (const Case& c : cases) {
        c.before();
        const ino_t was = inode();
        const QByteArray old = bytes();
        test::AddQso(*f, test::Qso(QString("K%1XX").arg(++n)));
        TSafeFile::SetFaultHookForTests({});
        expectInStep(c.name);
        EXPECT_EQ(was != 0 && inode() == was, c.inPlace) << c.name;
        if (c.inPlace) {
            EXPECT_EQ(bytes().left(old.size()), old) << c.name;
        }
    }
    EXPECT_TRUE(messages.Texts().empty());  // a failed append is made good by writing the file whole

    // What an append leaves reads back as the index after the log is opened again.
    const QStringList calls = test::CallsInTable(f->Log());
    const QString table = f->Log().FilePath();
    f->CloseLog();
    f.progress.runs.clear();
    ASSERT_TRUE(f->OpenLog(table));
    EXPECT_EQ(f->CallIndex().Lines(), calls);
    EXPECT_TRUE(f.progress.runs.empty());  // in step: not built again
}

// At start-up the comparison waits for the control panel's first paint; a lookup before it, or records
// written before it, still meet an index in step with the table.
TEST(CallIndexCheck, AStartUpOpenComparesAfterTheFirstPaintOrAtTheFirstLookup)
{
    TFrameFixture f;
    const QString table = Home("Log10_Later.db");
    ASSERT_TRUE(f->CreateLog(table));
    QStringList calls;
    for (int i = 0; i < 100; ++i) {
        calls << QString("K%1AB").arg(i);
        ASSERT_TRUE(f->AppendQso(test::Qso(calls.back()), false));
    }
    f->BuildCallIndex();
    const QString idx = f->CallIndexFileName();
    f->CloseLog();
    QStringList damaged = calls;
    damaged[57] = "XX9XX";
    auto write = [&](const QStringList& l) { WriteFile(idx, (l.join('\n') + '\n').toUtf8()); };

    // A lookup before the paint compares first.
    write(damaged);
    HoldUntilFirstPaint();
    ASSERT_TRUE(f->OpenLog(table));
    EXPECT_EQ(test::IndexFileLines(*f), damaged);  // not read from the table yet
    EXPECT_EQ(f->FastCallSearch("K57AB", false), 1);
    EXPECT_EQ(f->FastCallSearch("XX9XX", false), 0);
    EXPECT_EQ(test::IndexFileLines(*f), calls);
    DropAfterFirstPaint();
    f->CloseLog();

    // A QSO logged and one deleted before the paint; the comparison then runs from the event loop.
    write(damaged);
    f.progress.runs.clear();
    HoldUntilFirstPaint();
    ASSERT_TRUE(f->OpenLog(table));
    test::AddQso(*f, test::Qso("W1NEW"));
    f->SetRecNo(3);
    f->DeleteRecord();
    ReleaseAfterFirstPaint();
    QCoreApplication::sendPostedEvents();
    QStringList now = calls;
    now.removeAt(2);
    now << "W1NEW";
    EXPECT_EQ(test::IndexFileLines(*f), now);
    EXPECT_EQ(f->CallIndex().Lines(), now);
    EXPECT_TRUE(f.progress.runs.empty());  // compared, not built again with a progress window
}

}  // namespace
}  // namespace vexta
