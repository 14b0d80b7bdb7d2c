// The trackers window with the logbook: the calls by tracker index, the ".trk" assignment the logbook
// reads, rebuilding from a real log with the error list, resets, manual entry, and a QSO saved in the
// logbook that changes a tracker's status.
#include "tests/logbook/LogbookFixture.h"

#include "core/AppState.h"
#include "core/AutoCreate.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/DBGridOD.h"
#include "core/SuppliedData.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/LogbookQsl.h"
#include "tests/logbook/LogTestSupport.h"
#include "tests/support/CountryServices.h"
#include "trackers/AssignTrackers.h"
#include "trackers/DBBar.h"
#include "trackers/TrackerPage.h"
#include "trackers/Trackers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace vexta::test {
namespace {

// Band and mode codes passed unchanged to GetStatus and MergeQso; QSOs typed in on 20 m CW are
// read back with them.
constexpr int kWindow20m = 8, kWindowCw = 1;

class TrackersWindow : public LogbookFixture {
protected:
    // Each test gets a fresh trackers window whose progress goes to the fake and whose error
    // viewer stores the title, file and lines in the fields below, so tests can check what would
    // be shown.
    void SetUp() override
    {
        LogbookFixture::SetUp();
        trackers = std::make_unique<TTrackers>();
        trackers->SetProgressFactory(&progress);
        trackers->SetErrorViewer([this](const QString& title, const QString& file, const QStringList& lines) {
            viewedTitle = title;
            viewedFile = file;
            viewed = lines;
        });
    }
    void TearDown() override
    {
        // The logbook is destroyed first because it holds a raw pointer to the trackers window
        // through SetTrackers and SetEntryLinks.
        logbook.reset();
        trackers.reset();
        LogbookFixture::TearDown();
    }
    // The logbook wired to this trackers window, with a new log on its current page.
    TLogbook2& OpenLogbook()
    {
        TLogbook2& lb = Make();
        // The trackers are handed over twice, as the window to update and as the entry panel's
        // link. Each page's services then report progress to the fake, which the update-all test
        // counts. The log source lets the trackers read the current log, and NewLog("Home") opens
        // the log that the questions quote as Log10_Home.
        lb.SetTrackers(trackers.get());
        lb.SetEntryLinks({.Trackers = trackers.get()});
        InstallQslCommands(lb);
        for (int n = 1; n <= TLogbook2Pages::PageCount; ++n) {
            TLogServices s = lb.Pages().Frame(n).Services();
            s.Progress = &progress;
            lb.Pages().Frame(n).SetServices(s);
        }
        source = std::make_unique<TLogbookLogSource>(&lb);
        trackers->SetLogSource(source.get());
        NewLog("Home");
        return lb;
    }
    // A QSO typed into the logbook's entry panel on 20 m CW with its CQ zone, then Enter.
    void EnterQso(TLogbook2& lb, const QString& callText, const QString& zoneText)
    {
        for (int o = 0; o < TLogbook2Pages::OptionCount; ++o)
            lb.Pages().SetOption(o, false);
        // The window must be shown and active before keys are simulated; qWaitForWindowActive
        // fails the test if it never becomes active.
        lb.show();
        lb.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lb));
        // AddQso opens the entry panel; the Tab after the call leaves its field.
        lb.ExecuteCode(cmd::logbook::AddQso);
        TLogbook2EntryPanel& panel = *lb.EntryPanel();
        QLineEdit* call = panel.CallEdit();
        call->setFocus();
        QTest::keyClicks(call, callText);
        QTest::keyClick(call, Qt::Key_Tab);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand for the panel to act on.
        auto choose = [](QComboBox* list, const QString& item) {
            const int index = list->findText(item);
            ASSERT_GE(index, 0);
            list->setCurrentIndex(index);
            emit list->activated(index);
        };
        choose(panel.BandList(), "20");
        choose(panel.ModeList(), "CW");
        QLineEdit* zone = panel.Edit("CQ_Zone");
        ASSERT_NE(zone, nullptr);
        zone->setFocus();
        // selectAll makes the typed zone replace whatever the field already holds.
        zone->selectAll();
        QTest::keyClicks(zone, zoneText);
        QTest::mouseClick(panel.EnterButton(), Qt::LeftButton);
    }
    QString NewTracker(int index, const QString& log = QStringLiteral("Home"))
    {
        // Tracker files are named from the frame name, "6_" and the log name. files.Answer makes
        // the file dialog return that path, which is returned for .trk lines and later checks.
        const QString path = Folders.TrackersDir + "/" + trackers->Frame(index)->Name() + "6_" + log + ".db";
        files.Answer(path);
        EXPECT_TRUE(trackers->NewTrackerFile(index, log));
        return path;
    }
    static void WriteTrk(const QString& logPath, const QStringList& lines, const char* eol)
    {
        // The .trk file sits beside the log with the log's base name; eol lets a test write CR LF
        // or LF lines.
        QFile file(QFileInfo(logPath).path() + "/" + QFileInfo(logPath).completeBaseName() + ".trk");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write(line.toUtf8() + eol);
    }

    TFakeProgress progress;
    std::unique_ptr<TTrackers> trackers;
    std::unique_ptr<TLogbookLogSource> source;
    QString viewedTitle, viewedFile;
    QStringList viewed;
};

TEST_F(TrackersWindow, CallsByIndexAndTheirAnswersForAnIndexOutOfRange)
{
    NewTracker(tiZone);
    EXPECT_EQ(trackers->GetStatus(tiZone, "14", {}, kWindow20m, kWindowCw, 0), tsNeeded);
    EXPECT_EQ(trackers->GetStatus(tiZone | 0x80, "14", {}, kWindow20m, kWindowCw, 0), tsNeeded);  // bit 7 ignored
    // Index 9 lies past the trackers: GetStatus gives tsNotTracked, MergeQso returns 1 rather than
    // uqMerged, LocateEntity fails and the name is empty.
    EXPECT_EQ(trackers->GetStatus(9, "14", {}, kWindow20m, kWindowCw, 0), tsNotTracked);
    EXPECT_EQ(trackers->MergeQso(9, "14", {}, kWindow20m, kWindowCw, 'W', 1), 1);
    EXPECT_EQ(trackers->MergeQso(tiZone, "14", {}, kWindow20m, kWindowCw, 'W', 1), TTrackerFrame::uqMerged);
    EXPECT_EQ(trackers->GetStatus(tiZone, "14", {}, kWindow20m, kWindowCw, 0), tsWorked);
    EXPECT_FALSE(trackers->LocateEntity(9, "14", {}, 0));
    EXPECT_TRUE(trackers->IsTrackerOpen(tiZone, false));
    EXPECT_FALSE(trackers->IsTrackerOpen(tiGrid, true));
    EXPECT_TRUE(trackers->IsTrackerOpen(12, true));
    // GetTrackerName gives WPX in upper case where the frame's own name is Wpx.
    EXPECT_EQ(trackers->GetTrackerName(tiWpx), "WPX");
    EXPECT_EQ(trackers->GetTrackerName(9), "");
    EXPECT_EQ(trackers->TrackerTable(tiZone), &trackers->Frame(tiZone)->Table());
    // A tracker without a file has no table, so the result is null.
    EXPECT_EQ(trackers->TrackerTable(tiGrid), nullptr);
    // The page order differs from the index order.
    trackers->ShowTrackerPage(tiZone);
    // Zone sits on tab 3, titled Zones, whatever its index. The status text shows the file of the
    // tracker on the current page.
    EXPECT_EQ(trackers->Tabs()->currentIndex(), 3);
    EXPECT_EQ(trackers->Tabs()->tabText(3), "Zones");
    EXPECT_EQ(trackers->GetCurrentName(), "Zone");
    EXPECT_EQ(trackers->FileStatusText(), "File: " + trackers->Frame(tiZone)->TableName());
}

TEST_F(TrackersWindow, TheLogbookOpensTheTablesOfANineLineAssignment)
{
    OpenLogbook();
    const QString zone = NewTracker(tiZone);
    const QString grid = NewTracker(tiGrid);
    const QString wpx = NewTracker(tiWpx);
    // Three tracker files are created and then all closed, so only the assignment can reopen them.
    trackers->CloseAllTrackers();
    const QString log = logbook->CurrentFrame().Log().FilePath();
    // Written on another system: CR LF and Windows paths.
    const QString windowsGrid = "C:\\Vexta\\Trackers\\" + QFileInfo(grid).fileName().toUpper();
    WriteTrk(log, {"None", "None", windowsGrid, zone, wpx, "NONE", "None", "None", "C:\\Station.db"}, "\r\n");
    logbook->LoadTrackerAssignment();
    EXPECT_TRUE(trackers->IsTrackerOpen(tiGrid, false));
    EXPECT_TRUE(trackers->IsTrackerOpen(tiZone, false));
    EXPECT_TRUE(trackers->IsTrackerOpen(tiWpx, false));
    EXPECT_FALSE(trackers->IsTrackerOpen(tiDx, true));
    EXPECT_EQ(trackers->Frame(tiGrid)->TableName(), grid);
    EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
    // Assigned again (the next page change): what is open stays open, where it stood.
    ASSERT_TRUE(trackers->LocateEntity(tiZone, "14", {}, 0));
    logbook->LoadTrackerAssignment();
    EXPECT_EQ(trackers->Frame(tiZone)->Table().FieldByName("Country").AsString(), "14");
    // Eight lines are no assignment: every tracker closes.
    WriteTrk(log, {"None", "None", grid, zone, wpx, "None", "None", "None"}, "\n");
    logbook->LoadTrackerAssignment();
    // TrackerCount covers every index, and none may report open.
    for (int index = 0; index < TrackerCount; ++index)
        EXPECT_FALSE(trackers->IsTrackerOpen(index, true)) << index;
}

TEST_F(TrackersWindow, UpdateAllRebuildsTheOpenTrackersFromTheLogAndListsWhatItCouldNotFind)
{
    OpenLogbook();
    NewTracker(tiZone);
    NewTracker(tiState);
    NewTracker(tiWpx);
    // Three QSOs: K1ABC worked in zone 5 and NH, W6XYZ confirmed by card in zone 41, and JA1AAA
    // confirmed by LotW in zone 25. The zone list has no 41, which becomes the one error.
    TQsoData a = MakeQso("K1ABC", QDate(2024, 1, 10), "FN42", "NH", 291, "Hillsborough");
    a.CQ_Zone = "5";
    a.WPX = "K1";
    TQsoData b = MakeQso("W6XYZ", QDate(2024, 1, 11), "CM87", "CA", 291);
    b.CQ_Zone = "41";
    b.WPX = "W6";
    b.QRcvd = true;
    TQsoData c = MakeQso("JA1AAA", QDate(2024, 1, 12), "PM95", "", 339);
    c.CQ_Zone = "25";
    c.WPX = "JA1";
    c.LotwRcvd = true;
    for (const TQsoData& q : {a, b, c})
        ASSERT_TRUE(logbook->AddQsoRecord(q));
    // Answers are used in the order the questions come: update all first, then view the errors.
    script.Answer(mrYes);  // update all?
    script.Answer(mrYes);  // view the errors?
    trackers->ExecuteCode(cmd::trackers::UpdateAllTrackers);
    const auto texts = script.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].toStdString(), "Are you sure you want to update the data in all Trackers from Log Log10_Home?");
    EXPECT_EQ(texts[1].toStdString(), "1 errors occured. View errors now?");
    // The error viewer received the single line together with its title and file name.
    EXPECT_EQ(viewed, QStringList{"Zone not found: 41"});
    EXPECT_EQ(viewedTitle, "Tracker Errors");
    EXPECT_EQ(viewedFile, "TrackerErrors.lst");
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsWorked);
    EXPECT_EQ(trackers->GetStatus(tiZone, "25", {}, kWindow20m, kWindowCw, 0), tsConfirmedLotw);
    // The card gives CA tsConfirmedQsl and LotW gives zone 25 tsConfirmedLotw; Wpx gets one row
    // per distinct prefix, three in all.
    EXPECT_EQ(trackers->GetStatus(tiState, "CA", {}, kWindow20m, kWindowCw, 0), tsConfirmedQsl);
    EXPECT_EQ(trackers->GetStatus(tiState, "NH", {}, kWindow20m, kWindowCw, 0), tsWorked);
    EXPECT_EQ(trackers->Frame(tiWpx)->Table().RecordCount(), 3);
    // The closed trackers read nothing; one reading of the log served the open ones.
    EXPECT_FALSE(trackers->IsTrackerOpen(tiGrid, true));
    // The log is read once for all three open trackers, shown by a single progress run with this
    // message.
    EXPECT_EQ(std::count_if(progress.runs.begin(), progress.runs.end(),
                            [](const auto& run) { return run.message == "Trackers: Reading data from logbook"; }),
              1);
}

TEST_F(TrackersWindow, UpdatingTheCurrentTrackerAsksReportsAndNeedsALog)
{
    OpenLogbook();
    NewTracker(tiZone);
    trackers->ShowTrackerPage(tiZone);
    TQsoData a = MakeQso("K1ABC", QDate(2024, 1, 10));
    a.CQ_Zone = "5";
    ASSERT_TRUE(logbook->AddQsoRecord(a));
    // UpdateTracker acts on the tracker of the current page. Its question names the tracker and
    // the log, and success is reported afterwards.
    script.Answer(mrYes);
    trackers->ExecuteCode(cmd::trackers::UpdateTracker);
    EXPECT_EQ(script.Texts().at(0).toStdString(), "Update Zone Tracker from Log Log10_Home?");
    EXPECT_EQ(script.LastText(), "Zone Tracker updated successfully");
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsWorked);
    // Reset and update, answered No: nothing changes.
    script.Answer(mrNo);
    trackers->ExecuteCode(cmd::trackers::ResetAndUpdateTracker);
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsWorked);
    // Reset: every zone needed again.
    script.Answer(mrYes);
    trackers->ExecuteCode(cmd::trackers::ResetTracker);
    // Once the question is answered Yes, the reset shows nothing more, so the question is the last
    // text.
    EXPECT_EQ(script.LastText(), "Are you sure you want to reset the data in the Zone Tracker?");
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsNeeded);
    // No log open: the logbook says so and nothing is asked.
    logbook->Pages().CloseLog();
    script.Clear();
    trackers->ExecuteCode(cmd::trackers::UpdateTracker);
    EXPECT_EQ(script.Texts(), std::vector<QString>{"No log open"});
}

TEST_F(TrackersWindow, ResetAllAsksAtTheFirstTrackerThatFails)
{
    NewTracker(tiZone);
    NewTracker(tiWpx);
    // Zone gets a worked QSO so that a reset reaching it can be seen.
    trackers->Frame(tiZone)->UpdateQso("5", {}, kWindow20m, kWindowCw, 'W', 1);
    // Reset all starts with Dx, which has no file. Its error is acknowledged with Ok, and the
    // question to continue, answered No, stops the run before Zone.
    script.Answer(mrYes);  // reset all?
    script.Answer(mrOk);   // Dx has no table
    script.Answer(mrNo);   // continue? No.
    trackers->ExecuteCode(cmd::trackers::ResetAllTrackers);
    const auto texts = script.Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "Dx Tracker: No tracker file open");
    EXPECT_EQ(texts[2], "Error resetting Dx tracker. Continue?");
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsWorked);  // not reached
    // Answered Yes every time: the open ones are reset.
    script.Clear();
    // One Ok and one Yes for each tracker without a file, six here; the run then goes on and
    // resets the open ones.
    for (int closed = 0; closed < 6; ++closed) {
        script.Answer(mrOk);
        script.Answer(mrYes);
    }
    EXPECT_TRUE(trackers->ResetAllTrackers());
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsNeeded);
}

TEST_F(TrackersWindow, ALampShowsItsStatusOnceTheWindowShows)
{
    // The band pages are filled when a page first shows: a shown page's lamps are on screen at once,
    // coloured from the current record, and a page shown later gets its own.
    NewTracker(tiZone);
    NewTracker(tiDx);
    TTrackerFrame& zone = *trackers->Frame(tiZone);
    // Zone 7 has no QSO, so its lamp must show the needed colour.
    ASSERT_TRUE(zone.LocateEntity("7", {}, 0));
    trackers->ShowTrackerPage(tiZone);
    trackers->Form()->show();
    TDBBar* lamp = trackers->Page(tiZone)->Lamp(StatusFieldNumber(6, TrackerClassCw));
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_EQ(lamp->Color(), StatusColorNeeded);
    // So is the grid of its table, standing on the located entity.
    TDBGridOD* grid = trackers->Page(tiZone)->Grid();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->model()->rowCount(), zone.Table().RecordCount());
    // RecNo counts from 1 and grid rows from 0, hence the +1.
    EXPECT_EQ(grid->currentIndex().row() + 1, zone.Table().RecNo());
    // Dx was not shown before the window appeared; showing its page now must still give it visible
    // lamps and a filled grid.
    trackers->ShowTrackerPage(tiDx);
    TDBBar* dxLamp = trackers->Page(tiDx)->Lamp(StatusFieldNumber(6, TrackerClassCw));
    ASSERT_NE(dxLamp, nullptr);
    EXPECT_TRUE(dxLamp->isVisible());
    EXPECT_TRUE(trackers->Page(tiDx)->Grid()->isVisible());
    EXPECT_EQ(trackers->Page(tiDx)->Grid()->model()->rowCount(), trackers->Frame(tiDx)->Table().RecordCount());
}

TEST_F(TrackersWindow, TheDistanceToTheEntityShownCarriesItsUnit)
{
    NewTracker(tiZone);
    TTrackerFrame& zone = *trackers->Frame(tiZone);
    ASSERT_TRUE(zone.LocateEntity("25", {}, 0));
    trackers->ShowTrackerPage(tiZone);
    const bool running = AppRunning;
    AppRunning = true;  // the read-out follows the entities only in a running program
    zone.ShowEntityInfo();
    AppRunning = running;
    EXPECT_FALSE(trackers->HeadingText().isEmpty());
    // The distance must be a whole number starting with a digit from 1 to 9, then a space and mi.
    EXPECT_TRUE(QRegularExpression("^[1-9][0-9]* mi$").match(trackers->DistanceText()).hasMatch())
        << trackers->DistanceText().toStdString();
}

TEST_F(TrackersWindow, ManualEntryEditsALampOnAClick)
{
    NewTracker(tiZone);
    trackers->ShowTrackerPage(tiZone);
    TTrackerFrame& zone = *trackers->Frame(tiZone);
    ASSERT_TRUE(zone.LocateEntity("7", {}, 0));
    TDBBar* lamp = trackers->Page(tiZone)->Lamp(StatusFieldNumber(6, TrackerClassCw));
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->Color(), StatusColorNeeded);
    QTest::mouseClick(lamp, Qt::LeftButton);  // Auto: nothing
    EXPECT_EQ(zone.GetStatus("7", {}, kWindow20m, kWindowCw, 0), tsNeeded);
    // ManualEntry toggles between Manual and Auto; in Manual, a click on a needed lamp sets it
    // worked, both in the table and in the lamp's colour.
    trackers->ExecuteCode(cmd::trackers::ManualEntry);
    EXPECT_EQ(trackers->ModeStatusText(), "Manual");
    QTest::mouseClick(lamp, Qt::LeftButton);
    EXPECT_EQ(zone.GetStatus("7", {}, kWindow20m, kWindowCw, 0), tsWorked);
    EXPECT_EQ(lamp->Color(), StatusColorWorked);
    trackers->ExecuteCode(cmd::trackers::ManualEntry);
    EXPECT_EQ(trackers->ModeStatusText(), "Auto");
    // New colours reach every lamp.
    StatusColorWorked = QColor(1, 2, 3);
    // StatusColorsChanged carries the new global colour to every lamp already built.
    trackers->ExecuteCode(cmd::StatusColorsChanged);
    EXPECT_EQ(lamp->Color(), QColor(1, 2, 3));
    // The global is set back so that later tests see the worked colour they expect.
    StatusColorWorked = QColor(140, 198, 255);
}

TEST_F(TrackersWindow, TheNewBandModeRescanFillsAFreshCopyAndPutsItInPlace)
{
    TLogbook2& lb = OpenLogbook();
    ASSERT_TRUE(InstallSuppliedFile("CountryList.db"));
    auto countries = std::make_unique<TCountryInfo>();
    ASSERT_TRUE(countries->OpenTable("CountryList.db"));
    countries->InstallAsProgramService();
    const QString germany = "Fed. Rep. of Germany";
    const QString dxPath = NewTracker(tiDx);
    TTrackerFrame& dx = *trackers->Frame(tiDx);
    dx.UpdateQso("Japan", {}, kWindow20m, kWindowCw, 'C', 1);  // from an earlier log: gone after the rescan
    for (const char* call : {"DL1AAA", "DL2BBB"}) {
        TQsoData q = MakeQso(call, QDate(2024, 3, 1));
        q.Country = germany;
        ASSERT_TRUE(lb.AddQsoRecord(q));
    }
    // Reads NewBandMode of every log record, in log order.
    auto marks = [&] {
        std::vector<bool> flags;
        TTable& log = lb.CurrentFrame().Log();
        for (log.First(); !log.Eof(); log.Next())
            flags.push_back(log.FieldByName("NewBandMode").AsBoolean());
        return flags;
    };
    // Cancelled halfway: log and tracker as they were.
    TFakeProgress cancelling;
    // The fake cancels after one step; the rescan must then leave both the log marks and the
    // tracker as they were.
    cancelling.cancelAfter = 1;
    TLogServices s = lb.CurrentFrame().Services();
    s.Progress = &cancelling;
    lb.CurrentFrame().SetServices(s);
    lb.ExecuteCode(cmd::logbook::ResetNewBandModes);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false}));
    EXPECT_EQ(dx.GetStatus("Japan", {}, kWindow20m, kWindowCw, 0), tsConfirmedQsl);
    EXPECT_EQ(dx.GetStatus(germany, {}, kWindow20m, kWindowCw, 0), tsNeeded);
    // Complete: only the earlier QSO is new, and the copy is the tracker now.
    s.Progress = &progress;
    lb.CurrentFrame().SetServices(s);
    // Japan drops back to needed because only this log is scanned, and the temporary Dx_Rescan.db
    // is removed once the copy is in place.
    lb.ExecuteCode(cmd::logbook::ResetNewBandModes);
    EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
    EXPECT_EQ(dx.TableName(), dxPath);
    EXPECT_EQ(dx.GetStatus("Japan", {}, kWindow20m, kWindowCw, 0), tsNeeded);
    EXPECT_EQ(dx.GetStatus(germany, {}, kWindow20m, kWindowCw, 0), tsWorked);
    EXPECT_FALSE(QFile::exists(ProgramDir() + "/Dx_Rescan.db"));
    // Without a country list the reset fails instead of marking every QSO as not new.
    countries.reset();
    lb.ExecuteCode(cmd::logbook::ResetNewBandModes);
    EXPECT_EQ(script.LastText(), "Unable to reset Dx Tracker file");
    EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
    EXPECT_EQ(dx.GetStatus(germany, {}, kWindow20m, kWindowCw, 0), tsWorked);
}

TEST_F(TrackersWindow, AQsoSavedInTheLogbookChangesTheTrackersStatus)
{
    TLogbook2& lb = OpenLogbook();
    NewTracker(tiZone);
    NewTracker(tiWpx);
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsNeeded);
    // The QSO is typed through the entry panel and saved with Enter; it reaches the open Zone and
    // Wpx trackers with no update command.
    EnterQso(lb, "K1ABC", "5");
    ASSERT_EQ(lb.CurrentFrame().Log().RecordCount(), 1) << script.LastText().toStdString();
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsWorked);
    EXPECT_EQ(trackers->GetStatus(tiWpx, "K1", {}, kWindow20m, kWindowCw, 0), tsWorked);
    // Wpx had no rows, and saving adds the K1 row.
    EXPECT_EQ(trackers->Frame(tiWpx)->Table().RecordCount(), 1);
    // The record under the cursor shows in the trackers.
    EXPECT_EQ(trackers->Frame(tiZone)->Table().FieldByName("Country").AsString(), "5");
}

class TrackersFollowingTheLog : public TrackersWindow {
protected:
    // The band code the JA QSO is stored under, apart from the 20 m QSOs.
    static constexpr int k30m = 7;
    // Zone 25 on 30 m from one QSO alone; zone 5, NH and K1 on 20 m from a QSO confirmed by card and
    // one that is not; the trackers rebuilt from that log.
    TLogbook2& Seed()
    {
        TLogbook2& lb = OpenLogbook();
        NewTracker(tiZone);
        NewTracker(tiState);
        NewTracker(tiWpx);
        TQsoData ja = MakeQso("JA1AAA", QDate(2024, 1, 10), "PM95", "", 339);
        ja.Band = k30m;
        ja.CQ_Zone = "25";
        ja.WPX = "JA1";
        TQsoData card = MakeQso("K1ABC", QDate(2024, 1, 11), "FN42", "NH", 291);
        card.CQ_Zone = "5";
        card.WPX = "K1";
        card.QRcvd = true;
        TQsoData plain = card;
        plain.Call = "K1XYZ";
        plain.QRcvd = false;
        // Log order is JA1AAA, then K1ABC with the card, then K1XYZ without one, so record 1 is
        // the JA QSO until it is deleted.
        for (const TQsoData& q : {ja, card, plain})
            EXPECT_TRUE(lb.AddQsoRecord(q));
        // Rebuilt directly, without a question; the script is cleared afterwards so each test
        // counts only its own messages.
        EXPECT_TRUE(trackers->UpdateAllFromLog());
        EXPECT_EQ(Status(tiZone, "25", k30m), tsWorked);
        EXPECT_EQ(Status(tiZone, "5", kWindow20m), tsConfirmedQsl);
        script.Clear();
        return lb;
    }
    std::uint8_t Status(int tracker, const QString& key, int band)
    {
        // Reads the status on the CW mode code for the given band.
        return trackers->GetStatus(tracker, key, {}, band, kWindowCw, 0);
    }
    void Delete(TLogbook2& lb, int recNo)
    {
        // Selects the record and queues the Yes for the delete question.
        lb.CurrentFrame().Log().SetRecNo(recNo);
        script.Answer(mrYes);  // "Are you sure you want to delete this QSO?"
        lb.ExecuteCode(cmd::logbook::DeleteQso);
    }
};

TEST_F(TrackersFollowingTheLog, ADeletedQsoTakesAwayWhatItAloneCountedFor)
{
    TLogbook2& lb = Seed();
    // Zone 25 on 30 m had only the JA QSO, so deleting it makes the zone needed there.
    Delete(lb, 1);
    ASSERT_EQ(lb.CurrentFrame().Log().RecordCount(), 2);
    EXPECT_EQ(Status(tiZone, "25", k30m), tsNeeded);
    EXPECT_EQ(Status(tiZone, "5", kWindow20m), tsConfirmedQsl);  // another band: untouched
    // The card goes; the QSO without one is still there.
    Delete(lb, 1);
    EXPECT_EQ(Status(tiZone, "5", kWindow20m), tsWorked);
    EXPECT_EQ(Status(tiState, "NH", kWindow20m), tsWorked);
    EXPECT_EQ(Status(tiWpx, "K1", kWindow20m), tsWorked);
    // The last K1 QSO goes, so zone 5 is needed again.
    Delete(lb, 1);
    EXPECT_EQ(Status(tiZone, "5", kWindow20m), tsNeeded);
    EXPECT_EQ(Status(tiWpx, "K1", kWindow20m), tsNeeded);  // the prefix stays listed, needed
    EXPECT_EQ(script.Count(), 3) << script.LastText().toStdString();  // the three questions alone
}

TEST_F(TrackersFollowingTheLog, AQsoEditedOntoAnotherBandOrWithoutItsCardCountsWhereItIsNow)
{
    TLogbook2& lb = Seed();
    lb.ApplyFilter("Call = 'JA1AAA'");  // a filter stays: the whole log is counted all the same
    lb.show();
    lb.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lb));
    TLogbook2EntryPanel& panel = *lb.EntryPanel();
    // EditQso must put the log in dsEdit, and Enter must bring it back to dsBrowse; otherwise the
    // save failed, and the last message says why.
    auto edit = [&](const std::function<void()>& change) {
        lb.ExecuteCode(cmd::logbook::EditQso);
        ASSERT_EQ(lb.CurrentFrame().Log().State(), dsEdit);
        change();
        QTest::mouseClick(panel.EnterButton(), Qt::LeftButton);
        ASSERT_EQ(lb.CurrentFrame().Log().State(), dsBrowse) << script.LastText().toStdString();
    };
    // The band list is moved to 20 with activated emitted by hand, as in EnterQso.
    edit([&] {
        const int index = panel.BandList()->findText("20");
        panel.BandList()->setCurrentIndex(index);
        emit panel.BandList()->activated(index);
    });
    // The zone moves with the QSO: it is needed on 30 m and worked on 20 m, and the filter is
    // still applied.
    EXPECT_EQ(Status(tiZone, "25", k30m), tsNeeded);
    EXPECT_EQ(Status(tiZone, "25", kWindow20m), tsWorked);
    EXPECT_TRUE(lb.CurrentFrame().Log().Filtered());

    lb.ClearFilter();
    lb.CurrentFrame().Log().SetRecNo(2);  // K1ABC, the card
    // Clearing QRcvd leaves only worked QSOs for zone 5 and NH.
    edit([&] { lb.CurrentFrame().Log().FieldByName("QRcvd").SetAsBoolean(false); });
    EXPECT_EQ(Status(tiZone, "5", kWindow20m), tsWorked);
    EXPECT_EQ(Status(tiState, "NH", kWindow20m), tsWorked);
}

TEST_F(TrackersWindow, AutoCreateAssignsItsTrackersToItsLogAndTheNextStartFindsThemAgain)
{
    // The county and prefecture lists are installed; IOTA.lst is not, so that tracker gets one
    // message instead of a file.
    ASSERT_TRUE(InstallSuppliedFile("Counties.lst"));
    ASSERT_TRUE(InstallSuppliedFile("Prefecture.lst"));
    TCountryServices countries;
    TAssignTrackers assign;
    TLogbook2& lb = OpenLogbook();
    lb.SetAssignTrackers(&assign);
    // Answers in order: close the open log, the call W1AW, the new log's path, then one path per
    // tracker in the order AutoCreate asks for them.
    script.Answer(mrYes);  // "OK to close" the log open now
    script.Input(QStringLiteral("W1AW"));
    files.Answer(Folders.LogsDir + "/Log10_W1AW.db");
    for (int index : {tiDx, tiState, tiGrid, tiZone, tiWpx, tiCounty, tiPrefecture})
        files.Answer(Folders.TrackersDir + "/" + trackers->Frame(index)->Name() + "6_W1AW.db");
    script.Clear();
    ASSERT_TRUE(AutoCreateFiles(&lb, trackers.get()));
    // One word for the IOTA tracker (no IOTA.lst ships), no error box at all.
    const std::vector<QString> said = script.Texts();
    // Four texts in all: the close question, a second text not checked here, the IOTA note and the
    // completion message; there is no error box.
    ASSERT_EQ(said.size(), 4u) << script.LastText().toStdString();
    EXPECT_EQ(said[0], "OK to close Log10_Home");
    EXPECT_TRUE(said[2].startsWith("The Iota tracker needs the list IOTA.lst")) << said[2].toStdString();
    EXPECT_EQ(said[3], "Auto Create completed");
    EXPECT_GT(trackers->Frame(tiDx)->Table().RecordCount(), 300);
    // TotalRecordCount counts every county, while the county view shows one state at a time.
    EXPECT_EQ(trackers->Frame(tiCounty)->Table().TotalRecordCount(), 3146);
    EXPECT_EQ(trackers->Frame(tiPrefecture)->Table().RecordCount(), 47);
    QFile trk(Folders.LogsDir + "/Log10_W1AW.trk");
    ASSERT_TRUE(trk.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(trk.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], Folders.TrackersDir + "/Dx6_W1AW.db");
    EXPECT_EQ(lines[2], Folders.TrackersDir + "/Grid6_W1AW.db");
    EXPECT_EQ(lines[5], "None");  // IOTA
    EXPECT_EQ(lines[8], "None");  // the station file

    // The next start: new windows, the logbook's last log and the start command that assigns.
    bus.logbook = nullptr;
    // The bus pointer is cleared before the old logbook is destroyed, then new windows are made;
    // Make opens the logbook's last log, which must be active.
    logbook.reset();
    trackers = std::make_unique<TTrackers>();
    trackers->SetProgressFactory(&progress);
    TLogbook2& again = Make();
    again.SetTrackers(trackers.get());
    again.SetEntryLinks({.Trackers = trackers.get()});
    InstallQslCommands(again);
    ASSERT_TRUE(again.CurrentFrame().Log().Active());
    // The start command reads that log's .trk file and opens the seven assigned trackers, while
    // IOTA stays closed.
    again.ExecuteCode(cmd::LoadTrackerAssignment);
    for (int index : {tiDx, tiState, tiGrid, tiZone, tiWpx, tiCounty, tiPrefecture})
        EXPECT_TRUE(trackers->IsTrackerOpen(index, false)) << index;
    EXPECT_FALSE(trackers->IsTrackerOpen(tiIota, true));
    // A QSO entered now reaches the reopened trackers.
    EnterQso(again, "K1ABC", "5");
    EXPECT_EQ(trackers->GetStatus(tiZone, "5", {}, kWindow20m, kWindowCw, 0), tsWorked);
    EXPECT_EQ(trackers->GetStatus(tiWpx, "K1", {}, kWindow20m, kWindowCw, 0), tsWorked);

    // A log without an assignment leaves them as they are.
    NewLog("Other");
    // A log with no .trk file leaves the W1AW files open and gets no .trk file written for it.
    again.ExecuteCode(cmd::LoadTrackerAssignment);
    EXPECT_EQ(trackers->TrackerFileName(tiZone), Folders.TrackersDir + "/Zone6_W1AW.db");
    EXPECT_EQ(trackers->TrackerFileName(tiGrid), Folders.TrackersDir + "/Grid6_W1AW.db");
    EXPECT_FALSE(QFile::exists(Folders.LogsDir + "/Log10_Other.trk"));
}

}  // namespace
}  // namespace vexta::test
