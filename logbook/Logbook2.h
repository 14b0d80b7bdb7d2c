// The logbook window "Logbook": six log pages over six log frames, the grid of the current page's log,
// the QSO entry panel, the menu, tool bar and grid popup with their command codes, and the four-panel
// status bar. It is the logbook's face to the rest of the program: the services other windows call are
// its public operations, and every command reaches it through ExecuteAction.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/GridColumns.h"
#include "logbook/LogSearch.h"
#include "logbook/Logbook2Links.h"
#include "logbook/Logbook2Pages.h"
#include "logbook/NetSelection.h"
#include "logbook/QsoData.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTabBar;
class QTableView;
class QToolBar;

namespace vexta {

class TColumnEditor;
class TEnterDate;
class TEntryHelpers;
class TQsoEntry;
class TLogbook2EntryPanel;
class TLogbook2Status;
class TTableModel;
struct TCallBandMode;

class TLogbook2 : public QMainWindow,
                  public IBusWindow,
                  public ILogbookFacade,
                  public ILogbook2View,
                  public ILogSearchHost,
                  public IRadioDisplayFollower,
                  public IRotorHeadingFollower {
    Q_OBJECT
public:
    explicit TLogbook2(QWidget* parent = nullptr);
    ~TLogbook2() override;

    // --- IBusWindow -----------------------------------------------------------------------------------
    // The command table; reports every code as not handled.
    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    // The code's handler (the window's own or an installed one), a search, an option toggle, or the word
    // that a command not yet in the program does nothing.
    bool ExecuteCode(int code);
    // Codes below 10000 to the window's own ExecuteAction, others to the control panel.
    void SendMsg(int code);
    void ActionDispatcher(QObject* sender);

    // --- Services for the rest of the program ---------------------------------------------------------
    void RestoreVisibility() override;
    void SaveSettings() override;
    bool QueryCloseLog() override;
    bool NewLogFile(const QString& name) override;
    void SaveTrackerAssignment() override;
    bool CreateImportLog(const QString& name);
    bool CheckLogReady();
    QString GetLogName() const;
    QString GetEntryCall() override;
    void SetFieldHandlers(bool attach);
    void SetControlsEnabled(bool enabled);
    void EnableAtlasMenu(bool enable) override;
    void SetGrayLineMenu(bool ticked);
    int GetAtlasZoneMode() const { return pages_->AtlasZoneMode(); }
    void LoadTrackerAssignment() { pages_->LoadTrackerAssignment(); }
    // False when no user configuration can be reached (nothing changes then).
    bool LoadUserCaptions();
    void LoadLogColors();
    void UpdateStatus();
    bool AddQsoRecord(const TQsoData& qso);
    std::uint8_t GetNetCallStatus(int listNo, int itemIndex, TQsoData& qso);
    bool LocateQso(const QString& call, const QDate& date, const QTime& time);

    // --- QSO entry ------------------------------------------------------------------------------------
    void StartNewQso();
    void EditQso();
    void DeleteQso();
    void ReceiveCallBandMode(int origin, const TCallBandMode& call, int radio) override;
    void ReceiveNetQso(int source, const TCallBandMode& spot, const TNetSelection& net, const QString& state,
                       const QString& name);
    // The station displays and commands of the entry panel.
    void ShowRadio(const QString& freqText, const QString& modeText) override;
    void SetHeadingText(const QString& heading) override;
    void ShowRotorHeading(const QString& heading) override;
    void RotateToHeading();
    void SelectAntennas(int which);
    void SendQsoAsSpot();
    void FillEntityList(int dxccNumber);
    void ShowEntityList();
    bool Option(int option) const { return pages_->Option(option); }

    // The searches.
    int SearchLog(int kind, const QString& caption = {}, const QString& fieldName = {});
    int ApplyFilter(const QString& expression) { return search_.ApplyFilter(expression); }
    void ClearFilter() { search_.ClearFilter(); }
    void FastSearchCall(const QString& call) { search_.FastSearchCall(call); }
    void SearchField(const QString& fieldName, const QString& value) { search_.SearchField(fieldName, value); }

    // --- Seams ----------------------------------------------------------------------------------------
    // The work of a command whose part of the logbook is built elsewhere (QSL flags, whole-log
    // utilities, printing, exchange, the entry steps ...). Until one is installed the command says that
    // nothing happens. The window's own commands stand in the same table; an empty handler takes a
    // code's work away.
    using TCommandHandler = std::function<void()>;
    void InstallCommand(int code, TCommandHandler handler);
    bool HasCommand(int code) const { return handlers_.count(code) > 0; }
    // The radio, rotor, trackers, map, net list, cluster and address lookup the entry works with.
    void SetEntryLinks(TEntryLinks links) { entryLinks_ = std::move(links); }
    IRadioLink* RadioLink() const;
    IRotorLink* RotorLink() const;
    IEntryTrackers* EntryTrackers() const;
    IAtlasLocator* AtlasLocator() const;
    INetListLink* NetListLink() const;
    ISpotSender* SpotSender() const;
    IAddressLookup* AddressLookup() const;
    void ShowCountryData(TCountryData& data);
    // The user configuration's answers (the links given, else the window).
    QString UserPower() const;
    QString UserOperator() const;
    bool NetNameOnQsl() const;
    int QslNoteField() const;
    // Links to other windows; without one the registry is asked.
    void SetTrackers(ILogbookTrackers* trackers) { trackers_ = trackers; }
    void SetAssignTrackers(IAssignTrackers* assign) { assignTrackers_ = assign; }
    void SetAtlasPins(IAtlasPins* atlas) { atlas_ = atlas; }
    void SetSearchPickers(ILogSearchPickers* pickers) { pickers_ = pickers; }
    void SetSettingsLinks(TLogbookSettingsLinks links) { settings_ = std::move(links); }
    // Replaces the date range dialog (tests answer it without a modal loop).
    using TDateAsker = std::function<std::optional<TDateAnswer>(const QString& dateFormat)>;
    void SetDateAsker(TDateAsker asker) { dateAsker_ = std::move(asker); }

    // --- Parts, for the program's wiring and the tests ------------------------------------------------
    TLogbook2Pages& Pages() { return *pages_; }
    TLogInterface& CurrentFrame() { return pages_->Current(); }
    TLogSearch& Search() { return search_; }
    QTabBar* Tabs() const { return tabs_; }
    QTableView* Grid() const { return grid_; }
    TGridColumns& Columns() const { return *columns_; }
    TLogbook2EntryPanel* EntryPanel() const { return entry_; }
    TQsoEntry& Entry() const { return *qsoEntry_; }
    TEntryHelpers& Helpers() const { return *helpers_; }
    // Whether the grid shows search results (edits and deletes are refused there).
    bool GridShowsSearchResults() const;
    // The grid shows the current page's log, or the history of the call being entered.
    void ShowGridLog();
    void ShowGridHistory();
    TLogbook2Status* Status() const { return status_; }
    // The column editor and the date range dialog, made at their first use.
    TColumnEditor* ColumnEditor() const;
    TEnterDate* EnterDate() const;
    QAction* Action(int code) const;
    QAction* OptionAction(int option) const { return optionActions_[size_t(option)]; }
    QAction* AssignTrackersAction() const { return assignAction_; }
    QMenu* Popup() const { return popup_; }
    QMenu* AtlasMenu() const { return atlasMenu_; }
    QLabel* SpeedLabel() const { return speed_; }
    static QString ColumnsFileName();  // "LogColumns.clm" in the program folder
    static std::vector<TGridColumn> DefaultColumns();

    // --- ILogbook2View --------------------------------------------------------------------------------
    void ShowLogbook() override;
    void SelectPage(int index) override;
    void StatusChanged() override { UpdateStatus(); }
    void CancelEntry() override;
    std::optional<QString> AskNewLogName() override;
    QWidget* DialogParent() override { return this; }
    void SaveGridColumns() override;
    ILogbookTrackers* Trackers() override;

    // --- ILogSearchHost -------------------------------------------------------------------------------
    TLogInterface& SearchFrame() override { return pages_->Current(); }
    void SearchStatusChanged() override { UpdateStatus(); }
    void FocusGrid() override;
    bool SearchInResults() override;
    ILogSearchPickers* SearchPickers() override;
    QString UserFieldLabel(int n) override;
    void SendCommand(int code) override { SendMsg(code); }
    std::optional<TDateAnswer> AskDateRange(const QString& dateFormat) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class TFrameSink;

    void FormCreate();
    void InstallOwnCommands();
    void EditLogColors();
    // The program options' date format, on every page.
    void FollowDateFormat();
    void ShowCwSpeed();
    void BuildMenus();
    void BuildToolBar();
    void BuildPopup();
    QAction* MakeAction(const struct TLogbookCommand& command);
    // The action of a code, made (and wired to the dispatcher) when no menu item has made it.
    QAction* CommandAction(int code);
    void PageTabChanged(int index);
    void ShowPage();
    void FollowModel();
    void ToggleMenuItem(int option, bool ticked);
    void ToggleOption(int code);
    void SetZoneMode(int code);
    void LoadPins(int code);
    void AssignTrackerFiles();
    void NotAvailable(int code);
    void SearchCurrentField(int code);

    std::unique_ptr<TFrameSink> sink_;
    std::unique_ptr<IProgressFactory> progress_;
    TWindowSender sender_;
    TLogbook2EntryPanel* entry_ = nullptr;
    std::unique_ptr<TLogbook2Pages> pages_;
    TLogSearch search_;
    QTabBar* tabs_ = nullptr;
    QTableView* grid_ = nullptr;
    std::array<TTableModel*, TLogbook2Pages::PageCount> models_{};
    std::array<TTableModel*, TLogbook2Pages::PageCount> historyModels_{};
    TGridColumns* columns_ = nullptr;
    TLogbook2Status* status_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* speed_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* atlasMenu_ = nullptr;
    QMenu* searchMenu_ = nullptr;
    QAction* assignAction_ = nullptr;
    QActionGroup* zoneGroup_ = nullptr;
    std::map<int, QAction*> actions_;
    std::array<QAction*, TLogbook2Pages::OptionCount> optionActions_{};
    std::map<int, TCommandHandler> handlers_;
    TQsoEntry* qsoEntry_ = nullptr;
    TEntryHelpers* helpers_ = nullptr;
    TEntryLinks entryLinks_;
    mutable TColumnEditor* columnEditor_ = nullptr;
    mutable TEnterDate* enterDate_ = nullptr;
    TDateAsker dateAsker_;

    ILogbookTrackers* trackers_ = nullptr;
    IAssignTrackers* assignTrackers_ = nullptr;
    IAtlasPins* atlas_ = nullptr;
    ILogSearchPickers* pickers_ = nullptr;
    std::unique_ptr<ILogSearchPickers> ownPickers_;
    TLogbookSettingsLinks settings_;
    QMetaObject::Connection rowLink_, selectionLink_;
    int previousTab_ = 0;
    bool changingTab_ = false;
};

// Puts the logbook into the window registry in place of its stand-in.
// The logbook's slot in the registry. complete runs on the new window before anything uses it: the
// program's wiring installs the commands of the subsystems built over the logbook there (the log
// exchange's InstallExchangeCommands), so the logbook depends on none of them.
void RegisterLogbook(TWindowRegistry& windows, std::function<void(TLogbook2&)> complete = {});

}  // namespace vexta
