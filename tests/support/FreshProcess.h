// Running the current test again, alone, in a fresh process of its own test program: for what only a new
// process shows (the libraries a start maps, screens of another platform configuration), also when the
// test program runs whole in one process.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace vexta::test {

// True in a process RunAlone started.
inline bool InFreshProcess() { return qEnvironmentVariableIsSet("VEXTA_TEST_FRESH_PROCESS"); }

// Runs the current test alone in a new process of this program, with env added to this one's; success
// when it passed there, else its output.
inline ::testing::AssertionResult RunAlone(const QProcessEnvironment& env = {})
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.insert(env);
    all.insert("VEXTA_TEST_FRESH_PROCESS", "1");
    QProcess child;
    child.setProcessEnvironment(all);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    if (!child.waitForFinished(60000))
        return ::testing::AssertionFailure() << "the test alone did not finish in 60 s";
    const QByteArray said = child.readAll();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !said.contains("[  PASSED  ] 1 test"))
        return ::testing::AssertionFailure() << "the test alone failed:\n" << said.toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace vexta::test
