#include "logbook/LogInterface.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LogBackup.h"
#include "platform/MessageService.h"

#include "tests/logbook/exchange/ExchangeTestSupport.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>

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
    ASSERT_TRUE(restored.CreateLog("Log10_Restored.db"));
    ASSERT_TRUE(TLogBackup(restored).RestoreLog(file));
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
    ASSERT_TRUE(TLogBackup(frame).RestoreLog(test::TestHome::Fixture("logbook/exchange/fixtures/old_comma.LBU")));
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
    ASSERT_TRUE(other.CreateLog("Log10_Other.db"));
    EXPECT_TRUE(TLogBackup(other).RestoreLog(empty));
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
    ASSERT_TRUE(third.CreateLog("Log10_Third.db"));
    EXPECT_FALSE(TLogBackup(third).RestoreLog(f.fileName()));
    EXPECT_EQ(third.Log().RecordCount(), 2);
    EXPECT_TRUE(messages.LastText().startsWith("1 lines of the backup could not be read")) << messages.LastText().toStdString();
}
