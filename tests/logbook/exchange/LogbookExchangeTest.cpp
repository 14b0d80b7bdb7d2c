// The log exchange commands driven through the logbook window, over real log files, the supplied
// country table and the shared text viewer.
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/Editor.h"
#include "core/SuppliedData.h"
#include "core/WindowRegistry.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2Pages.h"
#include "logbook/Logbook2Status.h"
#include "logbook/exchange/AdifImport.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LogbookExchange.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include "tests/logbook/LogbookFixture.h"
#include "tests/support/TestHome.h"

#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabBar>

using namespace vexta;

// Lets googletest print QString values as quoted text in failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class LogbookExchange : public test::LogbookFixture {
protected:
    void SetUp() override
    {
        test::LogbookFixture::SetUp();
        // The supplied country table must be copied into the installed data folder before it
        // opens; that folder is printed if the copy fails.
        ASSERT_TRUE(InstallSuppliedFile("CountryList.db")) << qPrintable(InstalledDataDir());
        ASSERT_TRUE(countries.OpenTable("CountryList.db"));
        // Installed as the program-wide country service so imports resolve countries by name and
        // by prefix through it.
        countries.InstallAsProgramService();
        // The fixture's editor becomes the shared Editor window, so exported files and error lists
        // shown to the user land in it and can be inspected.
        Windows().Adopt(TWindowId::Editor, &editor);
    }
    void TearDown() override
    {
        // Released before the base teardown, as the editor is a member destroyed with the fixture.
        Windows().Adopt(TWindowId::Editor, nullptr);
        test::LogbookFixture::TearDown();
    }
    // A logbook with the exchange commands installed and a "Home" log holding three QSOs; its
    // new-log dialog is the first entry in the file dialog log.
    TLogbook2& MakeWithHomeLog()
    {
        TLogbook2& lb = Make();
        InstallExchangeCommands(lb);
        NewLog("Home");
        AddThree();
        return lb;
    }
    // Exported lines end in CR LF; empty pieces are dropped so a trailing terminator adds no line.
    static QStringList Lines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    // One "Call|Country" string per record, in table order, so a whole log compares in one check.
    static QStringList Calls(TLogInterface& frame)
    {
        QStringList calls;
        TTable& log = frame.Log();
        for (log.First(); !log.Eof(); log.Next())
            calls << log.FieldByName("Call").AsString() + "|" + log.FieldByName("Country").AsString();
        return calls;
    }

    TCountryInfo countries;
    TEditor editor;
};

}  // namespace

TEST_F(LogbookExchange, ExportsTheChosenDatesAndImportsThemOntoTheImportPage)
{
    TLogbook2& lb = MakeWithHomeLog();
    // Every date question is accepted with 10 to 12 January 2024, formatted the way the asker
    // requests.
    lb.SetDateAsker([](const QString& format) {
        ILogSearchHost::TDateAnswer answer;
        answer.Result = QDialog::Accepted;
        answer.Start = QDate(2024, 1, 10).toString(format);
        answer.End = QDate(2024, 1, 12).toString(format);
        return std::optional(answer);
    });

    script.Answer(mrYes);  // view the file
    // Only two of the three Home QSOs fall in that range; answering yes opens the file in the
    // editor.
    lb.ExecuteCode(cmd::logbook::ExportAdif);
    const QString adi = AdifFolder() + "/Log10_Home.adi";
    EXPECT_EQ(script.LastText(), "2 Qsos exported. View ADIF file now?");
    const QStringList lines = Lines(adi);
    ASSERT_EQ(lines.size(), 3);
    // The first line is the header ending in <eoh>; each later line holds one record.
    EXPECT_EQ(lines[0], "Vexta ADIF export file <adif_ver:4>2.00<eoh>");
    EXPECT_TRUE(lines[1].startsWith("<CALL:5>K1ABC<QSO_DATE:8>20240110<TIME_ON:4>1200<BAND:3>20M<MODE:2>CW"));
    EXPECT_TRUE(lines[2].startsWith("<CALL:5>W2XYZ<QSO_DATE:8>20240112"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.Memo()->toPlainText().count("<EOR>"), 2);
    // The date filter used for the export is lifted again, so the status counts all three QSOs.
    EXPECT_FALSE(lb.CurrentFrame().Log().Filtered());
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::Count), "Qsos: 3");

    // The export goes back in as a new log on page 6, its countries from the country table.
    const QString importLog = Folders.LogsDir + "/Log10_ADIF_Log10_Home.db";
    files.Answer(adi);
    files.Answer(importLog);
    script.Answer(mrOk);  // lines read
    lb.ExecuteCode(cmd::logbook::ImportAdif);
    // Entry 0 is the Home log's new-log dialog, so the import adds entries 1 and 2.
    ASSERT_EQ(files.Log().size(), 3u);  // after the Home log's
    EXPECT_EQ(files.Log()[1].caption, "Open ADIF File");
    EXPECT_EQ(files.Log()[2].caption, "Create New Log File");
    EXPECT_EQ(files.Log()[2].preset, importLog);
    // Imports go to the import frame, shown as the sixth tab, index 5.
    EXPECT_EQ(lb.Pages().CurrentFrame(), TLogbook2Pages::ImportFrame);
    EXPECT_EQ(lb.Tabs()->currentIndex(), 5);
    TLogInterface& imported = lb.Pages().Frame(TLogbook2Pages::ImportFrame);
    // The Home QSOs carry no country, as the restore test shows, so these names come from the
    // country table by call.
    EXPECT_EQ(Calls(imported), QStringList({"K1ABC|United States", "W2XYZ|United States"}));
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::Count), "Qsos: 2");
    // The Home log on frame 1 keeps all three QSOs.
    EXPECT_EQ(lb.Pages().Frame(1).Log().RecordCount(), 3);
    for (const auto& shown : script.Log())
        EXPECT_FALSE(shown.text.contains("not available")) << qPrintable(shown.text);
}

TEST_F(LogbookExchange, ImportErrorsOpenInTheTextViewerAndPrefixesResolveThroughTheCountryTable)
{
    Make();
    InstallExchangeCommands(*logbook);
    files.Answer(test::TestHome::Fixture("logbook/exchange/fixtures/mixed_errors.adi"));
    files.Answer(Folders.LogsDir + "/Log10_ADIF_mixed_errors.db");
    script.Answer(mrOk);   // lines read
    script.Answer(mrYes);  // show the errors
    logbook->ExecuteCode(cmd::logbook::ImportAdif);

    // The two sentences of this message are joined by a carriage return.
    EXPECT_EQ(script.LastText(), "9 errors occurred during ADIF importing\rShow these errors now?");
    TLogInterface& imported = logbook->Pages().Frame(TLogbook2Pages::ImportFrame);
    // W1GOO names no country, so its call decides; W2GOO has an empty DXCC and the prefix DL.
    EXPECT_EQ(Calls(imported), QStringList({"W1GOO|United States", "W2GOO|Fed. Rep. of Germany"}));
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "ADIF Import Errors");
    // The viewer lists the errors in file order, starting with the invalid call record.
    EXPECT_TRUE(editor.Memo()->toPlainText().startsWith("INVALID CALL: <CALL:2>K1"));
}

TEST_F(LogbookExchange, LogEqfLinesTakeTheirCountryByName)
{
    Make();
    InstallExchangeCommands(*logbook);
    // The header and the W1AW line of the fixture.
    QFile fixture(test::TestHome::Fixture("logbook/exchange/fixtures/home.log"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // Split on newlines, element 1 is left out of the new file.
    const QList<QByteArray> all = fixture.readAll().split('\n');
    // The one-record file is written under the program directory and picked from there.
    const QString path = ResolveInProgramDir("one.log");
    QFile one(path);
    ASSERT_TRUE(one.open(QIODevice::WriteOnly));
    one.write(all[0] + '\n' + all[2] + '\n');
    one.close();

    files.Answer(path);
    files.Answer(Folders.LogsDir + "/Log10_EQF_one.db");
    script.Answer(mrOk);
    logbook->ExecuteCode(cmd::logbook::ImportLogEqf);
    // The header counts as a read line, so two lines read yield one QSO.
    EXPECT_EQ(script.Texts().front(), "2 lines read from LogEQF file");
    TLogInterface& imported = logbook->Pages().Frame(TLogbook2Pages::ImportFrame);
    EXPECT_EQ(Calls(imported), QStringList({"W1AW|United States"}));
    imported.Log().First();
    // The country name resolves to its DXCC number through the country table.
    EXPECT_EQ(imported.Log().FieldByName("DxccNumber").AsInteger(), 291);
}

TEST_F(LogbookExchange, BackupAndRestoreOntoTheCurrentPage)
{
    TLogbook2& lb = MakeWithHomeLog();
    const QString backup = BackupsFolder() + "/Log10_Home_backup.LBU";
    files.Answer(backup);
    lb.ExecuteCode(cmd::logbook::Backup);
    // Index 0 is the Home log's new-log dialog, index 1 this backup's.
    ASSERT_EQ(files.Log().size(), 2u);  // the new log's dialog, then the backup's
    EXPECT_EQ(files.Log()[1].caption, "Save Backup File");
    // The proposed name starts with the log's name and an underscore; the date part is left
    // unchecked here.
    EXPECT_TRUE(files.Log()[1].preset.startsWith(BackupsFolder() + "/Log10_Home_"));
    ASSERT_TRUE(QFile::exists(backup));

    const QString restored = Folders.LogsDir + "/Log10_Back.db";
    // Restore first asks to close the open log, naming it without extension.
    script.Answer(mrYes);  // OK to close Home
    files.Answer(backup);
    files.Answer(restored);
    lb.ExecuteCode(cmd::logbook::Restore);
    EXPECT_EQ(script.Texts().front(), "OK to close Log10_Home");
    EXPECT_EQ(files.Log()[3].preset, Folders.LogsDir + "/Log10_Home.db");  // from the backup's first line
    // The restore lands on frame 1, the page it was run from, not on the import frame.
    EXPECT_EQ(lb.Pages().CurrentFrame(), 1);
    // Countries are empty because the three QSOs were added without one.
    EXPECT_EQ(Calls(lb.CurrentFrame()), QStringList({"K1ABC|", "W2XYZ|", "JA1AAA|"}));
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::Count), "Qsos: 3");
    EXPECT_TRUE(lb.Status()->PanelText(TLogbook2Status::Log).endsWith("Log10_Back.db"));
    // The restored log's path is saved as the first logbook page's table name in the settings
    // file.
    EXPECT_TRUE(TIniFile(SettingsFileName()).ReadString("Logbook1", "Tablename", "").endsWith("Log10_Back.db"));
}

TEST_F(LogbookExchange, ARestoreNeverReplacesALogAnotherPageHasOpen)
{
    // "Shared" open on page 1; a restore from page 2 onto it is refused, as a new log of that name is.
    TLogbook2& lb = MakeWithHomeLog();
    // Path of the Home log, open on the first page; the restore will be pointed at it.
    const QString shared = lb.CurrentFrame().Log().FilePath();
    const QString backup = BackupsFolder() + "/other.LBU";
    // SelectPage counts from 0 while Frame counts from 1: this selects the second page, and the
    // message below calls the first "page 1".
    lb.SelectPage(1);
    NewLog("Other");
    ASSERT_TRUE(lb.AddQsoRecord(test::MakeQso("DL1ZZ", QDate(2024, 5, 1))));
    files.Answer(backup);
    lb.ExecuteCode(cmd::logbook::Backup);
    script.Answer(mrYes);  // OK to close Other
    files.Answer(backup);
    files.Answer(shared);
    lb.ExecuteCode(cmd::logbook::Restore);
    // The restore stops at this message, leaving the Home log untouched.
    EXPECT_EQ(script.LastText(), "Log Log10_Home.db is already open on page 1");
    EXPECT_EQ(Calls(lb.Pages().Frame(1)), QStringList({"K1ABC|", "W2XYZ|", "JA1AAA|"}));
    // QSOs saved on page 1 afterwards are all there.
    lb.SelectPage(0);
    ASSERT_TRUE(lb.AddQsoRecord(test::MakeQso("W9NEW", QDate(2024, 5, 2))));
    // Closing and reopening from disk shows the file kept every QSO, including W9NEW saved after
    // the refused restore.
    lb.Pages().Frame(1).CloseLog();
    TLogInterface reopened;
    ASSERT_TRUE(reopened.OpenLog(shared));
    EXPECT_EQ(reopened.CallIndex().Lines(), QStringList({"K1ABC", "W2XYZ", "JA1AAA", "W9NEW"}));
}

TEST(LogbookExchangeWiring, TheProgramsWiringPutsTheExchangeCommandsIntoTheLogbook)
{
    // The logbook knows nothing of the exchange: alone it does nothing on the command; the wiring the
    // program registers it with installs the commands.
    ASSERT_TRUE(InitDataFolders());
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    // Each pass builds its own registry. The unwired pass runs first, so the shared dialog log is
    // still empty when the wired pass expects exactly one entry.
    for (const bool wired : {false, true}) {
        TWindowRegistry windows;
        // Only the wired pass registers a callback, which installs the commands on the created
        // logbook.
        if (wired)
            RegisterLogbook(windows, [](TLogbook2& logbook) { InstallExchangeCommands(logbook); });
        else
            RegisterLogbook(windows);
        windows.Create(TWindowId::Logbook2);
        auto* logbook = windows.As<TLogbook2>(TWindowId::Logbook2);
        ASSERT_NE(logbook, nullptr);
        // No file answer is queued, so a wired import sees its dialog cancelled and stops there.
        logbook->ExecuteCode(cmd::logbook::ImportAdif);
        if (wired) {
            ASSERT_EQ(files.Log().size(), 1u);
            EXPECT_EQ(files.Log()[0].caption, "Open ADIF File");  // cancelled: nothing more
        } else {
            EXPECT_TRUE(files.Log().empty());
        }
        // Destroys the windows so the next pass starts from an empty registry.
        windows.DestroyAll();
    }
}
