#include "contest/rules/CQ160A.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kCQ160ATestStateQ = "Invalid state/province. Correct it now?";

class Cq160Rules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(Cq160Rules, StatesProvincesAndCountries)
{
    RunExchangeCases<TCQ160A>(
        host,
        {
            {"US works another state", "W1AW", "W6XYZ", bc160m, mdCW, "CA", "", {}, true, "", 2, "CA", "", "", "CA", ""},
            {"DC counts", "W1AW", "W3XYZ", bc160m, mdCW, "DC", "", {}, true, "", 2, "DC", "", "", "DC", ""},
            {"US works Canada", "W1AW", "VE3XYZ", bc160m, mdCW, "ON", "", {}, true, "", 5, "ON", "", "", "ON", ""},
            {"US works Mexico", "W1AW", "XE1XYZ", bc160m, mdCW, "XE1", "", {}, true, "", 5, "Mexico", "", "", "XE1", ""},
            {"US works Europe", "W1AW", "DL1ABC", bc160m, mdSSB, "DL1", "", {}, true, "", 10, "Fed. Rep. of Germany", "",
             "", "DL1", ""},
            {"Hawaii counts by its country", "W1AW", "KH6XYZ", bc160m, mdCW, "KH6", "", {}, true, "", 10, "Hawaii", "",
             "", "KH6", ""},
            {"HI is no multiplier", "W1AW", "W6XYZ", bc160m, mdCW, "HI", "", {false}, true, kCQ160ATestStateQ, 2, "", "", "", "HI",
             ""},
            {"an unknown area corrected on Yes", "W1AW", "VE8XYZ", bc160m, mdCW, "NU", "", {true}, false, kCQ160ATestStateQ},
        });
    TCQ160A module(host);
    EXPECT_EQ(host.config.ContestBands, QStringList{"160"});
    EXPECT_EQ(host.config.DupeRule, 1);
    TContestData d;
    EXPECT_TRUE(module.GetCallMultipliers("KH6XYZ", d));
    EXPECT_EQ(d.Multiplier1, "Hawaii");
    EXPECT_EQ(d.Mult1Field, fcCountryBox);
}

TEST_F(Cq160Rules, CabrilloSendsStateOrZone)
{
    host.SetOwn("W1AW", "5", "", "CT");
    TCQ160A module(host);
    host.OpenLog("CQWW160_2024_C8.db");
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors, QStringList{"Cannot determine mode from filename"});
    EXPECT_EQ(host.window.written, 0);

    host.OpenLog("CQWW160_CW_2024_C8.db");
    host.categories = {2, 5};  // Single-Op, QRP
    module.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "CQ-160-CW");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{2, 2, 5, 6}));
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"CT", 49}}));

    // A station outside the USA and Canada sends its CQ zone.
    host.window.cabrilloTexts.clear();
    host.SetOwn("DL1ABC", "14", "", "DX");
    host.categories = {8};  // Check Log: no power
    module.MakeCabrilloFile();
    EXPECT_EQ(host.header.Power, 0);
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"14", 49}}));
}

TEST_F(Cq160Rules, ScoreOfTheOneBand)
{
    host.SetOwn("W1AW");
    TCQ160A module(host);
    host.scoreRows = 1;
    host.totals[4][17] = {10, 4, 0, 30};
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(0, 0), host.Cell(0, 1), host.Cell(0, 2)}), (QStringList{"10", "4", "30"}));
    EXPECT_EQ(host.claimed, "120");
}

}  // namespace
}  // namespace vexta::test
