/*
 * Runs ADIF import and export against real log databases and checks the rows, call index, error
 * file, messages and exact bytes they produce. The fixture creates an empty log and gives it a
 * CancellingProgress, so a test can cancel a chosen run at a chosen step. Message box answers are
 * queued in the order the import or export asks for them. Import builds a TAdifImport with
 * optional user-field tags and records the file it offers to show instead of opening it. Other
 * tests reach below the log with sqlite directly, a full-disk simulation and a write-fault hook,
 * to check that failures leave the log or an older file as it was.
 */
#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifExport.h"
#include "logbook/exchange/AdifImport.h"
#include "logbook/exchange/AdifWriter.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"

#include "tests/logbook/exchange/ExchangeTestSupport.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LogRows.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cerrno>

using namespace vexta;
using vexta::test::LogRows;
using vexta::test::CancellingProgress;
using vexta::test::FakeCountries;

namespace {

QString Fixture(const QString& name)
{
    // Resolves a name inside the test tree's ADIF fixture folder.
    return test::TestHome::Fixture("logbook/exchange/fixtures/" + name);
}

QStringList ReadLines(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty list; empty lines are skipped, so a trailing
    // newline adds no entry.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The indexes of a table file and its own check, read through a connection of its own: what another
// program opening the file finds.
QString IndexesAndCheck(const QString& path)
{
    sqlite3* db = nullptr;
    QString found;
    // Opened read-only, so the check cannot change the file it inspects.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // One row: every index name with its SQL, joined by "; " in creation order, then the first
        // integrity_check line, which is "ok" for a sound file.
        sqlite3_prepare_v2(db, "SELECT (SELECT group_concat(name || ' ' || sql, '; ') FROM (SELECT name, sql "
                               "FROM sqlite_master WHERE type = 'index' ORDER BY rowid)), "
                               "(SELECT integrity_check FROM pragma_integrity_check)", -1, &s, nullptr);
        // If the open or prepare fails, found stays empty; sqlite3_finalize and sqlite3_close both
        // accept null handles.
        if (s && sqlite3_step(s) == SQLITE_ROW)
            found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + " | "
                + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return found;
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class AdifImportExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log reports progress to the cancelling progress through its services; every other
        // service is null.
        frame.SetServices(services);
        ASSERT_TRUE(frame.CreateLog("Log10_Import.db"));
    }

    TAdifImportResult Import(const QString& path, std::array<QString, 5> userFields = {})
    {
        // userFields are the ADIF tags that map to the log's five user fields; the export test
        // passes MYTAG for the first one.
        TAdifImport import(frame, &countries, userFields);
        import.ShowFile = [this](const QString& title, const QString& file) { shown << title + "|" + file; };
        return import.ImportFile(path);
    }

    void AppendKnownQsos()
    {
        // The first QSO fills nearly every exported field, including a non-ASCII name and notes,
        // so the export test can compare bytes exactly.
        TQsoData q;
        q.Date = QDate(2005, 3, 7);
        q.Time = QTime(14, 2, 33);
        q.Call = "K1ABC";
        q.Band = 8;
        q.Mode = 1;
        q.Power = 100;
        q.Sent = "599";
        q.Rcvd = "579";
        q.QSent = true;
        q.Name = QString::fromUtf8("José");
        q.Qth = "Boston";
        q.Grid = "FN42ab";
        q.CQ_Zone = "5";
        q.ITU_Zone = "8";
        q.State = "MA";
        q.County = "Middlesex";
        q.DxccNumber = 291;
        q.Country = "United States";
        q.Prefix = "K";
        q.WPX = "K1";
        q.Freq = 14025;
        q.User[0] = "abc";
        q.QslRcvdDate = QDate(2005, 5, 2);
        q.Notes = {"not exported"};
        ASSERT_TRUE(frame.AppendQso(q, false));
        // The second is an SWL contact with an IOTA reference and LoTW already sent, so an export
        // of unsent LoTW QSOs skips it.
        TQsoData s;
        s.Date = QDate(2005, 3, 8);
        s.Time = QTime(0, 5);
        s.Call = "JA1XYZ";
        s.Band = 36;  // SWL
        s.Mode = 8;
        s.Freq = -1380055;
        s.IOTA = "AS007";
        s.State = "";
        s.LotwSent = true;
        ASSERT_TRUE(frame.AppendQso(s, false));
    }

    CancellingProgress progress;
    TLogServices services{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &progress};
    TLogInterface frame;
    FakeCountries countries;
    ScriptedMessages messages;
    QStringList shown;
};

}  // namespace

TEST_F(AdifImportExport, ImportsTheStylesOtherLoggersWriteWithValuesIntact)
{
    for (const char* name : {"lower_one_per_line.adi", "field_per_line.adi", "several_per_line.adi",
                             "utf8_names.adi"}) {
        // Each import asks one question answered OK, the lines-read summary, so it is queued ahead
        // of the import.
        messages.Answer(mrOk);
        const TAdifImportResult r = Import(Fixture(name));
        EXPECT_FALSE(r.Failed) << name;
        // The call index, in memory and in its file, is the log's calls after every import (the first
        // into the empty log keeps the calls as it posts them, the later ones read the table).
        QStringList stored;
        // The check runs after every import, not only the last: the call index in memory and as
        // reloaded from its file must both list the log's calls in row order.
        for (const auto& row : LogRows(frame).rows)
            stored << row["Call"];
        TCallIndex saved;
        ASSERT_TRUE(saved.Load(frame.CallIndexFileName())) << name;
        EXPECT_EQ(frame.CallIndex().Lines(), stored) << name;
        EXPECT_EQ(saved.Lines(), stored) << name;
    }
    const LogRows log(frame);
    QStringList calls;
    for (const auto& row : log.rows)
        calls << row["Call"];
    // FT8 of the one-line file is rejected, and so is JA1XX, whose comment claims a length past its
    // record's <EOR>; the rest is kept in file order.
    EXPECT_EQ(calls, QStringList({"N0CALL/P", "DL1AB", "G4XY", "K1ABC", "VE3XYZ", "ZL2AB", "HB9AA", "OZ1AB",
                                  "UA3AA"}));
    // Row 3 is K1ABC: its frequency is stored as 7025, and Notes holds the name and address lines
    // and then the comment verbatim, HTML tags included.
    const auto& k1 = log.rows[3];
    EXPECT_EQ(k1["Freq"], "7025");
    EXPECT_EQ(k1["County"], "Middlesex");
    EXPECT_EQ(k1["Notes"], "John Smith\n12 Main Street\nBoston MA\nWorked <b>twice</b>\n");
    EXPECT_EQ(log.rows[1]["Power"], "100");
    EXPECT_EQ(log.rows[1]["Country"], "Fed. Rep. of Germany");
    EXPECT_EQ(log.rows[2]["Mode"], "PSK63");
    EXPECT_EQ(log.rows[2]["Band"], "144");
    EXPECT_EQ(log.rows[6]["Name"], QString::fromUtf8("José Müller"));
    EXPECT_EQ(log.rows[7]["Name"], QString::fromUtf8("Søren"));
    EXPECT_EQ(log.rows[8]["Name"], QString::fromUtf8("Юрий"));
    EXPECT_EQ(log.rows[4]["Country"], "");  // PREF VE3 not known: stays empty
    EXPECT_EQ(frame.CallIndex().Count(), 9);
    // The first message of the whole run is the summary for the first file.
    EXPECT_EQ(messages.Texts().front(), "5 lines read from ADIF file");
}

TEST_F(AdifImportExport, ListsEveryRejectedRecordInTheErrorFile)
{
    messages.Answer(mrOk);
    // Answers in order: OK for the summary, then Yes to viewing the errors, which calls ShowFile.
    messages.Answer(mrYes);  // show the errors
    const TAdifImportResult r = Import(Fixture("mixed_errors.adi"));
    // 11 records read, 2 kept and 9 rejected; each rejection is one line in the error file, a
    // reason followed by the raw record up to <EOR>.
    EXPECT_EQ(r.Records, 11);
    EXPECT_EQ(r.Imported, 2);
    EXPECT_EQ(r.Errors, 9);
    const QStringList lines = ReadLines(TAdifImport::ErrorFileName());
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[0].startsWith("INVALID CALL: <CALL:2>K1<QSO_DATE:8>20230101"));
    EXPECT_TRUE(lines[0].endsWith("<EOR>"));
    EXPECT_TRUE(lines[4].startsWith("INVALID MODE: <CALL:5>K5BAD"));
    EXPECT_TRUE(lines[8].startsWith("INVALID QSL RCVD DATE: <CALL:5>K9BAD"));
    EXPECT_TRUE(QFileInfo(TAdifImport::ErrorFileName()).path().endsWith("/Adif"));
    // \r separates the two lines of the question.
    EXPECT_EQ(messages.LastText(), "9 errors occurred during ADIF importing\rShow these errors now?");
    EXPECT_EQ(shown, QStringList({"ADIF Import Errors|" + TAdifImport::ErrorFileName()}));
    // The progress texts show two passes over the file, analysing and then importing, followed by
    // an index build.
    EXPECT_EQ(progress.messages, QStringList({"Analyzing ADIF data: mixed_errors.adi",
                                              "Importing ADIF file: mixed_errors.adi", "Building index"}));
}

TEST_F(AdifImportExport, ATextLongerThanItsFieldIsImportedWithWhatFitsAndSaidInTheErrorFile)
{
    QFile adif(QDir::temp().filePath("vexta-long-name.adi"));
    ASSERT_TRUE(adif.open(QIODevice::WriteOnly));
    // The NAME value is 38 characters but the Name field holds 20, so "Jose Maria Fernandez" is
    // stored and the record counts both as imported and as an error.
    const QByteArray record = "<CALL:5>W1ABC<QSO_DATE:8>20240101<TIME_ON:4>1200<BAND:3>20M<MODE:2>CW"
                              "<NAME:38>Jose Maria Fernandez-Goncalves Mueller<EOR>";
    adif.write("<EOH>\n" + record + "\n<CALL:5>W2ABC<QSO_DATE:8>20240101<TIME_ON:4>1201<BAND:3>20M<MODE:2>CW"
               "<NAME:4>Jose<EOR>\n");
    adif.close();
    messages.Answer(mrOk);
    // No declines viewing the error file.
    messages.Answer(mrNo);
    const TAdifImportResult r = Import(adif.fileName());
    adif.remove();
    EXPECT_EQ(r.Imported, 2);
    EXPECT_EQ(r.Errors, 1);
    // The reason names the field and its size, and the whole raw record follows.
    EXPECT_EQ(ReadLines(TAdifImport::ErrorFileName()),
              QStringList({"CUT TO FIELD SIZE (NAME 20): " + QString::fromLatin1(record)}));
    const LogRows rows(frame);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0]["Name"], "Jose Maria Fernandez");
    EXPECT_EQ(rows.rows[1]["Name"], "Jose");
}

TEST_F(AdifImportExport, ARecordAfterAHeaderOfFiftyMegabytesIsImported)
{
    QFile adif(QDir::temp().filePath("vexta-long-header.adi"));
    ASSERT_TRUE(adif.open(QIODevice::WriteOnly));
    // The header COMMENT declares 52428800 bytes (50 x 1024 x 1024) and is followed by that many,
    // so the reader must get past one header field of 50 MiB to reach <EOH>.
    adif.write("Exported log\n<PROGRAMID:4>TEST<COMMENT:52428800>");
    const QByteArray piece(1024 * 1024, 'c');
    for (int i = 0; i < 50; ++i)
        adif.write(piece);
    adif.write("\n<EOH>\n<CALL:5>W1ABC<QSO_DATE:8>20240101<TIME_ON:4>1200<BAND:3>20M<MODE:2>CW<EOR>\n");
    adif.close();
    messages.Answer(mrOk);
    const TAdifImportResult r = Import(adif.fileName());
    adif.remove();
    EXPECT_EQ(r.Records, 1);
    EXPECT_EQ(r.Imported, 1);
    EXPECT_EQ(r.Errors, 0) << ReadLines(TAdifImport::ErrorFileName()).join('|').left(200).toStdString();
}

TEST_F(AdifImportExport, ImportFailuresAndCancelsAreReported)
{
    Import(test::TestHome::Fixture("logbook/exchange/fixtures/no-such-file.adi"));
    // A missing file is reported as a read error.
    EXPECT_TRUE(messages.LastText().startsWith("Error reading ADIF file: "));

    QFile empty(QDir::temp().filePath("vexta-empty.adi"));
    empty.open(QIODevice::WriteOnly);
    empty.close();
    Import(empty.fileName());
    // An empty file yields only the "No Qsos found" message.
    EXPECT_EQ(messages.LastText(), "No Qsos found in ADIF file");
    empty.remove();

    // Cancel in the second pass after one record, then decline once and accept the second time.
    progress.cancelRun = 2;
    progress.cancelAt = 1;
    // Answers in order: OK for the summary, No to the first cancel confirmation and Yes to the
    // second.
    messages.Answer(mrOk);
    messages.Answer(mrNo);
    messages.Answer(mrYes);
    const TAdifImportResult r = Import(Fixture("lower_one_per_line.adi"));
    EXPECT_TRUE(r.Cancelled);
    // The first cancel is declined and the import goes on, so two records are in the log by the
    // accepted second cancel, and they are not rolled back.
    EXPECT_EQ(frame.Log().RecordCount(), 2);  // the records appended so far stay
    EXPECT_EQ(messages.LastText(),
              "Cancelling now will leave your log with incomplete qso data. Cancel anyway?");

    // No <EOR> at all: one record cut short, reported.
    QFile noEor(QDir::temp().filePath("vexta-noeor.adi"));
    noEor.open(QIODevice::WriteOnly);
    noEor.write("<CALL:4>W1AW<QSO_DATE:8>20240101\n");
    noEor.close();
    // Cancelling is off again for the rest of the test.
    progress.cancelRun = 0;
    messages.Answer(mrOk);
    const TAdifImportResult cut = Import(noEor.fileName());
    // A record without <EOR> still counts as read, but nothing from it is imported.
    EXPECT_EQ(cut.Records, 1);
    EXPECT_EQ(cut.Imported, 0);
    EXPECT_EQ(ReadLines(TAdifImport::ErrorFileName()),
              QStringList({"INCOMPLETE RECORD: <CALL:4>W1AW<QSO_DATE:8>20240101"}));
    noEor.remove();
}

TEST_F(AdifImportExport, AnImportIntoANewLogEndsWithItsIndexesWholeOrLeavesTheLogAsItWas)
{
    // Into an empty log the indexes are built at the end of the import: a failure there (the disk
    // full as the import commits) leaves the log empty and with its indexes, a success with them too.
    const QString path = frame.Log().FilePath();
    const QString before = IndexesAndCheck(path);
    // An empty log already has its ixorder index and passes the integrity check, and this string
    // is compared again after each import.
    ASSERT_TRUE(before.startsWith("ixorder CREATE INDEX ixorder ON data(id) | ok")) << before.toStdString();
    {
        // TFullDisk is scoped, so the simulated full disk ends before the retry.
        test::TFullDisk full;
        messages.Answer(mrOk);
        const TAdifImportResult r = Import(Fixture("lower_one_per_line.adi"));
        EXPECT_TRUE(r.Failed);
    }
    // After the failure the log has no rows, the same indexes and an empty call index.
    EXPECT_TRUE(messages.LastText().contains("the changes were rolled back")) << messages.LastText().toStdString();
    EXPECT_EQ(frame.Log().RecordCount(), 0);
    EXPECT_EQ(IndexesAndCheck(path), before);
    EXPECT_EQ(frame.CallIndex().Count(), 0);

    messages.Answer(mrOk);
    const TAdifImportResult r = Import(Fixture("lower_one_per_line.adi"));
    EXPECT_FALSE(r.Failed);
    // The retry imports the same three records and ends with the same indexes it started with.
    EXPECT_EQ(r.Imported, 3);
    EXPECT_EQ(frame.Log().RecordCount(), 3);
    EXPECT_EQ(IndexesAndCheck(path), before);
    EXPECT_EQ(frame.CallIndex().Count(), 3);
}

TEST_F(AdifImportExport, ALengthPastItsRecordsEndCostsThatRecordOnly)
{
    // The fixture's first record claims a call of 99999999999 bytes, its last is cut short; the same
    // file with a length that runs 500 bytes into the records after it.
    const QByteArray original = ReadBytes(Fixture("broken_length.adi"));
    // In the second variant the length is 500 instead of 99999999999, so the claimed value runs
    // into the following records rather than far past the end of the file.
    QByteArray into = original;
    into.replace("<CALL:99999999999>", "<CALL:500>");
    for (const QByteArray& text : {original, into}) {
        SCOPED_TRACE(text.mid(text.indexOf("<CALL:"), 16).toStdString());
        TLogInterface target;
        // Each variant gets its own log, named by file size, since the replacement makes the two
        // texts differ in length.
        ASSERT_TRUE(target.CreateLog(QStringLiteral("Log10_Broken%1.db").arg(text.size())));
        QFile file(QDir::temp().filePath("vexta-broken.adi"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        messages.Answer(mrOk);
        TAdifImport import(target, &countries, {});
        const TAdifImportResult r = import.ImportFile(file.fileName());
        file.remove();
        // Both variants read 8 records and lose only the record with the bad length and the
        // cut-short last one; the records after the bad length are parsed from their own tags.
        EXPECT_EQ(r.Records, 8);
        EXPECT_EQ(r.Imported, 6);
        EXPECT_EQ(r.Errors, 2);
        const QStringList errors = ReadLines(TAdifImport::ErrorFileName());
        ASSERT_EQ(errors.size(), 2);
        EXPECT_TRUE(errors[0].startsWith("INVALID FIELD LENGTH: <CALL:"));
        EXPECT_TRUE(errors[0].endsWith("<MODE:2>CW<EOR>"));
        EXPECT_TRUE(errors[1].startsWith("INCOMPLETE RECORD: <CALL:5>K7CUT"));
        EXPECT_EQ(messages.LastText(), "2 errors occurred during ADIF importing\rShow these errors now?");
        const LogRows log(target);
        QStringList rows;
        for (const auto& row : log.rows)
            rows << row["Call"] + " " + row["Time"] + " " + row["Mode"] + " " + row["Name"];
        // The times come back with :00 seconds, and each surviving row keeps its own call, mode
        // and name.
        EXPECT_EQ(rows, QStringList({"W1AA 12:01:00 CW Ann", "W2BB 12:02:00 SSB Bob", "W3CC 12:03:00 CW Cy",
                                     "DL1DD 12:04:00 RTTY Dieter", "G4EE 12:05:00 SSB Eve",
                                     "JA1FF 12:06:00 CW Fumi"}));
    }
}

TEST_F(AdifImportExport, ExportMatchesTheExactBytesAndReadsBackThroughTheImport)
{
    AppendKnownQsos();
    // The default export path is the Adif folder plus the table name with .adi.
    const QString file = TAdifExport::DefaultFileName(frame.GetTableName());
    EXPECT_TRUE(file.endsWith("/Adif/Log10_Import.adi"));
    // MYTAG is the tag for user field 1, so User[0] "abc" is written as <MYTAG:3>abc.
    TAdifExport exporter(frame, {"MYTAG", "", "", "", ""});
    messages.Answer(mrNo);  // do not view the file
    // false selects a plain export of every QSO rather than LoTW mode, and the return value is the
    // number written.
    EXPECT_EQ(exporter.ExportAdifFile(file, false), 2);
    // Each record ends with <EOR> and CRLF, and lengths count bytes, so the UTF-8 "José" has
    // length 5. County is written as State,County, Freq 14025 becomes 14.025, and PFX comes from
    // WPX. Notes, IOTA and the LoTW flag are not written.
    EXPECT_EQ(ReadBytes(file),
              QByteArray("Vexta ADIF export file <adif_ver:4>2.00<eoh>\r\n"
                         "<CALL:5>K1ABC<QSO_DATE:8>20050307<TIME_ON:4>1402<BAND:3>20M<MODE:2>CW"
                         "<RST_SENT:3>599<RST_RCVD:3>579<DXCC:3>291<CQZ:1>5<ITUZ:1>8<NAME:5>Jos\xC3\xA9"
                         "<QTH:6>Boston<STATE:2>MA<CNTY:12>MA,Middlesex<GRIDSQUARE:6>FN42ab<TX_PWR:3>100"
                         "<PFX:2>K1<FREQ:6>14.025<QSL_SENT:1>Y<QSL_RCVD:1>N<QSLRDATE:8>20050502"
                         "<MYTAG:3>abc<EOR>\r\n"
                         "<CALL:6>JA1XYZ<QSO_DATE:8>20050308<TIME_ON:4>0005<MODE:2>FM<TX_PWR:1>0"
                         "<FREQ:7>138.006<QSL_SENT:1>N<QSL_RCVD:1>N<EOR>\r\n"));
    EXPECT_EQ(messages.LastText(), "2 Qsos exported. View ADIF file now?");

    TLogInterface other;
    ASSERT_TRUE(other.CreateLog("Log10_Back.db"));
    TAdifImport back(other, &countries, {"MYTAG", "", "", "", ""});
    messages.Answer(mrOk);
    const TAdifImportResult r = back.ImportFile(file);
    EXPECT_EQ(r.Imported, 2);
    const LogRows a(frame), b(other);
    ASSERT_EQ(b.rows.size(), 2);
    // Each listed field survives the round trip; Time and the second QSO are checked separately
    // because they come back changed.
    for (const char* field : {"Date", "Call", "Band", "Mode", "Power", "Sent", "Rcvd", "QSent", "QRcvd", "Name",
                              "Qth", "Grid", "CQ_Zone", "ITU_Zone", "State", "County", "DxccNumber", "WPX",
                              "User1", "QslRcvdDate"})
        EXPECT_EQ(a.rows[0][field], b.rows[0][field]) << field;
    EXPECT_EQ(b.rows[0]["Time"], "14:02:00");  // the export writes hours and minutes
    EXPECT_EQ(b.rows[1]["Band"], "10007");     // 138.006 MHz lies outside every band: SWL
    EXPECT_EQ(b.rows[1]["Freq"], "138006");
}

TEST_F(AdifImportExport, AFullDiskFailsTheExportAndKeepsTheOlderFile)
{
    AppendKnownQsos();
    const QString file = AdifFolder() + "/full.adi";
    QFile older(file);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older export\r\n");
    older.close();
    TAdifExport exporter(frame, {});
    // The hook returns ENOSPC for full.adi when the byte count it receives is above 60, and 0 for
    // everything else.
    TSafeFile::SetFaultHookForTests([](const QString& name, qint64 bytes) {
        return name.endsWith("full.adi") && bytes > 60 ? ENOSPC : 0;
    });
    EXPECT_EQ(exporter.ExportAdifFile(file, false), -1);
    // Cleared at once, so later writes in the run are not faulted.
    TSafeFile::SetFaultHookForTests({});
    EXPECT_TRUE(messages.LastText().startsWith("Error writing ADIF file. Cannot write " + file))
        << messages.LastText().toStdString();
    EXPECT_TRUE(messages.LastText().endsWith("ADIF file not created"));
    // The older content is still there byte for byte after the failed export.
    EXPECT_EQ(ReadBytes(file), QByteArray("older export\r\n"));
}

TEST_F(AdifImportExport, LotwModeMarksQsosOnlyOnceTheFileIsWritten)
{
    AppendKnownQsos();
    TAdifExport exporter(frame, {});
    // A fixed date makes the stamped LotwSentDate predictable.
    exporter.Today = [] { return QDate(2024, 6, 1); };
    auto sentCount = [&] {
        const LogRows rows(frame);
        int n = 0;
        for (const auto& row : rows.rows)
            n += row["LotwSent"] == "True";
        return n;
    };

    // A file that cannot be written: nothing is marked.
    messages.Answer(mrYes);  // only QSOs not yet sent
    // The folder does not exist, so the write fails; one QSO was sent before the export, so the
    // count stays 1.
    EXPECT_EQ(exporter.ExportAdifFile(QDir::temp().filePath("no/such/folder/x.adi"), true), -1);
    EXPECT_TRUE(messages.LastText().startsWith("Error writing ADIF file"));
    EXPECT_EQ(sentCount(), 1);

    // Cancelled while the lines are made: nothing is marked, no file.
    const QString file = AdifFolder() + "/lotw.adi";
    // Makes the next progress run cancel, at step 0.
    progress.cancelRun = progress.runs + 1;
    progress.cancelAt = 0;
    messages.Answer(mrNo);
    EXPECT_EQ(exporter.ExportAdifFile(file, true), -1);
    EXPECT_EQ(messages.LastText(), "Export ADIF cancelled. ADIF file not created");
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(sentCount(), 1);

    // Written: the exported QSO is marked with today's date.
    progress.cancelRun = 0;
    messages.Answer(mrYes);
    // Only the one unsent QSO is written and then marked, which brings the sent count to 2 and
    // stamps the fixed date.
    EXPECT_EQ(exporter.ExportAdifFile(file, true), 1);
    EXPECT_EQ(messages.LastText(), "1 Qsos exported.");
    EXPECT_EQ(sentCount(), 2);
    const LogRows rows(frame);
    EXPECT_EQ(rows.rows[0]["LotwSentDate"], "2024-06-01");

    // Everything already sent: nothing to write.
    messages.Answer(mrYes);
    // With both QSOs sent, the export finds nothing to write and returns 0, not the -1 of a
    // failure.
    EXPECT_EQ(exporter.ExportAdifFile(file, true), 0);
    EXPECT_EQ(messages.LastText(), "No records found. ADIF file not created");
}
