// The body of the contest network's dispatcher fuzz target: the bytes go over loopback TCP, as a peer
// would send them, to a master's end for a position (TNetworkMaster) and to a slave's link
// (TNetworkClient), each with a position that checks what the dispatcher hands it. Every input meets
// a fresh master and slave, so that a crash input replays alone. Header only, like ContestFuzz.h: the
// normal test run replays the seeds and saved crash inputs through it (ContestFuzzReplayTest).
#pragma once

#include "contest/ContestData.h"
#include "contest/ContestNetwork.h"
#include "contest/ContestQsoText.h"
#include "contest/NetworkLines.h"
#include "tests/support/FuzzSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vexta::test {

// A position of three, number 2 on a slave and 1 on the master, that takes every QSO text that parses.
class TFuzzPosition : public INetworkPosition {
public:
    TFuzzPosition(bool master, QString endLine) : master_(master), endLine_(std::move(endLine)) {}
    bool Ended() const { return ended_; }

    void NetMonitor(const QString& text) override
    {
        if (text == "> " + endLine_)
            ended_ = true;
    }
    TNetApply NetApplyQso(const QString& line) override
    {
        TContestData data;
        return ParseNetworkQso(data, line) ? TNetApply::Stored : TNetApply::Refused;
    }
    TNetApply NetRecountQso(const QString& line) override { return NetApplyQso(line); }
    TNetApply NetRemoveQso(const QString& sync) override
    {
        return sync.isEmpty() ? TNetApply::Refused : TNetApply::Stored;
    }
    bool NetHasQso(const QString&) override { return false; }
    void NetRadio(int position, const QString&, const QString&, bool) override
    {
        // The master hears a position only for itself (the one on port base + 2); a slave of any other.
        FuzzCheck(master_ ? position == 2 : position >= 1 && position <= 3 && position != 2,
                         "a radio report names a position it may");
    }
    void NetTalk(int from, const QString&) override
    {
        FuzzCheck(!master_ || from == 2, "the master's talk message is from the position that sent it");
    }
    void NetSpot(const TCallBandMode&, const QString&) override {}
    void NetQsoNumber(int next) override { FuzzCheck(next >= 1, "a QSO number from the master is positive"); }
    void NetClock(const QDateTime& utc) override { FuzzCheck(utc.isValid(), "the master's clock is a time"); }
    void NetDownload(int total, int done, bool) override
    {
        FuzzCheck(total >= 0 && done >= 0, "a download counts from zero");
    }
    int NetActiveBand() override { return 14; }
    QString NetRadioLine() override { return QStringLiteral("CQ WPX RADIO*2*14025.0*CW*1"); }
    QString NetLogFileName() override { return QStringLiteral("CQWPX_CW_2024.db"); }
    QStringList NetSnapshot() override
    {
        return {QStringLiteral("<1*2024-11-02*12:00:00*W1AW*14*CW*599*599*1*>"),
                QStringLiteral("<2*2024-11-02*12:01:00*DL1AB*7*CW*599*599*2*>")};
    }
    int NetLastQsoNumber(int) override { return 10; }
    void NetClusterSpot(const QString& text) override
    {
        FuzzCheck(IsClusterSpotText(text), "only a DX line goes on to the clusters");
    }

private:
    bool master_;
    QString endLine_;
    bool ended_ = false;
};

// Runs the event loop until done() or a deadline; false at the deadline.
template <class TDone>
bool NetworkFuzzWait(TDone done, int ms = 10000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A base port whose positions 2 and 3 are free on 127.0.0.1 (0 when none is found).
inline int NetworkFuzzBase()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0) || probe.serverPort() > 65000)
            continue;
        const int base = probe.serverPort() - 2;
        probe.close();
        QTcpServer two, three;
        if (two.listen(QHostAddress::LocalHost, quint16(base + 2)) &&
            three.listen(QHostAddress::LocalHost, quint16(base + 3)))
            return base;
    }
    return 0;
}

inline void FuzzNetworkDispatch(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "netdispatch_fuzzer";
    static char* argv[] = {name, nullptr};
    // The fuzzer's application lives until the process ends: destroyed among the other statics at
    // exit, it would outlive what it refers to.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    static int base = 0;
    const QString folder = FuzzFolder(QStringLiteral("network"));
    for (const QString& left : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(folder).filePath(left));

    // The input, then a line that tells when every line before it was taken (a CR first ends whatever
    // the input left open).
    const QString endLine = QStringLiteral("END OF THE FUZZ INPUT");
    const QByteArray bytes =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)) + '\r' + endLine.toLatin1() + '\r';
    const QString contest = QStringLiteral("CQ WPX");
    const QString queued = contest + " ADD QSO <3*2024-11-02*12:02:00*K1ABC*14*CW*599*599*3*>";

    // The master, position 1 of 3, with the bytes coming in on position 2's port.
    {
        TFuzzPosition position(true, endLine);
        std::unique_ptr<TNetworkMaster> master;
        for (int attempt = 0; attempt < 5 && !master; ++attempt) {
            if (base == 0 || attempt > 0)
                base = NetworkFuzzBase();
            master = std::make_unique<TNetworkMaster>(position, TNetworkSetup{contest, 1, 3, base, false});
            if (!master->Start(QHostAddress::LocalHost, folder))
                master.reset();
        }
        FuzzCheck(master != nullptr, "the master listens on loopback");
        TNetworkServer& server = *master->Server(2);
        bool ended = false;
        server.OnMemo = [&](const QString& text) {
            if (text == "< " + endLine)
                ended = true;
        };
        server.QueueMessage(queued);
        QTcpSocket slave;
        QObject::connect(&slave, &QTcpSocket::readyRead, &slave, [&slave] { slave.readAll(); });
        slave.connectToHost(QHostAddress::LocalHost, quint16(base + 2));
        FuzzCheck(NetworkFuzzWait([&] { return server.HasClient(); }), "the master takes the connection");
        slave.write(bytes);
        FuzzCheck(NetworkFuzzWait([&] { return ended; }), "the master takes every line");
        server.OnMemo = nullptr;
        slave.abort();
    }

    // A slave, position 2 of 3, with the bytes coming from its master; downloading the log when the
    // first byte is odd, so that both ways of taking a master's lines are reached.
    {
        QTcpServer listener;
        FuzzCheck(listener.listen(QHostAddress::LocalHost, 0), "a loopback port for the master");
        TFuzzPosition position(false, endLine);
        TNetworkClient client(position, TNetworkSetup{contest, 2, 3, int(listener.serverPort()) - 2, false});
        if (size > 0 && (data[0] & 1) != 0)
            client.StartDownload();
        client.Start(QStringLiteral("127.0.0.1"), QDir(folder).filePath(QStringLiteral("Upload.lst")));
        FuzzCheck(NetworkFuzzWait([&] { return listener.hasPendingConnections(); }),
                         "the slave connects to its master");
        QTcpSocket* master = listener.nextPendingConnection();
        QObject::connect(master, &QTcpSocket::readyRead, master, [master] { master->readAll(); });
        client.Queue(queued);
        master->write(bytes);
        FuzzCheck(NetworkFuzzWait([&] { return position.Ended(); }), "the slave takes every line");
        client.Stop();
        master->abort();
    }
}

}  // namespace vexta::test
