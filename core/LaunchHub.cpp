#include "core/LaunchHub.h"

#include "core/AboutBox.h"
#include "core/AppState.h"
#include "core/AutoCreate.h"
#include "core/CallBandMode.h"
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
    try {
        step();
    } catch (...) {
    }
}

// The bands the contest window never takes a call on: 60, 30, 17 and 12 m.
bool IsWarcOr60(int band)
{
    const int code = band & 0x7F;
    return code == 5 || code == 7 || code == 9 || code == 11;
}

struct THelpEntry {
    int code;
    const char* topic;
};
constexpr THelpEntry kHelpTopics[] = {
    {60001, "Logbook"},           {60002, "AddQso"},
    {60003, "AddressDatabase"},   {60004, "ImportAdif"},
    {60005, "AutoCreate"},        {60006, "BackupRestore"},
    {60007, "CreateLogFile"},     {60009, "LogUserOptions"},
    {60010, "CustomAdifFields"},  {60011, "EditQso"},
    {60013, "MergeLog"},          {60014, "LogbookOfTheWorld"},
    {60015, "NewBandModes"},      {60016, "OpenLogFile"},
    {60017, "PrintingLogs"},      {60018, "CheckingInQsls"},
    {60019, "SendingQsls"},       {60020, "LogbookOptions"},
    {60021, "LogSearch"},         {60022, "SendQsoAsDxSpot"},
    {60023, "ChangeCountryName"}, {60024, "DetermineCountryFromCall"},
    {60025, "UnknownCountries"},  {60026, "UpdateDxccID"},
    {60027, "DxAtlas"},           {60028, "NetList"},
    {60101, "ControlPanel"},
    {60102, "AddressDatabase"},   {60103, "LookupCountryInfo"},
    {60104, "CwKeyerSetup2"},     {60105, "ComPortAssignments"},
    {60106, "VextaOptions"},      {60108, "RadioControl"},
    {60109, "RadioOptions"},      {60110, "RotorSetup"},
    {60111, "Paging"},            {60112, "StationCoords"},
    {60113, "GridMatrix"},        {60201, "Rtty"},
    {60202, "CaptureFiles2"},     {60203, "RttyMacros2"},
    {60204, "RttyOptions"},       {60205, "RttyReceiving"},
    {60206, "PskReceiving"},      {60207, "RttyTransmitting"},
    {60301, "Trackers"},          {60302, "CreateTrackerFile"},
    {60304, "ManualEntry"},       {60305, "OpenTrackerFile"},
    {60306, "ResetTrackerFile"},  {60307, "UpdateTrackerFile"},
    {60308, "TrackerReports"},    {60501, "DxCluster"},
    {60502, "CaptureFiles"},      {60503, "ClusterConnection"},
    {60504, "DxMonitor"},         {60505, "EditMacros"},
    {60506, "Filters"},           {60507, "ShowHistory"},
    {60509, "SubBands"},          {60510, "GeneralBandMap"},
};

QString VoiceMessageFile(int n)
{
    return Folders.WaveDir + "/VoiceMessage_" + QString::number(n) + ".wav";
}

}  // namespace

QColor ColorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QColor ButtonFaceColor()
{
    return QApplication::palette().color(QPalette::Button);
}

TLaunchHub::TLaunchHub(TWindowRegistry& windows, ILaunchView* view, IPeerTransport* peer)
    : windows_(windows), view_(view), sender_(TSenderKind::Forwarding), peer_(peer)
{
    timer_.setInterval(500);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // An error box opened by a tick runs its own loop; the ticks meanwhile are skipped.
        if (inTick_)
            return;
        inTick_ = true;
        try {
            TimerTick(ForegroundHandle());
        } catch (const std::exception& e) {
            ShowError(QString::fromUtf8(e.what()));
        } catch (...) {
        }
        inTick_ = false;
    });
    QObject::connect(&skin_, &TSkin::SkinChanged, [this] { SetButtonColor(); });
}

TLaunchHub::~TLaunchHub()
{
    if (ActivePeerLink() == &peer_)
        SetActivePeerLink(nullptr);
}

bool TLaunchHub::ExecuteAction(TCommandAction& action)
{
    if (action.Tag == 0)
        return false;
    // A handler that sends a code of its own reuses the sender's carrier; the windows after it must
    // still see the code of this broadcast.
    TCommandAction carrier = action;
    try {
        OwnPart(carrier);
        windows_.Broadcast(carrier);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError("Unexpected error while handling command " + QString::number(carrier.Tag));
    }
    return false;
}

void TLaunchHub::OwnPart(TCommandAction& action)
{
    using enum TWindowId;
    const int code = action.Tag;
    if (code >= 23101 && code <= 23110) {
        if (auto* voice = windows_.As<IVoiceKeyerFacade>(VoiceKeyer))
            voice->RecordMessage(VoiceMessageFile(code - 23100));
        return;
    }
    if (code >= 23201 && code <= 23210) {
        if (auto* voice = windows_.As<IVoiceKeyerFacade>(VoiceKeyer))
            voice->PlayMessage(VoiceMessageFile(code - 23200));
        return;
    }
    if (code >= 60001 && code <= 60510) {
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
    case 999:
    case 20000:
        if (view_)
            view_->CloseView();
        break;
    case 20001: ShowOrRestore(windows_.Form(Logbook2)); break;
    case 20002: ShowOrRestore(windows_.Form(Cluster)); break;
    case 20003: RttyPanelClick(); break;
    case 20004: Show(Keyer); break;
    case 20005: Show(Filters); break;
    case 20006: Show(GridMap); break;
    case 20007: ShowOrRestore(windows_.Form(Trackers)); break;
    case 20008: Show(QSLing); break;
    case 20010: if (auto* s = settings()) s->ShowStationLocation(); break;
    case 20011: if (auto* s = settings()) s->ShowEmailSettings(); break;
    case 20012: ShowModal(AddressLookup); break;
    case 20013: if (auto* s = settings()) s->ShowAdifSetup(); break;
    case 20016: if (auto* s = settings()) s->ShowRadioOptions(); break;
    case 20017:
        if (auto* radio = windows_.As<IRadioControlFacade>(RadioControl))
            radio->ConfigureWattmeters();
        break;
    case 20018: Show(Rotator); break;
    case 20019: Show(Paging); break;
    case 20020: Show(GenBandMap); break;
    case 20021: OpenOrShowContest(); break;
    case 20022: ShowOrRestore(windows_.Form(CountryInfo)); break;
    case 20023: Show(RadioControl); break;
    case 20024: ShowOrRestore(windows_.Form(SunTimes)); break;
    case 20025: Show(DxMonitor); break;
    case 20026: ShowModal(AppOptions); break;
    case 20027: ShowModal(UserConfig); break;
    case 20029: ShowModal(SubBand); break;
    case 20030: if (auto* s = settings()) s->ShowCwMessages(); break;
    case 20032: SetButtonColor(); break;
    case 20034: ShowModal(ComPortAssign); break;
    case 20035: ShowModal(CwKeyboard); break;
    case 20036: if (auto* a = address()) a->ShowAddressOfCall(QString()); break;
    case 20038: ShowModal(RotorControl); break;
    case 20041: Show(Netlist); break;
    case 20046: Show(MessageBtns); break;
    case 20047:
        if (auto* qrz = windows_.As<IQrzFacade>(Qrz))
            qrz->ShowOnline();
        break;
    case 20048: Show(UtcClock); break;
    case 20604:
        if (auto* editor = windows_.As<IEditorFacade>(Editor))
            editor->ShowFile("IOTA List Editor", "Iota.lst", true);
        sender_.SendMsg(20605);
        break;
    case 20802: Show(SearchResults); break;
    case 20908: Show(StatusColors); break;
    case 21034: Show(AdvancedSearch); break;
    case 21036: if (auto* a = address()) a->OpenQrzWebPage(QString()); break;
    case 21037:
        if (auto* a = address()) {
            auto* l = logbook();
            a->OpenQrzWebPage(l ? l->GetEntryCall() : QString());
        }
        break;
    case 21042:
        if (auto* a = address()) {
            auto* l = logbook();
            a->ShowAddressOfCall(l ? l->GetEntryCall() : QString());
        }
        break;
    case 22003:
        if (auto* keyer = windows_.As<IKeyerFacade>(Keyer); keyer && view_)
            view_->SetSpeedText(QString::number(keyer->CwSpeed()));
        break;
    case 22004:
        if (IBusWindow* contest = windows_.Get(Contest))
            contest->ExecuteAction(action);
        break;
    case 22005: if (view_) view_->SetStayOnTop(true); break;
    case 22006: if (view_) view_->SetStayOnTop(false); break;
    case 22007:
        // A skin that cannot be read stays off; the program options report it when skins are chosen.
        if (skin_.SkinFile().indexOf(".skn") > 0)
            skin_.SetActive(true);
        break;
    case 22008: skin_.SetActive(false); break;
    case 22009: ApplyChosenSkin(); break;
    case 22010: {
        auto* contest = windows_.As<IContestFacade>(Contest);
        skin_.SkinWindow(contest && contest->ModuleWindow() ? contest->ModuleWindow() : windows_.Form(Contest));
        break;
    }
    case 22011: AutoCreateFiles(logbook(), windows_.As<ITrackersFacade>(Trackers)); break;
    case 22208:
        if (auto* spot = windows_.As<ISendDxSpotFacade>(SendDxSpot))
            spot->Execute();
        break;
    case 29001: StartDxAtlas(); break;
    case 40102:
        // While a contest runs, its window opens the Contest Defaults itself.
        if (!ContestActive)
            ShowModal(Contesting);
        break;
    case 60000:
        if (auto* about = dynamic_cast<TAboutBox*>(windows_.Get(AboutBox)))
            about->ShowModalBox();
        else
            ShowModal(AboutBox);
        break;
    default: break;
    }
}

void TLaunchHub::Show(TWindowId id) const
{
    if (QWidget* form = windows_.Form(id)) {
        form->show();
        BringToFront(form);
    }
}

bool TLaunchHub::BringsToFront(const QWidget* form)
{
    return form && !form->isActiveWindow();
}

void TLaunchHub::BringToFront(QWidget* form)
{
    // A window open behind others comes forward too: showing it alone would leave it where it was.
    if (!BringsToFront(form))
        return;
    form->raise();
    form->activateWindow();
}

void TLaunchHub::ShowModal(TWindowId id) const
{
    QWidget* form = windows_.Form(id);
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
    if (form->windowState() & Qt::WindowMinimized)
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    form->show();
    BringToFront(form);
}

std::optional<QColor> TLaunchHub::ColorByWindow(QWidget* form) const
{
    if (!form)
        return std::nullopt;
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
    if (const auto color = ColorByWindow(form); color && view_)
        view_->SetPanelColor(panel, *color);
}

QString TLaunchHub::HelpTopic(int code)
{
    for (const THelpEntry& entry : kHelpTopics) {
        if (entry.code == code)
            return QString::fromLatin1(entry.topic);
    }
    return QString();
}

bool TLaunchHub::AppMessage(const TAppMessage& message)
{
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
    if (!message.ToAppWindow || !AppRunning)
        return handled;
    if (message.Kind == TAppMessageKind::Peer) {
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
    if (!AppRunning)
        return;
    using enum TWindowId;
    auto* contest = windows_.As<IContestFacade>(Contest);
    ColorPanel(windows_.Form(CountryInfo), TLaunchPanel::CountryData);
    ColorPanel(windows_.Form(Cluster), TLaunchPanel::DxCluster);
    ColorPanel(windows_.Form(Logbook2), TLaunchPanel::Logbook);
    ColorPanel(contest ? contest->ModuleWindow() : nullptr, TLaunchPanel::Contesting);
    ColorPanel(windows_.Form(Trackers), TLaunchPanel::Trackers);
    ColorPanel(windows_.Form(SunTimes), TLaunchPanel::SunriseSet);

    if (DigitalMode == 3)
        ColorPanel(windows_.Form(MRTTY), TLaunchPanel::PskRtty);
    else if (DigitalMode == 10)
        ColorPanel(windows_.Form(PSK), TLaunchPanel::PskRtty);
    else if (view_)
        view_->SetPanelColor(TLaunchPanel::PskRtty, PanelColor);

    peer_.Tick(foregroundHandle);

    if (contest && !ContestActive && contest->ModuleWindow())
        contest->FreeContest();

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

void TLaunchHub::RouteCallToLog(int origin, const TCallBandMode& call, int radio)
{
    using enum TWindowId;
    if (radio == 1)
        sender_.SendMsg(22202);
    else if (radio == 2)
        sender_.SendMsg(22203);

    const TWindowId terminal = DigitalMode == 3 ? MRTTY : DigitalMode == 10 ? PSK : Launch;
    if (terminal != Launch) {
        if (auto* digital = windows_.As<IDigitalTerminalFacade>(terminal))
            digital->SetCall(call.Call);
    }

    auto* contest = windows_.As<IContestFacade>(Contest);
    if (!contest || !contest->IsWindowAlive()) {
        sender_.SendMsg(20001);
        if (auto* logbook = windows_.As<ILogbookFacade>(Logbook2))
            logbook->ReceiveCallBandMode(origin, call, radio);
        return;
    }
    if (!contest->IsContestActive() || IsWarcOr60(call.Band))
        return;
    contest->ReceiveCallBandMode(origin, call, radio);
    contest->ShowContest();
}

void TLaunchHub::RttyPanelClick()
{
    if (DigitalMode == 0 && view_)
        DigitalMode = view_->ChooseDigitalMode();
    if (DigitalMode == 3) {
        if (auto* rtty = windows_.As<IDigitalTerminalFacade>(TWindowId::MRTTY))
            rtty->ShowTerminal();
    } else if (DigitalMode == 10) {
        // The terminal says what keeps its engine from running; there is nothing to install from here.
        QString why = "the PSK terminal is not available";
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
    if (contest->IsContestActive()) {
        contest->RestoreContest();
        return;
    }
    contest->StartContest();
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
    if (!color.isValid() || color.rgb() == qRgb(0, 0, 0))
        color = ButtonFaceColor();
    PanelColor = color;
}

void TLaunchHub::ApplyChosenSkin()
{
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
    if (!applied) {
        skin_.SetActive(false);
        ShowModal(TWindowId::AppOptions);
    }
    Show(TWindowId::AppOptions);
}

void TLaunchHub::StartDxAtlas()
{
    auto* logbook = windows_.As<ILogbookFacade>(TWindowId::Logbook2);
    try {
        auto* atlas = windows_.As<IAtlasFacade>(TWindowId::AtlasInterface);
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
    try {
        if (auto* logbook = windows_.As<ILogbookFacade>(Logbook2))
            logbook->SaveSettings();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
    }
    AppRunning = false;
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("Launch", "Top", top);
    ini.WriteInteger("Launch", "Left", left);
    QWidget* logbookForm = windows_.Form(Logbook2);
    ini.WriteBool("Logbook", "Visible", logbookForm && logbookForm->isVisible());
    ini.Commit();
    timer_.stop();
    Guarded([&] {
        if (auto* keyer = windows_.As<IKeyerFacade>(Keyer))
            keyer->KillElementTimer();
    });
    ShutDownWindows();
}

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
    for (TWindowId terminal : {PSK, MRTTY}) {
        Guarded([&] {
            if (auto* digital = windows_.As<IDigitalTerminalFacade>(terminal))
                digital->Shutdown();
        });
    }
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
    for (TWindowId id : {Logbook2, SearchResults, QSLing, Trackers, DxMonitor, RadioControl, GenBandMap, Cluster,
                         MessageBtns, PSK, MRTTY, CountryInfo, SunTimes, ShowCountryInfo})
        Guarded([&] { Close(id); });
    if (AtlasActive) {
        Guarded([&] {
            if (auto* atlas = windows_.As<IAtlasFacade>(AtlasInterface))
                atlas->SaveMapSettings();
        });
    }
}

}  // namespace vexta
