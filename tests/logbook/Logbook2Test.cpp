/*
 * Tests the multi-page logbook window: creating and naming logs, the caption, tab and status
 * panels, switching pages while an entry is pending, tracker assignment files, the import frame,
 * column layout and settings persistence, date formats, reopening logs at start, and the user's
 * captions. Each test builds the window with the fixture's Make. The fixture's files and script
 * queues answer file dialogs and message boxes in order, and their logs are then checked. Tab
 * indexes count from 0 while Frame numbers count from 1, so tab 0 shows frame 1 and SelectPage(5)
 * selects frame 6. Tests that share the window registry or the first-paint hold undo them before
 * they end.
 */
#include "tests/logbook/LogbookFixture.h"
#include "tests/logbook/LogTestSupport.h"

#include "core/AfterFirstPaint.h"
#include "core/CommandCodes.h"
#include "core/GetCall.h"
#include "core/UserConfig.h"
#include "core/WindowRegistry.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/Logbook2Status.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "tests/support/NotAFile.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace vexta::test {
namespace {

// The fixture as it is: every test here builds its own window with Make.
class Logbook2Test : public LogbookFixture {};

// Writes count lines "tracker1.db", "tracker2.db", and so on. An assertion failure here leaves
// only this helper, not the calling test.
void WriteLines(const QString& fileName, int count)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&file);
    for (int i = 1; i <= count; ++i)
        out << "tracker" << i << ".db\n";
}

// Records every OpenTrackerFile call in order and counts the calls to CloseAllTrackers;
// TrackerFileName always returns an empty name.
class TRecordingLogTrackers : public ILogbookTrackers {
public:
    void OpenTrackerFile(int tracker, const QString& fileName) override
    {
        opened.push_back({tracker, fileName});
    }
    void CloseAllTrackers() override { ++closed; }
    QString TrackerFileName(int) override { return {}; }
    std::vector<std::pair<int, QString>> opened;
    int closed = 0;
};

TEST_F(Logbook2Test, NewLogProposesLog10FileInLogsFolderAndAsksBeforeOverwriting)
{
    TLogbook2& lb = Make();
    // New Logbook: the name dialog, answered while it runs.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TGetCall*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Create new log");
        dialog->Entry()->setText("K1ABC");
        dialog->accept();
    });
    // The proposed path is "Log10_" plus the typed name plus ".db", in the logs folder.
    const QString path = Folders.LogsDir + "/Log10_K1ABC.db";
    files.Answer(path);
    lb.ExecuteCode(cmd::NewLog);
    ASSERT_EQ(files.Log().size(), 1u);
    EXPECT_TRUE(files.Log()[0].save);
    EXPECT_EQ(files.Log()[0].caption, "Create New Log File");
    EXPECT_EQ(files.Log()[0].preset, path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(lb.isVisible());
    // The first page's log is stored under section "Logbook1".
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("Logbook1", "Tablename", ""), path);

    // The same name again: the overwrite question; No keeps the log and its QSOs.
    ASSERT_TRUE(lb.AddQsoRecord(MakeQso("W1AW", QDate(2024, 5, 1))));
    files.Answer(path);
    script.Answer(mrNo);
    // "K1ABC.txt" is proposed as Log10_K1ABC.db, the same path as before, so the overwrite
    // question is asked.
    EXPECT_FALSE(lb.NewLogFile("K1ABC.txt"));
    EXPECT_EQ(files.Log().back().preset, path);  // any extension given is replaced
    EXPECT_EQ(script.LastText(), "Log file already exists. Overwriting will delete all existing data. OVERWRITE?");
    // No leaves the existing log and its one QSO in place.
    EXPECT_EQ(lb.CurrentFrame().GetRecordCount(), 1);
    // Yes overwrites.
    files.Answer(path);
    script.Answer(mrYes);
    EXPECT_TRUE(lb.NewLogFile("K1ABC"));
    EXPECT_EQ(lb.CurrentFrame().GetRecordCount(), 0);
}

TEST_F(Logbook2Test, NewLogNameWithPathOrControlCharactersIsRefusedBeforeAnyDialog)
{
    TLogbook2& lb = Make();
    // Each name holds a path separator, a double dot or a control character.
    for (const QString& name : QStringList{"../evil", "a/b", "a\\b", "x..y", "tab\there"}) {
        script.Clear();
        EXPECT_FALSE(lb.NewLogFile(name)) << name.toStdString();
        EXPECT_TRUE(script.LastText().contains("cannot be a log name")) << name.toStdString();
    }
    // Every name was refused before the file dialog, so the dialog never opened.
    EXPECT_TRUE(files.Log().empty());
}

TEST_F(Logbook2Test, CaptionTabAndStatusPanelsFollowTheLog)
{
    TLogbook2& lb = Make();
    EXPECT_EQ(lb.windowTitle(), "Logbook   No log open   <Ctrl-L>");
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::State), "Inactive");
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::Log), "Log: ");
    EXPECT_EQ(lb.Tabs()->tabText(0), " No log open ");

    const QString path = NewLog("W1AW");
    AddThree();
    EXPECT_EQ(lb.windowTitle(), "Logbook   Log10_W1AW   <Ctrl-L>");
    EXPECT_EQ(lb.Tabs()->tabText(0), " Log10_W1AW ");
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::State), "Browse");
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::Log), "Log: " + path);
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::Count), "Qsos: 3");
    // The grid shows the three QSOs AddThree added.
    EXPECT_EQ(lb.Grid()->model()->rowCount(), 3);

    // Append puts the table in insert state, which UpdateStatus shows as "Add Qso".
    lb.CurrentFrame().Log().Append();
    lb.UpdateStatus();
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::State), "Add Qso");
    lb.ExecuteCode(cmd::CancelEntry);  // cancel the pending entry
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::State), "Browse");

    lb.ExecuteCode(cmd::Radio2Current);
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::Radio), "Radio 2");
    lb.ExecuteCode(cmd::Radio1Current);
    EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::Radio), "Radio 1");
}

TEST_F(Logbook2Test, PageSwitchWithPendingEntryAsksAndNoKeepsPageAndEntry)
{
    TLogbook2& lb = Make();
    NewLog("P1");
    AddThree();
    lb.CurrentFrame().Log().Append();

    script.Answer(mrNo);
    // Tab 1 is frame 2. No keeps frame 1 in front, and its pending insert stays.
    lb.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(script.LastText(), "Changing pages will cancel your new Qso Proceed?");
    EXPECT_EQ(script.Log().back().dlgType, mtWarning);
    EXPECT_EQ(lb.Tabs()->currentIndex(), 0);
    EXPECT_EQ(lb.Pages().CurrentFrame(), 1);
    EXPECT_EQ(lb.Pages().Frame(1).Log().State(), dsInsert);

    lb.CurrentFrame().Log().Cancel();
    // The edit state gives the "Qso editing" wording of the question.
    lb.CurrentFrame().Log().Edit();
    script.Answer(mrYes);
    lb.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(script.LastText(), "Changing pages will cancel your Qso editing Proceed?");
    // Yes cancels the edit and shows frame 2, which has no log open, so the caption says so.
    EXPECT_EQ(lb.Pages().CurrentFrame(), 2);
    EXPECT_EQ(lb.Pages().Frame(1).Log().State(), dsBrowse);
    EXPECT_EQ(lb.windowTitle(), "Logbook   No log open   <Ctrl-L>");

    // Without a pending entry the page changes without a question.
    script.Clear();
    // Back on tab 0 no entry is pending, so nothing is asked and the three rows show again.
    lb.Tabs()->setCurrentIndex(0);
    EXPECT_EQ(script.Count(), 0);
    EXPECT_EQ(lb.Grid()->model()->rowCount(), 3);
}

TEST_F(Logbook2Test, TrackerAssignmentOpensEightTablesOnlyFromANineLineFile)
{
    TLogbook2& lb = Make();
    TRecordingLogTrackers trackers;
    lb.SetTrackers(&trackers);
    NewLog("TRK");
    const QString trk = Folders.LogsDir + "/Log10_TRK.trk";

    lb.LoadTrackerAssignment();  // no file: the trackers open now stay as they are
    EXPECT_EQ(trackers.closed, 0);
    EXPECT_TRUE(trackers.opened.empty());

    WriteLines(trk, 8);
    lb.ExecuteCode(cmd::LoadTrackerAssignment);
    // A file of 8 lines closes all trackers but opens none.
    EXPECT_EQ(trackers.closed, 1);
    EXPECT_TRUE(trackers.opened.empty());

    WriteLines(trk, 9);
    lb.ExecuteCode(cmd::LoadTrackerAssignment);
    // The 9-line load opens trackers without another call to CloseAllTrackers.
    EXPECT_EQ(trackers.closed, 1);
    // The lines go to trackers in a fixed order in which the third line goes to tracker 5. Only
    // eight of the nine lines are opened.
    const std::vector<std::pair<int, QString>> expected = {
        {0, "tracker1.db"}, {1, "tracker2.db"}, {5, "tracker3.db"}, {2, "tracker4.db"},
        {3, "tracker5.db"}, {4, "tracker6.db"}, {6, "tracker7.db"}, {7, "tracker8.db"}};
    EXPECT_EQ(trackers.opened, expected);
}

TEST_F(Logbook2Test, AFifoOrAFolderInPlaceOfALogsListsIsNeverOpened)
{
    TLogbook2& lb = Make();
    TRecordingLogTrackers trackers;
    lb.SetTrackers(&trackers);
    NewLog("TRK");
    // Each entry names a reader, the path it reads, and an action that checks nothing was taken
    // when that path is not a regular file.
    ExpectNoReaderTakesANonFile({
        {"the tracker assignment", Folders.LogsDir + "/Log10_TRK.trk",
         [&] {
             lb.ExecuteCode(cmd::LoadTrackerAssignment);
             EXPECT_TRUE(trackers.opened.empty());
             return QString();
         },
         false},
        {"the IOTA list", ResolveInProgramDir("Iota.lst"),
         [&] {
             // The IOTA list must keep its item count when its file is not a regular file.
             const int before = lb.EntryPanel()->IotaList()->count();
             lb.EntryPanel()->LoadIotaList(ResolveInProgramDir("Iota.lst"));
             EXPECT_EQ(lb.EntryPanel()->IotaList()->count(), before);
             return QString();
         },
         false},
    });
}

TEST_F(Logbook2Test, ImportLogOnPageSixAsksBeforeClosingTheLogThere)
{
    TLogbook2& lb = Make();
    // SelectPage(5) is frame 6, the frame used for importing.
    lb.SelectPage(5);
    const QString old = NewLog("OLD6");
    lb.SelectPage(0);

    script.Answer(mrNo);
    // No refuses the import: the question comes first, then a message that importing cannot go
    // ahead.
    EXPECT_FALSE(lb.CreateImportLog("IMPORT"));
    ASSERT_GE(script.Count(), 2);
    EXPECT_EQ(script.Log()[size_t(script.Count() - 2)].text,
              "Vexta uses Log frame 6 for importing operations.\nLog Log10_OLD6 is currently open in that "
              "frame.\nIs it OK to close this log?");
    EXPECT_EQ(script.LastText(), "Importing cannot be performed while a log is open in frame 6");
    // The old log stays open in frame 6 and the front tab does not change.
    EXPECT_TRUE(lb.Pages().Frame(6).Log().Active());
    EXPECT_EQ(lb.Tabs()->currentIndex(), 0);

    script.Answer(mrYes);
    const QString path = Folders.LogsDir + "/Log10_IMPORT.db";
    files.Answer(path);
    // Yes closes OLD6, creates the import log in frame 6 and brings tab 5 to the front.
    EXPECT_TRUE(lb.CreateImportLog("IMPORT"));
    EXPECT_EQ(lb.Tabs()->currentIndex(), 5);
    EXPECT_EQ(lb.Pages().CurrentFrame(), 6);
    EXPECT_EQ(lb.Pages().Frame(6).GetTableName(), path);
    // Closing the old log leaves its file on disk.
    EXPECT_TRUE(QFile::exists(old));
}

TEST_F(Logbook2Test, ColumnLayoutIsSavedAndRestored)
{
    {
        TLogbook2& lb = Make();
        TGridColumns& columns = lb.Columns();
        // The default layout has 39 columns.
        ASSERT_EQ(columns.Count(), 39);
        EXPECT_EQ(columns.Column(0).FieldName, "Date");
        EXPECT_EQ(columns.Column(8).Title, "QS");
        EXPECT_EQ(columns.Column(8).Alignment, Qt::AlignHCenter);
        EXPECT_EQ(columns.Column(38).FieldName, "PropMode");
        // The user drags "Call" to the front; the move is saved at once.
        QHeaderView* header = lb.Grid()->horizontalHeader();
        // Drags column 2, Call, to the front. The collection is reordered and the header goes back
        // to its own order, so visual and logical indexes agree again.
        header->moveSection(2, 0);
        EXPECT_EQ(columns.Column(0).FieldName, "Call");
        EXPECT_EQ(header->visualIndex(0), 0);  // the header stays in the collection's order
        ASSERT_TRUE(QFile::exists(TLogbook2::ColumnsFileName()));
        columns.SetVisible(columns.IndexOfField("Power"), false);
        columns.SetTitle(columns.IndexOfField("Name"), "Op Name");
        columns.SetWidth(columns.IndexOfField("Name"), 123);
        columns.SetAlignment(columns.IndexOfField("Freq"), Qt::AlignRight);
        lb.SaveSettings();
    }
    // A new window reads the layout file written above.
    TLogbook2& lb = Make();
    const TGridColumns& columns = lb.Columns();
    EXPECT_EQ(columns.Column(0).FieldName, "Call");
    EXPECT_EQ(columns.Column(1).FieldName, "Date");
    const int power = columns.IndexOfField("Power");
    EXPECT_FALSE(columns.Column(power).Visible);
    EXPECT_TRUE(lb.Grid()->isColumnHidden(power));
    const int name = columns.IndexOfField("Name");
    EXPECT_EQ(columns.Column(name).Title, "Op Name");
    EXPECT_EQ(columns.Column(name).Width, 123);
    EXPECT_EQ(lb.Grid()->model()->headerData(name, Qt::Horizontal).toString(), "Op Name");
    EXPECT_EQ(columns.Column(columns.IndexOfField("Freq")).Alignment, Qt::AlignRight);
}

TEST_F(Logbook2Test, SettingsAreReadAtCreationButWrittenOnlyWhileRunning)
{
    {
        TIniFile ini(SettingsFileName());
        ini.WriteBool("Logbook", "AtlasCQ", true);
        ini.WriteBool("Logbook", "AtlasITU", true);
        ini.WriteBool("Logbook", "AutoBand", true);
    }
    // While AppRunning is false, the settings are read but SaveSettings writes nothing: the file
    // stays byte for byte the same.
    AppRunning = false;
    const QString before = [] {
        QFile f(SettingsFileName());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }();
    TLogbook2& lb = Make();
    EXPECT_EQ(lb.GetAtlasZoneMode(), 2);
    EXPECT_TRUE(lb.OptionAction(TLogbook2Pages::AutoBand)->isChecked());
    EXPECT_TRUE(lb.Action(cmd::logbook::ItuZones)->isChecked());
    lb.SaveSettings();
    QFile f(SettingsFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), before);
    f.close();

    AppRunning = true;
    lb.ExecuteCode(cmd::OptionAutoDateTime);  // AutoDateTime: toggled, not saved
    EXPECT_TRUE(lb.Pages().Option(TLogbook2Pages::AutoDateTime));
    EXPECT_FALSE(TIniFile(SettingsFileName()).ReadBool("Logbook", "AutoDateTime", false));
    lb.ExecuteCode(cmd::OptionDefaultPower);  // DefaultPower: toggled and saved, with the unsaved one
    TIniFile ini(SettingsFileName());
    EXPECT_TRUE(ini.ReadBool("Logbook", "DefaultPower", false));
    EXPECT_TRUE(ini.ReadBool("Logbook", "AutoDateTime", false));
    EXPECT_TRUE(lb.OptionAction(TLogbook2Pages::DefaultPower)->isChecked());
    // The first tab is saved as CurrentPage 0.
    EXPECT_EQ(ini.ReadInteger("Logbook", "CurrentPage", -1), 0);
}

TEST_F(Logbook2Test, ANewDateFormatShowsAtOnceOnEveryPageAndInLogsOpenedLater)
{
    TLogbook2& lb = Make();
    QString format = "MM/dd/yyyy";
    // The link reads the local format, so changing it and sending DateFormatChanged is enough to
    // switch formats.
    lb.SetSettingsLinks({.DateFormat = [&] { return format; }});
    lb.ExecuteCode(cmd::DateFormatChanged);
    NewLog("ONE");
    AddThree();
    lb.SelectPage(1);
    NewLog("TWO");
    ASSERT_TRUE(lb.AddQsoRecord(MakeQso("K2AA", QDate(2024, 3, 5))));
    lb.SelectPage(0);
    lb.show();
    // The first row's date as the grid of the page in front shows it.
    auto gridDate = [&] {
        QAbstractItemModel* model = lb.Grid()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == "Date")
                return model->data(model->index(0, c)).toString();
        return QString("<no Date column>");
    };
    // AddThree's first QSO is 10 January 2024.
    EXPECT_EQ(gridDate(), "01/10/2024");

    format = "dd.MM.yyyy";
    lb.ExecuteCode(cmd::DateFormatChanged);
    EXPECT_EQ(gridDate(), "10.01.2024");
    // A longer format widens the Date column to show the widest date whole.
    format = "dd-MMM-yyyy";
    lb.ExecuteCode(cmd::DateFormatChanged);
    const int dateColumn = lb.Columns().IndexOfField("Date");
    ASSERT_GE(dateColumn, 0);
    // The column is at least as wide as the widest date in this format.
    EXPECT_GE(lb.Grid()->columnWidth(dateColumn), lb.Grid()->fontMetrics().horizontalAdvance("28-Dec-2000"));
    // And a portable call shows whole in the Call column.
    EXPECT_GE(lb.Grid()->columnWidth(lb.Columns().IndexOfField("Call")),
              lb.Grid()->fontMetrics().horizontalAdvance("VE3ABC/W2"));
    format = "dd.MM.yyyy";
    lb.ExecuteCode(cmd::DateFormatChanged);
    EXPECT_EQ(lb.EntryPanel()->DateLabel()->text(), "dd.MM.yyyy");
    // The entry's date field shows the current record in it too, and takes a date typed in it.
    EXPECT_EQ(lb.EntryPanel()->Edit("Date")->text(), "01.02.2024");
    lb.SelectPage(1);
    EXPECT_EQ(gridDate(), "05.03.2024");
    lb.SelectPage(2);
    NewLog("THREE");
    ASSERT_TRUE(lb.AddQsoRecord(MakeQso("K3BB", QDate(2024, 12, 31))));
    // A log opened after the change uses the new format at once.
    EXPECT_EQ(gridDate(), "31.12.2024");
    TTable& three = lb.CurrentFrame().Log();
    three.Edit();
    // The text is read with the dd.MM.yyyy format, so this is 24 December.
    three.FieldByName("Date").SetText("24.12.2024");
    three.Post();
    EXPECT_EQ(three.FieldByName("Date").AsDate(), QDate(2024, 12, 24));
}

TEST_F(Logbook2Test, LogsReopenOnTheirPagesAndOneFileIsNeverOpenOnTwoPages)
{
    QString path;
    {
        TLogbook2& lb = Make();
        lb.SelectPage(2);
        path = NewLog("THREE");
        AddThree();
        // The same file on another page is refused and says where it is open.
        lb.SelectPage(0);
        files.Answer(path);
        lb.ExecuteCode(cmd::OpenLog);
        // SelectPage(2) put the log in frame 3, reported as page 3.
        EXPECT_EQ(script.LastText(), "Log Log10_THREE.db is already open on page 3");
        // Frame 1, the page in front, stays without a log.
        EXPECT_FALSE(lb.Pages().Frame(1).Log().Active());
        lb.close();
    }
    TLogbook2& lb = Make();
    // The log reopens in frame 3 with its 3 records.
    EXPECT_TRUE(lb.Pages().Frame(3).Log().Active());
    EXPECT_EQ(lb.Pages().Frame(3).GetRecordCount(), 3);
    EXPECT_EQ(lb.Pages().CurrentFrame(), 1);  // always starts on page 1
}

TEST_F(Logbook2Test, ALogThatFailsToOpenKeepsThePageSetting)
{
    const QString missing = Folders.LogsDir + "/Log10_GONE.db";
    // "Logbook2" is the setting of frame 2.
    TIniFile(SettingsFileName()).WriteString("Logbook2", "Tablename", missing);
    TLogbook2& lb = Make();
    EXPECT_FALSE(lb.Pages().Frame(2).Log().Active());
    lb.SaveSettings();
    // A log that failed to open keeps its path in the page's setting after a save.
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("Logbook2", "Tablename", ""), missing);

    // An open that fails says so and still keeps the page's setting.
    lb.SelectPage(1);
    files.Answer(Folders.LogsDir + "/Log10_NOTHERE.db");
    lb.ExecuteCode(cmd::OpenLog);
    EXPECT_EQ(script.LastText(), "Unable to open " + Folders.LogsDir + "/Log10_NOTHERE.db");
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("Logbook2", "Tablename", ""), missing);

    // Closing the page on purpose clears it.
    lb.ExecuteCode(cmd::CloseLog);
    // A deliberate close empties the setting.
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("Logbook2", "Tablename", "x"), "");
}

TEST_F(Logbook2Test, AtStartUpADamagedLogIsSaidAndClosedBeforeTheLogbookShows)
{
    const QString path = Folders.LogsDir + "/Log10_DAMAGED.db";
    MakeLogDamagedBeyondItsOpen(path);
    TIniFile ini(SettingsFileName());
    ini.WriteString("Logbook1", "Tablename", path);
    ini.WriteBool("Logbook", "Visible", true);
    // Holds the check until the first paint, so it cannot run while the window is being made.
    HoldUntilFirstPaint();
    TLogbook2& lb = Make();
    EXPECT_EQ(script.Count(), 0);  // the check runs while the other windows are made
    // RestoreVisibility shows the window because Visible was set; the damage message comes with
    // it.
    lb.RestoreVisibility();
    EXPECT_TRUE(lb.isVisible());
    EXPECT_FALSE(lb.Pages().Frame(1).Log().Active());
    EXPECT_TRUE(script.LastText().startsWith("Unable to open " + path + "\n" + path + " is damaged"))
        << script.LastText().toStdString();
    // Releases the first-paint hold so other tests are not affected.
    DropAfterFirstPaint();
}

TEST_F(Logbook2Test, QueryCloseLogAsksBeforeClosing)
{
    TLogbook2& lb = Make();
    NewLog("QC");
    script.Answer(mrNo);
    EXPECT_FALSE(lb.QueryCloseLog());
    // The question names the log without its folder or extension.
    EXPECT_EQ(script.LastText(), "OK to close Log10_QC");
    EXPECT_TRUE(lb.CurrentFrame().Log().Active());
    script.Answer(mrYes);
    EXPECT_TRUE(lb.QueryCloseLog());
    EXPECT_FALSE(lb.CurrentFrame().Log().Active());
    script.Clear();
    // With no log open, closing needs no question and returns true.
    EXPECT_TRUE(lb.QueryCloseLog());  // nothing open: no question
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(Logbook2Test, UserCaptionsRenameUserBandsModesAndSearchItemsOnly)
{
    TLogbook2& lb = Make();
    QStringList items{"Net A", "Net B"};
    // The fixture's ConfigList returns these captions; GroupItems[0] points at items.
    lb.SetSettingsLinks({.ConfigList = [&items] {
        TConfigList c;
        c.UserBands = {"UB1", "UB2", "UB3", "UB4", "UB5"};
        c.UserModes = {"UM1", "UM2", "UM3", "UM4", "UM5"};
        c.UserFields = {"Member", "F2", "F3", "F4", "F5"};
        c.Groups = {"Nets", "G2", "G3"};
        c.Boxes[0] = "Paper QSL";
        c.GroupItems[0] = &items;
        c.QslNoteField = 6;
        return c;
    }});
    lb.ExecuteCode(cmd::UserConfigChanged);
    TLogbook2EntryPanel* entry = lb.EntryPanel();
    // User bands fill indexes 22 to 26, between SAT at 21 and SWL at 27.
    EXPECT_EQ(entry->BandList()->itemText(22), "UB1");
    EXPECT_EQ(entry->BandList()->itemText(26), "UB5");
    EXPECT_EQ(entry->BandList()->itemText(27), "SWL");
    EXPECT_EQ(entry->BandList()->itemText(21), "SAT");
    EXPECT_EQ(entry->ModeList()->itemText(28), "SSTV");
    // The user modes start at 29, right after SSTV at 28.
    EXPECT_EQ(entry->ModeList()->itemText(29), "UM1");
    EXPECT_EQ(entry->UserFieldLabel(1), "Member");
    // User field 1 offers the items of the first group.
    EXPECT_EQ(entry->OptionItems(1), items);
    EXPECT_EQ(lb.Action(cmd::SearchUserField1)->text(), "By User Field &1 - Member");
    EXPECT_EQ(lb.Pages().QslNoteField(), 6);
    // Band code 30 is named after the first user band.
    EXPECT_EQ(entry->UserBandName(30), "UB1");
}

// At start the user configuration is made after the logbook and says UserConfigChanged while it is being
// made, before the registry holds it: the captions a user gave still reach the logbook.
TEST_F(Logbook2Test, UserCaptionsSavedBeforeAStartShowAfterIt)
{
    {
        TIniFile ini(SettingsFileName());
        ini.WriteString("UserConfig", "Box1", "Paper QSL");
        ini.WriteString("UserConfig", "UserField1", "Member");
        ini.WriteInteger("UserConfig", "QslNoteField", 6);
    }
    TLogbook2& lb = Make();
    // The logbook is registered so the user configuration can reach it while it is being made.
    Windows().Adopt(TWindowId::Logbook2, &lb);
    Windows().SetCreator(TWindowId::UserConfig, [] { return std::make_unique<TUserConfig>(); });
    Windows().Create(TWindowId::UserConfig);
    // Delivers the queued change notice to the logbook.
    QCoreApplication::processEvents();
    TLogbook2EntryPanel* entry = lb.EntryPanel();
    EXPECT_EQ(entry->OptionBox(1)->text(), "Paper QSL");
    EXPECT_EQ(entry->UserFieldLabel(1), "Member");
    EXPECT_EQ(lb.Action(cmd::SearchUserField1)->text(), "By User Field &1 - Member");
    EXPECT_EQ(lb.Pages().QslNoteField(), 6);
    // The registry entries are removed so later tests do not reach this window or the creator.
    Windows().Adopt(TWindowId::UserConfig, nullptr);
    Windows().SetCreator(TWindowId::UserConfig, {});
    Windows().Adopt(TWindowId::Logbook2, nullptr);
}

TEST_F(Logbook2Test, LaterCommandsSayNothingHappensUntilAHandlerIsInstalled)
{
    TLogbook2& lb = Make();
    lb.Action(cmd::logbook::PrintLog)->trigger();  // "&Print Log"
    EXPECT_EQ(script.LastText(), "\"Print Log\" is not available in this version: nothing was done.");
    int printed = 0;
    // The installed handler replaces the "not available" message.
    lb.InstallCommand(cmd::logbook::PrintLog, [&printed] { ++printed; });
    script.Clear();
    lb.Action(cmd::logbook::PrintLog)->trigger();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(script.Count(), 0);
    // Codes of the control panel go to it and come back on the broadcast.
    lb.Action(cmd::ShowBandMap)->trigger();
    // The code goes out on the bus and raises no message.
    EXPECT_EQ(bus.codes.back(), cmd::ShowBandMap);
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(Logbook2Test, PinCommandsSayTheMapIsNotAvailableWhileNoMapRuns)
{
    // Fake map that records each loaded pin file as "file name:kind" and counts the clears.
    struct TPins : IAtlasPins {
        QStringList loaded;
        int cleared = 0;
        void LoadPinFile(const QString& file, int kind) override
        {
            loaded << QFileInfo(file).fileName() + ":" + QString::number(kind);
        }
        void ClearPins() override { ++cleared; }
    } pins;
    TLogbook2& lb = Make();
    lb.SetAtlasPins(&pins);
    NewLog("PINS");
    // With no map running, every pin command only explains itself.
    AtlasActive = false;
    for (int code : {cmd::logbook::ShowWorkedPins, cmd::logbook::ShowQslConfirmedPins,
                     cmd::logbook::ShowLotwConfirmedPins, cmd::logbook::ShowAllConfirmedPins, cmd::logbook::ResetPins})
        lb.Action(code)->trigger();
    // One message for each of the five commands.
    ASSERT_EQ(script.Count(), 5);
    EXPECT_EQ(script.Texts()[0], "\"Show Worked Pins\" is not available: DX Atlas, the map that shows the pins, is "
                                 "not on this system. Build Pin List still writes the pin lists (.wkd, .qsl, .ltw, "
                                 ".cfm) beside the log.");
    EXPECT_TRUE(script.Texts()[4].startsWith("\"Reset Pins\" is not available"));
    EXPECT_TRUE(pins.loaded.isEmpty());
    EXPECT_EQ(pins.cleared, 0);
    // A map that runs takes them.
    AtlasActive = true;
    lb.Action(cmd::logbook::ShowWorkedPins)->trigger();
    lb.Action(cmd::logbook::ShowAllConfirmedPins)->trigger();
    lb.Action(cmd::logbook::ResetPins)->trigger();
    AtlasActive = false;
    // The worked list is loaded with kind 1 and the confirmed list (.cfm) with kind 2. Reset
    // clears the pins once.
    EXPECT_EQ(pins.loaded, (QStringList{"Log10_PINS.wkd:1", "Log10_PINS.cfm:2"}));
    EXPECT_EQ(pins.cleared, 1);
    // With the map running, none of the three commands added a message.
    EXPECT_EQ(script.Count(), 5);
}

TEST_F(Logbook2Test, StandardEditKeysStayWithTheFocusedTextField)
{
    TLogbook2& lb = Make();
    NewLog("KEYS");
    AddThree();
    lb.show();
    lb.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lb));
    // One QSO matches, so the log is filtered.
    ASSERT_EQ(lb.ApplyFilter("Call = 'K1ABC'"), 1);

    QLineEdit* call = lb.EntryPanel()->CallEdit();
    call->setText("DL1XYZ");
    call->setFocus();
    call->selectAll();
    QTest::keyClick(call, Qt::Key_X, Qt::ControlModifier);  // cut, not "Clear search"
    EXPECT_EQ(call->text(), "");
    // Cut in the call field left the search filter on.
    EXPECT_TRUE(lb.CurrentFrame().Log().Filtered());

    lb.Grid()->setFocus();
    // In the grid the same key clears the search, which removes the filter.
    QTest::keyClick(lb.Grid(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(lb.CurrentFrame().Log().Filtered());
}

}  // namespace
}  // namespace vexta::test

namespace vexta::test {
namespace {

TEST_F(Logbook2Test, GridRowAndCurrentRecordFollowEachOther)
{
    TLogbook2& lb = Make();
    NewLog("ROWS");
    AddThree();
    TTable& log = lb.CurrentFrame().Log();
    // Selecting grid row 0 makes record 1 current, and the entry shows its call.
    lb.Grid()->selectRow(0);
    EXPECT_EQ(log.RecNo(), 1);
    EXPECT_EQ(lb.GetEntryCall(), "K1ABC");
    log.Last();
    // Moving to the last record moves the grid to row 2.
    EXPECT_EQ(lb.Grid()->currentIndex().row(), 2);
    EXPECT_EQ(lb.GetEntryCall(), "JA1AAA");
    lb.EntryPanel()->CallEdit()->setText("DL1ABC");
    EXPECT_EQ(lb.GetEntryCall(), "DL1ABC");  // the typed call wins

    // Delete in the grid deletes the selected QSO after asking.
    script.Answer(mrNo);
    // Delete in the grid asks first; No keeps all three QSOs.
    QTest::keyClick(lb.Grid(), Qt::Key_Delete);
    EXPECT_EQ(script.LastText(), "Are you sure you want to delete this QSO?");
    EXPECT_EQ(log.RecordCount(), 3);
    script.Answer(mrYes);
    QTest::keyClick(lb.Grid(), Qt::Key_Delete);
    EXPECT_EQ(log.RecordCount(), 2);
}

TEST(LogbookRegistry, TheLogbookTakesItsSlotInTheRegistry)
{
    // The logbook needs the data folders before it is made.
    ASSERT_TRUE(InitDataFolders());
    TWindowRegistry windows;
    RegisterLogbook(windows);
    windows.Create(TWindowId::Logbook2);
    EXPECT_FALSE(windows.IsStandIn(TWindowId::Logbook2));
    auto* facade = windows.As<ILogbookFacade>(TWindowId::Logbook2);
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->GetEntryCall(), "");
    EXPECT_EQ(windows.Form(TWindowId::Logbook2)->windowTitle(), "Logbook   No log open   <Ctrl-L>");
    // Destroys every window the registry made, before the registry itself goes out of scope.
    windows.DestroyAll();
}

}  // namespace
}  // namespace vexta::test
