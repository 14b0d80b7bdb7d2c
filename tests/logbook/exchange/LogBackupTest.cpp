#include "logbook/LogInterface.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LogBackup.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/TableTransaction.h"

#include "tests/logbook/exchange/ExchangeTestSupport.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace vexta;
using vexta::test::CancellingProgress;

namespace {

QList<QMap<QString, QString>> Rows(TLogInterface& frame)
{
    QList<QMap<QString, QString>> rows;
    THandlersOff off(frame);
    TTable& log = frame.Log();
    log.SetFiltered(false);
    for (log.First(); !log.Eof(); log.Next()) {
        QMap<QString, QString> row;
        // The backup keeps no difference between an empty flag and a cleared one, nor between empty
        // and no notes.
        for (const QString& name : log.FieldNames()) {
            TField& f = log.FieldByName(name);
            if (name == "Initial")
                continue;
            if (f.DataType() == ftBoolean)
                row[name] = f.AsBoolean() ? "True" : "False";
            else if (name == "Notes")
                row[name] = f.AsString();
            else
                row[name] = f.IsNull() ? "<null>" : f.AsString();
        }
        rows.append(row);
    }
    return rows;
}

QStringList FileLines(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

class LogBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.SetServices(services);
        ASSERT_TRUE(frame.CreateLog("Log10_Home.db"));
    }

    void AddQsos()
    {
        TQsoData q;
        q.Date = QDate(2005, 3, 7);
        q.Time = QTime(14, 2, 59);
        q.Call = "K1ABC";
        q.Band = 8;
        q.Mode = 1;
        q.Power = 100;
        q.QSent = true;
        q.Qth = "Star*Town \\ C:\\";  // a "*" and backslashes inside a value
        q.Name = QString::fromUtf8("Jürgen");
        q.CQ_Zone = "5";
        q.OptionButtons = {2, -1, 0};
        q.OptionBox[15] = true;
        q.Freq = -140255;
        q.DxccNumber = 291;
        q.User = {"u1", "", "", "", "u5"};
        q.LotwSent = true;
        q.QslRcvdDate = QDate(2006, 1, 31);
        q.NewBandMode = true;
        q.Notes = {"first", "", "third * line"};
        ASSERT_TRUE(frame.AppendQso(q, false));
        TQsoData s;
        s.Date = QDate(2005, 3, 8);
        s.Time = QTime(0, 0, 1);
        s.Call = "JA1XYZ";
        s.Band = 29;
        s.Mode = 8;
        ASSERT_TRUE(frame.AppendQso(s, false));
        // A record with empty numbers, as older logs hold them.
        TTable& log = frame.Log();
        log.Append();
        log.FieldByName("Date").SetAsDate(QDate(2005, 3, 9));
        log.FieldByName("Call").SetAsString("G4XY");
        log.Post();
    }

    CancellingProgress progress;
    TLogServices services{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &progress};
    TLogInterface frame;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(LogBackupTest, BackupAndRestoreGiveBackTheSameRecords)
{
    AddQsos();
    frame.ApplyFilter("Call = 'K1ABC'");  // a filter does not shorten the backup
    const QString file = TLogBackup::DefaultBackupName(frame.GetTableName(), QDate(2005, 3, 7));
    EXPECT_TRUE(file.endsWith("/Backups/Log10_Home_3-7-2005.LBU")) << file.toStdString();
    ASSERT_TRUE(TLogBackup(frame).BackupLog(file));
    EXPECT_EQ(frame.Log().RecordCount(), 1);  // the filter is back on
    const QStringList lines = FileLines(file);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], frame.GetTableName());
    EXPECT_EQ(lines[1], "3*1");
    EXPECT_TRUE(lines[2].startsWith("38418*0.585405092592593*K1ABC*20*CW*100*"));
    EXPECT_TRUE(lines[4].contains("*G4XY***"));  // empty numbers stay empty
    EXPECT_EQ(TLogBackup::ProposedLogName(file), "Log10_Home.db");

    TLogInterface restored;
    ASSERT_TRUE(TLogBackup(restored).RestoreLog(file, "Log10_Restored.db"));
    const auto a = Rows(frame), b = Rows(restored);
    ASSERT_EQ(b.size(), 3);
    for (int i = 0; i < 3; ++i)
        for (const QString& field : a[i].keys())
            EXPECT_EQ(a[i][field], b[i][field]) << i << " " << field.toStdString();
    EXPECT_EQ(b[0]["Qth"], "Star*Town \\ C:\\");
    EXPECT_EQ(b[0]["Notes"], "first\n\nthird * line\n");
    EXPECT_EQ(b[0]["Time"], "14:02:59");
    EXPECT_EQ(b[2]["Power"], "<null>");
    EXPECT_EQ(restored.CallIndex().Count(), 3);
    EXPECT_EQ(progress.messages.front(), "Backing up log to " + file);
}

TEST_F(LogBackupTest, RestoresBackupsOfTheOlderForm)
{
    frame.CloseLog();
    ASSERT_TRUE(TLogBackup(frame).RestoreLog(test::TestHome::Fixture("logbook/exchange/fixtures/old_comma.LBU"),
                                             "Log10_Old.db"));
    const auto rows = Rows(frame);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]["Call"], "DL1AB");
    EXPECT_EQ(rows[0]["Time"], "14:02:00");
    EXPECT_EQ(rows[0]["Power"], "<null>");
    EXPECT_EQ(rows[0]["User1"], "C:\\logs\\");
    EXPECT_EQ(rows[0]["Notes"], "first line\nsecond line\n");
    EXPECT_EQ(rows[1]["Time"], "14:24:01");
    EXPECT_EQ(rows[1]["Freq"], "-70255");
    EXPECT_EQ(rows[1]["Notes"], "");
    EXPECT_EQ(rows[2]["QslSentDate"], "<null>");
    EXPECT_EQ(rows[2]["Band"], "10001");
}

TEST_F(LogBackupTest, EmptyLogsCancelsAndBadLines)
{
    const QString empty = BackupsFolder() + "/empty.LBU";
    ASSERT_TRUE(TLogBackup(frame).BackupLog(empty));
    EXPECT_EQ(FileLines(empty).size(), 2);
    TLogInterface other;
    EXPECT_TRUE(TLogBackup(other).RestoreLog(empty, "Log10_Other.db"));
    EXPECT_EQ(other.Log().RecordCount(), 0);

    AddQsos();
    progress.cancelRun = progress.runs + 1;
    progress.cancelAt = 1;
    const QString cancelled = BackupsFolder() + "/cancelled.LBU";
    EXPECT_FALSE(TLogBackup(frame).BackupLog(cancelled));
    EXPECT_EQ(messages.LastText(), "Backup cancelled. No file created");
    EXPECT_FALSE(QFile::exists(cancelled));
    // A cancelled backup over an older one leaves the older one whole.
    EXPECT_FALSE(TLogBackup(frame).BackupLog(empty));
    EXPECT_EQ(FileLines(empty).size(), 2);
    progress.cancelRun = 0;

    // A damaged line is reported and skipped; the others are restored.
    const QString good = BackupsFolder() + "/good.LBU";
    ASSERT_TRUE(TLogBackup(frame).BackupLog(good));
    QStringList lines = FileLines(good);
    lines[3].replace("*20*", "*2O*");
    lines[3].replace("*10001*", "*1OOO1*");
    QFile f(BackupsFolder() + "/damaged.LBU");
    f.open(QIODevice::WriteOnly);
    f.write(lines.join("\r\n").toUtf8() + "\r\n");
    f.close();
    TLogInterface third;
    messages.Answer(mrYes);  // restore what was read
    EXPECT_FALSE(TLogBackup(third).RestoreLog(f.fileName(), "Log10_Third.db"));
    EXPECT_EQ(third.Log().RecordCount(), 2);
    EXPECT_TRUE(messages.LastText().startsWith("The backup damaged.LBU names 3 QSOs, but 2 were read from it; "
                                               "1 lines could not be read (line 4: "))
        << messages.LastText().toStdString();
}

TEST_F(LogBackupTest, AFullDiskFailsTheBackupAndKeepsTheOlderOne)
{
    const QString file = BackupsFolder() + "/full.LBU";
    ASSERT_TRUE(TLogBackup(frame).BackupLog(file));  // the older backup: an empty log
    AddQsos();
    for (const qint64 room : {0, 10, 200}) {  // no room at all, at the header, in the records
        SCOPED_TRACE(room);
        TSafeFile::SetFaultHookForTests(
            [room](const QString& name, qint64 bytes) { return name.endsWith(".LBU") && bytes > room ? ENOSPC : 0; });
        EXPECT_FALSE(TLogBackup(frame).BackupLog(file));
        TSafeFile::SetFaultHookForTests({});
        EXPECT_TRUE(messages.LastText().startsWith("Error creating backup: Cannot write " + file))
            << messages.LastText().toStdString();
        EXPECT_EQ(FileLines(file).size(), 2);
    }
}

TEST_F(LogBackupTest, ARestoreReplacesALogOnlyWhenComplete)
{
    // The log to restore over, and a backup of three other QSOs.
    AddQsos();
    const QString backup = BackupsFolder() + "/three.LBU";
    ASSERT_TRUE(TLogBackup(frame).BackupLog(backup));
    TLogInterface target;
    ASSERT_TRUE(target.CreateLog("Log10_Target.db"));
    for (const char* call : {"W1AA", "W2BB", "W3CC", "W4DD", "W5EE"}) {
        TQsoData q;
        q.Date = QDate(2020, 1, 1);
        q.Call = call;
        ASSERT_TRUE(target.AppendQso(q, false));
    }
    const QString targetPath = target.Log().FilePath();
    target.CloseLog();
    auto targetCalls = [&] {
        TLogInterface look;
        EXPECT_TRUE(look.OpenLog(targetPath));
        return look.CallIndex().Lines();
    };
    const QStringList five = {"W1AA", "W2BB", "W3CC", "W4DD", "W5EE"};

    // A backup cut short (its header says 3): the user is told and may keep the old log.
    QStringList lines = FileLines(backup);
    lines.removeLast();
    QFile cut(BackupsFolder() + "/cut.LBU");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(lines.join("\r\n").toUtf8() + "\r\n");
    cut.close();
    TLogInterface page;
    messages.Answer(mrNo);
    EXPECT_FALSE(TLogBackup(page).RestoreLog(cut.fileName(), targetPath));
    EXPECT_EQ(messages.LastText(),
              "The backup cut.LBU names 3 QSOs, but 2 were read from it: it may have been cut short.\n"
              "Restore the 2 QSOs read?");
    EXPECT_FALSE(page.Log().Active());
    EXPECT_EQ(targetCalls(), five);

    // A target another program has open and appends to is never replaced under it: every QSO it
    // saved is there afterwards.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        TLogInterface writer;
        if (!writer.OpenLog(targetPath))
            _exit(4);
        char byte = 0;
        for (int i = 0; i < 40; ++i) {
            TQsoData q;
            q.Date = QDate(2020, 2, 1);
            q.Call = "N" + QString::number(i);
            if (!writer.AppendQso(q, false))
                _exit(5);
            writer.AddToCallIndex();
            if (i == 19 && (write(toParent[1], "k", 1) != 1 || read(toChild[0], &byte, 1) != 1))
                _exit(6);
        }
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(toParent[0], &byte, 1), 1);
    EXPECT_FALSE(TLogBackup(page).RestoreLog(backup, targetPath));
    EXPECT_TRUE(messages.LastText().startsWith("Unable to restore " + targetPath + ": "))
        << messages.LastText().toStdString();
    ASSERT_EQ(write(toChild[1], "g", 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        close(fd);
    EXPECT_EQ(targetCalls().size(), 45);

    // Complete: the three replace the five, and no temporary table stays behind.
    ASSERT_TRUE(TLogBackup(page).RestoreLog(backup, targetPath));
    EXPECT_EQ(page.CallIndex().Lines(), QStringList({"K1ABC", "JA1XYZ", "G4XY"}));
    EXPECT_EQ(QFileInfo(targetPath).dir().entryList({"Log10_Target*-new*"}, QDir::Files), QStringList());
}

TEST_F(LogBackupTest, AKillDuringARestoreLeavesTheOldLogWhole)
{
    // A backup of 3,000 QSOs, restored over a log of 100 in a child that is killed once it has begun.
    TLogInterface big;
    ASSERT_TRUE(big.CreateLog("Log10_Big.db"));
    {
        TTableTransaction walk(big.Log());
        TQsoData q;
        q.Date = QDate(2021, 5, 1);
        for (int i = 0; i < 3000; ++i) {
            q.Call = "K" + QString::number(i);
            ASSERT_TRUE(big.AppendQso(q, false));
        }
        walk.Commit();
    }
    const QString backup = BackupsFolder() + "/big.LBU";
    ASSERT_TRUE(TLogBackup(big).BackupLog(backup));
    const QString target = ResolveInProgramDir("Log10_Kept.db");
    {
        TLogInterface kept;
        ASSERT_TRUE(kept.CreateLog(target));
        TQsoData q;
        q.Date = QDate(2019, 1, 1);
        for (int i = 0; i < 100; ++i) {
            q.Call = "OLD" + QString::number(i);
            ASSERT_TRUE(kept.AppendQso(q, false));
        }
        kept.BuildCallIndex();
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The 500th record posted tells the parent to kill.
        struct Signal : IProgressFactory {
            int fd;
            struct P : IProgress {
                int fd;
                int steps = 0;
                void Start(const QString&, int, bool) override {}
                void StepIt() override
                {
                    if (++steps == 500 && write(fd, "k", 1) != 1)
                        _exit(3);
                }
                bool Cancelled() const override { return false; }
                void Close() override {}
            };
            std::unique_ptr<IProgress> Create() override
            {
                auto p = std::make_unique<P>();
                p->fd = fd;
                return p;
            }
        } signal;
        signal.fd = fds[1];
        TLogInterface child(TLogServices{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &signal});
        TLogBackup(child).RestoreLog(backup, target);
        _exit(0);
    }
    close(fds[1]);
    char byte = 0;
    ASSERT_EQ(read(fds[0], &byte, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    TLogInterface reopened;
    ASSERT_TRUE(reopened.OpenLog(target));
    EXPECT_EQ(reopened.GetRecordCount(), 100);
    EXPECT_EQ(reopened.CallIndex().Line(0), "OLD0");
    // And the next restore over it goes through, the half-built table of the killed one cleared.
    ASSERT_TRUE(TLogBackup(reopened).RestoreLog(backup, ResolveInProgramDir("Log10_Other.db")));
    reopened.CloseLog();
    ASSERT_TRUE(TLogBackup(reopened).RestoreLog(backup, target));
    EXPECT_EQ(reopened.GetRecordCount(), 3000);
}
