// A job run in a child process and killed with SIGKILL at a chosen moment, for the kill loops: the
// child reports facts to the parent one line at a time ("go" starts the clock), and its death leaves
// only what it had put on disk.
#pragma once

#include "platform/MessageService.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace vexta::test {

// The child's side: writes one line to the parent per fact it reports, and never returns.
class TChild {
public:
    explicit TChild(int fd) : fd_(fd) {}
    void Say(const QByteArray& line)
    {
        const QByteArray bytes = line + '\n';
        if (write(fd_, bytes.constData(), size_t(bytes.size())) != bytes.size())
            _exit(3);
    }

private:
    int fd_;
};

struct TRun {
    bool killed = false;
    int status = 0;            // the child's wait status
    std::int64_t workUs = 0;   // from its "go" to its end

    QList<QByteArray> lines;  // what the child reported before it died
};

// Runs job in a child; once it says "go", waits delay and kills it (a negative delay lets it finish).
// In the child every box answers as ScriptedMessages does unscripted, unless the job scripts its own.
inline TRun RunChild(const std::function<void(TChild&)>& job, std::chrono::microseconds delay)
{
    TRun run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        ScriptedMessages messages;  // every box answers OK, every question No
        TChild child(fds[1]);
        job(child);
        child.Say("done");
        _exit(0);
    }
    close(fds[1]);
    QByteArray received;
    char buffer[4096];
    bool killSent = false;
    QElapsedTimer work;
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, n);
        if (!work.isValid() && received.contains("go\n"))
            work.start();
        if (!killSent && delay.count() >= 0 && work.isValid()) {
            std::this_thread::sleep_for(delay);
            kill(pid, SIGKILL);
            killSent = true;
        }
    }
    run.workUs = work.isValid() ? work.nsecsElapsed() / 1000 : 0;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.status = status;
    run.lines = received.split('\n');
    return run;
}

}  // namespace vexta::test
