// Every test program starts here: headless Qt, a fresh program folder for every test (ctest runs each
// test in a process of its own, and a whole test program run in one process gives each test its own
// folder too), and scripted message boxes by default.
#include "tests/support/TestHome.h"

#include "core/AppState.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QString>

#include <memory>

namespace {

// The program-wide values (core/AppState.h) as a program starts with them: each test begins with them,
// as it does in a process of its own, whatever the tests before it set (the program options' dual
// monitors, a read work area, a contest's colours). The services installed there are the tests' own
// to install and remove.
struct TProgramState {
    bool AppRunning = vexta::AppRunning, ContestActive = vexta::ContestActive, AtlasActive = vexta::AtlasActive;
    int DigitalMode = vexta::DigitalMode;
    QColor PanelColor = vexta::PanelColor, HighlightColor = vexta::HighlightColor;
    bool DoHighlighting = vexta::DoHighlighting, DualMonitors = vexta::DualMonitors;
    QColor NewMultColor = vexta::NewMultColor, NewStationColor = vexta::NewStationColor,
           WorkedColor = vexta::WorkedColor, UnknownColor = vexta::UnknownColor;
    QColor NewMultBackground = vexta::NewMultBackground, NewStationBackground = vexta::NewStationBackground,
           WorkedBackground = vexta::WorkedBackground, UnknownBackground = vexta::UnknownBackground,
           SpotListBackground = vexta::SpotListBackground;
    QColor StatusColorNeeded = vexta::StatusColorNeeded, StatusColorWorked = vexta::StatusColorWorked,
           StatusColorQsl = vexta::StatusColorQsl, StatusColorLotw = vexta::StatusColorLotw,
           StatusColorBoth = vexta::StatusColorBoth;
    QByteArray SidetoneWave = vexta::SidetoneWave;
    bool ProgressCancelled = vexta::ProgressCancelled;
    int ProgressJobs = vexta::ProgressJobs;
    QString ShortTimeFormat = vexta::ShortTimeFormat, LongTimeFormat = vexta::LongTimeFormat;
    qint64 ClockOffsetMs = vexta::ClockOffsetMs;
    int WorkAreaTop = vexta::WorkAreaTop, WorkAreaLeft = vexta::WorkAreaLeft, WorkAreaRight = vexta::WorkAreaRight,
        WorkAreaBottom = vexta::WorkAreaBottom, WorkAreaHeight = vexta::WorkAreaHeight,
        WorkAreaWidth = vexta::WorkAreaWidth;

    void Restore() const
    {
        vexta::AppRunning = AppRunning;
        vexta::ContestActive = ContestActive;
        vexta::AtlasActive = AtlasActive;
        vexta::DigitalMode = DigitalMode;
        vexta::PanelColor = PanelColor;
        vexta::HighlightColor = HighlightColor;
        vexta::DoHighlighting = DoHighlighting;
        vexta::DualMonitors = DualMonitors;
        vexta::NewMultColor = NewMultColor;
        vexta::NewStationColor = NewStationColor;
        vexta::WorkedColor = WorkedColor;
        vexta::UnknownColor = UnknownColor;
        vexta::NewMultBackground = NewMultBackground;
        vexta::NewStationBackground = NewStationBackground;
        vexta::WorkedBackground = WorkedBackground;
        vexta::UnknownBackground = UnknownBackground;
        vexta::SpotListBackground = SpotListBackground;
        vexta::StatusColorNeeded = StatusColorNeeded;
        vexta::StatusColorWorked = StatusColorWorked;
        vexta::StatusColorQsl = StatusColorQsl;
        vexta::StatusColorLotw = StatusColorLotw;
        vexta::StatusColorBoth = StatusColorBoth;
        vexta::SidetoneWave = SidetoneWave;
        vexta::ProgressCancelled = ProgressCancelled;
        vexta::ProgressJobs = ProgressJobs;
        vexta::ShortTimeFormat = ShortTimeFormat;
        vexta::LongTimeFormat = LongTimeFormat;
        vexta::ClockOffsetMs = ClockOffsetMs;
        vexta::WorkAreaTop = WorkAreaTop;
        vexta::WorkAreaLeft = WorkAreaLeft;
        vexta::WorkAreaRight = WorkAreaRight;
        vexta::WorkAreaBottom = WorkAreaBottom;
        vexta::WorkAreaHeight = WorkAreaHeight;
        vexta::WorkAreaWidth = WorkAreaWidth;
    }
};

// A program folder of its own for each test, made before the test's fixture and removed after it. The
// working folder comes back too: the control panel moves it into the program folder, which goes.
class TPerTestHome : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        home_ = std::make_unique<vexta::test::TestHome>();
        // The folder paths of the program state follow, as they do at a start of the program.
        vexta::Folders = vexta::TDataFolders{};
        atStart_.Restore();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QDir::setCurrent(workDir_);
        home_.reset();
    }

private:
    const QString workDir_ = QDir::currentPath();
    const TProgramState atStart_{};
    std::unique_ptr<vexta::test::TestHome> home_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    vexta::test::TestHome home;
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    vexta::ScriptedMessages messages;  // no test may block on a dialog
    ::testing::UnitTest::GetInstance()->listeners().Append(new TPerTestHome);
    return RUN_ALL_TESTS();
}
