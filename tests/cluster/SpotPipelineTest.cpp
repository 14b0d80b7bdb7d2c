#include "tests/cluster/ClusterTestSupport.h"

#include "cluster/SpotFilters.h"
#include "cluster/SpotPipeline.h"
#include "core/Bands.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace vexta;
using namespace vexta::test;

namespace {

class SpotPipelineTest : public ::testing::Test {
protected:
    TCountryServices countries;
    TPipelineDoubles doubles;
    TSpotFilters filters;
};

}  // namespace

TEST_F(SpotPipelineTest, DropsALineAtTheFirstFailingTestBeforeTheContestSeesIt)
{
    TSpotFilterSettings s;
    s.UseFilters = true;
    filters.SetSettings(s);
    filters.SetSourceList({"1200Z"});
    doubles.filters = &filters;
    TSpotPipeline pipeline(doubles.Links());
    const QString dropped[] = {
        SpotLineOf("K1TTT", "14025.0", "DL1ABC", "", "1200Z GB7MBC"),  // a node not in the source list
        "DX de K1TTT:  no frequency here  1200Z",
        SpotLineOf("K1TTT", "14.02.5", "DL1ABC"),  // not a number
        SpotLineOf("K1TTT", "14025.0", "QQ9ZZZ"),  // no country
    };
    for (const QString& line : dropped)
        pipeline.ProcessSpot(line);
    QCoreApplication::processEvents();
    EXPECT_TRUE(doubles.contest.spots.empty());
    EXPECT_TRUE(doubles.bandMap.seen.empty());
    EXPECT_EQ(pipeline.Pending(), 0);
}

TEST_F(SpotPipelineTest, ASpotNoAmateurStationCanBeIsDroppedBeforeTheContestSeesIt)
{
    TSpotPipeline pipeline(doubles.Links());
    const struct {
        const char* freq;
        QString call;
        bool kept;
    } cases[] = {
        {"99999999.0", "DL1ABC", false},   // 100 GHz: no amateur band
        {"35000.0", "DL1ABC", false},      // above 30 MHz and outside the allocations
        {"10368100.0", "DL1ABC", true},    // 3 cm
        {"5357.0", "DL1ABC", true},        // 60 m: band 0 and still a spot
        {"6070.0", "DL1ABC", true},        // a short-wave listener's spot
        {"144300.0", "DL1ABC", true},
        {"14025.0", "DL1ABC" + QString(294, u'A'), false},
        {"14025.0", "DL1ABC/DL1ABC", true},      // 13 characters
        {"14025.0", "DL1ABC/DL1ABCDE", true},    // 15: what a log holds
        {"14025.0", "DL1ABC/DL1ABCDEF", false},  // 16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freq + (" " + c.call).toStdString());
        doubles.contest.spots.clear();
        doubles.bandMap.seen.clear();
        pipeline.ProcessSpot(SpotLineOf("K1TTT", c.freq, c.call));
        QCoreApplication::processEvents();
        EXPECT_EQ(doubles.contest.spots.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(doubles.bandMap.seen.size(), c.kept ? 1u : 0u);
    }
}

TEST_F(SpotPipelineTest, ASpotHeldBackByAFilterHasStillReachedTheContest)
{
    struct Case {
        const char* what;
        std::function<void(TSpotFilterSettings&, TSpotFilters&)> set;
    };
    const Case cases[] = {
        {"band", [](TSpotFilterSettings& s, TSpotFilters&) {
             s.ShowAll = false;
             s.ShowBand[size_t(TSpotFilters::BandButton(bc20m))] = false;
         }},
        {"country", [](TSpotFilterSettings& s, TSpotFilters& f) {
             s.CountryFilter = true;
             f.SetCountryList({"Japan"});
         }},
        {"call", [](TSpotFilterSettings& s, TSpotFilters& f) {
             s.CallFilter = true;
             f.SetCallList({"JA1XYZ"});
         }},
        {"status", [](TSpotFilterSettings& s, TSpotFilters&) { s.ShowStatus = 1; }},  // not tracked is not needed
    };
    for (const Case& c : cases) {
        TPipelineDoubles d;
        TSpotFilters f;
        TSpotFilterSettings s;
        c.set(s, f);
        f.SetSettings(s);
        d.filters = &f;
        TSpotPipeline pipeline(d.Links());
        const QString line = SpotLineOf("K1TTT", "14025.0", "DL1ABC", "599");
        pipeline.ProcessSpot(line);
        pipeline.Drain();
        ASSERT_EQ(d.contest.spots.size(), 1u) << c.what;
        EXPECT_EQ(d.contest.spots[0].second, line);
        EXPECT_EQ(d.contest.spots[0].first.Call, "DL1ABC");
        EXPECT_TRUE(d.bandMap.seen.empty()) << c.what;
        EXPECT_TRUE(d.monitor.seen.empty()) << c.what;
        EXPECT_TRUE(d.paging.pages.isEmpty()) << c.what;
    }
}

TEST_F(SpotPipelineTest, TheStatusComesFromTheDxccTrackerWithItsGridHeldStill)
{
    doubles.trackers.status["Japan"] = 7;
    TSpotPipeline pipeline(doubles.Links());
    const QString line = SpotLineOf("K1TTT", "14025.0", "JA1XYZ", "cq");
    pipeline.ProcessSpot(line);
    pipeline.Drain();
    EXPECT_EQ(doubles.trackers.calls, (QStringList{"enable 0 false", "status 0 Japan 8 1", "enable 0 true"}));
    ASSERT_EQ(doubles.bandMap.seen.size(), 1u);
    EXPECT_EQ(doubles.bandMap.seen[0].Status, 7);
    EXPECT_EQ(doubles.bandMap.seen[0].Spot.Band, bc20m);
    EXPECT_EQ(doubles.monitor.seen[0].Line, line);
    EXPECT_EQ(doubles.paging.pages, QStringList{"JA1XYZ|7|" + line});

    TSpotPipelineLinks noTrackers = doubles.Links();
    noTrackers.Trackers = [] { return nullptr; };
    TSpotPipeline untracked(noTrackers);
    untracked.ProcessSpot(line);
    untracked.Drain();
    EXPECT_EQ(doubles.bandMap.seen.back().Status, 3);
}

TEST_F(SpotPipelineTest, TheContestHearsAtOnceAndTheViewsFromTheEventLoopInArrivalOrder)
{
    TSpotPipeline pipeline(doubles.Links());
    const QStringList calls = {"DL1ABC", "JA1XYZ", "K1ABC"};
    for (const QString& call : calls)
        pipeline.ProcessSpot(SpotLineOf("W3LPL", "7005.5", call));
    EXPECT_EQ(doubles.contest.spots.size(), 3u);
    EXPECT_TRUE(doubles.bandMap.seen.empty());
    EXPECT_EQ(pipeline.Pending(), 3);
    QCoreApplication::processEvents();
    ASSERT_EQ(doubles.bandMap.seen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doubles.bandMap.seen[size_t(i)].Spot.Call, calls[i]);
        EXPECT_EQ(doubles.monitor.seen[size_t(i)].Spot.Call, calls[i]);
        EXPECT_TRUE(doubles.paging.pages[i].startsWith(calls[i] + "|3|"));
    }
}
