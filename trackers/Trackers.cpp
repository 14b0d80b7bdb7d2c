/*
 * Implements the trackers window. It owns one frame per tracker index and a tab page for each,
 * ordered by PageOrder, and routes menu and bus codes to the frame of the current tab. Calls from
 * other parts of the program name a tracker by index, with bit 7 masked off, and reach the
 * matching frame; an unknown index gives a neutral answer. Log updates read through an injected or
 * lazily made log source, which a single walk can serve for all open trackers. The window position
 * and current page are saved to the settings file.
 */
#include "trackers/Trackers.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/DBGridOD.h"
#include "core/Headings.h"
#include "core/Editor.h"
#include "core/WindowUtils.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "trackers/TrackerCounty.h"
#include "trackers/TrackerDx.h"
#include "trackers/TrackerGrid.h"
#include "trackers/TrackerIota.h"
#include "trackers/TrackerJapan.h"
#include "trackers/TrackerPage.h"
#include "trackers/TrackerRescan.h"
#include "trackers/TrackerState.h"
#include "trackers/TrackerWpx.h"
#include "trackers/TrackerZone.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace vexta {

namespace {

const char* const kTrackersSection = "Trackers";
// Frame names, page captions and the names GetTrackerName gives, by tracker index.
const char* const kNames[TrackerCount] = {"Dx", "State", "Zone", "Wpx", "Iota", "Grid", "County", "Prefecture"};
const char* const kTrackerCaptions[TrackerCount] = {"Dx Countries", "States", "Zones", "Wpx",
                                             "Iota", "Grids", "US Counties", "JA Prefecture"};
const char* const kApiNames[TrackerCount] = {"Dx", "State", "Zone", "WPX", "IOTA", "Grid", "County", "Prefecture"};

int Plain(int index)
{
    // The mask lets an index carrying bit 7 address the same tracker; 0x85 gives 5 (Grid).
    return index & 0x7F;
}

// Report codes: tens digit the kind, last digit the mode selection.
int ReportKind(int code)
{
    // The menu lists the kinds as Needed, Worked, LoTW, QSL, LoTW or QSL, LoTW and QSL; this table
    // turns them into the rk codes 1, 2, 4, 3, 6, 5.
    static const int kinds[] = {1, 2, 4, 3, 6, 5};
    // For example a tens digit of 2 gives kind 4 (LoTW); tens outside 0 to 5 give 0, which
    // RunReport ignores.
    const int tens = (code - cmd::trackers::Report(0, 0)) / 10;
    return tens >= 0 && tens <= 5 ? kinds[tens] : 0;
}

int ReportMode(int code)
{
    // Last digits 1 to 4 give the selections 1 CW, 2 SSB, 11 DIG and 14 all modes; any other digit
    // gives 0.
    static const int modes[] = {0, 1, 2, 11, 14};
    const int last = code % 10;
    return last >= 1 && last <= 4 ? modes[last] : 0;
}

}  // namespace

std::unique_ptr<TTrackerFrame> MakeTrackerFrame(int index)
{
    // Every index from 0 to 7 yields a frame, and FormCreate relies on that; any other index gives
    // nullptr.
    switch (index) {
    case tiDx: return std::make_unique<TDxTrackerFrame>();
    case tiState: return std::make_unique<TStateTrackerFrame>();
    case tiZone: return std::make_unique<TZoneTrackerFrame>();
    case tiWpx: return std::make_unique<TWpxTrackerFrame>();
    case tiIota: return std::make_unique<TIotaTrackerFrame>();
    case tiGrid: return std::make_unique<TGridTrackerFrame>();
    case tiCounty: return std::make_unique<TCountyTrackerFrame>();
    case tiPrefecture: return std::make_unique<TJapanTrackerFrame>();
    default: return nullptr;
    }
}

const std::array<int, TrackerCount>& TTrackers::PageOrder()
{
    // Tab page k shows tracker order[k]; the grid tracker (5) is the third tab.
    static const std::array<int, TrackerCount> order = {0, 1, 5, 2, 3, 4, 6, 7};
    return order;
}

int TTrackers::PageOfTracker(int index)
{
    const auto& order = PageOrder();
    // The inverse of PageOrder, so tracker 5 gives page 2; an unlisted index gives -1.
    for (int page = 0; page < TrackerCount; ++page) {
        if (order[size_t(page)] == index)
            return page;
    }
    return -1;
}

const std::array<int, TrackerCount>& TTrackers::UpdateOrder()
{
    // The same as PageOrder except that IOTA (4) comes before WPX (3); resets and log updates run
    // in this order.
    static const std::array<int, TrackerCount> order = {0, 1, 5, 2, 4, 3, 6, 7};
    return order;
}

TTrackers::TTrackers(QWidget* parent) : QMainWindow(parent), sender_(TSenderKind::Local, this)
{
    FormCreate();
}

TTrackers::~TTrackers()
{
    // The hook captures this, so it is cleared before the window goes.
    if (CountryInfo)
        CountryInfo->LocateInTracker = nullptr;
    // The pages hold the frames' tables: let them go first.
    delete tabs_;
    // PageChanged and UpdateStatusBar check tabs_, so nothing reaches the deleted pages.
    tabs_ = nullptr;
}

void TTrackers::FormCreate()
{
    setWindowTitle(QStringLiteral("Trackers   <Ctrl-T>"));
    // All frames exist before any is initialised; initialisation and page creation then follow the
    // tab order.
    for (int index = 0; index < TrackerCount; ++index)
        frames_[size_t(index)] = MakeTrackerFrame(index);
    for (int index : PageOrder())
        frames_[size_t(index)]->InitTracker(index, QString::fromLatin1(kNames[index]));

    tabs_ = new QTabWidget(this);
    for (int index : PageOrder()) {
        TTrackerFrame* frame = frames_[size_t(index)].get();
        auto* page = new TTrackerPage(*frame, tabs_);
        // Pages read the manual flag through this callback each time, so SetManualEntry needs no
        // call into them.
        page->SetManualEntry([this] { return manual_; });
        pages_[size_t(index)] = page;
        tabs_->addTab(page, QString::fromLatin1(kTrackerCaptions[index]));
        connect(frame, &TTrackerFrame::EntityInfoShown, this,
                [this, frame](const QString& h, const QString& d) { ShowHeading(frame, h, d); });
        connect(frame, &TTrackerFrame::TableChanged, this, &TTrackers::UpdateStatusBar);
    }
    setCentralWidget(tabs_);
    BuildMenus();

    auto* bar = new QStatusBar(this);
    fileStatus_ = new QLabel(bar);
    modeStatus_ = new QLabel(QStringLiteral("Auto"), bar);
    bar->addWidget(fileStatus_, 1);
    bar->addPermanentWidget(modeStatus_);
    bar->setAutoFillBackground(true);
    setStatusBar(bar);

    const TIniFile ini(SettingsFileName());
    resize(900, 420);
    // With no saved position the window is centred in the work area.
    const int left = ini.ReadInteger(kTrackersSection, QStringLiteral("Left"), WorkAreaLeft + (WorkAreaWidth - width()) / 2);
    const int top = ini.ReadInteger(kTrackersSection, QStringLiteral("Top"), WorkAreaTop + (WorkAreaHeight - height()) / 2);
    // A negative saved position is clamped to 0.
    move(std::max(0, left), std::max(0, top));
    FitFormToWorkArea(this);
    const int page = ini.ReadInteger(kTrackersSection, QStringLiteral("CurrentPage"), 0);
    // A saved page outside 0 to 7 falls back to the first tab.
    tabs_->setCurrentIndex(page >= 0 && page < TrackerCount ? page : 0);
    // The signal is connected after the saved page is set, so restoring it does not run
    // PageChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &TTrackers::PageChanged);
    creating_ = false;
    // PageChanged does nothing while creating_ is set, so it is run once by hand after the flag is
    // cleared.
    PageChanged(tabs_->currentIndex());
    for (TTrackerPage* p : pages_)
        p->RefreshLamps();
    // The tab index is turned into a tracker index through PageOrder before the page is looked up.
    if (TTrackerPage* current = Page(PageOrder()[size_t(tabs_->currentIndex())]))
        current->Grid()->setFocus();
}

void TTrackers::BuildMenus()
{
    // Each tagged action is kept in actions_ under its code, so Action and the toolbar can find
    // it; its trigger goes to the sender's dispatcher.
    auto add = [this](QMenu* menu, const QString& caption, int code) {
        QAction* action = menu->addAction(caption);
        SetTag(action, code);
        connect(action, &QAction::triggered, this, [this, action] { sender_.ActionDispatcher(action); });
        actions_[code] = action;
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, QStringLiteral("New Tracker File"), cmd::trackers::NewTrackerFile);
    add(file, QStringLiteral("Open Tracker File"), cmd::trackers::OpenTrackerFile);
    add(file, QStringLiteral("Close Tracker File"), cmd::trackers::CloseTrackerFile);
    file->addSeparator();
    // Exit gets no tag and is not kept in actions_.
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

    QMenu* update = menuBar()->addMenu(QStringLiteral("&Update"));
    add(update, QStringLiteral("Reset Tracker"), cmd::trackers::ResetTracker);
    add(update, QStringLiteral("Update Tracker"), cmd::trackers::UpdateTracker);
    add(update, QStringLiteral("Reset and Update Tracker"), cmd::trackers::ResetAndUpdateTracker);
    update->addSeparator();
    add(update, QStringLiteral("Reset All Trackers"), cmd::trackers::ResetAllTrackers);
    add(update, QStringLiteral("Update All Trackers"), cmd::trackers::UpdateAllTrackers);
    add(update, QStringLiteral("Reset and Update All Trackers"), cmd::trackers::ResetAndUpdateAllTrackers);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    manualAction_ = add(options, QStringLiteral("&Manual Entry"), cmd::trackers::ManualEntry);
    // The toolbar shares this action, so its check mark shows in both places.
    manualAction_->setCheckable(true);
    add(options, QStringLiteral("Status Colors"), cmd::ShowStatusColors);
    add(options, QStringLiteral("Edit &IOTA List"), cmd::EditIotaList);

    QMenu* reports = menuBar()->addMenu(QStringLiteral("&Reports"));
    static const char* const kinds[] = {"Needed", "Worked", "Confirmed by LoTW", "Confirmed by QSL",
                                        "Confirmed by LoTW or QSL", "Confirmed by LoTW and QSL"};
    static const char* const modes[] = {"CW", "Phone", "Digital", "All Modes"};
    // This gives 6 kinds by 4 modes, 24 report actions; m + 1 makes the last digit 1 to 4, which
    // ReportMode expects.
    for (int k = 0; k < 6; ++k) {
        QMenu* sub = reports->addMenu(QString::fromLatin1(kinds[k]));
        for (int m = 0; m < 4; ++m)
            add(sub, QString::fromLatin1(modes[m]), cmd::trackers::Report(k, m + 1));
    }

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    add(view, QStringLiteral("&Grid Matrix"), cmd::ShowGridMatrix);
    add(view, QStringLiteral("General &Band Map"), cmd::ShowBandMap);
    add(view, QStringLiteral("C&ontesting"), cmd::ShowContest);
    add(view, QStringLiteral("D&x Cluster"), cmd::ShowCluster);
    add(view, QStringLiteral("&Logbook"), cmd::ShowLogbook);
    add(view, QStringLiteral("Psk / &Rtty"), cmd::ShowDigitalTerminal);
    add(view, QStringLiteral("Co&untry Data"), cmd::ShowCountryData);
    add(view, QStringLiteral("Dx &Monitor"), cmd::ShowDxMonitor);
    add(view, QStringLiteral("Radio &Display"), cmd::ShowRadioDisplay);
    add(view, QStringLiteral("&Sunrise / Sunset"), cmd::ShowSunTimes);
    add(view, QStringLiteral("&Address Lookup"), cmd::ShowAddressLookup);
    add(view, QStringLiteral("&QRZ Web Lookup"), cmd::QrzWebLookup);
    add(view, QStringLiteral("&Country / Grid Info"), cmd::ShowCountryGridInfo);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    add(help, QStringLiteral("&Trackers"), cmd::help::Trackers);
    add(help, QStringLiteral("&Creating a Tracker File"), cmd::help::CreateTrackerFile);
    add(help, QStringLiteral("&Manual Entry"), cmd::help::ManualEntry);
    add(help, QStringLiteral("&Opening a Tracker File"), cmd::help::OpenTrackerFile);
    add(help, QStringLiteral("&Resetting a Tracker File"), cmd::help::ResetTrackerFile);
    add(help, QStringLiteral("&Updating a Tracker File"), cmd::help::UpdateTrackerFile);
    add(help, QStringLiteral("Tracker Re&ports"), cmd::help::TrackerReports);
    add(help, QStringLiteral("&Grid Matrix"), cmd::help::GridMatrix);

    QToolBar* tools = addToolBar(QStringLiteral("Trackers"));
    tools->setMovable(false);
    tools->addAction(actions_[cmd::trackers::NewTrackerFile]);
    tools->addAction(actions_[cmd::trackers::OpenTrackerFile]);
    tools->addAction(actions_[cmd::trackers::CloseTrackerFile]);
    tools->addSeparator();
    tools->addAction(manualAction_);
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral("HDG: "), tools));
    heading_ = new QLabel(tools);
    // The widths hold at least "0000" and "00000 mi", which covers the 3 and 5 characters that
    // ShowHeading keeps.
    heading_->setMinimumWidth(heading_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    tools->addWidget(heading_);
    tools->addWidget(new QLabel(QStringLiteral("  DIST: "), tools));
    distance_ = new QLabel(tools);
    distance_->setMinimumWidth(distance_->fontMetrics().horizontalAdvance(QStringLiteral("00000 mi")));
    tools->addWidget(distance_);
}

QAction* TTrackers::Action(int code) const
{
    const auto it = actions_.find(code);
    return it == actions_.end() ? nullptr : it->second;
}

// --- The bus -------------------------------------------------------------------------------------------

bool TTrackers::ExecuteAction(TCommandAction& action)
{
    // Any std::exception from a command is shown as an error and does not propagate; the result is
    // false in every case.
    try {
        ExecuteCode(action.Tag);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}

void TTrackers::SendMsg(int code)
{
    sender_.SendMsg(code);
}

bool TTrackers::AskLogQuestion(const QString& question)
{
    return ShowMessageBox(question, mtConfirmation, mbYesNo) == mrYes;
}

void TTrackers::ExecuteCode(int code)
{
    // Every file and reset command acts on the frame of the current tab.
    TTrackerFrame& frame = CurrentFrame();
    const QString name = frame.Name();
    switch (code) {
    case cmd::trackers::NewTrackerFile: frame.AskNewTrackerFile(); break;
    case cmd::trackers::OpenTrackerFile: frame.OpenTrackerDialog(); break;
    case cmd::trackers::CloseTrackerFile: frame.CloseTracker(); break;
    case cmd::trackers::ResetTracker:
        if (AskLogQuestion("Are you sure you want to reset the data in the " + name + " Tracker?"))
            frame.ResetTracker();
        break;
    case cmd::trackers::UpdateTracker:
        // The log is checked before the question is asked, so a log that is not ready asks
        // nothing.
        if (LogSource().CheckLogReady() &&
            AskLogQuestion("Update " + name + " Tracker from Log " + LogSource().LogName() + "?"))
            UpdateCurrent(frame);
        break;
    case cmd::trackers::ResetAndUpdateTracker:
        // The update runs only when the reset succeeded.
        if (LogSource().CheckLogReady() &&
            AskLogQuestion("Are you sure you want to reset the data in the " + name + " Tracker" +
                           " and then update the " + name + " Tracker from Log " + LogSource().LogName() + "?") &&
            frame.ResetTracker())
            UpdateCurrent(frame);
        break;
    case cmd::trackers::ResetAllTrackers:
        if (AskLogQuestion(QStringLiteral("Are you sure you want to reset the data in all Trackers?")))
            ResetAllTrackers();
        break;
    case cmd::trackers::UpdateAllTrackers:
        if (LogSource().CheckLogReady() &&
            AskLogQuestion("Are you sure you want to update the data in all Trackers from Log " +
                           LogSource().LogName() + "?"))
            UpdateAllFromLog();
        break;
    case cmd::trackers::ResetAndUpdateAllTrackers:
        if (LogSource().CheckLogReady() &&
            AskLogQuestion("Are you sure you want to reset the data in all Trackers and then update all Trackers "
                           "from Log " + LogSource().LogName() + "?") &&
            ResetAllTrackers())
            UpdateAllFromLog();
        break;
    // Manual entry toggles the shared flag.
    case cmd::trackers::ManualEntry: SetManualEntry(!manual_); break;
    case cmd::StatusColorsChanged:
        for (TTrackerPage* page : pages_)
            page->RefreshLamps();
        break;
    case cmd::TrackersToFirstRecord:
        for (int index : PageOrder())
            frames_[size_t(index)]->GoFirst();
        // Every window stands by now: the country window's look-ups show in the trackers.
        if (CountryInfo && !CountryInfo->LocateInTracker) {
            // The hook is installed once; it enables the tracker's controls, locates the key and
            // brings its tab forward.
            CountryInfo->LocateInTracker = [this](int tracker, const QString& key) {
                SetControlsEnabled(tracker, true);
                LocateEntity(tracker, key, QString(), 0);
                ShowTrackerPage(tracker);
            };
        }
        break;
    default:
        if (code >= cmd::trackers::ReportFirst && code <= cmd::trackers::ReportLast)
            RunReport(code);
        break;
    }
    // Only codes below FirstBusCode refresh the file name in the status bar.
    if (code > 0 && code < cmd::FirstBusCode)
        UpdateStatusBar();
}

void TTrackers::RunReport(int code)
{
    const int kind = ReportKind(code), mode = ReportMode(code);
    // Both parts must decode, or nothing runs.
    if (kind && mode)
        CurrentFrame().RunReport(mode, kind);
}

// --- Updates -------------------------------------------------------------------------------------------

ITrackerLogSource& TTrackers::LogSource() const
{
    // An injected source takes precedence. Otherwise one log source is made on first use and kept,
    // which needs the const_cast inside a const method.
    if (source_)
        return *source_;
    if (!ownSource_)
        const_cast<TTrackers*>(this)->ownSource_ = std::make_unique<TLogbookLogSource>();
    return *ownSource_;
}

void TTrackers::SetProgressFactory(IProgressFactory* progress)
{
    for (auto& frame : frames_)
        frame->SetProgressFactory(progress);
}

void TTrackers::ShowErrors(const QString& title, const QStringList& errors)
{
    // An installed viewer replaces the editor window; with neither, the errors are not shown.
    if (errorViewer_) {
        errorViewer_(title, QStringLiteral("TrackerErrors.lst"), errors);
        return;
    }
    if (auto* editor = dynamic_cast<TEditor*>(Windows().Get(TWindowId::Editor)))
        editor->ShowList(title, ResolveInProgramDir(QStringLiteral("TrackerErrors.lst")), errors);
}

void TTrackers::UpdateCurrent(TTrackerFrame& frame)
{
    QStringList errors;
    // The reader asks the log for this tracker's kind alone and takes the single list returned.
    frame.SetLogReader([this](int kind, TTrackerLogLists& lists) {
        std::vector<TTrackerLogLists> read;
        if (!LogSource().ReadLog({kind}, read))
            return false;
        lists = std::move(read.front());
        return true;
    });
    const QString name = frame.Name();
    const bool updated = frame.UpdateFromLog(errors);
    // The three outcomes are not updated, updated with errors (offer to view them) and updated
    // cleanly.
    if (!updated) {
        ShowError(name + " Tracker not updated");
    } else if (!errors.isEmpty()) {
        if (ShowMessageBox(name + ": " + QString::number(errors.size()) + " errors occured. View errors now?",
                           mtConfirmation, mbYesNo) == mrYes)
            ShowErrors(name + " Tracker Errors", errors);
    } else {
        ShowMessageBox(name + " Tracker updated successfully", mtInformation, mbOK);
    }
}

void TTrackers::UpdateFromLog(int index, QStringList& errors)
{
    if (TTrackerFrame* frame = Frame(index)) {
        // The same one-kind reader as UpdateCurrent; errors are appended to the caller's list and
        // no message is shown.
        frame->SetLogReader([this](int kind, TTrackerLogLists& lists) {
            std::vector<TTrackerLogLists> read;
            if (!LogSource().ReadLog({kind}, read))
                return false;
            lists = std::move(read.front());
            return true;
        });
        frame->UpdateFromLog(errors);
    }
}

bool TTrackers::UpdateAllFromLog()
{
    std::vector<int> kinds;
    for (int index : UpdateOrder()) {
        // Closed trackers are skipped, and those that are open keep the UpdateOrder sequence.
        if (frames_[size_t(index)]->IsOpen())
            kinds.push_back(index);
    }
    // One walk of the log serves every open tracker.
    std::vector<TTrackerLogLists> lists;
    // With no open tracker the log is not read and the success message is shown.
    if (!kinds.empty() && !LogSource().ReadLog(kinds, lists)) {
        ShowError(QStringLiteral("Trackers not updated: the log could not be read"));
        return false;
    }
    QStringList errors, notUpdated;
    for (size_t k = 0; k < kinds.size(); ++k) {
        TTrackerFrame& frame = *frames_[size_t(kinds[k])];
        // lists[k] is taken to belong to kinds[k], so ReadLog must return the lists in the order
        // asked.
        if (!frame.UpdateFromLog(errors, &lists[k]))
            notUpdated << GetTrackerName(kinds[k]);
    }
    if (!errors.isEmpty()) {
        if (ShowMessageBox(QString::number(errors.size()) + " errors occured. View errors now?", mtConfirmation,
                           mbYesNo) == mrYes)
            ShowErrors(QStringLiteral("Tracker Errors"), errors);
    }
    // Failed trackers are reported after any errors have been offered, and the result is false.
    if (!notUpdated.isEmpty()) {
        ShowError("Trackers not updated: " + notUpdated.join(QStringLiteral(", ")));
        return false;
    }
    if (errors.isEmpty())
        ShowMessageBox(QStringLiteral("All trackers updated successfully"), mtInformation, mbOK);
    return true;
}

bool TTrackers::ResetAllTrackers()
{
    for (int index : UpdateOrder()) {
        // A failed reset asks whether to go on; No stops at once with false, while Yes carries on
        // and can still end with true.
        if (!frames_[size_t(index)]->ResetTracker() &&
            ShowMessageBox("Error resetting " + GetTrackerName(index) + " tracker. Continue?", mtConfirmation,
                           mbYesNo) != mrYes)
            return false;
    }
    return true;
}

// --- The trackers by index -----------------------------------------------------------------------------

TTrackerFrame* TTrackers::Frame(int index) const
{
    const int i = Plain(index);
    // After the mask the index is never negative, so only the upper bound matters.
    return i >= 0 && i < TrackerCount ? frames_[size_t(i)].get() : nullptr;
}

TTrackerPage* TTrackers::Page(int index) const
{
    const int i = Plain(index);
    return i >= 0 && i < TrackerCount ? pages_[size_t(i)] : nullptr;
}

bool TTrackers::LocateEntity(int index, const QString& key, const QString& key2, int flags)
{
    TTrackerFrame* frame = Frame(index);
    return frame && frame->LocateEntity(key, key2, flags);
}

std::uint8_t TTrackers::GetStatus(int index, const QString& key, const QString& key2, int band, int mode, int flags)
{
    TTrackerFrame* frame = Frame(index);
    // An unknown index reports tsNotTracked (3).
    return frame ? frame->GetStatus(key, key2, band, mode, flags) : std::uint8_t(tsNotTracked);
}

int TTrackers::MergeQso(int index, const QString& key, const QString& key2, int band, int mode, QChar letter,
                        int flags)
{
    TTrackerFrame* frame = Frame(index);
    // An unknown index returns 1.
    if (!frame)
        return 1;
    // The band's page is shown before the update.
    frame->ShowBandPage(band);
    return frame->UpdateQso(key, key2, band, mode, letter, flags);
}

void TTrackers::UpdateQso(int index, const QString& key, const QString& key2, int band, int mode, QChar letter,
                          int flags)
{
    // The merge result is discarded.
    MergeQso(index, key, key2, band, mode, letter, flags);
}

void TTrackers::SelectCountyState(int index, const QString& state)
{
    // Only the county tracker handles this, and only while it is open.
    if (Plain(index) == tiCounty && frames_[tiCounty]->IsOpen())
        frames_[tiCounty]->SelectState(state);
}

void TTrackers::SetControlsEnabled(int index, bool enabled)
{
    if (TTrackerFrame* frame = Frame(index))
        frame->SetControlsEnabled(enabled);
}

void TTrackers::SavePosition(int index)
{
    if (TTrackerFrame* frame = Frame(index))
        frame->SavePosition();
}

void TTrackers::RestorePosition(int index)
{
    if (TTrackerFrame* frame = Frame(index))
        frame->RestorePosition();
}

bool TTrackers::IsTrackerOpen(int index, bool otherwise) const
{
    TTrackerFrame* frame = Frame(index);
    return frame ? frame->IsOpen() : otherwise;
}

void TTrackers::OpenTrackerFile(int index, const QString& path)
{
    if (TTrackerFrame* frame = Frame(index))
        frame->OpenTrackerFile(path);
    UpdateStatusBar();
}

bool TTrackers::NewTrackerFile(int index, const QString& logName)
{
    TTrackerFrame* frame = Frame(index);
    const bool made = frame && frame->NewTrackerFile(logName);
    UpdateStatusBar();
    return made;
}

QString TTrackers::MissingEntityList(int index)
{
    TTrackerFrame* frame = Frame(index);
    if (!frame || frame->EntityListName().isEmpty())
        return {};
    QStringList lines;
    // Returns the list file's name when it cannot be read or has no lines; returns empty when it
    // is fine or the tracker has no list.
    return TTrackerFrame::ReadListFile(frame->EntityListName(), lines) && !lines.isEmpty() ? QString()
                                                                                          : frame->EntityListName();
}

QString TTrackers::TrackerFileName(int index)
{
    TTrackerFrame* frame = Frame(index);
    // A closed tracker gives an empty path.
    return frame && frame->IsOpen() ? frame->Table().FilePath() : QString();
}

bool TTrackers::ResetTracker(int index)
{
    TTrackerFrame* frame = Frame(index);
    return frame && frame->ResetTracker();
}

void TTrackers::ShowTrackerPage(int index)
{
    const int page = PageOfTracker(Plain(index));
    if (page >= 0)
        tabs_->setCurrentIndex(page);
    // setCurrentIndex emits nothing when the page does not change, so PageChanged is called
    // directly; an unknown index just refreshes the current page.
    PageChanged(tabs_->currentIndex());
}

QString TTrackers::GetTrackerName(int index)
{
    const int i = Plain(index);
    return i >= 0 && i < TrackerCount ? QString::fromLatin1(kApiNames[i]) : QString();
}

TTable* TTrackers::TrackerTable(int index)
{
    TTrackerFrame* frame = Frame(index);
    return frame && frame->IsOpen() ? &frame->Table() : nullptr;
}

std::unique_ptr<ITrackerRescan> TTrackers::StartRescan(int index)
{
    TTrackerFrame* frame = Frame(index);
    if (!frame || !frame->IsOpen())
        return nullptr;
    // The copy is a new frame of the same kind with the original's index and name; its file name
    // is built from that name.
    std::unique_ptr<TTrackerFrame> copy = MakeTrackerFrame(Plain(index));
    copy->InitTracker(frame->Index(), frame->Name());
    copy->SetProgressFactory(frame->ProgressFactory());
    auto rescan = std::make_unique<TTrackerRescan>(*frame, std::move(copy));
    // On failure the rescan is dropped here, and its destructor deletes any copy file made.
    if (!rescan->Open())
        return nullptr;
    return rescan;
}

void TTrackers::ResyncStatus(const TTrackerEntry& entry, const std::vector<TTrackerEntry>& logQsos)
{
    if (TTrackerFrame* frame = Frame(entry.Tracker))
        frame->ResyncStatus(entry, logQsos);
}

bool TTrackers::GridInfo(const QString& field, const QString& bandSuffix, QString& combined, QString& dig,
                         QString& ssb, QString& cw)
{
    // MakeTrackerFrame always creates the tiGrid entry as a TGridTrackerFrame.
    auto* grid = static_cast<TGridTrackerFrame*>(frames_[tiGrid].get());
    return grid->GridInfo(field, bandSuffix, combined, dig, ssb, cw);
}

void TTrackers::CloseAllTrackers()
{
    for (int index : PageOrder())
        frames_[size_t(index)]->CloseTracker();
    UpdateStatusBar();
}

// --- The window ----------------------------------------------------------------------------------------

TTrackerFrame& TTrackers::CurrentFrame() const
{
    const int page = tabs_ ? tabs_->currentIndex() : 0;
    // With no tabs_, or a tab index of -1, the frame behind the first tab is used.
    return *frames_[size_t(PageOrder()[size_t(page >= 0 ? page : 0)])];
}

QString TTrackers::GetCurrentName() const
{
    return CurrentFrame().Name();
}

void TTrackers::ShowHeading(TTrackerFrame* frame, const QString& heading, const QString& distance)
{
    // Info emitted by a frame that is not on the current tab is ignored.
    if (frame != &CurrentFrame())
        return;
    // The heading is cut to 3 characters and the distance to 5 before the unit is added.
    heading_->setText(heading.left(3));
    distance_->setText(DistanceWithUnit(distance.left(5)));
}

QString TTrackers::HeadingText() const { return heading_->text(); }
QString TTrackers::DistanceText() const { return distance_->text(); }

void TTrackers::PageChanged(int)
{
    if (creating_ || !tabs_)
        return;
    // The old values are cleared first, so a frame that emits nothing leaves the fields blank.
    heading_->clear();
    distance_->clear();
    CurrentFrame().ShowEntityInfo();
    UpdateStatusBar();
    // Every page change writes the position and current tab to the settings.
    SaveWindowState();
}

void TTrackers::SetManualEntry(bool on)
{
    manual_ = on;
    manualAction_->setChecked(on);
    modeStatus_->setText(on ? QStringLiteral("Manual") : QStringLiteral("Auto"));
    QPalette p = statusBar()->palette();
    // Manual mode turns the status bar red; auto uses PanelColor when valid, else the window's own
    // background.
    p.setColor(QPalette::Window, on ? QColor(Qt::red) : (PanelColor.isValid() ? PanelColor : palette().color(QPalette::Window)));
    statusBar()->setPalette(p);
}

QString TTrackers::FileStatusText() const { return fileStatus_ ? fileStatus_->text() : QString(); }
QString TTrackers::ModeStatusText() const { return modeStatus_->text(); }

void TTrackers::UpdateStatusBar()
{
    if (fileStatus_ && tabs_)
        fileStatus_->setText("File: " + CurrentFrame().TableName());
}

void TTrackers::SaveWindowState()
{
    TIniFile ini(SettingsFileName());
    // The four values are written as one batch and stored by Commit.
    ini.BeginUpdate();
    ini.WriteInteger(kTrackersSection, QStringLiteral("Top"), y());
    ini.WriteInteger(kTrackersSection, QStringLiteral("Left"), x());
    ini.WriteBool(kTrackersSection, QStringLiteral("Visible"), isVisible());
    ini.WriteInteger(kTrackersSection, QStringLiteral("CurrentPage"), tabs_->currentIndex());
    ini.Commit();
}

void TTrackers::closeEvent(QCloseEvent* event)
{
    SaveWindowState();
    QMainWindow::closeEvent(event);
}

void TTrackers::changeEvent(QEvent* event)
{
    // Activation after creation sends ShowTrackers on the bus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !creating_)
        SendMsg(cmd::ShowTrackers);
    QMainWindow::changeEvent(event);
}

}  // namespace vexta
