#include "contest/rules/VhfParty.h"

#include "../ContestWindowSupport.h"
#include "RulesTestHost.h"
#include "contest/rules/ContestModules.h"
#include "core/Bands.h"
#include "core/Modes.h"

#include <QLabel>

namespace vexta::test {
namespace {

class VhfRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override
    {
        host.Open();
        host.boxes[fcUserInfo] = "FN42";  // "My Grid"
    }
    // A QSO of the log, made from an own grid.
    void Logged(const QString& call, int band, const QString& grid, const QString& from)
    {
        TContestData d = host.Qso(call, band, mdCW, grid);
        d.Multiplier1 = grid;
        d.UserInfo = from;
        d.Points = TVHFParty::BandPoints(band);
        host.AddLogRow(d);
    }
};

TEST_F(VhfRules, GridsAndBandPoints)
{
    const QString gridQ = "Invalid grid. Correct it now?";
    RunExchangeCases<TVHFParty>(host, {
        {"6 m", "K1ABC", "W2XYZ", bc6m, mdCW, "FN31", "", {}, true, "", 1, "FN31", "", "", "FN31", ""},
        {"2 m", "K1ABC", "W2XYZ", bc2m, mdSSB, "FN31", "", {}, true, "", 1, "FN31", "", "", "FN31", ""},
        {"432 MHz", "K1ABC", "W2XYZ", bc432, mdCW, "FN31", "", {}, true, "", 2, "FN31", "", "", "FN31", ""},
        {"1296 MHz", "K1ABC", "W2XYZ", bc1296, mdCW, "FN31", "", {}, true, "", 3, "FN31", "", "", "FN31", ""},
        {"10 GHz", "K1ABC", "W2XYZ", bc10G, mdCW, "FN31", "", {}, true, "", 4, "FN31", "", "", "FN31", ""},
        {"24 GHz", "K1ABC", "W2XYZ", bc24G, mdCW, "FN31", "", {}, true, "", 4, "FN31", "", "", "FN31", ""},
        {"three characters, No", "K1ABC", "W2XYZ", bc2m, mdCW, "FN3", "", {false}, true, gridQ, 1, "", "", "", "FN3",
         ""},
        {"three characters, Yes", "K1ABC", "W2XYZ", bc2m, mdCW, "FN3", "", {true}, false, gridQ},
    });
    TVHFParty module(host);
    TContestData d = host.Qso("W2XYZ", bc2m, mdCW, "FN31");
    ASSERT_TRUE(module.ValidateExchange(d));
    EXPECT_EQ(d.UserInfo, "FN42") << "every QSO keeps the grid it was made from";
    host.boxes[fcUserInfo] = "FN4";
    module.FillExchangeFromLookup();
    EXPECT_EQ(host.errors, QStringList{"Your grid is invalid"});
    EXPECT_EQ(host.focused.back(), fcUserInfo);
    module.InitContest();
    EXPECT_TRUE(host.manualBand);
}

TEST_F(VhfRules, RoverCases)
{
    TVHFParty module(host);
    Logged("W2XYZ", bc2m, "FN31", "FN42");
    Logged("K2ROV/R", bc2m, "FN21", "FN42");
    Logged("W3AAA", bc432, "FM29", "FN41");  // from another own grid
    struct TRoverCase {
        const char* name;
        const char* call;
        int band;
        const char* ownGrid;
        bool mayWork;      // CheckRoverDupe
        bool gridMayWork;  // CheckRoverGridDupe with the rover's grid then in box 1
        bool rover;        // RoverAllowed: the call box aqua, box 1 emptied
        int shownRow;      // where the log moved to
    };
    for (const TRoverCase& c : std::vector<TRoverCase>{
             {"worked on this band from this grid", "W2XYZ", bc2m, "FN42", false, false, false, 0},
             {"in lower case", "W2XYZ", bc2m, "fn42", false, false, false, 0},
             {"another band", "W2XYZ", bc432, "FN42", true, false, false, -1},
             {"after the own grid changed", "W2XYZ", bc2m, "FN43", true, false, false, 0},
             {"worked from another own grid only", "W3AAA", bc432, "FN42", true, false, false, 2},
             {"typed as a rover", "W2XYZ/R", bc2m, "FN42", true, true, true, 0},
             {"a rover worked again from the same grids", "K2ROV/R", bc2m, "FN42", true, false, true, 1},
             {"the rover without its suffix", "K2ROV", bc2m, "FN42", false, false, false, 1},
         }) {
        SCOPED_TRACE(c.name);
        host.boxes[fcUserInfo] = c.ownGrid;
        host.boxes[fcField1] = "FN21";
        host.shownRow = -1;
        // Left from the call before: the check decides afresh.
        host.config.RoverAllowed = !c.rover;
        host.callBase = QColor(Qt::red);
        EXPECT_EQ(module.CheckRoverDupe(c.call, c.band, 0, mdCW), c.mayWork);
        EXPECT_EQ(host.config.RoverAllowed, c.rover);
        EXPECT_EQ(host.shownRow, c.shownRow);
        if (c.rover) {
            EXPECT_EQ(host.callBase, QColor(Qt::cyan));
            EXPECT_TRUE(host.boxes[fcField1].isEmpty());
        } else if (c.mayWork) {
            EXPECT_FALSE(host.callBase.isValid()) << "the window colour";
        }
        host.boxes[fcField1] = "FN21";
        EXPECT_EQ(module.CheckRoverGridDupe(c.call, c.band), c.gridMayWork);
    }
    // The rover in a new grid is no dupe of its grid then.
    host.boxes[fcUserInfo] = "FN42";
    host.boxes[fcField1] = "FN22";
    EXPECT_TRUE(module.CheckRoverGridDupe("K2ROV/R", bc2m));
    // Flag 1 leaves the log where it is.
    host.shownRow = -1;
    module.CheckRoverDupe("W2XYZ", bc2m, 1, mdCW);
    EXPECT_EQ(host.shownRow, -1);
}

TEST_F(VhfRules, ScoreWith24GHzAndRoverGrids)
{
    host.totals[4][6] = {10, 8, 0, 10};   // 50 MHz
    host.totals[4][7] = {20, 12, 0, 20};  // 144 MHz
    host.totals[4][16] = {2, 1, 0, 8};    // 24 GHz
    {
        TVHFParty module(host);
        EXPECT_EQ(host.scoreRowTitles.size(), 12);
        EXPECT_EQ(host.scoreRowTitles[10], "24G");
        module.UpdateScore();
        EXPECT_EQ((QStringList{host.Cell(10, 0), host.Cell(10, 1), host.Cell(10, 2)}), (QStringList{"2", "1", "8"}));
        EXPECT_EQ((QStringList{host.Cell(11, 0), host.Cell(11, 1), host.Cell(11, 2)}), (QStringList{"32", "21", "38"}));
        EXPECT_EQ(host.claimed, QString::number(21 * 38));
    }
    // A rover: one multiplier more for each grid it operated from (a voided QSO's grid not).
    host.SetOwn("K1ABC/R");
    TVHFParty rover(host);
    Logged("W2XYZ", bc2m, "FN31", "FN42");
    Logged("W2XYZ", bc2m, "FN31", "fn43");
    Logged("W3AAA", bc2m, "FM29", "FN43");
    TContestData voided = host.Qso("W4BBB", bc2m, mdCW, "EM95");
    voided.UserInfo = "FN44";
    voided.Points = -1;
    host.AddLogRow(voided);
    rover.UpdateScore();
    EXPECT_EQ(host.Cell(11, 1), "23");
    EXPECT_EQ(host.claimed, QString::number(23 * 38));
}

TEST_F(VhfRules, CabrilloMonthAndCategories)
{
    for (const auto& [log, contest] : std::vector<std::pair<QString, QString>>{
             {"/logs/ArrlVhf_Jan_2024.db", "ARRL-VHF-JAN"},
             {"ArrlVhf_jun_2024.db", "ARRL-VHF-JUN"},
             {"/home/op/VhfParty_SEP2024.db", "ARRL-VHF-SEP"},
             // The folder's name is not the log's.
             {"/home/op/June/ArrlVhf_2024.db", ""},
         })
        EXPECT_EQ(TVHFParty::ContestOfLogName(log), contest) << log.toStdString();

    TVHFParty module(host);
    host.OpenLog("/home/op/June/ArrlVhf_2024.db");
    host.categories = {10};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors, QStringList{"Cannot determine month from filename"});
    EXPECT_EQ(host.window.written, 0);
    host.OpenLog("ArrlVhf_Sep_2024.db");
    for (const auto& [answers, op, band, power] : std::vector<std::tuple<std::deque<int>, int, int, int>>{
             {{2, 4}, 2, 1, 4}, {{4}, 4, 1, 3}, {{9}, 9, 1, 5}, {{10}, 10, 1, 3}, {{11}, 11, 8, 3}}) {
        host.categories = answers;
        host.window.cabrilloFields.clear();
        module.MakeCabrilloFile();
        EXPECT_EQ(host.header.Contest, "ARRL-VHF-SEP");
        EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
                  (std::vector<int>{op, band, power, 6}));
    }
    EXPECT_EQ(host.asked[0].second, (QList<int>{2, 4, 9, 10, 11}));
    EXPECT_EQ(host.window.cabrilloFields,
              (std::vector<std::pair<int, int>>{{fcUserInfo, 49}, {fcCall, 56}, {fcField1, 74}}));
}

// A locator sent with its subsquare is stored as received and counts as its grid square: FN31 and
// FN31PR on 2 m are one multiplier.
class VhfWindow : public TModuleWindowFixture {};

TEST_F(VhfWindow, ALocatorWithItsSubsquareCountsAsItsGridSquare)
{
    OpenModule(ModuleCreator("Arrl Vhf Contests"), "ArrlVhf_Jun_2024_C8.db", "K1ABC");
    form->UserInfoBox()->setText("FN31");
    TEntryFrame& line = *form->ActiveEntry();
    line.BandBox()->setCurrentIndex(line.BandBox()->findText("144"));
    line.SelectModeText("SSB");
    TypeQso(line, "W1AW", {"FN31"});
    TypeQso(line, "W2XYZ", {"FN31PR"});
    TypeQso(line, "W3ABC", {"fn32ab"});
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 3);
    QStringList stored;
    for (int recNo = 1; recNo <= 3; ++recNo) {
        TContestData d;
        ASSERT_TRUE(form->LogFrame().ReadContestRecord(recNo, d));
        stored << d.Field1 + " " + d.Multiplier1;
    }
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"FN31 FN31", "FN31PR FN31", "FN32AB FN32"}));
    // 3 QSOs of 1 point on 2 m, the squares FN31 and FN32.
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 6");
}

}  // namespace
}  // namespace vexta::test
