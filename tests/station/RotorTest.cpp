// The rotators: each type's commands and read-backs, the band offsets both ways, the Demo rotor's turn,
// a rotor polled over a pseudo-terminal, the port messages and the LAN unit addresses.
#include "core/Bands.h"
#include "station/LanUnits.h"
#include "station/PortRegistry.h"
#include "station/RotorUnit.h"
#include "station/rotors/RotorProtocol.h"
#include "tests/station/CatTestSupport.h"
#include "tests/station/PtySimulator.h"
#include "tests/station/StationTestSupport.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace vexta {
namespace {

using namespace test;

TEST(RotorTypes, HeadingCommands)
{
    const struct {
        int type, heading;
        QByteArray bytes;
    } cases[] = {
        {rtBigBoy, 90, Hex("02") + "AG90\r"},  // the Prosistel protocol
        {rtCorvaneTornel, 5, "5\r"},
        {rtM2_2800, 359, "A359\r"},
        {rtDcu1, 5, "AP1005;AM1;"},
        {rtRotorEz, 270, "AP1270;AM1;"},
        {rtGreenHeron, 45, "AP1045;AM1;"},
        {rtSartek, 0, Hex("50010D 50010D")},    // limited to 2 degrees: 2 x 255 / 360 = 1
        {rtSartek, 359, Hex("50FD0D 50FD0D")},  // limited to 358: 253
        {rtSartek, 180, Hex("507F0D 507F0D")},
        {rtYaesu, 7, "M007\r"},
        {rtTicRing, 0, Hex("FF00B4EE")},
        {rtTicRing, 200, Hex("FF0014EE")},
        // 13 bytes: azimuth 90 + 360 and elevation 0 + 360, one step per degree, then "/" and the end.
        {rtAlfaSpid, 90, "W0450" + Hex("01") + "0360" + Hex("01") + "/ "},
        {rtAlfaSpid, 359, "W0719" + Hex("01") + "0360" + Hex("01") + "/ "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRotorProtocol(c.type)->Command(c.heading), c.bytes) << c.type << " " << c.heading;
}

TEST(RotorTypes, PollsAndWhetherTheyStartAFreshReply)
{
    EXPECT_EQ(MakeRotorProtocol(rtBigBoy)->Poll(false), Hex("02") + "A?\r");
    EXPECT_EQ(MakeRotorProtocol(rtBigBoy)->Poll(true), Hex("02") + "A?\r");
    EXPECT_FALSE(MakeRotorProtocol(rtBigBoy)->ClearBeforePoll());
    EXPECT_EQ(MakeRotorProtocol(rtCorvaneTornel)->Poll(false), "");
    EXPECT_EQ(MakeRotorProtocol(rtM2_2800)->Poll(false), "A\r");
    EXPECT_EQ(MakeRotorProtocol(rtDcu1)->Poll(true), "AI1;");
    EXPECT_EQ(MakeRotorProtocol(rtGreenHeron)->Poll(true), "AI1;");
    EXPECT_EQ(MakeRotorProtocol(rtYaesu)->Poll(true), "C\r");
    EXPECT_EQ(MakeRotorProtocol(rtTicRing)->Poll(true), Hex("CC"));
    EXPECT_EQ(MakeRotorProtocol(rtAlfaSpid)->Poll(true), "W0000000000" + Hex("1F20"));
    EXPECT_TRUE(MakeRotorProtocol(rtSartek)->ClearBeforePoll());
    EXPECT_EQ(MakeRotorProtocol(rtNone), nullptr);
    EXPECT_EQ(MakeRotorProtocol(rtDemo), nullptr);
}

// The heading the bytes give, fed one by one; nullopt when no reply completes.
std::optional<int> ReadBack(int type, const QByteArray& bytes)
{
    auto protocol = MakeRotorProtocol(type);
    QByteArray buffer;
    std::optional<int> heading;
    for (char b : bytes) {
        if (auto h = protocol->Receive(b, buffer))
            heading = h;
    }
    return heading;
}

TEST(RotorTypes, ReadBacks)
{
    const struct {
        int type;
        QByteArray reply;
        std::optional<int> heading;
    } cases[] = {
        {rtBigBoy, "250\r", 0},  // 250 + 110 = 360
        {rtBigBoy, "10\r", 120},
        {rtBigBoy, "x\r", -1},
        {rtCorvaneTornel, "A=  123.6\r", 124},
        {rtM2_2800, "AZ=045.2 S\r", 45},
        {rtM2_2800, "B=045\r", std::nullopt},
        {rtM2_2800, "A=1.2.3\r", 999},
        {rtDcu1, "\n271\r", 271},
        {rtRotorEz, ";087", 87},
        {rtRotorEz, ";0x7", 0},
        {rtSartek, "33\r", 33},
        {rtYaesu, "+0123\r", 123},
        {rtYaesu, "AZ=123\r\n", 123},           // the GS-232B
        {rtYaesu, "AZ=045  EL=010\r\n", 45},
        {rtYaesu, "AZ\r", -1},
        {rtGreenHeron, "1090;", 90},
        {rtGreenHeron, "45;", 45},
        // Every form the controllers of the DCU command set give: the DCU-2, DCU-3 and ERC "090;", the
        // RotorEZ ";090", the RT-21 with a tenth, padded or not.
        {rtDcu1, "090;", 90},
        {rtDcu1, ";090", 90},
        {rtRotorEz, "090;", 90},
        {rtGreenHeron, "090.0;", 90},
        {rtGreenHeron, " 89.6;", 90},
        {rtGreenHeron, "359.4;", 359},
        {rtGreenHeron, ";271", 271},
        {rtDcu1, "?>;", std::nullopt},
        // M2's RC2800, ended by CR or LF; its error report is no heading.
        {rtM2_2800, "A=90.0 S=9 S\n", 90},
        {rtM2_2800, "A P= 100.4 S=9 MV\r", 100},
        {rtM2_2800, "A ERR=5\r", std::nullopt},
        // The Prosistel answer to "A?" (STX first), and its answer to a command.
        {rtBigBoy, Hex("02") + "A,?,290,R\r", 290},
        {rtBigBoy, Hex("02") + "A,?,005,B\r", 5},
        {rtBigBoy, Hex("02") + "A,G,R\r", std::nullopt},
        // TicRing: the count from south, (c + 180) mod 360, never 360.
        {rtTicRing, Hex("0000"), 180},
        {rtTicRing, Hex("1068"), 0},    // c = 128 + 52 = 180
        {rtTicRing, Hex("2014"), 86},   // c = 256 + 10 = 266
        {rtAlfaSpid, "W" + Hex("04 05 00 00 01 00 00 00 00 01") + " ", 90},
        {rtAlfaSpid, "W" + Hex("04 05 00 05 0A 03 06 00 00 0A") + " ", 90},  // the MD-01 at 0.1 degree
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadBack(c.type, c.reply), c.heading) << c.type << " " << c.reply.toHex().toStdString();
}

struct RotorUnitTest : ::testing::Test {
    void SetUp() override { AppRunning = true; }
    void TearDown() override { AppRunning = false; }
    void Configure(int n, int type, int port, std::function<void(TRotorSettings&)> more = {})
    {
        TRotorSettings s = TRotorSettings::Load(n);
        s.Offsets = {};  // no offset left by an earlier test of the same process
        s.Type = type;
        s.Port = port;
        s.Baud = 4;
        s.DataBits = 1;
        if (more)
            more(s);
        s.Save(n);
    }
    std::unique_ptr<TRotorUnit> Make(int n = 1)
    {
        auto unit = std::make_unique<TRotorUnit>(n);
        unit->SetManualTicks(true);
        QObject::connect(unit.get(), &TRotorUnit::Message, [this](const QString& m) { messages << m; });
        return unit;
    }
    QStringList messages;
};

TEST_F(RotorUnitTest, OffsetsAreAddedWhenCommandingAndTakenOffWhenReadingBack)
{
    TPtySimulator rotor;
    rotor.PlugInto(2);
    Configure(1, rtYaesu, 2, [](TRotorSettings& s) {
        s.Offsets[RotorBandIndex(bc20m)] = 90;
        s.Offsets[RotorBandIndex(bc40m)] = -90;
    });
    auto unit = Make();
    unit->LoadRotor();
    unit->SendHeading(90, bc20m);
    unit->SendHeading(300, bc20m);
    unit->SendHeading(10, bc40m);
    unit->SendHeading(10, bc60m);  // a band outside the rotor list adds nothing
    ASSERT_TRUE(rotor.WaitForBytes(20));
    EXPECT_EQ(rotor.Received(), "M180\rM030\rM280\rM010\r");

    // Polled every 2 s; the reply is the rotor's own heading, shown as commanded for each band.
    rotor.ClearReceived();
    rotor.Answer("C\r", "+0180\r");
    for (int i = 0; i <= TRotorUnit::kPollTicks; ++i)
        unit->Tick();
    ASSERT_TRUE(WaitUntil([&] { return unit->HeadingShown(); }));
    EXPECT_EQ(rotor.Received(), "C\r");
    EXPECT_EQ(unit->CurrentHeading(), 180);
    EXPECT_EQ(unit->HeadingForBand(bc20m), "90");
    EXPECT_EQ(unit->HeadingForBand(bc40m), "270");
    EXPECT_EQ(unit->HeadingForBand(bc80m), "180");

    // A heading that is not reported again expires after 30 s.
    rotor.handler = [](QByteArray& pending) {
        pending.clear();
        return QByteArray();
    };
    for (int i = 0; i <= TRotorUnit::kFreshTicks + 20; ++i)
        unit->Tick();
    EXPECT_FALSE(unit->HeadingShown());
    EXPECT_EQ(unit->HeadingForBand(bc20m), "");
}

TEST_F(RotorUnitTest, TheDemoRotorTurnsThroughNorthOneDegreeAtATime)
{
    Configure(3, rtDemo, 0);
    auto unit = Make(3);
    unit->LoadRotor();
    EXPECT_EQ(unit->HeadingForBand(bc20m), "0");
    unit->SendHeading(90, bc20m);
    EXPECT_EQ(unit->TimerInterval(), 100);
    for (int i = 0; i < 90; ++i)
        unit->Tick();
    EXPECT_EQ(unit->CurrentHeading(), 90);
    unit->SendHeading(270, bc20m);
    std::vector<int> seen;
    for (int i = 0; i < 200 && unit->DemoPosition() != unit->DemoTarget(); ++i) {
        unit->Tick();
        seen.push_back(unit->CurrentHeading());
    }
    EXPECT_EQ(unit->CurrentHeading(), 270);
    EXPECT_EQ(seen.size(), 180u);  // one degree per tick, back through 0
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), 180), seen.end());
    for (int h : seen)
        EXPECT_TRUE(h >= 0 && h <= 359);
    unit->Tick();
    EXPECT_EQ(unit->TimerInterval(), 250);
}

TEST_F(RotorUnitTest, PortMessagesAndSaveChecks)
{
    Configure(2, rtYaesu, 7);
    auto unit = Make(2);
    unit->LoadRotor(true);
    EXPECT_EQ(messages, QStringList{"Rotor #2: COM 7 not present"});
    EXPECT_EQ(TRotorSettings::Load(2).Port, 7);  // kept at start

    TPtySimulator sim;
    sim.PlugInto(7);
    auto holder = Make(5);
    Configure(5, rtYaesu, 7);
    holder->LoadRotor();
    ASSERT_EQ(PortRegistry().PortOwner(7), "Rotor #5");
    messages.clear();
    unit->LoadRotor();
    EXPECT_EQ(messages, QStringList{"Rotor #2: COM 7 in use by Rotor #5"});
    EXPECT_EQ(TRotorSettings::Load(2).Port, 0);  // the operator's choice falls back

    TRotorSettings s = TRotorSettings::Load(2);
    s.Port = 7;
    s.Baud = -1;
    EXPECT_EQ(unit->SaveRotor(s), "No Baud Rate selected");
    s.Port = 33;
    s.Unit = -1;
    EXPECT_EQ(unit->SaveRotor(s), "No Port ID selected");
    s.Type = rtDemo;
    s.Name = "";
    EXPECT_EQ(unit->SaveRotor(s), "");
    EXPECT_EQ(TRotorSettings::Load(2).Port, 0);
    EXPECT_EQ(TRotorSettings::Load(2).Name, "Rotor 2");
}

TEST_F(RotorUnitTest, ALanRotorUnitIsReachedAtItsSocket)
{
    EXPECT_EQ(TRotorSettings::UnitName(13), "4-1B");
    EXPECT_EQ(TRotorSettings::UnitName(0), "1-1A");
    const int unit3_2B = 2 * 4 + 3;
    EXPECT_EQ(TRotorSettings::UnitName(unit3_2B), "3-2B");
    EXPECT_EQ(TLanUnits().RotorAddress(unit3_2B), "192.168.0.195");
    EXPECT_EQ(TLanUnits().RotorSocketPort(unit3_2B), 9103);

    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    TLanUnits units;
    units.RotorBase = "127.0.0.1";
    units.RotorPort = server.serverPort() - 3;
    ASSERT_TRUE(units.Save());
    Configure(1, rtGreenHeron, 33, [](TRotorSettings& s) { s.Unit = 3; });  // "1-2B": unit 1, socket 3
    auto rotor = Make();
    rotor->LoadRotor();
    ASSERT_TRUE(WaitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket* socket = server.nextPendingConnection();
    Settle(50);
    rotor->SendHeading(123, bc20m);
    ASSERT_TRUE(WaitUntil([&] { return socket->bytesAvailable() >= 11; }));
    EXPECT_EQ(socket->readAll(), "AP1123;AM1;");
    socket->write("1123;");
    ASSERT_TRUE(WaitUntil([&] { return rotor->HeadingShown(); }));
    EXPECT_EQ(rotor->CurrentHeading(), 123);
}

}  // namespace
}  // namespace vexta
