/*
 * Opens a raw-mode pseudo-terminal pair and registers the slave's path with the port registry, so
 * the code under test opens it as a COM port, while the simulator reads the master side without
 * blocking, driven by a socket notifier. Each read goes into two buffers: one records everything,
 * the other holds what is still pending. A handler, if set, builds the reply; otherwise canned
 * command/reply pairs are matched against the pending bytes. WaitForBytes runs the Qt event loop
 * so these reads happen while a test waits, and Unplug closes both ends so the device disappears.
 */
#include "tests/station/PtySimulator.h"

#include "station/PortRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace vexta::test {

TPtySimulator::TPtySimulator()
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (::openpty(&master_, &slaveKeep_, name, &raw, nullptr) != 0)
        qFatal("openpty failed");
    slavePath_ = QString::fromLocal8Bit(name);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TPtySimulator::OnReadable);
}

TPtySimulator::~TPtySimulator()
{
    Unplug();
}

void TPtySimulator::PlugInto(int com)
{
    PortRegistry().SetDevicePath(com, slavePath_);
}

void TPtySimulator::Unplug()
{
    // The notifier is dropped first so it never watches a descriptor that is already closed.
    notifier_.reset();
    if (slaveKeep_ >= 0)
        ::close(slaveKeep_);
    if (master_ >= 0)
        ::close(master_);
    // With both set to -1, Send writes nothing and the destructor's second Unplug closes nothing.
    slaveKeep_ = master_ = -1;
}

void TPtySimulator::Send(const QByteArray& bytes)
{
    qsizetype done = 0;
    // A write may be partial, so this loops; on an error or zero it stops and the rest is not
    // sent.
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

void TPtySimulator::OnReadable()
{
    char chunk[4096];
    const ssize_t n = ::read(master_, chunk, sizeof chunk);
    if (n <= 0)
        return;
    received_.append(chunk, n);
    pending_.append(chunk, n);
    // A handler takes precedence over every canned answer, and pending is trimmed only if the
    // handler clears it.
    if (handler) {
        Send(handler(pending_));
        return;
    }
    // Each match drops pending up to the end of its command, so pending "IF;IF;" with answer "IF;"
    // replies once and keeps "IF;".
    for (const auto& [command, reply] : answers_) {
        const qsizetype at = pending_.indexOf(command);
        if (at >= 0) {
            pending_.remove(0, at + command.size());
            Send(reply);
        }
    }
}

bool TPtySimulator::WaitForBytes(qsizetype count, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (received_.size() < count && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return received_.size() >= count;
}

}  // namespace vexta::test
