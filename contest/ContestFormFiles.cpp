// The contest window's File commands (new, open, close, reload, backup, restore, the master database,
// the super-check-partial file, the Cabrillo viewer, the rules, the column layout), the serial-number
// store, and the partial-call lists with the call history they show.
#include "contest/ContestForm.h"

#include "contest/EntryFrame.h"
#include "contest/PartialFrame.h"
#include "contest/Partials.h"
#include "core/AppState.h"
#include "core/Calls.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/RtfViewer.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

namespace vexta {

namespace {

// Settings under this section are shared by every contest; those under the section passed in
// belong to one contest.
const char* const kFilesSection = "Contesting";

// Two sorted lists as one sorted list; a call in both is listed twice.
QStringList MergeSortedCalls(const QStringList& a, const QStringList& b)
{
    if (b.isEmpty())
        return a;
    if (a.isEmpty())
        return b;
    QStringList merged;
    // The list is sized first because std::merge writes through the output iterator into existing
    // elements.
    merged.resize(a.size() + b.size());
    std::merge(a.cbegin(), a.cend(), b.cbegin(), b.cend(), merged.begin());
    return merged;
}

}  // namespace

// The pattern is cut at the first dot and ".CBU" added. Example: "Logs (*.LOG)" becomes "Logs (*"
// + ".CBU", and the bracket check adds the closing ")" to give "Logs (*.CBU)". A filter with no
// dot gets ".CBU" on its end.
QString TContestForm::BackupFilter(const QString& logFilter)
{
    const qsizetype dot = logFilter.indexOf(u'.');
    QString filter = (dot < 0 ? logFilter : logFilter.left(dot)) + QStringLiteral(".CBU");
    // A Qt filter names its patterns in brackets.
    if (logFilter.contains(u'(') && !filter.endsWith(u')'))
        filter += u')';
    return filter;
}

// The title must match the action text exactly, ampersands included; with no match a new menu is
// added at the end of the bar.
QMenu* TContestForm::MenuNamed(const QString& title)
{
    for (QAction* action : menuBar()->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return menuBar()->addMenu(title);
}

// The three entries added to the options menu are the ones whose checked state ReadFileSettings
// and WriteFileSettings keep, so this must run before those are called.
void TContestForm::AddFileCommands(QMenu* file, QMenu* options)
{
    AddAction(file, "R&eload Contest Log", cmd::contest::ReloadLog);
    file->addSeparator();
    AddAction(file, "&Backup", cmd::contest::Backup);
    AddAction(file, "&Restore", cmd::contest::Restore);
    file->addSeparator();
    AddAction(file, "C&reate Master Database", cmd::contest::CreateMasterDatabase);
    AddAction(file, "Open Master &Database", cmd::contest::OpenMasterDatabase);
    AddAction(file, "&Add Log to Master Database", cmd::contest::AddLogToMasterDatabase);
    AddAction(file, "Open Super Check Partial File", cmd::contest::OpenSuperCheckPartial);
    AddAction(file, "Import DTA File", cmd::contest::ImportDta);
    AddAction(options, "&Use Master Database", cmd::contest::UseMasterDatabase, {}, true);
    AddAction(options, "Use Super Check Partial", cmd::contest::UseSuperCheckPartial, {}, true);
    AddAction(options, "Show &Partia&l Calls in Main Window", cmd::contest::PartialsInMainWindow, {}, true);
}

// The frame embedded in the window and the frame of the separate partials window get the same
// click handler and event filter. The timer is single-shot with a zero interval, so several
// UpdatePartials calls before control returns to the event loop lead to only one search.
void TContestForm::SetUpPartials()
{
    partials_ = new TPartials(this, this);
    partials_->hide();
    for (TPartialFrame* frame : {partialFrame_, partials_->Frame()}) {
        frame->OnCallClicked = [this](const QString& call) { PartialClicked(call); };
        for (QListView* list : {frame->LogList(), frame->HistoryList()})
            list->installEventFilter(this);
    }
    partialTimer_ = new QTimer(this);
    partialTimer_->setSingleShot(true);
    partialTimer_->setInterval(0);
    connect(partialTimer_, &QTimer::timeout, this, &TContestForm::RunPartialSearch);
}

// The master file, its flag and the main-window flag come from the shared section; the SCP file,
// backup file and SCP flag come from the contest's own section.
void TContestForm::ReadFileSettings(TIniFile& ini, const QString& section)
{
    masterFile_ = ini.ReadString(kFilesSection, "Master", QString());
    scpFile_ = ini.ReadString(section, "SuperPartial", QString());
    backupFile_ = ini.ReadString(section, "BackupFile", QString());
    actions_[cmd::contest::UseMasterDatabase]->setChecked(ini.ReadBool(kFilesSection, "UseMaster", false));
    actions_[cmd::contest::UseSuperCheckPartial]->setChecked(ini.ReadBool(section, "UseSuperPartial", false));
    actions_[cmd::contest::PartialsInMainWindow]->setChecked(ini.ReadBool(kFilesSection, "PartialsMain", false));
}

void TContestForm::WriteFileSettings(TIniFile& ini, const QString& section)
{
    ini.WriteString(kFilesSection, "Master", masterFile_);
    ini.WriteString(section, "SuperPartial", scpFile_);
    ini.WriteString(section, "BackupFile", backupFile_);
    ini.WriteBool(kFilesSection, "UseMaster", Ticked(cmd::contest::UseMasterDatabase));
    ini.WriteBool(section, "UseSuperPartial", Ticked(cmd::contest::UseSuperCheckPartial));
    ini.WriteBool(kFilesSection, "PartialsMain", Ticked(cmd::contest::PartialsInMainWindow));
}

// The master is opened only when not already open, and the SCP file is loaded again only when its
// remembered name differs from the loaded one. Partials are shown when the option or
// partialsRequested_ asks for them and neither view is up.
void TContestForm::OpenCallHistory()
{
    if (Ticked(cmd::contest::UseMasterDatabase) && !log_.Master().IsOpen())
        log_.OpenMasterDatabase(masterFile_);
    if (Ticked(cmd::contest::UseSuperCheckPartial) && log_.Master().ScpFileName() != scpFile_)
        log_.LoadScpFile(scpFile_);
    if ((Ticked(cmd::contest::PartialsInMainWindow) || partialsRequested_) && !partialFrame_->isVisible() &&
        !partials_->isVisible())
        ShowPartials();
}

// Returns true for every code it handles, even when the user cancels, and false for any other
// code.
bool TContestForm::ExecuteFileCommand(int code)
{
    switch (code) {
    case cmd::contest::NewLog: NewContestLog(); return true;
    case cmd::contest::OpenLog: {
        const auto name = GetOpenFileName(this, "Open " + identity_.ContestName + " Log",
                                          Folders.ContestLogsDir, identity_.LogFilter);
        // Settings are saved only when a log was actually opened.
        if (name && !name->isEmpty() && OpenContestLog(*name))
            SaveSettings();
        return true;
    }
    case cmd::contest::CloseLog: CloseContestLog(); return true;
    case cmd::contest::ReloadLog: ReloadContestLog(); return true;
    case cmd::contest::Backup: BackupContestLog(); return true;
    case cmd::contest::Restore: RestoreContestLog(); return true;
    case cmd::contest::RealTimeBackup:
        // When real-time backup is on with no backup file named yet, a full backup is made first.
        if (session_.RealTimeBackup() && backupFile_.isEmpty())
            BackupContestLog();
        SaveSettings();
        return true;
    case cmd::contest::CreateMasterDatabase: {
        // The trimmed name becomes the default file name "Master_<name>.db" in the program
        // directory.
        QString name;
        if (!InputQuery("Master Database", "Enter name for database", name) || name.trimmed().isEmpty())
            return true;
        const auto file = GetSaveFileName(this, "Create Master Database",
                                          QDir(ProgramDir()).filePath("Master_" + name.trimmed() + ".db"),
                                          "Master Databases (Master*.db)");
        if (!file || file->isEmpty())
            return true;
        if (log_.CreateMasterDatabase(*file)) {
            log_.LoadMasterDatabase();
            masterFile_ = log_.GetMasterFileName();
            SaveSettings();
        } else {
            ShowError("Error creating master database file: " + *file);
        }
        return true;
    }
    case cmd::contest::OpenMasterDatabase:
    // Both commands open a database; the Add command also updates it from the open log. The
    // partial search reruns even if the open failed.
    case cmd::contest::AddLogToMasterDatabase: {
        const auto file = GetOpenFileName(this, "Open Master Database", ProgramDir(), "Master Databases (Master*.db)");
        if (!file || file->isEmpty())
            return true;
        if (log_.OpenMasterDatabase(*file)) {
            masterFile_ = log_.GetMasterFileName();
            if (code == cmd::contest::AddLogToMasterDatabase)
                log_.UpdateMasterDatabase();
            SaveSettings();
        }
        RunPartialSearch();
        return true;
    }
    case cmd::contest::OpenSuperCheckPartial: {
        const auto file = GetOpenFileName(this, "Open Super Check Partial File", ProgramDir(),
                                          "Super Partial Files (*.scp *.SCP)");
        if (!file || file->isEmpty())
            return true;
        if (log_.LoadScpFile(*file)) {
            scpFile_ = *file;
            SaveSettings();
        }
        RunPartialSearch();
        return true;
    }
    case cmd::contest::UseMasterDatabase:
    case cmd::contest::UseSuperCheckPartial: ToggleCallHistory(code); return true;
    case cmd::contest::ImportDta:
        // The converter of ".dta" call lists is a program of its own that this system does not have.
        ShowError("Import DTA File is not available: the DTA2A.EXE converter is not installed on this system");
        return true;
    // AskStartingNumber's result is not used here; it sets the serial itself.
    case cmd::contest::SetQsoNumber: AskStartingNumber(); return true;
    case cmd::contest::PartialCalls: ShowPartials(); return true;
    case cmd::contest::ClosePartialsFrame:
        partialFrame_->hide();
        rules_->ArrangePanels();
        return true;
    case cmd::contest::PartialsInMainWindow:
        ToggleFrameInWindow(cmd::contest::PartialsInMainWindow);
        SaveSettings();
        return true;
    default: return false;
    }
}

void TContestForm::ToggleCallHistory(int code)
{
    // Ticked reads the state the action is in now. When it is ticked, the remembered file is tried
    // first, then the user is asked for one; if still nothing is open the tick is removed.
    // Unticking only refreshes the views and the search.
    const bool master = code == cmd::contest::UseMasterDatabase;
    if (Ticked(code)) {
        bool open = false;
        if (master)
            open = log_.Master().IsOpen() || (!masterFile_.isEmpty() && log_.OpenMasterDatabase(masterFile_));
        else
            open = !scpFile_.isEmpty() && log_.LoadScpFile(scpFile_);
        // No file remembered, or it did not open (the message said why): the user picks one.
        if (!open) {
            ExecuteFileCommand(master ? cmd::contest::OpenMasterDatabase : cmd::contest::OpenSuperCheckPartial);
            // Success is judged from the log's state, since ExecuteFileCommand returns true
            // whether or not a file was opened.
            open = master ? log_.Master().IsOpen() : !log_.Master().ScpFileName().isEmpty();
        }
        // A list that could not be had is not in use.
        if (!open)
            actions_[code]->setChecked(false);
    }
    partialFrame_->ShowHistory(UsesCallHistory());
    partials_->ShowHistory(UsesCallHistory());
    rules_->ArrangePanels();
    RunPartialSearch();
    SaveSettings();
}

void TContestForm::GetMasterField(int code, QString& text) { text = log_.ReadMasterField(code); }

bool TContestForm::UsesCallHistory() const
{
    return Ticked(cmd::contest::UseMasterDatabase) || Ticked(cmd::contest::UseSuperCheckPartial);
}

// --- Reload, backup, restore ---------------------------------------------------------------------

void TContestForm::ReloadContestLog()
{
    // The contest configuration is applied before the log loads again, and the score is recomputed
    // from the loaded log.
    if (!log_.IsLogOpen()) {
        ShowError("No log file open");
        return;
    }
    ApplyContestConfig();
    log_.LoadContestLog();
    rules_->UpdateScore();
}

void TContestForm::BackupContestLog()
{
    if (!log_.IsLogOpen()) {
        ShowError("No contest log file open");
        return;
    }
    // BackupFileName gives the suggested name; the filter matches the contest's log filter with a
    // .CBU extension.
    const auto chosen = GetSaveFileName(this, "Save " + identity_.ContestName + " Log Backup", BackupFileName(),
                                        BackupFilter(identity_.LogFilter));
    if (!chosen || chosen->isEmpty())
        return;
    if (QFileInfo::exists(*chosen) &&
        ShowMessageBox(QFileInfo(*chosen).fileName() + " already exists. Overwrite?", mtWarning, mbYesNo) != mrYes)
        return;
    // The backup names the file real-time lines go to only once it holds the whole log.
    if (log_.BackupLog(*chosen))
        backupFile_ = *chosen;
    SaveSettings();
}

void TContestForm::AskForBackupFile()
{
    // Nothing is asked while real-time backup is off, or while the named backup file exists;
    // declining turns real-time backup off.
    if (!session_.RealTimeBackup() || (!backupFile_.isEmpty() && QFileInfo::exists(backupFile_)))
        return;
    if (ShowMessageBox("Backup file " + backupFile_ + " not found. Create a new one?", mtError, mbYesNo) == mrYes)
        BackupContestLog();
    else
        session_.SetRealTimeBackup(false);
}

void TContestForm::CatchUpRealTimeBackup()
{
    // The log is the truth: QSOs written before a crash took their backup lines with it are added now.
    if (!session_.RealTimeBackup() || backupFile_.isEmpty() || !QFileInfo::exists(backupFile_))
        return;
    QString error;
    // A negative result from CatchUpBackup is a failure and turns real-time backup off for good,
    // saving that choice.
    if (log_.CatchUpBackup(backupFile_, &error) < 0) {
        ShowError("Error writing to backup file. Real-Time backup disabled");
        session_.SetRealTimeBackup(false);
        SaveSettings();
    }
}

void TContestForm::AppendRealTimeBackup(int recordNumber)
{
    // A backup file that is unnamed or gone is offered again as a new full backup; declining turns
    // real-time backup off.
    if (backupFile_.isEmpty() || !QFileInfo::exists(backupFile_)) {
        if (ShowMessageBox("Backup file not found. Create a new one?", mtError, mbYesNo) != mrYes) {
            session_.SetRealTimeBackup(false);
            SaveSettings();
            return;
        }
        // The new backup holds the whole log, this QSO with it: no line follows.
        BackupContestLog();
        return;
    }
    QString error;
    // Any write failure turns real-time backup off, so later QSOs do not retry a broken file.
    if (!log_.AppendBackupLine(backupFile_, recordNumber, &error)) {
        ShowError("Error writing to backup file. Real-Time backup disabled");
        session_.SetRealTimeBackup(false);
        SaveSettings();
    }
}

void TContestForm::RestoreContestLog()
{
    const auto file = GetOpenFileName(this, "Load " + identity_.ContestName + " Backup File", Folders.ContestBackupsDir,
                                      BackupFilter(identity_.LogFilter));
    if (!file || file->isEmpty())
        return;
    // The configuration is applied before the restore and the log it opens.
    ApplyContestConfig();
    // The grid lets go of the log before the restore closes it.
    const bool wasOpen = log_.IsLogOpen();
    const QString previous = log_.GetLogFileName();
    CloseContestLog();
    QString newLog;
    if (!log_.RestoreBackup(*file, newLog)) {
        // Nothing restored: the log that was open stays open.
        if (wasOpen && !log_.IsLogOpen() && QFileInfo::exists(previous))
            OpenContestLog(previous);
        return;
    }
    OpenContestLog(newLog);
    rules_->UpdateScore();
    UpdateCaption();
}

// --- Serial numbers --------------------------------------------------------------------------------

int TContestForm::AskStartingNumber()
{
    // The loop runs until n is positive, and Cancel gives 1. Example: "0" leaves n at 0 and "abc"
    // fails toInt, so both ask again; a negative number also fails the loop test; a number above
    // ContestLogMaxNumber is reset to 0.
    int n = 0;
    while (n <= 0) {
        QString value = QStringLiteral("1");
        if (!InputQuery(identity_.ContestName, "Enter starting qso number", value)) {
            n = 1;  // Cancel: start at 1 rather than ask for ever
            break;
        }
        bool ok = false;
        n = value.trimmed().toInt(&ok);
        // A number the log's Qso field cannot hold is asked again.
        if (!ok || !IsWholeNumber(value.trimmed()) || n > ContestLogMaxNumber)
            n = 0;
    }
    session_.SetNextSerial(n);
    ShowNextSerial();
    return n;
}

void TContestForm::SetQsoNumber(int n, bool fromMaster)
{
    // The serial label turns red afterwards, which sets this path apart from the starting-number
    // prompt.
    session_.SetNextSerial(n, fromMaster);
    ShowNextSerial();
    QPalette p = serial_->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    serial_->setPalette(p);
}

// --- Partial calls ---------------------------------------------------------------------------------

void TContestForm::ShowPartials()
{
    // If the embedded frame is already up, focus moves to its log list and the widget that had
    // focus is remembered. Otherwise the option decides between the embedded frame and the
    // separate window. The search is then seeded from the active call box.
    if (partialFrame_->isVisible()) {
        focusBeforeFrame_ = focusWidget();
        partialFrame_->LogList()->setFocus();
    } else if (Ticked(cmd::contest::PartialsInMainWindow)) {
        partials_->close();
        partialFrame_->show();
    } else {
        partials_->show();
        partials_->raise();
        activateWindow();
    }
    partialFrame_->ShowHistory(UsesCallHistory());
    partials_->ShowHistory(UsesCallHistory());
    rules_->ArrangePanels();
    partialText_ = active_->CallBox()->text();
    RunPartialSearch();
}

void TContestForm::UpdatePartials(const QString& text)
{
    partialText_ = text;
    // The partials_ check covers calls made before SetUpPartials; while neither view is visible no
    // search is scheduled.
    if (partials_ && (partialFrame_->isVisible() || partials_->isVisible()))
        partialTimer_->start();
}

void TContestForm::RunPartialSearch()
{
    // Stopping the timer means a direct call cancels any search already pending.
    partialTimer_->stop();
    const bool inWindow = partialFrame_->isVisible();
    if (!inWindow && !partials_->isVisible())
        return;
    TPartialFrame* frame = inWindow ? partialFrame_ : partials_->Frame();
    QStringList calls;
    // Nothing typed matches nothing (every text contains the empty one).
    if (!partialText_.isEmpty())
        log_.FindPartials(partialText_, calls);
    frame->SetLogPartials(std::move(calls));
    // The empty-text check above covers only the log; the master and SCP searches run with
    // whatever text is current.
    if (UsesCallHistory()) {
        QStringList master, scp;
        if (Ticked(cmd::contest::UseMasterDatabase))
            log_.FindMasterPartials(partialText_, master);
        if (Ticked(cmd::contest::UseSuperCheckPartial))
            log_.FindScpPartials(partialText_, scp);
        frame->SetHistoryPartials(MergeSortedCalls(master, scp));
    } else {
        frame->SetHistoryPartials({});
    }
}

void TContestForm::PartialClicked(const QString& call)
{
    TContestData data;
    // The suffix is stripped before the log is searched; with no QSO found or the record
    // unreadable, LookupPreviousExchange fills data instead.
    const int recNo = log_.FindLastQso(StripCallSuffix(call));
    if (recNo <= 0 || !log_.ReadContestRecord(recNo, data))
        LookupPreviousExchange(call, data);
    QString mult = data.Multiplier1;
    TCountryData country;
    // A multiplier that names a country is shown as that country's prefix; any other multiplier is
    // passed on unchanged.
    if (!mult.isEmpty() && CountryInfo && CountryInfo->LookupCountryName(mult, country))
        mult = country.Prefix;
    UpdateMultStatus(call, mult);
}

}  // namespace vexta
