// The keyboard-mode terminals against a fake fldigi on loopback: the transmit state machine from the
// first key to the return to receive, macros on disk, receiving with its bounds and capture, click-to-work,
// the RTTY and PSK terminals' engine calls, and the engine's start and stop.
#include "core/CommandCodes.h"
#include "station/DigitalTerminal.h"

#include "core/AppState.h"
#include "core/KeyingLinks.h"
#include "core/WindowRegistry.h"
#include "station/FldigiEngine.h"
#include "station/PskTerminal.h"
#include "station/RttyTerminal.h"
#include "tests/station/FakeXmlRpcServer.h"
#include "tests/station/KeyingTestSupport.h"
#include "tests/station/StationTestSupport.h"
#include "tests/support/NotAFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace vexta {
namespace {

using namespace test;
// TKeyerDouble's reasons equal this value while a terminal holds the transmitter for a digital
// mode and fall back to 0 when it lets go, as each transmit test below checks.
constexpr int kDigital = IKeyerLink::kPttDigital;


// Each test gets a fake fldigi answering XML-RPC on a loopback port, an engine already connected
// to it, and a window registry whose keyer is a double. Terminals are built inside the tests
// against this engine and registry.
struct DigitalTerminalTest : ::testing::Test {
    void SetUp() override
    {
        AppRunning = true;
        // The creator must be registered before Create builds the keyer window; the cast hands the
        // tests the double so they can read which PTT reasons are held.
        windows.SetCreator(TWindowId::Keyer, [] { return std::make_unique<TKeyerDouble>(); });
        windows.Create(TWindowId::Keyer);
        keyer = dynamic_cast<TKeyerDouble*>(windows.Get(TWindowId::Keyer));
        // fldigi's transmit text as it goes out: what was added comes back from tx.get_data once sent.
        fldigi.Handle("text.add_tx", [this](const QVariantList& p) {
            added += p.value(0).toString();
            return QVariant();
        });
        fldigi.Handle("tx.get_data", [this](const QVariantList&) {
            // Until a test sets sendNow, fldigi reports nothing as sent. The terminal's transmit
            // buffer therefore stays full (7 characters for "CQ TEST") and no return to receive
            // can begin.
            const QByteArray out = sendNow ? added.toLatin1() : QByteArray();
            if (sendNow)
                added.clear();
            return QVariant(out);
        });
        // The carrier fldigi reports is the one it was given.
        fldigi.Handle("modem.set_carrier", [this](const QVariantList& p) {
            carrier = p.value(0).toInt();
            return QVariant(carrier);
        });
        fldigi.Handle("modem.get_carrier", [this](const QVariantList&) { return QVariant(carrier); });
        TFldigiEngine::TConfig config;
        config.Port = fldigi.Port();
        // No program by this name exists, so Running can only come true because the fake answers
        // on its port. The engine then treats fldigi as one it found running and did not start,
        // which the RTTY and engine tests rely on.
        config.Program = "no-such-digital-engine";
        engine.SetConfig(config);
        engine.Start();
        // Start finishes asynchronously, so the fixture waits for it; a test body never runs
        // against an engine that is not yet connected.
        ASSERT_TRUE(WaitUntil([&] { return engine.Running(); }));
    }
    void TearDown() override { AppRunning = false; }
    // Waits until fldigi has answered everything asked so far.
    void Settle() { ASSERT_TRUE(WaitUntil([&] { return engine.Client().Pending() == 0; })); }
    // Drives the terminal's timer by hand: n calls stand for n times kTickMs of real time.
    void Ticks(TDigitalTerminal& t, int n)
    {
        for (int i = 0; i < n; ++i)
            t.Tick();
    }
    // One poll round, answered.
    void PollEngine()
    {
        // Settling first keeps the poll apart from earlier calls; settling after lets its answers,
        // such as tx.get_data, reach the terminal before the test looks.
        Settle();
        engine.Poll();
        Settle();
    }

    TFakeXmlRpcServer fldigi;
    TFldigiEngine engine;
    TWindowRegistry windows;
    TKeyerDouble* keyer = nullptr;
    // Text the terminal has given fldigi that fldigi has not yet reported as sent.
    QString added;
    bool sendNow = false;
    // Starts at 1500 and then follows modem.set_carrier, so get_carrier reports whatever was last
    // set.
    int carrier = 1500;
};

TEST_F(DigitalTerminalTest, ATimedTransmissionDrainsItsTextThenDropsPttThreeTicksAfterTheBufferEmptied)
{
    TRttyTerminal rtty(engine, windows);
    rtty.Show();
    Settle();
    fldigi.Clear();

    // Sending a block of text starts a Timed transmission: PTT goes on at once, but the text
    // itself waits for the next tick.
    rtty.TransmitText("CQ TEST");
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Transmitting);
    EXPECT_EQ(rtty.StartMode(), TDigitalTerminal::Timed);
    EXPECT_EQ(keyer->reasons, kDigital);
    rtty.Tick();  // the text goes to the engine on the first tick, as fldigi's line ends
    Settle();
    EXPECT_EQ(fldigi.Methods(), QStringList({"main.tx", "text.add_tx"}));
    EXPECT_EQ(fldigi.CallsOf("text.add_tx").back().value(0).toString(), "\nCQ TEST\n");
    EXPECT_EQ(rtty.TxBufferCount(), 7);

    // Together with the tick above, this makes kStartTicks ticks. The start period ends and the
    // terminal drains, but while fldigi still holds text the return countdown stays at 0.
    Ticks(rtty, TDigitalTerminal::kStartTicks - 1);
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Draining);
    EXPECT_EQ(rtty.ReturnCountdown(), 0) << "still sending: no return yet";

    // From here tx.get_data reports every added character as sent, so the poll empties the
    // terminal's count.
    sendNow = true;
    PollEngine();
    EXPECT_EQ(rtty.TxBufferCount(), 0);
    rtty.Tick();
    Settle();
    EXPECT_EQ(fldigi.CallsOf("text.add_tx").back().value(0).toString(), "^r") << "fldigi goes back to receive";
    EXPECT_EQ(keyer->reasons, 0);
    // The transmitter drops 600 ms after the buffer ran empty, at the form's tick.
    const int ticksIn600ms = 600 / TDigitalTerminal::kTickMs;
    // The tick above and ticksIn600ms minus 1 more still leave the terminal draining; the next one
    // brings it to receive.
    Ticks(rtty, ticksIn600ms - 1);
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Draining);
    rtty.Tick();
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Receive);
    EXPECT_EQ(rtty.StartMode(), TDigitalTerminal::NoStart);
}

TEST_F(DigitalTerminalTest, TypingWhileDrainingGoesBackToTypingAndTxF8StopsAtOnceFromDraining)
{
    TRttyTerminal rtty(engine, windows);
    rtty.Show();
    rtty.TypeKey('c');
    // Both keys go into the queue in the form the five-bit code can send: 'c' becomes "C" and '~'
    // is dropped.
    rtty.TypeKey('~');  // not in the five-bit code
    EXPECT_EQ(rtty.Queue(), "C") << "a key typed in receive is queued and starts nothing";
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Receive);

    // From receive, ToggleTx starts a transmission; pressed again, it begins draining rather than
    // stopping at once.
    rtty.ToggleTx();
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Transmitting);
    rtty.ToggleTx();
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Draining);
    // A key typed while draining resumes transmitting as a Manual start, which never times out on
    // its own.
    rtty.TypeKey('q');
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Transmitting);
    EXPECT_EQ(rtty.StartMode(), TDigitalTerminal::Manual);
    Ticks(rtty, 10);
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Transmitting) << "typing mode never returns by itself";
    EXPECT_EQ(keyer->reasons, kDigital);

    // The first toggle drains; a toggle from draining aborts at once, clearing fldigi's transmit
    // text and dropping PTT.
    rtty.ToggleTx();
    rtty.ToggleTx();  // from draining: stop now
    Settle();
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Receive);
    EXPECT_EQ(keyer->reasons, 0);
    EXPECT_TRUE(fldigi.Methods().contains("main.abort"));
    EXPECT_TRUE(fldigi.Methods().contains("text.clear_tx"));
}

TEST_F(DigitalTerminalTest, MacrosAreKeptInTheirFilesAndExpandTheFieldsWhenClicked)
{
    {
        TRttyTerminal rtty(engine, windows);
        QString error;
        ASSERT_TRUE(rtty.SaveMacro(2, {"CQ", {"CQ @ DE \\", "K", "% |"}}, &error)) << error.toStdString();
    }
    QFile file(TRttyTerminal(engine, windows).MacroFileName(2));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The caption comes first, then each line, each ended by CR LF and kept as typed with its
    // field signs.
    EXPECT_EQ(file.readAll(), "CQ\r\nCQ @ DE \\\r\nK\r\n% |\r\n");

    TRttyTerminal rtty(engine, windows);
    EXPECT_EQ(rtty.Macro(2).Caption, "CQ");
    rtty.Call = "DL1ABC";
    rtty.MyCall = "W1AW";
    rtty.Name = "BOB";
    rtty.Exchange = "599";

    QStringList outgoing;
    QObject::connect(&rtty, &TDigitalTerminal::OutgoingAppended, [&](const QString& l) { outgoing << l; });
    rtty.QueueChar('X');
    rtty.MacroClicked(2, true);  // shift: shown and queued, nothing starts
    EXPECT_EQ(outgoing, QStringList({"CQ DL1ABC DE W1AW", "K", "599 BOB"}));
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Receive);
    // The expanded text begins with a CR and is added after the 'X' already queued.
    EXPECT_EQ(rtty.Queue(), "X\rCQ DL1ABC DE W1AW\r\r599 BOB\r") << "a one-character line sends only its CR";

    // Without shift, the click replaces the queue with the macro's text and starts a Timed
    // transmission with a full start countdown.
    rtty.MacroClicked(2, false);
    EXPECT_EQ(rtty.Queue(), "\rCQ DL1ABC DE W1AW\r\r599 BOB\r");
    EXPECT_EQ(rtty.State(), TDigitalTerminal::Transmitting);
    EXPECT_EQ(rtty.StartMode(), TDigitalTerminal::Timed);
    EXPECT_EQ(rtty.StartCountdown(), TDigitalTerminal::kStartTicks);
    rtty.MacroClicked(5, false);  // an empty macro does nothing
    EXPECT_EQ(rtty.StartCountdown(), TDigitalTerminal::kStartTicks);
}

TEST_F(DigitalTerminalTest, AFifoOrAFolderInAMacroFilesPlaceIsNeverOpened)
{
    // The lambda builds a terminal over a FIFO or a folder at macro 2's path; the slot must still
    // read as empty.
    ExpectNoReaderTakesANonFile({{"a macro file", TRttyTerminal(engine, windows).MacroFileName(2),
                                  [&] {
                                      TRttyTerminal rtty(engine, windows);
                                      EXPECT_TRUE(rtty.Macro(2).Caption.isEmpty());
                                      return QString();
                                  },
                                  false}});
}

TEST_F(DigitalTerminalTest, ReceivedTextKeepsPrintableCharactersInBoundedLinesAndCapturesThem)
{
    TRttyTerminal rtty(engine, windows);
    QTemporaryDir dir;
    const QString capture = dir.filePath("Rtty.cap");
    QString error;
    ASSERT_TRUE(rtty.StartCapture(capture, &error));
    QString shown;
    QObject::connect(&rtty, &TDigitalTerminal::ReceivedText, [&](const QString& t) { shown += t; });
    // The \x01 and \x7F are dropped. CR LF ends one line on the display, but the capture below
    // writes a line end for each of them: "AB\r\n\r\nCD".
    for (QChar c : QString("AB\r\nC\x01" "D\x7F"))
        rtty.ReceiveChar(c);
    EXPECT_EQ(shown, "AB\nCD") << "CR LF makes one line end on the display";
    EXPECT_EQ(rtty.History(), std::deque<QString>{"AB"});
    EXPECT_EQ(rtty.CurrentLine(), "CD");
    rtty.CloseCapture();
    QFile file(capture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "AB\r\n\r\nCD");

    rtty.ReceiveChar('\r');
    // A line longer than kMaxLine is broken there: kMaxLine plus 5 E's leave a full line in the
    // history and 5 E's in the current line.
    for (int i = 0; i < TDigitalTerminal::kMaxLine + 5; ++i)
        rtty.ReceiveChar('E');
    EXPECT_EQ(rtty.History().back().size(), TDigitalTerminal::kMaxLine);
    EXPECT_EQ(rtty.CurrentLine(), QString(5, 'E'));
    for (int i = 0; i < TDigitalTerminal::kMaxHistory + 10; ++i) {
        rtty.ReceiveChar('F');
        rtty.ReceiveChar('\r');
    }
    EXPECT_EQ(int(rtty.History().size()), TDigitalTerminal::kMaxHistory);

    // A capture that cannot be written says so once and stops.
    QStringList messages;
    QObject::connect(&rtty, &TDigitalTerminal::Message, [&](const QString& m) { messages << m; });
    // /dev/full opens for writing but every write fails, so the capture's first failure gives one
    // message and ends capturing.
    ASSERT_TRUE(rtty.StartCapture("/dev/full", &error));
    for (QChar c : QString("AB\rCD\rEF\r"))
        rtty.ReceiveChar(c);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Capture to /dev/full stopped: "));
    EXPECT_FALSE(rtty.Capturing());
}

TEST_F(DigitalTerminalTest, ClickToWorkPicksWordsFillsTheFieldsAndRoutesADoubleClickedCall)
{
    struct TPick {
        const char* line;
        int column;
        const char* word;
    };
    // Columns count from 1. In "cq dl1abc/p k", column 6 is '1' inside the call, which comes back
    // in upper case; column 3 is the space, which gives ""; column 13 is the final 'k'. Column 0,
    // and any column past the end, gives "".
    for (const TPick& p : {TPick{"cq dl1abc/p k", 6, "DL1ABC/P"}, TPick{"cq dl1abc/p k", 3, ""},
                           TPick{"cq dl1abc/p k", 13, "K"}, TPick{"cq", 0, ""}, TPick{"cq", 3, ""}})
        EXPECT_EQ(TDigitalTerminal::PickWord(p.line, p.column), p.word) << p.line << " @ " << p.column;

    TPskTerminal psk(engine, windows);
    std::vector<std::pair<int, TCallBandMode>> routed;
    psk.SetCallRouter([&](int origin, const TCallBandMode& call, int) { routed.emplace_back(origin, call); });
    psk.Name = "OLD";
    // A word that reads as a call fills Call and clears the old Name. Other words of two or more
    // letters fill Name.
    psk.WordClicked("DL1ABC");
    EXPECT_EQ(psk.Call, "DL1ABC");
    EXPECT_EQ(psk.Name, "");
    psk.WordClicked("HANS");
    EXPECT_EQ(psk.Call, "DL1ABC");
    EXPECT_EQ(psk.Name, "HANS");
    psk.WordClicked("K");
    EXPECT_EQ(psk.Name, "HANS") << "a one-letter word is no pick";

    psk.WordDoubleClicked("DL1ABC");
    EXPECT_TRUE(routed.empty()) << "click-to-work is off";
    psk.ClickToWork = true;
    // "AB" is not routed. With click-to-work on, each routed call carries the terminal's mode: 35
    // in the first mode and 36 after SetMode(1).
    psk.WordDoubleClicked("AB");
    psk.WordDoubleClicked("DL1ABC");
    psk.SetMode(1);
    psk.WordDoubleClicked("W1AW");
    ASSERT_EQ(routed.size(), 2u);
    EXPECT_EQ(routed[0].first, cmd::ShowDigitalTerminal);
    EXPECT_EQ(routed[0].second.Call, "DL1ABC");
    EXPECT_EQ(routed[0].second.FreqText, "0");
    EXPECT_EQ(routed[0].second.Mode, 35) << "PSK31";
    EXPECT_EQ(routed[1].second.Mode, 36) << "PSK63";
}

TEST_F(DigitalTerminalTest, TheRttyTerminalSetsFldigisModemCarrierAndSwitches)
{
    TRttyTerminal rtty(engine, windows);
    rtty.Show();
    // Each carrier sent is the mark plus half the shift: 2125 + 85 = 2210 before these parameters,
    // and 1275 + 425 = 1700 after.
    rtty.SetParameters(3, 9, 2);  // mark 1275, shift 850
    rtty.SetSwitches(true, true, false);
    Settle();
    EXPECT_EQ(fldigi.CallsOf("modem.set_by_name").front(), QVariantList{"RTTY"});
    const auto carriers = fldigi.CallsOf("modem.set_carrier");
    ASSERT_EQ(carriers.size(), 2u);
    EXPECT_EQ(carriers[0].value(0).toInt(), 2125 + 170 / 2) << "centred between mark and space";
    EXPECT_EQ(carriers[1].value(0).toInt(), 1275 + 850 / 2);
    // fldigi's bandwidth is not its RTTY shift, and an fldigi we did not start keeps its own shift and baud.
    EXPECT_TRUE(fldigi.CallsOf("modem.set_bandwidth").empty());
    EXPECT_TRUE(fldigi.CallsOf("main.run_macro").empty());
    EXPECT_FALSE(engine.CanSetRttyShiftAndBaud());
    EXPECT_EQ(fldigi.CallsOf("main.set_afc").back(), QVariantList{true});
    EXPECT_EQ(fldigi.CallsOf("main.set_squelch").back(), QVariantList{true});
    // fldigi's RTTY runs reversed, its mark the lower tone: REV up is fldigi reversed. Switches that did
    // not change are not sent.
    const auto reverses = fldigi.CallsOf("main.set_reverse");
    ASSERT_FALSE(reverses.empty());
    for (const QVariantList& r : reverses)
        EXPECT_EQ(r, QVariantList{true});
    rtty.SetSwitches(true, true, true);
    Settle();
    EXPECT_EQ(fldigi.CallsOf("main.set_reverse").back(), QVariantList{false});
    rtty.SetSwitches(true, true, false);
    Settle();

    // fldigi's own report moves the buttons: not reversed there is REV down here.
    fldigi.Answer("main.get_reverse", false);
    bool shown = false;
    QObject::connect(&rtty, &TRttyTerminal::SwitchesShown, [&] { shown = true; });
    EXPECT_TRUE(WaitUntil([&] { return shown; }));
    EXPECT_TRUE(rtty.Rev);
}

TEST_F(DigitalTerminalTest, APskTransmissionNeedsAnAudioFrequencyAbove100HzBeforeTheRadioIsKeyed)
{
    TPskTerminal psk(engine, windows);
    QStringList messages;
    QObject::connect(&psk, &TDigitalTerminal::Message, [&](const QString& m) { messages << m; });
    psk.Show();
    // 99 Hz is refused outright. 100 Hz is accepted as a frequency, but it is still too low to
    // transmit on.
    psk.FrequencyClicked(99);
    EXPECT_EQ(messages, QStringList{"Audio frequency must be between 100 Hz and 5000 Hz"});
    psk.FrequencyClicked(100);
    Settle();
    fldigi.Clear();
    messages.clear();

    // Each way of starting a transmission is refused at 100 Hz: the radio is never keyed, main.tx
    // is never called, and the queue is emptied.
    psk.TransmitText("CQ");
    psk.ToggleTx();
    psk.MacroClicked(1, false);
    Settle();
    EXPECT_EQ(messages.value(0), "Audio frequency must be greater than 100 Hz");
    EXPECT_EQ(keyer->reasons, 0);
    EXPECT_EQ(psk.State(), TDigitalTerminal::Receive);
    EXPECT_FALSE(fldigi.Methods().contains("main.tx"));
    EXPECT_EQ(psk.Queue(), "");

    // With the transmit frequency locked, a click moves only the receive frequency.
    psk.FrequencyClicked(1200);
    psk.ToggleTx();
    EXPECT_EQ(psk.TransmitFrequency(), 1200);
    psk.ToggleTx();
    psk.ToggleTx();
    // fldigi is told to lock its transmit frequency, so its carrier follows the receive click to
    // 900 while the terminal keeps 1200 for transmit.
    psk.SetLockTx(true);
    psk.FrequencyClicked(900);
    psk.ToggleTx();
    EXPECT_EQ(psk.ReceiveFrequency(), 900);
    EXPECT_EQ(psk.TransmitFrequency(), 1200);
    Settle();
    EXPECT_EQ(fldigi.CallsOf("main.set_lock").back(), QVariantList{true});
    EXPECT_EQ(fldigi.CallsOf("modem.set_carrier").back().value(0).toInt(), 900);

    // Program exit while transmitting: back to receive and PTT off.
    psk.Shutdown();
    Settle();
    EXPECT_EQ(keyer->reasons, 0);
    EXPECT_EQ(psk.State(), TDigitalTerminal::Receive);
    EXPECT_TRUE(fldigi.Methods().contains("main.abort"));
}

TEST_F(DigitalTerminalTest, TheEngineSaysWhyItCannotStartAndStopsOnlyAnFldigiItStarted)
{
    // Ours was found running: stopping sends it back to receive and leaves it running.
    engine.Stop();
    Settle();
    EXPECT_TRUE(fldigi.Methods().contains("main.rx"));
    EXPECT_FALSE(fldigi.Methods().contains("fldigi.terminate"));
    EXPECT_FALSE(engine.Running());

    // Nothing answers and there is no program to start.
    fldigi.Close();
    TFldigiEngine lost;
    TFldigiEngine::TConfig config = engine.Config();
    lost.SetConfig(config);
    QStringList errors;
    QObject::connect(&lost, &IDigitalEngine::Error, [&](const QString& e) { errors << e; });
    // No fldigi answers, so the engine tries to start the program. That program does not exist,
    // and the engine reports it by name within the 5000 ms wait.
    lost.Start();
    ASSERT_TRUE(WaitUntil([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_TRUE(errors[0].startsWith("no-such-digital-engine was not found. Install the fldigi package"))
        << errors[0].toStdString();
    EXPECT_FALSE(lost.Running());
    QString why;
    EXPECT_FALSE(lost.Available(&why));
}

}  // namespace
}  // namespace vexta
