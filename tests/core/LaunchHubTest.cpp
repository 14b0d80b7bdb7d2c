/*
 * Drives TLaunchHub through a recording view, a recording transport and recording windows plugged
 * into the fixture's registry, then checks the log of calls each command leaves. SetUp builds the
 * hub and installs it as main window, and TearDown uninstalls it before the hub is destroyed. The
 * tests cover broadcast order and failure, the hub's own handling before a broadcast, show and
 * help commands, routing a call to the log, the peer link over a real local transport, the timer's
 * panel colours, shutdown, close, auto create, digital modes, contests and skins.
 */
#include "tests/core/ShellFixture.h"

#include "core/CommandCodes.h"
#include "core/LaunchHub.h"
#include "core/PeerLinkLocalTransport.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/LocalTransportServer.h"
#include "platform/MessageService.h"
#include "tests/support/WaitFor.h"

#include <QFile>
#include <QTest>

namespace vexta::test {
namespace {

// Records what the hub asks of its launch window: panel colours by panel, the speed text, and
// counts of closes and raises; ChooseDigitalMode answers with whatever choice a test sets.
struct TRecordingView : ILaunchView {
    std::map<TLaunchPanel, QColor> colors;
    QString speed;
    int closes = 0, raises = 0, choice = 0;
    void SetPanelColor(TLaunchPanel panel, const QColor& color) override { colors[panel] = color; }
    void SetSpeedText(const QString& text) override { speed = text; }
    void CloseView() override { ++closes; }
    void ShowAndRaise() override { ++raises; }
    void SetStayOnTop(bool) override {}
    int ChooseDigitalMode() override { return choice; }
};

class LaunchHubTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The hub works over the fixture's registry, so windows plugged later are the ones it
        // reaches.
        hub = std::make_unique<TLaunchHub>(registry, &view, &transport);
        SetMainWindow(hub.get());
    }
    void TearDown() override
    {
        // Cleared before the hub is destroyed, so nothing is left pointing at a freed hub.
        SetMainWindow(nullptr);
        hub.reset();
    }
    void PlugBroadcastWindows()
    {
        // Plugs every window the broadcast reaches, in broadcast order.
        for (TWindowId id : TWindowRegistry::BroadcastOrder())
            Plug(id);
    }

    TRecordingView view;
    TRecordingTransport transport;
    std::unique_ptr<TLaunchHub> hub;
};

TEST_F(LaunchHubTest, BroadcastReachesTheSeventeenWindowsInOrderSkippingANilOne)
{
    // The PSK creator throws, so Create leaves that slot empty and the broadcast must step over
    // it; no expectation is set for PSK.
    registry.SetCreator(TWindowId::PSK, []() -> std::unique_ptr<IBusWindow> { throw std::runtime_error("no engine"); });
    for (TWindowId id : TWindowRegistry::BroadcastOrder()) {
        if (id != TWindowId::PSK)
            Expect(id);
        registry.Create(id);
    }
    ASSERT_EQ(registry.Get(TWindowId::PSK), nullptr);

    SendMsg(12345);

    // Sixteen lines: the seventeenth window in the broadcast order is the empty PSK slot.
    QStringList expected;
    for (const char* name : {"Logbook2", "Cluster", "Trackers", "Netlist", "RadioControl", "AtlasInterface",
                             "CountryInfo", "Contest", "AdvancedSearch", "GenBandMap", "DxMonitor", "MessageBtns",
                             "Keyer", "QSLing", "VoiceKeyer", "MRTTY"})
        expected << QString(name) + ": code 12345";
    EXPECT_EQ(log, expected);
}

TEST_F(LaunchHubTest, CodeZeroGoesNowhereAndContestSees22004Twice)
{
    PlugBroadcastWindows();
    SendMsg(0);
    EXPECT_TRUE(log.isEmpty());

    SendMsg(cmd::RepeatDelayChanged);
    // Contest gets 22004 twice, once from the hub's own part and once from the broadcast, while
    // every other window sees it once.
    EXPECT_EQ(Filtered(log, "Contest: code 22004").size(), 2);
    EXPECT_EQ(Filtered(log, "Logbook2: code 22004").size(), 1);
    EXPECT_EQ(log.first(), "Contest: code 22004");  // its own part hands it over before the broadcast
}

TEST_F(LaunchHubTest, AFailingHandlerShowsItsErrorAndEndsThatBroadcast)
{
    ScriptedMessages script;
    PlugBroadcastWindows();
    // Netlist, the fourth window in the order, throws from its code handler.
    windows[TWindowId::Netlist]->throwOn = {"code"};

    EXPECT_NO_THROW(SendMsg(cmd::CwMessagesSaved));

    // The broadcast stops at the window that threw, so the windows after Netlist never see 20104.
    EXPECT_EQ(log, QStringList({"Logbook2: code 20104", "Cluster: code 20104", "Trackers: code 20104",
                                "Netlist: code 20104"}));
    ASSERT_EQ(script.Count(), 1);
    // The failure surfaces as one error dialog naming the window and the handler, and no exception
    // leaves SendMsg.
    EXPECT_EQ(script.LastText(), "Netlist failed in code");
    EXPECT_EQ(script.Log()[0].dlgType, mtError);
}

TEST_F(LaunchHubTest, OwnPartActsBeforeTheBroadcast)
{
    PlugBroadcastWindows();
    Folders.WaveDir = "/data/Wave";
    auto* keyer = windows[TWindowId::Keyer];
    keyer->speed = 28;
    struct Case {
        int code;
        QString first;  // the own part's call, logged before any window sees the code
    };
    // Each own-part call is built from the command: voice messages 1 and 10 map to numbered files
    // in the wave folder.
    const Case cases[] = {
        {cmd::RecordVoiceMessage1, "VoiceKeyer: RecordMessage /data/Wave/VoiceMessage_1.wav"},
        {cmd::PlayVoiceMessage10, "VoiceKeyer: PlayMessage /data/Wave/VoiceMessage_10.wav"},
        {cmd::ShowWattmeters, "RadioControl: ConfigureWattmeters"},
        {cmd::StartAtlas, "AtlasInterface: Connect"},
    };
    for (const Case& c : cases) {
        log.clear();
        SendMsg(c.code);
        ASSERT_FALSE(log.isEmpty()) << c.code;
        EXPECT_EQ(log.first(), c.first) << c.code;
        // After the own part, all seventeen broadcast windows still receive the code.
        EXPECT_EQ(Filtered(log, "code " + QString::number(c.code)).size(), 17) << c.code;
    }
    // Starting the atlas sets AtlasActive and enables the logbook's atlas menu.
    EXPECT_TRUE(AtlasActive);
    EXPECT_TRUE(log.contains("Logbook2: EnableAtlasMenu 1"));

    SendMsg(cmd::KeyerSpeedChanged);
    // The speed text is taken from the keyer's speed, 28.
    EXPECT_EQ(view.speed, "28");
    SendMsg(cmd::ExitProgram);
    SendMsg(cmd::EndProgram);
    // ExitProgram and EndProgram each close the view once.
    EXPECT_EQ(view.closes, 2);
}

TEST_F(LaunchHubTest, ShowCommandsRestoreOrShowTheirWindows)
{
    auto* logbook = Plug(TWindowId::Logbook2, true);
    auto* keyer = Plug(TWindowId::Keyer, true);
    // One minimised and one hidden: the show commands must restore the first and show the second.
    logbook->Form()->showMinimized();
    keyer->Form()->hide();

    SendMsg(cmd::ShowLogbook);
    SendMsg(cmd::ShowKeyer);

    EXPECT_FALSE(logbook->Form()->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(logbook->Form()->isVisible());
    EXPECT_TRUE(keyer->Form()->isVisible());
    EXPECT_NO_THROW(SendMsg(cmd::ShowRotors));  // the rotator is a stand-in: the show is dropped

    // A window open behind another comes to the front (Ctrl+L, Ctrl+T ... on an open window).
    auto* trackers = Plug(TWindowId::Trackers, true);
    trackers->Form()->show();
    logbook->Form()->activateWindow();
    // Activation goes through the window system and is not immediate, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(logbook->Form()));
    SendMsg(cmd::ShowTrackers);
    EXPECT_TRUE(QTest::qWaitForWindowActive(trackers->Form()));
    SendMsg(cmd::ShowLogbook);
    EXPECT_TRUE(QTest::qWaitForWindowActive(logbook->Form()));
}

TEST_F(LaunchHubTest, AShowCommandNeverActivatesTheWindowThatIsAlreadyActive)
{
    // The cluster window and the band maps send their show command when they are activated: the
    // window already active is left alone, any other one is brought forward.
    auto* cluster = Plug(TWindowId::Cluster, true);
    auto* map = Plug(TWindowId::GenBandMap, true);
    QWidget* a = cluster->Form();
    QWidget* b = map->Form();
    // A null form is never brought forward; a hidden one is.
    EXPECT_FALSE(TLaunchHub::BringsToFront(nullptr));
    EXPECT_TRUE(TLaunchHub::BringsToFront(a));  // hidden
    a->show();
    b->show();
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b));
    EXPECT_TRUE(TLaunchHub::BringsToFront(a));  // open behind the active one
    EXPECT_FALSE(TLaunchHub::BringsToFront(b));

    SendMsg(cmd::ShowBandMap);  // the band map's own answer to its activation
    // The band map, already active, stays active after its own show command.
    EXPECT_TRUE(b->isActiveWindow());
    SendMsg(cmd::ShowCluster);
    EXPECT_TRUE(QTest::qWaitForWindowActive(a));
}

TEST_F(LaunchHubTest, HelpCodesOpenTheirTopicsPage)
{
    QDir().mkpath(ProgramDir() + "/nodata");
    const QByteArray data = qgetenv("VEXTA_DATA");
    // VEXTA_DATA points at an empty folder, so only the program folder's help pages are found; the
    // old value is put back at the end.
    qputenv("VEXTA_DATA", (ProgramDir() + "/nodata").toUtf8());  // the program folder's pages alone
    ScriptedMessages script;
    QList<QUrl> opened;
    SetHelpOpener([&](const QUrl& url) { return opened << url, true; });
    QDir().mkpath(ProgramDir() + "/help");
    QFile page(ProgramDir() + "/help/AutoCreate.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // An empty file is enough for the page to count as present.
    page.close();

    SendMsg(cmd::help::AutoCreate);
    SendMsg(cmd::help::CwKeyerSetup);  // no page for it
    SendMsg(60008);  // no topic for this code: nothing at all
    SetHelpOpener(nullptr);

    // Only AutoCreate opens a page; the code whose page is absent shows one message naming its
    // topic CwKeyerSetup2, and 60008 opens nothing and shows nothing.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), ProgramDir() + "/help/AutoCreate.html");
    ASSERT_EQ(script.Count(), 1);
    EXPECT_TRUE(script.LastText().contains("\"CwKeyerSetup2\""));
    EXPECT_EQ(TLaunchHub::HelpTopic(cmd::help::GeneralBandMap), "GeneralBandMap");
    // A topic need not match the command's name: ProgramOptions opens VextaOptions.
    EXPECT_EQ(TLaunchHub::HelpTopic(cmd::help::ProgramOptions), "VextaOptions");
    qputenv("VEXTA_DATA", data);
}

TEST_F(LaunchHubTest, RouteCallToLogHandsTheCallToContestLogbookOrNowhere)
{
    struct Case {
        const char* what;
        bool contestWindow, contestActive;
        int band, radio, digital;
        QStringList expected;
    };
    // With no contest window the logbook gets the call after codes 22202 and 20001; an active
    // contest takes it on band 8, digital mode 10 sends it to PSK on band 7, band 11 sends it
    // nowhere, and without a running contest the logbook gets 22202 while digital mode 3 hands the
    // call to MRTTY.
    const Case cases[] = {
        {"no contest window", false, false, 8, 1, 0,
         {"Logbook2: code 22202", "Logbook2: code 20001", "Logbook2: ReceiveCallBandMode 0 K1ABC 1"}},
        {"contest active, 20 m", true, true, 8, 2, 0,
         {"Logbook2: code 22203", "Contest: ReceiveCallBandMode 0 K1ABC 2", "Contest: ShowContest"}},
        {"contest active, 30 m", true, true, 7, 3, 10, {"PSK: SetCall K1ABC"}},
        {"contest active, 12 m", true, true, 11, 3, 0, {}},
        {"contest window but no contest", true, false, 8, 1, 3, {"Logbook2: code 22202", "MRTTY: SetCall K1ABC"}},
    };
    for (const Case& c : cases) {
        // Each case builds its own registry and router, so the windows' flags don't carry over
        // between cases.
        TWindowRegistry fresh;
        QStringList calls;
        auto add = [&](TWindowId id) {
            auto window = std::make_unique<TRecordingWindow>(WindowName(id), calls);
            TRecordingWindow* raw = window.get();
            // The creator captures the local unique_ptr by reference and moves from it, so Create
            // has to run before add returns.
            fresh.SetCreator(id, [&window]() -> std::unique_ptr<IBusWindow> { return std::move(window); });
            fresh.Create(id);
            return raw;
        };
        add(TWindowId::Logbook2);
        TRecordingWindow* contest = add(TWindowId::Contest);
        add(TWindowId::MRTTY);
        add(TWindowId::PSK);
        // windowAlive and contestActive decide whether the call can go to the contest or falls to
        // the logbook.
        contest->windowAlive = c.contestWindow;
        contest->contestActive = c.contestActive;
        DigitalMode = c.digital;
        // Installed as main window for this case only; the fixture's hub is put back at the end of
        // the iteration, before the router is destroyed.
        TLaunchHub router(fresh, &view, &transport);
        SetMainWindow(&router);

        TCallBandMode call;
        call.Call = "K1ABC";
        call.Band = c.band;
        router.RouteCallToLog(0, call, c.radio);

        // Only the Logbook2 lines of a broadcast are kept: the broadcast reaches the others too.
        QStringList seen;
        // Keeps every direct call but only the Logbook2 line of each broadcast.
        for (const QString& line : calls) {
            if (!line.contains(": code ") || line.startsWith("Logbook2"))
                seen << line;
        }
        EXPECT_EQ(seen, c.expected) << c.what;
        SetMainWindow(hub.get());
    }
}

TEST_F(LaunchHubTest, PeerIsForgottenAfterSixSilentTicksOverTheRealTransport)
{
    TLocalTransportServer peer;
    // A real local server for the link to connect to; its error text is printed if it cannot
    // listen.
    ASSERT_TRUE(peer.Listen("Kestrune")) << peer.ErrorString().toStdString();
    std::vector<std::pair<qint32, qint64>> received;
    QObject::connect(&peer, &TLocalTransportServer::MessageReceived,
                     [&](TLocalTransport*, qint32 w, qint64 l) { received.emplace_back(w, l); });

    TPeerLinkLocalTransport link;
    TLaunchHub switchboard(registry, &view, &link);
    // Messages arriving over the link are fed to the hub as peer application messages for this
    // window.
    link.SetReceiver([&](qint32 w, qint64 l) { switchboard.AppMessage({TAppMessageKind::Peer, true, w, l}); });
    auto* rotator = Plug(TWindowId::Rotator);
    const qint64 us = QCoreApplication::applicationPid();
    AppRunning = true;

    switchboard.Peer().Hello();
    ASSERT_TRUE(link.IsConnected());
    // The peer records every message as a (w, l) pair; WaitFor gives the socket time to deliver
    // them.
    switchboard.TimerTick(0);
    ASSERT_TRUE(WaitFor([&] { return received.size() == size_t(2); })) << "received " << received.size();
    EXPECT_EQ(received[0], std::make_pair(qint32(2), qint64(0)));
    EXPECT_EQ(received[1], std::make_pair(qint32(1), us));

    // 2 carries the peer's window and 99 a rotor heading; 105 must reach no handler, so exactly
    // one ReportHeading is logged.
    peer.Broadcast(2, 777);
    peer.Broadcast(99, 245);   // heading of rotor 3
    peer.Broadcast(105, 10);   // not a rotor: not handled
    ASSERT_TRUE(WaitFor([&] { return switchboard.Peer().PeerWindow() == qint64(777); }))
        << "peer window " << switchboard.Peer().PeerWindow();
    ASSERT_TRUE(WaitFor([&] { return log.contains("Rotator: ReportHeading 3 245"); }));
    EXPECT_EQ(Filtered(log, "ReportHeading").size(), 1);

    received.clear();
    // Seven ticks with no reply from the peer: the first six send (6, 55), and the seventh forgets
    // the peer window and sends (1, pid) again.
    for (int tick = 1; tick <= 7; ++tick)
        switchboard.TimerTick(55);
    ASSERT_TRUE(WaitFor([&] { return received.size() == size_t(7); })) << "received " << received.size();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(received[size_t(i)], std::make_pair(qint32(6), qint64(55))) << "tick " << i + 1;
    EXPECT_EQ(received[6], std::make_pair(qint32(1), us));
    EXPECT_EQ(switchboard.Peer().PeerWindow(), 0);
    (void)rotator;
}

TEST_F(LaunchHubTest, KeepAliveHoldsThePeerAndNothingIsExaminedBeforeStartFinished)
{
    TLaunchHub switchboard(registry, &view, &transport);
    // Before AppRunning is set a peer message is refused and changes nothing, while an instance
    // message is accepted and raises the view.
    EXPECT_FALSE(switchboard.AppMessage({TAppMessageKind::Peer, true, 2, 99}));  // AppRunning still false
    EXPECT_EQ(switchboard.Peer().PeerWindow(), 0);
    EXPECT_TRUE(switchboard.AppMessage({TAppMessageKind::Instance, true, 0, 0}));
    EXPECT_EQ(view.raises, 1);

    AppRunning = true;
    EXPECT_FALSE(switchboard.AppMessage({TAppMessageKind::Peer, false, 2, 99}));  // for another window
    EXPECT_TRUE(switchboard.AppMessage({TAppMessageKind::Peer, true, 2, 99}));
    // Message 7 arrives on ticks 0, 4, 8, 12 and 16, never more than four ticks apart, so peer
    // window 99 is kept through all twenty ticks.
    for (int tick = 0; tick < 20; ++tick) {
        switchboard.TimerTick(0);
        if (tick % 4 == 0) {
            EXPECT_TRUE(switchboard.AppMessage({TAppMessageKind::Peer, true, 7, 0}));
        }
    }
    EXPECT_EQ(switchboard.Peer().PeerWindow(), 99);
    EXPECT_TRUE(switchboard.AppMessage({TAppMessageKind::Peer, true, 3, 0}));
    // Message 3 is handled and message 96 is not.
    EXPECT_FALSE(switchboard.AppMessage({TAppMessageKind::Peer, true, 96, 0}));
}

TEST_F(LaunchHubTest, TimerColoursPanelsByTheirWindowsAndFreesAClosedContest)
{
    auto* logbook = Plug(TWindowId::Logbook2, true);
    auto* cluster = Plug(TWindowId::Cluster, true);
    Plug(TWindowId::CountryInfo, true);
    auto* contest = Plug(TWindowId::Contest);
    QWidget module;
    contest->moduleWindow = &module;
    // SunTimes is created without a form, so its panel gets no colour.
    registry.Create(TWindowId::SunTimes);  // a stand-in: no form, the panel is left alone
    logbook->Form()->show();
    cluster->Form()->showMinimized();
    // DigitalMode 10 names PSK, whose slot is empty, so its panel gets no colour.
    DigitalMode = 10;  // PSK slot empty
    AppRunning = true;

    hub->TimerTick(0);

    // An open window colours its panel green, a minimised one red, and one never shown the button
    // face colour.
    EXPECT_EQ(view.colors[TLaunchPanel::Logbook], QColor(0x9D, 0xFF, 0x9D));
    EXPECT_EQ(view.colors[TLaunchPanel::DxCluster], QColor(0xFF, 0x88, 0x88));
    EXPECT_EQ(view.colors[TLaunchPanel::CountryData], ButtonFaceColor());
    EXPECT_EQ(view.colors[TLaunchPanel::Contesting], ButtonFaceColor());
    EXPECT_FALSE(view.colors.count(TLaunchPanel::SunriseSet));
    EXPECT_FALSE(view.colors.count(TLaunchPanel::PskRtty));
    // The contest's module window was never shown, so the tick frees the contest and clears its
    // pointer.
    EXPECT_TRUE(log.contains("Contest: FreeContest"));
    EXPECT_EQ(contest->moduleWindow, nullptr);

    view.colors.clear();
    AppRunning = false;
    // With AppRunning false the tick colours nothing.
    hub->TimerTick(0);
    EXPECT_TRUE(view.colors.empty());
}

TEST_F(LaunchHubTest, TimerFollowsTheDxAtlasMap)
{
    Plug(TWindowId::Logbook2);
    auto* atlas = Plug(TWindowId::AtlasInterface);
    PanelColor = QColor(1, 2, 3);
    AppRunning = true;
    struct Case {
        bool active, visible;
        QColor panel;
        QStringList calls;
    };
    // Active and shown gives green and enables the menu; active but hidden gives red with no call;
    // inactive takes PanelColor and disables the menu.
    const Case cases[] = {
        {true, true, QColor(0x9D, 0xFF, 0x9D), {"Logbook2: EnableAtlasMenu 1"}},
        {true, false, QColor(0xFF, 0x88, 0x88), {}},
        {false, true, QColor(1, 2, 3), {"Logbook2: EnableAtlasMenu 0"}},
    };
    for (const Case& c : cases) {
        AtlasActive = c.active;
        atlas->mapVisible = c.visible;
        log.clear();
        hub->TimerTick(0);
        EXPECT_EQ(view.colors[TLaunchPanel::DxAtlas], c.panel);
        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(LaunchHubTest, ShutdownRunsEveryStepWhenOneThrowsAndPskIsAbsent)
{
    // Expectations are set for ids 2 to 55 except PSK before the registry creates AppOptions
    // through GridMap.
    for (int i = 2; i <= 55; ++i) {
        const auto id = TWindowId(i);
        if (id != TWindowId::PSK)
            Expect(id);
    }
    registry.CreateRange(TWindowId::AppOptions, TWindowId::GridMap);
    // Three windows throw in three different steps, and the steps after each one must still run.
    windows[TWindowId::Qrz]->throwOn = {"SaveCache"};
    windows[TWindowId::Keyer]->throwOn = {"Shutdown"};
    windows[TWindowId::Contest]->throwOn = {"PrepareForExit"};
    AtlasActive = true;
    log.clear();

    EXPECT_NO_THROW(hub->ShutDownWindows());

    // Expected order: cache save, radio and keyer shutdown, timers and ports, contest exit, then
    // each window closed in turn; AtlasActive adds the map settings save last.
    EXPECT_EQ(log, QStringList({"Qrz: SaveCache",
                                "RadioControl: Shutdown",
                                "Keyer: Shutdown",
                                "GenBandMap: StopTimer",
                                "Rotator: CloseRotors",
                                "Cluster: ClosePorts",
                                "Netlist: close",
                                "MRTTY: Shutdown",
                                "Contest: PrepareForExit",
                                "UtcClock: close",
                                "Contest: CloseContest",
                                "Logbook2: close",
                                "SearchResults: close",
                                "QSLing: close",
                                "Trackers: close",
                                "DxMonitor: close",
                                "RadioControl: close",
                                "GenBandMap: close",
                                "Cluster: close",
                                "MessageBtns: close",
                                "MRTTY: close",
                                "CountryInfo: close",
                                "SunTimes: close",
                                "ShowCountryInfo: close",
                                "AtlasInterface: SaveMapSettings"}));
}

TEST_F(LaunchHubTest, FormCloseSavesThenStopsEverything)
{
    auto* logbook = Plug(TWindowId::Logbook2, true);
    Plug(TWindowId::Keyer);
    logbook->Form()->show();
    AppRunning = true;
    hub->Timer().start();

    // 120 and 340 are written as Launch Top and Left.
    hub->FormClose(120, 340);

    EXPECT_FALSE(AppRunning);
    EXPECT_FALSE(hub->Timer().isActive());
    // Settings are saved before the keyer's timer is killed and the keyer is shut down.
    EXPECT_EQ(log.mid(0, 3), QStringList({"Logbook2: SaveSettings", "Keyer: KillElementTimer", "Keyer: Shutdown"}));
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("Launch", "Top", 0), 120);
    EXPECT_EQ(ini.ReadInteger("Launch", "Left", 0), 340);
    // The logbook was open, so its Visible flag is written as true.
    EXPECT_TRUE(ini.ReadBool("Logbook", "Visible", false));
}

TEST_F(LaunchHubTest, AutoCreateMakesTheLogAndTrackersOrStopsWhereTold)
{
    struct Case {
        const char* what;
        std::optional<QString> name;
        bool logFails;
        std::set<int> trackerFails;
        std::map<int, QString> missingLists;
        std::vector<TModalResult> answers;
        QStringList calls;
        QStringList texts;
    };
    // Trackers are made in the order 0, 1, 5, 2, 3, 4, 6, 7, each for the log name.
    const QString every = "NewTrackerFile 0 W1AW|NewTrackerFile 1 W1AW|NewTrackerFile 5 W1AW|"
                          "NewTrackerFile 2 W1AW|NewTrackerFile 3 W1AW|NewTrackerFile 4 W1AW|"
                          "NewTrackerFile 6 W1AW|NewTrackerFile 7 W1AW";
    // Tracker 4 is the one the case without an IOTA list skips.
    QStringList withoutIota = every.split('|');
    withoutIota.removeAll("NewTrackerFile 4 W1AW");
    // An empty or cancelled name stops before any call; a failed log asks whether to go on, and No
    // stops there; tracker 5 failing with Yes goes on, tracker 6 failing with No stops after it,
    // so the assignment is never saved.
    const Case cases[] = {
        {"all made", QString("W1AW"), false, {}, {}, {},
         QStringList("NewLogFile W1AW") + every.split('|') + QStringList("SaveTrackerAssignment"),
         {"Enter name for new log", "Auto Create completed"}},
        // No IOTA list: one word for it, the other seven made and assigned.
        {"no IOTA list", QString("W1AW"), false, {}, {{4, "IOTA.lst"}}, {},
         QStringList("NewLogFile W1AW") + withoutIota + QStringList("SaveTrackerAssignment"),
         {"Enter name for new log",
          "The Iota tracker needs the list IOTA.lst in the program folder, and there is none. Make it with \"Edit "
          "IOTA List\" in the Trackers window (Options), then create the tracker with \"New Tracker File\". Auto "
          "Create goes on without it.",
          "Auto Create completed"}},
        {"empty name", QString(""), false, {}, {}, {}, {}, {"Enter name for new log"}},
        {"cancelled", std::nullopt, false, {}, {}, {}, {}, {"Enter name for new log"}},
        {"log fails, No", QString("W1AW"), true, {}, {}, {mrNo}, {"NewLogFile W1AW"},
         {"Enter name for new log", "Unable to create logbook file. Continue with Auto Create?"}},
        {"grid fails, Yes; county fails, No", QString("W1AW"), false, {5, 6}, {}, {mrYes, mrNo},
         QStringList("NewLogFile W1AW") + every.split('|').mid(0, 7),
         {"Enter name for new log", "Unable to create Grid Tracker file. Continue with Auto Create?",
          "Unable to create County Tracker file. Continue with Auto Create?"}},
    };
    auto* logbook = Plug(TWindowId::Logbook2);
    auto* trackers = Plug(TWindowId::Trackers);
    for (const Case& c : cases) {
        ScriptedMessages script;
        // Queues the name answer, then the Yes/No answers in the order the questions come.
        script.Input(c.name);
        for (TModalResult answer : c.answers)
            script.Answer(answer);
        logbook->newLog = !c.logFails;
        trackers->trackerFails = c.trackerFails;
        trackers->missingLists = c.missingLists;
        log.clear();

        SendMsg(cmd::AutoCreate);

        QStringList calls;
        for (const QString& line : log) {
            // Drops broadcast codes and QueryCloseLog, then strips the window name before ": ",
            // leaving the call text.
            if (!line.contains(": code ") && !line.contains("QueryCloseLog"))
                calls << line.section(": ", 1);
        }
        EXPECT_EQ(calls, c.calls) << c.what;
        const std::vector<QString> texts = script.Texts();
        EXPECT_EQ(QStringList(texts.begin(), texts.end()), c.texts) << c.what;
    }
}

TEST_F(LaunchHubTest, ChoosingPskWithoutItsTerminalSaysWhyItCannotStart)
{
    ScriptedMessages script;
    view.choice = 10;
    // Choosing 10 sets DigitalMode even though no PSK window can be made, and the failure is shown
    // once with an OK button.
    hub->RttyPanelClick();
    EXPECT_EQ(DigitalMode, 10);
    ASSERT_EQ(script.Count(), 1);
    EXPECT_TRUE(script.LastText().startsWith("Unable to start PSK interface: "));
    EXPECT_EQ(script.Log()[0].buttons, mbOK);

    auto* rtty = Plug(TWindowId::MRTTY);
    DigitalMode = 0;
    view.choice = 3;
    // With choice 3 the show command opens the MRTTY terminal.
    SendMsg(cmd::ShowDigitalTerminal);
    EXPECT_TRUE(log.contains("MRTTY: ShowTerminal"));

    DigitalMode = 0;
    view.choice = 0;
    log.clear();
    // Choice 0 starts nothing.
    hub->RttyPanelClick();
    EXPECT_TRUE(log.isEmpty());
    (void)rtty;
}

TEST_F(LaunchHubTest, ContestCommandStartsOneOrBringsTheOpenOneForward)
{
    auto* contest = Plug(TWindowId::Contest);
    QWidget module;
    contest->moduleWindow = &module;

    // startActivates decides whether StartContest shows the module window.
    contest->startActivates = false;
    SendMsg(cmd::ShowContest);
    EXPECT_EQ(Filtered(log, "Contest: StartContest").size(), 1);
    EXPECT_FALSE(module.isVisible());

    contest->startActivates = true;
    SendMsg(cmd::ShowContest);
    EXPECT_TRUE(module.isVisible());

    log.clear();
    module.showMinimized();
    SendMsg(cmd::ShowContest);
    // With the module window open but minimised, the command restores it instead of starting a
    // contest, and the contest window then receives 20021.
    EXPECT_EQ(log, QStringList({"Contest: RestoreContest", "Contest: code 20021"}));
}

TEST_F(LaunchHubTest, SkinCodesTurnTheSkinOnAndOffAndThePanelColourFollows)
{
    QFile sheet(ProgramDir() + "/Green.skn");
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("QPushButton { background-color: #20a040; }");
    sheet.close();
    struct Case {
        QString file;
        bool on;
    };
    // Only an existing file with a name and the .skn extension turns the skin on; in every other
    // case PanelColor falls back to the button face.
    const Case cases[] = {{"Green.skn", true}, {".skn", false}, {"Green.css", false}, {"Missing.skn", false}};
    for (const Case& c : cases) {
        hub->Skin().SetActive(false);
        hub->Skin().SetSkinFile(c.file);
        SendMsg(cmd::SkinOn);
        SendMsg(cmd::PanelColorsChanged);
        EXPECT_EQ(hub->Skin().Active(), c.on) << c.file.toStdString();
        // When the skin is on, the panel colour equals the sheet's button background, #20a040.
        EXPECT_EQ(PanelColor, c.on ? QColor("#20a040") : ButtonFaceColor()) << c.file.toStdString();
    }
    hub->Skin().SetSkinFile("Green.skn");
    SendMsg(cmd::SkinOn);
    SendMsg(cmd::SkinOff);
    EXPECT_FALSE(hub->Skin().Active());
    EXPECT_EQ(PanelColor, ButtonFaceColor());  // the skin-changed event recomputes it
}

TEST_F(LaunchHubTest, ApplyChosenSkinTakesTheOptionsSkinOrShowsTheOptions)
{
    // An options window that also answers GetSkinFile, so ApplySkin can read the chosen skin.
    struct TOptions : TRecordingWindow, IAppOptionsFacade {
        using TRecordingWindow::TRecordingWindow;
        QString skin;
        QString GetSkinFile() override { return skin; }
    };
    TOptions* options = nullptr;
    registry.SetCreator(TWindowId::AppOptions, [&] {
        auto window = std::make_unique<TOptions>("AppOptions", log, true);
        options = window.get();
        return window;
    });
    registry.Create(TWindowId::AppOptions);
    QFile sheet(ProgramDir() + "/Red.skn");
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("QPushButton { background-color: #c02020; }");
    sheet.close();

    options->skin = "Red.skn";
    SendMsg(cmd::ApplySkin);
    EXPECT_TRUE(hub->Skin().Active());
    EXPECT_EQ(PanelColor, QColor("#c02020"));
    EXPECT_TRUE(options->Form()->isVisible());

    options->Form()->hide();
    options->skin = "Gone.skn";
    SendMsg(cmd::ApplySkin);
    // A missing file turns the skin off and the panel colour back to the button face, and the
    // options window is still shown.
    EXPECT_FALSE(hub->Skin().Active());
    EXPECT_EQ(PanelColor, ButtonFaceColor());
    EXPECT_TRUE(options->Form()->isVisible());
}

}  // namespace
}  // namespace vexta::test
