// The RTTY and PSK windows against a real fldigi, headless on an X server of its own: the modem and the
// carrier fldigi takes, a line sent and read back from fldigi's panes, received text reaching the window,
// errors in the window's status; and an fldigi that the program starts itself, with its own settings
// folder, the RTTY shift and baud it is given, and its stop at exit.
#include "core/AppState.h"
#include "core/WindowRegistry.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "station/FldigiEngine.h"
#include "station/MRtty.h"
#include "station/Psk.h"
#include "tests/station/KeyingTestSupport.h"
#include "tests/station/RealFldigi.h"
#include "tests/station/StationTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTcpServer>

namespace vexta {
namespace {

using namespace test;

constexpr int kFldigiWaitMs = 20000;  // fldigi's answers come on its own timers; CI is slow
constexpr quint16 kFldigiArqPort = 7322;  // fldigi's own, fixed

struct FldigiFixture : ::testing::Test {
    void SetUp() override
    {
        AppRunning = true;
        windows.SetCreator(TWindowId::Keyer, [] { return std::make_unique<TKeyerDouble>(); });
        windows.Create(TWindowId::Keyer);
        keyer = dynamic_cast<TKeyerDouble*>(windows.Get(TWindowId::Keyer));
    }
    void TearDown() override { AppRunning = false; }

    // fldigi's value of a method, once it equals what is expected (or the last one read).
    QVariant FldigiSays(TRealFldigi& fldigi, const QString& method, const QVariant& expected)
    {
        QVariant last;
        WaitUntil(
            [&] {
                last = fldigi.Call(method).Value;
                return last == expected || last.toString() == expected.toString();
            },
            kFldigiWaitMs);
        return last;
    }

    TWindowRegistry windows;
    TKeyerDouble* keyer = nullptr;
};

// An fldigi the operator started: the program finds it and leaves it running.
struct RunningFldigiTest : FldigiFixture {
    void SetUp() override
    {
        FldigiFixture::SetUp();
        QString why;
        ASSERT_TRUE(fldigi.Start(&why)) << why.toStdString();
        relay = std::make_unique<TFldigiRelay>(fldigi.Port());
        engine = std::make_shared<TFldigiEngine>();
        TFldigiEngine::TConfig config;
        config.Port = relay->Port();
        config.Program = "fldigi";
        engine->SetConfig(config);
    }

    TRealFldigi fldigi;
    std::unique_ptr<TFldigiRelay> relay;
    std::shared_ptr<TFldigiEngine> engine;
};

// Sends a line through the terminal and waits until fldigi has sent it and is back in receive.
void SendLineThrough(TDigitalForm& window, TRealFldigi& fldigi, const QString& line)
{
    window.TransmitText(line);
    ASSERT_TRUE(WaitUntil([&] { return fldigi.ReceivePane().contains(line); }, kFldigiWaitMs))
        << "fldigi shows what it sent in its receive pane: " << fldigi.ReceivePane().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return window.Terminal().State() == TDigitalTerminal::Receive; }, kFldigiWaitMs));
    EXPECT_TRUE(WaitUntil([&] { return fldigi.Call("main.get_trx_state").Value.toString() == "RX"; }, kFldigiWaitMs));
}

TEST_F(RunningFldigiTest, TheRttyWindowSetsFldigisModemSendsALineAndShowsWhatFldigiReceived)
{
    TIniFile(SettingsFileName()).WriteInteger("RTTY", "Mark", 3);  // 1275 Hz
    TMRTTY window(engine, windows);
    window.ShowTerminal();
    ASSERT_TRUE(WaitUntil([&] { return engine->Running(); }, kFldigiWaitMs));
    EXPECT_FALSE(engine->StartedByUs());

    EXPECT_EQ(FldigiSays(fldigi, "modem.get_name", "RTTY").toString(), "RTTY");
    EXPECT_EQ(FldigiSays(fldigi, "modem.get_carrier", 1275 + 170 / 2).toInt(), 1275 + 170 / 2)
        << "the carrier is centred between mark and space";
    // This fldigi's shift and baud are its own: the window shows them and says so.
    QLabel* label = window.EngineRttyLabel();
    EXPECT_TRUE(WaitUntil([&] { return label->text().startsWith("fldigi: "); }, kFldigiWaitMs));
    EXPECT_EQ(label->text(), "fldigi: 45 /170  (shift and baud are set in fldigi)");
    // The mark is the lower tone, the Mark box's: fldigi takes the higher one as mark (on the upper
    // sideband it keeps without a radio) unless reversed, so its RTTY runs reversed; the window's REV
    // stays up.
    EXPECT_EQ(FldigiSays(fldigi, "main.get_wf_sideband", "USB").toString(), "USB");
    EXPECT_TRUE(FldigiSays(fldigi, "main.get_reverse", true).toBool());
    auto& rtty = static_cast<TRttyTerminal&>(window.Terminal());
    Settle(1500);
    EXPECT_FALSE(rtty.Rev);
    // A shift this fldigi does not take moves nothing (the receiver stays on the signal), and the window
    // says where the shift is set.
    window.ShiftBox()->setCurrentIndex(9);  // 850 Hz
    Settle(1500);
    EXPECT_EQ(fldigi.Call("modem.get_carrier").Value.toInt(), 1275 + 170 / 2);
    EXPECT_EQ(window.EngineStatus()->text(), "This fldigi keeps its own shift and baud: set them in fldigi (Configure > Modems > RTTY)");
    window.ShiftBox()->setCurrentIndex(3);  // 170 Hz again
    // The squelch level fldigi holds is the window's.
    EXPECT_EQ(FldigiSays(fldigi, "main.get_squelch_level", 25.0).toDouble(), 25.0);

    SendLineThrough(window, fldigi, "CQ CQ DE VX1ABC");
    EXPECT_EQ(keyer->reasons, 0) << "the digital PTT reason is cleared";

    relay->Inject("RYRY DE DL1ABC\r\n");
    EXPECT_TRUE(WaitUntil([&] { return window.ReceiveDisplay()->toPlainText().contains("RYRY DE DL1ABC"); }, kFldigiWaitMs));
    EXPECT_EQ(window.Terminal().History().back(), "RYRY DE DL1ABC");

    // An error of fldigi's shows in the status bar, not among received text.
    engine->SetModem("NO-SUCH-MODE");
    EXPECT_TRUE(WaitUntil([&] { return window.EngineStatus()->text() == "fldigi has no modem NO-SUCH-MODE"; }, kFldigiWaitMs))
        << window.EngineStatus()->text().toStdString();
    EXPECT_FALSE(window.ReceiveDisplay()->toPlainText().contains("fldigi"));

    // Every method the engine called is one fldigi has.
    QSet<QString> known;
    for (const QVariant& m : fldigi.Call("fldigi.list").Value.toList())
        known << m.toMap().value("name").toString();
    ASSERT_FALSE(known.isEmpty());
    for (const QString& method : relay->Methods())
        EXPECT_TRUE(known.contains(method)) << method.toStdString();

    // Exit: fldigi is back in receive and, not being ours, still runs.
    window.Shutdown();
    EXPECT_TRUE(fldigi.Call("fldigi.name_version").Ok);
    EXPECT_EQ(fldigi.Call("main.get_trx_state").Value.toString(), "RX");
}

TEST_F(RunningFldigiTest, ThePskWindowSetsFldigisModemAndFrequencyAndSendsALine)
{
    TPSK window(engine, windows);
    window.ShowTerminal();
    ASSERT_TRUE(WaitUntil([&] { return engine->Running(); }, kFldigiWaitMs));
    auto& psk = static_cast<TPskTerminal&>(window.Terminal());
    EXPECT_EQ(FldigiSays(fldigi, "modem.get_name", "BPSK31").toString(), "BPSK31");
    psk.SetMode(1);
    EXPECT_EQ(FldigiSays(fldigi, "modem.get_name", "BPSK63").toString(), "BPSK63");
    psk.FrequencyClicked(1200);
    EXPECT_EQ(FldigiSays(fldigi, "modem.get_carrier", 1200).toInt(), 1200);
    EXPECT_EQ(FldigiSays(fldigi, "main.get_squelch_level", 25.0).toDouble(), 25.0);

    SendLineThrough(window, fldigi, "CQ PSK DE VX1ABC");
    EXPECT_EQ(keyer->reasons, 0);
    relay->Inject("VX1ABC DE DL1ABC K\n");
    EXPECT_TRUE(WaitUntil([&] { return window.ReceiveDisplay()->toPlainText().contains("VX1ABC DE DL1ABC K"); }, kFldigiWaitMs));
    window.Shutdown();
    EXPECT_TRUE(fldigi.Call("fldigi.name_version").Ok);
}

// No fldigi runs: the program starts one with its own settings folder, gives it the set-up once it
// answers, sets its RTTY shift and baud, and stops it at exit.
TEST_F(FldigiFixture, TheRttyWindowStartsFldigiSetsItUpAndStopsItAtExit)
{
    TXvfb display;
    QString why;
    ASSERT_TRUE(display.Start(&why)) << why.toStdString();
    // fldigi is started with the program's environment: its display is this one.
    const TEnvironmentValue displayValue("DISPLAY", display.Display());
    {
        TIniFile ini(SettingsFileName());
        ini.WriteInteger("RTTY", "Mark", 0);   // 915 Hz
        ini.WriteInteger("RTTY", "Shift", 9);  // 850 Hz
        ini.WriteInteger("RTTY", "Baud", 3);   // 100
    }
    auto engine = std::make_shared<TFldigiEngine>();
    TFldigiEngine::TConfig config;
    config.Port = TRealFldigi::FreePort();
    config.AudioIO = 3;  // no sound card here
    engine->SetConfig(config);
    TMRTTY window(engine, windows);
    window.ShowTerminal();
    ASSERT_TRUE(WaitUntil([&] { return engine->Running(); }, TRealFldigi::kStartWaitMs))
        << window.EngineStatus()->text().toStdString();
    EXPECT_TRUE(engine->StartedByUs());
    EXPECT_TRUE(window.EngineStatus()->text().isEmpty()) << window.EngineStatus()->text().toStdString();

    auto ask = [&](const QString& method) { return TRealFldigi::CallOn(quint16(config.Port), method).Value; };
    EXPECT_EQ(QFileInfo(ask("fldigi.config_dir").toString()).canonicalFilePath(),
              QFileInfo(TFldigiEngine::SettingsFolder()).canonicalFilePath());
    EXPECT_TRUE(QFileInfo::exists(TFldigiEngine::SettingsFolder() + "/fldigi_def.xml"));
    auto waitFor = [&](const QString& method, const QString& expected) {
        QString last;
        WaitUntil([&] { return (last = ask(method).toString().trimmed()) == expected; }, kFldigiWaitMs);
        return last;
    };
    EXPECT_EQ(waitFor("modem.get_name", "RTTY"), "RTTY");
    EXPECT_EQ(waitFor("main.get_status1", "100/850"), "100/850") << "baud and shift reach fldigi";
    EXPECT_EQ(waitFor("modem.get_carrier", "1340"), "1340");

    // Another baud: fldigi follows, and the window shows fldigi's own values.
    window.BaudBox()->setCurrentIndex(2);  // 75
    EXPECT_EQ(waitFor("main.get_status1", "75 /850"), "75 /850");
    EXPECT_TRUE(WaitUntil([&] { return window.EngineRttyLabel()->text() == "fldigi: 75 /850"; }, kFldigiWaitMs))
        << window.EngineRttyLabel()->text().toStdString();

    // A line with the CW identification after it.
    window.CwIdToggle()->setChecked(true);
    window.TransmitText("CQ DE VX1ABC");
    auto pane = [&] { return TRealFldigi::ReceivePaneOn(quint16(config.Port)); };
    EXPECT_TRUE(WaitUntil([&] { return pane().contains("CQ DE VX1ABC"); }, kFldigiWaitMs)) << pane().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return window.Terminal().State() == TDigitalTerminal::Receive; }, kFldigiWaitMs));
    EXPECT_FALSE(window.CwIdToggle()->isChecked()) << "released at the end of the transmission";

    // Exit stops the fldigi we started.
    window.Shutdown();
    EXPECT_FALSE(TRealFldigi::CallOn(quint16(config.Port), "fldigi.name_version").Ok);
    EXPECT_FALSE(engine->Running());
}

// An RTTY signal as a transmitter sends it: mark (the 1 bits and the stop bits) on markHz, space on
// markHz + shiftHz, 45.45 baud, ITA2 letters (the text holds no figures), 1.5 stop bits; 16-bit samples
// at 8000 Hz.
QByteArray RttyAudio(int markHz, int shiftHz, const QString& text)
{
    static const QString letters = QStringLiteral("\0E\nA SIU\rDRJNFCKTZLWHYPQOBG\0MXV");
    constexpr double kRate = 8000, kBaud = 45.45;
    QByteArray samples;
    double phase = 0;
    auto tone = [&](int hz, double bits) {
        for (int i = 0; i < int(std::lround(bits * kRate / kBaud)); ++i) {
            phase += 2 * M_PI * hz / kRate;
            const qint16 v = qint16(12000 * std::sin(phase));
            samples.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
        }
    };
    auto character = [&](int code) {
        tone(markHz + shiftHz, 1);  // start bit: space
        for (int bit = 0; bit < 5; ++bit)
            tone((code >> bit) & 1 ? markHz : markHz + shiftHz, 1);
        tone(markHz, 1.5);
    };
    tone(markHz, 45);  // a second of idle mark
    for (int i = 0; i < 8; ++i)
        character(31);  // letters shift as a preamble
    for (QChar c : text) {
        const qsizetype code = letters.indexOf(c.toUpper(), 1);
        if (code > 0)
            character(int(code));
    }
    tone(markHz, 45);
    return samples;
}

// fldigi, started by the RTTY window with the Mark box at 2125 Hz and shift 170, hears an RTTY signal
// whose mark is 2125 Hz (the audio of a radio on the lower sideband, as AFSK is sent) and decodes it.
TEST_F(FldigiFixture, RttyWithItsMarkOnTheMarkBoxsToneDecodes)
{
    TPulseAudio sound;
    QString why;
    if (!sound.Start(&why))
        GTEST_SKIP() << why.toStdString();
    TXvfb display;
    ASSERT_TRUE(display.Start(&why)) << why.toStdString();
    const TEnvironmentValue displayValue("DISPLAY", display.Display());
    const TEnvironmentValue pulseValue("PULSE_SERVER", sound.Server());
    // The microphone hears silence in real time (fldigi's modem runs only on samples that come), then
    // the signal.
    std::atomic<bool> stop = false, signal = false;
    const QByteArray audio = RttyAudio(2125, 170, "RYRYRY CQ CQ DE VXABC VXABC K\r\n");
    std::thread writer([&] {
        QFile fifo(sound.SourceFifo());
        if (!fifo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray silence(1600, '\0');  // 100 ms
        while (!stop) {
            if (signal.exchange(false))
                fifo.write(audio);
            fifo.write(silence);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    struct TJoin {
        std::atomic<bool>& stop;
        std::thread& writer;
        ~TJoin()
        {
            stop = true;
            writer.join();
        }
    } join{stop, writer};

    auto engine = std::make_shared<TFldigiEngine>();
    TFldigiEngine::TConfig config;
    config.Port = TRealFldigi::FreePort();
    config.AudioIO = 2;  // PulseAudio: the server of this test
    engine->SetConfig(config);
    TMRTTY window(engine, windows);
    ASSERT_EQ(window.MarkBox()->currentText(), "2125");
    window.ShowTerminal();
    ASSERT_TRUE(WaitUntil([&] { return engine->Running(); }, TRealFldigi::kStartWaitMs))
        << window.EngineStatus()->text().toStdString();
    auto ask = [&](const QString& method) { return TRealFldigi::CallOn(quint16(config.Port), method).Value; };
    // fldigi takes the modem, the sideband and the carrier one after another: wait for all three.
    EXPECT_TRUE(WaitUntil([&] { return ask("modem.get_name").toString() == "RTTY" && ask("main.get_reverse").toBool() &&
                                       ask("modem.get_carrier").toInt() == 2125 + 170 / 2; },
                          kFldigiWaitMs))
        << ask("modem.get_name").toString().toStdString() << " at " << ask("modem.get_carrier").toInt() << " Hz";
    Settle(1000);

    signal = true;
    EXPECT_TRUE(WaitUntil([&] { return window.ReceiveDisplay()->toPlainText().contains("CQ CQ DE VXABC VXABC K"); }, 30000))
        << "fldigi decoded: " << window.ReceiveDisplay()->toPlainText().toStdString();
    window.Shutdown();
}

// An fldigi the program starts for the PSK window: its XML-RPC port (which keys the transmitter) on
// loopback only, the own call in its settings, a transmission with "Append Cw ID" that ends in receive
// with PTT released, and a new own call taken by starting fldigi again.
TEST_F(FldigiFixture, AnFldigiWeStartListensOnLoopbackOnlyIdentifiesWithTheOwnCallAndReturnsToReceive)
{
    TXvfb display;
    QString why;
    ASSERT_TRUE(display.Start(&why)) << why.toStdString();
    const TEnvironmentValue displayValue("DISPLAY", display.Display());
    TIniFile(SettingsFileName()).WriteString("RTTY", "MyCall", "VX1ABC");
    auto engine = std::make_shared<TFldigiEngine>();
    TFldigiEngine::TConfig config;
    config.Port = TRealFldigi::FreePort();
    config.AudioIO = 3;
    engine->SetConfig(config);
    // fldigi's ARQ port taken (as it is when another fldigi runs): fldigi then listens on a port the
    // system picks, which is on every interface unless it is kept on loopback too.
    QTcpServer arqHolder;
    arqHolder.listen(QHostAddress::LocalHost, kFldigiArqPort);
    TPSK window(engine, windows);
    window.ShowTerminal();
    ASSERT_TRUE(WaitUntil([&] { return engine->Running(); }, TRealFldigi::kStartWaitMs))
        << window.EngineStatus()->text().toStdString();
    ASSERT_TRUE(engine->StartedByUs());
    EXPECT_EQ(TRealFldigi::ListeningAddresses(quint16(config.Port)), QStringList{"127.0.0.1"});
    const QStringList listeners = TRealFldigi::ListenersOfFldigiOn(quint16(config.Port));
    EXPECT_GE(listeners.size(), 2) << "the XML-RPC port and the ARQ one: " << listeners.join(", ").toStdString();
    for (const QString& listener : listeners)
        EXPECT_TRUE(listener.startsWith("127.0.0.1 ")) << listener.toStdString();
    EXPECT_TRUE(window.EngineStatus()->text().isEmpty()) << window.EngineStatus()->text().toStdString();
    EXPECT_EQ(engine->StartedCall(), "VX1ABC");

    // A line with the CW identification: fldigi sends it, identifies, and is back in receive, and so is
    // the window, with the digital PTT reason released.
    window.CwIdToggle()->setChecked(true);
    window.TransmitText("CQ PSK DE VX1ABC");
    auto pane = [&] { return TRealFldigi::ReceivePaneOn(quint16(config.Port)); };
    auto trx = [&] { return TRealFldigi::CallOn(quint16(config.Port), "main.get_trx_state").Value.toString(); };
    EXPECT_TRUE(WaitUntil([&] { return pane().contains("CQ PSK DE VX1ABC"); }, kFldigiWaitMs)) << pane().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return window.Terminal().State() == TDigitalTerminal::Receive; }, kFldigiWaitMs))
        << "the transmission never ended; fldigi is in " << trx().toStdString();
    EXPECT_EQ(trx(), "RX");
    EXPECT_EQ(keyer->reasons, 0);
    EXPECT_FALSE(window.CwIdToggle()->isChecked()) << "released at the end of the transmission";

    // Another own call: fldigi is started again with it.
    window.Terminal().SetMyCall("VX2XYZ");
    EXPECT_TRUE(WaitUntil([&] { return engine->Running() && engine->StartedCall() == "VX2XYZ"; }, TRealFldigi::kStartWaitMs));
    EXPECT_EQ(TRealFldigi::ListeningAddresses(quint16(config.Port)), QStringList{"127.0.0.1"});

    // fldigi writes back the settings it holds as it ends: the call is among them.
    window.Shutdown();
    EXPECT_FALSE(engine->Running());
    QFile settings(TFldigiEngine::SettingsFolder() + "/fldigi_def.xml");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray xml = settings.readAll();
    EXPECT_TRUE(xml.contains("<MYCALL>VX2XYZ</MYCALL>"));
    EXPECT_TRUE(xml.contains("<XMLRPC_PORT>")) << "fldigi did not write its settings: " << xml.left(300).toStdString();
}

}  // namespace
}  // namespace vexta
