/*
 * Checks the DX monitor's row list and window. The list drops a line whose first 39 columns
 * (spotter, frequency, call) match a row it holds, and keeps at most 100 rows, pushing out the
 * oldest. The window parses each row's line itself, shows it in its status colour, and acts on the
 * selected row through links to radio and rotor doubles and to lambdas that record calls.
 */
#include "tests/cluster/ClusterTestSupport.h"

#include "cluster/DxMonitor.h"
#include "cluster/DxMonitorList.h"
#include "cluster/DxMonitorModel.h"
#include "core/CommandCodes.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QListView>
#include <QTest>

using namespace vexta;
using namespace vexta::test;

TEST(DxMonitorList, ARelayedSpotShowsOnceAndTheHundredAndFirstLinePushesTheOldestOut)
{
    TDxMonitorList list;
    const QString spot = SpotLineOf("K1TTT", "14025.0", "DL1ABC", "599");
    EXPECT_TRUE(list.AddSpot(spot, 7));
    // The same spotter, frequency and call (the first 39 columns) relayed again with another comment.
    EXPECT_FALSE(list.AddSpot(SpotLineOf("K1TTT", "14025.0", "DL1ABC", "tnx QSO", "1201Z"), 7));
    EXPECT_TRUE(list.AddSpot(SpotLineOf("W3LPL", "14025.0", "DL1ABC", "599"), 7));  // another spotter
    for (int i = 0; i < 98; ++i)
        ASSERT_TRUE(list.AddSpot(SpotLineOf("K1TTT", QString::number(7000 + i) + ".0", "JA1XYZ"), 3));
    EXPECT_EQ(list.RowCount(), 100);
    // One spot, the second spotter, then 98 more make exactly 100 rows, with the first spot still
    // at row 0.
    EXPECT_EQ(list.Row(0).Line, spot);

    // The 101st line pushes row 0 out and its key with it. That is why the first spot counts as
    // new again.
    EXPECT_TRUE(list.AddSpot(SpotLineOf("K1TTT", "21000.0", "VK2AA"), 8));
    EXPECT_EQ(list.RowCount(), 100);
    EXPECT_NE(list.Row(0).Line, spot);
    EXPECT_EQ(list.Row(99).Status, 8);
    EXPECT_TRUE(list.AddSpot(spot, 7));  // gone from the monitor, so it shows again
    EXPECT_EQ(list.Row(99).Line, spot);
}

namespace {

class DxMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        monitor = std::make_unique<TDxMonitor>();
        TSpotViewLinks links;
        links.Radio = [this] { return &radio; };
        links.Rotor = [this] { return &rotor; };
        // Each lambda only records its argument, so the tests compare plain string lists.
        links.RouteCall = [this](const TCallBandMode& call, int which) { routed << call.Call + " " + QString::number(which); };
        links.ShowCountry = [this](TCountryData& data) { shown << data.Country; };
        links.LocateDxcc = [this](const QString& country) { located << country; };
        links.EnableDxccControls = [this] { ++enabled; };
        monitor->SetLinks(links);
    }
    void Run(int code)
    {
        TCommandAction action{code};
        monitor->ExecuteAction(action);
    }
    // The actions act on the grid's current row, so selecting sets the current index.
    void Select(int row) { monitor->Grid()->setCurrentIndex(monitor->Model()->index(row)); }

    TCountryServices services;
    ScriptedMessages script;
    TRadioDouble radio;
    TRotorDouble rotor;
    QStringList routed, shown, located;
    int enabled = 0;
    std::unique_ptr<TDxMonitor> monitor;
};

}  // namespace

TEST_F(DxMonitorTest, RowsShowTheLinesInTheirStatusColourAndActOnTheParsedSpot)
{
    // The spot argument is empty, so the monitor must parse the line. 14025.55 kHz tunes as
    // 14025550 Hz.
    monitor->AddSpot({}, 7, SpotLineOf("K1TTT", "14025.55", "DL1ABC", "599"));
    monitor->AddSpot({}, 3, "DX de K1TTT: a line that does not parse");
    // AddSpot only queues the line, and rows appear once Refresh runs.
    EXPECT_EQ(monitor->Model()->rowCount(), 0);  // refreshed once, after the burst
    monitor->Refresh();
    ASSERT_EQ(monitor->Model()->rowCount(), 2);
    EXPECT_EQ(monitor->Model()->data(monitor->Model()->index(0), Qt::BackgroundRole).value<QColor>(), StatusColorNeeded);
    // The line that does not parse, with status 3, shows on white.
    EXPECT_EQ(monitor->Model()->data(monitor->Model()->index(1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

    Select(0);
    Run(cmd::dx_monitor::Tune1);
    // StartQso tunes through TuneBandRadio, recorded with Which 3, and routes the call with 3.
    Run(cmd::dx_monitor::StartQso);
    ASSERT_EQ(radio.tunes.size(), 2u);
    EXPECT_EQ(radio.tunes[0].FreqHz, "14025550");
    EXPECT_EQ(radio.tunes[0].Which, 1);
    EXPECT_EQ(radio.tunes[1].Which, 3);
    EXPECT_EQ(routed, QStringList{"DL1ABC 3"});
    Run(cmd::dx_monitor::AutoRotate);
    ASSERT_EQ(rotor.pointed.size(), 1);
    EXPECT_TRUE(rotor.pointed[0].endsWith(" 8"));  // the heading to Germany on 20 m
    // Clicking needs a shown, exposed window so that the row has a visible rectangle to hit.
    monitor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(monitor.get()));
    QTest::mouseClick(monitor->Grid()->viewport(), Qt::LeftButton, {},
                      monitor->Grid()->visualRect(monitor->Model()->index(0)).center());
    EXPECT_EQ(shown, QStringList{"Fed. Rep. of Germany"});
    EXPECT_EQ(located, QStringList{"Fed. Rep. of Germany"});
    EXPECT_EQ(enabled, 1);

    Select(1);  // does not parse: every action does nothing
    Run(cmd::dx_monitor::TuneCurrent);
    Run(cmd::dx_monitor::StartQso1);
    Run(cmd::dx_monitor::AutoRotate);
    EXPECT_EQ(radio.tunes.size(), 2u);
    EXPECT_EQ(routed.size(), 1);
    // Nothing was tuned or routed, and no message was shown either.
    EXPECT_EQ(script.Count(), 0);

    // Clear also forgets the duplicate keys. That is why the same line is accepted again.
    Run(cmd::dx_monitor::Clear);
    EXPECT_EQ(monitor->Model()->rowCount(), 0);
    monitor->AddSpot({}, 7, SpotLineOf("K1TTT", "14025.55", "DL1ABC", "599"));
    monitor->Refresh();
    EXPECT_EQ(monitor->Model()->rowCount(), 1);  // cleared keys: the line shows again
}
