/*
 * Drives the cluster window end to end against node simulators on local ports, with the pipeline's
 * partners replaced by the recording doubles. Each fixture test writes its connections into the
 * settings file's [Cluster] section before Make builds the window, which pins the clock to 12:34
 * UTC so locally shown spots end in 1234Z. Spots go out to nodes, come in from them or from a
 * replayed Packet.cap, and are checked in the contest double's lines, each connection's history
 * and the band map. Further tests cover macros, capture to a file, colours and the history viewer,
 * typed text, and the terminal's flood limits.
 */
#include "tests/cluster/ClusterTestSupport.h"
#include "tests/cluster/NodeSimulator.h"

#include "cluster/Cluster.h"
#include "cluster/ClusterColors.h"
#include "cluster/ClusterReports.h"
#include "cluster/ClusterTerminal.h"
#include "cluster/PktHistory.h"
#include "core/CommandCodes.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace vexta;
using namespace vexta::test;

namespace {

// The file goes into the program folder, where the window looks for macros and Packet.cap. A
// failed open is a fatal gtest failure, which returns only from this helper, so the calling test
// runs on and fails later.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(ResolveInProgramDir(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The path is used as given, not resolved in the program folder. A missing or unreadable file
// gives empty bytes, so a comparison fails instead of the read throwing.
QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ClusterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folders must exist before Configure writes settings or a capture path is built.
        // The node listens on a free port that Configure then stores.
        ASSERT_TRUE(InitDataFolders());
        ASSERT_TRUE(node.Listen());
    }
    // Connection n on a node, written to [Cluster] before the window reads it.
    void Configure(int n, quint16 port, bool spotting)
    {
        // Keys carry the suffix "_n", so connection 2 reads Telnet_2, TelnetPort_2 and so on.
        // Auto-login sends N0CALL, and the simulator counts a link as logged in after the first
        // line it gets, which the LoggedIn waits rely on.
        TIniFile ini(SettingsFileName());
        const QString k = "_" + QString::number(n);
        ini.WriteString("Cluster", "Telnet" + k, "127.0.0.1");
        ini.WriteString("Cluster", "TelnetPort" + k, QString::number(port));
        ini.WriteBool("Cluster", "AutoLogin" + k, true);
        ini.WriteString("Cluster", "Send1" + k, "N0CALL");
        ini.WriteBool("Cluster", "Spotting" + k, spotting);
        ini.WriteBool("Cluster", "Tickle" + k, false);
        ini.WriteString("Cluster", "Name" + k, "Node " + QString::number(n));
    }
    TCluster& Make()
    {
        // The links hand out pointers to doubles owned by the fixture. cluster is declared after
        // them, so it is destroyed first and never calls a destroyed double.
        cluster = std::make_unique<TCluster>(doubles.Links());
        cluster->SetClock([] { return QDateTime(QDate(2024, 1, 12), QTime(12, 34), Qt::UTC); });
        return *cluster;
    }
    void Run(int code)
    {
        // The code is wrapped in an action and run the way a menu entry would run it.
        TCommandAction action{code};
        cluster->ExecuteAction(action);
    }
    // Only the raw lines, in the order the pipeline forwarded them to the contest double.
    QStringList ContestLines() const
    {
        QStringList lines;
        for (const auto& [spot, line] : doubles.contest.spots)
            lines << line;
        return lines;
    }

    // services supplies the country tables for spot look-ups. script and files answer message
    // boxes and file dialogs, and they record what was asked.
    TCountryServices services;
    ScriptedMessages script;
    ScriptedFileDialogs files;
    TPipelineDoubles doubles;
    TNodeSimulator node;
    std::unique_ptr<TCluster> cluster;
};

}  // namespace

TEST_F(ClusterWindowTest, OwnSpotsShowLocallyAndGoOutUnchangedOnEverySpottingConnection)
{
    TNodeSimulator quiet;
    ASSERT_TRUE(quiet.Listen());
    // Only connection 1 is spotting, so own spots must reach node and never quiet.
    Configure(1, node.Port(), true);
    Configure(2, quiet.Port(), false);
    TCluster& c = Make();
    EXPECT_EQ(c.Pages()->tabText(0), "Node 1");
    c.Connection(1).Connect();
    c.Connection(2).Connect();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.LoggedIn() == 1 && quiet.LoggedIn() == 1; }));

    // A bare "DX" sends nothing. The exact check at the end shows that only the full spot reached
    // the node.
    c.SendSpot("DX");
    c.SendSpot("DX N0CALL 14025.0 UP 2");
    // Built like SpotLineOf: the comment "UP" fills columns 40 and 41, then 29 spaces reach column
    // 70, where 1234Z comes from the fixed clock.
    const QString local = "DX de LOCAL:     14025.0  N0CALL       UP" + QString(29, u' ') + "1234Z";
    EXPECT_EQ(ContestLines(), QStringList{local});
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return !node.Commands().isEmpty(); }));
    // The extra wait gives a second or stray command time to arrive before the list is compared
    // exactly.
    QTest::qWait(50);
    EXPECT_EQ(node.Commands(), QStringList{"DX N0CALL 14025.0 UP 2"});
    EXPECT_TRUE(quiet.Commands().isEmpty());
    EXPECT_FALSE(c.Connection(1).History().contains(local));  // the local line is no received line

    // A node's spot goes the same way; other lines only into the history.
    const QString spot = SpotLineOf("K1TTT", "7005.5", "JA1XYZ", "cq");
    node.SendLine(spot);
    // The lines arrive in order, so waiting for the WWV line as the newest history line also means
    // the spot before it has been handled.
    node.SendLine("WWV de VE7CC <18>:   SFI=150, A=5, K=1");
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return c.Connection(1).History().last().startsWith("WWV"); }));
    EXPECT_EQ(ContestLines(), (QStringList{local, spot}));
    // The band map is fed once the event loop runs. Entry 0 is the local spot and entry 1 the
    // node's.
    QCoreApplication::processEvents();
    ASSERT_EQ(doubles.bandMap.seen.size(), 2u);
    EXPECT_EQ(doubles.bandMap.seen[1].Spot.Call, "JA1XYZ");

    // Closing drops both links and stops the window's timer.
    c.ClosePorts();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.LoggedIn() == 0 && quiet.LoggedIn() == 0; }));
    EXPECT_FALSE(c.Timer()->isActive());
}

TEST_F(ClusterWindowTest, MacrosTakeTheirLabelFromTheFirstLineAndSendTheRest)
{
    Configure(1, node.Port(), false);
    // The first line is the label and the later lines are sent. Macro 3 has no file, so its button
    // keeps the default label.
    WriteFile("ClusterMacro_1.txt", "SH/DX\nSH/DX 20\nSH/WWV\n");
    WriteFile("ClusterMacro_2.txt", "Only\n");
    TCluster& c = Make();
    EXPECT_EQ(c.MacroButton(1)->text(), "SH/DX");
    EXPECT_EQ(c.MacroButton(2)->text(), "Only");
    EXPECT_EQ(c.MacroButton(3)->text(), "Macro 3");
    c.Connection(1).Connect();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.LoggedIn() == 1; }));
    c.MacroButton(2)->click();  // a label and nothing to send
    c.MacroButton(1)->click();
    Run(cmd::ClusterMacro1);  // the Macro menu's entry does the same
    // Macro 2 sends nothing, so 4 commands are macro 1's two lines, sent once by the click and
    // once by the menu command.
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.Commands().size() == 4; }));
    EXPECT_EQ(node.Commands(), (QStringList{"SH/DX 20", "SH/WWV", "SH/DX 20", "SH/WWV"}));

    QString error;
    // A folder in the file's place makes the save fail. The error names the file without its
    // folder.
    ASSERT_TRUE(QDir(ProgramDir()).mkdir("ClusterMacro_4.txt"));
    EXPECT_FALSE(TClusterMacros::Save(4, "X", {"Y"}, &error));
    EXPECT_EQ(error, "Unable to write to ClusterMacro_4.txt");
}

TEST_F(ClusterWindowTest, ReplayFeedsPacketCapLinesAsIfReceivedAndDemoModeOneEveryTwoSeconds)
{
    const QString a = SpotLineOf("K1TTT", "14025.0", "DL1ABC");
    const QString b = SpotLineOf("W3LPL", "7005.5", "JA1XYZ");
    // The lines end in CR LF. Only the two spot lines reach the pipeline, but all three go into
    // connection 1's history.
    WriteFile("Packet.cap", (a + "\r\nTo ALL de G4ABC: hello\r\n" + b + "\r\n").toLatin1());
    TCluster& c = Make();
    Run(cmd::cluster::SimulateBlock);
    EXPECT_EQ(ContestLines(), (QStringList{a, b}));
    EXPECT_EQ(c.Connection(1).History().mid(c.Connection(1).History().size() - 3),
              (QStringList{a, "To ALL de G4ABC: hello", b}));
    Run(cmd::cluster::SimulateSingleSpot);  // the block wrapped: the next single line is the first again
    EXPECT_EQ(ContestLines().last(), a);
    Run(cmd::ResetSimulation);  // reset: from the first line
    Run(cmd::cluster::SimulateBlock);
    // The contest count is 2 after the first block, 3 after the single line a, then 5 after reset
    // and a full block, which adds a and b.
    EXPECT_EQ(ContestLines().size(), 5);
    // The terminal buffers text until it is flushed, so it must be flushed before its contents are
    // read.
    c.Terminal(1)->Flush();
    EXPECT_TRUE(c.Terminal(1)->toPlainText().contains("To ALL de G4ABC: hello"));

    Run(cmd::cluster::DemoMode);
    // The reference reads the live history, so size() sees the lines the ticks add.
    const QStringList& history = c.Connection(1).History();
    const qsizetype before = history.size();
    // TimerTick is called directly, with no waiting. The block before it wrapped, so demo mode
    // replays a, the talk line, then b.
    for (int tick = 0; tick < 30; ++tick)
        c.TimerTick();
    EXPECT_EQ(c.DemoLamp()->text(), "Demo Mode");
    EXPECT_EQ(history.size(), before + 3);  // 30 ticks of 200 ms: a line every 2 s
    EXPECT_EQ(history.last(), b);
    // Switching demo mode off clears the lamp on the next tick.
    Run(cmd::cluster::DemoMode);
    c.TimerTick();
    EXPECT_TRUE(c.DemoLamp()->text().isEmpty());
}

TEST_F(ClusterWindowTest, CaptureWritesEveryLineShowsOnItsOwnPageAndStopsOnAWriteFailure)
{
    WriteFile("Packet.cap", (SpotLineOf("K1TTT", "14025.0", "DL1ABC") + "\nsecond line\n").toLatin1());
    TCluster& c = Make();
    const QString file = Folders.CaptureDir + "/Cluster_1.cap";
    // The scripted answer is the path the dialog proposes: Cluster_1.cap in the capture folder,
    // for connection 1.
    files.Answer(file);
    Run(cmd::cluster::StartCapture);
    ASSERT_EQ(files.Log().size(), 1u);
    EXPECT_EQ(files.Log()[0].caption, "Save Capture File");
    EXPECT_EQ(files.Log()[0].preset, file);
    EXPECT_EQ(c.CaptureStatus()->text(), "Capturing data to " + file);
    Run(cmd::cluster::StartCapture);
    EXPECT_EQ(script.LastText(), "Capturing currently in progress");
    Run(cmd::cluster::ViewCapture);
    EXPECT_EQ(script.LastText(), "You cannot view a capture file while capturing is in progress");
    // Each replayed line is written with a bare "\n" ending, matching the source file byte for
    // byte.
    Run(cmd::cluster::SimulateBlock);
    EXPECT_EQ(ReadFile(file), (SpotLineOf("K1TTT", "14025.0", "DL1ABC") + "\nsecond line\n").toLatin1());

    // The status label shows only the current connection's capture. Connection 3 has none.
    c.SetCurrentConnection(3);
    EXPECT_TRUE(c.CaptureStatus()->text().isEmpty());
    c.SetCurrentConnection(1);
    EXPECT_EQ(c.CaptureStatus()->text(), "Capturing data to " + file);
    Run(cmd::cluster::StopCapture);
    EXPECT_EQ(script.LastText(), "Do you wish to view the captured data?");
    EXPECT_TRUE(c.CaptureStatus()->text().isEmpty());

    files.Answer(file);
    // The file left by the first capture triggers the overwrite question. Capture stays off, as
    // the assertion checks.
    Run(cmd::cluster::StartCapture);  // the file exists: No keeps it
    EXPECT_EQ(script.LastText(), file + " already exists. OVERWRITE?");
    EXPECT_FALSE(c.Connection(1).Capture().Active());

    // A full disk: said once, capturing stops, the spot still reaches the pipeline.
    files.Answer("/dev/full");
    script.Answer(mrYes);
    Run(cmd::cluster::StartCapture);
    ASSERT_TRUE(c.Connection(1).Capture().Active());
    const int spots = int(doubles.contest.spots.size());
    Run(cmd::cluster::SimulateBlock);
    // The first failed write stops capturing, so the later line is never written and the failure
    // is reported only once.
    QCoreApplication::processEvents();
    EXPECT_EQ(int(doubles.contest.spots.size()), spots + 1);
    EXPECT_FALSE(c.Connection(1).Capture().Active());
    EXPECT_TRUE(c.CaptureStatus()->text().isEmpty());
    int failures = 0;
    for (const QString& text : script.Texts())
        failures += text.startsWith("Cannot write the capture file /dev/full");
    EXPECT_EQ(failures, 1);
}

TEST_F(ClusterWindowTest, ColoursAndHistoryFollowTheConnectionShown)
{
    TCluster& c = Make();
    // The picker always returns yellow. Clicking connection 2's text and background buttons picks
    // yellow for both, and accepting saves them.
    TClusterColors dialog([](const QColor&) { return QColor(Qt::yellow); });
    dialog.TextButton(2)->click();
    dialog.BackgroundButton(2)->click();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(LoadTerminalColors(2).Foreground, clYellow);
    // Connection 1 was not touched and keeps its window background.
    EXPECT_EQ(LoadTerminalColors(1).Background, clWindow);
    c.LoadConnection(2);
    EXPECT_EQ(c.Terminal(2)->TextColor(), QColor(Qt::yellow));

    // The viewer is registered and created through the window registry, as the program does.
    Windows().SetCreator(TWindowId::PktHistory, [] { return std::make_unique<TPktHistory>(); });
    Windows().Create(TWindowId::PktHistory);
    auto* viewer = qobject_cast<TPktHistory*>(Windows().Form(TWindowId::PktHistory));
    ASSERT_NE(viewer, nullptr);
    // The digital terminals reach the same viewer through its facade.
    EXPECT_EQ(Windows().As<IPktHistoryFacade>(TWindowId::PktHistory), viewer);
    c.SetCurrentConnection(2);
    // The settings file is shared across tests, so the name is read instead of assumed.
    const QString name = c.Connection(2).Settings().Name;  // "Port 2" unless an earlier test renamed it
    EXPECT_EQ(c.ConfigureButton()->text(), "Configure " + name);
    c.Connection(2).SimulateLine("a line of connection 2");
    // The viewer takes its title, text and colours from the current connection, which is 2.
    Run(cmd::cluster::History);
    EXPECT_EQ(viewer->windowTitle(), name + " History");
    EXPECT_EQ(viewer->Memo()->toPlainText(), "a line of connection 2");
    EXPECT_EQ(viewer->Memo()->palette().color(QPalette::Base), QColor(Qt::yellow));
    // Destroys the registered viewer so that it does not outlive this test.
    Windows().DestroyAll();
}

TEST_F(ClusterWindowTest, TypedTextAndTheSpottingSwitchActOnTheCurrentConnection)
{
    Configure(2, node.Port(), false);
    TCluster& c = Make();
    c.SetCurrentConnection(2);
    c.Connection(2).Connect();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.LoggedIn() == 1; }));
    c.TransmitEdit()->setText("SH/DX");
    // Return sends the typed text on the current connection, 2, and empties the edit box.
    QTest::keyClick(c.TransmitEdit(), Qt::Key_Return);
    EXPECT_TRUE(c.TransmitEdit()->text().isEmpty());
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.Commands() == QStringList{"SH/DX"}; }));

    EXPECT_FALSE(c.SpottingBox()->isChecked());
    // The click saves Spotting for connection 2, and the spot then reaches the node with its
    // trailing space kept.
    c.SpottingBox()->click();
    EXPECT_TRUE(LoadComSettings(2).Spotting);
    c.SendSpot("DX K1ABC 14025.0 ");
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.Commands().size() == 2; }));
    EXPECT_EQ(node.Commands().last(), "DX K1ABC 14025.0 ");
}

TEST(ClusterTerminal, AFloodOfLinesKeepsOnlyWhatTheScrollBackShows)
{
    TClusterTerminal terminal;
    // Empty lines (a binary flood's line ends) and numbered ones, far more than the scroll-back holds.
    for (int i = 0; i < 200000; ++i)
        terminal.Append(i % 2 ? QStringLiteral("\n") : "line " + QString::number(i) + "\n");
    // Appending alone keeps the pending text within kMaxPending.
    EXPECT_LE(terminal.Pending().size(), TClusterTerminal::kMaxPending);
    terminal.Append(QStringLiteral("last"));
    terminal.Flush();
    EXPECT_TRUE(terminal.Pending().isEmpty());
    // kScrollBack + 1 allows for the unfinished "last" block.
    EXPECT_LE(terminal.document()->blockCount(), TClusterTerminal::kScrollBack + 1);
    const QStringList shown = terminal.toPlainText().split(u'\n');
    EXPECT_EQ(shown.back(), "last");
    EXPECT_EQ(shown[shown.size() - 3], "line 199998");
}
