/*
 * Implements the six log pages without widgets, keeping their settings in the [Logbook] and
 * [Logbook<n>] sections of the settings file. ReadSettings loads the options, window placement and
 * grid colours, then opens each page's stored log unless another page already has it;
 * SettleOpenChecks then reports logs found damaged. NewLog, OpenLog, CloseLog and QueryCloseLog
 * first offer to cancel a pending QSO entry. The file commands then act on the current frame,
 * record its table in settingNames_, save the settings and notify the view through ILogbook2View.
 * OpenLog ends by loading the log's ".trk" tracker assignment.
 */
#include "logbook/Logbook2Pages.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "logbook/Logbook2Links.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableCheck.h"
#include "platform/UserFile.h"
#include "platform/WinColor.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace vexta {

namespace {

// Indexed by TOption, so the strings must stay in the enum's order; OptionKey(AtlasITU) reads
// entry 11, "AtlasITU".
const char* const kOptionKeys[TLogbook2Pages::OptionCount] = {
    "AutoDateTime", "AutoBand", "AutoMode", "DefaultPower", "SkipSats", "AutoLookup",
    "AutoQrzLookup", "PrefillData", "ShowQsoHistory", "DefaultReports", "AtlasCQ", "AtlasITU"};

const QString kSection = QStringLiteral("Logbook");

// PageSection(3) gives "Logbook3", the section holding page 3's table name and grid colours.
QString PageSection(int n)
{
    return kSection + QString::number(n);
}

// Existing files compare by canonical path, with links and "." parts resolved; canonicalFilePath
// is empty for a missing file, so that case falls back to the absolute path.
QString Canonical(const QString& fileName)
{
    const QFileInfo info(ResolveInProgramDir(fileName));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

// No range check: option must lie in 0..OptionCount-1.
QString TLogbook2Pages::OptionKey(int option)
{
    return QString::fromLatin1(kOptionKeys[option]);
}

// The toggle codes run in menu order, not key order: the fourth code maps to AutoLookup rather
// than DefaultPower. AtlasCQ and AtlasITU have no toggle code.
int TLogbook2Pages::OptionOfToggle(int code)
{
    static const int order[] = {AutoDateTime, AutoBand, AutoMode, AutoLookup, AutoQrzLookup,
                                PrefillData, ShowQsoHistory, DefaultReports, DefaultPower, SkipSats};
    if (code < cmd::OptionAutoDateTime || code > cmd::OptionSkipSatellites)
        return -1;
    return order[code - cmd::OptionAutoDateTime];
}

// Frame n sits at index n-1, and each frame is set up with its page number before any settings are
// read.
TLogbook2Pages::TLogbook2Pages(ILogbook2View& view, const TLogServices& services) : view_(view)
{
    for (int n = 1; n <= PageCount; ++n) {
        frames_[size_t(n - 1)] = std::make_unique<TLogInterface>(services);
        frames_[size_t(n - 1)]->SetupFrame(n);
    }
}

TLogbook2Pages::~TLogbook2Pages() = default;

// Static, so it can be asked before the window exists; a missing key counts as hidden.
bool TLogbook2Pages::ShownAtStart()
{
    return TIniFile(SettingsFileName()).ReadBool(kSection, QStringLiteral("Visible"), false);
}

// Each stored table name is resolved in the program folder; pages with an empty name start no
// check.
void TLogbook2Pages::CheckLogsAhead()
{
    const TIniFile ini(SettingsFileName());
    for (int n = 1; n <= PageCount; ++n)
        if (const QString table = ini.ReadString(PageSection(n), QStringLiteral("Tablename"), QString()); !table.isEmpty())
            TTableCheck::StartAhead(ResolveInProgramDir(table));
}

void TLogbook2Pages::ReadSettings()
{
    const TIniFile ini(SettingsFileName());
    for (int i = 0; i < OptionCount; ++i)
        options_[size_t(i)] = ini.ReadBool(kSection, OptionKey(i), false);
    // zoneMode_ is 0 with neither option, 1 for AtlasCQ and 2 for AtlasITU; when both are set, ITU
    // wins because it is tested last.
    zoneMode_ = 0;
    if (options_[AtlasCQ])
        zoneMode_ = 1;
    if (options_[AtlasITU])
        zoneMode_ = 2;
    height_ = ini.ReadInteger(kSection, QStringLiteral("Height"), 642);
    width_ = ini.ReadInteger(kSection, QStringLiteral("Width"), 766);
    left_ = ini.ReadInteger(kSection, QStringLiteral("Left"), 0);
    top_ = ini.ReadInteger(kSection, QStringLiteral("Top"), 0);
    // Only a stored Top marks the placement as saved; the defaults 642 by 766 at 0,0 apply
    // otherwise.
    positionStored_ = ini.ValueExists(kSection, QStringLiteral("Top"));
    visibleAtStart_ = ini.ReadBool(kSection, QStringLiteral("Visible"), false);
    ReadGridColors();
    for (int n = 1; n <= PageCount; ++n) {
        const QString table = ini.ReadString(PageSection(n), QStringLiteral("Tablename"), QString());
        // The stored name is kept even when the open fails, so SaveSettings writes it back
        // unchanged.
        settingNames_[size_t(n - 1)] = table;
        // A page never opens a log that an earlier page already has open.
        // A log that is gone leaves the page empty without a word; one that is there but cannot be
        // opened (damaged) says why, or the user would never learn what became of it.
        if (!table.isEmpty() && PageOfFile(table, n) == 0 && !Frame(n).OpenLog(table) && TTable::TableExists(table)
            && !Frame(n).LastError().isEmpty())
            ShowError("Unable to open " + table + "\n" + Frame(n).LastError());
    }
}

void TLogbook2Pages::SettleOpenChecks()
{
    for (int n = 1; n <= PageCount; ++n) {
        TLogInterface& frame = Frame(n);
        // The table name is read before the settle, because a damaged log is closed by it and
        // would no longer report its name.
        const QString table = frame.Log().TableName();
        if (!frame.SettleOpenCheck())
            ShowError("Unable to open " + table + "\n" + frame.LastError());
    }
}

void TLogbook2Pages::ReadGridColors()
{
    const TIniFile ini(SettingsFileName());
    for (int n = 1; n <= PageCount; ++n) {
        // Pages without stored colours use the system window and window-text colours.
        gridColors_[size_t(n - 1)] = ini.ReadInteger(PageSection(n), QStringLiteral("GridColor"), clWindow);
        fontColors_[size_t(n - 1)] = ini.ReadInteger(PageSection(n), QStringLiteral("GridFontColor"), clWindowText);
    }
}

void TLogbook2Pages::PageChanged(int index)
{
    // Converts the 0-based tab index to a 1-based page, clamped to 1..6: index 0 gives page 1, and
    // index 7 gives 6.
    current_ = qBound(1, index + 1, PageCount);
}

bool TLogbook2Pages::EntryPending() const
{
    const TDataSetState state = Current().Log().State();
    return state == dsEdit || state == dsInsert;
}

bool TLogbook2Pages::MayChangePage()
{
    const TDataSetState state = Current().Log().State();
    QString question;
    if (state == dsEdit)
        question = QStringLiteral("Changing pages will cancel your Qso editing");
    else if (state == dsInsert)
        question = QStringLiteral("Changing pages will cancel your new Qso");
    else
        return true;
    // Browse and inactive states return true without asking. A Yes cancels the entry before the
    // page changes, and a No keeps the page.
    if (ShowMessageBox(question + " Proceed?", mtWarning, mbYesNo) != mrYes)
        return false;
    view_.CancelEntry();
    return true;
}

void TLogbook2Pages::SaveSettings()
{
    // Writes nothing once AppRunning is false.
    if (!AppRunning)
        return;
    TIniFile ini(SettingsFileName());
    // The writes are batched and only reach the file on Commit; a failed commit is reported, and
    // the grid columns are still saved afterwards.
    ini.BeginUpdate();
    for (int i = 0; i < OptionCount; ++i)
        ini.WriteBool(kSection, OptionKey(i), options_[size_t(i)]);
    // CurrentPage is stored 0-based.
    ini.WriteInteger(kSection, QStringLiteral("CurrentPage"), current_ - 1);
    for (int n = 1; n <= PageCount; ++n) {
        const TLogInterface& frame = Frame(n);
        // A page without an open log keeps its remembered name, so a log that failed to open stays
        // assigned to its page.
        const QString table = frame.Log().Active() ? frame.GetTableName() : settingNames_[size_t(n - 1)];
        ini.WriteString(PageSection(n), QStringLiteral("Tablename"), table);
        ini.WriteInteger(PageSection(n), QStringLiteral("GridColor"), GridColor(n));
        ini.WriteInteger(PageSection(n), QStringLiteral("GridFontColor"), GridFontColor(n));
    }
    if (!ini.Commit())
        ShowError("Unable to save the logbook settings: " + ini.LastError());
    view_.SaveGridColumns();
}

void TLogbook2Pages::SaveWindowPlacement(bool visible, int clientHeight, int clientWidth, int left, int top)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteBool(kSection, QStringLiteral("Visible"), visible);
    ini.WriteInteger(kSection, QStringLiteral("Height"), clientHeight);
    ini.WriteInteger(kSection, QStringLiteral("Width"), clientWidth);
    ini.WriteInteger(kSection, QStringLiteral("Left"), left);
    ini.WriteInteger(kSection, QStringLiteral("Top"), top);
    // Unlike SaveSettings, this has no AppRunning check, and the Commit result is not looked at.
    ini.Commit();
}

// --- Status texts ------------------------------------------------------------------------------------

QString TLogbook2Pages::StateText() const
{
    const TTable& log = Current().Log();
    if (!log.Active())
        return QStringLiteral("Inactive");
    // Any state other than edit, insert or browse reads like a closed log.
    switch (log.State()) {
    case dsEdit: return QStringLiteral("Edit Qso");
    case dsInsert: return QStringLiteral("Add Qso");
    case dsBrowse: return QStringLiteral("Browse");
    default: return QStringLiteral("Inactive");
    }
}

QString TLogbook2Pages::LogText() const
{
    const TLogInterface& frame = Current();
    // An inactive log leaves just "Log: " with nothing after it; CountText does the same with
    // "Qsos: ".
    return "Log: " + (frame.Log().Active() ? frame.GetTableName() : QString());
}

QString TLogbook2Pages::CountText() const
{
    const TTable& log = Current().Log();
    return "Qsos: " + (log.Active() ? QString::number(log.RecordCount()) : QString());
}

QString TLogbook2Pages::CaptionText() const
{
    return "Logbook   " + Current().GetLogName() + "   <Ctrl-L>";
}

QString TLogbook2Pages::TabCaption(int n) const
{
    return " " + frames_[size_t(n - 1)]->GetLogName() + " ";
}

// --- Log files ---------------------------------------------------------------------------------------

bool TLogbook2Pages::ValidLogName(const QString& name)
{
    // ".." is refused anywhere in the name, so "a..b" fails along with "../x". The empty name
    // passes here; NewLog rejects blank names itself.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        // Control characters are Unicode category Cc, such as a tab or a newline.
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString TLogbook2Pages::NewLogFileName(const QString& name)
{
    QString file = "Log10_" + name;
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    // "Log10_" holds no dot, so any dot found lies in the name. "Field.Day.txt" becomes
    // "Log10_Field.Day.db", and "Home" becomes "Log10_Home.db".
    if (dot > 5)
        file.truncate(dot);
    return file + ".db";
}

int TLogbook2Pages::PageOfFile(const QString& fileName, int except) const
{
    const QString wanted = Canonical(fileName);
    for (int n = 1; n <= PageCount; ++n) {
        const TLogInterface& frame = *frames_[size_t(n - 1)];
        // Only active logs count, and the first matching page is returned.
        if (n != except && frame.Log().Active() && Canonical(frame.Log().FilePath()) == wanted)
            return n;
    }
    return 0;
}

bool TLogbook2Pages::RefuseOpenElsewhere(const QString& fileName)
{
    // The current page is excluded, so reopening or overwriting the current page's own log is not
    // refused here.
    const int page = PageOfFile(fileName, current_);
    if (page == 0)
        return false;
    ShowError("Log " + QFileInfo(fileName).fileName() + " is already open on page " + QString::number(page));
    return true;
}

bool TLogbook2Pages::AskCancelEntry(const QString& question)
{
    // With no pending entry, this succeeds without asking; a Yes cancels the entry and lets the
    // command go on.
    if (!EntryPending())
        return true;
    if (ShowMessageBox(question, mtConfirmation, mbYesNo) != mrYes)
        return false;
    view_.CancelEntry();
    return true;
}

void TLogbook2Pages::NewLog()
{
    if (!AskCancelEntry(QStringLiteral("Cannot create new log while QSO operation in progress. Cancel operation?")))
        return;
    const std::optional<QString> name = view_.AskNewLogName();
    // The name is trimmed, and Cancel or a blank name stops quietly.
    if (!name || name->trimmed().isEmpty())
        return;
    if (NewLogFile(name->trimmed()))
        view_.ShowLogbook();
}

bool TLogbook2Pages::NewLogFile(const QString& name)
{
    if (!ValidLogName(name)) {
        ShowError("\"" + name + "\" cannot be a log name: it may not hold \"/\", \"\\\", \"..\" or control characters");
        return false;
    }
    // The dialog proposes the file in the logs folder, but the user may pick any path.
    const QString proposed = Folders.LogsDir + "/" + NewLogFileName(name);
    const std::optional<QString> chosen = GetSaveFileName(view_.DialogParent(), QStringLiteral("Create New Log File"),
                                                          proposed, QStringLiteral("Logbook Files (Log10_*.db)"));
    if (!chosen || chosen->isEmpty())
        return false;
    const QString path = *chosen;
    // An existing file is first refused when another page has it open; otherwise overwriting needs
    // a confirmation.
    if (QFile::exists(ResolveInProgramDir(path))) {
        if (RefuseOpenElsewhere(path))
            return false;
        if (ShowMessageBox(QStringLiteral("Log file already exists. Overwriting will delete all existing data. OVERWRITE?"),
                           mtWarning, mbYesNo) != mrYes)
            return false;
    }
    TLogInterface& frame = Current();
    if (!frame.CreateLog(path)) {
        ShowError("Unable to create " + path);
        // The status is refreshed on both outcomes; only success records the table and saves the
        // settings.
        view_.StatusChanged();
        return false;
    }
    settingNames_[size_t(current_ - 1)] = frame.GetTableName();
    SaveSettings();
    view_.StatusChanged();
    return true;
}

void TLogbook2Pages::OpenLog()
{
    if (!AskCancelEntry(QStringLiteral("Cannot close log while Qso operation in progress. Cancel operation?")))
        return;
    const std::optional<QString> chosen = GetOpenFileName(
        view_.DialogParent(), QStringLiteral("Open Log File"), Folders.LogsDir + "/",
        QStringLiteral("V10 Log Files (Log10_*.db);;V8 Log Files (Log80_*.db);;V6 Log Files (Log63_*.db);;"
                       "All Log Files (Log*.db)"));
    if (!chosen || chosen->isEmpty())
        return;
    if (RefuseOpenElsewhere(*chosen))
        return;
    TLogInterface& frame = Current();
    // A failed open leaves settingNames_ untouched. Status, settings and the tracker assignment
    // run after either outcome and follow the current frame.
    if (frame.OpenLog(*chosen)) {
        settingNames_[size_t(current_ - 1)] = frame.GetTableName();
        view_.ShowLogbook();
    } else {
        const QString why = frame.LastError();
        ShowError("Unable to open " + *chosen + (why.isEmpty() ? QString() : "\n" + why));
    }
    view_.StatusChanged();
    SaveSettings();
    LoadTrackerAssignment();
}

void TLogbook2Pages::CloseSteps()
{
    Current().CloseLog();
    // Clearing the name makes the page start empty next time, because SaveSettings falls back to
    // this name for an inactive page.
    settingNames_[size_t(current_ - 1)].clear();
    view_.StatusChanged();
    SaveSettings();
    // Closing a log closes every tracker too, if the trackers window exists.
    if (ILogbookTrackers* trackers = view_.Trackers())
        trackers->CloseAllTrackers();
}

void TLogbook2Pages::CloseLog()
{
    if (!AskCancelEntry(QStringLiteral("Cannot close log while Qso operation in progress. Cancel operation?")))
        return;
    CloseSteps();
}

bool TLogbook2Pages::QueryCloseLog()
{
    if (!AskCancelEntry(QStringLiteral("Cannot create files while Qso operation in progress. Cancel operation?")))
        return false;
    // The close question is asked only for an active log. The result is false when the user
    // declines either question.
    if (Current().Log().Active()) {
        if (ShowMessageBox("OK to close " + Current().GetLogName(), mtConfirmation, mbYesNo) != mrYes)
            return false;
    }
    CloseSteps();
    return true;
}

bool TLogbook2Pages::CreateImportLog(const QString& name)
{
    // Page 6 is set aside for imports; a log open there is closed only after a Yes, and its stored
    // name is cleared.
    TLogInterface& frame = Frame(ImportFrame);
    if (frame.Log().Active()) {
        const QString n = QString::number(ImportFrame);
        const QString question = "Vexta uses Log frame " + n + " for importing operations.\nLog " + frame.GetLogName()
            + " is currently open in that frame.\nIs it OK to close this log?";
        if (ShowMessageBox(question, mtConfirmation, mbYesNo) != mrYes) {
            ShowMessage("Importing cannot be performed while a log is open in frame " + n);
            return false;
        }
        frame.CloseLog();
        settingNames_[size_t(ImportFrame - 1)].clear();
    }
    // Selecting the page must come first: the view then runs PageChanged so current_ becomes 6,
    // and NewLogFile creates the log on Current(), not on the page shown before.
    view_.SelectPage(ImportFrame - 1);
    view_.StatusChanged();
    return NewLogFile(name);
}

void TLogbook2Pages::LoadTrackerAssignment()
{
    const TLogInterface& frame = Current();
    QString fileName;
    if (frame.Log().Active()) {
        const QFileInfo table(frame.Log().FilePath());
        // The assignment file sits beside the log: ".../Log10_Home.db" gives ".../Log10_Home.trk";
        // completeBaseName drops only the last suffix.
        fileName = table.path() + "/" + table.completeBaseName() + ".trk";
    }
    // A log without an assignment leaves the trackers open as they are: closing them would detach them
    // from the log the user keeps working in (and write their empty names over the settings).
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    // Asked for only now: the trackers window waits for the first paint unless a log brings trackers.
    ILogbookTrackers* trackers = view_.Trackers();
    if (!trackers)
        return;
    // Nine lines of tracker file names.
    QStringList lines;
    // An unreadable file, or one with a line count other than nine, closes every tracker instead
    // of opening some.
    if (!ReadUserLines(fileName, 64 * 1024, 4096, lines) || lines.size() != 9) {
        trackers->CloseAllTrackers();
        return;
    }
    // Lines 1..8 in the file's order; line 9 (the station file) belongs to the trackers window.
    for (int i = 0; i < 8; ++i)
        trackers->OpenTrackerFile(TrackerOfAssignmentLine(i), lines[i]);
}

int TLogbook2Pages::TrackerOfAssignmentLine(int line)
{
    static constexpr int kTrackerOfLine[8] = {0, 1, 5, 2, 3, 4, 6, 7};
    return line >= 0 && line < 8 ? kTrackerOfLine[line] : -1;
}

}  // namespace vexta
