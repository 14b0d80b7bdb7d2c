#include "contest/rules/RttyRoundup.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"

namespace vexta::test {
namespace {

const QString kRoundupTestStateQ = "Invalid state/province. Correct it now?";
const QString kRoundupTestNumberQ = "Invalid Qso Number. Correct it now?";

class RoundupRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(RoundupRules, StatesProvincesAndSerials)
{
    RunExchangeCases<TRoundup>(
        host,
        {
            {"a state", "K1ABC", "W6XYZ", bc20m, mdRTTY, "CA", "", {}, true, "", 1, "CA", "", "", "CA", ""},
            {"DC", "DL1ABC", "W3XYZ", bc40m, mdRTTY, "DC", "", {}, true, "", 1, "DC", "", "", "DC", ""},
            {"a province", "K1ABC", "VE3XYZ", bc20m, mdRTTY, "ON", "", {}, true, "", 1, "ON", "", "", "ON", ""},
            {"AK typed for a lower-48 station", "K1ABC", "W6XYZ", bc20m, mdRTTY, "AK", "", {false}, true,
             kRoundupTestStateQ, 1, "", "", "", "AK", ""},
            {"Alaska sends a number", "K1ABC", "KL7XYZ", bc20m, mdRTTY, "17", "", {}, true, "", 1, "Alaska", "", "",
             "17", ""},
            {"DX sends a number", "K1ABC", "DL1XYZ", bc15m, mdRTTY, "123", "", {}, true, "", 1,
             "Fed. Rep. of Germany", "", "", "123", ""},
            {"letters from DX, kept on No", "K1ABC", "DL1XYZ", bc15m, mdRTTY, "ON", "", {false}, true,
             kRoundupTestNumberQ, 1, "Fed. Rep. of Germany", "", "", "ON", ""},
            {"letters from DX, Yes corrects", "K1ABC", "DL1XYZ", bc15m, mdRTTY, "ON", "", {true}, false,
             kRoundupTestNumberQ},
        });
    host.SetOwn("K1ABC");
    TRoundup module(host);
    host.window.rules = &module;
    module.InitContest();
    EXPECT_EQ(host.config.ContestBands, (QStringList{"80", "40", "20", "15", "10"}));
    EXPECT_EQ(host.config.ContestMode, mdRTTY);
    EXPECT_EQ(host.config.ContestId, ContestIdRttyRoundup);
    EXPECT_EQ(host.mults.ValidMults().size(), 48 + 1 + 14);
    EXPECT_FALSE(host.config.SerialNumbers);
    // A state once in the contest.
    host.mults.ResetNeededLists();
    host.mults.MarkMult("CA", bc40m, mdRTTY, TMults::maBook);
    EXPECT_FALSE(host.mults.IsNewMult("CA", bc20m, mdRTTY));
    TContestData d;
    EXPECT_TRUE(module.GetCallMultipliers("KH6XYZ", d));
    EXPECT_EQ(d.Multiplier1, "Hawaii");
    EXPECT_EQ(d.Mult1Field, fcCountryBox);
    host.window.rules = nullptr;
    host.SetOwn("KH6ABC");
    TRoundup dx(host);
    EXPECT_TRUE(host.config.SerialNumbers) << "Hawaii sends a serial number";
}

TEST_F(RoundupRules, ScoreDigitalWordsAndCabrillo)
{
    host.SetOwn("K1ABC", {}, {}, "CT");
    TRoundup module(host);
    host.scoreRows = 6;
    host.totals[4][3] = {30, 20, 0, 30};
    host.totals[4][2] = {10, 8, 0, 10};
    host.totals[4][17] = {0, 24, 0, 0};
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(2, 0), host.Cell(2, 1), host.Cell(2, 2)}), (QStringList{"30", "", ""}));
    EXPECT_EQ((QStringList{host.Cell(5, 0), host.Cell(5, 1), host.Cell(5, 2)}), (QStringList{"40", "24", "40"}));
    EXPECT_EQ(host.claimed, "960");

    module.PutDigitalText("N5XYZ");
    module.PutDigitalText("TX");
    EXPECT_EQ(host.enteredCalls, QStringList{"N5XYZ"});
    EXPECT_EQ(host.boxes[fcField1], "TX");

    host.OpenLog("Rtty_Roundup_2024_C8.db");
    host.categories = {4, 4};  // Multi-Op Single-Tx is asked the power too
    module.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "ARRL-RTTY");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{4, 1, 4, 3}));
    EXPECT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[1].second, (QList<int>{3, 4}));
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"CT", 49}}));
    EXPECT_EQ(host.header.SerialColumn, 0);

    host.SetOwn("DL1ABC", {}, {}, "DX");
    TRoundup dx(host);
    host.window.cabrilloTexts.clear();
    host.categories = {2, 3};
    dx.MakeCabrilloFile();
    EXPECT_TRUE(host.window.cabrilloTexts.empty());
    EXPECT_EQ(host.header.SerialColumn, 49) << "the serial sent in the exchange column";

    host.window.rules = &dx;
    dx.InitContest();
    TOldLogData old;
    old.Country = "United States";
    old.State = "TX";
    old.Nr = "5";
    TContestData converted;
    dx.ConvertOldLogRecord(old, converted);
    EXPECT_EQ((QStringList{converted.Field1, converted.Multiplier1}), (QStringList{"TX", "TX"}));
    old.Country = "Alaska";
    dx.ConvertOldLogRecord(old, converted);
    EXPECT_EQ((QStringList{converted.Field1, converted.Multiplier1}), (QStringList{"5", "Alaska"}));
    TQsoData qso;
    converted.Field1 = "TX";
    dx.FormatFieldsForMainLog(converted, qso);
    EXPECT_EQ(qso.State, "TX");
    host.window.rules = nullptr;
}

}  // namespace
}  // namespace vexta::test
