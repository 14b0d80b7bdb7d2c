#include "core/Grid.h"
#include "core/Headings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexta {
namespace {

// Installs a station position for one test and restores the defaults afterwards.
class HeadingsTest : public ::testing::Test {
protected:
    void SetUp() override { HeadingSources().StationPosition = [] { return TGeoPoint{39.0, 95.0}; }; }
    void TearDown() override { HeadingSources() = {}; }
};

TEST(DmsToDegrees, SignOfDegreesAppliesToTheWhole)
{
    struct Case {
        TDms dms;
        double degrees;
    };
    for (const Case& c : {Case{{-30, 15, 0}, -30.25}, Case{{30, 15, 0}, 30.25}, Case{{0, 30, 0}, 0.5},
                          Case{{39, 0, 0}, 39.0}, Case{{95, 30, 36}, 95.51}, Case{{-122, 0, 36}, -122.01},
                          Case{{0, 0, 0}, 0.0}}) {
        SCOPED_TRACE(c.dms.Degrees);
        EXPECT_NEAR(DmsToDegrees(c.dms), c.degrees, 1e-12);
    }
}

TEST_F(HeadingsTest, BearingAndDistanceBetweenPoints)
{
    struct Case {
        TGeoPoint from, to;
        const char* heading;
        const char* distance;
    };
    const Case cases[] = {
        {{39, 95}, {42.5, 71}, "71", "1275"},          // Kansas to New England
        {{39, 95}, {51.5, 0.1}, "44", "4365"},         // to London
        {{39, 95}, {-33.9, -151.2}, "254", "8822"},    // to Sydney
        {{42.5, 71}, {35.7, -139.7}, "335", "6697"},   // New England to Tokyo
        {{0, 0}, {0, -90}, "90", "6218"},              // due east along the equator
        {{39, 95}, {50, 95.0001}, "0", "760"},         // just west of north: 360 wraps to 0
        {{39, 95}, {39.005, 95}, "0", "0"},            // 0.35 mile
        {{39, 95}, {-39, -85}, "180", "12437"},        // the antipode
        {{90, 0}, {0, 0}, "180", "6218"},              // from the pole everything is south
        {{0.5, -1}, {0.5, 179}, "0", "12368"},         // JJ00 to AJ00: over the pole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.Latitude) + " " + std::to_string(c.to.Longitude));
        const auto h = HeadingsBetween(c.from, c.to);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->Heading, c.heading);
        EXPECT_EQ(h->Distance, c.distance);
    }
    EXPECT_FALSE(HeadingsBetween({39, 95}, {39, 95}).has_value());
}

TEST_F(HeadingsTest, HeadingsStayWithinZeroTo359)
{
    for (int lat = -80; lat <= 80; lat += 20)
        for (int lon = -180; lon <= 180; lon += 5) {
            const auto h = HeadingsBetween({39, 95}, {double(lat), double(lon)});
            ASSERT_TRUE(h.has_value());
            bool ok = false;
            const int heading = h->Heading.toInt(&ok);
            EXPECT_TRUE(ok && heading >= 0 && heading <= 359) << lat << " " << lon << " " << h->Heading.toStdString();
        }
}

// Against an independent great circle (haversine distance, atan2 bearing, the same mean earth radius)
// between the centres of squares spread over the globe, the poles and the date line among them: the
// program's whole degrees and miles are the rounded exact values.
TEST(Headings, AgreeWithAnIndependentHaversineBetweenGridSquares)
{
    const double rad = M_PI / 180, milesPerRadian = 6371.0088 / 1.609344;
    QStringList squares;
    for (const char* s : {"JJ00", "AJ00", "AR09", "RR99", "AA00", "RA90", "JR05", "IR59", "KR40", "JA00", "FN42",
                          "IO91", "QF56", "PM95", "BL11", "GG66", "KG33", "NP04", "DM04", "CQ71"})
        squares.append(s);
    for (int i = 0; i < 32400; i += 617)
        squares.append(GridSquares()[i]);
    int compared = 0;
    for (const QString& from : squares)
        for (const QString& to : squares) {
            const TGeoPoint p1 = *GridSquareCentre(from), p2 = *GridSquareCentre(to);
            const auto h = HeadingsBetween(p1, p2);
            if (p1 == p2) {
                EXPECT_FALSE(h.has_value());
                continue;
            }
            ASSERT_TRUE(h.has_value());
            const double lat1 = p1.Latitude * rad, lon1 = -p1.Longitude * rad;  // east positive here
            const double lat2 = p2.Latitude * rad, lon2 = -p2.Longitude * rad;
            const double a = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                             std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2), 2);
            const double angle = 2 * std::asin(std::sqrt(a));
            const double miles = angle * milesPerRadian;
            const double bearing = std::atan2(std::sin(lon2 - lon1) * std::cos(lat2),
                                              std::cos(lat1) * std::sin(lat2) -
                                                  std::sin(lat1) * std::cos(lat2) * std::cos(lon2 - lon1)) / rad;
            SCOPED_TRACE((from + " to " + to + " " + h->Heading + " " + h->Distance).toStdString());
            EXPECT_LE(std::fabs(h->Distance.toDouble() - miles), 0.5 + 1e-6) << miles;
            // Near the antipode the direction is not determined; elsewhere the rounded exact bearing.
            if (angle < M_PI - 0.01) {
                EXPECT_LE(std::fabs(std::remainder(h->Heading.toDouble() - bearing, 360)), 0.5 + 1e-6) << bearing;
            }
            ++compared;
        }
    EXPECT_GT(compared, 2000);
}

TEST_F(HeadingsTest, CalcHeadingsLeavesTheRecordAloneWhenItCannotMeasure)
{
    struct Case {
        const char* lat;
        const char* lon;
    };
    for (const Case& c : {Case{"39", "95"}, Case{"39.0", "95.00"}, Case{"", "71"}, Case{"42.5", ""},
                          Case{"42,5", "71"}, Case{"north", "71"}}) {
        SCOPED_TRACE(std::string(c.lat) + "/" + c.lon);
        THeadings cleared;
        CalcHeadings(c.lat, c.lon, "", cleared);
        EXPECT_TRUE(cleared.Heading.isEmpty() && cleared.Distance.isEmpty());
        THeadings kept{"123", "456"};
        CalcHeadings(c.lat, c.lon, "", kept);
        EXPECT_EQ(kept.Heading, "123");
        EXPECT_EQ(kept.Distance, "456");
    }
    THeadings h;
    CalcHeadings("42.5", "71", "", h);
    EXPECT_EQ(h.Heading, "71");
    EXPECT_EQ(h.Distance, "1275");
}

TEST_F(HeadingsTest, AGridSquareIsTheOrigin)
{
    // From the centre of FN42 (42.5 N, 71 W), not from the station in Kansas.
    THeadings h;
    CalcHeadings("35.7", "-139.7", "FN42", h);
    EXPECT_EQ(h.Heading, "335");
    EXPECT_EQ(h.Distance, "6697");
    THeadings same{"x", "y"};
    CalcHeadings("42.5", "71", "fn42", same);  // the centre itself
    EXPECT_EQ(same.Heading, "x");
    THeadings notGrid;
    CalcHeadings("35.7", "-139.7", "FN4", notGrid);  // no grid: from the station
    EXPECT_NE(notGrid.Distance, "6697");

    // The country service's centre wins over the computed one once it is installed.
    std::vector<QString> asked;
    HeadingSources().GridCentre = [&](const QString& grid) -> std::optional<TGeoPoint> {
        asked.push_back(grid);
        return TGeoPoint{0, 0};
    };
    CalcHeadings("0", "-90", "JJ00", h);
    EXPECT_EQ(asked, std::vector<QString>{"JJ00"});
    EXPECT_EQ(h.Heading, "90");
    EXPECT_EQ(h.Distance, "6218");
}

TEST(HeadingsDefaults, StationStandsAtTheStoreDefaultUntilInstalled)
{
    HeadingSources() = {};
    THeadings h{"a", "b"};
    CalcHeadings("39", "95", "", h);
    EXPECT_EQ(h.Heading, "a");
}

}  // namespace
}  // namespace vexta
