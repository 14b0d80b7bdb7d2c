// The keying thread: text keyed tick by tick from its queue, abort within one tick (also when new text
// follows at once), the lead-in, the iambic paddles on a fake printer port, and the real thread on its
// clock.
#include "station/KeyerThread.h"
#include "core/KeyingLinks.h"
#include "tests/station/KeyingTestSupport.h"
#include "tests/station/PtySimulator.h"
#include "tests/station/StationTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <fcntl.h>
#include <unistd.h>

namespace vexta {
namespace {

using namespace test;
using TLine = TKeyerThread::TLine;
constexpr int kThreadCw = IKeyerLink::kPttCw, kThreadLeadIn = IKeyerLink::kPttLeadIn;

struct KeyerThreadTest : ::testing::Test {
    void SetUp() override
    {
        fd = ::open(sim.SlavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        engine.SetLines({TLine::Serial, fd}, {TLine::Serial, fd});
    }
    void TearDown() override { ::close(fd); }
    // The text as the keyer queues it: elements, then its PTT reason.
    void Send(const QString& text, int leadIn = 0)
    {
        engine.QueueText(text, leadIn);
        ptt.SetPttFlag(kThreadCw, true);
    }

    TPtySimulator sim;
    TRecordingLines lines;
    TPttRecord ptt;
    TKeyerThread engine{ptt};
    int fd = -1;
};

TEST_F(KeyerThreadTest, TextKeysItsElementsOnTheLineAndDropsPttWhenItEnds)
{
    Send("AT");
    const QString expected = Timeline(MorseElements("AT"));
    EXPECT_TRUE(engine.IsBusy());
    EXPECT_EQ(TickKey(engine, int(expected.size())), expected);
    EXPECT_EQ(ptt.Reasons(), kThreadCw);  // still keying the last gap
    EXPECT_EQ(TickKey(engine, 3), "___");
    EXPECT_FALSE(engine.IsBusy());
    EXPECT_EQ(ptt.Reasons(), 0);
    // DTR keyed on the port: down for each element, up after it.
    int downs = 0;
    for (const auto& [device, line, on] : lines.Sets())
        downs += device == sim.SlavePath() && line == TControlLine::Dtr && on;
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(lines.Last(sim.SlavePath(), TControlLine::Dtr), false);
}

TEST_F(KeyerThreadTest, AnAbortReleasesTheKeyOnTheNextTickAndEmptiesTheQueue)
{
    Send("TTTT");
    EXPECT_EQ(TickKey(engine, 2), "##");  // inside the first dash
    engine.Abort();
    EXPECT_EQ(TickKey(engine, 1), "_");
    EXPECT_FALSE(engine.IsBusy());
    EXPECT_EQ(ptt.Reasons(), 0);
    EXPECT_EQ(TickKey(engine, 12), "____________");
}

TEST_F(KeyerThreadTest, TextQueuedRightAfterAnAbortIsKeptAndTheOldTextIsNot)
{
    Send("TTTT");
    TickKey(engine, 2);
    engine.Abort();
    Send("E");  // within the same tick
    EXPECT_EQ(TickKey(engine, 1), "_");
    EXPECT_EQ(ptt.Reasons(), kThreadCw);  // the new text keeps its PTT
    EXPECT_EQ(TickKey(engine, 6), "#_____");
    EXPECT_EQ(ptt.Reasons(), 0);
}

TEST_F(KeyerThreadTest, TheLeadInHoldsTheFirstElementThenClearsItsReason)
{
    ptt.SetPttFlag(kThreadLeadIn, true);
    QElapsedTimer clock;
    clock.start();
    Send("E", 30);
    while (!engine.KeyDown() && clock.elapsed() < 3000) {
        engine.Tick();
        if (!engine.KeyDown()) {
            EXPECT_TRUE(ptt.Reasons() & kThreadLeadIn);
        }
        ::usleep(2000);
    }
    EXPECT_GE(clock.elapsed(), 30);
    EXPECT_EQ(ptt.Reasons(), kThreadCw);
}

TEST_F(KeyerThreadTest, PaddlesKeyDotsDashesAlternationAndMemories)
{
    TFakeLpt lpt;
    engine.SetPaddlePort(1);
    struct TCase {
        const char* what;
        bool dot, dash;
        int ticks;
        const char* keyed;
    } held[] = {
        {"dot paddle held", true, false, 6, "#_#_#_"},
        {"dash paddle held", false, true, 8, "###_###_"},
        {"both squeezed alternate", true, true, 12, "#_###_#_###_"},
    };
    for (const TCase& c : held) {
        lpt.Paddles(c.dot, c.dash);
        EXPECT_EQ(TickKey(engine, c.ticks), QString::fromLatin1(c.keyed)) << c.what;
        lpt.Paddles(false, false);
        TickKey(engine, 8);  // let the elements in memory run out
        EXPECT_EQ(TickKey(engine, 2), "__") << c.what;
    }

    // A dash touched during a dot is remembered and follows it.
    lpt.Paddles(true, false);
    EXPECT_EQ(TickKey(engine, 1), "#");
    lpt.Paddles(false, true);
    EXPECT_EQ(TickKey(engine, 1), "_");
    lpt.Paddles(false, false);
    EXPECT_EQ(TickKey(engine, 6), "###___");
}

TEST_F(KeyerThreadTest, APaddleBreaksIntoTextWithinOneTickAndPttDropsWhenItRests)
{
    TFakeLpt lpt;
    engine.SetPaddlePort(1);
    Send("TTTTTT");
    EXPECT_EQ(TickKey(engine, 7), "###___#");  // T, then the second T begins
    lpt.Paddles(true, false);
    EXPECT_EQ(TickKey(engine, 3), "#_#");  // the paddle's dots from here on
    lpt.Paddles(false, false);
    EXPECT_EQ(ptt.Reasons(), kThreadCw);
    EXPECT_EQ(TickKey(engine, 6), "______");  // the text is gone
    EXPECT_EQ(ptt.Reasons(), 0);
    EXPECT_FALSE(engine.IsBusy());
}

TEST_F(KeyerThreadTest, WithoutAPaddlePortOnlyTheQueueMovesTheKey)
{
    TFakeLpt lpt;
    lpt.Paddles(true, true);
    EXPECT_EQ(TickKey(engine, 4), "____");
    EXPECT_TRUE(lpt.writes.empty());
}

TEST_F(KeyerThreadTest, APrinterPortKeysBitThreeAndLeavesTheOtherBits)
{
    TFakeLpt lpt;
    lpt.control = 0x07;
    engine.SetLines({TLine::Printer, 1}, {TLine::Printer, 1});
    engine.DrivePtt(true);
    EXPECT_EQ(lpt.control, 0x0F);  // (register AND 03) OR 0D: PTT on, key up
    Send("E");
    TickKey(engine, 1);
    EXPECT_EQ(lpt.control, 0x07);  // bit 3 clear: key down, PTT kept
    TickKey(engine, 1);
    EXPECT_EQ(lpt.control, 0x0F);
    engine.DrivePtt(false);
    EXPECT_EQ(lpt.control, 0x0B);  // (register AND 03) OR 08
}

TEST_F(KeyerThreadTest, TheThreadKeysOnItsOwnClockAndLetsGoOfALineBeforeItChanges)
{
    engine.Start(63, false);
    Send("EEE");
    EXPECT_TRUE(WaitUntil([&] { return !engine.IsBusy(); }, 5000));
    EXPECT_EQ(ptt.Reasons(), 0);
    // Lines changed while it keys: each change returns only once the thread holds the new ones.
    Send("TTTTTTTT");
    for (int i = 0; i < 50; ++i)
        engine.SetLines(i % 2 ? TLine{} : TLine{TLine::Serial, fd}, {});
    engine.Abort();
    EXPECT_TRUE(WaitUntil([&] { return !engine.IsBusy() && !engine.KeyDown(); }, 5000));
    engine.Stop();
    EXPECT_FALSE(engine.Running());
}

}  // namespace
}  // namespace vexta
