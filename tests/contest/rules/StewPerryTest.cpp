#include "contest/rules/StewPerry.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"

#include <cmath>

namespace vexta::test {
namespace {

// The centre of a four-character square, east and north positive, from the Maidenhead definition.
std::pair<double, double> StewPerryCentre(const char* grid)
{
    const double lon = -180 + 20 * (grid[0] - 'A') + 2 * (grid[2] - '0') + 1;
    const double lat = -90 + 10 * (grid[1] - 'A') + (grid[3] - '0') + 0.5;
    return {lat, lon};
}

// Haversine on the mean earth radius, in kilometres.
double HaversineKm(const char* from, const char* to)
{
    constexpr double rad = 3.14159265358979323846 / 180;
    const auto [lat1, lon1] = StewPerryCentre(from);
    const auto [lat2, lon2] = StewPerryCentre(to);
    const double a = std::pow(std::sin((lat2 - lat1) * rad / 2), 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin((lon2 - lon1) * rad / 2), 2);
    return 2 * 6371.0088 * std::asin(std::sqrt(a));
}

class StewPerryRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override
    {
        host.Open();
        host.SetOwn("K1ABC");
        host.boxes[fcUserInfo] = "FN42";
    }
};

TEST_F(StewPerryRules, DistancePointsAgainstHaversine)
{
    // Neighbours, across an ocean, across the pole, near the antipode.
    for (const char* grid : {"FN43", "FN31", "EM12", "DL01", "DM79", "JO62", "IO91", "PM95", "QF56", "KP20", "RE78"}) {
        SCOPED_TRACE(grid);
        const double km = HaversineKm("FN42", grid);
        const int expected = int(std::nearbyint(km)) / 500 + 1;
        EXPECT_EQ(TStewPerry::GridPoints("FN42", grid), expected) << km << " km";
    }
    // The same square in any case and length is 1 point; what is no square scores nothing.
    EXPECT_EQ(TStewPerry::GridPoints("FN42", "fn42"), 1);
    EXPECT_EQ(TStewPerry::GridPoints("fn42hn", "FN42ab"), 1);
    EXPECT_EQ(TStewPerry::GridPoints("FN42", "FN4"), 0);
    EXPECT_EQ(TStewPerry::GridPoints("", "FN31"), 0);
    // 3016.7 km (1874.5 miles): the seventh 500 km, which miles x 1.6 (2999.1) would miss.
    EXPECT_EQ(TStewPerry::GridPoints("FN42", "DM69"), 7);
}

TEST_F(StewPerryRules, ExchangeScoreAndCabrillo)
{
    const QString gridQ = "Invalid grid. Correct it now?";
    const int far = int(std::nearbyint(HaversineKm("FN42", "JO62"))) / 500 + 1;
    RunExchangeCases<TStewPerry>(host, {
        {"a far grid", "K1ABC", "DL1XYZ", bc160m, mdCW, "JO62", "", {}, true, "", far, "", "", "", "JO62", "FN42"},
        {"the own square", "K1ABC", "W1XYZ", bc160m, mdCW, "fn42", "", {}, true, "", 1, "", "", "", "fn42", "FN42"},
        {"no grid, No logs it", "K1ABC", "W1XYZ", bc160m, mdCW, "FN4", "", {false}, true, gridQ, 0, "", "", "", "FN4",
         "FN42"},
        {"no grid, Yes corrects", "K1ABC", "W1XYZ", bc160m, mdCW, "FN4", "", {true}, false, gridQ},
    });
    EXPECT_EQ(host.focused, std::vector<int>{fcField1});
    EXPECT_EQ(host.config.ContestBands, QStringList{"160"});
    EXPECT_EQ(host.config.DupeRule, 1);

    TStewPerry module(host);
    host.boxes[fcUserInfo] = "FN4";
    module.FillExchangeFromLookup();
    EXPECT_EQ(host.errors, QStringList{"You must enter your grid"});
    host.totals[4][17] = {12, 0, 0, 57};
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(0, 0), host.Cell(0, 1), host.claimed}), (QStringList{"12", "57", "57"}));

    host.errors.clear();
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors, QStringList{"No Contest Log Open"});
    host.OpenLog("StewPerry_2024.db");
    host.boxes[fcUserInfo] = "FN42";
    host.categories = {4, 4};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "STEW-PERRY");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{4, 2, 4, 6}));
    EXPECT_EQ(host.window.cabrilloFields, (std::vector<std::pair<int, int>>{{fcCall, 56}, {fcField1, 74}}));
    EXPECT_EQ(host.window.cabrilloTexts,
              (std::vector<std::pair<QString, int>>{{"599", 45}, {"FN42", 49}, {"599", 70}}));
    // Cancel in the power picker stops.
    host.categories = {2};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.window.written, 1);
}

}  // namespace
}  // namespace vexta::test
