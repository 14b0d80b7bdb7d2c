// A radio link against simulated radios on pseudo-terminals and LAN units on loopback: polling, reports,
// the 15 s silence rule, the open messages, a lost port, the link port and the control lines.
#include "station/LanUnits.h"
#include "station/PortRegistry.h"
#include "station/RadioLink.h"
#include "station/SerialDevice.h"
#include "tests/station/CatTestSupport.h"
#include "tests/station/PtySimulator.h"
#include "tests/station/StationTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vexta {
namespace {

using namespace test;

constexpr int kKenwood = 2, kFt990 = 10;
const QByteArray kIfReply = "IF00014195000" + QByteArray(16, '0') + "20" + QByteArray(6, '0') + ";";

struct RadioLinkTest : ::testing::Test {
    void SetUp() override { AppRunning = true; }
    void TearDown() override { AppRunning = false; }

    // A link ticked by hand whose reports and messages are recorded.
    std::unique_ptr<TRadioLink> MakeLink(int n = 1)
    {
        auto link = std::make_unique<TRadioLink>(n);
        link->SetManualTicks(true);
        link->SetReportSink([this](const TRadioData& d) { reports.push_back(d); });
        QObject::connect(link.get(), &TRadioLink::Message, [this](const QString& m) { messages << m; });
        return link;
    }
    // Ticks until the link has sent its first poll (the 5 s hold).
    void TicksThroughHold(TRadioLink& link)
    {
        for (int i = 0; i < TRadioLink::kInitialHold; ++i)
            link.Tick();
    }

    std::vector<TRadioData> reports;
    QStringList messages;
};

TEST_F(RadioLinkTest, PollsAfterTheHoldReportsEachReadingAndFallsSilentAfter15Seconds)
{
    TPtySimulator radio;
    radio.PlugInto(3);
    radio.Answer("IF;", kIfReply);
    ConfigureRadio(1, kKenwood, 3);
    auto link = MakeLink();
    link->Init();
    EXPECT_TRUE(link->TimerRunning());
    for (int i = 0; i < TRadioLink::kInitialHold - 1; ++i)
        link->Tick();
    Settle(50);
    EXPECT_TRUE(radio.Received().isEmpty());  // nothing in the first 5 s
    link->Tick();
    ASSERT_TRUE(radio.WaitForBytes(3));
    EXPECT_EQ(radio.Received(), "IF;");
    EXPECT_EQ(link->Lamp(), TLamp::Red);  // a red lamp stays red until a reading comes
    ASSERT_TRUE(WaitUntil([&] { return link->Data().Connected; }));
    EXPECT_TRUE(reports.empty());
    link->Tick();  // the reading goes out on the next tick
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].RadioNumber, 1);
    EXPECT_EQ(reports[0].FreqHz, "00014195000");
    EXPECT_EQ(reports[0].DisplayFreq, "14195.0");
    EXPECT_EQ(reports[0].Mode, 6);
    EXPECT_EQ(link->Lamp(), TLamp::Lime);

    // The radio stops answering: 15 s after the last reading it is reported silent, then every 15 s.
    radio.handler = [](QByteArray& pending) {
        pending.clear();
        return QByteArray();
    };
    int ticks = 0;
    while (reports.size() == 1 && ticks < 100) {
        link->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, TRadioLink::kSilenceTicks);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[1].Connected);
    EXPECT_EQ(reports[1].FreqHz, "0");
    EXPECT_EQ(reports[1].Band, 0);
    EXPECT_EQ(link->Lamp(), TLamp::Red);
    // The countdown starts again after the silent tick itself.
    for (int i = 0; i <= TRadioLink::kSilenceTicks; ++i)
        link->Tick();
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(RadioLinkTest, PollsAtTheIntervalTheBoxSaysWhileTheRadioAnswers)
{
    // "Poll Every n Seconds": one poll each n seconds (16 ticks of 250 ms hold 4 seconds), answered
    // or not; 0 polls on every other tick.
    const struct {
        int seconds, polls;
    } cases[] = {{1, 4}, {2, 2}, {0, 8}};
    for (const auto& c : cases) {
        TPtySimulator radio;
        radio.PlugInto(3);
        radio.Answer("IF;", kIfReply);
        ConfigureRadio(1, kKenwood, 3, [&](TRadioSettings& s) { s.Polling = c.seconds; });
        auto link = MakeLink();
        link->Init();
        TicksThroughHold(*link);
        ASSERT_TRUE(radio.WaitForBytes(3));
        Settle(50);
        radio.ClearReceived();
        for (int i = 0; i < 16; ++i) {
            link->Tick();
            Settle(20);  // the reply comes back between ticks
        }
        EXPECT_EQ(radio.Received().count("IF;"), c.polls) << c.seconds << " s";
        EXPECT_TRUE(link->Data().Connected);
        link->CloseRadio();
    }
}

TEST_F(RadioLinkTest, TuningWritesModeThenFrequencyAndRestoresThePreviousValues)
{
    TPtySimulator radio;
    radio.PlugInto(2);
    radio.Answer("IF;", kIfReply);
    ConfigureRadio(1, kKenwood, 2);
    auto link = MakeLink();
    link->OpenRadio();
    link->PollRadio();
    ASSERT_TRUE(WaitUntil([&] { return link->Data().Connected; }));
    radio.ClearReceived();

    link->SetFrequency(link->Data().FreqHz, 6);  // the frequency it is on: no previous value yet
    link->RestorePrevious();                     // nothing to go back to: nothing tunes to 0 Hz
    link->SetFrequency("07050000", 1);
    link->RestorePrevious();
    link->SetTransmit(true);
    const QByteArray expected = "MD2;FA00014195000;MD3;FA00007050000;MD2;FA00014195000;TX;";
    ASSERT_TRUE(radio.WaitForBytes(expected.size()));
    EXPECT_EQ(radio.Received(), expected);
}

TEST_F(RadioLinkTest, ThePortMessagesAndWhichSettingSurvivesThem)
{
    // Start: an adapter that is not plugged in keeps its setting.
    ConfigureRadio(1, kKenwood, 5);
    auto link = MakeLink();
    link->Init();
    EXPECT_EQ(messages, QStringList{"Radio 1: COM 5 does not exist"});
    EXPECT_EQ(TRadioSettings::Load(1).Port, 5);

    // A choice the operator applies falls back to "Disable" and is saved.
    messages.clear();
    link->OpenRadio();
    EXPECT_EQ(messages, QStringList{"Radio 1: COM 5 does not exist"});
    EXPECT_EQ(TRadioSettings::Load(1).Port, 0);

    // In use by another part of the program, named from the registry.
    TPtySimulator sim;
    sim.PlugInto(6);
    TSerialDevice rotor;
    ASSERT_EQ(rotor.Open(6, {}), TOpenResult::Opened);
    PortRegistry().AssignPort(6, "Rotor #2");
    ConfigureRadio(1, kKenwood, 6);
    messages.clear();
    link->OpenRadio();
    EXPECT_EQ(messages, QStringList{"Radio 1: COM 6 in use by Rotor #2"});
    EXPECT_EQ(TRadioSettings::Load(1).Port, 0);

    // Locked by another program: the registry knows nobody.
    PortRegistry().AssignPort(6, QString());
    ConfigureRadio(1, kKenwood, 6);
    messages.clear();
    link->OpenRadio();
    EXPECT_EQ(messages, QStringList{"Radio 1: COM 6 in use by another program"});

    // Free again: the link opens it and records itself.
    rotor.Close();
    ConfigureRadio(1, kKenwood, 6);
    messages.clear();
    link->OpenRadio();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(link->RadioPortOpen());
    EXPECT_EQ(PortRegistry().PortOwner(6), "Radio 1");
}

TEST_F(RadioLinkTest, APortThatVanishesIsReportedOnceAndOpenedAgainWhenItReturns)
{
    QTemporaryDir dir;
    const QString device = dir.filePath("ttyRadio");
    auto first = std::make_unique<TPtySimulator>();
    ASSERT_TRUE(QFile::link(first->SlavePath(), device));
    PortRegistry().SetDevicePath(4, device);
    ConfigureRadio(1, kKenwood, 4, [](TRadioSettings& s) { s.Polling = 0; });
    auto link = MakeLink();
    link->Init();
    ASSERT_TRUE(link->RadioPortOpen());

    first->Unplug();
    QFile::remove(device);
    ASSERT_TRUE(WaitUntil([&] { return !messages.isEmpty(); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Radio 1: COM 4 (" + device + ") was lost")) << messages[0].toStdString();
    for (int i = 0; i < 40; ++i)
        link->Tick();  // ticks go on without the port, and without further messages
    Settle(50);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(TRadioSettings::Load(1).Port, 4);

    TPtySimulator second;
    second.Answer("IF;", kIfReply);
    ASSERT_TRUE(QFile::link(second.SlavePath(), device));
    ASSERT_TRUE(WaitUntil([&] {
        link->Tick();
        return link->Data().Connected;
    }));
    EXPECT_EQ(messages.size(), 1);
}

// A status record of a Yaesu binary radio: the frequency in tens of Hz at byte 2 (1-based), a mode byte.
QByteArray YaesuRecord(int size, int tensOfHz, quint8 mode)
{
    QByteArray record(size, '\0');
    record[1] = char(tensOfHz >> 16);
    record[2] = char(tensOfHz >> 8);
    record[3] = char(tensOfHz);
    record[7] = char(mode);
    return record;
}

TEST_F(RadioLinkTest, FixedLengthFramesAreReadAtEachRadiosLengthAndAFrameOutOfStepIsDropped)
{
    TPtySimulator radio;
    radio.PlugInto(1);
    ConfigureRadio(1, kFt990, 1, [](TRadioSettings& s) { s.Polling = 0; });
    auto link = MakeLink();
    link->Init();
    TicksThroughHold(*link);
    const QByteArray poll = Hex("0000000210");
    ASSERT_TRUE(radio.WaitForBytes(5));

    // The FT-990's 32 bytes in two pieces: the poll falling due between them does not cut the frame.
    const QByteArray frame = YaesuRecord(32, 705000, 0x00) + QByteArray();
    radio.Send(frame.left(20));
    link->Tick();
    radio.Send(frame.mid(20));
    ASSERT_TRUE(WaitUntil([&] { return link->Data().Connected; }));
    EXPECT_EQ(link->Data().FreqHz, "7050000");
    EXPECT_EQ(link->Data().Mode, 5);
    link->Tick();
    ASSERT_EQ(reports.size(), 1u);

    // Two replies back to back are two readings; the second one stands.
    radio.Send(YaesuRecord(32, 1419500, 0x01) + YaesuRecord(32, 2107400, 0x02));
    ASSERT_TRUE(WaitUntil([&] { return link->Data().FreqHz == "21074000"; }));
    EXPECT_EQ(link->Data().Mode, 1);

    // A frame out of step (its frequency field holds 0): nothing of it or of the bytes following it is
    // read, and no 0 Hz reading goes out; after a quiet spell the next reply reads again.
    reports.clear();
    radio.Send(YaesuRecord(32, 0, 0x00) + YaesuRecord(32, 1419500, 0x01).left(16));
    Settle(TRadioLink::kFrameGapMs + 50);
    link->Tick();
    EXPECT_TRUE(reports.empty() || reports.back().FreqHz != "0") << "a reading of 0 Hz was passed on";
    EXPECT_EQ(link->Data().FreqHz, "21074000");
    radio.Send(YaesuRecord(32, 1419500, 0x01));
    ASSERT_TRUE(WaitUntil([&] { return link->Data().FreqHz == "14195000"; }));

    // A frame cut short is dropped once the bytes stop, and the radio is asked again.
    radio.ClearReceived();
    radio.Send(frame.left(10));
    Settle(TRadioLink::kFrameGapMs + 50);
    for (int i = 0; i < 4; ++i)
        link->Tick();
    ASSERT_TRUE(radio.WaitForBytes(5));
    EXPECT_EQ(radio.Received().left(5), poll);
    radio.Send(YaesuRecord(32, 705000, 0x00));
    ASSERT_TRUE(WaitUntil([&] { return link->Data().FreqHz == "7050000"; }));
}

TEST_F(RadioLinkTest, EachYaesuModelIsFramedAtTheLengthItSends)
{
    // FT-1000D and FT-1000MP send 16 bytes, FT-840 and FT-890 19, FT-920 28: after two replies the
    // second must be read whole, not from bytes left over by the first.
    const struct {
        int model, length;
        int hzAt;
    } models[] = {{11, 16, 2}, {12, 16, 2}, {5, 19, 3}, {7, 19, 3}, {9, 28, 2}};
    for (const auto& m : models) {
        TPtySimulator radio;
        radio.PlugInto(2);
        ConfigureRadio(1, m.model, 2, [](TRadioSettings& s) { s.Polling = 0; });
        auto link = MakeLink();
        link->Init();
        auto record = [&](int hz) {
            QByteArray r(m.length, '\0');
            const int value = m.model == 12 ? (hz / 10) << 4 : m.model == 9 ? hz : hz / 10;
            const int bytes = m.model == 12 || m.model == 9 ? 4 : 3;
            for (int i = 0; i < bytes; ++i)
                r[m.hzAt - 1 + i] = char(value >> (8 * (bytes - 1 - i)));
            r[7] = char(0x01);
            return r;
        };
        radio.Send(record(7050000) + record(14195000));
        ASSERT_TRUE(WaitUntil([&] { return link->Data().FreqHz == "14195000"; })) << "model " << m.model;
        link->CloseRadio();
    }
}

TEST_F(RadioLinkTest, TheLinkPortSharesTheRadioAndHoldsThePolls)
{
    TPtySimulator radio, other;
    radio.PlugInto(1);
    other.PlugInto(2);
    radio.Answer("IF;", kIfReply);
    ConfigureRadio(1, kKenwood, 1, [](TRadioSettings& s) { s.VPort = 2; });
    auto link = MakeLink();
    link->Init();
    other.Send("IF;");  // the other program asks the radio
    ASSERT_TRUE(radio.WaitForBytes(3));
    ASSERT_TRUE(other.WaitForBytes(kIfReply.size()));
    EXPECT_EQ(other.Received(), kIfReply);  // the reply reaches the other program
    link->Tick();
    ASSERT_EQ(reports.size(), 1u);  // and is read by us as well
    EXPECT_EQ(link->Lamp(), TLamp::Aqua);
    radio.ClearReceived();
    for (int i = 0; i < TRadioLink::kLinkHold - 2; ++i)
        link->Tick();
    Settle(50);
    EXPECT_TRUE(radio.Received().isEmpty());  // no poll of our own while the other program talks
}

TEST_F(RadioLinkTest, ControlLinesFollowTheirSettingAndTheKeyerOnlyOnAuto)
{
    TPtySimulator radio1, radio9;
    radio1.PlugInto(2);
    radio9.PlugInto(9);
    {
        // A pseudo-terminal has no control lines: the open succeeds all the same.
        ConfigureRadio(1, kKenwood, 2, [](TRadioSettings& s) { s.Dtr = 2; });
        auto link = MakeLink();
        link->OpenRadio();
        EXPECT_TRUE(link->RadioPortOpen());
        EXPECT_TRUE(messages.isEmpty());
    }
    TRecordingLines lines;
    ConfigureRadio(1, kKenwood, 2, [](TRadioSettings& s) {
        s.Dtr = 2;
        s.Rts = 1;
    });
    auto link = MakeLink();
    link->OpenRadio();
    using L = TControlLine;
    ASSERT_EQ(lines.sets.size(), 2u);
    EXPECT_EQ(lines.sets[0], std::make_tuple(radio1.SlavePath(), L::Dtr, true));
    EXPECT_EQ(lines.sets[1], std::make_tuple(radio1.SlavePath(), L::Rts, false));
    link->SetDtr(false);  // taken by hand: the keyer leaves it alone
    EXPECT_EQ(lines.sets.size(), 2u);

    ConfigureRadio(1, kKenwood, 2);
    link->OpenRadio();
    link->SetDtr(true);
    link->SetRts(true);
    ASSERT_EQ(lines.sets.size(), 4u);
    EXPECT_EQ(lines.sets[3], std::make_tuple(radio1.SlavePath(), L::Rts, true));

    ConfigureRadio(2, kKenwood, 9);
    auto high = MakeLink(2);
    high->OpenRadio();
    ASSERT_TRUE(high->RadioPortOpen());
    high->SetDtr(true);  // Com 9 and up: nothing
    EXPECT_EQ(lines.sets.size(), 4u);
}

TEST_F(RadioLinkTest, ALanUnitIsReachedAtItsAddressWithItsKeyerSocket)
{
    QTcpServer radioServer, keyerServer;
    ASSERT_TRUE(radioServer.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(keyerServer.listen(QHostAddress::LocalHost, 0));
    TLanUnits units;
    units.RadioBase = "127.0.0.0";  // unit 1 is then 127.0.0.1
    units.RadioPort = radioServer.serverPort();
    units.KeyerPort = keyerServer.serverPort();
    ASSERT_TRUE(units.Save());
    EXPECT_EQ(TLanUnits().RadioAddress(15), "192.168.0.159");  // the factory addresses
    EXPECT_EQ(TLanUnits().RadioAddress(0), "192.168.0.144");

    ConfigureRadio(1, kKenwood, TRadioSettings::kLanEntry, [](TRadioSettings& s) { s.Unit = 1; });
    auto link = MakeLink();
    link->Init();
    ASSERT_TRUE(WaitUntil([&] { return radioServer.hasPendingConnections() && keyerServer.hasPendingConnections(); }));
    QTcpSocket* unit = radioServer.nextPendingConnection();
    QTcpSocket* keyer = keyerServer.nextPendingConnection();
    ASSERT_TRUE(WaitUntil([&] { return link->RadioPortOpen(); }));
    TicksThroughHold(*link);
    ASSERT_TRUE(WaitUntil([&] { return unit->bytesAvailable() >= 3; }));
    EXPECT_EQ(unit->readAll(), "IF;");
    unit->write(kIfReply);
    ASSERT_TRUE(WaitUntil([&] { return link->Data().Connected; }));
    link->SendKeyerBytes("CQ");
    ASSERT_TRUE(WaitUntil([&] { return keyer->bytesAvailable() >= 2; }));
    EXPECT_EQ(keyer->readAll(), "CQ");
}

}  // namespace
}  // namespace vexta
