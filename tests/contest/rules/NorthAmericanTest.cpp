#include "contest/rules/NAQP.h"
#include "contest/rules/Sprint.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"

namespace vexta::test {
namespace {

const QString kNaTestNameQ = "No name entered. Enter one now?";
const QString kNaTestStateQ = "Invalid state/province. Correct it now?";

class NorthAmericanRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override
    {
        host.Open();
        host.boxes[fcUserInfo] = "Ann";  // "My Name"
    }
};

TEST_F(NorthAmericanRules, QsoPartyNamesStatesAndCountries)
{
    RunExchangeCases<TNAQP>(
        host,
        {
            {"a state", "K1ABC", "W6XYZ", bc20m, mdCW, "BOB", "CA", {}, true, "", 1, "CA", "", "", "BOB", "CA"},
            {"AK is a state here", "K1ABC", "KL7XYZ", bc20m, mdCW, "JOE", "AK", {}, true, "", 1, "AK", "", "", "JOE",
             "AK"},
            {"Hawaii sends HI", "DL1ABC", "KH6XYZ", bc40m, mdCW, "KAI", "HI", {}, true, "", 1, "HI", "", "", "KAI",
             "HI"},
            {"a Canadian area", "K1ABC", "VE3XYZ", bc20m, mdCW, "SUE", "ON", {}, true, "", 1, "ON", "", "", "SUE",
             "ON"},
            {"Mexico counts by its country", "K1ABC", "XE1XYZ", bc20m, mdCW, "LUIS", "DX", {}, true, "", 1, "Mexico",
             "", "", "LUIS", "DX"},
            {"Europe gives no multiplier", "K1ABC", "DL1XYZ", bc20m, mdCW, "HANS", "DX", {}, true, "", 1, "", "", "",
             "HANS", "DX"},
            // Every QSO needs a North American station.
            {"Europe to Asia scores nothing", "DL1ABC", "JA1XYZ", bc20m, mdCW, "TARO", "DX", {}, true, "", 0, "", "",
             "", "TARO", "DX"},
            {"no name, No logs it", "K1ABC", "W6XYZ", bc20m, mdCW, "", "CA", {false}, true, kNaTestNameQ, 1, "CA", "",
             "", "", "CA"},
            {"no name, Yes corrects", "K1ABC", "W6XYZ", bc20m, mdCW, "", "CA", {true}, false, kNaTestNameQ},
            {"DC counts on its own", "K1ABC", "W3XYZ", bc20m, mdCW, "AL", "DC", {}, true, "", 1, "DC", "", "", "AL",
             "DC"},
            // Newfoundland and Labrador sends its postal code; the list calls the province "LB".
            {"NL is Newfoundland", "K1ABC", "VO1XYZ", bc20m, mdCW, "TOM", "NL", {}, true, "", 1, "LB", "", "", "TOM",
             "NL"},
        },
        [this](TNAQP&) { host.OpenLog("NAQP_CW_Jan_2024_C8.db"); });
    EXPECT_EQ(host.focused, std::vector<int>{fcField1});

    host.SetOwn("K1ABC");
    TNAQP module(host);
    TContestData d = host.Qso("W6XYZ", bc20m, mdCW, "BOB", "CA");
    ASSERT_TRUE(module.ValidateExchange(d));
    EXPECT_EQ(d.Operator, "Ann") << "the sent name goes with the QSO";
    TContestData previous;
    previous.Field2 = "OR";
    host.window.previous["W7XYZ"] = previous;
    EXPECT_TRUE(module.GetCallMultipliers("W7XYZ", d));
    EXPECT_EQ(d.Multiplier1, "OR");
    EXPECT_EQ(d.Mult1Field, fcField2);
    EXPECT_TRUE(module.GetCallMultipliers("KH6XYZ", d)) << "Hawaii is a US state of the QSO Party";
    EXPECT_TRUE(module.GetCallMultipliers("XE1XYZ", d));
    EXPECT_EQ(d.Mult1Field, fcCountryBox);
    EXPECT_FALSE(module.GetCallMultipliers("DL1XYZ", d)) << "no multiplier status outside North America";
}

TEST_F(NorthAmericanRules, SprintNumbersNamesAndStates)
{
    const QString numberQ = "Invalid QSO number. Correct it now?";
    for (const auto& [call, nr, name, state, answers, accepted, question, points, mult] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*, std::vector<bool>, bool, QString,
                                int, QString>>{
             {"W6XYZ", "12", "BOB", "CA", {}, true, "", 1, "CA"},
             {"VE3XYZ", "3", "SUE", "ON", {}, true, "", 1, "ON"},
             {"VE1XYZ", "3", "SUE", "MR", {}, true, "", 1, "MR"},
             {"W6XYZ", "12", "BOB", "AK", {false}, true, kNaTestStateQ, 1, ""},
             {"KL7XYZ", "12", "JOE", "AK", {}, true, "", 1, "Alaska"},
             // Hawaii counts as a North American country of its own, as Alaska does.
             {"KH6XYZ", "12", "KAI", "HI", {}, true, "", 1, "Hawaii"},
             {"DL1XYZ", "12", "HANS", "DX", {}, true, "", 1, ""},
             {"W6XYZ", "1A", "BOB", "CA", {true}, false, numberQ, 0, ""},
             {"W6XYZ", "12", "", "CA", {false}, true, kNaTestNameQ, 1, "CA"},
         }) {
        SCOPED_TRACE(call);
        host.SetOwn("K1ABC");
        TSprint module(host);
        host.window.rules = &module;
        module.InitContest();
        host.questions.clear();
        host.answers.assign(answers.begin(), answers.end());
        TContestData d = host.Qso(call, bc40m, mdCW, nr, name);
        d.Field3 = state;
        EXPECT_EQ(module.ValidateExchange(d), accepted);
        EXPECT_EQ(host.questions.join(" | "), question);
        if (accepted) {
            EXPECT_EQ(d.Points, points);
            EXPECT_EQ(d.Multiplier1, mult);
            EXPECT_EQ((QStringList{d.Field1, d.Field2, d.Field3, d.Operator}), (QStringList{nr, name, state, "Ann"}));
        }
        host.window.rules = nullptr;
    }
    // A European station's contact with Japan scores nothing.
    host.SetOwn("DL1ABC");
    TSprint module(host);
    TContestData d = host.Qso("JA1XYZ", bc20m, mdCW, "5", "TARO");
    ASSERT_TRUE(module.ValidateExchange(d));
    EXPECT_EQ(d.Points, 0);
    EXPECT_EQ(host.config.ContestBands, (QStringList{"80", "40", "20"}));
    EXPECT_EQ(host.config.MultRule, 1);
    EXPECT_TRUE(host.config.SerialNumbers);
    EXPECT_FALSE(module.GetCallMultipliers("", d));
    EXPECT_EQ((std::pair<int, int>{d.Mult1Field, d.Mult1Kind}), (std::pair<int, int>{fcField3, MultKindValidOnly}));
    EXPECT_TRUE(module.GetCallMultipliers("KL7XYZ", d));
    EXPECT_EQ(d.Multiplier1, "Alaska");
    EXPECT_TRUE(module.GetCallMultipliers("KH6XYZ", d));
    EXPECT_EQ(d.Multiplier1, "Hawaii");
}

TEST_F(NorthAmericanRules, MultiplierListsAndScores)
{
    host.SetOwn("K1ABC");
    {
        TNAQP naqp(host);
        host.window.rules = &naqp;
        naqp.InitContest();
        EXPECT_EQ(host.mults.ValidMults().size(), 50 + 1 + 13);
        EXPECT_TRUE(host.mults.IsValidMult("AK"));
        EXPECT_TRUE(host.mults.IsValidMult("DC"));
        EXPECT_TRUE(host.mults.IsValidMult("NU"));
        EXPECT_FALSE(host.mults.IsValidMult("NF"));
        host.totals[4][3] = {30, 20, 0, 30};
        host.totals[4][2] = {10, 5, 0, 10};
        naqp.UpdateScore();
        EXPECT_EQ((QStringList{host.Cell(6, 0), host.Cell(6, 1), host.Cell(6, 2)}), (QStringList{"40", "25", "40"}));
        EXPECT_EQ(host.claimed, "1000");
        host.window.rules = nullptr;
    }
    TSprint sprint(host);
    host.window.rules = &sprint;
    sprint.InitContest();
    EXPECT_EQ(host.mults.ValidMults().size(), 48 + 8);
    EXPECT_FALSE(host.mults.IsValidMult("AK"));
    EXPECT_TRUE(host.mults.IsValidMult("MR"));
    host.scoreRows = 4;
    host.cells.clear();
    host.totals[4] = {};
    host.totals[4][1] = {12, 9, 0, 11};  // 80 m, one dupe
    host.totals[4][2] = {20, 14, 0, 20};
    host.totals[4][3] = {8, 7, 0, 8};
    host.totals[4][17] = {0, 25, 0, 0};
    sprint.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(0, 0), host.Cell(0, 1), host.Cell(0, 2)}), (QStringList{"12", "", ""}));
    EXPECT_EQ((QStringList{host.Cell(3, 0), host.Cell(3, 1), host.Cell(3, 2)}), (QStringList{"40", "25", "39"}));
    EXPECT_EQ(host.claimed, "975") << "the points, so that the dupe scores nothing";
    host.window.rules = nullptr;
}

TEST_F(NorthAmericanRules, CabrilloColumnsAndModes)
{
    host.SetOwn("K1ABC", {}, {}, "CT");
    {
        TNAQP naqp(host);
        host.OpenLog("NAQP_Jan_2024_C8.db");
        naqp.MakeCabrilloFile();
        EXPECT_EQ(host.errors, QStringList{"Cannot determine mode from filename"});
        host.OpenLog("NAQP_RTTY_Jan_2024_C8.db");
        host.categories = {2, 5};
        naqp.MakeCabrilloFile();
        EXPECT_EQ(host.header.Contest, "NAQP-RTTY");
        EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
                  (std::vector<int>{2, 1, 5, 6}));
        EXPECT_EQ(host.asked[0].second, (QList<int>{2, 5}));
        EXPECT_EQ(host.asked[1].second, (QList<int>{4, 5}));
        host.window.cabrilloFields.clear();
        host.window.cabrilloTexts.clear();
        host.categories = {5};
        naqp.MakeCabrilloFile();
        EXPECT_EQ(host.header.Power, 4) << "Multi-Op Two-Tx is low power";
        EXPECT_EQ(host.window.cabrilloFields,
                  (std::vector<std::pair<int, int>>{{fcOperator, 47}, {fcCall, 62}, {fcField1, 78}, {fcField2, 89}}));
        EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"CT", 58}}));
    }
    host.window.cabrilloFields.clear();
    host.window.cabrilloTexts.clear();
    host.asked.clear();
    TSprint sprint(host);
    for (const auto& [log, contest] : {std::pair{"Sprint_CW_Sep_2024_C8.db", "NA-SPRINT-CW"},
                                       std::pair{"Sprint_RTTY_Sep_2024_C8.db", "NA-SPRINT-RTTY"},
                                       std::pair{"Sprint_Sep_2024_C8.db", "NA-SPRINT-SSB"}}) {
        host.OpenLog(log);
        host.window.cabrilloFields.clear();
        host.categories = {4};
        sprint.MakeCabrilloFile();
        EXPECT_EQ(host.header.Contest, contest);
    }
    EXPECT_EQ(host.asked.size(), 3u) << "only the power is asked";
    EXPECT_EQ(host.asked[0].second, (QList<int>{3, 4, 5}));
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{2, 1, 4, 6}));
    EXPECT_EQ(host.header.SerialColumn, 42);
    EXPECT_EQ(host.window.cabrilloFields.size(), 5u);
    host.categories = {};
    const int written = host.window.written;
    sprint.MakeCabrilloFile();
    EXPECT_EQ(host.window.written, written) << "a cancelled power question writes nothing";
}

TEST_F(NorthAmericanRules, DigitalWordsLogbookAndOldLogs)
{
    host.SetOwn("K1ABC");
    TNAQP naqp(host);
    host.window.rules = &naqp;
    naqp.InitContest();
    naqp.PutDigitalText("W6XYZ");
    EXPECT_EQ(host.enteredCalls, QStringList{"W6XYZ"});
    naqp.PutDigitalText("CA");
    naqp.PutDigitalText("BOB");
    EXPECT_EQ((QStringList{host.boxes[fcField1], host.boxes[fcField2]}), (QStringList{"BOB", "CA"}));
    EXPECT_EQ(host.shown, 2);

    TContestData d;
    d.Field1 = "BOB";
    d.Field2 = "ON";
    TQsoData qso;
    naqp.FormatFieldsForMainLog(d, qso);
    EXPECT_EQ(qso.Name, "BOB");
    EXPECT_TRUE(qso.State.isEmpty()) << "a province is no US state";
    TOldLogData old;
    old.Aux1 = "SUE";
    old.Country = "Canada";
    old.State = "ON";
    TContestData converted;
    naqp.ConvertOldLogRecord(old, converted);
    EXPECT_EQ((QStringList{converted.Field1, converted.Field2, converted.Multiplier1}),
              (QStringList{"SUE", "ON", "ON"}));
    host.window.rules = nullptr;

    TSprint sprint(host);
    old.Nr = "7";
    old.Country = "Mexico";
    TContestData sprinted;
    sprint.ConvertOldLogRecord(old, sprinted);
    EXPECT_EQ((QStringList{sprinted.Field1, sprinted.Field2, sprinted.Field3, sprinted.Multiplier1}),
              (QStringList{"7", "SUE", "", "Mexico"}));
}

}  // namespace
}  // namespace vexta::test
