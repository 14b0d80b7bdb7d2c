// Every test program starts here: headless Qt, a fresh program folder per process (ctest runs each
// test in a process of its own, so each test gets its own), and scripted message boxes by default.
#include "tests/support/TestHome.h"

#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    vexta::test::TestHome home;
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    vexta::ScriptedMessages messages;  // no test may block on a dialog
    return RUN_ALL_TESTS();
}
