// The cluster windows under a real window manager (openbox on an Xvfb of the test's own), as a start
// shows them:
// - the cluster window and the general band map both open: each tells the control panel of its
//   activation with its show command, and neither may be activated again in answer, or the window
//   manager hands the focus back and forth between the two without end and no window of the program
//   paints or takes a click;
// - a window saved at the top of the screen comes back with its title bar on the screen, though the
//   window manager puts the frame around it only after it was placed.
#include "tests/cluster/ClusterTestSupport.h"
#include "tests/core/ShellFixture.h"
#include "tests/support/Xvfb.h"

#include "cluster/Cluster.h"
#include "cluster/ClusterUi.h"
#include "cluster/DxMonitor.h"
#include "cluster/GenBandMap.h"
#include "core/CommandBus.h"
#include "core/LaunchHub.h"
#include "core/WindowUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

namespace vexta::test {
namespace {

constexpr int kWatchMs = 4000;

struct TQuietPanel : ILaunchView {
    void SetPanelColor(TLaunchPanel, const QColor&) override {}
    void SetSpeedText(const QString&) override {}
    void CloseView() override {}
    void ShowAndRaise() override {}
    void SetStayOnTop(bool) override {}
    int ChooseDigitalMode() override { return 0; }
};

// Counts the times each watched window became the active one.
class TActivationCount : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange && static_cast<QWidget*>(watched)->isActiveWindow())
            ++count;
        return false;
    }
};

// The child's half, run by the test below in a process of its own on the display it started: the two
// real windows in their slots of the registry and the control panel's hub as the main window, shown as
// a start shows the windows that were open at exit. Writes how often each became active.
TEST(WindowActivationOnADesktop, DISABLED_ClusterAndBandMapOpenTogether)
{
    ReadWorkArea();
    ASSERT_TRUE(InitDataFolders());
    TCountryServices services;
    TPipelineDoubles doubles;
    TWindowRegistry registry;
    registry.SetCreator(TWindowId::Cluster, [&] { return std::make_unique<TCluster>(doubles.Links()); });
    registry.SetCreator(TWindowId::GenBandMap, [] { return std::make_unique<TGenBandMap>(); });
    registry.Create(TWindowId::Cluster);
    registry.Create(TWindowId::GenBandMap);
    TQuietPanel panel;
    TRecordingTransport transport;
    TLaunchHub hub(registry, &panel, &transport);
    SetMainWindow(&hub);
    QWidget* cluster = registry.Form(TWindowId::Cluster);
    QWidget* map = registry.Form(TWindowId::GenBandMap);
    ASSERT_NE(cluster, nullptr);
    ASSERT_NE(map, nullptr);
    TActivationCount clusterCount, mapCount;
    cluster->installEventFilter(&clusterCount);
    map->installEventFilter(&mapCount);

    cluster->show();
    map->show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWatchMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    printf("activations cluster=%d map=%d\n", clusterCount.count, mapCount.count);
    fflush(stdout);
    SetMainWindow(nullptr);
}

// Runs the child test (a DISABLED_ test of this file) in a process of its own on an Xvfb with openbox;
// its standard output, or why it could not run (skip) or failed.
struct TDesktopRun {
    QString skipped, failed, out;
};

TDesktopRun RunOnADesktop(const char* childTest)
{
    TDesktopRun run;
    TXvfb display;
    if (!display.Start(&run.skipped, QStringLiteral("1600x1000x24")))
        return run;
    TOpenbox openbox;
    if (!openbox.Start(display.Display(), &run.skipped))
        return run;

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.Display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", QString("--gtest_filter=") + childTest});
    if (!child.waitForStarted(10000)) {
        run.failed = "the child did not start";
        return run;
    }
    if (!child.waitForFinished(kWatchMs + 60000)) {
        run.failed = "the windows never settled";
        return run;
    }
    run.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    if (child.exitCode() != 0)
        run.failed = run.out + QString::fromLocal8Bit(child.readAllStandardError());
    return run;
}

TEST(WindowActivationOnADesktop, TwoWindowsAnsweringTheirActivationSettleUnderOpenbox)
{
    const TDesktopRun run = RunOnADesktop("WindowActivationOnADesktop.DISABLED_ClusterAndBandMapOpenTogether");
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    ASSERT_TRUE(run.failed.isEmpty()) << run.failed.toStdString();
    const auto counts = QRegularExpression("activations cluster=(\\d+) map=(\\d+)").match(run.out);
    ASSERT_TRUE(counts.hasMatch()) << run.out.toStdString();
    // Each window becomes active when it is shown, and once more at most when the other one's
    // activation settles; a window activated in answer to its activation flips many times a second.
    EXPECT_LE(counts.captured(1).toInt(), 2) << run.out.toStdString();
    EXPECT_LE(counts.captured(2).toInt(), 2) << run.out.toStdString();
}

// The child's half: the cluster windows saved at the top of the screen, restored and shown as at a start.
// Writes, for each, where its frame and its inside are once the window manager framed it, and the top
// it saves again.
TEST(WindowPlacementOnADesktop, DISABLED_ClusterWindowsSavedAtTheTop)
{
    ReadWorkArea();
    ASSERT_TRUE(InitDataFolders());
    const char* sections[] = {"Cluster", "GenBandMap", "DxMonitor"};
    TIniFile ini(SettingsFileName());
    for (const char* section : sections) {
        ini.WriteInteger(section, "Top", 0);
        ini.WriteInteger(section, "Left", 200);
    }
    ASSERT_TRUE(ini.Commit());
    TPipelineDoubles doubles;
    TCluster cluster(doubles.Links());
    TGenBandMap map;
    TDxMonitor monitor;
    QWidget* windows[] = {&cluster, &map, &monitor};
    for (size_t n = 0; n < std::size(windows); ++n) {
        // Its native window made before it is placed, as for a window shown and hidden before: the
        // position is then the inside's, and the window manager puts the title bar above it.
        windows[n]->winId();
        RestorePosition(windows[n], sections[n]);
        windows[n]->show();
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (size_t n = 0; n < std::size(windows); ++n) {
        SavePosition(windows[n], sections[n], false);
        // The frame as the window system has it (the widget's own copy can be behind).
        printf("%s frame top=%d inside top=%d saved top=%d\n", sections[n], FrameGeometry(windows[n]).top(),
               windows[n]->geometry().top(), TIniFile(SettingsFileName()).ReadInteger(sections[n], "Top", -1));
    }
    printf("work area top=%d\n", WorkAreaTop);
    fflush(stdout);
}

TEST(WindowPlacementOnADesktop, WindowsSavedAtTheTopComeBackWithTheirTitleBarsOnTheScreen)
{
    const TDesktopRun run = RunOnADesktop("WindowPlacementOnADesktop.DISABLED_ClusterWindowsSavedAtTheTop");
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    ASSERT_TRUE(run.failed.isEmpty()) << run.failed.toStdString();
    const auto area = QRegularExpression("work area top=(-?\\d+)").match(run.out);
    ASSERT_TRUE(area.hasMatch()) << run.out.toStdString();
    const int workAreaTop = area.captured(1).toInt();
    const QRegularExpression line("(\\w+) frame top=(-?\\d+) inside top=(-?\\d+) saved top=(-?\\d+)");
    int windows = 0;
    for (auto m = line.globalMatch(run.out); m.hasNext(); ++windows) {
        const auto place = m.next();
        SCOPED_TRACE(place.captured(0).toStdString());
        const int frameTop = place.captured(2).toInt();
        ASSERT_GT(place.captured(3).toInt(), frameTop) << "openbox put no title bar around the window";
        EXPECT_EQ(frameTop, workAreaTop) << "the title bar is off the screen";
        EXPECT_EQ(place.captured(4).toInt(), workAreaTop) << "the frame is saved, or the window creeps down a start at a time";
    }
    EXPECT_EQ(windows, 3) << run.out.toStdString();
}

}  // namespace
}  // namespace vexta::test
