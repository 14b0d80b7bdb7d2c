// ".CBU" backups of a contest log: the line format, whole backups and their failures, restores from
// good, old and damaged files, and the real-time backup.
#include "tests/contest/ContestTestSupport.h"

#include "contest/ContestBackupFormat.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"

#include "tests/support/NotAFile.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

#include <cerrno>

namespace vexta::test {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TContestData Sample()
{
    TContestData d = Qso("K1ABC", bc20m, mdCW, QTime(12, 0, 0), 3, "MA");
    d.Qso = 12;
    d.Rcvd = "579";
    d.Prefix = "K1";
    d.Country = "United States";
    d.DxccNumber = 291;
    d.NewMult = true;
    d.Radio = 1;
    d.Frequency = "14025.5";
    d.Operator = "W1XX";
    d.Sync = "1-45598.50000000";
    d.Field1 = "MA";
    d.Field2 = "a*b";
    d.Field3 = "c\\d";
    d.Multiplier2 = "";
    d.Notes = "line\nbreak";
    d.Number = 7;
    d.Zone = "5";
    d.UserInfo = "ME";
    return d;
}

TEST(ContestBackupFormat, ALineByteForByte)
{
    const QString line = TContestBackupFormat::FormatRecord(Sample());
    EXPECT_EQ(line, "45598*0.5*K1ABC*12*20*CW*599*579*K1*United States*291*N*Y*3*1*14025.5*W1XX*1-45598.50000000*"
                    "MA*a\\*b*c\\\\d**MA**line\\nbreak*7*5*ME*");
    EXPECT_EQ(TContestBackupFormat::FormatRecord(Sample(), false).count(u'*'), 29) << "unescaped, as older files";
    EXPECT_EQ(TContestBackupFormat::NameLine("C:\\Logs\\A*B_C8.db"), "C:\\\\Logs\\\\A\\*B_C8.db*");
    EXPECT_EQ(TContestBackupFormat::DayFraction(QTime(6, 0)), "0.25");
    EXPECT_EQ(TContestBackupFormat::DayNumber(QDate(1899, 12, 30)), "0");
}

TEST(ContestBackupFormat, ReadingOldAndNewLines)
{
    TContestData d;
    QString why;
    // Escaped (a file written here) and the older program's unescaped line with its decimal comma.
    ASSERT_EQ(TContestBackupFormat::ParseRecord(TContestBackupFormat::FormatRecord(Sample()), true, d, why),
              TContestBackupFormat::prGood);
    EXPECT_EQ(d, Sample());
    const QString old = "45598*0,500003*W1AW/4*3*160*SSB*59*59*W4*United States*291*Y*N*-1*0*1850,0*"
                        "*1-x*C:\\*f2*f3*f4*m1*m2*notes*2*14*UI*";
    ASSERT_EQ(TContestBackupFormat::ParseRecord(old, false, d, why), TContestBackupFormat::prGood) << why.toStdString();
    EXPECT_EQ(d.Time, QTime(12, 0, 0)) << "rounded to the second";
    EXPECT_EQ(d.Band, bc160m);
    EXPECT_EQ(d.Mode, mdSSB);
    EXPECT_EQ(d.Points, -1) << "a voided QSO stays voided";
    EXPECT_EQ(d.Field1, "C:\\");
    EXPECT_EQ(d.UserInfo, "UI");

    struct {
        const char* line;
        TContestBackupFormat::TParse result;
    } cases[] = {
        {"45598*0.5*K1ABC*1*20*CW*", TContestBackupFormat::prShort},
        {"", TContestBackupFormat::prBad},
        {"x*0.5*K1ABC*", TContestBackupFormat::prBad},
        {"45598*noon*K1ABC*", TContestBackupFormat::prBad},
        {"45598*0.5*K1ABC*99999*20*CW*", TContestBackupFormat::prBad},
        {"1e300*0.5*K1ABC*", TContestBackupFormat::prBad},
        {"45598*0.5*1*2*3*4*5*6*7*8*9*10*11*12*13*14*15*16*17*18*19*20*21*22*23*24*25*26*27*", TContestBackupFormat::prBad},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TContestBackupFormat::ParseRecord(c.line, true, d, why), c.result) << c.line;

    QString name;
    bool escaped = false;
    TContestBackupFormat::ParseNameLine("C:\\Vexta\\Contesting\\ContestLogs\\CQWW_2000_C8.db", name, escaped);
    EXPECT_FALSE(escaped);
    EXPECT_EQ(TContestBackupFormat::BaseName(name), "CQWW_2000_C8.db");
    TContestBackupFormat::ParseNameLine(TContestBackupFormat::NameLine("/logs/A*B_C8.db"), name, escaped);
    EXPECT_TRUE(escaped);
    EXPECT_EQ(name, "/logs/A*B_C8.db");
}

class ContestBackup : public TContestLogFixture {
protected:
    ScriptedFileDialogs dialogs;
    void SetUp() override
    {
        TContestLogFixture::SetUp();
        ASSERT_TRUE(InitDataFolders());
    }
    void AddSamples()
    {
        Add(Sample());
        TContestData voided = Qso("W1/K2DEF", bc10G, mdRTTY, QTime(12, 1, 30), -1, "CT");
        voided.Notes = "star * and > and \\";
        Add(voided);
        TContestData third = Qso("N3GHI", bc24G, mdSSB, QTime(12, 2, 59), 2, "MA");
        third.NewMult = false;  // wrong: per band and mode MA is new on 24 GHz SSB; a load puts it right
        third.Zone = "14";
        Add(third);
    }
    QString BackupPath(const QString& name = "Test.CBU") const { return Folders.ContestBackupsDir + "/" + name; }
    TContestData Row(int recNo)
    {
        TContestData d;
        EXPECT_TRUE(frame.ReadContestRecord(recNo, d));
        return d;
    }
};

TEST_F(ContestBackup, AWholeLogRoundTrips)
{
    Create();
    AddSamples();
    std::vector<TContestData> before;
    for (int r = 1; r <= 3; ++r) {
        TContestData d;
        ASSERT_TRUE(frame.ReadContestRecord(r, d));
        before.push_back(d);
    }
    ASSERT_TRUE(frame.BackupLog(BackupPath()));
    const QByteArray bytes = ReadAll(BackupPath());
    EXPECT_EQ(bytes.count("\r\n"), 4);
    EXPECT_TRUE(bytes.startsWith((LogPath() + "*\r\n").toUtf8()));
    EXPECT_EQ(progress.messages.last(), "Backing up log to " + BackupPath());

    dialogs.Answer(LogPath("Restored_C8.db"));
    QString newName;
    ASSERT_TRUE(frame.RestoreBackup(BackupPath(), newName));
    EXPECT_EQ(newName, LogPath("Restored_C8.db"));
    EXPECT_EQ(dialogs.Log().back().preset, Folders.ContestLogsDir + "/Test_C8.db");
    EXPECT_FALSE(frame.IsLogOpen()) << "the window opens and loads the new log";
    EXPECT_EQ(progress.messages.last(), "Restoring from Test.CBU");

    ASSERT_TRUE(frame.OpenLogTable(newName, QString()));
    ASSERT_TRUE(frame.LoadContestLog());
    ASSERT_EQ(frame.GetRecordCount(), 3);
    before[2].NewMult = true;
    for (int r = 1; r <= 3; ++r) {
        TContestData d;
        ASSERT_TRUE(frame.ReadContestRecord(r, d));
        EXPECT_EQ(d, before[size_t(r - 1)]) << "record " << r;
    }
    EXPECT_EQ(List(ikCalls)[1], " ") << "still voided";
}

TEST_F(ContestBackup, NoQsosIsOneLineAndRestoresAnEmptyLog)
{
    Create();
    ASSERT_TRUE(frame.BackupLog(BackupPath()));
    EXPECT_EQ(ReadAll(BackupPath()), (LogPath() + "*\r\n").toUtf8());
    dialogs.Answer(LogPath("Empty_C8.db"));
    QString newName;
    ASSERT_TRUE(frame.RestoreBackup(BackupPath(), newName));
    ASSERT_TRUE(frame.OpenLogTable(newName, QString()));
    EXPECT_EQ(frame.GetRecordCount(), 0);
}

TEST_F(ContestBackup, ACancelOrAFailureKeepsTheBackupThatWasThere)
{
    Create();
    Add(Sample());
    ASSERT_TRUE(frame.BackupLog(BackupPath()));
    const QByteArray good = ReadAll(BackupPath());
    Add(Qso("K9NEW", bc40m, mdCW, QTime(13, 0)));

    progress.cancelAfter = progress.steps + 1;
    EXPECT_FALSE(frame.BackupLog(BackupPath()));
    EXPECT_EQ(ReadAll(BackupPath()), good);
    progress.cancelAfter = -1;

    TSafeFile::SetFaultHookForTests([](const QString&, qint64) { return ENOSPC; });
    {
        ScriptedMessages messages;
        EXPECT_FALSE(frame.BackupLog(BackupPath()));
        EXPECT_TRUE(messages.LastText().startsWith("Error creating backup: ")) << messages.LastText().toStdString();
    }
    TSafeFile::SetFaultHookForTests({});
    EXPECT_EQ(ReadAll(BackupPath()), good);
    EXPECT_FALSE(frame.Log().ControlsDisabled());
}

TEST_F(ContestBackup, ADamagedFileRestoresEveryGoodQsoAndNamesTheRest)
{
    const QByteArray good1 = TContestBackupFormat::FormatRecord(Qso("K1AAA", bc20m, mdCW, QTime(1, 0))).toUtf8();
    const QByteArray good2 = TContestBackupFormat::FormatRecord(Qso("K2BBB", bc20m, mdCW, QTime(1, 1))).toUtf8();
    const QByteArray good3 = TContestBackupFormat::FormatRecord(Qso("K3CCC", bc40m, mdCW, QTime(1, 2))).toUtf8();
    QByteArray file = TContestBackupFormat::NameLine("C:\\Vexta\\Contesting\\ContestLogs\\CQWW_2000_C8.db").toUtf8() + "\r\n";
    file += good1 + "\r\n";
    file += "45598*0.0451388888888889*K4SHORT*9*20*CW*599\r\n";                      // 3: cut short, restored
    file += QByteArray(70000, 'x') + "\r\n";                                          // 4: huge
    file += QByteArray("\x01\xff\xfe*\x80garbage\x00*", 13) + "\r\n";                 // 5: binary
    file += "\r\n";                                                                    // 6: empty, skipped
    file += good2 + "\r\n";
    file += good1 + "\r\n";                                                            // 8: the same key again
    file += "45598*0.5*" + QByteArray(30 * 2, '*') + "\r\n";                           // 9: too many values
    file += good3;                                                                     // no line end at the end
    WriteAll(BackupPath("Damaged.CBU"), file);

    Create();
    Add(Qso("KEEP", bc20m, mdCW, QTime(5, 0)));
    dialogs.Answer(LogPath("Damaged_C8.db"));
    ScriptedMessages messages;
    QString newName;
    ASSERT_TRUE(frame.RestoreBackup(BackupPath("Damaged.CBU"), newName));
    EXPECT_EQ(dialogs.Log().back().preset, Folders.ContestLogsDir + "/CQWW_2000_C8.db") << "the base name only";
    ASSERT_EQ(messages.Count(), 1);
    const QString report = messages.LastText();
    EXPECT_TRUE(report.contains("line 3: restored with empty values: only 7 of 28 values")) << report.toStdString();
    EXPECT_TRUE(report.contains("line 4: not restored: longer than")) << report.toStdString();
    EXPECT_TRUE(report.contains("line 5: not restored: the date")) << report.toStdString();
    EXPECT_FALSE(report.contains("line 8")) << "the same QSO saved again: restored once, as its last line has it";
    EXPECT_TRUE(report.contains("line 9: not restored: more than 28 values")) << report.toStdString();
    EXPECT_FALSE(report.contains("line 6"));

    ASSERT_TRUE(frame.OpenLogTable(newName, QString()));
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_EQ(List(ikCalls), (QStringList{"K1AAA", "K2BBB", "K3CCC", "K4SHORT"}));
}

TEST_F(ContestBackup, TheOpenLogClosesOnlyOnceAFileIsChosen)
{
    Create();
    Add(Sample());
    ASSERT_TRUE(frame.BackupLog(BackupPath()));
    QString newName;
    EXPECT_FALSE(frame.RestoreBackup(BackupPath(), newName)) << "no file chosen";
    EXPECT_TRUE(frame.IsLogOpen());
    EXPECT_EQ(frame.GetQsoCount(), 1);

    // Its own name: asked, closed, rebuilt.
    dialogs.Answer(LogPath());
    ScriptedMessages messages;
    messages.Answer(mrNo);
    EXPECT_FALSE(frame.RestoreBackup(BackupPath(), newName));
    EXPECT_EQ(messages.LastText(), "File " + LogPath() + " already exists. OVERWRITE?");
    EXPECT_TRUE(frame.IsLogOpen());
    dialogs.Answer(LogPath());
    messages.Answer(mrYes);
    ASSERT_TRUE(frame.RestoreBackup(BackupPath(), newName));
    ASSERT_TRUE(frame.OpenLogTable(newName, QString()));
    EXPECT_EQ(frame.GetRecordCount(), 1);

    // A cancel leaves no log in part: a new file is not made, an old one stays as it was.
    ASSERT_TRUE(frame.LoadContestLog());
    Add(Qso("K2X", bc20m, mdCW, QTime(14, 0)));
    Add(Qso("K3X", bc20m, mdCW, QTime(14, 1)));
    ASSERT_TRUE(frame.BackupLog(BackupPath("Three.CBU")));
    frame.CloseContestLog();
    for (const QString& target : {LogPath("Partial_C8.db"), LogPath()}) {
        dialogs.Answer(target);
        if (QFileInfo::exists(target))
            messages.Answer(mrYes);
        progress.cancelAfter = progress.steps + 2;
        EXPECT_FALSE(frame.RestoreBackup(BackupPath("Three.CBU"), newName)) << target.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(LogPath("Partial_C8.db")));
    ASSERT_TRUE(frame.OpenLogTable(LogPath(), QString()));
    EXPECT_EQ(frame.GetRecordCount(), 3);
}

TEST_F(ContestBackup, AFailedRealTimeLineIsCutOffAndEveryLineStartsOnALineOfItsOwn)
{
    Create();
    AddSamples();
    ASSERT_TRUE(frame.BackupLog(BackupPath()));
    const QByteArray before = ReadAll(BackupPath());

    // The disk takes only the first bytes of the line (the file size limit stops the write there).
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = rlim_t(before.size() + 10);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = frame.AppendBackupLine(BackupPath(), 1, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(BackupPath()), before) << "the part that was written is cut off again";

    // A part of a line that a crash left is cut off: the next line is not glued to it.
    WriteAll(BackupPath(), before + "45598*0.5*K1A");
    ASSERT_TRUE(frame.AppendBackupLine(BackupPath(), 3, &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(BackupPath()), before + (TContestBackupFormat::FormatRecord(Row(3)) + "\r\n").toUtf8());
}

TEST_F(ContestBackup, CatchingUpAddsTheQsosTheBackupMissesAndARestoreTakesEachQsosLastLine)
{
    Create();
    Add(Sample());
    ASSERT_TRUE(frame.BackupLog(BackupPath()));
    // Written to the log, never to the backup: a new QSO, and an edit of the first.
    Add(Qso("K2X", bc20m, mdCW, QTime(14, 0)));
    TContestData edited = Row(1);
    edited.Field1 = "CT";
    ASSERT_TRUE(frame.WriteContestRecord(1, TContestLogFrame::waEdit, edited));
    QString error;
    EXPECT_EQ(frame.CatchUpBackup(BackupPath(), &error), 2) << error.toStdString();
    EXPECT_EQ(frame.CatchUpBackup(BackupPath(), &error), 0) << "caught up: nothing more";
    const QByteArray text = ReadAll(BackupPath());
    EXPECT_EQ(text.count("K1ABC"), 2) << "the first QSO's line, then its edit";

    // The backup of another log is left alone.
    const QByteArray other = TContestBackupFormat::NameLine("Other_C8.db").toUtf8() + "\r\n";
    WriteAll(BackupPath("Other.CBU"), other);
    EXPECT_EQ(frame.CatchUpBackup(BackupPath("Other.CBU"), &error), 0);
    EXPECT_EQ(ReadAll(BackupPath("Other.CBU")), other);

    dialogs.Answer(LogPath("Restored_C8.db"));
    QString newName;
    ASSERT_TRUE(frame.RestoreBackup(BackupPath(), newName));
    ASSERT_TRUE(frame.OpenLogTable(newName, QString()));
    ASSERT_EQ(frame.GetRecordCount(), 2) << "one row for the edited QSO";
    EXPECT_EQ(Row(1), edited);
}

TEST_F(ContestBackup, AFifoOrAFolderInTheBackupsPlaceIsRefusedByTheRestoreAndTheRealTimeBackup)
{
    Create();
    AddSamples();
    const QString path = BackupPath("Picked.CBU");
    ScriptedMessages messages;
    ExpectNoReaderTakesANonFile({
        {"Restore", path,
         [&] {
             messages.Clear();
             QString newName;
             EXPECT_FALSE(frame.RestoreBackup(path, newName));
             EXPECT_TRUE(dialogs.Log().empty()) << "a log name was asked for";
             return messages.LastText();
         }},
        {"the real-time line", path,
         [&] {
             QString error;
             EXPECT_FALSE(frame.AppendBackupLine(path, 1, &error));
             return error;
         }},
        {"the catch-up at the open", path,
         [&] {
             QString error;
             EXPECT_EQ(frame.CatchUpBackup(path, &error), -1);
             return error;
         }},
    });
    EXPECT_EQ(frame.GetRecordCount(), 3) << "the open log stays";
}

TEST_F(ContestBackup, RealTimeLinesAreAppendedToTheFileInItsOwnForm)
{
    Create();
    AddSamples();
    QString error;
    EXPECT_FALSE(frame.AppendBackupLine(BackupPath("Missing.CBU"), 1, &error));
    EXPECT_TRUE(error.endsWith("not found"));

    ASSERT_TRUE(frame.BackupLog(BackupPath()));
    const QByteArray before = ReadAll(BackupPath());
    ASSERT_TRUE(frame.AppendBackupLine(BackupPath(), 1, &error)) << error.toStdString();
    EXPECT_EQ(ReadAll(BackupPath()), before + (TContestBackupFormat::FormatRecord(Sample()) + "\r\n").toUtf8());
    EXPECT_FALSE(frame.AppendBackupLine(BackupPath(), 9, &error));

    // A backup of the older program's form gets lines of that form.
    WriteAll(BackupPath("Old.CBU"), "C:\\Logs\\Test_C8.db\r\n");
    ASSERT_TRUE(frame.AppendBackupLine(BackupPath("Old.CBU"), 1, &error));
    EXPECT_TRUE(ReadAll(BackupPath("Old.CBU")).endsWith((TContestBackupFormat::FormatRecord(Sample(), false) + "\r\n").toUtf8()));

    // A full disk is reported.
    if (QFile::exists("/dev/full")) {
        EXPECT_FALSE(frame.AppendBackupLine("/dev/full", 1, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

}  // namespace
}  // namespace vexta::test
