/*
 * Drives the logbook window's file commands through ExecuteCode: exporting or printing a log,
 * merging one page's log into another, and copying a log file. Message boxes and file dialogs are
 * scripted, tracker rebuilds are counted, and print previews are rendered to a PDF. SetUp leaves a
 * log named FILES with three QSOs on the current page and an empty message record. The destination
 * and sourcePage fields are what the installed askers answer, so a test sets them before each
 * command. Results are read back from the CSV (through Python's csv module), from the PDF's words,
 * and from message texts and record counts.
 */
#include "tests/logbook/LogbookFixture.h"
#include "tests/logbook/LogTestSupport.h"
#include "tests/support/PdfWords.h"

#include "core/CommandCodes.h"
#include "core/Modes.h"
#include "logbook/EnterDate.h"
#include "logbook/LogInterface.h"
#include "logbook/LogListing.h"
#include "logbook/LogPrint.h"
#include "logbook/LogbookFiles.h"
#include "platform/Printing.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "tests/support/FullDisk.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QProcess>

#include <algorithm>

namespace vexta::test {
namespace {

// Counts how often the merge asks for the trackers to be rebuilt from the log, and always reports
// success.
class TRecordingRebuild : public ILogTrackerRebuild {
public:
    bool UpdateAllFromLog() override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

class LogbookFilesTest : public LogbookFixture {
protected:
    void SetUp() override
    {
        LogbookFixture::SetUp();
        Make();
        // The commands object is kept so its trackers and askers can be set; both must be in place
        // before any command runs.
        files_ = &InstallLogFileCommands(*logbook);
        files_->SetTrackers(&trackers);
        // Both askers read the fixture fields when called, so a test changes its answers between
        // commands without installing the askers again. The page asker also records the page list
        // and current page it was offered.
        files_->SetAskers([this] { return destination; },
                          [this](const QStringList& pages, const QString& current) {
                              askedPages = pages;
                              askedCurrent = current;
                              return sourcePage;
                          });
        // Print previews run the job on a high-resolution PDF printer writing to pdf, so tests
        // read the listing back instead of showing a window; TearDown removes the handler before
        // the fixture's own teardown.
        SetPreviewHandler([this](const QString&, const TPrintJob& job) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            job(printer);
        });
        logPath = NewLog("FILES");
        AddThree();
        // Drops the messages from making the log, so script counts and the first entry belong to
        // the command under test.
        script.Clear();
    }
    void TearDown() override
    {
        SetPreviewHandler(nullptr);
        LogbookFixture::TearDown();
    }
    // Answers the date prompt with AllDates, so every QSO of the log is marked for output.
    void AllDates()
    {
        logbook->SetDateAsker([](const QString&) {
            ILogSearchHost::TDateAnswer a;
            a.Result = TEnterDate::AllDates;
            return std::optional<ILogSearchHost::TDateAnswer>(a);
        });
    }
    // Page 0 means the current frame; any other number picks that numbered page's frame.
    TTable& Log(int page = 0) { return page ? logbook->Pages().Frame(page).Log() : logbook->CurrentFrame().Log(); }
    // A second log on another page.
    void OpenSecondLog(int page, const QString& name, const std::vector<TQsoData>& qsos)
    {
        // SelectPage takes a zero-based index while Frame and sourcePage count pages from 1, so
        // page - 1 selects the frame that Log(page) and a merge from page later reach.
        logbook->SelectPage(page - 1);
        NewLog(name);
        for (const TQsoData& q : qsos)
            ASSERT_TRUE(logbook->AddQsoRecord(q));
        logbook->SelectPage(0);
        script.Clear();
    }

    TLogbookFiles* files_ = nullptr;
    TRecordingRebuild trackers;
    // A TLogPrint destination; 0 stands for no choice and stops the print command before anything
    // is asked.
    int destination = 0;
    // Page number, counted from 1, that the merge source asker returns.
    int sourcePage = 0;
    QStringList askedPages;
    QString askedCurrent;
    QString logPath;
    QString pdf = ProgramDir() + "/listing.pdf";
};

TEST_F(LogbookFilesTest, CommaSeparatedFileQuotesWhatWouldShiftItsColumns)
{
    TQsoData odd = MakeQso("G4XYZ", QDate(2024, 3, 5));
    odd.Time = QTime(7, 5);
    odd.Name = "Smith, \"Bud\"";
    odd.Qth = "Leeds – Headingley";  // not ASCII: the file is UTF-8
    odd.QRcvd = true;
    odd.Power = 100;
    odd.Freq = 14025;
    odd.Country = "England";
    odd.DxccNumber = 223;
    ASSERT_TRUE(logbook->AddQsoRecord(odd));
    Log().FieldByName("Call");  // the log stays where the walk found it
    // The position is saved after the field lookup; printing must leave it here and leave no
    // filter behind.
    const int at = Log().RecNo();

    destination = TLogPrint::FullCsv;
    AllDates();
    script.Answer(mrYes);
    logbook->ExecuteCode(cmd::logbook::PrintLog);
    ASSERT_GE(script.Count(), 1);
    // Four QSOs: the three from SetUp plus this one.
    EXPECT_EQ(script.Log()[0].text, "4 Qsos marked for printing. Generate output?");
    EXPECT_FALSE(Log().Filtered());
    EXPECT_EQ(Log().RecNo(), at);

    const QString file = LogCsvFileName(Log());
    EXPECT_TRUE(file.endsWith("/Log10_FILES.txt"));
    // Python's csv module reads the rows back as the fields were.
    QProcess python;
    // Reading with newline='' lets the csv module join quoted fields; the rows come back as a JSON
    // array of string arrays.
    python.start("/usr/bin/python3",
                 {"-c", "import csv,sys,json; print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))))", file});
    ASSERT_TRUE(python.waitForFinished(30000));
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // One row per QSO and no title row; the new QSO, the latest and last added, is the fourth.
    ASSERT_EQ(rows.size(), 4);
    const QJsonArray row = rows[3].toArray();
    ASSERT_EQ(row.size(), 25);
    // The date is written month/day/year, so 5 March gives 03/05/2024; the time has four digits
    // and no colon; QRcvd shows as X. The full set has 25 columns, with the DXCC number last.
    const QStringList expected = {"03/05/2024", "0705", "G4XYZ", "20", "CW", "599", "599", "", "X", "Smith, \"Bud\"",
                                  "Leeds – Headingley", "", "100", "", "14025", "", "", "England", "", "", "", "", "", "", "223"};
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(row[i].toString(), expected[i]) << "column " << i;

    // The partial set ends with Freq; the date range limits it.
    destination = TLogPrint::PartialCsv;
    // The range 11 Jan to 28 Feb keeps W2XYZ (12 Jan) and JA1AAA (1 Feb) and leaves out K1ABC (10
    // Jan) and G4XYZ (5 Mar), hence 2. The dates are formatted with the format the command passes
    // in.
    logbook->SetDateAsker([](const QString& format) {
        ILogSearchHost::TDateAnswer a;
        a.Result = QDialog::Accepted;
        a.Start = QDate(2024, 1, 11).toString(format);
        a.End = QDate(2024, 2, 28).toString(format);
        return std::optional<ILogSearchHost::TDateAnswer>(a);
    });
    script.Clear();
    script.Answer(mrYes);
    logbook->ExecuteCode(cmd::logbook::PrintLog);
    EXPECT_EQ(script.Log()[0].text, "2 Qsos marked for printing. Generate output?");
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = text.readAll().split('\n');
    // Each line ends in CRLF, so splitting on '\n' leaves a trailing \r and an empty last piece.
    ASSERT_EQ(lines.size(), 3);  // two lines and the end
    // The partial row holds the first 15 of the full set's columns. MakeQso sets no power or
    // frequency, so both are written as 0.
    EXPECT_EQ(lines[0], "01/12/2024,1200,W2XYZ,20,CW,599,599,,,,,NY,0,,0\r");
}

TEST_F(LogbookFilesTest, CommaSeparatedFileGivesTheFrequencyInKilohertz)
{
    // The log keeps a tenth of a kHz as a negative number; the file gives the kHz a spreadsheet reads.
    const struct {
        int stored;
        const char* written;
    } cases[] = {{-140255, "14025.5"}, {-35001, "3500.1"}, {-70000, "7000.0"}, {21025, "21025"}, {0, "0"}};
    for (const auto& c : cases) {
        TQsoData q = MakeQso("K1KHZ", QDate(2024, 3, 6));
        q.Freq = c.stored;
        ASSERT_TRUE(logbook->AddQsoRecord(q));
    }
    destination = TLogPrint::PartialCsv;
    AllDates();
    script.Answer(mrYes);
    logbook->ExecuteCode(cmd::logbook::PrintLog);
    QFile text(LogCsvFileName(Log()));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    QStringList written;
    for (const QByteArray& line : text.readAll().split('\n')) {
        if (line.contains("K1KHZ"))
            written << QString::fromLatin1(line.trimmed().split(',').last());
    }
    QStringList expected;
    for (const auto& c : cases)
        expected << QString::fromLatin1(c.written);
    // The comparison depends on order: the rows must come out in the order the QSOs were added.
    EXPECT_EQ(written, expected);
}

TEST_F(LogbookFilesTest, CancelledChoicesProduceNothing)
{
    const QString file = LogCsvFileName(Log());
    // No destination, then a cancelled date range: nothing asked, nothing written, no filter left.
    destination = 0;
    // No destination: the command returns before the date prompt or any question.
    logbook->ExecuteCode(cmd::logbook::PrintLog);
    destination = TLogPrint::FullCsv;
    logbook->SetDateAsker([](const QString&) {
        ILogSearchHost::TDateAnswer a;
        a.Result = QDialog::Rejected;
        return std::optional<ILogSearchHost::TDateAnswer>(a);
    });
    logbook->ExecuteCode(cmd::logbook::PrintLog);
    // A count of zero shows that neither command asked whether to generate output.
    EXPECT_EQ(script.Count(), 0);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(Log().Filtered());
    // No to the question: still nothing.
    AllDates();
    // No to the generate question also writes no file.
    script.Answer(mrNo);
    logbook->ExecuteCode(cmd::logbook::PrintLog);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(LogbookFilesTest, PrintedListingShowsColumnTitlesAndQsos)
{
    for (int n = 0; n < 60; ++n) {
        TQsoData q = MakeQso(QString("DL%1ABC").arg(n), QDate(2024, 4, 1));
        q.Name = "Hans";
        // Alternating QSent gives the QSL columns both states across the pages.
        q.QSent = n % 2 == 0;
        ASSERT_TRUE(logbook->AddQsoRecord(q));
    }
    TFakeProgress progress;
    TLogServices services = logbook->CurrentFrame().Services();
    services.Progress = &progress;
    logbook->CurrentFrame().SetServices(services);
    destination = TLogPrint::Printer;
    AllDates();
    script.Answer(mrYes);
    logbook->ExecuteCode(cmd::logbook::PrintLog);
    // 60 added here plus the three from SetUp.
    EXPECT_EQ(script.Log()[0].text, "63 Qsos marked for printing. Generate output?");
    int pages = 0;
    const std::vector<PdfWord> words = PdfWords(pdf, &pages);
    // The pages are made under a progress bar, a step a page.
    const auto made = std::find_if(progress.runs.begin(), progress.runs.end(),
                                   [](const auto& run) { return run.message == "Preparing the pages of the log"; });
    ASSERT_NE(made, progress.runs.end());
    // The progress run's total and its steps must both equal the page count of the PDF.
    EXPECT_EQ(made->total, pages);
    EXPECT_EQ(made->steps, pages);
    EXPECT_TRUE(made->closed);
    ASSERT_FALSE(words.empty());
    EXPECT_GE(pages, 2);
    for (const char* title : {"DATE", "BAND", "MODE", "PWR", "TIME", "STATION", "WORKED", "REPORT", "SENT", "RCVD",
                              "QTH", "NAME", "STATE", "GRID", "ROUTE", "QSL"})
        EXPECT_NE(FindWord(words, title, 0), nullptr) << title;
    // Columns at their places: the call under STATION, 85.7 mm right of the date (margins 6.35 mm).
    const PdfWord* date = FindWord(words, "DATE", 0);
    const PdfWord* call = FindWord(words, "K1ABC", 0);
    ASSERT_TRUE(date && call);
    EXPECT_NEAR(date->Left, 6.35, 1.0);
    EXPECT_NEAR(call->Left - date->Left, 85.7, 1.0);
    // K1ABC's date of 10 January, printed month/day/year.
    EXPECT_NE(FindWord(words, "01/10/2024", 0), nullptr);
    const QString text = PdfText(pdf);
    // Each page carries a footer of the form Page n of total.
    EXPECT_TRUE(text.contains("Page 1 of " + QString::number(pages)));
    EXPECT_TRUE(text.contains("DL59ABC"));
    EXPECT_FALSE(Log().Filtered());
}

TEST_F(LogbookFilesTest, MergeRefusesItselfAndClosedLogsAndAsksAboutRepeats)
{
    // Page 1 into itself, page 3 closed.
    sourcePage = 1;
    logbook->ExecuteCode(cmd::logbook::MergeLogs);
    EXPECT_EQ(script.LastText(), "Log cannot be merged into itself");
    // The chooser offers six pages, labelled from Log 1.
    EXPECT_EQ(askedPages.size(), 6);
    EXPECT_TRUE(askedPages[0].startsWith("Log 1 - "));
    sourcePage = 3;
    logbook->ExecuteCode(cmd::logbook::MergeLogs);
    // Page 3 has no log open.
    EXPECT_EQ(script.LastText(), "Merging cannot be done from a closed log");

    // The same file open on another page is the log itself.
    logbook->SelectPage(1);
    // The FILES log opened again on page 2 counts as the target itself, checked by file and not by
    // page.
    ASSERT_TRUE(logbook->Pages().Frame(2).OpenLog(logPath));
    logbook->SelectPage(0);
    sourcePage = 2;
    logbook->ExecuteCode(cmd::logbook::MergeLogs);
    EXPECT_EQ(script.LastText(), "Log cannot be merged into itself");
    EXPECT_EQ(Log().RecordCount(), 3);
    logbook->Pages().Frame(2).CloseLog();

    // A filtered source gives only its filtered QSOs; one of them is already in the target.
    TQsoData again = MakeQso("K1ABC", QDate(2024, 1, 10), "FN42", "NH", 291, "O'BRIEN");
    OpenSecondLog(4, "OTHER", {again, MakeQso("VE3AAA", QDate(2024, 6, 1)), MakeQso("ZL1BBB", QDate(2024, 6, 2))});
    // Only VE3AAA and K1ABC pass the filter; K1ABC matches a QSO already in the target.
    logbook->Pages().Frame(4).ApplyFilter("Call = 'VE3AAA' or Call = 'K1ABC'");
    sourcePage = 4;
    script.Answer(mrYes);  // continue
    script.Answer(mrNo);   // leave the repeat out
    script.Answer(mrOk);   // merged
    script.Answer(mrYes);  // trackers
    logbook->ExecuteCode(cmd::logbook::MergeLogs);
    EXPECT_TRUE(askedPages[3].endsWith(" (Filtered)")) << askedPages[3].toStdString();
    const std::vector<QString> texts = script.Texts();
    // Continue, the repeat question, the merged notice and the trackers question: four messages.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Merging log " + logbook->Pages().Frame(4).GetLogName() + " into " +
                            logbook->CurrentFrame().GetLogName() + " cannot be undone. Continue?");
    EXPECT_TRUE(texts[1].startsWith("1 of the QSOs of "));
    EXPECT_EQ(texts[2], "1 QSOs merged successfully");
    EXPECT_EQ(trackers.calls, 1);
    EXPECT_EQ(Log().RecordCount(), 4);
    // The call index knows the merged QSO.
    EXPECT_EQ(logbook->CurrentFrame().FastCallSearch("VE3AAA", false), 1);

    // Merged again, with the repeats: every one of them goes in, the filter or not.
    script.Clear();
    script.Answer(mrYes);
    script.Answer(mrYes);
    script.Answer(mrOk);
    script.Answer(mrNo);
    logbook->ExecuteCode(cmd::logbook::MergeLogs);
    EXPECT_EQ(script.Texts()[2], "2 QSOs merged successfully");
    EXPECT_EQ(Log().RecordCount(), 6);
    EXPECT_EQ(trackers.calls, 1);
}

// A merge on a full disk is rolled back and says so once: nothing of the target changed, its call index
// neither.
TEST_F(LogbookFilesTest, AMergeOnAFullDiskSaysOnceThatNothingWasMerged)
{
    OpenSecondLog(4, "FULL", {MakeQso("VE3AAA", QDate(2024, 6, 1)), MakeQso("ZL1BBB", QDate(2024, 6, 2))});
    sourcePage = 4;
    script.Answer(mrYes);  // continue
    {
        TFullDisk full;
        // Every write fails with ENOSPC until the hook is cleared, which happens before TFullDisk
        // leaves scope.
        TSafeFile::SetFaultHookForTests([](const QString&, qint64) { return ENOSPC; });
        logbook->ExecuteCode(cmd::logbook::MergeLogs);
        TSafeFile::SetFaultHookForTests({});
    }
    const std::vector<QString> texts = script.Texts();
    // Only the continue question and a single error, with no merged notice or trackers question.
    ASSERT_EQ(texts.size(), 2u) << texts.back().toStdString();
    EXPECT_TRUE(texts[1].startsWith("Error merging ")) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains("rolled back")) << texts[1].toStdString();
    EXPECT_EQ(Log().RecordCount(), 3);
    // Zero shows that the call index was rolled back along with the records.
    EXPECT_EQ(logbook->CurrentFrame().FastCallSearch("VE3AAA", false), 0);
    EXPECT_EQ(trackers.calls, 0);
}

TEST_F(LogbookFilesTest, CopyRefusesOpenLogsAndCopiesTheRecords)
{
    // Its own name, and a log open on another page, are refused.
    files.Answer(logPath);
    logbook->ExecuteCode(cmd::logbook::CopyLogFiles);
    EXPECT_TRUE(script.LastText().contains("is open in the logbook")) << script.LastText().toStdString();
    OpenSecondLog(2, "OPEN", {MakeQso("VE3AAA", QDate(2024, 6, 1))});
    const QString open = Log(2).FilePath();
    files.Answer(open);
    logbook->ExecuteCode(cmd::logbook::CopyLogFiles);
    EXPECT_TRUE(script.LastText().contains("is open in the logbook"));
    // The refused copy leaves the open log on page 2 untouched.
    EXPECT_EQ(Log(2).RecordCount(), 1);

    const QString copy = Folders.LogsDir + "/Log10_COPY.db";
    files.Answer(copy);
    script.Clear();
    logbook->ExecuteCode(cmd::logbook::CopyLogFiles);
    // A successful copy shows no message; the save dialog is preset to the current log's file.
    EXPECT_EQ(script.Count(), 0);
    EXPECT_EQ(files.Log().back().caption, "Copy Log File");
    EXPECT_TRUE(files.Log().back().preset.endsWith("/Log10_FILES.db"));
    TTable copied;
    copied.SetTableName(copy);
    copied.Open();
    EXPECT_EQ(copied.RecordCount(), 3);
    copied.Close();

    // An existing file: asked, and No leaves it.
    ASSERT_TRUE(logbook->AddQsoRecord(MakeQso("N0NEW", QDate(2024, 7, 1))));
    files.Answer(copy);
    script.Answer(mrNo);
    logbook->ExecuteCode(cmd::logbook::CopyLogFiles);
    EXPECT_EQ(script.LastText(), copy + " already exists. OVERWRITE?");
    copied.Open();
    EXPECT_EQ(copied.RecordCount(), 3);
    copied.Close();
    files.Answer(copy);
    script.Answer(mrYes);
    logbook->ExecuteCode(cmd::logbook::CopyLogFiles);
    copied.Open();
    EXPECT_EQ(copied.RecordCount(), 4);
}

}  // namespace
}  // namespace vexta::test
