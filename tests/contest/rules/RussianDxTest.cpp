#include "contest/rules/RussianDx.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kOblastQ = "Invalid oblast. Correct it now?";
const QString kSerialQ = "Invalid serial number. Correct it now?";

class RussianDxRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(RussianDxRules, OblastsCountriesAndPoints)
{
    RunExchangeCases<TRussianDx>(
        host,
        {
            {"European Russia sends MO", "DL1ABC", "UA3ABC", bc20m, mdCW, "MO", "", {}, true, "", 10, "MO", "", "", "MO",
             ""},
            {"Kaliningrad is Russian", "DL1ABC", "UA2FAA", bc20m, mdCW, "KA", "", {}, true, "", 10, "KA", "", "", "KA",
             ""},
            {"Asiatic Russia", "DL1ABC", "UA9ABC", bc40m, mdSSB, "SV", "", {}, true, "", 10, "SV", "", "", "SV", ""},
            {"a Russian Antarctic station", "DL1ABC", "RI1ANA", bc20m, mdCW, "AN", "", {}, true, "", 10, "AN", "", "",
             "AN", ""},
            {"another Antarctic station is DX", "DL1ABC", "LU1ZB", bc20m, mdCW, "12", "", {}, true, "", 5, "Antarctica",
             "", "", "12", ""},
            {"an unknown oblast kept on No", "DL1ABC", "UA3ABC", bc20m, mdCW, "ZZ", "", {false}, true, kOblastQ, 10, "",
             "", "", "ZZ", ""},
            {"an unknown oblast corrected on Yes", "DL1ABC", "UA3ABC", bc20m, mdCW, "ZZ", "", {true}, false, kOblastQ},
            {"own continent", "DL1ABC", "G3XYZ", bc20m, mdCW, "123", "", {}, true, "", 3, "England", "", "", "123", ""},
            {"own country", "DL1ABC", "DK2XY", bc20m, mdCW, "5", "", {}, true, "", 2, "Fed. Rep. of Germany", "", "",
             "5", ""},
            {"other continent", "DL1ABC", "JA1XYZ", bc20m, mdCW, "5", "", {}, true, "", 5, "Japan", "", "", "5", ""},
            {"letters for a number", "DL1ABC", "G3XYZ", bc20m, mdCW, "X", "", {false}, true, kSerialQ, 3, "England", "",
             "", "X", ""},
        });
    EXPECT_EQ(TRussianDx::Oblasts().size(), 92);
    host.SetOwn("DL1ABC");
    TRussianDx module(host);
    TContestData d;
    module.GetCallMultipliers("LU1ZB", d);
    EXPECT_EQ(d.Multiplier1, "Antarctica");
    EXPECT_EQ(d.Mult1Field, fcCountryBox);
    module.GetCallMultipliers("RI1ANA", d);
    EXPECT_TRUE(d.Multiplier1.isEmpty()) << "the oblast comes from box 1";
    EXPECT_EQ(d.Mult1Field, fcField1);
}

TEST_F(RussianDxRules, CabrilloAndScore)
{
    host.SetOwn("DL1ABC");
    TRussianDx module(host);
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors, QStringList{"No Contest Log Open"});
    host.OpenLog("RussianDx_2024_C8.db");
    host.categories = {2, 1, 1, 4};  // Single-Op, all bands, CW, low power
    module.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "RUSSIAN-DX");
    EXPECT_EQ((std::vector<int>{host.header.Band, host.header.Mode, host.header.Power, host.header.RecordNumberColumn}),
              (std::vector<int>{1, 1, 4, 0}));
    EXPECT_EQ(host.window.cabrilloFields, (std::vector<std::pair<int, int>>{
                                              {fcSentRst, 45}, {fcQsoNumber, 49}, {fcCall, 56}, {fcRcvdRst, 70},
                                              {fcField1, 74}}))
        << "the sent serial is the QSO's number, not its place in the log";
    host.categories = {14};  // Club
    module.MakeCabrilloFile();
    EXPECT_EQ((std::vector<int>{host.header.Band, host.header.Mode, host.header.Power}), (std::vector<int>{1, 4, 3}));

    host.totals[1][3] = {3, 0, 0, 30};
    host.totals[2][3] = {1, 0, 0, 10};
    host.totals[4][3] = {4, 3, 0, 40};
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(3, 0), host.Cell(3, 1), host.Cell(3, 2), host.Cell(3, 3)}),
              (QStringList{"3", "1", "3", "40"}));
    EXPECT_EQ(host.claimed, "120");
}

}  // namespace
}  // namespace vexta::test
