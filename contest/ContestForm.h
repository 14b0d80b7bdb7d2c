// The contest window: the common window of every contest module. It holds the contest session (the
// log, the multipliers, the serial numbers: what decides and stores a QSO), the rule module, the two
// entry lines, the multiplier status frame, the score grid and the QSO grid; it runs the operator's side
// of a contest QSO (Enter, Escape, edit, void) with the CQ and S&P message sequences and hands the QSO
// to the session. The rule module changes it only through the contest configuration and the rule
// interface; the radio, rotor, keyer, voice keyer and digital terminals are reached through their links.
// Its code: ContestForm.cpp (making, settings, commands, log open and close) and ContestForm<part>.cpp.
#pragma once

#include "contest/CabrilloWriter.h"
#include "contest/ContestLogFrame.h"
#include "contest/ContestMessages.h"
#include "contest/BandMapFrame.h"
#include "contest/ContestRules.h"
#include "contest/ContestSession.h"
#include "contest/ContestSpotColors.h"
#include "contest/ContestViews.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLCDNumber;
class QListWidget;
class QProgressBar;
class QPushButton;
class QLineEdit;
class QMenu;
class QTableWidget;
class QTimer;

namespace vexta {

class IDigitalTerminalLink;
class IExchangeKeys;
class IKeyerLink;
class IProgress;
class IProgressFactory;
class IRadioLink;
class IRotorLink;
class ISpotSender;
class IVoiceKeyerLink;
class TColumnEditor;
class TDBGridOD;
class TEditor;
class TEntryFrame;
class TGridColumns;
class TIniFile;
struct TCountryData;
struct TGridColumn;
class TBandMap;
class TMultMonitor;
class TMultStatusFrame;
class TPartialFrame;
class TPartials;
class TRateGraph;
class TMultsWindow;
class TTableModel;
class TNetworkClient;
class TNetworkMaster;
class TPositionDisplay;
class TMessenger;
class TNetMonitor;
class TServerWindow;
class TContestNetworkHost;

// The station windows the contest window works with; a missing one is looked up in the window registry.
struct TContestLinks {
    IRadioLink* Radio = nullptr;
    IRotorLink* Rotor = nullptr;
    IKeyerLink* Keyer = nullptr;
    IVoiceKeyerLink* Voice = nullptr;
    IDigitalTerminalLink* Digital = nullptr;
    ISpotSender* Spots = nullptr;  // the cluster window
    // "Select Country" on a country: true with the chosen one (the program's picker by default).
    std::function<bool(TCountryData&)> PickCountry;
    // Codes from 10000 up, for the control panel (the program's sender by default).
    std::function<void(int)> ControlPanel;
    // UTC now in milliseconds for the spot views' ages (the clock by default).
    std::function<qint64()> ViewClock;
};

// What a module sets about itself when it is created.
struct TContestIdentity {
    QString ContestName, LogPrefix, LogFilter = "Contest logs (*_C8.db)", RulesFile, LastLogFile;
    // Score-grid rows (7 bands, 0 QSOs, 1 CW, 2 SSB, 6 Total, 4 Mults) and columns (0 QSOs, 1 CW, 2 SSB,
    // 3 DIG, 4 Mults, 8 Ctrys, 9 Zones, 5 Pnts).
    std::bitset<16> ScoreRows, ScoreColumns;
};

// The caption of the window (without the window's own state).
QString ContestCaption(const QString& contestName, const QString& logFile, int networkMode, int position,
                       int positionCount);
// The mode text of a radio's mode for an entry line: "SSB" for phone, "RTTY" for digital modes.
QString ContestRadioModeText(int mode);
// Row and column titles of the score grid, in order.
QStringList ScoreGridRows(const std::bitset<16>& rows, const QStringList& contestBands);
QStringList ScoreGridColumns(const std::bitset<16>& columns);

class TContestForm : public QMainWindow, public IContestWindow {
    Q_OBJECT
public:
    using TRulesCreator = std::function<std::unique_ptr<IContestRules>(TContestForm&)>;

    // The module's rules are made by rules (the common rules without); the module then fills the
    // configuration and identity and calls InitContest.
    TContestForm(TContestConfig& config, TRulesCreator rules, TContestLinks links = {}, QWidget* parent = nullptr);
    ~TContestForm() override;

    // After creation: the window set up for the module (InitContest, the configuration applied) and
    // its last log opened.
    void StartModule();
    void PrepareForExit();

    TContestConfig& Config() { return config_; }
    TMults& Mults() { return mults_; }
    TContestLogFrame& LogFrame() { return log_; }
    TContestSession& Session() { return session_; }
    IContestRules& Rules() { return *rules_; }
    // The module's handling of keys in the exchange boxes of both lines (nullptr: none); not owned, set
    // by the module for its lifetime.
    IExchangeKeys* ExchangeKeys() const { return exchangeKeys_; }
    void SetExchangeKeys(IExchangeKeys* keys) { exchangeKeys_ = keys; }
    TContestIdentity& Identity() { return identity_; }
    TContestMessages& Messages() { return messages_; }

    // Commands of the window (codes below 10000 and the bus codes it takes); true when handled.
    bool ExecuteAction(int code);
    // A code of the control panel's broadcast.
    void ExecuteBusAction(int code);

    // --- IContestWindow -----------------------------------------------------------------------------
    std::uint8_t GetCurrentBand() override;
    std::uint8_t GetCurrentMode() override;
    void UpdateMultStatus(const QString& call, const QString& mult) override;
    bool LookupPreviousExchange(const QString& call, TContestData& data) override;
    void GetMasterField(int code, QString& text) override;
    void ClearEntry() override;
    void ApplyContestConfig() override;
    void ApplyEntryLayout() override;
    bool OpenContestLog(const QString& fileName) override;
    void PostCommand(int code) override;
    void AddCabrilloField(int code, int column) override { cabrillo_.AddCabrilloField(code, column); }
    void AddCabrilloText(const QString& text, int column) override { cabrillo_.AddCabrilloText(text, column); }
    // Nothing without an open log.
    void WriteCabrilloLog() override;
    TCabrilloWriter& Cabrillo() override { return cabrillo_; }
    void InitContestBase() override;
    void ArrangePanelsBase() override;
    void ShowMultiplierStatusBase() override;
    void ClassifySpotBase(const TCallBandMode& spot, const QString& line) override;
    void LogAfterScroll() override;
    void ShowBandMap() override;
    void ShowContestSpots() override;
    void ShowPartials() override;

    // --- Spots, views and the frames beside the QSO grid (ContestFormViews.cpp) -----------------------
    // A station handed over by a band map, the DX monitor, the contest spots or a digital terminal;
    // radio 1 or 2, or 3 for the active line.
    void StartQsoFromSpot(int command, const TCallBandMode& station, int radio);
    // The automatic spot of a saved QSO ("Auto Spotting" ticked and a frequency known).
    void SendAutoSpot(const TContestData& data);
    QString AutoSpotComment(const TContestData& data) const;
    // F12: the QSO selected in the grid as a spot; Shift+F12: the "Send Dx Spot" dialog. Both end in
    // AutoSpotPrefix.
    void SendQsoAsSpot();
    void SendManualSpot();
    // A spot of the operator's: a slave's through the master (SEND SPOT), else to the cluster window.
    void SendOwnSpot(const QString& call, const QString& freq, const QString& text);
    // F10, Shift+F10, Ctrl+F10: the cooperating station program selects the antennas for the heading
    // shown (kind 0 TX and RX, 1 TX, 2 RX).
    void SelectAntenna(int kind);
    // The views' windows and frames (the window keeps stand-ins until these are set); not owned.
    void SetViews(const TContestViews& views);
    const TContestViews& Views() const { return views_; }
    // The window's own views (SetViews may have put others in their places).
    TMultMonitor* SpotsWindow() const { return spotsWindow_; }
    TBandMapFrame* BandMapFrame() const { return bandMapFrame_; }
    TBandMap* BandMapWindow() const { return bandMapWindow_; }
    TContestSpotColors& SpotColors() { return spotColors_; }
    // 1410 / 1411: toggle showing the partials / band map inside the window.
    void ToggleFrameInWindow(int code);
    // The Band Map menu's kind filter: 1501 every kind, 1502 all but worked, 1503 new multipliers only.
    int BandMapFilter() const;
    // The multiplier pick list under an exchange box, and what a module fills it with.
    QListWidget* PickList() const { return pickList_; }
    QStringList& Abbreviations() { return abbreviations_; }
    void AddPickItem(const QString& name, const QString& abbreviation);
    bool ShowPickList(QLineEdit* box);
    // The entry at the list's row into the box of MultFieldId; closing hides the list and focuses the box.
    void PickFromList(bool close);
    void HidePickList();
    bool PickCountry(TCountryData& data);
    // Colours of the QSO grid and the active line's panel ([Contesting]).
    void LoadColors();
    void EditColors();
    QColor EntryPanelColor() const { return entryPanelColor_; }
    void ApplyPanelColors();
    // The QSO grid's saved layout: ContestingDir/<contest>.clm.
    void DeleteColumnFormat();
    TGridColumns* GridColumns() const { return columns_; }
    // "Column Editor" on the QSO grid's columns (needs an open log); the editor, once made.
    void EditColumns();
    TColumnEditor* ColumnEditor() const { return columnEditor_; }
    // A module's change of a design column of the QSO grid (before or after a log is open).
    void SetGridColumn(const QString& field, bool visible, const QString& title = {});
    // The frames and the pick list take the keys that the window handles: Enter, Escape.
    bool ReturnFromFrame();
    bool FrameFocused(QWidget* partials, IContestBandMap* bandMap) const;
    // 1205: the contest's messages in the "CW / RTTY Messages" dialog; what OK saves is used at once.
    void EditMessages();
    // 1203: "Section.lst" in a text viewer.
    void ShowSectionAbbreviations();
    // 1006: every QSO of the open log into a new log of the logbook (ContestFormExport.cpp).
    void ExportToMainLog();
    // The program's date format (Qt pattern) for the date line and the grid's Date column, taken at
    // creation and again when the options change.
    void TakeDateFormat();
    const QString& DateFormat() const { return dateFormat_; }
    // Help topics, the rotor and antenna commands of the menu and the "Rotor F11" button.
    void MenuDispatcher(int code);

    // --- The save path --------------------------------------------------------------------------------
    void EnterBtnClick();
    void CancelBtnClick();
    void EditSelectedQso();
    // Asks first; refused while a line edits.
    void DeleteSelectedQso();
    void VoidContestQso(bool network);
    // Creates a log (the name asked with the "Create Contest Database" dialog unless given) and opens it.
    bool NewContestLog(const QString& fileName = {});
    void CloseContestLog();

    // --- Messages and operating modes -----------------------------------------------------------------
    void FormatMessage(int n, const QString& prefix = {}, const QString& suffix = {});
    void SendRoleMessage(TContestMessages::TRole role, const QString& prefix = {});
    void SendCwText(const QString& text);
    void SetRepeatState(int value);
    void SetOperatingMode(int kind);
    // --- The two radios and the entry lines (ContestFormRadios.cpp) -------------------------------------
    // The active line switches to radio 1 or 2; each line keeps the control it was left in.
    void SelectEntryLine(int radio);
    // 22211 / 22212: radio 1 or 2 became the current radio.
    void RadioBecameCurrent(int n);
    // A radio's report: each line whose band source is that radio takes its state.
    void UpdateFromRadio(int radioNumber);
    // The line follows its radio's frequency, band and mode (nothing while it edits a logged QSO).
    void TakeRadioState(TEntryFrame* line);
    // 1206 / 1207 with step 1 (the next band or mode of the active line), and the radio's changes with
    // step 0; the line's call is tested and processed again.
    void BandChanged(int step, TEntryFrame* line = nullptr);
    void ModeChanged(int step, TEntryFrame* line = nullptr);
    // Whether the channel of the active line's mode (CW keyer, voice keyer, digital terminal) is still
    // sending; auto-repeat waits for it.
    bool IsChannelSending();
    int RepeatMessage() const { return repeatMessage_; }
    int RepeatCountdown() const { return repeatCountdown_; }
    // The CQ frequency of a line (kHz x 10, 0 not known); a report of the line's radio more than 1 kHz
    // away takes the line out of CQ mode.
    int CqFrequency(int radio) const { return cqFrequency_[radio == 2 ? 1 : 0]; }
    void CheckCqFrequency(TEntryFrame* line, const QString& displayFreq);
    // Voice message n of the contest as it is recorded: Wave folder, LogPrefix + "Msg" + n + ".Wav"; and
    // the file played (that name in any case).
    QString VoiceMessageFile(int n) const;
    QString VoiceMessageToPlay(int n) const;
    void RecordVoiceMessage(int n);

    // --- The contest network (ContestFormNetwork.cpp) ---------------------------------------------------
    // The role from the Contest Defaults: a slave opens its link, a master its servers.
    void SetUpNetwork();
    int NetworkMode() const { return networkMode_; }
    int PositionNumber() const { return positionNumber_; }
    int PositionCount() const { return positionCount_; }
    // A slave queues the line for the master, a master for every other position.
    void QueueNetworkLine(const QString& line);
    void SendRadioStatus();
    void RequestQsoNumber(int band);
    // A QSO text from the network: replaces the row of its Sync or is added; false when it cannot be
    // applied now (the log busy, that QSO being edited).
    bool ApplyNetworkQso(const QString& line);
    // Voids the row of the Sync (none: done); false while an entry line edits.
    bool RemoveNetworkQso(const QString& sync);
    bool RecountNetworkQso(const QString& line);
    // The syncs of the QSOs the entry lines edit.
    QStringList EditedSyncs() const;
    void StartDownload();
    // The progress of a download of the master's log: its total when it starts, each record, its end.
    void ShowDownload(int total, int done, bool finished);
    void ClearNetworkQueue();
    void SendTalkMessage(int destination, const QString& text);
    void RelaySpot(const TCallBandMode& spot, const QString& line);
    TNetworkClient* NetworkClient() const { return client_.get(); }
    TNetworkMaster* NetworkMaster() const { return master_.get(); }
    TPositionDisplay* PositionDisplay() const { return positions_; }
    TMessenger* Messenger() const { return messenger_; }
    TNetMonitor* NetMonitor() const { return monitor_; }
    const std::vector<TServerWindow*>& ServerWindows() const { return serverWindows_; }
    QLabel* NetLamp() const { return netLamp_; }

    // --- Rates, operating time, rate graph ------------------------------------------------------------
    void ShowRates();
    void ShowElapsed();
    void AnalyzeRates();
    TRateGraph* RateGraph() const { return rateGraph_; }
    QLabel* RateLabel(bool hour) const { return hour ? rateHourValue_ : rate10Value_; }
    QProgressBar* RateBar(bool hour) const { return hour ? rateHour_ : rate10_; }
    void QsoGridEnter();
    void QsoGridCellClick();
    // 22205 with the grid focused: its cells are edited in place until the entry line is cleared.
    void SetGridEditing(bool on);
    bool IsGridEditing() const { return gridEditing_; }

    // --- What the entry lines ask -----------------------------------------------------------------------
    TEntryFrame* ActiveEntry() const { return active_; }
    TEntryFrame* EntryLine(int radio) const { return radio == 2 ? entry2_ : entry1_; }
    bool IsLogOpen() const;
    // Whether the log (or, in use, the master database) holds the call cut at its suffix, from memory.
    bool HasPreviousQso(const QString& call) const;
    bool SkipReports() const;
    void SetEnterCaption(const QString& caption);
    void FocusGrid();
    void SetHeadingText(const QString& heading);
    void ShowNextSerial();
    int NextSerial() const { return session_.NextSerial(); }
    // The own UTC time ("hhmm") that the "^" macro sent in this QSO's exchange; empty when none was sent.
    const QString& FixedSentTime() const { return fixedTime_; }
    // A list panel of the module's own above the score box, made on first use with that title.
    QListWidget* ModulePanel(const QString& title);
    // The partial search of the typed text; keystrokes that arrive together are searched once.
    void UpdatePartials(const QString& text);
    IRadioLink* RadioLink() const;
    IRotorLink* RotorLink() const;
    IKeyerLink* KeyerLink() const;
    // The cluster window's spot sender (nullptr without one).
    ISpotSender* SpotSender() const;

    // --- Displays of the tool bar -------------------------------------------------------------------
    void ShowPowerSwr(const QString& power, const QString& swr);
    void ShowPowerBar(int maximum, int value);
    void ShowRotorHeading(const QString& heading);
    void ShowRadioFrequency(const QString& freq, const QString& mode);
    void UpdateCaption();
    void BuildScoreGrid();
    void SaveSettings();
    // The timer's one-second work, for the tests.
    void TimerTick();
    bool IsTimerRunning() const;
    // One 250 ms step of the timer (auto-repeat; every 4th step TimerTick), for the tests.
    void TimerStep();

    // --- Log files, backups, the call history and the partials (ContestFormFiles.cpp) ---------------
    // The File commands and the ticks that go with them; true when the code is one of them.
    bool ExecuteFileCommand(int code);
    void BackupContestLog();
    void RestoreContestLog();
    void ReloadContestLog();
    // After every stored QSO while "&Real-Time Backup" is ticked.
    void AppendRealTimeBackup(int recordNumber);
    void CatchUpRealTimeBackup();
    // Asks until the answer is a whole number (Cancel gives 1); stored as the next serial number.
    int AskStartingNumber();
    // The next number, stored and shown in red; fromMaster: a slave's answer of the master.
    void SetQsoNumber(int n, bool fromMaster = false);
    // The partial search itself, run from the event loop after UpdatePartials.
    void RunPartialSearch();
    bool UsesCallHistory() const;
    const QString& MasterFile() const { return masterFile_; }
    const QString& ScpFile() const { return scpFile_; }
    const QString& BackupFile() const { return backupFile_; }
    QString ColumnFile() const;
    bool ColumnsDeleted() const { return columnsDeleted_; }
    TPartialFrame* PartialFrame() const { return partialFrame_; }
    TPartials* PartialsWindow() const { return partials_; }
    // The filter of a log's backups: the log filter up to its first "." followed by ".CBU".
    static QString BackupFilter(const QString& logFilter);

    // Widgets, for the tests and the module.
    TDBGridOD* QsoGrid() const { return grid_; }
    TTableModel* QsoModel() const { return model_.get(); }
    TMultStatusFrame* MultStatus() const { return status_; }
    QTableWidget* ScoreGrid() const { return score_; }
    // The score grid with these row and column titles, every cell empty.
    void SetScoreGridTitles(const QStringList& rows, const QStringList& columns);
    QLabel* ScoreLabel() const { return scoreLabel_; }
    QPushButton* EnterButton() const { return enter_; }
    QLineEdit* UserInfoBox() const { return userInfo_; }
    QListWidget* NeededList() const { return needed_; }
    bool IsNeededPanelShown() const;
    QLabel* SerialLabel() const { return serial_; }
    QLabel* DateLabel() const { return dateLabel_; }
    TEditor* SectionViewer() const { return sectionViewer_; }
    QLabel* HeadingLabel() const { return heading_; }
    QLCDNumber* FrequencyDisplay() const { return freqLcd_; }
    QLabel* ModeDisplay() const { return modeLed_; }
    QLCDNumber* HeadingDisplay() const { return headingLcd_; }
    QProgressBar* PowerGauge() const { return power_; }
    QAction* Action(int code) const;
    QString StatusText(int panel) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The codes of ContestFormViews.cpp; false for others.
    bool ExecuteViewAction(int code);
    void BuildViewMenus();
    void BuildFrames(QHBoxLayout* row, QWidget* host);
    TContestViewLinks ViewLinks();
    TBandMapOptions FrameOptions() const;
    void ReadViewSettings();
    void SaveViewSettings(TIniFile& ini);
    void UpdateViewsFromTimer();
    void BindColumns();
    void UnbindColumns();
    void BuildWindow();
    void BuildMenus();
    // The menu of the menu bar with that title, made when there is none.
    class QMenu* MenuNamed(const QString& title);
    QAction* AddAction(class QMenu* menu, const QString& text, int code, const QKeySequence& key = {},
                       bool checkable = false);
    void ReadSettings();
    // The session's links and what the window shows of its changes.
    void LinkSession();
    bool Ticked(int code) const;
    bool SaveEntry();
    IVoiceKeyerLink* VoiceLink() const;
    IDigitalTerminalLink* DigitalLink() const;
    void AutoRepeatStep();
    // The QSO grid's key and focus events (browsing follows with the rates); true when swallowed.
    bool QsoGridEvent(QEvent* event);
    void BindGrid();
    // The grid's minimum height: its header, the rows kept in sight and the horizontal scroll bar.
    void ReserveGridRows();
    void SetGridColumns();
    bool IsGridFocused() const;
    QString BackupFileName() const;
    // ContestFormFiles.cpp: the menu items, the settings and the lists of the call history.
    void AddFileCommands(QMenu* file, QMenu* options);
    void SetUpPartials();
    void ReadFileSettings(TIniFile& ini, const QString& section);
    void WriteFileSettings(TIniFile& ini, const QString& section);
    void OpenCallHistory();
    void AskForBackupFile();
    void ToggleCallHistory(int code);
    void PartialClicked(const QString& call);
    // ContestFormNetwork.cpp.
    void BuildNetworkWindows();
    void AddNetworkCommands();
    bool ExecuteNetworkCommand(int code);
    void NetworkTimerStep();
    void CloseNetwork();
    // Whether the send queue, or each position's queue of a master, holds all its lines in its file.
    bool NetworkLinesOnDisk() const;
    // A new log empties a slave's send queue (the monitor says what it held).
    void EmptyQueueForNewLog();

    TContestConfig& config_;
    // The engine: the log, the multipliers, the serial numbers; the window reaches the first two often.
    TContestSession session_;
    TMults& mults_;
    TContestLogFrame& log_;
    // Declared before the rules: the module clears it while it goes.
    IExchangeKeys* exchangeKeys_ = nullptr;
    std::unique_ptr<IContestRules> rules_;
    TContestLinks links_;
    TContestIdentity identity_;
    TContestMessages messages_;
    TCabrilloWriter cabrillo_;

    TEntryFrame *entry1_ = nullptr, *entry2_ = nullptr, *active_ = nullptr;
    TDBGridOD* grid_ = nullptr;
    std::unique_ptr<TTableModel> model_;
    TMultStatusFrame* status_ = nullptr;
    QTableWidget* score_ = nullptr;
    QLabel *scoreLabel_ = nullptr, *dateLabel_ = nullptr, *serial_ = nullptr, *heading_ = nullptr,
           *onBand_ = nullptr, *utc_ = nullptr, *speed_ = nullptr, *repeat_ = nullptr, *spotLamp_ = nullptr,
           *userInfoLabel_ = nullptr, *neededLabel_ = nullptr;
    std::array<QLabel*, 3> statusPanels_{};
    QLabel* modeLed_ = nullptr;
    QLCDNumber *freqLcd_ = nullptr, *headingLcd_ = nullptr, *powerLcd_ = nullptr,
               *swrLcd_ = nullptr;
    QProgressBar *power_ = nullptr, *rate10_ = nullptr, *rateHour_ = nullptr;
    QPushButton *enter_ = nullptr, *cancel_ = nullptr, *rotorButton_ = nullptr;
    QLineEdit* userInfo_ = nullptr;
    QListWidget* needed_ = nullptr;
    QWidget *serialBox_ = nullptr, *timePanel_ = nullptr, *buttonPanel_ = nullptr, *scoreBox_ = nullptr,
            *rateBox_ = nullptr;
    QGroupBox* neededPanel_ = nullptr;
    QVBoxLayout* scoringColumn_ = nullptr;
    std::map<QString, QListWidget*> modulePanels_;
    QLabel *rate10Value_ = nullptr, *rateHourValue_ = nullptr;
    TRateGraph* rateGraph_ = nullptr;  // a child of the window, made on first use
    std::array<int, 2> cqFrequency_{};
    bool gridKeyMarked_ = false;
    bool gridEditing_ = false;
    QTimer* timer_ = nullptr;
    std::map<int, QAction*> actions_;

    int ticks_ = 0;
    int repeatMessage_ = 0, repeatCountdown_ = 0;
    int pendingCommand_ = 0;
    bool autoSpotSaved_ = false;
    QString fixedTime_;
    bool closing_ = false;

    TPartialFrame* partialFrame_ = nullptr;
    TPartials* partials_ = nullptr;
    QTimer* partialTimer_ = nullptr;
    QString partialText_;
    QString masterFile_, scpFile_, backupFile_;
    TContestViews views_;
    TContestSpotColors spotColors_;
    TMultMonitor* spotsWindow_ = nullptr;
    TBandMapFrame* bandMapFrame_ = nullptr;
    TBandMap* bandMapWindow_ = nullptr;
    QListWidget* pickList_ = nullptr;
    TColumnEditor* columnEditor_ = nullptr;  // a child of the window, made on first use
    TEditor* sectionViewer_ = nullptr;  // without the program's editor: one of the window's own
    QString dateFormat_;
    QString headingText_;                    // the heading the "Hdg:" label shows
    // The master database's jobs show the program's progress dialog.
    std::unique_ptr<IProgressFactory> masterProgress_;
    QStringList abbreviations_;
    std::vector<TGridColumn> gridColumns_;
    TGridColumns* columns_ = nullptr;
    bool columnsDeleted_ = false, loadColumnFile_ = false, bandMapRequested_ = false, partialsRequested_ = false;
    QColor entryPanelColor_, gridBackground_, gridForeground_;
    QPointer<QWidget> focusBeforeFrame_;
    std::array<QPointer<QWidget>, 2> lineFocus_;
    QHBoxLayout* framesRow_ = nullptr;
    std::unique_ptr<TMultsWindow> multsWindow_;
    int bandMapRadio_ = 1;
    bool multsWindowRestoring_ = false;

    int networkMode_ = 0, positionNumber_ = 1, positionCount_ = 1;
    std::unique_ptr<TContestNetworkHost> netHost_;
    std::unique_ptr<TNetworkClient> client_;
    std::unique_ptr<TNetworkMaster> master_;
    TPositionDisplay* positions_ = nullptr;
    TMessenger* messenger_ = nullptr;
    TNetMonitor* monitor_ = nullptr;
    std::vector<TServerWindow*> serverWindows_;
    QLabel* netLamp_ = nullptr;
    QAction* netLampAction_ = nullptr;
    std::unique_ptr<IProgress> downloadProgress_;
};

}  // namespace vexta
