// The rate analysis over a contest log file and the rate graph drawn from "RateChart.db": the hours
// in log order (two rows for each hour of a 48-hour contest), what counts in which column, the chart's
// bars and categories, and the width that grows with the series.
#include "tests/contest/ContestTestSupport.h"

#include "contest/RateAnalysis.h"
#include "contest/RateGraph.h"
#include "core/Bands.h"
#include "core/Modes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSet>

namespace vexta::test {
namespace {

class RateGraph : public TContestLogFixture {
protected:
    TRateChartTable table;  // "RateChart.db" in the program folder, as the window's

    // Continents by country as the country table gives them.
    static ContinentCode ContinentOf(const QString& country)
    {
        static const QHash<QString, ContinentCode> continents{
            {"Fed. Rep. of Germany", 3}, {"United States", 4}, {"Japan", 2}, {"Brazil", 6},
            {"South Africa", 0},         {"Australia", 5},     {"Antarctica", 1}};
        return continents.value(country, 8);
    }
    TRateAnalysisResult Analyze()
    {
        QString error;
        const TRateAnalysisResult result = AnalyzeContestLog(frame, table, nullptr, &ContinentOf, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return result;
    }
    void AddFrom(QString call, int band, int mode, const QDateTime& at, const QString& country, int points = 1)
    {
        TContestData d = Qso(call, band, mode, at.time(), points, {}, at.date());
        d.Country = country;
        Add(d);
    }
};

TEST_F(RateGraph, AFortyEightHourLogGivesARowForEveryHourAndTheChartKeepsThemApart)
{
    Create();
    // 12:00 UTC on the first day to 11:59 two days later: hour n has n % 5 + 1 QSOs, on 20 m CW.
    const QDateTime start(QDate(2024, 11, 23), QTime(12, 0), Qt::UTC);
    int total = 0;
    for (int n = 0; n < 48; ++n)
        for (int q = 0; q <= n % 5; ++q, ++total)
            AddFrom(QString("DL%1X%2").arg(n).arg(q), bc20m, mdCW, start.addSecs(n * 3600 + q * 60), "Fed. Rep. of Germany");
    ASSERT_EQ(Analyze(), TRateAnalysisResult::Done);
    const std::vector<TRateHour> rows = table.Rows();
    ASSERT_EQ(rows.size(), 48u);
    int counted = 0;
    for (int n = 0; n < 48; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rows[size_t(n)].Hour, (12 + n) % 24);
        EXPECT_EQ(rows[size_t(n)].Cw, n % 5 + 1);
        EXPECT_EQ(rows[size_t(n)].Total(), n % 5 + 1);
        EXPECT_EQ(rows[size_t(n)].Bands[3], n % 5 + 1);
        EXPECT_EQ(rows[size_t(n)].Continents[2], n % 5 + 1);
        counted += rows[size_t(n)].Total();
    }
    EXPECT_EQ(counted, total);
    EXPECT_EQ(rows[2].Hour, 14);
    EXPECT_EQ(rows[26].Hour, 14);

    // The categories are unique, yet each shows its hour.
    const QStringList categories = RateChartCategories(rows);
    EXPECT_EQ(QSet<QString>(categories.begin(), categories.end()).size(), 48);
    EXPECT_EQ(RateChartLabel(categories[2]), "14");
    EXPECT_EQ(RateChartLabel(categories[26]), "14");

    // The window draws from the same file.
    table.Close();
    TRateGraph graph;
    graph.ShowGraph();
    EXPECT_EQ(graph.Chart().Categories(), categories) << "no hour dropped";
    EXPECT_EQ(graph.Chart().CategoryTitle(), "Hour");
    EXPECT_EQ(graph.Chart().Title(), "Rates per Hour");
    EXPECT_EQ(graph.ActiveSeries(), QStringList{"TOTAL"});
    EXPECT_TRUE(graph.Box(TRateGraph::bxTotal)->isChecked());
    ASSERT_EQ(graph.Chart().Sets().size(), 1u);
    const std::vector<int> bars = graph.Chart().Sets()[0].Values;
    ASSERT_EQ(bars.size(), 48u);
    for (int n = 0; n < 48; ++n)
        EXPECT_EQ(bars[size_t(n)], n % 5 + 1) << n;
    EXPECT_STREQ(graph.View()->metaObject()->className(), "QChartView") << "the chart module is built beside the tests";
    EXPECT_EQ(graph.View()->width(), 1 * 48 * 10 + 600);

    // Ticking "Continents" adds six series and widens the chart by 6 x rows x 10 pixels.
    graph.Box(TRateGraph::bxContinents)->click();
    EXPECT_EQ(graph.ActiveSeries(), (QStringList{"TOTAL", "AF", "AS", "EU", "NA", "OC", "SA"}));
    EXPECT_EQ(graph.View()->width(), 7 * 48 * 10 + 600);
    graph.Box(TRateGraph::bxCw)->click();
    graph.Box(TRateGraph::bxTotal)->click();
    graph.Box(TRateGraph::bxContinents)->click();
    EXPECT_EQ(graph.ActiveSeries(), QStringList{"CW"});
    EXPECT_EQ(graph.View()->width(), 48 * 10 + 600);
}

TEST_F(RateGraph, EachQsoCountsInTheColumnsItHas)
{
    Create();
    const QDateTime t(QDate(2024, 11, 23), QTime(10, 0), Qt::UTC);
    AddFrom("DL1AA", bc160m, mdCW, t, "Fed. Rep. of Germany", 3);
    AddFrom("K1AA", bc80m, mdRTTY, t.addSecs(60), "United States", 2);
    AddFrom("JA1AA", bc40m, mdSSB, t.addSecs(120), "Japan", 1);
    AddFrom("PY1AA", bc6m, mdCW, t.addSecs(180), "Brazil", 4);         // 6 m: in no band column
    AddFrom("ZS1AA", bc15m, mdPSK, t.addSecs(240), "South Africa", 5);  // digital: no rate column
    AddFrom("KC4AA", bc10m, mdCW, t.addSecs(300), "Antarctica", 1);    // no continent column
    AddFrom("X1AA", bc20m, mdCW, t.addSecs(360), "Nowhere", 1);          // not in the country table
    AddFrom("DL1AA", bc20m, mdCW, t.addSecs(420), "Fed. Rep. of Germany", 0);   // a dupe
    AddFrom("VK1AA", bc20m, mdCW, t.addSecs(480), "Australia", -1);             // voided: its -1 is not added
    ASSERT_EQ(Analyze(), TRateAnalysisResult::Done);
    const std::vector<TRateHour> rows = table.Rows();
    ASSERT_EQ(rows.size(), 1u);
    TRateHour expected;
    expected.Hour = 10;
    expected.Cw = 7;  // CW and RTTY
    expected.Ssb = 1;
    expected.Points = 3 + 2 + 1 + 4 + 5 + 1 + 1;
    expected.Continents = {1, 1, 2, 1, 1, 1};  // AF, AS, EU, NA, OC, SA
    expected.Bands = {1, 1, 1, 3, 1, 1};       // 160, 80, 40, 20, 15, 10
    EXPECT_EQ(rows[0], expected);
}

TEST_F(RateGraph, HoursFollowTheLogOrderAndTheTableIsMadeAnew)
{
    Create();
    // 14:10 on one day and 14:20 the next with nothing between: one run of hour 14. A digital-only
    // hour between two others adds no row of its own.
    const QDate day(2024, 11, 23);
    AddFrom("DL1AA", bc20m, mdCW, QDateTime(day, QTime(14, 10), Qt::UTC), "Fed. Rep. of Germany");
    AddFrom("DL2AA", bc20m, mdCW, QDateTime(day.addDays(1), QTime(14, 20), Qt::UTC), "Fed. Rep. of Germany");
    AddFrom("DL3AA", bc20m, mdPSK, QDateTime(day.addDays(1), QTime(15, 0), Qt::UTC), "Fed. Rep. of Germany");
    AddFrom("DL4AA", bc20m, mdSSB, QDateTime(day.addDays(1), QTime(16, 0), Qt::UTC), "Fed. Rep. of Germany");
    AddFrom("DL5AA", bc20m, mdCW, QDateTime(day.addDays(2), QTime(14, 0), Qt::UTC), "Fed. Rep. of Germany");
    ASSERT_EQ(Analyze(), TRateAnalysisResult::Done);
    std::vector<TRateHour> rows = table.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Hour, 14);
    EXPECT_EQ(rows[0].Cw, 2);
    EXPECT_EQ(rows[1].Hour, 16);
    EXPECT_EQ(rows[2].Hour, 14);

    // Again over a log of digital QSOs only: the old rows are gone, the table is empty.
    frame.CloseContestLog();
    Create("Digital_C8.db");
    AddFrom("DL1AA", bc20m, mdPSK, QDateTime(day, QTime(9, 0), Qt::UTC), "Fed. Rep. of Germany");
    ASSERT_EQ(Analyze(), TRateAnalysisResult::Done);
    EXPECT_TRUE(table.Rows().empty());
    EXPECT_TRUE(QFileInfo::exists(QDir(ProgramDir()).filePath("RateChart.db")));

    // An empty log makes an empty table too.
    frame.CloseContestLog();
    Create("Empty_C8.db");
    ASSERT_EQ(Analyze(), TRateAnalysisResult::Done);
    EXPECT_TRUE(table.Rows().empty());
}

TEST_F(RateGraph, CancelEndsTheWalkAndTheLogDisplaysComeBack)
{
    Create();
    for (int h = 0; h < 4; ++h)
        AddFrom(QString("DL%1AA").arg(h), bc20m, mdCW, QDateTime(QDate(2024, 11, 23), QTime(h, 0), Qt::UTC),
                "Fed. Rep. of Germany");
    progress.cancelAfter = 2;
    std::unique_ptr<IProgress> job = progress.Create();
    EXPECT_EQ(AnalyzeContestLog(frame, table, job.get(), &ContinentOf), TRateAnalysisResult::Cancelled);
    EXPECT_EQ(progress.messages, QStringList{"Analyzing contest log"});
    EXPECT_EQ(progress.totals, std::vector<int>{4});
    EXPECT_EQ(progress.closed, 1);
    EXPECT_FALSE(frame.Log().ControlsDisabled());
}

}  // namespace
}  // namespace vexta::test
