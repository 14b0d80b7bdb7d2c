// The wattmeters: the request frame and its CRC, reading the meter's lines, the displays and their hold.
#include "station/PortRegistry.h"
#include "station/Wattmeters.h"
#include "tests/station/CatTestSupport.h"
#include "tests/station/PtySimulator.h"
#include "tests/station/StationTestSupport.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

using namespace test;

TEST(Wattmeter, TheRequestCarriesTheCrcOfD1)
{
    EXPECT_EQ(TWattmeters::Request(), Hex("02 44 31 03 43 30 0D"));
    EXPECT_EQ(TWattmeters::Crc8("D1"), 0xC0);
    EXPECT_EQ(TWattmeters::Crc8(""), 0xFF);
}

TEST(Wattmeter, ReadsPowerAndSwrAndHoldsTheDisplayFor2Seconds)
{
    TWattmeters meters;
    int current = 1;
    std::vector<std::pair<int, int>> bars;
    std::vector<std::pair<QString, QString>> shown;
    meters.CurrentRadio = [&] { return current; };
    meters.ShowPowerBar = [&](int max, int value) { bars.emplace_back(max, value); };
    meters.ShowPowerSwr = [&](const QString& p, const QString& s) { shown.emplace_back(p, s); };

    meters.ParseLine(1, "\x02" "DA 120,0,1.35,x\x03" "77\r");
    EXPECT_EQ(meters.Power(1), 120);
    EXPECT_EQ(meters.SwrText(1), "1.35");
    // A rise shows at once; the bar follows the power's range.
    EXPECT_EQ(meters.Display(1).Power, "120");
    EXPECT_EQ(meters.Display(1).BarMax, 250);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0], std::make_pair(250, 120));

    meters.ParseLine(1, "\x02" "DA0,0, 0.00\x03\r");
    meters.Step();
    EXPECT_EQ(meters.Display(1).Power, "120");  // held
    meters.Step();
    EXPECT_EQ(meters.Display(1).Power, "");
    EXPECT_EQ(meters.Display(1).Swr, "");
    EXPECT_EQ(shown.back(), std::make_pair(QString(), QString()));

    // Lines without STX and ETX, or without the "D", change nothing; radio 2's meter is not the current.
    meters.ParseLine(1, "DA 99,0,1.1\r");
    meters.ParseLine(1, "\x02" "XA 99,0,1.1\x03\r");
    meters.ParseLine(2, "\x02" "DA 2400,0,2.00\x03\r");
    EXPECT_EQ(meters.Power(1), 0);
    EXPECT_EQ(meters.Display(2).BarMax, 3000);
    ASSERT_EQ(bars.size(), 2u);  // every reading of the current radio's meter, the drop to 0 too
    EXPECT_EQ(bars[1], std::make_pair(250, 0));
    EXPECT_EQ(TWattmeters::BarMaximum(25), 25);
    EXPECT_EQ(TWattmeters::BarMaximum(26), 50);
    EXPECT_EQ(TWattmeters::BarMaximum(2000), 2000);
}

TEST(Wattmeter, OpensAsksAndReadsOverItsPortOrSaysWhyNot)
{
    TPtySimulator meter;
    meter.PlugInto(3);
    TWattmeters meters;
    QStringList messages;
    QObject::connect(&meters, &TWattmeters::Message, [&](const QString& m) { messages << m; });
    meters.SetSettings(1, {3, 5});
    meters.Open(1);
    ASSERT_TRUE(meter.WaitForBytes(7));
    EXPECT_EQ(meter.Received(), TWattmeters::Request());
    EXPECT_EQ(PortRegistry().PortOwner(3), "Wattmeter 1");
    meter.Send("\x02" "DA 75,0,1.20\x03" "00\r");
    ASSERT_TRUE(WaitUntil([&] { return meters.Power(1) == 75; }));

    meters.SetSettings(2, {3, 5});
    meters.Open(2);
    PortRegistry().SetDevicePath(7, "/dev/vexta-no-such-port");  // whatever an earlier test mapped there
    meters.SetSettings(2, {7, 5});
    meters.Open(2);
    EXPECT_EQ(messages, QStringList({"Com Port 3 in use by Wattmeter 1", "Selected Com Port 7 not installed"}));
    EXPECT_EQ(meters.ComNumber(2), 0);  // forgotten in memory only
}

}  // namespace
}  // namespace vexta
