// The command codes every menu item, button and bus message carries (core/CommandBus.h), by name. Each
// name stands beside its number, so a code is found by either. Codes 10000 and up go through the control
// panel, which acts on its own and broadcasts every code to the windows; codes below 10000 are a window's
// own (they repeat between windows), each window's in a namespace of its own below.
#pragma once

namespace vexta::cmd {

// ---- The bus: the control panel's codes and every window's broadcast ----

inline constexpr int FirstBusCode = 10000;  // below it a code is its window's own

// Ending the program (the control panel closes).
inline constexpr int ExitProgram = 999;  // the control panel's "E&xit Vexta"
inline constexpr int EndProgram = 20000;

// Windows shown, dialogs opened.
inline constexpr int ShowLogbook = 20001;
inline constexpr int ShowCluster = 20002;
inline constexpr int ShowDigitalTerminal = 20003;  // the RTTY or PSK terminal; also a call's origin
inline constexpr int ShowKeyer = 20004;            // "C&W Keyer && PTT Control"
inline constexpr int ShowSpotFilters = 20005;
inline constexpr int ShowGridMatrix = 20006;
inline constexpr int ShowTrackers = 20007;
inline constexpr int ShowQsling = 20008;
inline constexpr int ShowStationLocation = 20010;
inline constexpr int ShowEmailSettings = 20011;
inline constexpr int ShowAddressDatabase = 20012;
inline constexpr int ShowAdifFields = 20013;  // "Custom ADIF &Fields"
inline constexpr int ShowRadio1Link = 20014;  // "Set Radio #&1": radio 1's link window
inline constexpr int ShowRadio2Link = 20015;
inline constexpr int ShowRadioOptions = 20016;
inline constexpr int ShowWattmeters = 20017;
inline constexpr int ShowRotors = 20018;
inline constexpr int ShowPaging = 20019;
inline constexpr int ShowBandMap = 20020;  // "General &Band Map"
inline constexpr int ShowContest = 20021;  // opens a contest, or brings the open one forward
inline constexpr int ShowCountryData = 20022;
inline constexpr int ShowRadioDisplay = 20023;
inline constexpr int ShowSunTimes = 20024;
inline constexpr int ShowDxMonitor = 20025;
inline constexpr int ShowProgramOptions = 20026;
inline constexpr int ShowLogOptions = 20027;  // "Custom Log &Options"
inline constexpr int ShowColumnEditor = 20028;
inline constexpr int ShowSubBands = 20029;    // "&Sub-Band Limits"
inline constexpr int ShowCwMessages = 20030;  // "General CW &Messages"
inline constexpr int PanelColorsChanged = 20032;   // the control panel's panels take the skin's colours
inline constexpr int StatusColorsChanged = 20033;  // the tracker status colours were edited
inline constexpr int ShowPortAssignments = 20034;
inline constexpr int ShowCwKeyboard = 20035;
inline constexpr int ShowAddressLookup = 20036;
inline constexpr int ShowCountryGridInfo = 20037;
inline constexpr int ShowRotorControl = 20038;
inline constexpr int ShowNetList = 20041;  // also a call's origin
inline constexpr int ShowMessageButtons = 20046;
inline constexpr int ShowQrzOnline = 20047;
inline constexpr int ShowUtcClock = 20048;
inline constexpr int ShowSearchResults = 20802;
inline constexpr int ShowStatusColors = 20908;

// Notifications and commands of the windows' own parts.
inline constexpr int CwMessagesSaved = 20104;
inline constexpr int CloseClusterPorts = 20306;
inline constexpr int ResetSimulation = 20310;    // the cluster's hidden "Reset Simulation Data"
inline constexpr int ShowSpotHistory = 20311;    // the cluster's "Show History"
inline constexpr int ClusterMacro1 = 20331;      // the cluster's macros 1..10: 20331..20340
inline constexpr int ClusterMacro10 = 20340;
inline constexpr int EditIotaList = 20604;
inline constexpr int IotaListChanged = 20605;
inline constexpr int TrackersToFirstRecord = 20614;  // every open tracker table returns to its first record

// The logbook's commands and notifications.
inline constexpr int NewLog = 21001;
inline constexpr int OpenLog = 21002;
inline constexpr int CloseLog = 21003;
inline constexpr int AddQso = 21011;   // the search results' "Add Qso"
inline constexpr int EditQso = 21012;  // the search results' "Edit Qso"
inline constexpr int ToggleQslReceived = 21013;
inline constexpr int ToggleQslSent = 21014;
inline constexpr int SearchCall = 21015;
inline constexpr int LogColors = 21017;
inline constexpr int SearchCallFast = 21020;
inline constexpr int SearchPartialCall = 21021;
inline constexpr int SearchCountry = 21022;
inline constexpr int SearchState = 21023;
inline constexpr int SearchGrid = 21024;
inline constexpr int SearchCounty = 21025;
inline constexpr int SearchZone = 21026;
inline constexpr int SearchPrefecture = 21027;
inline constexpr int SearchDate = 21028;
inline constexpr int SearchUserField1 = 21029;  // user fields 1..5: 21029..21033
inline constexpr int SearchUserField2 = 21030;
inline constexpr int SearchUserField3 = 21031;
inline constexpr int SearchUserField4 = 21032;
inline constexpr int SearchUserField5 = 21033;
inline constexpr int ShowAdvancedSearch = 21034;
inline constexpr int ClearSearch = 21035;
inline constexpr int QrzWebLookup = 21036;
inline constexpr int QrzWebLookupOfEntry = 21037;  // the QRZ page of the logbook's entry call
inline constexpr int ClearFilter = 21038;
inline constexpr int AddressOfEntry = 21042;  // the address of the logbook's entry call
inline constexpr int RefreshCountyList = 21110;  // a log page scrolled
inline constexpr int CancelEntry = 21119;        // the pending QSO entry is dropped
inline constexpr int DefaultWindowSize = 21122;
// The [Logbook] option ticks, in this order: 21201..21210.
inline constexpr int OptionAutoDateTime = 21201;
inline constexpr int OptionAutoBand = 21202;
inline constexpr int OptionAutoMode = 21203;
inline constexpr int OptionAutoLookup = 21204;
inline constexpr int OptionAutoQrzLookup = 21205;
inline constexpr int OptionPrefillData = 21206;
inline constexpr int OptionShowQsoHistory = 21207;
inline constexpr int OptionDefaultReports = 21208;
inline constexpr int OptionDefaultPower = 21209;
inline constexpr int OptionSkipSatellites = 21210;
inline constexpr int PageLogChanged1 = 21211;  // pages 1..6: 21211..21216; the grid shows the page's log again
inline constexpr int PageLogChanged6 = 21216;
inline constexpr int DxpeditionQsoLogged = 21228;
inline constexpr int DateFormatChanged = 21229;  // the program options were saved
inline constexpr int LoadTrackerAssignment = 21230;
inline constexpr int NetListQrzToggle = 21411;  // the net list's "QRZ" tool

// Program-wide notifications.
inline constexpr int CountryDisplayOn = 22001;   // bulk work ended: the country table's controls follow again
inline constexpr int CountryDisplayOff = 22002;  // bulk work begins
inline constexpr int KeyerSpeedChanged = 22003;
inline constexpr int RepeatDelayChanged = 22004;
inline constexpr int PanelOnTop = 22005;
inline constexpr int PanelNotOnTop = 22006;
inline constexpr int SkinOn = 22007;
inline constexpr int SkinOff = 22008;
inline constexpr int ApplySkin = 22009;
inline constexpr int ReskinContest = 22010;
inline constexpr int AutoCreate = 22011;
inline constexpr int UserConfigChanged = 22012;
inline constexpr int RebuildPrefixIndex = 22013;

// The radios.
inline constexpr int SetFrequency = 22201;
inline constexpr int SelectRadio1 = 22202;
inline constexpr int SelectRadio2 = 22203;
inline constexpr int FlipRadios = 22204;
inline constexpr int ToggleRadios = 22205;
inline constexpr int RestoreFrequency = 22206;
inline constexpr int RotateToHeading = 22207;  // "Auto Rotate", "Go": the antenna to the shown heading
inline constexpr int ShowSpotSender = 22208;   // "Send Dx Spot"
inline constexpr int Radio1Current = 22211;
inline constexpr int Radio2Current = 22212;

// CW and voice messages.
inline constexpr int SendCwMessage1 = 23001;  // messages 1..10: 23001..23010
inline constexpr int SendCwMessage10 = 23010;
inline constexpr int AbortMessage = 23011;
inline constexpr int CwSpeedUp = 23012;
inline constexpr int CwSpeedDown = 23013;
inline constexpr int RecordVoiceMessage1 = 23101;  // 23101..23110
inline constexpr int RecordVoiceMessage10 = 23110;
inline constexpr int PlayVoiceMessage1 = 23201;  // 23201..23210
inline constexpr int PlayVoiceMessage10 = 23210;
// The code of message n (1..10) of each kind.
constexpr int SendCwMessage(int n) { return SendCwMessage1 + n - 1; }
constexpr int RecordVoiceMessage(int n) { return RecordVoiceMessage1 + n - 1; }
constexpr int PlayVoiceMessage(int n) { return PlayVoiceMessage1 + n - 1; }

// The DX Atlas link.
inline constexpr int StartAtlas = 29001;
inline constexpr int CloseAtlas = 29002;
inline constexpr int AtlasGrayLineOn = 29003;
inline constexpr int AtlasGrayLineOff = 29004;
inline constexpr int AtlasCqZones = 29005;
inline constexpr int AtlasItuZones = 29006;
inline constexpr int AtlasNoZones = 29007;

// The contest.
inline constexpr int ShowContestDefaults = 40102;  // through the control panel while no contest runs
inline constexpr int SyncTimeWithMaster = 40209;

// The about box and the help topics the control panel opens (60001..60510).
inline constexpr int ShowAbout = 60000;
namespace help {
inline constexpr int First = 60001, Last = 60510;  // the range of the help codes
inline constexpr int Logbook = 60001;
inline constexpr int AddQso = 60002;
inline constexpr int AddressDatabase = 60003;
inline constexpr int ImportAdif = 60004;
inline constexpr int AutoCreate = 60005;
inline constexpr int BackupRestore = 60006;
inline constexpr int CreateLogFile = 60007;
inline constexpr int LogUserOptions = 60009;
inline constexpr int CustomAdifFields = 60010;
inline constexpr int EditQso = 60011;
inline constexpr int MergeLog = 60013;
inline constexpr int LogbookOfTheWorld = 60014;
inline constexpr int NewBandModes = 60015;
inline constexpr int OpenLogFile = 60016;
inline constexpr int PrintingLogs = 60017;
inline constexpr int CheckingInQsls = 60018;
inline constexpr int SendingQsls = 60019;
inline constexpr int LogbookOptions = 60020;
inline constexpr int LogSearch = 60021;
inline constexpr int SendQsoAsDxSpot = 60022;
inline constexpr int ChangeCountryName = 60023;
inline constexpr int DetermineCountryFromCall = 60024;
inline constexpr int UnknownCountries = 60025;
inline constexpr int UpdateDxccId = 60026;
inline constexpr int DxAtlas = 60027;
inline constexpr int NetList = 60028;
inline constexpr int ControlPanel = 60101;
inline constexpr int PanelAddressDatabase = 60102;  // the control panel's "&Address Database"
inline constexpr int LookupCountryInfo = 60103;
inline constexpr int CwKeyerSetup = 60104;
inline constexpr int ComPortAssignments = 60105;
inline constexpr int ProgramOptions = 60106;
inline constexpr int RadioControl = 60108;
inline constexpr int RadioOptions = 60109;
inline constexpr int RotorSetup = 60110;
inline constexpr int Paging = 60111;
inline constexpr int StationCoordinates = 60112;
inline constexpr int GridMatrix = 60113;
inline constexpr int Rtty = 60201;
inline constexpr int RttyCaptureFiles = 60202;
inline constexpr int RttyMacros = 60203;
inline constexpr int RttyOptions = 60204;
inline constexpr int RttyReceiving = 60205;
inline constexpr int PskReceiving = 60206;
inline constexpr int RttyTransmitting = 60207;
inline constexpr int Trackers = 60301;
inline constexpr int CreateTrackerFile = 60302;
inline constexpr int ManualEntry = 60304;
inline constexpr int OpenTrackerFile = 60305;
inline constexpr int ResetTrackerFile = 60306;
inline constexpr int UpdateTrackerFile = 60307;
inline constexpr int TrackerReports = 60308;
inline constexpr int DxCluster = 60501;
inline constexpr int ClusterCaptureFiles = 60502;
inline constexpr int ClusterConnection = 60503;
inline constexpr int DxMonitor = 60504;
inline constexpr int EditMacros = 60505;
inline constexpr int Filters = 60506;
inline constexpr int ShowHistory = 60507;
inline constexpr int SubBands = 60509;
inline constexpr int GeneralBandMap = 60510;
}  // namespace help

// ---- Each window's own codes (below 10000) ----

// The radio control window ("Radio Display").
namespace radio_control {
inline constexpr int SubBandLimits = 1001;
inline constexpr int RadioOptions = 1002;
inline constexpr int SetRadio1 = 1011;
inline constexpr int SetRadio2 = 1012;
inline constexpr int RemoveRadio1 = 1013;
inline constexpr int RemoveRadio2 = 1014;
inline constexpr int Wattmeters = 1015;
inline constexpr int EnterFrequency = 1101;
inline constexpr int SelectRadio1 = 1102;
inline constexpr int SelectRadio2 = 1103;
inline constexpr int FlipRadios = 1104;
inline constexpr int ToggleRadios = 1105;
inline constexpr int RestoreFrequency = 1106;
inline constexpr int Help = 10016;
}  // namespace radio_control

// The RTTY and PSK terminals (their common window).
namespace digital {
inline constexpr int Macro1 = 801;  // the macro buttons' tags: 801..808
inline constexpr int StartCapture = 1001;
inline constexpr int CloseCapture = 1002;
inline constexpr int ViewCapture = 1003;
inline constexpr int Colors = 1101;
inline constexpr int ClickToWork = 1401;
inline constexpr int AutoCallLookup = 1402;
inline constexpr int ClearAfterTx = 1403;  // "&Clear Outgoing window after Tx"
inline constexpr int RxScrollback = 1404;
inline constexpr int HelpFirst = 1601, HelpLast = 1607;  // the Help menu's seven topics
}  // namespace digital

// The logbook window.
namespace logbook {
inline constexpr int MergeLogs = 1011;
inline constexpr int ImportAdif = 1012;
inline constexpr int ImportLogEqf = 1013;
inline constexpr int ExportAdif = 1014;
inline constexpr int Backup = 1015;
inline constexpr int Restore = 1016;
inline constexpr int PrintLog = 1017;
inline constexpr int ResetNewBandModes = 1018;
inline constexpr int CopyLogFiles = 1019;
inline constexpr int AddQso = 1101;
inline constexpr int EditQso = 1102;
inline constexpr int DeleteQso = 1103;
inline constexpr int Replace = 1104;
inline constexpr int SearchAndReplace = 1105;
inline constexpr int ChangeCountryName = 1201;
inline constexpr int DetermineCountryFromCall = 1202;
inline constexpr int FindUnknownCountries = 1203;
inline constexpr int UpdateDxccId = 1204;
inline constexpr int UpdateFromAddressDatabase = 1205;
inline constexpr int RebuildIndex = 1206;
inline constexpr int SendQsoAsSpot = 1209;
inline constexpr int FastEntry = 1211;  // the DX-pedition entry window
inline constexpr int LookupAddress = 1331;
inline constexpr int OpenQrzPage = 1332;
// The popup's "Search for this ...": 1341..1345, in this order.
inline constexpr int SearchThisCall = 1341;
inline constexpr int SearchThisCountry = 1342;
inline constexpr int SearchThisState = 1343;
inline constexpr int SearchThisGrid = 1344;
inline constexpr int SearchThisCounty = 1345;
inline constexpr int NewBandModes = 1401;
inline constexpr int LotwConfiguration = 1501;
inline constexpr int CreateLotwFile = 1502;
inline constexpr int UploadToLotw = 1503;
inline constexpr int DownloadFromLotw = 1504;
inline constexpr int UpdateLotwQslsReceived = 1505;
inline constexpr int ShowGrayLine = 1603;
inline constexpr int CqZones = 1604;  // the exclusive zone items
inline constexpr int ItuZones = 1605;
inline constexpr int NoZones = 1606;
// The pin lists: 1607..1610, in this order.
inline constexpr int ShowWorkedPins = 1607;
inline constexpr int ShowQslConfirmedPins = 1608;
inline constexpr int ShowLotwConfirmedPins = 1609;
inline constexpr int ShowAllConfirmedPins = 1610;
inline constexpr int ResetPins = 1611;
inline constexpr int BuildPinList = 1612;
inline constexpr int ShowLocationInAtlas = 1615;
// The antenna selections: 1709..1711, in this order.
inline constexpr int AutoSelectAntennas = 1709;  // "Auto Select TX && RX Antenna"
inline constexpr int AutoSelectTxAntenna = 1710;
inline constexpr int AutoSelectRxAntenna = 1711;
}  // namespace logbook

// The DX-pedition quick entry.
namespace dxpedition {
inline constexpr int AutoLookup = 1601;
inline constexpr int EditCwMessages = 1801;
inline constexpr int CwKeyboard = 1805;
inline constexpr int AbortMessage = 1806;
inline constexpr int CwSpeedDown = 1807;
inline constexpr int CwSpeedUp = 1808;
inline constexpr int RecordVoiceMessage1 = 1821;  // messages 1..10: 1821..1830
inline constexpr int RecordVoiceMessage10 = 1830;
inline constexpr int SendCwMessage1 = 1841;  // 1841..1850
inline constexpr int SendCwMessage10 = 1850;
inline constexpr int PlayVoiceMessage1 = 1861;  // 1861..1870
inline constexpr int PlayVoiceMessage10 = 1870;
constexpr int SendCwMessage(int n) { return SendCwMessage1 + n - 1; }
constexpr int RecordVoiceMessage(int n) { return RecordVoiceMessage1 + n - 1; }
constexpr int PlayVoiceMessage(int n) { return PlayVoiceMessage1 + n - 1; }
}  // namespace dxpedition

// The trackers window.
namespace trackers {
inline constexpr int NewTrackerFile = 1001;
inline constexpr int OpenTrackerFile = 1002;
inline constexpr int CloseTrackerFile = 1003;
inline constexpr int ResetTracker = 1004;
inline constexpr int UpdateTracker = 1005;
inline constexpr int ResetAndUpdateTracker = 1006;
inline constexpr int ResetAllTrackers = 1007;
inline constexpr int UpdateAllTrackers = 1008;
inline constexpr int ResetAndUpdateAllTrackers = 1009;
inline constexpr int ManualEntry = 1101;
// The Reports menu: 1300 + 10 x the kind (0..5: needed, worked, confirmed by LoTW, by QSL, by either, by
// both) + the modes (1..4: CW, phone, digital, all), 1301..1354.
constexpr int Report(int kind, int modes) { return 1300 + 10 * kind + modes; }
inline constexpr int ReportFirst = 1301, ReportLast = 1354;
}  // namespace trackers

// The DX cluster window.
namespace cluster {
inline constexpr int History = 101;  // the tool bar's history button
inline constexpr int StartCapture = 1001;
inline constexpr int StopCapture = 1002;  // "Close Capture File"
inline constexpr int ViewCapture = 1003;
inline constexpr int Colors = 1103;  // "Set Cluster Colors"
inline constexpr int EditMacro1 = 1301;  // macro buttons 1..10: 1301..1310
inline constexpr int EditMacro10 = 1310;
inline constexpr int SimulateSingleSpot = 1321;
inline constexpr int SimulateBlock = 1322;
inline constexpr int DemoMode = 1323;
}  // namespace cluster

// The DX monitor.
namespace dx_monitor {
inline constexpr int Clear = 1102;
inline constexpr int DefaultSize = 1103;
inline constexpr int TuneCurrent = 1203;  // "Goto Freq on Current Radio"
inline constexpr int Tune1 = 1204;
inline constexpr int Tune2 = 1205;
inline constexpr int StartQso = 1206;  // on the current radio
inline constexpr int StartQso1 = 1207;
inline constexpr int StartQso2 = 1208;
inline constexpr int AutoRotate = 1209;
inline constexpr int AutoScroll = 1301;
inline constexpr int Help = 1401;
}  // namespace dx_monitor

// The general band map.
namespace band_map {
inline constexpr int DeleteSpot = 1002;
inline constexpr int Clear = 1003;
inline constexpr int SpotTimeout = 1004;
inline constexpr int TuneCurrent = 1303;  // "Goto Freq on Current Radio"
inline constexpr int Tune1 = 1304;
inline constexpr int Tune2 = 1305;
inline constexpr int StartQso = 1306;  // "Goto Freq && Start Qso"
inline constexpr int StartQso1 = 1307;
inline constexpr int StartQso2 = 1308;
inline constexpr int RotateAntenna = 1321;
inline constexpr int AutoRoute = 1331;
inline constexpr int Help = 1401;
}  // namespace band_map

// The contest window.
namespace contest {
inline constexpr int NewLog = 1001;  // "&New Contest Log"
inline constexpr int OpenLog = 1002;
inline constexpr int CloseLog = 1003;
inline constexpr int ReloadLog = 1004;
inline constexpr int RefreshFromServer = 1005;
inline constexpr int ExportToMainLog = 1006;
inline constexpr int Backup = 1007;
inline constexpr int Restore = 1008;
inline constexpr int CreateMasterDatabase = 1009;
inline constexpr int OpenMasterDatabase = 1010;
inline constexpr int AddLogToMasterDatabase = 1011;
inline constexpr int OpenSuperCheckPartial = 1012;
inline constexpr int ImportDta = 1013;
inline constexpr int MakeCabrillo = 1014;
inline constexpr int ViewCabrillo = 1015;
inline constexpr int ColumnEditor = 1103;
inline constexpr int ContestDefaults = 1104;
inline constexpr int Colors = 1105;
inline constexpr int DeleteColumnFormat = 1106;
inline constexpr int EditQso = 1201;
inline constexpr int BandSource = 1202;
inline constexpr int SectionAbbreviations = 1203;
inline constexpr int EditMessages = 1205;  // "&CW / RTTY Messages"
inline constexpr int ChangeBand = 1206;
inline constexpr int ChangeMode = 1207;
inline constexpr int ChangeCountry = 1208;
inline constexpr int SetQsoNumber = 1209;
inline constexpr int ClearNetworkQueue = 1210;
inline constexpr int RecordVoiceMessage1 = 1221;  // the Voice Messages menu: messages 1..5, 1221..1225
inline constexpr int RecordVoiceMessage5 = 1225;
inline constexpr int BandMap = 1301;  // "Contest &Band Map"
inline constexpr int MultiplierMap = 1302;  // "Zone/Multiplier Map"
inline constexpr int ContestSpots = 1304;
inline constexpr int RateGraph = 1306;
inline constexpr int PositionData = 1307;
inline constexpr int PartialCalls = 1309;
inline constexpr int ClosePartialsFrame = 1311;
inline constexpr int CloseBandMapFrame = 1312;
inline constexpr int RotorControl = 1321;  // no menu item: the rotor control window
inline constexpr int Talk = 1322;
inline constexpr int ServerMonitors = 1323;
inline constexpr int NetworkMonitor = 1324;
inline constexpr int ContestRules = 1326;
inline constexpr int ExpandWindow = 1327;
inline constexpr int ManualMode = 1401;
inline constexpr int CqMode = 1402;
inline constexpr int SearchAndPounceMode = 1403;
inline constexpr int EnableSearchAndPounce = 1404;
inline constexpr int AutoParseExchange = 1405;
inline constexpr int SkipSignalReports = 1406;
inline constexpr int UseMasterDatabase = 1407;
inline constexpr int RealTimeBackup = 1408;
inline constexpr int AutoSpotting = 1409;
inline constexpr int PartialsInMainWindow = 1410;  // "Show &Partia&l Calls in Main Window"
inline constexpr int BandMapInMainWindow = 1411;
inline constexpr int LookupStationInfo = 1413;
inline constexpr int UseSuperCheckPartial = 1414;
// The Band Map menu (1501..1599), for the band map frame in the window.
inline constexpr int BandMapFirst = 1501, BandMapLast = 1599;
inline constexpr int AllStations = 1501;
inline constexpr int NewStationsOnly = 1502;
inline constexpr int NewMultsOnly = 1503;
// The band choices: 1511..1515, in the frame's view order, then the single bands 1531..1536.
inline constexpr int BandOnRadio1 = 1511;
inline constexpr int BandOnRadio2 = 1512;
inline constexpr int BandsOnBothRadios = 1513;
inline constexpr int BandOnCurrentRadio = 1514;
inline constexpr int AllBands = 1515;
inline constexpr int DeleteAsWorked = 1521;
inline constexpr int AddOwnQsos = 1522;
inline constexpr int AutoRouteRadios = 1523;
inline constexpr int SetSpotTimeout = 1525;
inline constexpr int ClearDisplay = 1526;
inline constexpr int Only160 = 1531;  // "Show 160M Only" .. "Show 10M Only": 1531..1536
inline constexpr int Only10 = 1536;
inline constexpr int SendMessage1 = 1701;  // the Send menu's messages 1..10 (F1..F5, Ctrl+F1..F5): 1701..1710
inline constexpr int SendMessage10 = 1710;
inline constexpr int DecreaseRepeatDelay = 1724;
inline constexpr int IncreaseRepeatDelay = 1725;
inline constexpr int AutoRepeatMessage1 = 1731;  // "Auto Repeat Message #1..5": 1731..1735
inline constexpr int AutoRepeatMessage5 = 1735;
inline constexpr int SendQsoAsSpot = 1791;
inline constexpr int SendManualSpot = 1792;
inline constexpr int AutoRotor = 1801;  // the Radio/Rotors menu's "&Auto" (F11), the rotor button
inline constexpr int ManualRotor = 1802;
inline constexpr int AutoSelectAntennas = 1803;  // "Auto Select TX && RX Antenna": 1803..1805, in this order
inline constexpr int AutoSelectTxAntenna = 1804;
inline constexpr int AutoSelectRxAntenna = 1805;
constexpr int SendMessage(int n) { return SendMessage1 + n - 1; }
constexpr int AutoRepeatMessage(int n) { return AutoRepeatMessage1 + n - 1; }
constexpr int RecordVoiceMessage(int n) { return RecordVoiceMessage1 + n - 1; }
// The Help menu's topics (handled in the window, never on the bus), 10301..10321 in this order.
namespace help {
inline constexpr int First = 10301, Last = 10321;
inline constexpr int General = 10301;
inline constexpr int BandMap = 10302;
inline constexpr int CabrilloFiles = 10303;
inline constexpr int ContestDefaults = 10304;
inline constexpr int CqAndSpModes = 10305;
inline constexpr int Messages = 10306;  // "C&W, Rtty && Voice Messages"
inline constexpr int ExportingToMainLog = 10307;
inline constexpr int FrequencyHeadingEntry = 10308;
inline constexpr int MasterDatabase = 10309;
inline constexpr int NewContestLog = 10310;
inline constexpr int OperatingOptions = 10311;
inline constexpr int PacketSpots = 10312;
inline constexpr int PartialCalls = 10313;
inline constexpr int PositionData = 10314;
inline constexpr int RateGraph = 10315;
inline constexpr int RefreshFromMaster = 10316;
inline constexpr int ReloadFile = 10317;
inline constexpr int StationMultiplierMap = 10318;
inline constexpr int TalkMessages = 10319;
inline constexpr int ZoneMap = 10320;  // "Zone/Section.State Map"; also the multiplier map's Help
inline constexpr int SuperCheckPartials = 10321;
}  // namespace help
}  // namespace contest

// The contest band map window ("Contest Band Map <Ctrl-A>"); its Help is contest::help::BandMap.
namespace contest_band_map {
inline constexpr int DeleteSpot = 1001;
inline constexpr int ClearDisplay = 1002;
inline constexpr int SetSpotTimeout = 1003;
inline constexpr int ContestSpots = 1102;
inline constexpr int PartialCalls = 1103;
inline constexpr int AllStations = 1201;
inline constexpr int NewStationsOnly = 1202;
inline constexpr int NewMultsOnly = 1203;
// The band choices: 1211..1215, in the frame's view order.
inline constexpr int BandOnRadio1 = 1211;
inline constexpr int BandOnRadio2 = 1212;
inline constexpr int BandsOnBothRadios = 1213;
inline constexpr int BandOnCurrentRadio = 1214;
inline constexpr int AllBands = 1215;
inline constexpr int AddOwnQsos = 1221;
inline constexpr int DeleteAsWorked = 1222;
inline constexpr int AutoRouteRadios = 1223;
inline constexpr int SetFrequency = 1301;
inline constexpr int GotoFreqRadio1 = 1302;
inline constexpr int GotoFreqRadio2 = 1303;
}  // namespace contest_band_map

// The contest spots window ("Contest Spots <Ctrl-D>", contest/MultMonitor).
namespace mult_monitor {
// The Setup menu's colours: 1001..1009 in the colour table's order.
inline constexpr int NewMultTextColor = 1001;
inline constexpr int NewStationTextColor = 1002;
inline constexpr int WorkedTextColor = 1003;
inline constexpr int UnknownTextColor = 1004;
inline constexpr int NewMultBackgroundColor = 1005;
inline constexpr int NewStationBackgroundColor = 1006;
inline constexpr int WorkedBackgroundColor = 1007;
inline constexpr int UnknownBackgroundColor = 1008;
inline constexpr int WindowBackgroundColor = 1009;
inline constexpr int DefaultColors = 1010;
inline constexpr int GotoFrequency = 1101;  // on the current radio
inline constexpr int GotoFreqRadio1 = 1102;
inline constexpr int GotoFreqRadio2 = 1103;
inline constexpr int RestoreFrequency = 1106;
inline constexpr int StartQso = 1111;  // on the current radio
inline constexpr int StartQsoRadio1 = 1112;
inline constexpr int StartQsoRadio2 = 1113;
inline constexpr int RotateAntenna = 1121;
inline constexpr int Help = 1301;
inline constexpr int AllStations = 1401;
inline constexpr int NewStationsOnly = 1402;
inline constexpr int NewMultsOnly = 1403;
inline constexpr int AutoRouteRadios = 1411;
inline constexpr int AutoScroll = 1412;
}  // namespace mult_monitor

// The multiplier map window ("Zones Worked", contest/MultsWindow); its Help is contest::help::ZoneMap.
namespace mults_window {
inline constexpr int BandMap = 1001;
inline constexpr int Contest = 1002;
inline constexpr int ContestSpots = 1003;
inline constexpr int PartialCalls = 1004;
inline constexpr int Cluster = 1011;
inline constexpr int Logbook = 1012;
}  // namespace mults_window

// The partial calls window ("Partial <Ctrl-P>"); its other View items are bus codes.
namespace partials {
inline constexpr int BandMap = 1001;
inline constexpr int ContestSpots = 1003;
inline constexpr int Help = 1101;
}  // namespace partials

// The QSL list's "Label Select" dialog: the sheet kind each button answers.
namespace label_select {
inline constexpr int Sheet1x4 = 1001;    // "1 X 4 (Sheet)"
inline constexpr int Tractor1x4 = 1002;  // "1 X 4 (Tractor)"
inline constexpr int Sheet1x258 = 1003;  // "1 X 2 5/8"
}  // namespace label_select

// The net list window.
namespace net_list {
inline constexpr int LoadFromFile = 1001;
inline constexpr int SaveToFile = 1002;
inline constexpr int AddEntry = 1101;
inline constexpr int DeleteEntry = 1102;
inline constexpr int RescanEntries = 1103;
inline constexpr int ClearEntries = 1104;
inline constexpr int WorkStation = 1202;
inline constexpr int SelectNet1 = 1211;  // "Select Net 1..3": 1211..1213
inline constexpr int SelectNet3 = 1213;
inline constexpr int DeleteNet1 = 1221;  // "Delete Net 1..3": 1221..1223
inline constexpr int DeleteNet3 = 1223;
inline constexpr int FindInLogbook = 1301;
inline constexpr int FastFindInLogbook = 1302;
constexpr int SelectNet(int n) { return SelectNet1 + n - 1; }
constexpr int DeleteNet(int n) { return DeleteNet1 + n - 1; }
}  // namespace net_list

// The dialogs' Help buttons (10001..10999: handled where clicked, never on the bus).
namespace first_time {
inline constexpr int Help = 10002;  // the first start's "Autocreate" question
}  // namespace first_time
namespace get_call {
inline constexpr int Help = 10109;
}  // namespace get_call
namespace sub_band_form {
inline constexpr int Help = 10209;
}  // namespace sub_band_form

}  // namespace vexta::cmd
