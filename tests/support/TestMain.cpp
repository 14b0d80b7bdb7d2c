// Every test program starts here: headless Qt, a fresh program folder for every test (ctest runs each
// test in a process of its own, and a whole test program run in one process gives each test its own
// folder too), and scripted message boxes by default.
#include "tests/support/TestHome.h"

#include "core/AppState.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

// A program folder of its own for each test, made before the test's fixture and removed after it. The
// working folder comes back too: the control panel moves it into the program folder, which goes.
class TPerTestHome : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        home_ = std::make_unique<vexta::test::TestHome>();
        // The folder paths of the program state follow, as they do at a start of the program.
        vexta::Folders = vexta::TDataFolders{};
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QDir::setCurrent(workDir_);
        home_.reset();
    }

private:
    const QString workDir_ = QDir::currentPath();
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
