#include "contest/rules/JIDX.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kPrefQ = "Invalid Zone/PrefectureNumber. Correct it now?";

class JidxRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(JidxRules, JapanWorksTheWorldAndTheWorldWorksJapan)
{
    RunExchangeCases<TJIDX>(
        host,
        {
            {"JA works the USA on 160 m", "JA1ABC", "W1AW", bc160m, mdCW, "5", "", {}, true, "", 4, "United States", "",
             "5", "5", ""},
            {"JA works JA", "JA1ABC", "JA2XYZ", bc20m, mdCW, "25", "", {}, true, "", 0, "", "", "", "25", ""},
            {"zone 41 refused on No too", "JA1ABC", "W1AW", bc20m, mdCW, "41", "", {false}, false, kPrefQ},
            {"US works prefecture 13 on 20 m", "W1AW", "JA1XYZ", bc20m, mdCW, "13", "", {}, true, "", 1, "", "", "13",
             "13", ""},
            {"80 m counts 2", "W1AW", "JA1XYZ", bc80m, mdSSB, "50", "", {}, true, "", 2, "", "", "50", "50", ""},
            {"prefecture 51 refused", "W1AW", "JA1XYZ", bc20m, mdCW, "51", "", {false}, false, kPrefQ},
            {"US works Europe", "W1AW", "DL1ABC", bc20m, mdCW, "14", "", {}, true, "", 0, "", "", "", "14", ""},
        });
    host.SetOwn("JA1ABC");
    TJIDX japan(host);
    EXPECT_TRUE(japan.IsJapanStation());
    EXPECT_EQ(host.config.ZoneCount, 40);
    EXPECT_EQ(host.identity.RulesFile, "Rules\\Jidx.rtf");
    TContestData d;
    EXPECT_FALSE(japan.GetCallMultipliers("JA2XYZ", d)) << "no multiplier status for a Japanese call";
    EXPECT_TRUE(japan.GetCallMultipliers("W1AW", d));
    EXPECT_EQ(d.Multiplier1, "United States");
    host.SetOwn("W1AW");
    TJIDX world(host);
    EXPECT_EQ(host.config.ZoneCount, 50);
    EXPECT_EQ(host.config.ZoneMapTitle, "Prefectures");
    EXPECT_FALSE(world.GetCallMultipliers("DL1ABC", d));
}

TEST_F(JidxRules, SentExchangeOfBothSides)
{
    host.SetOwn("JA1ABC", "25");
    {
        TJIDX module(host);
        host.OpenLog("JIDX_CW_2024_C8.db");
        host.categories = {2, 4, 4};  // Single-Op, 40 m, low power
        module.MakeCabrilloFile();
        EXPECT_EQ(host.header.Contest, "JIDX-CW");
        EXPECT_EQ((std::vector<int>{host.header.Band, host.header.Power}), (std::vector<int>{4, 4}));
        EXPECT_EQ(host.config.MyExchangeLabel, "My Pref:");
        EXPECT_EQ(host.window.cabrilloFields.back(), (std::pair<int, int>{fcUserInfo, 49}))
            << "a Japanese station sends its prefecture";
        EXPECT_TRUE(host.window.cabrilloTexts.empty());
    }
    host.window.cabrilloFields.clear();
    host.SetOwn("W1AW", "5");
    TJIDX module(host);
    host.OpenLog("JIDX_SSB_2024_C8.db");
    host.categories = {4};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "JIDX-PH");
    EXPECT_EQ(host.header.Power, 3);
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"05", 49}}));
}

}  // namespace
}  // namespace vexta::test
