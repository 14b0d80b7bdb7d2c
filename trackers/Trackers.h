// The "Trackers" window: the eight award tracker pages and the one way in to them for the rest of the
// program. Every call names a tracker by its index (0 Dx, 1 State, 2 Zone, 3 WPX, 4 IOTA, 5 Grid,
// 6 County, 7 Prefecture; bit 7 ignored); an index outside 0..7 gives the call's stated answer and does
// nothing else. The window also carries the tracker commands (new, open, close, reset and update from
// the log, manual entry, reports) and shows the heading and distance of the selected entity.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/Logbook2Links.h"
#include "trackers/TrackerFrame.h"
#include "trackers/TrackerLogSource.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QToolButton;

namespace vexta {

class TTrackerPage;

class TTrackers : public QMainWindow,
                  public IBusWindow,
                  public ITrackersFacade,
                  public IEntryTrackers,
                  public ILogbookTrackers,
                  public ILogTrackerScans,
                  public ILogTrackerRebuild {
    Q_OBJECT
public:
    // Page order of the window: Dx, State, Grid, Zone, Wpx, Iota, County, Prefecture.
    static const std::array<int, TrackerCount>& PageOrder();  // tracker index of each page
    static int PageOfTracker(int index);
    // The order of the whole-window resets and updates.
    static const std::array<int, TrackerCount>& UpdateOrder();  // 0, 1, 5, 2, 4, 3, 6, 7

    explicit TTrackers(QWidget* parent = nullptr);
    ~TTrackers() override;

    // --- IBusWindow ------------------------------------------------------------------------------------
    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    void ExecuteCode(int code);
    void SendMsg(int code);

    // --- The trackers by index -------------------------------------------------------------------------
    TTrackerFrame* Frame(int index) const;
    TTrackerPage* Page(int index) const;
    bool LocateEntity(int index, const QString& key, const QString& key2, int flags) override;
    std::uint8_t GetStatus(int index, const QString& key, const QString& key2, int band, int mode,
                           int flags) override;
    // Shows the band page of the band, then merges: the frame's result, 1 for another index.
    int MergeQso(int index, const QString& key, const QString& key2, int band, int mode, QChar letter, int flags);
    void UpdateQso(int index, const QString& key, const QString& key2, int band, int mode, QChar letter,
                   int flags) override;
    void SelectCountyState(int index, const QString& state) override;
    void SetControlsEnabled(int index, bool enabled) override;
    void SavePosition(int index) override;
    void RestorePosition(int index) override;
    bool IsTrackerOpen(int index, bool otherwise) const;
    void OpenTrackerFile(int index, const QString& path) override;
    bool NewTrackerFile(int index, const QString& logName) override;
    QString MissingEntityList(int index) override;
    QString TrackerFileName(int index) override;
    bool ResetTracker(int index);
    void UpdateFromLog(int index, QStringList& errors);
    void ShowTrackerPage(int index);
    QString GetTrackerName(int index) override;
    TTable* TrackerTable(int index) override;
    std::unique_ptr<ITrackerRescan> StartRescan(int index) override;
    void ResyncStatus(const TTrackerEntry& entry, const std::vector<TTrackerEntry>& logQsos) override;
    bool GridInfo(const QString& field, const QString& bandSuffix, QString& combined, QString& dig, QString& ssb,
                  QString& cw);

    // --- The window as a whole -------------------------------------------------------------------------
    void CloseAllTrackers() override;
    // Every open tracker from one read of the log; false when the log could not be read.
    bool UpdateAllFromLog() override;
    bool ResetAllTrackers();
    QString GetCurrentName() const;
    TTrackerFrame& CurrentFrame() const;
    void ShowHeading(TTrackerFrame* frame, const QString& heading, const QString& distance);
    bool ManualEntry() const { return manual_; }
    void SetManualEntry(bool on);

    // --- Parts, for the wiring and the tests -----------------------------------------------------------
    void SetLogSource(ITrackerLogSource* source) { source_ = source; }
    ITrackerLogSource& LogSource() const;
    // How a rebuild's error list is shown (the text viewer unless replaced).
    using TErrorViewer = std::function<void(const QString& title, const QString& fileName, const QStringList& lines)>;
    void SetErrorViewer(TErrorViewer viewer) { errorViewer_ = std::move(viewer); }
    void SetProgressFactory(IProgressFactory* progress);
    QTabWidget* Tabs() const { return tabs_; }
    QString FileStatusText() const;
    QString ModeStatusText() const;
    QString HeadingText() const;
    QString DistanceText() const;
    QAction* Action(int code) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FormCreate();
    void BuildMenus();
    void PageChanged(int page);
    void UpdateStatusBar();
    void SaveWindowState();
    void UpdateCurrent(TTrackerFrame& frame);
    void ShowErrors(const QString& title, const QStringList& errors);
    bool AskLogQuestion(const QString& question);
    void RunReport(int code);

    std::array<std::unique_ptr<TTrackerFrame>, TrackerCount> frames_;
    std::array<TTrackerPage*, TrackerCount> pages_{};
    QTabWidget* tabs_ = nullptr;
    QLabel* fileStatus_ = nullptr;
    QLabel* modeStatus_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* distance_ = nullptr;
    QAction* manualAction_ = nullptr;
    std::map<int, QAction*> actions_;
    TWindowSender sender_;
    std::unique_ptr<TLogbookLogSource> ownSource_;
    ITrackerLogSource* source_ = nullptr;
    TErrorViewer errorViewer_;
    bool manual_ = false;
    bool creating_ = true;
};

// Makes the frame of a tracker index (nullptr outside 0..7), not yet initialised.
std::unique_ptr<TTrackerFrame> MakeTrackerFrame(int index);

}  // namespace vexta
