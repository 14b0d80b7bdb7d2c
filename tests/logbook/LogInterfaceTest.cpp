// The log frame: creating, opening and converting logs, the display name, readiness and the country
// display that follows scrolling.
#include "core/CommandCodes.h"
#include "logbook/LogInterface.h"

#include "core/AfterFirstPaint.h"
#include "core/AppState.h"
#include "logbook/CallIndex.h"
#include "logbook/LogFields.h"
#include "logbook/LogInterfaceProgress.h"
#include "platform/MessageService.h"
#include "platform/TableModel.h"
#include "tests/logbook/LogTestSupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>

#include <sqlite3.h>

#include <functional>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace vexta {
namespace {

using test::TFrameFixture;

// An older log: the first fieldCount fields of the current layout, `Mode` 5 wide.
void MakeOldLog(const QString& path, int fieldCount, int records)
{
    TLogInterface defs;
    std::vector<TFieldDef> layout(defs.FieldDefinitions().begin(), defs.FieldDefinitions().begin() + fieldCount);
    layout[4].Size = 5;
    TTable t;
    t.SetTableName(path);
    t.SetFieldDefs(layout);
    t.CreateTable();
    t.Open();
    for (int i = 0; i < records; ++i) {
        t.Append();
        t.FieldByName("Date").SetAsDate(QDate(2001, 1, 1).addDays(i));
        t.FieldByName("Time").SetAsTime(QTime(10, i % 60));
        t.FieldByName("Call").SetAsString(QString("OLD%1").arg(i));
        t.FieldByName("Band").SetAsInteger(i == 1 ? 10001 : 20);
        t.FieldByName("Mode").SetAsString("SSB");
        t.FieldByName("Name").SetAsString("Op" + QString::number(i));
        t.FieldByName("User5").SetAsString("U5");
        if (fieldCount == 60) {
            t.FieldByName("SatName").SetAsString("AO-7");
            t.FieldByName("PropMode").SetAsString("SAT");
            t.FieldByName("LotwRcvd").SetAsBoolean(true);
        }
        t.Post();
    }
    t.Close();
}

QByteArray Digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString InterfaceHome(const QString& name)
{
    return ProgramDir() + "/" + name;
}

TEST(LogFrame, CreateOpenCloseAndNames)
{
    ScriptedMessages script;
    TFrameFixture f;
    EXPECT_EQ(f->GetLogName(), "No log open");
    EXPECT_EQ(f->GetRecordCount(), -1);
    EXPECT_EQ(f->GetRecNo(), 0);

    ASSERT_TRUE(f->CreateLog(InterfaceHome("Log10_Home.db")));
    EXPECT_EQ(f->Log().FieldCount(), 61);
    EXPECT_EQ(f->GetLogName(), "Log10_Home");
    test::AddQso(*f, test::Qso("K1AB"));
    test::AddQso(*f, test::Qso("W1AW"));
    f->CloseLog();
    EXPECT_EQ(f->GetLogName(), "No log open");
    EXPECT_EQ(f->GetTableName(), "");

    ASSERT_TRUE(f->OpenLog(InterfaceHome("Log10_Home.db")));
    EXPECT_EQ(f->GetRecordCount(), 2);
    EXPECT_EQ(f->GetRecNo(), 2);  // opened on the last record
    EXPECT_EQ(f->CallIndex().Lines(), QStringList({"K1AB", "W1AW"}));
    EXPECT_EQ(f->GetTableName(), InterfaceHome("Log10_Home.db"));

    EXPECT_FALSE(f->OpenLog(""));
    EXPECT_FALSE(f->OpenLog(InterfaceHome("Missing.db")));
    EXPECT_EQ(script.Count(), 0);  // the callers say "Unable to open"

    // Creating in a folder that does not exist fails with the message and leaves no log open.
    EXPECT_FALSE(f->CreateLog(InterfaceHome("no/such/dir/Log10_X.db")));
    EXPECT_TRUE(script.LastText().startsWith("Error creating " + InterfaceHome("no/such/dir/Log10_X.db") + "\n"))
        << script.LastText().toStdString();  // and why
    EXPECT_FALSE(f->Log().Active());
}

TEST(LogFrame, RefusesTablesThatAreNoLog)
{
    ScriptedMessages script;
    TFrameFixture f;
    const struct { const char* name; int fields; } cases[] = {{"Log10_Short.db", 12}, {"Log10_Wide.db", 62}};
    for (const auto& c : cases) {
        TTable t;
        t.SetTableName(InterfaceHome(c.name));
        std::vector<TFieldDef> defs;
        for (int i = 0; i < c.fields; ++i)
            defs.push_back({"F" + QString::number(i), ftInteger, 0});
        t.SetFieldDefs(defs);
        t.CreateTable();
        const QByteArray before = Digest(InterfaceHome(c.name));
        script.Clear();
        EXPECT_FALSE(f->OpenLog(InterfaceHome(c.name))) << c.name;
        EXPECT_FALSE(f->Log().Active());
        ASSERT_EQ(script.Count(), 1);
        EXPECT_TRUE(script.LastText().contains(c.name)) << script.LastText().toStdString();
        EXPECT_EQ(Digest(InterfaceHome(c.name)), before);
    }
    // Random bytes: not opened, absorbed without a box of the frame's own.
    QFile junk(InterfaceHome("Junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_FALSE(f->OpenLog(InterfaceHome("Junk.db")));
    EXPECT_FALSE(f->Log().Active());
}

TEST(LogFrame, ConvertsTheFiftyFieldLayout)
{
    ScriptedMessages script;
    TFrameFixture f;
    QDir().mkpath(InterfaceHome("Old"));
    const QString old = InterfaceHome("Old/log63_Club.db");
    MakeOldLog(old, 50, 3);
    const QByteArray before = Digest(old);

    ASSERT_TRUE(f->OpenLog(old));
    EXPECT_EQ(script.Count(), 0);
    EXPECT_EQ(f->GetTableName(), "Log10_Club.db");
    EXPECT_EQ(f->GetLogName(), "Log10_Club");
    EXPECT_TRUE(QFile::exists(InterfaceHome("Log10_Club.db")));
    EXPECT_EQ(Digest(old), before);  // the old file is only read

    TTable& log = f->Log();
    ASSERT_EQ(log.RecordCount(), 3);
    EXPECT_EQ(f->CallIndex().Lines(), QStringList({"OLD0", "OLD1", "OLD2"}));
    EXPECT_EQ(test::IndexFileLines(*f), QStringList({"OLD0", "OLD1", "OLD2"}));
    for (int k = 1; k <= 3; ++k) {
        log.WithRecord(k, [&] {
            EXPECT_EQ(log.FieldByName("Name").AsString(), "Op" + QString::number(k - 1));
            EXPECT_EQ(log.FieldByName("User5").AsString(), "U5");
            EXPECT_EQ(log.FieldByName("Date").AsDate(), QDate(2001, 1, 1).addDays(k - 1));
            EXPECT_FALSE(log.FieldByName("LotwSent").AsBoolean());
            EXPECT_FALSE(log.FieldByName("NewBandMode").AsBoolean());
            EXPECT_TRUE(log.FieldByName("QslSentDate").IsNull());
            EXPECT_EQ(log.FieldByName("SatName").AsString(), "");
            // Only the satellite band gets the satellite propagation mode.
            EXPECT_EQ(log.FieldByName("PropMode").AsString(), k == 2 ? "SAT" : "");
        });
    }
    EXPECT_FALSE(f.progress.runs.empty());
    EXPECT_EQ(f.progress.runs.front().message, "Updating log format");
    EXPECT_TRUE(f.progress.runs.front().canCancel);
    EXPECT_TRUE(f.progress.runs.front().closed);
    EXPECT_TRUE(f->FieldHandlersAttached());
}

TEST(LogFrame, ConvertsTheSixtyFieldLayoutKeepingTheWholeName)
{
    ScriptedMessages script;
    TFrameFixture f;
    const QString old = InterfaceHome("Old/Contest.db");
    QDir().mkpath(InterfaceHome("Old"));
    MakeOldLog(old, 60, 2);
    const QByteArray before = Digest(old);

    ASSERT_TRUE(f->OpenLog(old));
    EXPECT_EQ(f->GetTableName(), "Log10_Contest.db");
    EXPECT_EQ(Digest(old), before);
    TTable& log = f->Log();
    ASSERT_EQ(log.RecordCount(), 2);
    log.WithRecord(1, [&] {
        EXPECT_EQ(log.FieldByName("SatName").AsString(), "AO-7");
        EXPECT_EQ(log.FieldByName("PropMode").AsString(), "SAT");
        EXPECT_TRUE(log.FieldByName("LotwRcvd").AsBoolean());
        EXPECT_FALSE(log.FieldByName("Initial").IsNull());
        EXPECT_FALSE(log.FieldByName("Initial").AsBoolean());
    });

    // Converting it again never replaces the first conversion without asking; No keeps it.
    script.Answer(mrNo);
    f->CloseLog();
    const QByteArray converted = Digest(InterfaceHome("Log10_Contest.db"));
    EXPECT_FALSE(f->OpenLog(old));
    EXPECT_TRUE(script.LastText().contains("Log10_Contest.db already exists"));
    EXPECT_EQ(Digest(InterfaceHome("Log10_Contest.db")), converted);
    EXPECT_FALSE(f->Log().Active());
}

TEST(LogFrame, CancelledConversionLeavesNothingBehind)
{
    ScriptedMessages script;
    TFrameFixture f;
    const QString old = InterfaceHome("Old/LOG80_Dx.db");
    QDir().mkpath(InterfaceHome("Old"));
    MakeOldLog(old, 60, 5);
    f.progress.cancelAfter = 2;
    EXPECT_FALSE(f->OpenLog(old));
    EXPECT_FALSE(f->Log().Active());
    EXPECT_FALSE(QFile::exists(InterfaceHome("Log10_Dx.db")));
    EXPECT_FALSE(QFile::exists(InterfaceHome("Log10_Dx.idx")));
    EXPECT_TRUE(script.LastText().contains("cancelled"));
    EXPECT_TRUE(f->FieldHandlersAttached());
    EXPECT_FALSE(f->Log().ControlsDisabled());

    // A source that lacks a field of its layout fails the same way, with the reason.
    TTable odd;
    odd.SetTableName(InterfaceHome("Old/LOG63_Odd.db"));
    std::vector<TFieldDef> defs;
    for (int i = 0; i < 50; ++i)
        defs.push_back({"X" + QString::number(i), ftString, 10});
    odd.SetFieldDefs(defs);
    odd.CreateTable();
    f.progress.cancelAfter = -1;
    EXPECT_FALSE(f->OpenLog(InterfaceHome("Old/LOG63_Odd.db")));
    EXPECT_FALSE(QFile::exists(InterfaceHome("Log10_Odd.db")));
    EXPECT_TRUE(script.LastText().startsWith("Error converting"));
}

TEST(LogFrame, CheckLogReady)
{
    ScriptedMessages script;
    TFrameFixture f;
    EXPECT_FALSE(f->CheckLogReady());
    EXPECT_EQ(script.LastText(), "No log open");

    ASSERT_TRUE(f->CreateLog(InterfaceHome("Log10_Ready.db")));
    EXPECT_TRUE(f->CheckLogReady());
    f->BeginAppend();
    script.Answer(mrNo);
    EXPECT_FALSE(f->CheckLogReady());
    EXPECT_EQ(script.LastText(),
              "Function not available while Qso operation in progress. Cancel current operation?");
    EXPECT_TRUE(f.commands.codes.empty());
    script.Answer(mrYes);
    EXPECT_TRUE(f->CheckLogReady());
    EXPECT_EQ(f.commands.codes, std::vector<int>({cmd::CancelEntry}));
    f->Log().Cancel();
    EXPECT_FALSE(f->BeginEdit());  // an empty log has nothing to edit
}

TEST(LogFrame, StationInfoFollowsWhereScrollingStops)
{
    TFrameFixture f;
    ASSERT_TRUE(f->CreateLog(InterfaceHome("Log10_Scroll.db")));
    for (const char* call : {"DL1AA", "F5BB", "G3CC"}) {
        TQsoData q = test::Qso(call);
        q.Country = QString(call).left(1) == "D" ? "Germany" : QString(call).left(1) == "F" ? "France" : "England";
        test::AddQso(*f, q);
    }
    f->Timer1Timer();
    f->Timer1Timer();
    f.countries.shown.clear();
    f.commands.codes.clear();

    AppRunning = true;
    f->SetRecNo(1);
    f->Timer1Timer();  // still scrolling: the countdown runs
    f->SetRecNo(2);
    f->SetRecNo(3);
    AppRunning = false;
    EXPECT_EQ(f.commands.codes, std::vector<int>(3, cmd::RefreshCountyList));
    EXPECT_EQ(f.trackers.updates, 3);
    f->Timer1Timer();
    EXPECT_TRUE(f.countries.shown.isEmpty());
    f->Timer1Timer();
    EXPECT_EQ(f.countries.shown, QStringList({"England|G3CC"}));
    f->Timer1Timer();
    EXPECT_EQ(f.countries.shown.size(), 1);

    // Removed during an entry: moving shows nothing.
    f->SetScrollHandler(false);
    f->SetRecNo(1);
    f->Timer1Timer();
    f->Timer1Timer();
    EXPECT_EQ(f.countries.shown.size(), 1);
}

// The program's progress dialog behind a frame: a cancelled conversion stops, and no job stays open.
TEST(LogFrame, RunsItsWalksUnderTheProgressDialog)
{
    ScriptedMessages script;
    TLogInterfaceProgress dialogs;
    TLogServices services;
    services.Progress = &dialogs;
    TLogInterface frame(services);
    const QString old = InterfaceHome("LOG63_Dialog.db");
    MakeOldLog(old, 50, 3);
    ASSERT_TRUE(frame.OpenLog(old));
    EXPECT_EQ(frame.CallIndex().Count(), 3);
    EXPECT_EQ(ProgressJobs, 0);

    auto progress = dialogs.Create();
    progress->Start("Building index", 10, true);
    EXPECT_EQ(ProgressJobs, 1);
    EXPECT_FALSE(progress->Cancelled());
    ProgressCancelled = true;
    EXPECT_TRUE(progress->Cancelled());
    progress->Close();
    EXPECT_EQ(ProgressJobs, 0);
    ProgressCancelled = false;
}

}  // namespace
}  // namespace vexta

namespace vexta {
namespace {

TEST(LogFrame, ADamagedLogIsRefusedAndItsIndexKept)
{
    ScriptedMessages script;
    test::TFrameFixture f;
    const QString good = InterfaceHome("Log10_Good.db");
    ASSERT_TRUE(f->CreateLog(good));
    QStringList calls;
    for (int i = 0; i < 400; ++i) {
        calls << QString("K%1AB").arg(i);
        TQsoData q = test::Qso(calls.back());
        if (i == 200)
            q.Notes = QStringList{QString(12000, 'Q')};  // a chain of pages of their own, which opening does not read
        test::AddQso(*f, q);
    }
    f->CloseLog();
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    ASSERT_EQ(bytes[18], char(2)) << "a log is kept in write-ahead mode";
    const int page = 4096;
    std::vector<int> recordPages;  // b-tree pages of records
    for (int p = 1; p < bytes.size() / page; ++p)
        if (bytes[p * page] == char(0x0d) || bytes[p * page] == char(0x05))
            recordPages.push_back(p);
    std::vector<int> notesPages;  // overflow pages: the number of the next one, then nothing but the text
    for (int p = 1; p < bytes.size() / page; ++p)
        if (bytes.mid(qsizetype(p) * page + 4, 64) == QByteArray(64, 'Q'))
            notesPages.push_back(p);
    ASSERT_FALSE(notesPages.empty());
    auto zero = [&](QByteArray& b, int p) { b.replace(qsizetype(p) * page, page, QByteArray(page, 0)); };
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    const Case cases[] = {
        {"every page of records zeroed, as a disk fault does it", [&](QByteArray& b) {
             for (int p : recordPages)
                 zero(b, p);
         }},
        {"one page of records in the middle zeroed", [&](QByteArray& b) { zero(b, recordPages[recordPages.size() / 2]); }},
        {"the pages of one QSO's long notes zeroed", [&](QByteArray& b) {
             for (int p : notesPages)
                 zero(b, p);
         }},
    };
    // An index one line out of step, which an intact log would put right at once.
    QStringList stale = calls;
    stale[57] = "XX9XX";
    const QByteArray staleIndex = (stale.join('\n') + '\n').toUtf8();
    const QString path = InterfaceHome("Log10_Broken.db");
    const QString index = TCallIndex::IndexFileName(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = bytes;
        c.damage(damaged);
        for (const auto& [name, content] : {std::pair{path, damaged}, std::pair{index, staleIndex}}) {
            QFile out(name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(content);
        }
        const QByteArray logBefore = Digest(path);
        EXPECT_FALSE(f->OpenLog(path));
        EXPECT_FALSE(f->Log().Active());
        EXPECT_TRUE(f->LastError().contains(path + " is damaged")) << f->LastError().toStdString();
        EXPECT_EQ(Digest(index), QCryptographicHash::hash(staleIndex, QCryptographicHash::Sha256)) << "the index was replaced";
        EXPECT_EQ(Digest(path), logBefore) << "the damaged log was written to";
    }
}

TEST(LogFrame, AtStartUpALogIsCheckedWhileTheWindowsAreMadeAndNeverShownOrWrittenDamaged)
{
    ScriptedMessages script;
    const QString path = InterfaceHome("Log10_Late.db");
    test::MakeLogDamagedBeyondItsOpen(path);
    const QByteArray before = Digest(path);
    const QString damaged = path + " is damaged";
    // What comes after the open, before its check is settled; where the damage is then said.
    const std::pair<const char*, std::function<void(TLogInterface&)>> cases[] = {
        {"the logbook settles it before it shows itself", [&](TLogInterface& f) {
             EXPECT_FALSE(f.SettleOpenCheck());
             EXPECT_TRUE(f.LastError().startsWith(damaged)) << f.LastError().toStdString();
         }},
        {"a write waits for it", [&](TLogInterface& f) {
             EXPECT_FALSE(f.AppendQso(test::Qso("K9NEW"), false));
             EXPECT_TRUE(f.LastError().contains(damaged)) << f.LastError().toStdString();
         }},
        {"nobody asks: the first paint settles it", [](TLogInterface&) {}},
    };
    for (const auto& [name, next] : cases) {
        SCOPED_TRACE(name);
        script.Clear();
        HoldUntilFirstPaint();
        test::TFrameFixture f;
        ASSERT_TRUE(f->OpenLog(path));  // the open itself reads nothing damaged
        next(*f);
        ReleaseAfterFirstPaint();
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(f->Log().Active());
        if (std::string(name).starts_with("nobody"))
            EXPECT_TRUE(script.LastText().startsWith("Unable to open " + path + "\n" + damaged))
                << script.LastText().toStdString();
        else
            EXPECT_EQ(script.Count(), 0) << "said a second time: " << script.LastText().toStdString();
        EXPECT_EQ(Digest(path), before) << "the damaged log was written to";
    }
}

TEST(LogFrame, AHistoryTableCutShortIsMadeAgainAndAForeignOneSaysWhy)
{
    {
        // What a kill inside the creating transaction of an older build left.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(InterfaceHome("History1.db").toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version=1", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ScriptedMessages script;
        test::TFrameFixture f;
        EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
        EXPECT_TRUE(f->HistoryTable().Active());
    }
    QFile::remove(InterfaceHome("History1.db"));
    QFile junk(InterfaceHome("History1.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    ScriptedMessages script;
    test::TFrameFixture f;
    ASSERT_GE(script.Count(), 1);
    EXPECT_TRUE(script.Texts().front().startsWith("Error creating History1.db\n")) << script.Texts().front().toStdString();
    EXPECT_TRUE(script.Texts().front().contains("not a Vexta table")) << script.Texts().front().toStdString();
}

TEST(LogFrame, AtStartUpTheHistoryOpensAfterTheFirstPaintOrAtTheFirstLookupBeforeIt)
{
    const QString log = InterfaceHome("Log10_Late.db");
    {
        test::TFrameFixture f;
        ASSERT_TRUE(f->CreateLog(log));
        test::AddQso(*f, test::Qso("K1AB"));
        test::AddQso(*f, test::Qso("K1AB"));
        ASSERT_EQ(f->FastCallSearch("K1AB", false), 2);  // the last run's history holds two records
    }

    // After the paint the last run's history is emptied, and a grid over it follows its opening.
    HoldUntilFirstPaint();
    {
        test::TFrameFixture f;
        TTableModel grid(&f->HistoryTable());
        EXPECT_FALSE(f->HistoryTable().Active());
        EXPECT_EQ(grid.columnCount(), 0);
        ReleaseAfterFirstPaint();
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(f->HistoryTable().Active());
        EXPECT_EQ(f->HistoryTable().RecordCount(), 0);
        EXPECT_EQ(grid.rowCount(), 0);
        EXPECT_EQ(grid.columnCount(), f->HistoryTable().FieldCount());
        EXPECT_GT(grid.columnCount(), 0);
    }

    // A lookup before the paint opens it itself and fills it; the held opening then leaves it alone.
    HoldUntilFirstPaint();
    {
        test::TFrameFixture f;
        ASSERT_TRUE(f->OpenLog(log));
        ASSERT_EQ(f->FastCallSearch("K1AB", false), 2);
        EXPECT_EQ(f->HistoryTable().RecordCount(), 2);
        ReleaseAfterFirstPaint();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(f->HistoryTable().RecordCount(), 2);
    }
    DropAfterFirstPaint();
}

TEST(LogFrame, TheHistoryOfTheLastRunIsEmptiedAndOneOfAnotherLayoutMadeAgain)
{
    const QString history = InterfaceHome("History1.db");
    {
        test::TFrameFixture f;
        ASSERT_TRUE(f->CreateLog(InterfaceHome("Log10_Hist.db")));
        test::AddQso(*f, test::Qso("K1AB"));
        test::AddQso(*f, test::Qso("K1AB"));
        ASSERT_EQ(f->FastCallSearch("K1AB", false), 2);
        ASSERT_EQ(f->HistoryTable().RecordCount(), 2);
    }
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(history).constData(), &before), 0);
    {
        test::TFrameFixture f;
        EXPECT_TRUE(f->HistoryTable().Active());
        EXPECT_EQ(f->HistoryTable().RecordCount(), 0);  // nothing of the last run shows
    }
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(history).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, emptied

    // A history of another layout (an older build's) is made again with the log's fields.
    {
        TTable old;
        old.SetTableName(history);
        old.SetFieldDefs({{"Call", ftString, 12}, {"Date", ftDate, 0}});
        old.CreateTable();
    }
    ScriptedMessages script;
    test::TFrameFixture f;
    EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
    ASSERT_TRUE(f->HistoryTable().Active());
    EXPECT_EQ(TTable::Probe(history).FieldCount(), LogFieldCount);
    EXPECT_EQ(f->HistoryTable().RecordCount(), 0);
}

}  // namespace
}  // namespace vexta
