#include "contest/rules/IARU.h"

#include "RulesTestHost.h"
#include "contest/ContestDefaults.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kIARUTestZoneQ = "Invalid Zone. Correct it now?";

class IaruRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(IaruRules, ZonesAndHeadquarters)
{
    // Own station DL: ITU zone 28 from the country table.
    RunExchangeCases<TIARU>(
        host,
        {
            {"a society's abbreviation", "DL1ABC", "DA0HQ", bc20m, mdCW, "DARC", "", {}, true, "", 1, "DARC", "", "",
             "DARC", ""},
            {"own zone", "DL1ABC", "OE1XYZ", bc20m, mdCW, "28", "", {}, true, "", 1, "", "", "28", "28", ""},
            {"own zone with a leading 0", "DL1ABC", "OE1XYZ", bc20m, mdCW, "028", "", {}, true, "", 1, "", "", "028",
             "028", ""},
            {"own continent", "DL1ABC", "G3XYZ", bc20m, mdSSB, "27", "", {}, true, "", 3, "", "", "27", "27", ""},
            {"other continent", "DL1ABC", "JA1XYZ", bc15m, mdCW, "45", "", {}, true, "", 5, "", "", "45", "45", ""},
            {"zone 91 logged without zone", "DL1ABC", "G3XYZ", bc20m, mdCW, "91", "", {false}, true, kIARUTestZoneQ, 3, "", "",
             "", "91", ""},
            {"an empty box is no headquarters", "DL1ABC", "G3XYZ", bc20m, mdCW, "", "", {false}, true, kIARUTestZoneQ, 3, "",
             "", "", "", ""},
            {"corrected on Yes", "DL1ABC", "G3XYZ", bc20m, mdCW, "", "", {true}, false, kIARUTestZoneQ},
        });
    // The own zone is compared as a number.
    host.SetOwn("W1AW", "5", "08");
    TIARU module(host);
    TContestData d = host.Qso("W2XYZ", bc20m, mdCW, "8");
    ASSERT_TRUE(module.ValidateExchange(d));
    EXPECT_EQ(d.Points, 1);
    TContestData look;
    module.GetCallMultipliers("JA1XYZ", look);
    EXPECT_EQ(look.Zone, "45");
    EXPECT_EQ(look.Mult1Field, fcField1);
}

TEST_F(IaruRules, AnInvalidOwnZoneSendsTheOperatorToTheContestDefaults)
{
    host.SetOwn("DL1ABC", "14", "X");
    host.identity.LastLogFile = "IARU_2024_C8.db";
    {
        TIARU module(host);
        module.InitContest();
        EXPECT_EQ(host.errors, QStringList{"Your ITU zone is invalid"});
        EXPECT_EQ(host.defaultsShown, std::vector<int>{TContestDefaults::bxItuZone});
        EXPECT_TRUE(host.identity.LastLogFile.isEmpty()) << "no log is opened";

        TContestData d = host.Qso("G3XYZ", bc20m, mdCW, "27");
        EXPECT_FALSE(module.ValidateExchange(d));
        EXPECT_EQ(host.defaultsShown.size(), 2u);
        TContestData hq = host.Qso("DA0HQ", bc20m, mdCW, "DARC");
        EXPECT_TRUE(module.ValidateExchange(hq)) << "a headquarters QSO needs no own zone";
    }
    // Given a zone in the Contest Defaults, the set-up goes on with the last log.
    host.identity.LastLogFile = "IARU_2024_C8.db";
    host.onDefaults = [this] { host.own.ItuZone = "28"; };
    TIARU module(host);
    module.InitContest();
    EXPECT_EQ(host.identity.LastLogFile, "IARU_2024_C8.db");
    host.OpenLog("IARU_2024_C8.db");
    module.MakeCabrilloFile();
    EXPECT_EQ(host.window.written, 0) << "no Cabrillo output in this contest";
    EXPECT_TRUE(host.asked.empty());
}

TEST_F(IaruRules, ScoreCountsZonesAndHeadquartersPerBand)
{
    host.SetOwn("DL1ABC");
    TIARU module(host);
    host.totals[1][3] = {4, 0, 0, 10};
    host.totals[2][3] = {2, 0, 0, 6};
    host.totals[4][3] = {6, 1, 0, 16};  // one headquarters
    host.mults.MarkZone("27", bc20m, mdCW, TMults::maBook);
    host.mults.MarkZone("28", bc20m, mdSSB, TMults::maBook);
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(3, 0), host.Cell(3, 1), host.Cell(3, 2), host.Cell(3, 3)}),
              (QStringList{"4", "2", "3", "16"}));
    EXPECT_EQ(host.claimed, "48");
}

}  // namespace
}  // namespace vexta::test
