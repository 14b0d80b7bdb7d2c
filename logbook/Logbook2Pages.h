// The logbook's six log pages without the widgets: the frames, which page is current, the settings of
// the window and of each page, the status texts, and the log-file commands (new, open, close, the
// import log of page 6) with their questions. The window (TLogbook2) shows what this decides through
// ILogbook2View.
#pragma once

#include "logbook/LogInterface.h"
#include "logbook/LogServices.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

class QWidget;

namespace vexta {

class ILogbookTrackers;

class ILogbook2View {
public:
    virtual ~ILogbook2View() = default;
    virtual void ShowLogbook() = 0;
    // Makes page index (0..5) the active one without asking; the view then runs PageChanged.
    virtual void SelectPage(int index) = 0;
    virtual void StatusChanged() = 0;
    virtual void CancelEntry() = 0;  // the pending QSO entry of the current page
    // "Create new log": the name typed, nothing on Cancel.
    virtual std::optional<QString> AskNewLogName() = 0;
    virtual QWidget* DialogParent() = 0;
    virtual void SaveGridColumns() = 0;
    virtual ILogbookTrackers* Trackers() = 0;  // nullptr while there are none
};

class TLogbook2Pages {
public:
    static constexpr int PageCount = 6;
    static constexpr int ImportFrame = 6;

    // The twelve option Booleans of [Logbook], in their key order.
    enum TOption {
        AutoDateTime, AutoBand, AutoMode, DefaultPower, SkipSats, AutoLookup, AutoQrzLookup, PrefillData,
        ShowQsoHistory, DefaultReports, AtlasCQ, AtlasITU, OptionCount
    };
    static QString OptionKey(int option);
    // The option that bus command 21201..21210 toggles; -1 for another code.
    static int OptionOfToggle(int code);

    TLogbook2Pages(ILogbook2View& view, const TLogServices& services);
    ~TLogbook2Pages();

    // Creation: [Logbook], the six frames with their logs and grid colours.
    void ReadSettings();
    void ReadGridColors();
    // Before the logbook first shows: each start-up open's whole-file check settled, a damaged log
    // closed and said.
    void SettleOpenChecks();

    TLogInterface& Frame(int n) { return *frames_[size_t(n - 1)]; }
    TLogInterface& Current() { return Frame(current_); }
    const TLogInterface& Current() const { return *frames_[size_t(current_ - 1)]; }
    int CurrentFrame() const { return current_; }

    // The page change (index 0..5) and the question before it; false keeps the page.
    void PageChanged(int index);
    bool MayChangePage();
    bool EntryPending() const;

    bool Option(int option) const { return options_[size_t(option)]; }
    void SetOption(int option, bool on) { options_[size_t(option)] = on; }
    int AtlasZoneMode() const { return zoneMode_; }
    void SetAtlasZoneMode(int mode) { zoneMode_ = mode; }
    // The user configuration's QSL note choice (0 none, 1..5 user field n, 6 the QSO notes).
    int QslNoteField() const { return qslNoteField_; }
    void SetQslNoteField(int choice) { qslNoteField_ = choice; }
    int GridColor(int n) const { return gridColors_[size_t(n - 1)]; }
    int GridFontColor(int n) const { return fontColors_[size_t(n - 1)]; }

    // The window's placement and visibility as read at creation.
    int ClientHeight() const { return height_; }
    int ClientWidth() const { return width_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    // False until the window has closed once and written where it was.
    bool PositionStored() const { return positionStored_; }
    bool VisibleAtStart() const { return visibleAtStart_; }
    // What VisibleAtStart will say, before the window is made (it was open at the last exit).
    static bool ShownAtStart();
    // The whole-file checks of the logs the pages will open start now, each in a thread of its own; the
    // open of each log takes its check (TTableCheck::StartAhead).
    static void CheckLogsAhead();

    // Only while AppRunning.
    void SaveSettings();
    void SaveWindowPlacement(bool visible, int clientHeight, int clientWidth, int left, int top);

    // Status texts of the current page.
    QString StateText() const;
    QString LogText() const;
    QString CountText() const;
    QString CaptionText() const;
    QString TabCaption(int n) const;

    // Commands 21001, 21002, 21003 and the services around them.
    void NewLog();
    bool NewLogFile(const QString& name);
    void OpenLog();
    void CloseLog();
    bool QueryCloseLog();
    bool CreateImportLog(const QString& name);
    void LoadTrackerAssignment();
    // The tracker index of line 0..7 of a ".trk" file (DX, State, Grid, Zone, WPX, IOTA, County,
    // Prefecture); -1 for another line.
    static int TrackerOfAssignmentLine(int line);

    // The page (1..6) other than except whose open log is that file; 0 when none.
    int PageOfFile(const QString& fileName, int except) const;
    // True, with "Log <file> is already open on page <n>", when a page other than the current one has
    // that file open.
    bool RefuseOpenElsewhere(const QString& fileName);
    // A name a log file can be made of: no "/", "\", "..", nor control characters.
    static bool ValidLogName(const QString& name);
    // "Log10_" + name with the extension ".db" in place of any other.
    static QString NewLogFileName(const QString& name);

private:
    bool AskCancelEntry(const QString& question);
    void CloseSteps();

    ILogbook2View& view_;
    std::array<std::unique_ptr<TLogInterface>, PageCount> frames_;
    // What [Logbook<n>] Tablename keeps for a page whose log is not open: a log that failed to open
    // stays the page's setting, so a missing drive does not cost the user the page.
    std::array<QString, PageCount> settingNames_;
    std::array<int, PageCount> gridColors_{}, fontColors_{};
    std::array<bool, OptionCount> options_{};
    int current_ = 1;
    int zoneMode_ = 0;
    int qslNoteField_ = 0;
    int height_ = 642, width_ = 766, left_ = 0, top_ = 0;
    bool positionStored_ = false;
    bool visibleAtStart_ = false;
};

}  // namespace vexta
