/*
 * Starts and stops the X server and window manager that GUI tests run against. TXvfb::Start
 * launches Xvfb, reads the display number the server prints on its standard output and keeps it as
 * ":N". TOpenbox::Start then runs openbox on that display, with a private home folder, and waits
 * for a marker file that its start-up command creates. Both wait through WaitForDisplay, and on
 * failure both write the reason into *why and stop the half-started process.
 */
#include "tests/support/Xvfb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <functional>

namespace vexta::test {

namespace {

// Unlike WaitFor, the deadline is checked only after a false result, so a condition that already
// holds returns true even when ms is zero.
bool WaitForDisplay(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

}  // namespace

void StopTestProcess(QProcess& process)
{
    // Destructors reach this too, so a process that never started or has already ended is left
    // alone.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

bool TXvfb::Start(QString* why, const QString& screen)
{
    const QString program = QStandardPaths::findExecutable("Xvfb");
    if (program.isEmpty()) {
        *why = "Xvfb is not installed (the xvfb package of tools/packages.txt)";
        return false;
    }
    // -displayfd: the server picks a free display number itself and writes it once it listens.
    process_.start(program, {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
    if (!process_.waitForStarted(10000)) {
        *why = "Xvfb did not start: " + process_.errorString();
        return false;
    }
    QByteArray out;
    const bool ready = WaitForDisplay(
        [&] {
            // Output can arrive in pieces, so it is gathered until a whole line has come or the
            // server exits; a partial number is never parsed.
            process_.waitForReadyRead(20);
            out += process_.readAllStandardOutput();
            return out.contains('\n') || process_.state() != QProcess::Running;
        },
        30000);
    bool ok = false;
    // For example, the output "99\n" trims to "99" and gives the display ":99"; empty or
    // non-numeric output leaves ok false.
    const int number = out.trimmed().toInt(&ok);
    if (!ready || !ok) {
        *why = "Xvfb gave no display: " + QString::fromLocal8Bit(process_.readAllStandardError());
        Stop();
        return false;
    }
    display_ = ":" + QString::number(number);
    return true;
}

void TXvfb::Stop()
{
    StopTestProcess(process_);
}

bool TOpenbox::Start(const QString& display, QString* why)
{
    const QString program = QStandardPaths::findExecutable("openbox");
    if (program.isEmpty()) {
        *why = "openbox is not installed (the openbox package of tools/packages.txt)";
        return false;
    }
    if (!folder_.isValid()) {
        *why = "no temporary folder for openbox";
        return false;
    }
    // openbox runs its start-up command once it manages the screen; the file it makes says so.
    const QString ready = folder_.filePath("ready");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("HOME", folder_.path());  // no user's own openbox configuration
    env.insert("XDG_CONFIG_HOME", folder_.path());
    process_.setProcessEnvironment(env);
    // The channels are merged so that readAll in the failure message holds openbox's errors as
    // well as its output.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, {"--sm-disable", "--startup", "/usr/bin/touch " + ready});
    if (!process_.waitForStarted(10000)) {
        *why = "openbox did not start: " + process_.errorString();
        return false;
    }
    // The wait also ends when openbox exits, so the file is checked again to tell readiness apart
    // from a crash.
    if (!WaitForDisplay([&] { return QFileInfo::exists(ready) || process_.state() != QProcess::Running; }, 30000) ||
        !QFileInfo::exists(ready)) {
        *why = "openbox did not take the display " + display + ": " + QString::fromLocal8Bit(process_.readAll());
        Stop();
        return false;
    }
    return true;
}

void TOpenbox::Stop()
{
    StopTestProcess(process_);
}

}  // namespace vexta::test
