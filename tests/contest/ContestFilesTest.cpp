// The contest window's file commands and partial-call lists, driven offscreen over real files: new,
// open, close, backup, restore and real-time backup through the menu codes with scripted dialogs; the
// master database pre-filling an exchange; the partial frame's widths, order and coalesced search.
#include "tests/contest/ContestWindowSupport.h"

#include "contest/CallListModel.h"
#include "contest/PartialFrame.h"
#include "contest/Partials.h"
#include "contest/PickContest.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "core/Progress.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/Table.h"
#include "platform/TableModel.h"
#include "platform/TableField.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>

namespace vexta::test {
namespace {

// The plain module, taking the name of a station of the master database as its first exchange field.
struct TMasterNameRules : TSerialContestRules {
    // Keeps the form so the override below can read from its master database.
    TMasterNameRules(TContestForm& form) : TSerialContestRules(form, "CQ WPX"), form_(form) {}
    // The test of the master database relies on this to find the station's name in the first
    // exchange box.
    void GetFieldsFromMasterDatabase(TContestData& data) override { form_.GetMasterField(fcName, data.Field1); }
    TContestForm& form_;
};

// Each test gets a fresh form built in SetUp and destroyed in TearDown. `dialogs` answers the file
// dialogs from a queue, one answer per dialog, in the order they are asked. Its `Log()` records
// each dialog shown, with its caption, preset and whether it saves.
class ContestFiles : public TContestStationFixture {
protected:
    TContestConfig config;
    std::unique_ptr<TContestForm> form;
    ScriptedFileDialogs dialogs;

    void SetUp() override
    {
        // The base fixture is set up before the form is built, so the form opens on the station
        // the base prepares.
        TContestStationFixture::SetUp();
        Open();
    }
    void TearDown() override
    {
        // The form is destroyed before the base fixture's teardown runs, so nothing of it outlives
        // the station it was built on.
        form.reset();
        TContestStationFixture::TearDown();
    }
    static QString LogPath(const QString& name = "CQWPX_CW_2024_C8.db")
    {
        // The default name is the one the Backup command's proposal is derived from; see
        // `BackupPath`.
        return QDir(Folders.ContestLogsDir).filePath(name);
    }
    static QString BackupPath(const QString& name = "CQWPX_CW_2024_C8.CBU")
    {
        // Same base name as the default log with ".CBU", matching the preset that the Backup
        // command proposes.
        return QDir(Folders.ContestBackupsDir).filePath(name);
    }
    void Open()
    {
        // The old form is destroyed before the new one is made. Tests that call `close()` then
        // `Open()` use this to act as a restart, so the new form reads what the old one left in
        // the settings.
        form.reset();
        // The factory gives each new form its own `TMasterNameRules`, bound to that form.
        form = std::make_unique<TContestForm>(
            config, [](TContestForm& f) -> std::unique_ptr<IContestRules> { return std::make_unique<TMasterNameRules>(f); },
            Links());
        form->StartModule();
        form->show();
        form->activateWindow();
        // An ASSERT in a void helper ends only the helper, not the calling test. The assertions
        // after each call still run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Triggers the menu action for the code, the same path a menu click takes.
    void Command(int code) { form->Action(code)->trigger(); }
    TEntryFrame& Line() { return *form->ActiveEntry(); }
    void Type(const QString& text)
    {
        // Focus goes to the call box first because `LogQso` sends its later keys to whichever
        // widget holds focus.
        Line().CallBox()->setFocus();
        QTest::keyClicks(Line().CallBox(), text);
    }
    // Picks the 20 band and types the call. It then sends three spaces, one at a time, to the
    // widget that has focus after each. The 5 and Return go to the field reached, and Return logs
    // the QSO.
    void LogQso(const QString& call)
    {
        Line().BandBox()->setCurrentIndex(Line().BandBox()->findText("20"));
        Type(call);
        for (int i = 0; i < 3; ++i)
            QTest::keyClicks(QApplication::focusWidget(), " ");
        QTest::keyClicks(QApplication::focusWidget(), "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    void WriteFile(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        // A failed open ends only this helper, as with the assertion in `Open`.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writing an empty array leaves a zero-length file, which one test uses to prove a file
        // was not overwritten.
        f.write(text);
    }
    void MakeMaster(const QString& name, const std::vector<std::pair<QString, QString>>& callsAndNames)
    {
        TContestLogFrame& log = form->LogFrame();
        // The tests later open such a database as the same name with "_C9" before the extension,
        // e.g. "Master_Test.db" as "Master_Test_C9.db".
        ASSERT_TRUE(log.CreateMasterDatabase(QDir(ProgramDir()).filePath(name)));
        TTable& t = log.Master().Table();
        for (const auto& [call, name] : callsAndNames) {
            // Each station is one appended record with its call and name, posted before the next.
            t.Append();
            t.FieldByName("Call").SetAsString(call);
            t.FieldByName("Name").SetAsString(name);
            t.Post();
        }
        // Closed here so the command under test opens it afresh through its own dialog.
        log.Master().CloseMasterDatabase();
    }
    QStringList Shown(TCallListModel* model) { return model->Calls(); }
};

TEST_F(ContestFiles, NewOpenCloseBackupAndRestoreThroughTheFileCommands)
{
    // The last message is printed on failure so a refused creation says why.
    ASSERT_TRUE(form->NewContestLog(LogPath())) << messages.LastText().toStdString();
    LogQso("DL1ABC");
    LogQso("K1ABC");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 2) << messages.LastText().toStdString();

    // Backup: the log's name with ".CBU" is proposed in the backups folder.
    dialogs.Answer(BackupPath());
    // The backup dialog is answered with the proposed path. The command must ask exactly once and
    // store the chosen file.
    Command(cmd::contest::Backup);
    ASSERT_EQ(dialogs.Log().size(), 1u);
    EXPECT_EQ(dialogs.Log()[0].caption, "Save CQ WPX Log Backup");
    EXPECT_EQ(dialogs.Log()[0].preset, BackupPath());
    EXPECT_EQ(form->BackupFile(), BackupPath());
    // The remembered file is written under the contest's own section of the settings.
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("CQ WPX", "BackupFile", ""), BackupPath());
    QFile backup(BackupPath());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    const QByteArray text = backup.readAll();
    EXPECT_TRUE(text.contains("DL1ABC") && text.contains("K1ABC"));
    // Again: the existing file is replaced only on Yes.
    dialogs.Answer(BackupPath());
    // No to the overwrite prompt. The message names the file only, not its folder.
    messages.Answer(mrNo);
    Command(cmd::contest::Backup);
    EXPECT_EQ(messages.LastText(), "CQWPX_CW_2024_C8.CBU already exists. Overwrite?");

    // With the log closed, Reload and Backup each refuse with their own wording.
    Command(cmd::contest::CloseLog);
    EXPECT_FALSE(form->IsLogOpen());
    EXPECT_TRUE(form->windowTitle().contains("No Log Open"));
    Command(cmd::contest::ReloadLog);
    EXPECT_EQ(messages.LastText(), "No log file open");
    Command(cmd::contest::Backup);
    EXPECT_EQ(messages.LastText(), "No contest log file open");

    // Open through the dialog.
    dialogs.Answer(LogPath());
    // Reopened from disk, the log still holds both QSOs.
    Command(cmd::contest::OpenLog);
    EXPECT_EQ(dialogs.Log().back().caption, "Open CQ WPX Log");
    ASSERT_TRUE(form->IsLogOpen());
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 2);

    // Restore into a new log: the log open before is closed, the new one opened with the QSOs.
    dialogs.Answer(BackupPath());
    // Two answers are queued: the first for the backup to load, the second for the new log's name.
    // The load dialog is therefore second to last in the log.
    dialogs.Answer(LogPath("Restored_C8.db"));
    Command(cmd::contest::Restore);
    EXPECT_EQ(dialogs.Log()[dialogs.Log().size() - 2].caption, "Load CQ WPX Backup File");
    ASSERT_TRUE(form->IsLogOpen()) << messages.LastText().toStdString();
    EXPECT_EQ(form->LogFrame().GetLogFileName(), LogPath("Restored_C8.db"));
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 2);
    // The QSO grid follows the restored log, not only the log frame.
    EXPECT_EQ(form->QsoModel()->rowCount(), 2);
    // The restore cancelled at its name: the log stays open.
    dialogs.Answer(BackupPath());
    // No answer cancels the second dialog, the one for the new log's name.
    dialogs.Answer(std::nullopt);
    Command(cmd::contest::Restore);
    EXPECT_EQ(form->LogFrame().GetLogFileName(), LogPath("Restored_C8.db"));

    // Only the ".db" of each pattern becomes ".CBU". This works for a "|" filter and for a
    // parenthesised one alike.
    EXPECT_EQ(TContestForm::BackupFilter("CQWW Files|CQWW_*.db"), "CQWW Files|CQWW_*.CBU");
    EXPECT_EQ(TContestForm::BackupFilter("Contest logs (*_C8.db)"), "Contest logs (*_C8.CBU)");
}

TEST_F(ContestFiles, NewContestLogAsksModeYearAndFileThenStartsAtNumberOne)
{
    // A stored number of 57 is written first, so a new log showing 1 proves that it does not take
    // the stored number.
    TIniFile(SettingsFileName()).WriteInteger("CQ WPX", "QsoNumber", 57);
    // Cancelled in the mode and year box: nothing is asked further, no log is made.
    OnModal<TGetModeYear>([](TGetModeYear* ask) { ask->reject(); });
    // Rejecting the mode and year box must stop before any file dialog is shown.
    Command(cmd::contest::NewLog);
    EXPECT_TRUE(dialogs.Log().empty());
    EXPECT_FALSE(form->IsLogOpen());

    const QString chosen = LogPath("CQWPX_SSB_2025_C8.db");
    dialogs.Answer(chosen);
    OnModal<TGetModeYear>([](TGetModeYear* ask) {
        // Mode button 2 with year 2025 gives the preset "CQWPX_SSB_2025_C8.db" and a title
        // starting "CQ WPX - Phone".
        ask->ModeButton(2)->setChecked(true);
        ask->Year()->setText("2025");
        ask->accept();
    });
    Command(cmd::contest::NewLog);
    ASSERT_EQ(dialogs.Log().size(), 1u);
    EXPECT_TRUE(dialogs.Log()[0].save);
    EXPECT_EQ(dialogs.Log()[0].caption, "Create CQ WPX Log");
    EXPECT_EQ(dialogs.Log()[0].preset.toStdString(), chosen.toStdString()) << "the name made of mode and year";
    ASSERT_TRUE(form->IsLogOpen()) << messages.LastText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_TRUE(form->windowTitle().startsWith("CQ WPX - Phone")) << form->windowTitle().toStdString();
    // The tick is called directly, so the label is refreshed without waiting for the timer.
    form->TimerTick();
    EXPECT_EQ(form->SerialLabel()->text(), "1") << "a new log starts at number 1";
    EXPECT_EQ(form->SerialLabel()->palette().color(QPalette::WindowText), QColor(Qt::red)) << "set, so shown in red";
    // The window is made active again after the dialogs, so the keys of `LogQso` reach it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    LogQso("DL1ABC");
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 1);
}

TEST_F(ContestFiles, WithNoLogOpenOnlyATypedCharacterIsRefused)
{
    ASSERT_FALSE(form->IsLogOpen());
    Line().CallBox()->setFocus();
    // Alt, Alt+F and F2 must pass with no message. Only the typed "K" is refused, once, and the
    // box stays empty.
    QTest::keyClick(Line().CallBox(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(Line().CallBox(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(Line().CallBox(), Qt::Key_F2);
    EXPECT_EQ(messages.Count(), 0) << "the menus stay in reach of the keyboard: " << messages.LastText().toStdString();
    QTest::keyClicks(Line().CallBox(), "K");
    EXPECT_EQ(messages.Texts(), std::vector<QString>{"No contest log file open"});
    EXPECT_TRUE(Line().CallBox()->text().isEmpty());
}

TEST_F(ContestFiles, ANewLogOverAnExistingFileIsMadeOnlyWhenYesIsAnswered)
{
    const QString chosen = LogPath("CQWPX_CW_2025_C8.db");
    ASSERT_TRUE(form->NewContestLog(chosen));
    LogQso("DL1ABC");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    // Each NewLog uses up one file answer and one mode-and-year handler, so both are queued again
    // on every call.
    auto askForTheSameLog = [&] {
        dialogs.Answer(chosen);
        OnModal<TGetModeYear>([](TGetModeYear* ask) {
            ask->ModeButton(1)->setChecked(true);
            ask->Year()->setText("2025");
            ask->accept();
        });
        Command(cmd::contest::NewLog);
    };
    messages.Answer(mrNo);
    askForTheSameLog();
    EXPECT_EQ(messages.LastText(), "File already exists. OVERWRITE?");
    ASSERT_TRUE(form->IsLogOpen()) << "No keeps the log open";
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 1) << "No keeps the log";

    // Yes replaces the file, and the new log in its place starts with no QSOs.
    messages.Answer(mrYes);
    askForTheSameLog();
    ASSERT_TRUE(form->IsLogOpen()) << messages.LastText().toStdString();
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 0) << "Yes makes a new log in its place";
}

// The log that is open stays open, whole and in the window, when no new log comes of the command.
TEST_F(ContestFiles, ANewLogThatIsNotMadeLeavesTheOpenLogOpen)
{
    const QString open = LogPath("CQWPX_CW_2024_C8.db"), other = LogPath("CQWPX_SSB_2025_C8.db");
    ASSERT_TRUE(form->NewContestLog(open));
    LogQso("DL1ABC");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    // An empty file, so its size still being 0 at the end proves No did not overwrite it.
    WriteFile(other, "");
    // A folder cannot hold a log of its own name.
    const QString unmakable = LogPath("NotAFolder.txt/CQWPX_SSB_2025_C8.db");
    // A plain file with this name means the path beneath it cannot be made into a log.
    WriteFile(LogPath("NotAFolder.txt"), "text");
    // Each case gives the file dialog's answer, with no answer meaning cancel. `overwrite` is set
    // only where an overwrite prompt is expected.
    struct Case {
        const char* what;
        std::optional<QString> fileChosen;
        std::optional<TModalResult> overwrite;
    } const cases[] = {
        {"the file dialog cancelled", std::nullopt, std::nullopt},
        {"No to overwriting another file", other, mrNo},
        {"a log that cannot be made there", unmakable, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared for each case, so the check after the loop sees only the last case,
        // the log that could not be made.
        messages.Clear();
        dialogs.Answer(c.fileChosen);
        if (c.overwrite)
            messages.Answer(*c.overwrite);
        OnModal<TGetModeYear>([](TGetModeYear* ask) {
            ask->ModeButton(2)->setChecked(true);
            ask->Year()->setText("2025");
            ask->accept();
        });
        Command(cmd::contest::NewLog);
        // After every case the first log must still be open, named, counted, shown in the grid and
        // in the title.
        ASSERT_TRUE(form->IsLogOpen()) << messages.LastText().toStdString();
        EXPECT_EQ(form->LogFrame().GetLogFileName(), open);
        EXPECT_EQ(form->LogFrame().GetQsoCount(), 1);
        EXPECT_EQ(form->QsoModel()->rowCount(), 1) << "the grid shows it";
        EXPECT_TRUE(form->windowTitle().startsWith("CQ WPX - CW")) << form->windowTitle().toStdString();
    }
    EXPECT_EQ(QFileInfo(other).size(), 0) << "the file not overwritten";
    EXPECT_FALSE(messages.Texts().empty()) << "the failed creation says why";
    form->activateWindow();
    // Activated again so the keys of `LogQso` reach the window after the dialogs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    LogQso("K1ABC");
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 2) << "logging goes on";
}

TEST_F(ContestFiles, EachLogGoesOnFromItsOwnNextNumber)
{
    const QString first = LogPath("CQWPX_CW_2024_C8.db"), second = LogPath("CQWPX_SSB_2024_C8.db");
    ASSERT_TRUE(form->NewContestLog(first));
    for (const char* call : {"DL1ABC", "K1ABC", "G4ABC"})
        LogQso(call);
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 3);
    ASSERT_TRUE(form->NewContestLog(second));
    // The second log starts at 1 even though the first one holds three QSOs.
    EXPECT_EQ(form->SerialLabel()->text(), "1");
    LogQso("JA1XYZ");

    auto openThroughTheMenu = [&](const QString& path) {
        dialogs.Answer(path);
        Command(cmd::contest::OpenLog);
        ASSERT_TRUE(form->IsLogOpen());
        ASSERT_EQ(form->LogFrame().GetLogFileName(), path);
    };
    openThroughTheMenu(first);
    // Reopening the first log shows 4: its three QSOs plus one.
    EXPECT_EQ(form->SerialLabel()->text(), "4");
    LogQso("F5ABC");
    TContestData last;
    // The record number of the last F5ABC QSO is found, and that record read back to check the
    // number it was given.
    ASSERT_TRUE(form->LogFrame().ReadContestRecord(form->LogFrame().FindLastQso("F5ABC"), last));
    EXPECT_EQ(last.Qso, 4) << "the next QSO follows the open log";
    openThroughTheMenu(second);
    // The second log, holding one QSO, goes on at 2.
    EXPECT_EQ(form->SerialLabel()->text(), "2");

    // A settings file that knows one number for the whole contest (and one lower than the log's own
    // QSOs): the log never sends a number twice.
    TIniFile ini(SettingsFileName());
    ini.EraseSection("CQ WPX");
    ini.WriteInteger("CQ WPX", "QsoNumber", 1);
    openThroughTheMenu(first);
    // The stored number 1 is below the log's four QSOs, so the log's own count wins: 4 + 1 = 5.
    EXPECT_EQ(form->SerialLabel()->text(), "5");
}

TEST_F(ContestFiles, MasterDatabaseJobsShowTheProgressDialogAndLoadingCanBeCancelled)
{
    std::vector<std::pair<QString, QString>> stations;
    // 400 stations with empty names make the loading long enough to be seen.
    for (int i = 0; i < 400; ++i)
        stations.push_back({QString("K%1AB").arg(i), ""});
    MakeMaster("Master_Big.db", stations);
    ASSERT_TRUE(form->NewContestLog(LogPath()));
    LogQso("DL1ABC");
    const QString master = QDir(ProgramDir()).filePath("Master_Big_C9.db");

    // What the progress dialogs said and whether they offered Cancel; the first one offering it is
    // cancelled.
    QStringList seen;
    bool cancel = false;
    QTimer watch;
    // A zero interval makes the timer fire whenever the event loop runs, including while a
    // progress dialog keeps events moving.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (TProgress* dialog : form->findChildren<TProgress*>()) {
            if (!dialog->isVisible())
                continue;
            const QString line = dialog->Message()->text() + (dialog->CancelButton()->isVisible() ? " +Cancel" : "");
            // Only a line that differs from the previous one is recorded, so one dialog seen many
            // times counts once.
            if (seen.isEmpty() || seen.last() != line)
                seen << line;
            if (cancel && dialog->CancelButton()->isVisible())
                dialog->CancelButton()->click();
        }
    });
    watch.start();

    dialogs.Answer(master);
    Command(cmd::contest::OpenMasterDatabase);
    // With cancel off, opening shows one loading dialog offering Cancel, and all 400 calls are
    // read.
    EXPECT_EQ(seen, QStringList{"Loading Master Call List +Cancel"});
    EXPECT_EQ(form->LogFrame().Master().MasterCalls().Count(), 400);

    seen.clear();
    cancel = true;
    dialogs.Answer(master);
    Command(cmd::contest::AddLogToMasterDatabase);
    // The first load is also cancelled, but it is still recorded. The update in between offers no
    // Cancel.
    EXPECT_EQ(seen, (QStringList{"Loading Master Call List +Cancel", "Updating Master Database",
                                 "Loading Master Call List +Cancel"}))
        << "the call list is read again after the log was added";
    const int loaded = form->LogFrame().Master().MasterCalls().Count();
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 401) << "Cancel stops with the calls read so far";
    watch.stop();
    TTable check;
    check.SetTableName(master);
    check.Open();
    // 400 stations plus DL1ABC from the log give 401 records.
    EXPECT_EQ(check.RecordCount(), 401) << "adding the log is not cancelled";
    check.Close();

    // After the jobs, no progress job may still be running and the keyboard must be back in the
    // call box.
    EXPECT_FALSE(TProgress::JobRunning());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), Line().CallBox()) << "the keyboard is back in the call box";
}

TEST_F(ContestFiles, RealTimeBackupAsksForItsFileAndNoSwitchesItOff)
{
    ASSERT_TRUE(form->NewContestLog(LogPath()));
    // Checked directly rather than triggered, so no file is asked for. The first logged QSO then
    // finds no backup file.
    form->Action(cmd::contest::RealTimeBackup)->setChecked(true);
    messages.Answer(mrNo);
    LogQso("DL1ABC");
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 1) << "the QSO stays logged";
    EXPECT_EQ(messages.Log().front().text, "Backup file not found. Create a new one?");
    EXPECT_FALSE(form->Action(cmd::contest::RealTimeBackup)->isChecked());
    // The default of true when reading proves that false was actually written.
    EXPECT_FALSE(TIniFile(SettingsFileName()).ReadBool("Contesting", "RealTimeBackup", true));

    // Ticked with no file: the whole log is backed up at once; each QSO then adds one line.
    dialogs.Answer(BackupPath());
    // Triggered this time, so the file is asked for. The whole log is then written out.
    Command(cmd::contest::RealTimeBackup);
    ASSERT_EQ(form->BackupFile(), BackupPath());
    LogQso("K1ABC");
    QFile backup(BackupPath());
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    const QByteArray text = backup.readAll();
    // Each call occurs once, so DL1ABC was not written again when K1ABC was appended.
    EXPECT_EQ(text.count("DL1ABC"), 1);
    EXPECT_EQ(text.count("K1ABC"), 1);

    // The file gone: asked again when the log opens.
    backup.close();
    ASSERT_TRUE(QFile::remove(BackupPath()));
    messages.Clear();
    messages.Answer(mrNo);
    ASSERT_TRUE(form->OpenContestLog(LogPath()));
    // On opening, the prompt names the full path, unlike the prompt shown when logging.
    EXPECT_EQ(messages.LastText(), "Backup file " + BackupPath() + " not found. Create a new one?");
    EXPECT_FALSE(form->Action(cmd::contest::RealTimeBackup)->isChecked());
}

TEST_F(ContestFiles, TheNextStartAddsTheQsosTheRealTimeBackupMissedAndAVoidIsBackedUp)
{
    ASSERT_TRUE(form->NewContestLog(LogPath()));
    dialogs.Answer(BackupPath());
    Command(cmd::contest::RealTimeBackup);
    ASSERT_EQ(form->BackupFile(), BackupPath());
    LogQso("DL1ABC");
    LogQso("K1ABC");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 2);
    // Voided through Delete: the backup hears of it.
    form->QsoModel()->SetCurrentRow(1);
    form->QsoGrid()->setFocus();
    messages.Answer(mrYes);
    QTest::keyClick(form->QsoGrid(), Qt::Key_Delete);
    TContestData voided;
    ASSERT_TRUE(form->LogFrame().ReadContestRecord(2, voided));
    // Points of -1 mark the voided QSO.
    ASSERT_EQ(voided.Points, -1);
    // A QSO on disk whose backup line a crash took with it.
    TContestData lost;
    ASSERT_TRUE(form->LogFrame().ReadContestRecord(1, lost));
    // A copy of record 1 with another call, an earlier time and its own sync value.
    lost.Call = "G4XYZ";
    lost.Time = lost.Time.addSecs(-120);
    lost.Sync = "1-lost";
    // Written through the log frame, not the form, so the real-time backup gets no line for it.
    ASSERT_TRUE(form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, lost));
    // Closing and opening again acts as the next start, which must keep real-time backup on.
    form->close();
    Open();
    ASSERT_TRUE(form->IsLogOpen());
    ASSERT_TRUE(form->Action(cmd::contest::RealTimeBackup)->isChecked()) << messages.LastText().toStdString();

    // The backup restores the log as it is.
    dialogs.Answer(BackupPath());
    dialogs.Answer(LogPath("Restored_C8.db"));
    Command(cmd::contest::Restore);
    ASSERT_TRUE(form->IsLogOpen());
    ASSERT_EQ(form->LogFrame().GetLogFileName(), LogPath("Restored_C8.db"));
    // Three records must come back: the missed G4XYZ that the start added, DL1ABC, and K1ABC still
    // voided.
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 3) << messages.LastText().toStdString();
    QStringList calls;
    for (int recNo = 1; recNo <= 3; ++recNo) {
        TContestData d;
        ASSERT_TRUE(form->LogFrame().ReadContestRecord(recNo, d));
        calls << d.Call + (d.Points < 0 ? " voided" : "");
    }
    EXPECT_EQ(calls, (QStringList{"G4XYZ", "DL1ABC", "K1ABC voided"}));
}

TEST_F(ContestFiles, MasterDatabasePrefillsAStationTheLogDoesNotHold)
{
    MakeMaster("Master_Test.db", {{"K1ABC", "JOE"}, {"W1AW", "HIRAM"}});
    ASSERT_TRUE(form->NewContestLog(LogPath()));
    // Ticking the option asks for the database file.
    dialogs.Answer(QDir(ProgramDir()).filePath("Master_Test_C9.db"));
    Command(cmd::contest::UseMasterDatabase);
    ASSERT_TRUE(form->Action(cmd::contest::UseMasterDatabase)->isChecked()) << messages.LastText().toStdString();
    EXPECT_EQ(form->MasterFile(), QDir(ProgramDir()).filePath("Master_Test_C9.db"));
    Line().BandBox()->setCurrentIndex(Line().BandBox()->findText("20"));
    // The portable suffix does not stop the match: "K1ABC/P" still finds JOE, and the call box
    // turns cyan.
    Type("K1ABC/P");
    QTest::keyClicks(Line().CallBox(), " ");
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "JOE");
    EXPECT_EQ(Line().CallBox()->palette().color(QPalette::Base), QColor(Qt::cyan));

    // Unticked: the master database is not asked.
    Line().CallBox()->setFocus();
    QTest::keyClick(Line().CallBox(), Qt::Key_Escape);
    Command(cmd::contest::UseMasterDatabase);
    Type("W1AW");
    QTest::keyClicks(Line().CallBox(), " ");
    // Unticked, W1AW stays unfilled although the database holds HIRAM for it.
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "");

    // Ticked again at the next start, the remembered database opens by itself.
    Command(cmd::contest::UseMasterDatabase);
    form->close();
    Open();
    EXPECT_TRUE(form->LogFrame().Master().IsOpen());
    // Both stations of the remembered database are loaded at the next start.
    EXPECT_EQ(form->LogFrame().Master().MasterCalls().Count(), 2);
}

TEST_F(ContestFiles, PartialFrameListsLogAndHistoryCallsSortedWithItsWidths)
{
    ASSERT_TRUE(form->NewContestLog(LogPath()));
    for (const char* call : {"W1K1Z", "K1ABC", "DL1XX"})
        LogQso(call);
    // The same call once more, from another band.
    TContestData again;
    ASSERT_TRUE(form->LogFrame().ReadContestRecord(2, again));
    again.Time = again.Time.addSecs(-60);
    again.Band = bc40m;
    again.Sync = "2-1";
    // K1ABC is now logged twice, yet the log list below shows it once.
    ASSERT_TRUE(form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, again));
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 4);
    // The master database and the check-partial file both hold K1ZZ.
    MakeMaster("Master_P.db", {{"K1ZZ", ""}, {"AA1K1", ""}});
    // The comment line and the blank line must not become calls.
    WriteFile(QDir(ProgramDir()).filePath("Calls.scp"), "# comment\r\nK1ZZ\r\nN1K1\r\n\r\nVE1XX\r\n");

    Command(cmd::contest::PartialsInMainWindow);  // the frame in the window
    TPartialFrame* frame = form->PartialFrame();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->HistoryList()->isVisible());
    // The frame's own widths, wider only where the font needs room for the headers.
    const int narrow = frame->width();
    // The narrow width lies between the two constants: at least the width without history, below
    // the width with it.
    EXPECT_GE(narrow, TPartialFrame::WidthWithoutHistory);
    EXPECT_LT(narrow, TPartialFrame::WidthWithHistory);
    // The log list cannot be reached with Tab.
    EXPECT_EQ(frame->LogList()->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(frame->LogLabel()->text(), "CALLS IN LOG");

    Type("K1");
    // The search runs later, from the event loop, so events are processed before the lists are
    // read.
    QApplication::processEvents();
    // "K1" matches anywhere in the call, sorted. DL1XX has no "K1" and is left out.
    EXPECT_EQ(Shown(frame->LogModel()), (QStringList{"K1ABC", "W1K1Z"}));
    EXPECT_TRUE(Shown(frame->HistoryModel()).isEmpty());

    dialogs.Answer(QDir(ProgramDir()).filePath("Master_P_C9.db"));
    Command(cmd::contest::UseMasterDatabase);
    dialogs.Answer(QDir(ProgramDir()).filePath("Calls.scp"));
    Command(cmd::contest::UseSuperCheckPartial);
    ASSERT_TRUE(form->Action(cmd::contest::UseMasterDatabase)->isChecked() &&
                form->Action(cmd::contest::UseSuperCheckPartial)->isChecked());
    EXPECT_TRUE(frame->HistoryList()->isVisible());
    EXPECT_EQ(frame->HistoryLabel()->text(), "CALL HISTORY");
    EXPECT_GE(frame->width(), TPartialFrame::WidthWithHistory);
    EXPECT_GT(frame->width(), narrow);
    // Master and check-partial calls are merged and sorted. VE1XX is left out for lacking "K1".
    EXPECT_EQ(Shown(frame->HistoryModel()), (QStringList{"AA1K1", "K1ZZ", "K1ZZ", "N1K1"}))
        << "a call in both lists is listed twice";

    // Keys that arrive together are searched once, for the text they make.
    QSignalSpy resets(frame->HistoryModel(), &QAbstractItemModel::modelReset);
    Line().CallBox()->clear();
    for (QChar c : QString("K1Z")) {
        // Maps an upper-case letter or a digit to its key code; other characters are not handled.
        // No events run between the keys, so they arrive together.
        QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.unicode() - 'A'),
                        Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(Line().CallBox(), &press);
        QApplication::sendEvent(Line().CallBox(), &release);
    }
    QApplication::processEvents();
    // The three keys give one reset of the history model, for the text "K1Z".
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(Shown(frame->HistoryModel()), (QStringList{"K1ZZ", "K1ZZ"}));
    EXPECT_EQ(Shown(frame->LogModel()), (QStringList{"W1K1Z"}));

    // Clicking a call shows it in the multiplier status frame; Escape leaves the list.
    frame->LogList()->setFocus();
    // The click handler is called directly with the first call of the log list.
    frame->ListBox1Click(frame->LogModel()->index(0));
    QTest::keyClick(frame->LogList(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), Line().CallBox());
    // A cleared line empties the lists.
    form->ClearEntry();
    QApplication::processEvents();
    EXPECT_TRUE(Shown(frame->LogModel()).isEmpty());
    EXPECT_TRUE(Shown(frame->HistoryModel()).isEmpty());
    // Typed again so the separate window has text to search.
    Type("K1Z");

    // The separate window instead of the frame.
    Command(cmd::contest::PartialsInMainWindow);
    EXPECT_FALSE(frame->isVisible());
    // With the frame taken out of the main window, the partial calls open in their own window.
    Command(cmd::contest::PartialCalls);
    TPartials* window = form->PartialsWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Partial <Ctrl-P>");
    EXPECT_LE(window->width(), TPartials::MaxWidth);
    EXPECT_EQ(Shown(window->Frame()->LogModel()), (QStringList{"W1K1Z"}));
    window->close();
    // Closing the window writes its height to the "Partial" section.
    EXPECT_TRUE(TIniFile(SettingsFileName()).ValueExists("Partial", "Height"));
}

TEST_F(ContestFiles, StartingNumberAsksUntilAWholeNumberAndCancelGivesOne)
{
    ASSERT_TRUE(form->NewContestLog(LogPath()));
    // "abc" and "" are refused and asked again, so three prompts are shown before 25 is taken.
    for (const char* answer : {"abc", "", "25"})
        messages.Input(QString(answer));
    Command(cmd::contest::SetQsoNumber);
    EXPECT_EQ(form->SerialLabel()->text(), "25");
    EXPECT_EQ(messages.Count(), 3);
    EXPECT_EQ(messages.LastText(), "Enter starting qso number");
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadInteger("CQ WPX", "QsoNumber", 0), 25);
    // Cancel gives 1.
    messages.Input(std::nullopt);
    EXPECT_EQ(form->AskStartingNumber(), 1);

    Command(cmd::contest::ImportDta);
    // The DTA import only says it is not available.
    EXPECT_TRUE(messages.LastText().contains("not available")) << messages.LastText().toStdString();
}

}  // namespace
}  // namespace vexta::test
