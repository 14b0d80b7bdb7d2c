// The contest window's parts around the entry lines: stations handed over from spots, the spot
// classification for the contest views, the automatic spot, the partials and band-map frames in the
// window, the multiplier pick list, the country picker, colours, the QSO grid's saved layout, voice
// recording, help topics, the spots the operator sends, antenna selection and the View and Band Map
// menus.
#include "cluster/SendDxSpot.h"
#include "contest/BandMap.h"
#include "contest/BandMapFrame.h"
#include "contest/CWMsgs.h"
#include "contest/ContestColors.h"
#include "contest/ContestForm.h"
#include "contest/NetworkLines.h"
#include "contest/NetworkWindows.h"
#include "contest/MultMonitor.h"
#include "contest/EntryFrame.h"
#include "contest/MultStatusFrame.h"
#include "contest/MultsWindow.h"
#include "contest/PartialFrame.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "core/Editor.h"
#include "core/KeyingLinks.h"
#include "core/PeerLink.h"
#include "core/PickCountry.h"
#include "core/Settings.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/ColumnEditor.h"
#include "logbook/GridColumns.h"
#include "logbook/Logbook2Links.h"
#include "logbook/QsoData.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/TableModel.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>

namespace vexta {
namespace {

// This section of the settings file holds the menu ticks and the band-map window's visibility.
// Items kept per contest go in a section named by SafeContestName.
const char* const kViewsSection = "Contesting";

// Each entry gives a Help-menu command code, its caption with accelerator marks, and the help
// topic it opens.
struct THelpTopic {
    int code;
    const char* caption;
    const char* topic;
};

// ExecuteViewAction indexes this array by code minus help::First. The entries must therefore
// follow those codes in order with no gaps.
const THelpTopic kHelpTopics[] = {
    {cmd::contest::help::General, "G&eneral", "Contesting"},
    {cmd::contest::help::BandMap, "&Band Map", "BandMap"},
    {cmd::contest::help::CabrilloFiles, "&Cabrillo Files", "MakeLogs"},
    {cmd::contest::help::ContestDefaults, "Contest &Defaults", "ContestDefaults"},
    {cmd::contest::help::CqAndSpModes, "C&Q and S&&P Modes", "CQSPModes"},
    {cmd::contest::help::Messages, "C&W, Rtty && Voice Messages", "ContestMessages"},
    {cmd::contest::help::ExportingToMainLog, "E&xporting to Main Log", "ImportOptions"},
    {cmd::contest::help::FrequencyHeadingEntry, "&Frequency / Heading entry", "FrequencyAndHeadingEntry"},
    {cmd::contest::help::MasterDatabase, "&Master Database", "MasterDatabase"},
    {cmd::contest::help::NewContestLog, "&New Contest Log", "NewContestLog"},
    {cmd::contest::help::OperatingOptions, "Operating O&ptions", "OperatingOptions"},
    {cmd::contest::help::PacketSpots, "Pac&ket Spots", "ContestSpots"},
    {cmd::contest::help::PartialCalls, "P&artial Calls", "PartialCalls"},
    {cmd::contest::help::PositionData, "P&osition Data", "PositionData"},
    {cmd::contest::help::RateGraph, "Rate &Graph", "RateGraph"},
    {cmd::contest::help::RefreshFromMaster, "Refres&h from Master", "RefreshFromServer"},
    {cmd::contest::help::ReloadFile, "&Reload File", "Refresh"},
    {cmd::contest::help::StationMultiplierMap, "&Station && Multiplier Map", "MultiplierStationStatus"},
    {cmd::contest::help::TalkMessages, "&Talk Messages", "Talk"},
    {cmd::contest::help::ZoneMap, "Zone/Section.State Map", "NeededZones"},
    {cmd::contest::help::SuperCheckPartials, "Super Check Partials", "SuperCheckPartial"},
};

// The View menu's items that open the program's other windows through the control panel.
struct TPanelItem {
    // An empty key gives an empty QKeySequence, which means the item has no shortcut.
    int code;
    const char* caption;
    const char* key;
};

const TPanelItem kPanelItems[] = {
    {cmd::ShowLogbook, "&Logbook", "Ctrl+L"},
    {cmd::ShowCluster, "D&x Cluster", "Ctrl+U"},
    {cmd::ShowDigitalTerminal, "PSK / RTT&Y", "Ctrl+Y"},
    {cmd::ShowKeyer, "C&W Keyer && Ptt Control", ""},
    {cmd::ShowTrackers, "&Trackers", ""},
    {cmd::ShowCountryData, "Co&untry Data", ""},
    {cmd::ShowRadioDisplay, "Radio &Display", ""},
    {cmd::ShowDxMonitor, "Dx &Monitor", ""},
    {cmd::ShowSubBands, "&Sub-Band Limits", ""},
    {cmd::ShowCwKeyboard, "C&W Keyboard", "Ctrl+K"},
    {cmd::ShowAddressLookup, "&Address Lookup", ""},
    {cmd::ShowCountryGridInfo, "Country/Grid &Info", "F6"},
};

// The design columns of the QSO grid, in order: field, title, shown.
struct TDesignColumn {
    // BuildFrames copies these into gridColumns_. The titles and visibility are the defaults that
    // a saved column file may override in BindColumns.
    const char* field;
    const char* title;
    bool visible;
};

const TDesignColumn kDesignColumns[] = {
    {"Qso", "Qso", true},           {"Band", "Band", true},         {"Mode", "Mode", true},
    {"Date", "Date", true},         {"Time", "Time", true},         {"Call", "Call", true},
    {"Sent", "Sent", true},         {"Rcvd", "Rcvd", true},         {"Field1", "Field1", true},
    {"Field2", "Field2", true},     {"Field3", "Field3", true},     {"Field4", "Field4", true},
    {"NewZone", "NZ", false},       {"Zone", "Zone", false},        {"NewMult", "NM", true},
    {"Points", "Pts", true},        {"Country", "Country", true},   {"Radio", "Radio", false},
    {"Frequency", "Freq", true},    {"Operator", "Operator", true}, {"Sync", "Sync", true},
    {"Multiplier1", "Multiplier1", true}, {"Multiplier2", "Multiplier2", false}, {"Notes", "Notes", true},
    {"Number", "Number", true},     {"UserInfo", "UserInfo", true}, {"Prefix", "Prefix", true},
    {"DxccNumber", "DxccNumber", false},
};

// Ticks of the Options and Band Map menus kept in the settings file ([Contesting]).
const std::pair<int, const char*> kViewTicks[] = {
    {cmd::contest::AutoParseExchange, "AutoParse"},
    {cmd::contest::BandMapInMainWindow, "BandMapMain"},
    {cmd::contest::LookupStationInfo, "AutoLookup"}};

// Shown is true only when the map exists, has a frame widget, and that widget is visible. A null
// map gives false.
bool Shown(IContestBandMap* map) { return map && map->FrameWidget() && map->FrameWidget()->isVisible(); }

}  // namespace

// --- Building -------------------------------------------------------------------------------------------

void TContestForm::BuildFrames(QHBoxLayout* row, QWidget* host)
{
    // The row is kept so SetViews can put a replacement frame at the same place.
    framesRow_ = row;
    // The partial calls, then the band map, then the QSO grid.
    partialFrame_ = new TPartialFrame(host);
    partialFrame_->hide();
    row->addWidget(partialFrame_);
    // The views share the contest spot colours of [MultMonitor], which the spots window reads first.
    spotsWindow_ = new TMultMonitor(spotColors_, this);
    // A colour change in the spots window repaints both the in-window frame and the band-map
    // window's frame.
    spotsWindow_->SetColorsChanged([this] {
        bandMapFrame_->Recolour();
        bandMapWindow_->Frame()->Recolour();
    });
    bandMapFrame_ = new TBandMapFrame(spotColors_, host);
    bandMapFrame_->setFixedWidth(TBandMapFrame::FrameWidth);
    bandMapFrame_->hide();
    // The frame asks for its options through this callback each time, so menu ticks changed later
    // apply at its next refresh.
    bandMapFrame_->SetOptions([this] { return FrameOptions(); });
    row->addWidget(bandMapFrame_);
    // The form filters the frame's events, so keys typed in the band map reach the contest window.
    bandMapFrame_->FocusTarget()->installEventFilter(this);
    bandMapWindow_ = new TBandMap(spotColors_, this);
    // All three views get the same callbacks.
    const TContestViewLinks links = ViewLinks();
    spotsWindow_->SetLinks(links);
    bandMapFrame_->SetLinks(links);
    bandMapWindow_->SetLinks(links);
    // views_ starts with the window's own views. SetViews may replace any of them later.
    views_ = {spotsWindow_, bandMapWindow_, bandMapFrame_};

    pickList_ = new QListWidget(host);
    pickList_->setObjectName("PickMultiplierListBox");
    pickList_->hide();
    pickList_->installEventFilter(this);
    // A single click fills the multiplier box and keeps the list open. A double click fills it and
    // closes the list.
    connect(pickList_, &QListWidget::itemClicked, this, [this] { PickFromList(false); });
    connect(pickList_, &QListWidget::itemDoubleClicked, this, [this] { PickFromList(true); });

    for (const TDesignColumn& c : kDesignColumns) {
        TGridColumn column;
        column.FieldName = c.field;
        column.Title = c.title;
        column.Visible = c.visible;
        gridColumns_.push_back(column);
    }
}

TContestViewLinks TContestForm::ViewLinks()
{
    TContestViewLinks links;
    links.Station = ProgramSpotViewLinks();
    links.Station.Radio = [this] { return RadioLink(); };
    links.Station.Rotor = [this] { return RotorLink(); };
    // A station chosen in any view is routed to StartQsoFromSpot with 0 as its first argument.
    links.Station.RouteCall = [this](const TCallBandMode& station, int radio) { StartQsoFromSpot(0, station, radio); };
    links.Station.RouteTunedRadio = true;
    links.Command = [this](int code) { ExecuteAction(code); };
    // Only DigitalMode 3 or 10 passes the call on: 3 to the MRTTY window and 10 to the PSK window.
    // Any other mode ignores it.
    links.DigitalCall = [](const QString& call) {
        const TWindowId terminal = DigitalMode == 3 ? TWindowId::MRTTY : TWindowId::PSK;
        if (DigitalMode == 3 || DigitalMode == 10)
            if (auto* digital = Windows().As<IDigitalTerminalFacade>(terminal))
                digital->SetCall(call);
    };
    links.TimeoutMinutes = [] {
        auto* settings = Windows().As<TSettings>(TWindowId::Settings);
        // Without a settings window the spot timeout is 15 minutes.
        return settings ? settings->GetSpotTimeout() : 15;
    };
    // When a view clock is linked, it replaces the views' default time source.
    if (links_.ViewClock)
        links.NowMs = links_.ViewClock;
    return links;
}

TBandMapOptions TContestForm::FrameOptions() const
{
    TBandMapOptions options;
    // The first band choice ticked; none: the frame is not rebuilt.
    options.View = bvNone;
    // The band-view value is the offset from BandOnRadio1. For example, BandOnRadio1 ticked gives
    // 0.
    for (int code = cmd::contest::BandOnRadio1; code <= cmd::contest::AllBands && options.View == bvNone; ++code)
        if (Ticked(code))
            options.View = code - cmd::contest::BandOnRadio1;
    // BuildViewMenus numbers the single-band items consecutively from Only160. Only40, for
    // example, is Only160 + 2 and maps to bv160Only + 2.
    for (int code = cmd::contest::Only160; code <= cmd::contest::Only10 && options.View == bvNone; ++code)
        if (Ticked(code))
            options.View = bv160Only + code - cmd::contest::Only160;
    options.DeleteAsWorked = Ticked(cmd::contest::DeleteAsWorked);
    options.AddOwnQsos = Ticked(cmd::contest::AddOwnQsos);
    options.AutoRoute = Ticked(cmd::contest::AutoRouteRadios);
    return options;
}

void TContestForm::BuildViewMenus()
{
    // Items are added to existing menus matched by their exact title, accelerator mark included. A
    // menu whose title differs gets none of its items.
    QMenu* setup = MenuNamed("Set&up");
    AddAction(setup, "&Column Editor", cmd::contest::ColumnEditor);
    AddAction(setup, "Contest &Defaults", cmd::contest::ContestDefaults);
    AddAction(setup, "C&olors", cmd::contest::Colors);
    AddAction(setup, "Delete Column Format", cmd::contest::DeleteColumnFormat);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        if (menu->title() == "&Edit")
            AddAction(menu, "Change Co&untry", cmd::contest::ChangeCountry, QKeySequence("Ctrl+Z"));
        if (menu->title() == "&Send") {
            AddAction(menu, "Send &Qso as Dx Spot", cmd::contest::SendQsoAsSpot, QKeySequence("F12"));
            AddAction(menu, "Send Manual D&x Spot", cmd::contest::SendManualSpot, QKeySequence("Shift+F12"));
        }
        if (menu->title() == "&Radio/Rotors") {
            AddAction(menu, "Auto Select TX && RX Antenna", cmd::contest::AutoSelectAntennas, QKeySequence("F10"));
            AddAction(menu, "Auto Select TX Antenna", cmd::contest::AutoSelectTxAntenna, QKeySequence("Shift+F10"));
            AddAction(menu, "Auto Select RX Antenna", cmd::contest::AutoSelectRxAntenna, QKeySequence("Ctrl+F10"));
        }
        if (menu->title() == "&Options") {
            AddAction(menu, "&Auto Parse Exchange", cmd::contest::AutoParseExchange, {}, true);
            AddAction(menu, "Lookup Station Info", cmd::contest::LookupStationInfo, {}, true);
            AddAction(menu, "Show &Band Map in Main Window", cmd::contest::BandMapInMainWindow, {}, true);
        }
    }
    QMenu* voice = MenuNamed("&Voice Messages");
    // The five voice items take the codes RecordVoiceMessage(1) to RecordVoiceMessage(5).
    for (int n = 1; n <= 5; ++n)
        AddAction(voice, QString("Message %1").arg(n), cmd::contest::RecordVoiceMessage(n));

    QMenu* view = MenuNamed("&View");
    AddAction(view, "Contest &Band Map", cmd::contest::BandMap, QKeySequence("Ctrl+A"));
    AddAction(view, "Zone/Multiplier Map", cmd::contest::MultiplierMap, QKeySequence("Ctrl+V"));
    AddAction(view, "Contest &Spots", cmd::contest::ContestSpots, QKeySequence("Ctrl+D"));
    AddAction(view, "&Rate Graph", cmd::contest::RateGraph);
    AddAction(view, "&Partial Calls", cmd::contest::PartialCalls, QKeySequence("Ctrl+P"));
    AddAction(view, "Close Partials Frame", cmd::contest::ClosePartialsFrame);
    AddAction(view, "Close Band Map Frame", cmd::contest::CloseBandMapFrame);
    AddAction(view, "Expand Window", cmd::contest::ExpandWindow, QKeySequence("Ctrl+X"));
    view->addSeparator();
    // The program's other windows, through the control panel.
    for (const TPanelItem& item : kPanelItems)
        AddAction(view, item.caption, item.code, QKeySequence(item.key));

    QMenu* map = menuBar()->addMenu("Band &Map");
    // Grouping makes the three filter items exclusive. The actions must already be in actions_, so
    // each group is built after its AddAction calls.
    auto group = [this](std::initializer_list<int> codes) {
        auto* g = new QActionGroup(this);
        for (int code : codes)
            g->addAction(actions_[code]);
    };
    AddAction(map, "&All Stations", cmd::contest::AllStations, {}, true);
    // New Stations Only starts ticked, which matches the value BandMapFilter falls back to.
    AddAction(map, "New &Stations Only", cmd::contest::NewStationsOnly, {}, true)->setChecked(true);
    AddAction(map, "New &Mults Only", cmd::contest::NewMultsOnly, {}, true);
    group({cmd::contest::AllStations, cmd::contest::NewStationsOnly, cmd::contest::NewMultsOnly});
    map->addSeparator();
    AddAction(map, "Show Band on Radio 1", cmd::contest::BandOnRadio1, {}, true);
    AddAction(map, "Show Band on Radio 2", cmd::contest::BandOnRadio2, {}, true);
    AddAction(map, "Show Bands on Both Radios", cmd::contest::BandsOnBothRadios, {}, true);
    AddAction(map, "Show Band on Current Radio", cmd::contest::BandOnCurrentRadio, {}, true);
    // The band-view items are not grouped, so several may be ticked. FrameOptions takes the first
    // one in code order.
    AddAction(map, "Show All Bands", cmd::contest::AllBands, {}, true)->setChecked(true);
    // The six band items get consecutive codes from Only160, ending at the code FrameOptions
    // treats as Only10.
    int code = cmd::contest::Only160;
    for (const char* band : {"160", "80", "40", "20", "15", "10"})
        AddAction(map, QString("Show %1M Only").arg(band), code++, {}, true);
    map->addSeparator();
    AddAction(map, "&Delete as Worked", cmd::contest::DeleteAsWorked, {}, true);
    AddAction(map, "Add O&wn Qsos", cmd::contest::AddOwnQsos, {}, true);
    AddAction(map, "Auto &Route Radios", cmd::contest::AutoRouteRadios, {}, true)->setChecked(true);
    AddAction(map, "Set Spot &Timeout", cmd::contest::SetSpotTimeout);
    AddAction(map, "&Clear Display", cmd::contest::ClearDisplay);

    QMenu* help = MenuNamed("&Help");
    for (const THelpTopic& t : kHelpTopics)
        AddAction(help, t.caption, t.code);
    AddAction(help, "Contest rules", cmd::contest::ContestRules);
}

// ExecuteViewAction returns false for codes it does not know, so the caller can handle them
// elsewhere.
bool TContestForm::ExecuteViewAction(int code)
{
    switch (code) {
    case cmd::contest::ColumnEditor: EditColumns(); break;
    case cmd::contest::ContestDefaults: ExecuteAction(cmd::ShowContestDefaults); break;
    case cmd::contest::Colors: EditColors(); break;
    case cmd::contest::DeleteColumnFormat: DeleteColumnFormat(); break;
    case cmd::contest::SectionAbbreviations: ShowSectionAbbreviations(); break;
    case cmd::contest::EditMessages: EditMessages(); break;
    case cmd::contest::ChangeCountry: active_->PickCountry(); break;
    case cmd::contest::BandMap:
        // The request flag makes ShowBandMap open the separate band-map window when the frame is
        // not in use.
        bandMapRequested_ = true;
        ShowBandMap();
        break;
    case cmd::contest::MultiplierMap:
        // The multiplier map window is made once and kept. While settings are being restored it is
        // shown without activation and not raised.
        if (!multsWindow_)
            multsWindow_ = std::make_unique<TMultsWindow>(mults_, this);
        multsWindow_->SetMapTitle(config_.ZoneMapTitle);
        multsWindow_->SetGridDataSource();
        multsWindow_->setAttribute(Qt::WA_ShowWithoutActivating, multsWindowRestoring_);
        multsWindow_->show();
        if (!multsWindowRestoring_)
            multsWindow_->raise();
        break;
    case cmd::contest::ContestSpots: ShowContestSpots(); break;
    case cmd::contest::SendQsoAsSpot: SendQsoAsSpot(); break;
    case cmd::contest::SendManualSpot: SendManualSpot(); break;
    case cmd::contest::AutoSelectAntennas:
    case cmd::contest::AutoSelectTxAntenna:
    // The antenna kind is the offset from AutoSelectAntennas, which is 0 for that command itself.
    case cmd::contest::AutoSelectRxAntenna: SelectAntenna(code - cmd::contest::AutoSelectAntennas); break;
    case cmd::contest::CloseBandMapFrame:
        if (QWidget* frame = views_.BandMapFrame->FrameWidget())
            frame->hide();
        // The panels are laid out again so the remaining frames take the freed space.
        rules_->ArrangePanels();
        break;
    case cmd::contest::RotorControl: links_.ControlPanel(cmd::ShowRotorControl); break;
    case cmd::contest::ExpandWindow: resize(1024, 720); break;
    case cmd::contest::AutoParseExchange: case cmd::contest::LookupStationInfo: break;  // the tick itself
    case cmd::contest::BandMapInMainWindow: ToggleFrameInWindow(code); break;
    case cmd::contest::SetSpotTimeout:
        if (auto* settings = Windows().As<TSettings>(TWindowId::Settings))
            settings->ShowSpotTimeout();
        break;
    case cmd::contest::ClearDisplay:
        if (Shown(views_.BandMapFrame))
            views_.BandMapFrame->ClearDisplay();
        break;
    default:
        if (code >= cmd::contest::BandMapFirst && code <= cmd::contest::BandMapLast) {
            // 1501..1503 are a group: the chosen one is ticked.
        } else if (code >= cmd::contest::help::First && code <= cmd::contest::help::Last) {
            ShowHelpTopic(kHelpTopics[code - cmd::contest::help::First].topic);
            return true;
        } else {
            return false;
        }
    }
    // Any Band Map menu command refreshes a visible frame, so a new tick shows at once.
    if (code >= cmd::contest::BandMapFirst && code <= cmd::contest::BandMapLast && Shown(views_.BandMapFrame))
        views_.BandMapFrame->Refresh();
    return true;
}

void TContestForm::MenuDispatcher(int code)
{
    // Only the range from AutoRotor to AutoSelectRxAntenna and the help range are forwarded. Other
    // codes are ignored here.
    if ((code >= cmd::contest::AutoRotor && code <= cmd::contest::AutoSelectRxAntenna) ||
        (code >= cmd::contest::help::First && code <= cmd::contest::help::Last))
        ExecuteAction(code);
}

void TContestForm::ReadViewSettings()
{
    // Menu ticks are read from the shared section. The window states are read from the section of
    // this contest.
    TIniFile ini(SettingsFileName());
    const QString section = SafeContestName(identity_.ContestName);
    for (auto [code, key] : kViewTicks)
        actions_[code]->setChecked(ini.ReadBool(kViewsSection, key, false));
    // "BandMap" asks for the band map window whatever it was at the end; "BandMapVisible" is how it was.
    bandMapRequested_ = ini.ReadBool(section, "BandMap", false) || ini.ReadBool(kViewsSection, "BandMapVisible", false);
    partialsRequested_ = ini.ReadBool(section, "Partial", false);
    // Each single-shot timer waits until control returns to the event loop. It then shows the
    // window and gives the keyboard back to the contest window.
    if (ini.ReadBool(section, "MultMonitor", false))
        QTimer::singleShot(0, this, [this] {
            views_.Spots->ShowView();
            if (isVisible())
                activateWindow();
        });
    // The network's windows as they were, while this position is in a network.
    const bool positions = ini.ReadBool(section, "PositionDisplay", false);
    const bool messenger = ini.ReadBool(section, "Messenger", false);
    if (positions || messenger)
        QTimer::singleShot(0, this, [this, positions, messenger] {
            // The network's windows are shown only if this position is still in a network when the
            // timer runs.
            if (networkMode_ == 0)
                return;
            if (positions)
                positions_->show();
            if (messenger)
                messenger_->show();
            if (isVisible())
                activateWindow();
        });
    if (ini.ReadBool(section, "NeededZones", false))
        QTimer::singleShot(0, this, [this] {
            // Shown again as it was; the contest window keeps the keyboard.
            multsWindowRestoring_ = true;
            ExecuteAction(cmd::contest::MultiplierMap);
            multsWindowRestoring_ = false;
            if (isVisible())
                activateWindow();
        });
}

// These keys mirror ReadViewSettings. The per-contest "BandMap" key is not written here.
void TContestForm::SaveViewSettings(TIniFile& ini)
{
    for (auto [code, key] : kViewTicks)
        ini.WriteBool(kViewsSection, key, Ticked(code));
    const QString section = SafeContestName(identity_.ContestName);
    ini.WriteBool(section, "NeededZones", multsWindow_ && multsWindow_->isVisible());
    ini.WriteBool(section, "MultMonitor", spotsWindow_->isVisible());
    ini.WriteBool(section, "PositionDisplay", positions_->isVisible());
    ini.WriteBool(section, "Messenger", messenger_->isVisible());
    ini.WriteBool(kViewsSection, "BandMapVisible", bandMapWindow_->isVisible());
    // After DeleteColumnFormat in this session the layout is not saved, so the deleted file is not
    // recreated. A failed save reports the reason.
    if (!columnsDeleted_ && columns_) {
        QString why;
        if (!columns_->Save(ColumnFile(), &why))
            ShowError("Unable to save " + ColumnFile() + "\n" + why);
    }
}

// --- Spot classification and the views ---------------------------------------------------------------

void TContestForm::ClassifySpotBase(const TCallBandMode& spot, const QString& line)
{
    // A master hands every spot to its positions first. Nothing here processes window events: the
    // views take the spot and redraw later.
    RelaySpot(spot, line);
    // The spot is dropped unless its band is positive, inside the contest's band set and enabled
    // there.
    if (spot.Band <= 0 || size_t(spot.Band) >= config_.BandSet.size() || !config_.BandSet.test(size_t(spot.Band)))
        return;
    const bool modeInSet = spot.Mode > 0 && size_t(spot.Mode) < config_.ModeSet.size() &&
                           config_.ModeSet.test(size_t(spot.Mode));
    // When ContestMode is 0, the spot's mode must be in the mode set. Otherwise it must equal the
    // current mode.
    if (config_.ContestMode == 0 ? !modeInSet : spot.Mode != GetCurrentMode())
        return;
    TContestData record;
    int kind = skInvalid;
    // A call that GetCallMultipliers rejects stays skInvalid and is dropped.
    if (rules_->GetCallMultipliers(spot.Call, record)) {
        // Without a spot comment, 25 characters of the raw line starting at column 39 are used.
        // Only the first word, uppercased, is tried as a multiplier, so " wa test" gives "WA".
        const QString text = spot.Comment.isEmpty() ? line.mid(39, 25) : spot.Comment;
        const QString comment = text.trimmed().section(' ', 0, 0).toUpper();
        if (!comment.isEmpty() && mults_.IsValidMult(comment))
            record.Multiplier1 = comment;
        // A module may take a multiplier from the station's master-database fields.
        if (Ticked(cmd::contest::UseMasterDatabase) && log_.FindMasterCall(spot.Call))
            rules_->GetFieldsFromMasterDatabase(record);
        // A new multiplier outranks everything else. Otherwise a dupe on the spot's band and mode
        // makes it worked, and anything else is a new station.
        if (!record.Multiplier1.isEmpty() && mults_.IsNewMult(record.Multiplier1, spot.Band, spot.Mode))
            kind = skNewMult;
        else
            kind = log_.IsDupe(spot.Call, std::uint8_t(spot.Band), true, std::uint8_t(spot.Mode)) ? skWorked
                                                                                                   : skNewStation;
    }
    if (kind == skInvalid)
        return;
    // The spots window gets every classified spot. The visible frame applies the menu filter,
    // while the band-map window gets every spot when the frame is hidden.
    views_.Spots->AddSpot(kind, line, GetCurrentBand());
    if (Shown(views_.BandMapFrame)) {
        const int filter = BandMapFilter();
        if (filter == cmd::contest::AllStations || (filter == cmd::contest::NewStationsOnly && kind != skWorked) ||
            (filter == cmd::contest::NewMultsOnly && kind == skNewMult))
            views_.BandMapFrame->AddSpot(spot, kind, BandCodeToContestIndex(spot.Band));
    } else {
        views_.BandMapWindow->AddSpot(spot, kind, BandCodeToContestIndex(spot.Band));
    }
}

int TContestForm::BandMapFilter() const
{
    // AllStations is checked before NewMultsOnly. With neither ticked, the filter is
    // NewStationsOnly.
    for (int code : {cmd::contest::AllStations, cmd::contest::NewMultsOnly})
        if (Ticked(code))
            return code;
    return cmd::contest::NewStationsOnly;
}

// SetViews changes only the members given as non-null. The others keep the current views.
void TContestForm::SetViews(const TContestViews& views)
{
    // The new frame widget takes the old one's parent and position in the row. Both are left
    // hidden until ShowBandMap shows one.
    auto place = [this](QWidget* old, QWidget* now) {
        if (!now || now == old)
            return;
        const int at = framesRow_->indexOf(old);
        now->setParent(old->parentWidget());
        now->hide();
        framesRow_->insertWidget(at, now);
        old->hide();
    };
    TContestViews next = views_;
    if (views.Spots)
        next.Spots = views.Spots;
    if (views.BandMapWindow)
        next.BandMapWindow = views.BandMapWindow;
    if (views.BandMapFrame) {
        place(views_.BandMapFrame->FrameWidget(), views.BandMapFrame->FrameWidget());
        next.BandMapFrame = views.BandMapFrame;
    }
    // The event filter goes onto the focus target of whichever frame is current after the change.
    if (QWidget* target = next.BandMapFrame->FocusTarget())
        target->installEventFilter(this);
    views_ = next;
}

void TContestForm::ShowContestSpots()
{
    views_.Spots->ShowView();
}

void TContestForm::ShowBandMap()
{
    IContestBandMap* frame = views_.BandMapFrame;
    // When the frame is already shown, the focus moves into it. The current focus is kept so
    // Escape can return to it.
    if (Shown(frame)) {
        bandMapRequested_ = false;
        focusBeforeFrame_ = focusWidget();
        // A half-typed call is not processed when the focus moves to the band map.
        active_->SkipNextLeave();
        if (QWidget* target = frame->FocusTarget())
            target->setFocus();
    } else if (Ticked(cmd::contest::BandMapInMainWindow)) {
        views_.BandMapWindow->CloseView();
        frame->ShowView();
    } else {
        // The separate window opens only when it was requested. The contest window is shown in
        // either case.
        if (bandMapRequested_)
            views_.BandMapWindow->ShowView();
        show();
    }
    rules_->ArrangePanels();
}

void TContestForm::ToggleFrameInWindow(int code)
{
    QWidget* frame = code == cmd::contest::PartialsInMainWindow ? partialFrame_ : views_.BandMapFrame->FrameWidget();
    // Unticking hides a visible frame and re-lays out the panels. Otherwise the matching show
    // method runs.
    if (!Ticked(code) && frame && frame->isVisible()) {
        frame->hide();
        rules_->ArrangePanels();
    } else if (code == cmd::contest::PartialsInMainWindow) {
        ShowPartials();
    } else {
        ShowBandMap();
    }
}

// FrameFocused is true when the focus widget is one of the given frames or inside one. Null frames
// are skipped.
bool TContestForm::FrameFocused(QWidget* partials, IContestBandMap* bandMap) const
{
    QWidget* focus = focusWidget();
    if (!focus)
        return false;
    for (QWidget* frame : {partials, bandMap ? bandMap->FrameWidget() : nullptr})
        if (frame && (frame == focus || frame->isAncestorOf(focus)))
            return true;
    return false;
}

// ReturnFromFrame returns true when it used the Escape key.
bool TContestForm::ReturnFromFrame()
{
    if (FrameFocused(partialFrame_, views_.BandMapFrame)) {
        // Without a remembered widget, the focus goes to the active line's call box.
        if (focusBeforeFrame_)
            focusBeforeFrame_->setFocus();
        else
            active_->CallBox()->setFocus();
        return true;
    }
    if (pickList_->hasFocus()) {
        HidePickList();
        // The focus goes to the box tagged with the multiplier field id. With no such box, it
        // stays where it is.
        if (QLineEdit* box = active_->BoxOfTag(config_.MultFieldId))
            box->setFocus();
        return true;
    }
    return false;
}

void TContestForm::UpdateViewsFromTimer()
{
    // Both band maps always get the band-map radio. They get each line's radio and band only while
    // the active line is not editing, so an edited QSO's band does not move the maps.
    for (IContestBandMap* map : {views_.BandMapWindow, views_.BandMapFrame}) {
        map->SetBandMapRadio(bandMapRadio_);
        if (!active_->IsEditing())
            for (TEntryFrame* line : {entry1_, entry2_})
                map->SetRadioBand(line->Radio(), BandCodeToContestIndex(line->GetBand()));
    }
}

// --- The automatic spot --------------------------------------------------------------------------------

QString TContestForm::AutoSpotComment(const TContestData& data) const
{
    QString value;
    // AutoSpotField values 20 to 25 pick one stored field. Any other value gives an empty comment,
    // without the prefix.
    switch (config_.AutoSpotField) {
    case 20: value = data.Multiplier1; break;
    case 21: value = data.Field1; break;
    case 22: value = data.Field2; break;
    case 23: value = data.Field3; break;
    case 24: value = data.Field4; break;
    case 25: value = data.Multiplier2; break;
    default: return {};
    }
    // With prefix "P" and Field1 "5", for example, field 21 gives "P - 5".
    return config_.AutoSpotPrefix + " - " + value;
}

namespace {

// The spot goes to the cluster window; without one it is dropped.
void SendSpotText(ISpotSender* sender, const QString& call, const QString& freq, const QString& text)
{
    if (!sender)
        return;
    TSpotData spot;
    spot.Call = call;
    spot.Freq = freq;
    spot.Text = text;
    sender->SendSpot(spot);
}

}  // namespace

ISpotSender* TContestForm::SpotSender() const
{
    // A linked spot sender comes first, then the cluster window. The result is null when neither
    // exists.
    return links_.Spots ? links_.Spots : Windows().As<ISpotSender>(TWindowId::Cluster);
}

void TContestForm::SendAutoSpot(const TContestData& data)
{
    // The automatic spot needs the auto-spotting tick and a non-blank frequency.
    if (!Ticked(cmd::contest::AutoSpotting) || data.Frequency.trimmed().isEmpty())
        return;
    const QString freq = data.Frequency.trimmed();
    // Unlike SendOwnSpot, this path has no network relay and no error: without a sender the spot
    // is dropped.
    SendSpotText(SpotSender(), data.Call, freq, "DX " + data.Call + " " + freq + "   " + AutoSpotComment(data));
}

void TContestForm::SendQsoAsSpot()
{
    if (!IsLogOpen()) {
        ShowError("No log active");
        return;
    }
    const int row = model_ ? model_->CurrentRow() : -1;
    TContestData data;
    // Grid row 0 is log record 1. A blank call or frequency sends nothing.
    if (row < 0 || !log_.ReadContestRecord(row + 1, data))
        return;
    const QString call = data.Call.trimmed(), freq = data.Frequency.trimmed();
    if (call.isEmpty() || freq.isEmpty())
        return;
    SendOwnSpot(call, freq, "DX " + call + " " + freq + " " + config_.AutoSpotPrefix);
}

void TContestForm::SendOwnSpot(const QString& call, const QString& freq, const QString& text)
{
    // A slave's spot goes out through the master.
    if (networkMode_ == 1) {
        // A slave queues one line, "<contest> SEND SPOT <text>", with the text escaped for the
        // network.
        QueueNetworkLine(identity_.ContestName + " SEND SPOT <" + EscapeNetworkField(text) + ">");
        return;
    }
    if (!SpotSender()) {
        // The error repeats the spot text so the operator can see what was lost.
        ShowError("No cluster window: the spot was not sent (" + text + ")");
        return;
    }
    SendSpotText(SpotSender(), call, freq, text);
}

void TContestForm::SendManualSpot()
{
    TSendDxSpot dialog(this);
    dialog.SetRadio([this] { return RadioLink(); });
    // The callback reads the dialog's boxes by reference, which stays valid while Execute runs.
    dialog.SetSpotSender([this, &dialog](QString text) {
        // A typed comment and the prefix stay two words.
        if (!config_.AutoSpotPrefix.isEmpty() && !text.endsWith(' '))
            text += ' ';
        SendOwnSpot(dialog.CallEdit()->text().trimmed(), dialog.FreqEdit()->text().trimmed(), text + config_.AutoSpotPrefix);
    });
    dialog.Execute();
    // The keyboard goes back to where the operator was.
    if (isVisible())
        activateWindow();
}

// --- Antennas through the cooperating station program -----------------------------------------------

void TContestForm::SelectAntenna(int kind)
{
    IRadioLink* radio = RadioLink();
    // The radio number is 0 when there is no radio link.
    PostAntennaSelection(kind, radio ? radio->CurrentRadio() : 0, headingText_);
}

// --- The multiplier pick list -----------------------------------------------------------------------

void TContestForm::AddPickItem(const QString& name, const QString& abbreviation)
{
    // Names and abbreviations are appended together, so a list row indexes its abbreviation.
    pickList_->addItem(name);
    abbreviations_ << abbreviation;
}

bool TContestForm::ShowPickList(QLineEdit* box)
{
    // ShowPickList returns false without showing anything when the list is empty or there is no
    // box.
    if (pickList_->count() == 0 || !box)
        return false;
    QWidget* host = pickList_->parentWidget();
    const QPoint at = box->mapTo(host, QPoint(0, box->height()));
    // The list sits just below the box in the host's coordinates. It is at least 160 wide and 140
    // high.
    pickList_->setGeometry(at.x(), at.y(), std::max(box->width(), 160), 140);
    pickList_->raise();
    pickList_->show();
    if (pickList_->currentRow() < 0)
        pickList_->setCurrentRow(0);
    pickList_->setFocus();
    return true;
}

void TContestForm::PickFromList(bool close)
{
    QLineEdit* box = active_->BoxOfTag(config_.MultFieldId);
    const int row = pickList_->currentRow();
    if (!box || row < 0)
        return;
    // QStringList::value gives an empty text rather than failing when the row has no abbreviation.
    box->setText(abbreviations_.value(row));
    if (close) {
        HidePickList();
        box->setFocus();
    }
}

void TContestForm::HidePickList() { pickList_->hide(); }

// --- Country picker ---------------------------------------------------------------------------------

bool TContestForm::PickCountry(TCountryData& data)
{
    // A linked picker comes first, then the registered picker window, then a temporary one built
    // on CountryInfo. The result is false when none is available or the dialog is cancelled.
    if (links_.PickCountry)
        return links_.PickCountry(data);
    auto pick = [&data](TPickCountry& picker) {
        if (picker.exec() != QDialog::Accepted)
            return false;
        data = picker.GetCountryData();
        return true;
    };
    if (auto* picker = qobject_cast<TPickCountry*>(Windows().Form(TWindowId::PickCountry)))
        return pick(*picker);
    if (!CountryInfo)
        return false;
    TPickCountry picker(*CountryInfo, this);
    return pick(picker);
}

// --- The contest's messages and the section list ------------------------------------------------------

void TContestForm::EditMessages()
{
    // The program's dialog when there is one (it was made at start), else one of the window's own.
    auto* shared = qobject_cast<TCWMsgs*>(Windows().Form(TWindowId::CWMsgs));
    std::unique_ptr<TCWMsgs> own;
    if (!shared)
        own = std::make_unique<TCWMsgs>(this);
    // The window's own dialog lives only for this call. The shared one is reused.
    TCWMsgs& dialog = shared ? *shared : *own;
    dialog.LoadMessages(SafeContestName(identity_.ContestName));
    if (dialog.exec() == QDialog::Accepted)
        messages_ = dialog.Messages();  // what was saved is what the next key sends
    if (isVisible())
        activateWindow();
}

void TContestForm::ShowSectionAbbreviations()
{
    const QString file = FindFileNoCase(ProgramDir(), QStringLiteral("Section.lst"));
    // Section.lst is looked up in the program folder regardless of case. The program's editor is
    // preferred; otherwise the window makes its own viewer once and keeps it.
    if (auto* editor = Windows().As<IEditorFacade>(TWindowId::Editor)) {
        editor->ShowFile("Arrl Section Abbreviations", file, false);
        return;
    }
    if (!sectionViewer_)
        sectionViewer_ = new TEditor(this);
    sectionViewer_->ShowFile("Arrl Section Abbreviations", file, false);
}

// --- Colours and skin -----------------------------------------------------------------------------------

void TContestForm::LoadColors()
{
    const TContestColorSet colors = TContestColorSet::Load();
    gridBackground_ = colors.Background;
    gridForeground_ = colors.Foreground;
    entryPanelColor_ = colors.PanelColor;
    // The grid's Base and Text colours come from the saved set. The panel colour waits for
    // ApplyPanelColors.
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, gridBackground_);
    p.setColor(QPalette::Text, gridForeground_);
    grid_->setPalette(p);
    ApplyPanelColors();
}

void TContestForm::EditColors()
{
    TContestColors dialog({}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // If saving the colours fails, the colours in use stay unchanged.
    if (!dialog.SaveColors())
        return;
    LoadColors();
}

void TContestForm::ApplyPanelColors()
{
    // The skin gives the panel colour; the active line's panel has its own.
    const QColor panel = PanelColor.isValid() ? PanelColor : palette().color(QPalette::Button);
    auto paint = [](QWidget* w, const QColor& color) {
        // A widget already filled with the wanted colour is left alone, which avoids needless
        // repaints.
        if (w->palette().color(QPalette::Window) == color && w->autoFillBackground())
            return;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, color);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };
    for (TEntryFrame* line : {entry1_, entry2_})
        paint(line, line == active_ && entryPanelColor_.isValid() ? entryPanelColor_ : panel);
    paint(status_, panel);
    QPalette header = score_->horizontalHeader()->palette();
    // The score table's headers change only when their colour differs from the panel colour.
    if (header.color(QPalette::Button) != panel) {
        header.setColor(QPalette::Button, panel);
        score_->horizontalHeader()->setPalette(header);
        score_->verticalHeader()->setPalette(header);
    }
}

// --- The QSO grid's layout -------------------------------------------------------------------------

QString TContestForm::ColumnFile() const
{
    // The layout file is <contest>.clm in the contesting folder, named through SafeContestName.
    return QDir(Folders.ContestingDir).filePath(SafeContestName(identity_.ContestName) + ".clm");
}

void TContestForm::BindColumns()
{
    if (!model_)
        return;
    // The column manager is made once. Later binds only switch it to the new model.
    if (!columns_) {
        columns_ = new TGridColumns(grid_, model_.get(), this);
        // Moving a column saves the settings at once.
        connect(columns_, &TGridColumns::ColumnMoved, this, [this] { SaveSettings(); });
    } else {
        columns_->SetModel(model_.get());
    }
    columns_->SetColumns(gridColumns_);
    // A saved column file is loaded only on the first bind after loadColumnFile_ is set, and never
    // after DeleteColumnFormat.
    if (loadColumnFile_) {
        loadColumnFile_ = false;
        if (!columnsDeleted_ && QFileInfo::exists(ColumnFile()))
            columns_->Load(ColumnFile());
    }
    columns_->WidenForDates(QStringLiteral("Date"), dateFormat_);
    // The operator reads calls and countries back from the grid: none is cut.
    columns_->WidenToShownTexts({QStringLiteral("Call"), QStringLiteral("Country")});
}

void TContestForm::UnbindColumns()
{
    if (!columns_)
        return;
    // The live layout is copied back before deletion, so the next BindColumns restores it.
    gridColumns_ = columns_->Columns();
    delete columns_;
    columns_ = nullptr;
}

void TContestForm::SetGridColumn(const QString& field, bool visible, const QString& title)
{
    for (TGridColumn& column : gridColumns_) {
        // Fields match without regard to case. An empty title keeps the old one.
        if (column.FieldName.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        column.Visible = visible;
        if (!title.isEmpty())
            column.Title = title;
    }
    // When the grid is bound, the live column changes as well.
    if (columns_) {
        const int index = columns_->IndexOfField(field);
        columns_->SetVisible(index, visible);
        if (!title.isEmpty())
            columns_->SetTitle(index, title);
    }
}

void TContestForm::EditColumns()
{
    if (!IsLogOpen() || !columns_) {
        ShowError("No contest log file open");
        return;
    }
    // The column editor is made once and kept.
    if (!columnEditor_)
        columnEditor_ = new TColumnEditor(this);
    // The window saves the layout with its settings (when it closes, after a log is opened).
    columnEditor_->EditColumns(*columns_);
}

void TContestForm::DeleteColumnFormat()
{
    const QString file = ColumnFile();
    // A missing file means there is nothing to delete and no question is asked.
    if (!QFileInfo::exists(file))
        return;
    if (ShowMessageBox("Are you sure you want to delete column formatting?", mtConfirmation, mbYesNo) != mrYes)
        return;
    if (!QFile::remove(file)) {
        ShowError("Unable to delete " + file);
        return;
    }
    ShowMessageBox("You must close and restart the contest module for changes to take effect", mtInformation, mbOK);
    // The flag stops SaveViewSettings and BindColumns from writing or reading the file for the
    // rest of this session.
    columnsDeleted_ = true;
}

}  // namespace vexta
