#include "contest/rules/CQWPX.h"
#include "contest/rules/CqWpxRtty.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kNumberQ = "Invalid number. Correct it now?";

class WpxRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(WpxRules, PointsPrefixesAndNumbers)
{
    host.recordNumber = 41;
    RunExchangeCases<TCQWPX>(
        host,
        {
            {"EU works EU on 40 m", "DL1ABC", "G3XYZ", bc40m, mdCW, "12", "", {}, true, "", 2, "G3", "", "", "012", ""},
            {"EU works EU on 20 m", "DL1ABC", "G3XYZ", bc20m, mdCW, "7", "", {}, true, "", 1, "G3", "", "", "007", ""},
            {"own country on 40 m", "DL1ABC", "DK2XY", bc40m, mdCW, "1234", "", {}, true, "", 1, "DK2", "", "",
             "1234", ""},
            {"NA works NA on 80 m", "W1AW", "VE3XYZ", bc80m, mdCW, "5", "", {}, true, "", 4, "VE3", "", "", "005", ""},
            {"NA works NA on 20 m", "W1AW", "XE1XYZ", bc20m, mdSSB, "5", "", {}, true, "", 2, "XE1", "", "", "005", ""},
            {"NA works EU on 15 m", "W1AW", "DL1ABC", bc15m, mdCW, "5", "", {}, true, "", 3, "DL1", "", "", "005", ""},
            {"NA works EU on 160 m", "W1AW", "DL1ABC", bc160m, mdCW, "5", "", {}, true, "", 6, "DL1", "", "", "005", ""},
            {"no number kept on No", "DL1ABC", "G3XYZ", bc20m, mdCW, "", "", {false}, true, kNumberQ, 1, "G3", "", "",
             "000", ""},
            {"no number corrected on Yes", "DL1ABC", "G3XYZ", bc20m, mdCW, "", "", {true}, false, kNumberQ},
        });
    TCQWPX module(host);
    TContestData d = host.Qso("G3XYZ", bc20m, mdCW, "5");
    host.boxes[fcMultBox] = "GB3";  // typed over the looked-up prefix
    ASSERT_TRUE(module.ValidateExchange(d));
    EXPECT_EQ(d.Multiplier1, "GB3") << "the prefix comes from the mult box";
    EXPECT_EQ(d.Number, 42);
}

TEST_F(WpxRules, RttyDoublesOnEightyAndForty)
{
    RunExchangeCases<TCqWpxRtty>(
        host,
        {
            {"other continent on 80 m", "DL1ABC", "W1AW", bc80m, mdRTTY, "1", "", {}, true, "", 6, "W1", "", "", "001", ""},
            {"own country on 40 m", "DL1ABC", "DK2XY", bc40m, mdRTTY, "1", "", {}, true, "", 2, "DK2", "", "", "001", ""},
            {"own continent on 20 m", "DL1ABC", "G3XYZ", bc20m, mdRTTY, "1", "", {}, true, "", 2, "G3", "", "", "001", ""},
            {"NA works NA on 20 m", "W1AW", "VE3XYZ", bc20m, mdRTTY, "1", "", {}, true, "", 2, "VE3", "", "", "001", ""},
        });
    TCqWpxRtty module(host);
    EXPECT_EQ(host.config.ContestBands, (QStringList{"80", "40", "20", "15", "10"}));
    EXPECT_EQ(host.config.ContestMode, mdRTTY);
    TContestData d;
    module.GetCallMultipliers("W1AW/4", d);
    EXPECT_EQ(d.Multiplier1, "W4");
    EXPECT_EQ(d.Mult1Field, fcMultBox);
    EXPECT_EQ(d.Mult1Kind, 2);
    module.PutDigitalText("123");
    EXPECT_EQ(host.boxes[fcField1], "123");
    module.PutDigitalText("DL1ABC");
    EXPECT_EQ(host.enteredCalls, QStringList{"DL1ABC"});
    module.PutDigitalText("TU");
    EXPECT_EQ(host.enteredCalls.size(), 1);
}

TEST_F(WpxRules, PrefixesCountOnceInTheScore)
{
    host.SetOwn("DL1ABC");
    TCQWPX module(host);
    host.totals[4][3] = {3, 0, 0, 5};
    host.totals[4][2] = {1, 0, 0, 2};
    host.totals[4][17] = {0, 3, 0, 0};  // the prefixes of the whole contest
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(3, 0), host.Cell(3, 1), host.Cell(3, 2)}), (QStringList{"3", "", "5"}));
    EXPECT_EQ((QStringList{host.Cell(6, 0), host.Cell(6, 1), host.Cell(6, 2)}), (QStringList{"4", "3", "7"}));
    EXPECT_EQ(host.claimed, "21");
}

TEST_F(WpxRules, CabrilloOfBothContests)
{
    host.SetOwn("DL1ABC");
    const std::vector<std::pair<int, int>> columns{
        {fcSentRst, 45}, {fcQsoNumber, 49}, {fcCall, 56}, {fcRcvdRst, 70}, {fcField1, 74}};
    {
        TCQWPX module(host);
        host.OpenLog("CQWPX_SSB_2024_C8.db");
        host.categories = {3};  // Single-Op Assisted: high power, no further question
        module.MakeCabrilloFile();
        EXPECT_EQ(host.header.Contest, "CQ-WPX-SSB");
        EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
                  (std::vector<int>{3, 1, 3, 2}));
        EXPECT_TRUE(host.header.QsoNumberZeroPad);
        EXPECT_EQ(host.header.QsoNumberWidth, 0);
        EXPECT_EQ(host.window.cabrilloFields, columns);
    }
    host.window.cabrilloFields.clear();
    host.asked.clear();
    TCqWpxRtty rtty(host);
    host.OpenLog("CQWPX_Rtty_2024_C8.db");
    host.categories = {2, 1, 1, 4};  // Single-Op, all bands, Rookie, low power
    rtty.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "CQ-WPX-RTTY");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Overlay, host.header.Power,
                                host.header.Mode}),
              (std::vector<int>{2, 1, 1, 4, 3}));
    ASSERT_EQ(host.asked.size(), 4u);
    EXPECT_EQ(host.asked[0].second, (QList<int>{2, 4, 5, 6}));
    EXPECT_EQ(host.asked[1].second, (QList<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(host.asked[2].first, TCategoryKind::Overlay);
    EXPECT_EQ(host.asked[3].second, (QList<int>{3, 4}));
    EXPECT_EQ(host.window.cabrilloFields, columns);
    host.categories = {5};  // Multi-Op Two-Tx: no power picker, written HIGH
    rtty.MakeCabrilloFile();
    EXPECT_EQ(host.header.Power, 3);
    EXPECT_EQ(host.window.written, 3);
}

}  // namespace
}  // namespace vexta::test
