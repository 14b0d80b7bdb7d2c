#include "contest/rules/StateParty.h"

#include "../ContestWindowSupport.h"
#include "RulesTestHost.h"
#include "contest/ContestDefaults.h"
#include "contest/rules/ContestModules.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kCountyQ = "Invalid county. Correct it now?";
const QString kStateProvinceQ = "Invalid State/Province. Correct it now?";
const QString kSecondCountyQ = "Second county is invalid. Correct it now?";
const QString kStateOrCountyQ = "Invalid State or County. Correct it now?";

class StatePartyRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(StatePartyRules, CaliforniaFromOutsideAndInside)
{
    host.defaultState = "CT";
    RunExchangeCases<TCQP>(
        host,
        {
            {"a county from outside California", "K1ABC", "W6AAA", bc20m, mdCW, "12", "SDIE", {}, true, "", 3, "SDIE",
             "", "", "12", "SDIE"},
            {"a county line, two counties", "K1ABC", "W6AAA", bc40m, mdSSB, "7", "SDIE/IMPE", {}, true, "", 2, "SDIE",
             "IMPE", "", "7", "SDIE/IMPE"},
            {"a bad second county kept on No", "K1ABC", "W6AAA", bc40m, mdCW, "7", "SDIE/XXXX", {false}, true,
             kSecondCountyQ, 3, "SDIE", "", "", "7", "SDIE/XXXX"},
            {"two stations outside California", "K1ABC", "K7XX", bc20m, mdCW, "3", "NV", {false}, true, kCountyQ, 0,
             "", "", "", "3", "NV"},
            {"a DX station from outside", "K1ABC", "DL1CCC", bc20m, mdCW, "3", "DX", {}, true, "", 0, "", "", "", "3",
             "DX"},
            {"letters for a number refused on No", "K1ABC", "W6AAA", bc20m, mdCW, "A", "SDIE", {false}, false,
             "Invalid Number. Correct it now?"},
        });
    host.defaultState = "CA";
    host.boxes[fcUserInfo] = "SDIE";
    RunExchangeCases<TCQP>(
        host,
        {
            {"a state from inside", "W6ABC", "K7XX", bc20m, mdCW, "5", "NV", {}, true, "", 3, "NV", "", "", "5", "NV"},
            {"a county is California", "W6ABC", "W6BBB", bc20m, mdSSB, "5", "LANG", {}, true, "", 2, "CA", "", "", "5",
             "LANG"},
            {"NS counts as MR", "W6ABC", "VE1AAA", bc20m, mdCW, "5", "NS", {}, true, "", 3, "MR", "", "", "5", "MR"},
            // Newfoundland and Labrador sends its postal code.
            {"NL counts as MR", "W6ABC", "VO1AAA", bc20m, mdCW, "5", "NL", {}, true, "", 3, "MR", "", "", "5", "MR"},
            {"YT counts as NT", "W6ABC", "VY1AAA", bc20m, mdCW, "5", "YT", {}, true, "", 3, "NT", "", "", "5", "NT"},
            {"a county line from inside", "W6ABC", "W6BBB", bc20m, mdCW, "5", "SDIE/IMPE", {}, true, "", 3, "CA", "", "",
             "5", "SDIE/IMPE"},
            {"a DX station from inside", "W6ABC", "DL1CCC", bc20m, mdCW, "5", "DX", {}, true, "", 3, "", "", "", "5",
             "DX"},
            {"an unknown state corrected on Yes", "W6ABC", "K1XX", bc20m, mdCW, "5", "ZZ", {true}, false,
             kStateProvinceQ},
        });
    host.boxes[fcUserInfo] = "";
    host.SetOwn("W6ABC");
    TCQP module(host);
    TContestData d = host.Qso("K1XX", bc20m, mdCW, "5", "CT");
    EXPECT_FALSE(module.ValidateExchange(d));
    EXPECT_EQ(host.errors, QStringList{"Please enter your county designator"});
}

TEST_F(StatePartyRules, SeventhAreaFromOutsideAndInside)
{
    host.defaultState = "CT";
    RunExchangeCases<TSevenQP>(
        host,
        {
            {"a county line completed", "K1ABC", "W7AAA", bc20m, mdCW, "AZMCP/YVP", "", {}, true, "", 3, "AZMCP",
             "AZYVP", "", "AZMCP/AZYVP", ""},
            {"an Idaho county on SSB", "K1ABC", "W7AAA", bc40m, mdSSB, "IDONE", "", {}, true, "", 2, "IDONE", "", "",
             "IDONE", ""},
            {"no county: nothing counts", "K1ABC", "W7AAA", bc20m, mdCW, "XXXXX", "", {false}, true, kStateOrCountyQ, 0,
             "", "", "", "XXXXX", ""},
            {"a DX station from outside the area", "K1ABC", "DL1CCC", bc20m, mdCW, "", "", {}, true, "", 0, "", "", "",
             "DX", ""},
        });
    host.defaultState = "ID";
    host.boxes[fcUserInfo] = "IDADA";
    RunExchangeCases<TSevenQP>(
        host,
        {
            {"an Idaho county is Idaho", "W7ABC", "W7BBB", bc20m, mdCW, "IDONE", "", {}, true, "", 3, "ID", "", "",
             "IDONE", ""},
            {"a county line is one state", "W7ABC", "W7BBB", bc20m, mdCW, "AZAPH/AZNVO", "", {}, true, "", 3, "AZ", "",
             "", "AZAPH/AZNVO", ""},
            {"a state from inside", "W7ABC", "K1XX", bc20m, mdSSB, "CT", "", {}, true, "", 2, "CT", "", "", "CT", ""},
            {"NF counts as VO", "W7ABC", "VO1AAA", bc20m, mdCW, "NF", "", {}, true, "", 3, "VO", "", "", "VO", ""},
            {"NL counts as VO", "W7ABC", "VO1AAA", bc20m, mdCW, "NL", "", {}, true, "", 3, "VO", "", "", "VO", ""},
            {"DX from inside", "W7ABC", "DL1CCC", bc20m, mdSSB, "", "", {}, true, "", 2, "", "", "", "DX", ""},
        });
}

TEST_F(StatePartyRules, CountyTablesAndPickLists)
{
    host.defaultState = "CT";
    host.SetOwn("K1ABC");
    TCQP cqp(host);
    host.window.rules = &cqp;
    cqp.InitContest();
    cqp.LoadCountyList();
    EXPECT_EQ(host.pickNames.size(), 58);
    EXPECT_EQ(host.pickNames.value(11), "Humbolt");
    EXPECT_EQ(host.pickAbbreviations.value(35), "SBER");
    QStringList counties = cqp.Counties().Codes;
    counties.sort();
    EXPECT_EQ(host.mults.ValidMults(), counties) << "the counties replace the states";
    EXPECT_EQ(host.config.DupeFieldId, fcField2);

    host.pickNames.clear();
    host.pickAbbreviations.clear();
    TSevenQP seven(host);
    host.window.rules = &seven;
    seven.InitContest();
    seven.LoadCountyList();
    EXPECT_EQ(host.config.CountyCount, 259);
    EXPECT_EQ(host.pickNames.size(), 259);
    EXPECT_TRUE(host.pickNames.contains("MT-Lewis & Clark"));
    EXPECT_EQ(host.pickNames.value(host.pickAbbreviations.indexOf("WYWES")), "WY-Weston");
    EXPECT_EQ(host.mults.ValidMults().size(), 259);

    host.defaultState = "ID";
    host.SetOwn("W7ABC");
    TSevenQP inside(host);
    host.window.rules = &inside;
    inside.InitContest();
    EXPECT_EQ(host.config.CountyCount, 0) << "no county pick list inside the area";
    EXPECT_EQ(host.mults.ValidMults().size(), 50 + 13);
    host.window.rules = nullptr;
}

TEST_F(StatePartyRules, ScoreAndCabrillo)
{
    host.defaultState = "CT";
    host.SetOwn("K1ABC");
    host.scoreRows = 10;
    TCQP cqp(host);
    host.totals[1][3] = {4, 0, 0, 12};   // 20 m CW
    host.totals[2][3] = {3, 0, 0, 6};    // 20 m SSB
    host.totals[4][17] = {7, 5, 0, 18};  // multipliers once
    cqp.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(3, 0), host.Cell(3, 1), host.Cell(3, 2)}), (QStringList{"4", "3", "18"}));
    EXPECT_EQ((QStringList{host.Cell(8, 0), host.Cell(8, 1), host.Cell(8, 2), host.Cell(9, 2)}),
              (QStringList{"4", "3", "18", "5"}));
    EXPECT_EQ(host.claimed, "90");

    host.OpenLog("CQP_All_2024_C8.db");
    host.categories = {17};  // Mobile
    cqp.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "CA-QSO-PARTY");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{17, 1, 3, 6}));
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"CT", 57}}));

    host.window.cabrilloFields.clear();
    host.defaultState = "ID";
    host.SetOwn("W7ABC");
    TSevenQP seven(host);
    host.categories = {2, 5};  // Single-Op, QRP
    seven.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "7QP");
    EXPECT_EQ(host.header.Power, 5);
    EXPECT_EQ(host.window.cabrilloFields.back(), (std::pair<int, int>{fcUserInfo, 49}));
}

// A mobile worked again from a new county is a new QSO; from the same county a dupe.
class StatePartyWindow : public TModuleWindowFixture {};

TEST_F(StatePartyWindow, AMobileInANewCountyIsNoDupe)
{
    TContestDefaults defaults = GermanStationDefaults();
    defaults.Call = defaults.Station = "K1ABC";
    defaults.Country = "United States";
    defaults.State = defaults.Section = "CT";
    ASSERT_TRUE(defaults.Save());
    form = std::make_unique<TContestForm>(config, ModuleCreator("California Qso Party"), Links());
    form->StartModule();
    form->show();
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQP_All_2024_C8.db")))
        << messages.LastText().toStdString();
    TEntryFrame& line = *form->ActiveEntry();
    line.BandBox()->setCurrentIndex(line.BandBox()->findText("20"));
    line.SelectModeText("CW");
    for (const char* county : {"SDIE", "IMPE", "SDIE"})
        TypeQso(line, "W6AAA", {"1", county});
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 3) << messages.LastText().toStdString();
    std::vector<int> points;
    for (int recNo = 1; recNo <= 3; ++recNo) {
        TContestData d;
        ASSERT_TRUE(form->LogFrame().ReadContestRecord(recNo, d));
        points.push_back(d.Points);
    }
    EXPECT_EQ(points, (std::vector<int>{3, 3, 0}));
    TContestData third;
    ASSERT_TRUE(form->LogFrame().ReadContestRecord(3, third));
    EXPECT_TRUE(form->LogFrame().IsDupeQso(third, 2)) << "the Cabrillo file leaves it out";
    TContestData second;
    ASSERT_TRUE(form->LogFrame().ReadContestRecord(2, second));
    EXPECT_FALSE(form->LogFrame().IsDupeQso(second, 1));
}

}  // namespace
}  // namespace vexta::test
