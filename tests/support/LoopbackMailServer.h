// A real mail server on 127.0.0.1 for one test: Debian's aiosmtpd, started on a free port and stopped
// when the fixture goes. Received messages land in a maildir and are read back whole.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vexta::test {

class LoopbackMailServer {
public:
    LoopbackMailServer();
    ~LoopbackMailServer();

    // False (with Error()) when aiosmtpd could not be started or never listened.
    bool Start();
    int Port() const { return port_; }
    const QString& Error() const { return error_; }

    // Waits up to timeoutMs for at least count messages and returns every message received so far.
    QList<QByteArray> Messages(int count = 1, int timeoutMs = 10000) const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

}  // namespace vexta::test
