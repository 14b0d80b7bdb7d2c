// The logbook's "Send Qso as DX Spot" through the real cluster window to a node on loopback, and spots
// through the real pipeline logged and exported.
#include "tests/cluster/ClusterTestSupport.h"
#include "tests/cluster/NodeSimulator.h"
#include "tests/logbook/LogbookFixture.h"

#include "cluster/Cluster.h"
#include "core/CommandCodes.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/exchange/AdifExport.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableField.h"

#include <gtest/gtest.h>

#include <QPushButton>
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
    lb.ExecuteCode(cmd::logbook::SendQsoAsSpot);

    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return !node.Commands().isEmpty(); }));
    EXPECT_EQ(node.Commands(), QStringList{"DX K1ABC 14025.5 "});
    ASSERT_EQ(doubles.contest.spots.size(), 1u);
    EXPECT_TRUE(doubles.contest.spots[0].second.startsWith("DX de LOCAL:     14025.5  K1ABC "));
}

// Entities that cty.csv knows by whole calls only: a spot of each is logged and exported as that entity
// (its name and DXCC number as cty.csv gives them, the number in the ADIF export), never as the entity
// of the call's prefix (3Y0J was Antarctica, <DXCC:2>13).
TEST_F(LogbookFixture, AWholeCallSpotIsLoggedAndExportedAsItsOwnEntity)
{
    TCountryServices services;
    TPipelineDoubles doubles;
    TCluster cluster(doubles.Links());
    TLogbook2& lb = Make();
    NewLog("WHOLE");
    lb.show();
    lb.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lb));
    const struct {
        const char* call;
        const char* entity;
        int dxcc;
    } cases[] = {
        {"3Y0J", "Bouvet", 24},           {"3Y0X", "Peter 1 Island", 199},  {"3D2CR", "Conway Reef", 489},
        {"3D2RR", "Rotuma Island", 460},  {"4U1ITU", "ITU HQ", 117},        {"4U1UN", "United Nations HQ", 289},
        {"SY2A", "Mount Athos", 180},     {"VK0EK", "Heard Island", 111},   {"VK0MQ", "Macquarie Island", 153},
        {"VP8ORK", "South Orkney Islands", 238}, {"VP6D", "Ducie Island", 513},
    };
    TTable& log = lb.CurrentFrame().Log();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        doubles.bandMap.seen.clear();
        cluster.ProcessSpot(SpotLineOf("K1TTT", "14025.0", c.call));
        QCoreApplication::processEvents();
        ASSERT_EQ(doubles.bandMap.seen.size(), 1u);
        // The band map hands the spot to the logbook, as a double click does; Enter saves it.
        lb.ReceiveCallBandMode(0, doubles.bandMap.seen[0].Spot, 3);
        QTest::mouseClick(lb.EntryPanel()->EnterButton(), Qt::LeftButton);
        ASSERT_EQ(log.State(), dsBrowse) << script.LastText().toStdString();
        log.Last();
        EXPECT_EQ(log.FieldByName("Call").AsString(), c.call);
        EXPECT_EQ(log.FieldByName("Country").AsString(), c.entity);
        EXPECT_EQ(log.FieldByName("DxccNumber").AsInteger(), c.dxcc);
    }
    TAdifExport exporter(lb.CurrentFrame(), {});
    QByteArrayList lines;
    ASSERT_EQ(exporter.ExportAdif(ProgramDir() + "/whole.adi", false, lines), int(std::size(cases)));
    const QByteArray adif = lines.join('\n');
    for (const auto& c : cases) {
        const QByteArray dxcc = QByteArray::number(c.dxcc);
        EXPECT_TRUE(adif.contains("<CALL:" + QByteArray::number(qstrlen(c.call)) + ">" + c.call)) << c.call;
        EXPECT_TRUE(adif.contains("<DXCC:" + QByteArray::number(dxcc.size()) + ">" + dxcc)) << c.call;
    }
}
