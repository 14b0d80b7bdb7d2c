#include "platform/BarChart.h"

#include "tests/support/FreshProcess.h"
#include "tests/support/LoadedLibraries.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace vexta {
namespace {

TEST(BarChartTest, QtChartsIsLoadedByTheFirstChartNotByTheStartAndShowsWhatItIsGiven)
{
    if (test::LibraryLoaded("libvexta_qtcharts.so") && !test::InFreshProcess()) {
        EXPECT_TRUE(test::RunAlone()) << "an earlier test of this process opened it: the check needs a fresh one";
        return;
    }
    EXPECT_FALSE(test::LibraryLoaded("libQt6Charts.so"));
    EXPECT_FALSE(test::LibraryLoaded("libvexta_qtcharts.so"));
    QWidget window;
    const std::unique_ptr<IBarChart> chart = MakeBarChart("Rates per Hour", "Hour", &window);
    ASSERT_TRUE(chart);
    EXPECT_TRUE(test::LibraryLoaded("libvexta_qtcharts.so"));
    EXPECT_TRUE(test::LibraryLoaded("libQt6Charts.so"));
    EXPECT_STREQ(chart->View()->metaObject()->className(), "QChartView");
    EXPECT_EQ(chart->View()->parentWidget(), &window);
    EXPECT_EQ(chart->Title(), "Rates per Hour");
    EXPECT_EQ(chart->CategoryTitle(), "Hour");

    chart->SetBars({"12", "13", "14"}, {{"CW", {3, 0, 7}}, {"SSB", {1, 2, 5}}}, 7);
    EXPECT_EQ(chart->Categories(), (QStringList{"12", "13", "14"}));
    const std::vector<TBarSet> sets = chart->Sets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].Label, "CW");
    EXPECT_EQ(sets[0].Values, (std::vector<int>{3, 0, 7}));
    EXPECT_EQ(sets[1].Label, "SSB");
    EXPECT_EQ(sets[1].Values, (std::vector<int>{1, 2, 5}));

    // A redraw replaces what was shown.
    chart->SetBars({"12"}, {{"TOTAL", {4}}}, 4);
    ASSERT_EQ(chart->Sets().size(), 1u);
    EXPECT_EQ(chart->Sets()[0].Label, "TOTAL");
    EXPECT_EQ(chart->Categories(), QStringList{"12"});
}

}  // namespace
}  // namespace vexta
