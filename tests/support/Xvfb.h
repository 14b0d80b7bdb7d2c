// An X server of a test's own: Xvfb on a display number it picks itself, and, for the tests that need
// one, the openbox window manager on it. Each says why when it cannot start (not installed, no display).
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vexta::test {

// Ends a program a test started: asked first, then killed.
void StopTestProcess(QProcess& process);

class TXvfb {
public:
    ~TXvfb() { Stop(); }
    // Waits until the server has chosen its display and listens on it.
    bool Start(QString* why, const QString& screen = QStringLiteral("1024x768x24"));
    void Stop();
    QString Display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

// openbox on a display: Start returns once it manages the screen (its start-up command has run).
class TOpenbox {
public:
    ~TOpenbox() { Stop(); }
    bool Start(const QString& display, QString* why);
    void Stop();

private:
    QProcess process_;
    QTemporaryDir folder_;
};

}  // namespace vexta::test
