// The CW keyer's rules: the serial keyer's bytes and handshake, the LAN keyer's bytes through the radio
// link, direct keying with its PTT reasons and lead-in, PTT and key dropping on every way out, the speed
// range, the radio lines taken away, and the general CW messages.
#include "core/CommandCodes.h"
#include "station/KeyerCore.h"

#include "core/AppState.h"
#include "core/KeyingLinks.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "station/LanUnits.h"
#include "station/PortRegistry.h"
#include "station/RadioHub.h"
#include "station/RadioLink.h"
#include "tests/station/KeyingTestSupport.h"
#include "tests/station/PtySimulator.h"
#include "tests/station/StationTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <QTcpServer>
#include <QTcpSocket>

#include <unistd.h>

namespace vexta {
namespace {

using namespace test;
constexpr int kCw = IKeyerLink::kPttCw, kLeadIn = IKeyerLink::kPttLeadIn;
using L = TControlLine;

struct KeyerCoreTest : ::testing::Test {
    void SetUp() override
    {
        AppRunning = true;
        keyerPort.PlugInto(1);
    }
    void TearDown() override
    {
        core.reset();
        AppRunning = false;
    }
    void Configure(const std::function<void(TKeyerConfig&, TKeyerSettings&)>& change)
    {
        TKeyerSettings s;
        change(s.Config(1), s);
        ASSERT_TRUE(s.Save());
    }
    // The keyer as created at start; with handTicks the keying thread is stopped and the test ticks.
    void Make(bool handTicks = false)
    {
        core = std::make_unique<TKeyerCore>(windows);
        core->SetHub(&hub);
        core->SetSender([this](int code) { sent.push_back(code); });
        QObject::connect(core.get(), &TKeyerCore::Message, [this](const QString& text, bool) { messages << text; });
        core->Init(false);
        if (handTicks)
            core->Engine().Stop();
    }
    void TickUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 500 && !done(); ++i) {
            core->Engine().Tick();
            ::usleep(1000);
        }
    }

    TPtySimulator keyerPort;
    TRecordingLines lines;
    TWindowRegistry windows;
    TRadioHub hub{windows};
    std::unique_ptr<TKeyerCore> core;
    std::vector<int> sent;
    QStringList messages;
};

TEST(KeyerSettingsTest, ThePttByteCarriesTheDelayInEightMillisecondSteps)
{
    for (auto [delay, byte] : {std::pair{250, 0x9F}, {5, 0x80}, {0, 0x80}, {50, 0x86}, {8, 0x81}}) {
        TKeyerConfig c;
        c.PttDelay = delay;
        EXPECT_EQ(c.PttByte(), byte) << delay;
    }
}

TEST_F(KeyerCoreTest, ASerialKeyerGetsPttSpeedWeightingAndTextAndHoldsThemUntilCts)
{
    Configure([](TKeyerConfig& c, TKeyerSettings& s) {
        c.Port = 1;
        c.Method = TKeyerConfig::kSerialKeyer;
        c.PttDelay = 250;
        s.Speed = 20;
        s.Weighting = 8;
    });
    Make();
    ASSERT_TRUE(keyerPort.WaitForBytes(1));
    EXPECT_EQ(keyerPort.Received(), QByteArray("\xD4"));  // the speed, applied at start
    EXPECT_EQ(PortRegistry().PortOwner(1), "CW Keyer 1");
    keyerPort.ClearReceived();

    core->SendCw("CQ");
    EXPECT_EQ(core->PttReasons(), 0);  // the keyer keys PTT itself
    Settle(60);
    EXPECT_TRUE(keyerPort.Received().isEmpty());  // handshaking on, CTS off
    lines.SetInput(L::Cts, true);
    ASSERT_TRUE(keyerPort.WaitForBytes(5));
    EXPECT_EQ(keyerPort.Received(), QByteArray("\x9F\xD4\x08" "CQ"));
    EXPECT_FALSE(core->OutputRunning());
}

TEST_F(KeyerCoreTest, ARingingSerialKeyerGetsASpaceFirstAndAbortKeepsOrDropsItsBuffer)
{
    Configure([](TKeyerConfig& c, TKeyerSettings&) {
        c.Port = 1;
        c.Method = TKeyerConfig::kSerialKeyer;
    });
    Make();
    keyerPort.WaitForBytes(1);
    keyerPort.ClearReceived();
    lines.SetInput(L::Ri, true);  // busy sending: what follows goes after a space
    core->SendCw("TU");
    EXPECT_EQ(core->SerialBuffer(), QByteArray(" \x86\xD4\x08TU"));
    EXPECT_EQ(core->SendPosition(), 1);

    EXPECT_FALSE(core->AbortCw(true));  // a serial keyer goes on
    EXPECT_FALSE(core->SerialBuffer().isEmpty());
    Settle(30);
    EXPECT_TRUE(keyerPort.Received().isEmpty());

    EXPECT_FALSE(core->AbortCw(false));
    ASSERT_TRUE(keyerPort.WaitForBytes(1));
    EXPECT_EQ(keyerPort.Received(), QByteArray(1, '\0'));
    EXPECT_TRUE(core->SerialBuffer().isEmpty());
}

TEST_F(KeyerCoreTest, ALanKeyerGetsItsBytesThroughTheRadioLinksKeyerSocket)
{
    QTcpServer keyer, radio;
    ASSERT_TRUE(keyer.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(radio.listen(QHostAddress::LocalHost, 0));
    QByteArray received;
    QObject::connect(&keyer, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = keyer.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&received, s] { received += s->readAll(); });
    });
    TLanUnits units;
    units.RadioBase = "127.0.0.1";
    units.KeyerPort = keyer.serverPort();
    units.RadioPort = radio.serverPort();
    ASSERT_TRUE(units.Save());
    ConfigureRadio(1, 2, TRadioSettings::kLanEntry);
    TRadioLink link(1);
    link.SetManualTicks(true);
    link.Init();
    hub.SetLink(1, &link);
    Configure([](TKeyerConfig& c, TKeyerSettings& s) {
        c.Port = TKeyerConfig::kLanRadio1;
        s.Speed = 25;
    });
    Make();
    ASSERT_TRUE(WaitUntil([&] { return received == QByteArray("\xD9"); }));  // the speed at start
    received.clear();

    core->SendCw("TEST");
    ASSERT_TRUE(WaitUntil([&] { return received.size() >= 6; }));
    EXPECT_EQ(received, QByteArray("\x86\xD9TEST"));
    received.clear();
    EXPECT_FALSE(core->AbortCw(false));
    ASSERT_TRUE(WaitUntil([&] { return received.size() >= 1; }));
    EXPECT_EQ(received, QByteArray(1, '\0'));
    hub.SetLink(1, nullptr);
}

TEST_F(KeyerCoreTest, DirectKeyingRaisesPttForTheLeadInThenKeysAndDropsItAfterTheText)
{
    Configure([](TKeyerConfig& c, TKeyerSettings&) {
        c.Port = 1;
        c.Method = TKeyerConfig::kDirect;
        c.PttDelay = 30;
    });
    Make(true);
    EXPECT_EQ(core->KeyType(1), 1);
    lines.Clear();
    QElapsedTimer clock;
    clock.start();
    core->SendCw("E");
    core->SendCw("E");  // PTT is on already: queued at once, no second lead-in
    EXPECT_EQ(core->PttReasons(), kCw | kLeadIn);
    EXPECT_EQ(lines.Last(keyerPort.SlavePath(), L::Rts), true);
    TickUntil([&] { return core->Engine().KeyDown(); });
    EXPECT_GE(clock.elapsed(), 30);
    EXPECT_EQ(core->PttReasons(), kCw);
    EXPECT_EQ(TickKey(core->Engine(), 8), "___#___" "_");
    TickUntil([&] { return !core->IsSending(); });
    core->Engine().Tick();
    EXPECT_EQ(core->PttReasons(), 0);
    EXPECT_EQ(lines.Last(keyerPort.SlavePath(), L::Rts), false);
    EXPECT_EQ(lines.Last(keyerPort.SlavePath(), L::Dtr), false);
}

TEST_F(KeyerCoreTest, PttAndKeyDropOnAbortAndAtShutdown)
{
    Configure([](TKeyerConfig& c, TKeyerSettings&) {
        c.Port = 1;
        c.Method = TKeyerConfig::kDirect;
        c.PttDelay = 0;
    });
    Make(true);
    core->SendCw("TTTT");
    TickUntil([&] { return core->Engine().KeyDown(); });
    EXPECT_TRUE(core->AbortCw(false));  // direct keying that was busy
    core->Engine().Tick();
    EXPECT_FALSE(core->Engine().KeyDown());
    EXPECT_EQ(core->PttReasons(), 0);
    EXPECT_EQ(lines.Last(keyerPort.SlavePath(), L::Rts), false);

    core->SendCw("TTTT");
    core->SetPttFlag(IKeyerLink::kPttVoice, true);
    TickUntil([&] { return core->Engine().KeyDown(); });
    core->Shutdown();
    EXPECT_EQ(core->PttReasons(), 0);
    EXPECT_EQ(lines.Last(keyerPort.SlavePath(), L::Dtr), false);
    EXPECT_EQ(lines.Last(keyerPort.SlavePath(), L::Rts), false);
    EXPECT_FALSE(core->CwPort(1).IsOpen());
    EXPECT_TRUE(PortRegistry().PortOwner(1).isEmpty());
}

// A driver that fails as soon as PTT is raised.
struct TFailingLines : TRecordingLines {
    bool SetLine(int fd, TControlLine line, bool on) override
    {
        if (line == TControlLine::Rts && on)
            throw std::runtime_error("the port went away");
        return TRecordingLines::SetLine(fd, line, on);
    }
};

TEST_F(KeyerCoreTest, AnExceptionWhileSendingLeavesNoReasonSet)
{
    Configure([](TKeyerConfig& c, TKeyerSettings&) {
        c.Port = 1;
        c.Method = TKeyerConfig::kDirect;
    });
    Make(true);
    TFailingLines failing;
    EXPECT_THROW(core->SendCw("E"), std::runtime_error);
    EXPECT_EQ(core->PttReasons(), 0);
    core->Engine().Tick();
    EXPECT_FALSE(core->IsSending());
    EXPECT_EQ(failing.Last(keyerPort.SlavePath(), L::Rts), false);
}

TEST_F(KeyerCoreTest, KeyingOnARadioPortLetsGoOfItWhenTheRadioLinkClosesIt)
{
    TPtySimulator radioPort;
    radioPort.PlugInto(2);
    ConfigureRadio(1, 2, 2);
    TRadioLink link(1);
    link.SetManualTicks(true);
    link.Init();
    ASSERT_TRUE(link.RadioPortOpen());
    hub.SetLink(1, &link);
    Configure([](TKeyerConfig& c, TKeyerSettings&) {
        c.Port = TKeyerConfig::kRadio1Port;
        c.PttDelay = 0;
    });
    Make(true);
    EXPECT_EQ(core->KeyType(1), 3);
    EXPECT_EQ(core->Active().Method, TKeyerConfig::kDirect);
    core->SendCw("TTTT");
    TickUntil([&] { return core->Engine().KeyDown(); });
    EXPECT_EQ(lines.Last(radioPort.SlavePath(), L::Dtr), true);
    EXPECT_EQ(lines.Last(radioPort.SlavePath(), L::Rts), true);

    link.CloseRadio();
    // Both lines dropped while the port was still open, and the thread no longer holds it.
    EXPECT_EQ(lines.Last(radioPort.SlavePath(), L::Dtr), false);
    EXPECT_EQ(lines.Last(radioPort.SlavePath(), L::Rts), false);
    EXPECT_EQ(core->Engine().KeyLine(), TKeyerThread::TLine{});
    core->Engine().Tick();
    EXPECT_FALSE(core->IsSending());
    EXPECT_EQ(core->PttReasons(), 0);
    hub.SetLink(1, nullptr);
}

TEST_F(KeyerCoreTest, ARadioPortNeedsItsDtrOnAutoAndARadioThatTakesItDisablesTheKeyer)
{
    TPtySimulator radioPort;
    radioPort.PlugInto(2);
    ConfigureRadio(1, 2, 2, [](TRadioSettings& s) { s.Dtr = 2; });
    TRadioLink link(1);
    link.SetManualTicks(true);
    link.Init();
    hub.SetLink(1, &link);
    Configure([](TKeyerConfig& c, TKeyerSettings&) { c.Port = TKeyerConfig::kRadio1Port; });
    Make(true);
    EXPECT_EQ(messages, QStringList{"Radio 1 DTR must be set to Auto to send CW on Radio 1 port"});
    EXPECT_EQ(core->Settings().Config(1).Port, TKeyerConfig::kDisable);

    ConfigureRadio(1, 2, 2);
    link.OpenRadio();
    TKeyerSettings s = core->Settings();
    s.Config(1).Port = TKeyerConfig::kRadio1Port;
    core->Apply(s);
    EXPECT_EQ(core->KeyType(1), 3);
    messages.clear();
    core->RadioDtrTaken(1);
    EXPECT_EQ(messages, QStringList{"CW keying on Radio 1 port is now disabled"});
    EXPECT_EQ(core->Settings().Config(1).Port, TKeyerConfig::kDisable);
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadInteger("Keyer", "KeyerPort1", -1), 0);
    hub.SetLink(1, nullptr);
}

TEST_F(KeyerCoreTest, TheSpeedStaysWithinWhatTheKeyersSpeedByteCarries)
{
    Configure([](TKeyerConfig& c, TKeyerSettings& s) {
        c.Port = 1;
        c.Method = TKeyerConfig::kSerialKeyer;
        s.Speed = 62;
    });
    Make();
    keyerPort.WaitForBytes(1);
    keyerPort.ClearReceived();
    core->StepSpeed(0);
    core->StepSpeed(0);
    EXPECT_EQ(core->CwSpeed(), 63);
    ASSERT_TRUE(keyerPort.WaitForBytes(2));
    EXPECT_EQ(keyerPort.Received(), QByteArray("\xFF\xFF"));
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadInteger("Keyer", "CW Speed", 0), 63);
    for (int i = 0; i < 70; ++i)
        core->StepSpeed(1);
    EXPECT_EQ(core->CwSpeed(), 5);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), cmd::KeyerSpeedChanged), 73);  // every step is announced
    core->StepRepeatDelay(0);
    EXPECT_EQ(core->GetRepeatDelay(), 15);
    EXPECT_EQ(sent.back(), cmd::RepeatDelayChanged);
}

TEST_F(KeyerCoreTest, AGeneralCwMessageTakesTheCallForEveryAt)
{
    TIniFile ini(SettingsFileName());
    ini.WriteString("GenCwMsgs", "Message1", "TU @ 5NN @");
    windows.SetCreator(TWindowId::Settings, [] { return std::make_unique<TSettings>(); });
    windows.Create(TWindowId::Settings);
    Configure([](TKeyerConfig& c, TKeyerSettings&) {
        c.Port = 1;
        c.Method = TKeyerConfig::kSerialKeyer;
        c.HandshakeOff = true;
    });
    Make();
    keyerPort.WaitForBytes(1);
    keyerPort.ClearReceived();
    core->SendCwMessage(cmd::SendCwMessage1, "K1ABC");  // the code reduced to message 1
    ASSERT_TRUE(keyerPort.WaitForBytes(3 + 18));
    EXPECT_EQ(keyerPort.Received().mid(3), QByteArray("TU K1ABC 5NN K1ABC"));
    keyerPort.ClearReceived();
    core->SendCwMessage(2, "K1ABC");  // an empty message sends nothing
    Settle(30);
    EXPECT_TRUE(keyerPort.Received().isEmpty());
}

}  // namespace
}  // namespace vexta
