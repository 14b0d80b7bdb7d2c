#include "tests/support/LoopbackMailServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <tuple>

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
        // A maildir name is "seconds.MmicrosecondsPpidQcount.host" with nothing padded, so names sort
        // by the server's delivery count, not as text ("M999" would come after "M1000").
        static const QRegularExpression countPattern(R"(^(\d+)\.M(\d+)P\d+Q(\d+)\.)");
        const auto key = [](const QString& name) {
            const QRegularExpressionMatch m = countPattern.match(name);
            return m.hasMatch() ? std::tuple(m.captured(3).toLongLong(), m.captured(1).toLongLong(),
                                             m.captured(2).toLongLong(), name)
                                : std::tuple(0LL, 0LL, 0LL, name);
        };
        std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return key(a) < key(b); });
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
