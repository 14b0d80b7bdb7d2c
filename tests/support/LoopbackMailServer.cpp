#include "tests/support/LoopbackMailServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

namespace vexta::test {

namespace {
int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}
}  // namespace

LoopbackMailServer::LoopbackMailServer() : dir_(QDir::tempPath() + "/vexta-mail-XXXXXX") {}

LoopbackMailServer::~LoopbackMailServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

bool LoopbackMailServer::Start()
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        if (port_ == 0)
            continue;
        // Debian's interpreter, where python3-aiosmtpd is installed, whatever python3 is first on PATH.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start("/usr/bin/python3", {"-m", "aiosmtpd", "-n", "-l", "127.0.0.1:" + QString::number(port_),
                                            "-c", "aiosmtpd.handlers.Mailbox", dir_.path() + "/maildir"});
        if (!process_.waitForStarted(5000)) {
            error_ = "aiosmtpd did not start: " + process_.errorString();
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000 && process_.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            if (socket.waitForConnected(200)) {
                socket.disconnectFromHost();
                return true;
            }
            QThread::msleep(50);
        }
        error_ = "aiosmtpd did not listen: " + QString::fromLocal8Bit(process_.readAll());
        process_.kill();
        process_.waitForFinished(3000);
    }
    return false;
}

QList<QByteArray> LoopbackMailServer::Messages(int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    QList<QByteArray> messages;
    for (;;) {
        messages.clear();
        QDir folder(dir_.path() + "/maildir/new");
        QStringList names = folder.entryList(QDir::Files);
        std::sort(names.begin(), names.end());
        for (const QString& name : names) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                messages << file.readAll();
        }
        if (messages.size() >= count || timer.elapsed() > timeoutMs)
            return messages;
        QCoreApplication::processEvents();
        QThread::msleep(50);
    }
}

}  // namespace vexta::test
