/*
 * Implements the control panel's switchboard. ExecuteAction runs OwnPart, which maps each panel
 * code to a registry window by showing, restoring, running it modally or calling its facade, and
 * then broadcasts the code through the registry. A 500 ms timer recolours the panels from their
 * windows' states, ticks the peer link and keeps the DX Atlas panel and menu in step. AppMessage
 * handles the single-instance and peer messages, and RouteCallToLog hands a call to a digital
 * terminal and to the contest or the logbook. FormClose saves settings, clears AppRunning and
 * stops the timer before ShutDownWindows runs its guarded steps in a fixed order.
 */
#include "core/LaunchHub.h"

#include "core/AboutBox.h"
#include "core/AppState.h"
#include "core/AutoCreate.h"
#include "core/CallBandMode.h"
#include "core/CommandCodes.h"
#include "core/WindowRegistryFacades.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <QDialog>
#include <QPalette>
#include <QWidget>

#include <exception>

namespace vexta {

namespace {

// A shutdown step: its failure is dropped so that the next step still runs.
template <class F>
void Guarded(F&& step)
{
    // Catches every exception type, std or not, and shows nothing; a caller that wants an error
    // box catches for itself, as FormClose does for the logbook.
    try {
        step();
    } catch (...) {
    }
}

// The bands the contest window never takes a call on: 60, 30, 17 and 12 m.
bool IsWarcOr60(int band)
{
    // Only the low seven bits are compared, so 0x89 and 9 are both treated as excluded bands.
    const int code = band & 0x7F;
    return code == 5 || code == 7 || code == 9 || code == 11;
}

// Pairs a help command code with its topic name; HelpTopic searches these entries in order.
struct THelpEntry {
    int code;
    const char* topic;
};
// Two codes may share a topic: help::AddressDatabase and help::PanelAddressDatabase both open
// AddressDatabase. A help code missing from this table opens no help at all.
constexpr THelpEntry kHelpTopics[] = {
    {cmd::help::Logbook, "Logbook"},
    {cmd::help::AddQso, "AddQso"},
    {cmd::help::AddressDatabase, "AddressDatabase"},
    {cmd::help::ImportAdif, "ImportAdif"},
    {cmd::help::AutoCreate, "AutoCreate"},
    {cmd::help::BackupRestore, "BackupRestore"},
    {cmd::help::CreateLogFile, "CreateLogFile"},
    {cmd::help::LogUserOptions, "LogUserOptions"},
    {cmd::help::CustomAdifFields, "CustomAdifFields"},
    {cmd::help::EditQso, "EditQso"},
    {cmd::help::MergeLog, "MergeLog"},
    {cmd::help::LogbookOfTheWorld, "LogbookOfTheWorld"},
    {cmd::help::NewBandModes, "NewBandModes"},
    {cmd::help::OpenLogFile, "OpenLogFile"},
    {cmd::help::PrintingLogs, "PrintingLogs"},
    {cmd::help::CheckingInQsls, "CheckingInQsls"},
    {cmd::help::SendingQsls, "SendingQsls"},
    {cmd::help::LogbookOptions, "LogbookOptions"},
    {cmd::help::LogSearch, "LogSearch"},
    {cmd::help::SendQsoAsDxSpot, "SendQsoAsDxSpot"},
    {cmd::help::ChangeCountryName, "ChangeCountryName"},
    {cmd::help::DetermineCountryFromCall, "DetermineCountryFromCall"},
    {cmd::help::UnknownCountries, "UnknownCountries"},
    {cmd::help::UpdateDxccId, "UpdateDxccID"},
    {cmd::help::DxAtlas, "DxAtlas"},
    {cmd::help::NetList, "NetList"},
    {cmd::help::ControlPanel, "ControlPanel"},
    {cmd::help::PanelAddressDatabase, "AddressDatabase"},
    {cmd::help::LookupCountryInfo, "LookupCountryInfo"},
    {cmd::help::CwKeyerSetup, "CwKeyerSetup2"},
    {cmd::help::ComPortAssignments, "ComPortAssignments"},
    {cmd::help::ProgramOptions, "VextaOptions"},
    {cmd::help::RadioControl, "RadioControl"},
    {cmd::help::RadioOptions, "RadioOptions"},
    {cmd::help::RotorSetup, "RotorSetup"},
    {cmd::help::Paging, "Paging"},
    {cmd::help::StationCoordinates, "StationCoords"},
    {cmd::help::GridMatrix, "GridMatrix"},
    {cmd::help::Rtty, "Rtty"},
    {cmd::help::RttyCaptureFiles, "CaptureFiles2"},
    {cmd::help::RttyMacros, "RttyMacros2"},
    {cmd::help::RttyOptions, "RttyOptions"},
    {cmd::help::RttyReceiving, "RttyReceiving"},
    {cmd::help::PskReceiving, "PskReceiving"},
    {cmd::help::RttyTransmitting, "RttyTransmitting"},
    {cmd::help::Trackers, "Trackers"},
    {cmd::help::CreateTrackerFile, "CreateTrackerFile"},
    {cmd::help::ManualEntry, "ManualEntry"},
    {cmd::help::OpenTrackerFile, "OpenTrackerFile"},
    {cmd::help::ResetTrackerFile, "ResetTrackerFile"},
    {cmd::help::UpdateTrackerFile, "UpdateTrackerFile"},
    {cmd::help::TrackerReports, "TrackerReports"},
    {cmd::help::DxCluster, "DxCluster"},
    {cmd::help::ClusterCaptureFiles, "CaptureFiles"},
    {cmd::help::ClusterConnection, "ClusterConnection"},
    {cmd::help::DxMonitor, "DxMonitor"},
    {cmd::help::EditMacros, "EditMacros"},
    {cmd::help::Filters, "Filters"},
    {cmd::help::ShowHistory, "ShowHistory"},
    {cmd::help::SubBands, "SubBands"},
    {cmd::help::GeneralBandMap, "GeneralBandMap"},
};

// Builds the wave file path for voice slot n; for example, n = 3 gives WaveDir followed by
// /VoiceMessage_3.wav.
QString VoiceMessageFile(int n)
{
    return Folders.WaveDir + "/VoiceMessage_" + QString::number(n) + ".wav";
}

}  // namespace

// The low byte is red: kVisiblePanelColor, 10354589 = 0x9DFF9D, gives red 157, green 255 and blue
// 157. The top byte is ignored.
QColor ColorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The application palette's button colour, used as the fallback panel colour whenever no skin
// colour applies.
QColor ButtonFaceColor()
{
    return QApplication::palette().color(QPalette::Button);
}

TLaunchHub::TLaunchHub(TWindowRegistry& windows, ILaunchView* view, IPeerTransport* peer)
    : windows_(windows), view_(view), sender_(TSenderKind::Forwarding), peer_(peer)
{
    // The timer is only configured here, not started.
    timer_.setInterval(500);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // An error box opened by a tick runs its own loop; the ticks meanwhile are skipped.
        if (inTick_)
            return;
        // The flag is set before the tick and cleared after it, even when the tick threw, so the
        // guard never stays stuck.
        inTick_ = true;
        try {
            // The foreground handle is read fresh on each tick and passed on for the peer link.
            TimerTick(ForegroundHandle());
        } catch (const std::exception& e) {
            // Only std exceptions reach an error box; any other is dropped, and the next tick runs
            // normally.
            ShowError(QString::fromUtf8(e.what()));
        } catch (...) {
        }
        inTick_ = false;
    });
    // A skin change recomputes PanelColor at once, without waiting for a command.
    QObject::connect(&skin_, &TSkin::SkinChanged, [this] { SetButtonColor(); });
}

TLaunchHub::~TLaunchHub()
{
    // Clears the process-wide active peer link only when it is this hub's own, so it never points
    // at the destroyed member; a link set by anything else stays.
    if (ActivePeerLink() == &peer_)
        SetActivePeerLink(nullptr);
}

bool TLaunchHub::ExecuteAction(TCommandAction& action)
{
    // A zero tag is no command, so nothing runs and nothing is broadcast.
    if (action.Tag == 0)
        return false;
    // A handler that sends a code of its own reuses the sender's carrier; the windows after it must
    // still see the code of this broadcast.
    TCommandAction carrier = action;
    // OwnPart runs first; if it throws, the broadcast is skipped and the error box is shown
    // instead.
    try {
        OwnPart(carrier);
        windows_.Broadcast(carrier);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError("Unexpected error while handling command " + QString::number(carrier.Tag));
    }
    // Returns false on every path, including after an error.
    return false;
}

// Handles the three code ranges (voice recording, voice playback, help) first, each returning
// early, and then the single codes in the switch.
void TLaunchHub::OwnPart(TCommandAction& action)
{
    using enum TWindowId;
    const int code = action.Tag;
    // Voice slots are numbered from 1, so RecordVoiceMessage1 + 4 records VoiceMessage_5.wav.
    // Without a voice keyer window the code does nothing here.
    if (code >= cmd::RecordVoiceMessage1 && code <= cmd::RecordVoiceMessage10) {
        if (auto* voice = windows_.As<IVoiceKeyerFacade>(VoiceKeyer))
            voice->RecordMessage(VoiceMessageFile(code - cmd::RecordVoiceMessage1 + 1));
        return;
    }
    if (code >= cmd::PlayVoiceMessage1 && code <= cmd::PlayVoiceMessage10) {
        if (auto* voice = windows_.As<IVoiceKeyerFacade>(VoiceKeyer))
            voice->PlayMessage(VoiceMessageFile(code - cmd::PlayVoiceMessage1 + 1));
        return;
    }
    // The whole help range returns here, so a help code absent from kHelpTopics silently shows
    // nothing.
    if (code >= cmd::help::First && code <= cmd::help::Last) {
        const QString topic = HelpTopic(code);
        if (!topic.isEmpty())
            ShowHelpTopic(topic);
        return;
    }
    // Asked for only by the codes that use them: a window that waits is made when first needed.
    auto settings = [this] { return windows_.As<ISettingsFacade>(Settings); };
    auto address = [this] { return windows_.As<IAddressLookupFacade>(AddressLookup); };
    auto logbook = [this] { return windows_.As<ILogbookFacade>(Logbook2); };
    switch (code) {
    case cmd::ExitProgram:
    case cmd::EndProgram:
        // Both exit codes only close the view; with no view attached they do nothing here.
        if (view_)
            view_->CloseView();
        break;
    case cmd::ShowLogbook: ShowOrRestore(windows_.Form(Logbook2)); break;
    case cmd::ShowCluster: ShowOrRestore(windows_.Form(Cluster)); break;
    case cmd::ShowDigitalTerminal: RttyPanelClick(); break;
    case cmd::ShowKeyer: Show(Keyer); break;
    case cmd::ShowSpotFilters: Show(Filters); break;
    case cmd::ShowGridMatrix: Show(GridMap); break;
    case cmd::ShowTrackers: ShowOrRestore(windows_.Form(Trackers)); break;
    case cmd::ShowQsling: Show(QSLing); break;
    case cmd::ShowStationLocation: if (auto* s = settings()) s->ShowStationLocation(); break;
    case cmd::ShowEmailSettings: if (auto* s = settings()) s->ShowEmailSettings(); break;
    case cmd::ShowAddressDatabase: ShowModal(AddressLookup); break;
    case cmd::ShowAdifFields: if (auto* s = settings()) s->ShowAdifSetup(); break;
    case cmd::ShowRadioOptions: if (auto* s = settings()) s->ShowRadioOptions(); break;
    case cmd::ShowWattmeters:
        if (auto* radio = windows_.As<IRadioControlFacade>(RadioControl))
            radio->ConfigureWattmeters();
        break;
    case cmd::ShowRotors: Show(Rotator); break;
    case cmd::ShowPaging: Show(Paging); break;
    case cmd::ShowBandMap: Show(GenBandMap); break;
    case cmd::ShowContest: OpenOrShowContest(); break;
    case cmd::ShowCountryData: ShowOrRestore(windows_.Form(CountryInfo)); break;
    case cmd::ShowRadioDisplay: Show(RadioControl); break;
    case cmd::ShowSunTimes: ShowOrRestore(windows_.Form(SunTimes)); break;
    case cmd::ShowDxMonitor: Show(DxMonitor); break;
    case cmd::ShowProgramOptions: ShowModal(AppOptions); break;
    case cmd::ShowLogOptions: ShowModal(UserConfig); break;
    case cmd::ShowSubBands: ShowModal(SubBand); break;
    case cmd::ShowCwMessages: if (auto* s = settings()) s->ShowCwMessages(); break;
    case cmd::PanelColorsChanged: SetButtonColor(); break;
    case cmd::ShowPortAssignments: ShowModal(ComPortAssign); break;
    case cmd::ShowCwKeyboard: ShowModal(CwKeyboard); break;
    case cmd::ShowAddressLookup: if (auto* a = address()) a->ShowAddressOfCall(QString()); break;
    case cmd::ShowRotorControl: ShowModal(RotorControl); break;
    case cmd::ShowNetList: Show(Netlist); break;
    case cmd::ShowMessageButtons: Show(MessageBtns); break;
    case cmd::ShowQrzOnline:
        if (auto* qrz = windows_.As<IQrzFacade>(Qrz))
            qrz->ShowOnline();
        break;
    case cmd::ShowUtcClock: Show(UtcClock); break;
    // IotaListChanged is sent right after ShowFile returns, even when no editor window is
    // available.
    case cmd::EditIotaList:
        if (auto* editor = windows_.As<IEditorFacade>(Editor))
            editor->ShowFile("IOTA List Editor", "Iota.lst", true);
        sender_.SendMsg(cmd::IotaListChanged);
        break;
    case cmd::ShowSearchResults: Show(SearchResults); break;
    case cmd::ShowStatusColors: Show(StatusColors); break;
    case cmd::ShowAdvancedSearch: Show(AdvancedSearch); break;
    case cmd::QrzWebLookup: if (auto* a = address()) a->OpenQrzWebPage(QString()); break;
    case cmd::QrzWebLookupOfEntry:
        // With no logbook window, the QRZ page still opens, for an empty call rather than none.
        if (auto* a = address()) {
            auto* l = logbook();
            a->OpenQrzWebPage(l ? l->GetEntryCall() : QString());
        }
        break;
    case cmd::AddressOfEntry:
        if (auto* a = address()) {
            auto* l = logbook();
            a->ShowAddressOfCall(l ? l->GetEntryCall() : QString());
        }
        break;
    case cmd::KeyerSpeedChanged:
        // The speed label shows the keyer's current speed as a number, so a speed of 25 reads
        // "25". Nothing changes without both a keyer and a view.
        if (auto* keyer = windows_.As<IKeyerFacade>(Keyer); keyer && view_)
            view_->SetSpeedText(QString::number(keyer->CwSpeed()));
        break;
    case cmd::RepeatDelayChanged:
        // The same action, with its tag unchanged, is handed to the contest window.
        if (IBusWindow* contest = windows_.Get(Contest))
            contest->ExecuteAction(action);
        break;
    case cmd::PanelOnTop: if (view_) view_->SetStayOnTop(true); break;
    case cmd::PanelNotOnTop: if (view_) view_->SetStayOnTop(false); break;
    case cmd::SkinOn:
        // A skin that cannot be read stays off; the program options report it when skins are chosen.
        if (skin_.SkinFile().indexOf(".skn") > 0)
            skin_.SetActive(true);
        break;
    case cmd::SkinOff: skin_.SetActive(false); break;
    case cmd::ApplySkin: ApplyChosenSkin(); break;
    // The skin goes on the contest's module window when there is one, otherwise on the contest
    // form itself.
    case cmd::ReskinContest: {
        auto* contest = windows_.As<IContestFacade>(Contest);
        skin_.SkinWindow(contest && contest->ModuleWindow() ? contest->ModuleWindow() : windows_.Form(Contest));
        break;
    }
    // Either window may be null; AutoCreateFiles receives them as found.
    case cmd::AutoCreate: AutoCreateFiles(logbook(), windows_.As<ITrackersFacade>(Trackers)); break;
    case cmd::ShowSpotSender:
        if (auto* spot = windows_.As<ISendDxSpotFacade>(SendDxSpot))
            spot->Execute();
        break;
    case cmd::StartAtlas: StartDxAtlas(); break;
    case cmd::ShowContestDefaults:
        // While a contest runs, its window opens the Contest Defaults itself.
        if (!ContestActive)
            ShowModal(Contesting);
        break;
    case cmd::ShowAbout:
        // An About box already in the registry opens through its own ShowModalBox; otherwise
        // ShowModal looks the window up again by its id.
        if (auto* about = dynamic_cast<TAboutBox*>(windows_.Get(AboutBox)))
            about->ShowModalBox();
        else
            ShowModal(AboutBox);
        break;
    // Codes that the panel takes no part in fall through here; they still go out in the broadcast.
    default: break;
    }
}

void TLaunchHub::Show(TWindowId id) const
{
    // Does nothing when the registry has no form for the id.
    if (QWidget* form = windows_.Form(id)) {
        form->show();
        BringToFront(form);
    }
}

bool TLaunchHub::BringsToFront(const QWidget* form)
{
    // True for any existing window that is not the active one, including hidden or minimised ones;
    // null gives false.
    return form && !form->isActiveWindow();
}

void TLaunchHub::BringToFront(QWidget* form)
{
    // A window open behind others comes forward too: showing it alone would leave it where it was.
    if (!BringsToFront(form))
        return;
    // Raising restacks the window, and activating it then gives it the keyboard focus.
    form->raise();
    form->activateWindow();
}

void TLaunchHub::ShowModal(TWindowId id) const
{
    QWidget* form = windows_.Form(id);
    // A dialog runs modally and blocks here in its own event loop until it closes; any other form
    // is only shown, and the call returns at once.
    if (auto* dialog = qobject_cast<QDialog*>(form))
        dialog->exec();
    else if (form)
        form->show();
}

void TLaunchHub::Close(TWindowId id) const
{
    if (IBusWindow* window = windows_.Get(id))
        window->CloseWindow();
}

void TLaunchHub::ShowOrRestore(QWidget* form)
{
    if (!form)
        return;
    // Only the minimised flag is cleared, so a window that was minimised from the maximised state
    // comes back maximised.
    if (form->windowState() & Qt::WindowMinimized)
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    form->show();
    BringToFront(form);
}

std::optional<QColor> TLaunchHub::ColorByWindow(QWidget* form) const
{
    if (!form)
        return std::nullopt;
    // The checks run in this order, so a minimised window is red whatever its visibility. A hidden
    // window takes the skin colour when a skin is active and valid, and the button face otherwise.
    if (form->windowState() & Qt::WindowMinimized)
        return ColorFromBgr(kMinimisedPanelColor);
    if (form->isVisible())
        return ColorFromBgr(kVisiblePanelColor);
    if (skin_.Active() && skin_.SkinColor().isValid())
        return skin_.SkinColor();
    return ButtonFaceColor();
}

void TLaunchHub::ColorPanel(QWidget* form, TLaunchPanel panel)
{
    // A null window or a missing view leaves the panel's colour untouched.
    if (const auto color = ColorByWindow(form); color && view_)
        view_->SetPanelColor(panel, *color);
}

QString TLaunchHub::HelpTopic(int code)
{
    // A linear search in table order; the first matching code wins.
    for (const THelpEntry& entry : kHelpTopics) {
        if (entry.code == code)
            return QString::fromLatin1(entry.topic);
    }
    return QString();
}

bool TLaunchHub::AppMessage(const TAppMessage& message)
{
    // When a handler fails, its message is shown and the message still counts as handled (true);
    // non-std exceptions give the same result silently.
    try {
        return HandleAppMessage(message);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
    }
    return true;
}

bool TLaunchHub::HandleAppMessage(const TAppMessage& message)
{
    bool handled = false;
    if (message.Kind == TAppMessageKind::Instance) {
        // Honoured in every state, also before start-up has finished and during shutdown.
        if (view_)
            view_->ShowAndRaise();
        handled = true;
    }
    // Messages for other windows, and any peer message before start-up or after FormClose clears
    // AppRunning, go unhandled; an Instance message still reports true.
    if (!message.ToAppWindow || !AppRunning)
        return handled;
    if (message.Kind == TAppMessageKind::Peer) {
        // The peer link decides whether it knows the message; any rotor heading it reads is passed
        // to the rotator window when one exists.
        handled = peer_.HandleMessage(qint32(message.WParam), message.LParam, [this](int rotor, qint64 heading) {
            if (auto* rotator = windows_.As<IRotatorFacade>(TWindowId::Rotator))
                rotator->ReportHeading(rotor, heading);
        });
    }
    return handled;
}

qint64 TLaunchHub::ForegroundHandle() const
{
    // Only our own windows have handles the peer can know; another program in front reads as 0.
    return QApplication::activeWindow() ? QCoreApplication::applicationPid() : 0;
}

void TLaunchHub::TimerTick(qint64 foregroundHandle)
{
    // FormClose clears AppRunning before it stops the timer, so a tick that arrives in between
    // does nothing.
    if (!AppRunning)
        return;
    using enum TWindowId;
    auto* contest = windows_.As<IContestFacade>(Contest);
    ColorPanel(windows_.Form(CountryInfo), TLaunchPanel::CountryData);
    ColorPanel(windows_.Form(Cluster), TLaunchPanel::DxCluster);
    ColorPanel(windows_.Form(Logbook2), TLaunchPanel::Logbook);
    // The contest panel follows the contest's module window, not the contest form; without a
    // contest facade it gets null and keeps its colour.
    ColorPanel(contest ? contest->ModuleWindow() : nullptr, TLaunchPanel::Contesting);
    ColorPanel(windows_.Form(Trackers), TLaunchPanel::Trackers);
    ColorPanel(windows_.Form(SunTimes), TLaunchPanel::SunriseSet);

    // Mode 3 (RTTY) colours the panel by the RTTY terminal and mode 10 (PSK) by the PSK one; any
    // other mode, including 0, paints plain PanelColor.
    if (DigitalMode == 3)
        ColorPanel(windows_.Form(MRTTY), TLaunchPanel::PskRtty);
    else if (DigitalMode == 10)
        ColorPanel(windows_.Form(PSK), TLaunchPanel::PskRtty);
    else if (view_)
        view_->SetPanelColor(TLaunchPanel::PskRtty, PanelColor);

    peer_.Tick(foregroundHandle);

    // A contest module window left over after the contest has ended is freed on the next tick.
    if (contest && !ContestActive && contest->ModuleWindow())
        contest->FreeContest();

    // The atlas panel and the logbook menu change only once an atlas interface window is
    // registered. While AtlasActive, the menu is enabled when the map is visible and left as it is
    // when the map is hidden.
    if (windows_.Get(AtlasInterface)) {
        auto* logbook = windows_.As<ILogbookFacade>(Logbook2);
        auto* atlas = windows_.As<IAtlasFacade>(AtlasInterface);
        if (AtlasActive) {
            const bool visible = atlas && atlas->IsMapVisible();
            if (view_)
                view_->SetPanelColor(TLaunchPanel::DxAtlas,
                                     ColorFromBgr(visible ? kVisiblePanelColor : kMinimisedPanelColor));
            if (visible && logbook)
                logbook->EnableAtlasMenu(true);
        } else {
            if (view_)
                view_->SetPanelColor(TLaunchPanel::DxAtlas, PanelColor);
            if (logbook)
                logbook->EnableAtlasMenu(false);
        }
    }
}

// The order matters: first the radio selection, then the digital terminal, then either the logbook
// or the contest.
void TLaunchHub::RouteCallToLog(int origin, const TCallBandMode& call, int radio)
{
    using enum TWindowId;
    // Only radios 1 and 2 send a selection; any other number, such as 0, leaves the selected radio
    // as it is.
    if (radio == 1)
        sender_.SendMsg(cmd::SelectRadio1);
    else if (radio == 2)
        sender_.SendMsg(cmd::SelectRadio2);

    // Launch stands for "no terminal" here: in any mode other than 3 or 10, no digital terminal
    // receives the call.
    const TWindowId terminal = DigitalMode == 3 ? MRTTY : DigitalMode == 10 ? PSK : Launch;
    if (terminal != Launch) {
        if (auto* digital = windows_.As<IDigitalTerminalFacade>(terminal))
            digital->SetCall(call.Call);
    }

    auto* contest = windows_.As<IContestFacade>(Contest);
    // Without a live contest window, the logbook is shown and takes the call.
    if (!contest || !contest->IsWindowAlive()) {
        sender_.SendMsg(cmd::ShowLogbook);
        if (auto* logbook = windows_.As<ILogbookFacade>(Logbook2))
            logbook->ReceiveCallBandMode(origin, call, radio);
        return;
    }
    // With a live contest window but no contest running, or on a band that IsWarcOr60 excludes,
    // the call goes nowhere: neither the contest nor the logbook receives it.
    if (!contest->IsContestActive() || IsWarcOr60(call.Band))
        return;
    contest->ReceiveCallBandMode(origin, call, radio);
    contest->ShowContest();
}

void TLaunchHub::RttyPanelClick()
{
    // The choice is stored in DigitalMode, so the chooser appears only while the mode is 0.
    // Cancelling returns 0, which leaves the mode at 0, and nothing opens.
    if (DigitalMode == 0 && view_)
        DigitalMode = view_->ChooseDigitalMode();
    if (DigitalMode == 3) {
        if (auto* rtty = windows_.As<IDigitalTerminalFacade>(TWindowId::MRTTY))
            rtty->ShowTerminal();
    } else if (DigitalMode == 10) {
        // The terminal says what keeps its engine from running; there is nothing to install from here.
        QString why = "the PSK terminal is not available";
        // A missing PSK facade and a non-std exception both keep the default reason; a std
        // exception replaces it with its own text.
        try {
            if (auto* psk = windows_.As<IDigitalTerminalFacade>(TWindowId::PSK)) {
                psk->ShowTerminal();
                return;
            }
        } catch (const std::exception& e) {
            why = QString::fromUtf8(e.what());
        } catch (...) {
        }
        ShowMessageBox("Unable to start PSK interface: " + why, mtError, mbOK);
    }
}

void TLaunchHub::OpenOrShowContest()
{
    auto* contest = windows_.As<IContestFacade>(TWindowId::Contest);
    if (!contest)
        return;
    // An active contest is only restored; StartContest runs only when no contest is active.
    if (contest->IsContestActive()) {
        contest->RestoreContest();
        return;
    }
    contest->StartContest();
    // The contest is checked again after the start, and its module window is skinned and shown
    // only if that start left a contest active.
    if (contest->IsContestActive()) {
        if (QWidget* window = contest->ModuleWindow()) {
            skin_.SkinWindow(window);
            window->show();
        }
    }
}

void TLaunchHub::SetButtonColor()
{
    QColor color = skin_.Active() ? skin_.SkinColor() : ButtonFaceColor();
    // An invalid or pure black colour falls back to the palette's button colour.
    if (!color.isValid() || color.rgb() == qRgb(0, 0, 0))
        color = ButtonFaceColor();
    // PanelColor is what TimerTick paints on the PSK/RTTY and DX Atlas panels when they have no
    // window state to show.
    PanelColor = color;
}

void TLaunchHub::ApplyChosenSkin()
{
    // The colour is recomputed both before and after activation, so PanelColor follows the skin
    // state even when activation fails.
    SetButtonColor();
    auto* options = windows_.As<IAppOptionsFacade>(TWindowId::AppOptions);
    bool applied = false;
    try {
        if (options) {
            skin_.SetSkinFile(options->GetSkinFile());
            applied = skin_.SetActive(true);
            SetButtonColor();
        }
    } catch (...) {
        applied = false;
    }
    // Failure covers a missing options window, SetActive returning false and any exception: the
    // skin is switched off and the options open modally.
    if (!applied) {
        skin_.SetActive(false);
        ShowModal(TWindowId::AppOptions);
    }
    // The options are shown in every case, including after a modal run on failure.
    Show(TWindowId::AppOptions);
}

void TLaunchHub::StartDxAtlas()
{
    auto* logbook = windows_.As<ILogbookFacade>(TWindowId::Logbook2);
    try {
        auto* atlas = windows_.As<IAtlasFacade>(TWindowId::AtlasInterface);
        // AtlasActive is false when no atlas window exists or Connect fails. If Connect throws,
        // the assignment never happens and AtlasActive keeps its previous value.
        AtlasActive = atlas && atlas->Connect();
        if (logbook)
            logbook->EnableAtlasMenu(AtlasActive);
    } catch (...) {
        ShowError("Error starting DX Atlas");
    }
}

void TLaunchHub::FormClose(int top, int left)
{
    using enum TWindowId;
    windows_.DropWaiting();
    // The logbook settings are saved while AppRunning is still true; a failure shows its error but
    // does not stop the close.
    try {
        if (auto* logbook = windows_.As<ILogbookFacade>(Logbook2))
            logbook->SaveSettings();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
    }
    // Cleared here so that TimerTick and peer messages stop acting before the windows shut down.
    AppRunning = false;
    TIniFile ini(SettingsFileName());
    // The writes are batched between BeginUpdate and Commit. Logbook Visible records whether the
    // logbook form was shown at close, and is false when there is no form.
    ini.BeginUpdate();
    ini.WriteInteger("Launch", "Top", top);
    ini.WriteInteger("Launch", "Left", left);
    QWidget* logbookForm = windows_.Form(Logbook2);
    ini.WriteBool("Logbook", "Visible", logbookForm && logbookForm->isVisible());
    ini.Commit();
    // Stopped after AppRunning is cleared and before the shutdown steps run.
    timer_.stop();
    Guarded([&] {
        if (auto* keyer = windows_.As<IKeyerFacade>(Keyer))
            keyer->KillElementTimer();
    });
    ShutDownWindows();
}

// Each step is wrapped in Guarded, so a failing step never skips the rest. Data is saved first,
// then the devices and ports are shut down, then the windows are closed.
void TLaunchHub::ShutDownWindows()
{
    using enum TWindowId;
    // Guarded like every other step: a cache that cannot be written must not keep the ports open.
    Guarded([&] {
        if (auto* qrz = windows_.As<IQrzFacade>(Qrz))
            qrz->SaveCache();
    });
    Guarded([&] {
        if (auto* radio = windows_.As<IRadioControlFacade>(RadioControl))
            radio->Shutdown();
    });
    Guarded([&] {
        if (auto* keyer = windows_.As<IKeyerFacade>(Keyer))
            keyer->Shutdown();
    });
    Guarded([&] {
        if (auto* bandMap = windows_.As<IGenBandMapFacade>(GenBandMap))
            bandMap->StopTimer();
    });
    Guarded([&] {
        if (auto* rotator = windows_.As<IRotatorFacade>(Rotator))
            rotator->CloseRotors();
    });
    Guarded([&] {
        if (auto* cluster = windows_.As<IClusterFacade>(Cluster))
            cluster->ClosePorts();
    });
    Guarded([&] { Close(Netlist); });
    // PSK is shut down before MRTTY; both are closed again in the list below.
    for (TWindowId terminal : {PSK, MRTTY}) {
        Guarded([&] {
            if (auto* digital = windows_.As<IDigitalTerminalFacade>(terminal))
                digital->Shutdown();
        });
    }
    // The contest is looked up once: PrepareForExit runs before the UTC clock closes, and
    // CloseContest runs after it.
    auto* contest = windows_.As<IContestFacade>(Contest);
    Guarded([&] {
        if (contest)
            contest->PrepareForExit();
    });
    Guarded([&] { Close(UtcClock); });
    Guarded([&] {
        if (contest)
            contest->CloseContest();
    });
    // These windows are closed one by one, each guarded, after the devices and ports above have
    // been shut down.
    for (TWindowId id : {Logbook2, SearchResults, QSLing, Trackers, DxMonitor, RadioControl, GenBandMap, Cluster,
                         MessageBtns, PSK, MRTTY, CountryInfo, SunTimes, ShowCountryInfo})
        Guarded([&] { Close(id); });
    // The map settings are saved last, and only while the atlas counts as connected.
    if (AtlasActive) {
        Guarded([&] {
            if (auto* atlas = windows_.As<IAtlasFacade>(AtlasInterface))
                atlas->SaveMapSettings();
        });
    }
}

}  // namespace vexta
