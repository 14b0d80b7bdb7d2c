// The cluster window and the general band map both open at start, under a real window manager (openbox
// on an Xvfb of the test's own): each tells the control panel of its activation with its show command,
// and neither may be activated again in answer, or the window manager hands the focus back and forth
// between the two without end and no window of the program paints or takes a click.
#include "tests/cluster/ClusterTestSupport.h"
#include "tests/core/ShellFixture.h"
#include "tests/support/Xvfb.h"

#include "cluster/Cluster.h"
#include "cluster/GenBandMap.h"
#include "core/CommandBus.h"
#include "core/LaunchHub.h"
#include "core/WindowUtils.h"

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

constexpr const char* kDesktopChild = "WindowActivationOnADesktop.DISABLED_ClusterAndBandMapOpenTogether";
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

TEST(WindowActivationOnADesktop, TwoWindowsAnsweringTheirActivationSettleUnderOpenbox)
{
    QString why;
    TXvfb display;
    if (!display.Start(&why, QStringLiteral("1600x1000x24")))
        GTEST_SKIP() << why.toStdString();
    TOpenbox openbox;
    if (!openbox.Start(display.Display(), &why))
        GTEST_SKIP() << why.toStdString();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.Display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", QString("--gtest_filter=") + kDesktopChild});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(kWatchMs + 60000)) << "the windows never settled";
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    const auto counts = QRegularExpression("activations cluster=(\\d+) map=(\\d+)").match(out);
    ASSERT_TRUE(counts.hasMatch()) << out.toStdString();
    // Each window becomes active when it is shown, and once more at most when the other one's
    // activation settles; a window activated in answer to its activation flips many times a second.
    EXPECT_LE(counts.captured(1).toInt(), 2) << out.toStdString();
    EXPECT_LE(counts.captured(2).toInt(), 2) << out.toStdString();
}

}  // namespace
}  // namespace vexta::test
