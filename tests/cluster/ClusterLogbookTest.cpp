// The logbook's "Send Qso as DX Spot" through the real cluster window to a node on loopback.
#include "tests/cluster/ClusterTestSupport.h"
#include "tests/cluster/NodeSimulator.h"
#include "tests/logbook/LogbookFixture.h"

#include "cluster/Cluster.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableField.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

using namespace vexta;
using namespace vexta::test;

TEST_F(LogbookFixture, AQsoSentAsASpotArrivesAtTheNodeAndShowsLocally)
{
    TCountryServices services;
    TNodeSimulator node;
    ASSERT_TRUE(node.Listen());
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteString("Cluster", "Telnet_1", "127.0.0.1");
    ini.WriteString("Cluster", "TelnetPort_1", QString::number(node.Port()));
    ini.WriteBool("Cluster", "AutoLogin_1", true);
    ini.WriteString("Cluster", "Send1_1", "N0CALL");
    ini.WriteBool("Cluster", "Spotting_1", true);
    ASSERT_TRUE(ini.Commit());
    TPipelineDoubles doubles;
    TCluster cluster(doubles.Links());
    cluster.Connection(1).Connect();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.LoggedIn() == 1; }));

    TLogbook2& lb = Make();
    TEntryLinks links;
    links.Cluster = &cluster;
    lb.SetEntryLinks(links);
    NewLog("SPOTS");
    AddThree();
    lb.show();
    lb.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lb));
    TTable& log = lb.CurrentFrame().Log();
    log.First();
    log.Edit();
    log.FieldByName("Freq").SetAsInteger(-140255);  // 14025.5 kHz
    log.Post();
    lb.Grid()->setFocus();
    lb.ExecuteCode(1209);

    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return !node.Commands().isEmpty(); }));
    EXPECT_EQ(node.Commands(), QStringList{"DX K1ABC 14025.5 "});
    ASSERT_EQ(doubles.contest.spots.size(), 1u);
    EXPECT_TRUE(doubles.contest.spots[0].second.startsWith("DX de LOCAL:     14025.5  K1ABC "));
}
