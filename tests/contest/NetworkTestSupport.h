// The contest network in tests: a free block of ports on 127.0.0.1, a scripted peer that speaks the
// network's lines over a real socket (a master for a slave under test, or a slave for a master), and
// the Contest Defaults of a position.
#pragma once

#include "contest/ContestDefaults.h"
#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/SuppliedData.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vexta::test {

// A base port whose positions 1..count are free on 127.0.0.1. The block is sought below the system's
// range of ports for outgoing connections: a busy machine's connections (and their TIME-WAIT ends)
// fill that range, and a block inside it is then seldom whole.
inline int FreeNetworkBase(int count)
{
    int low = 32768;
    QFile range("/proc/sys/net/ipv4/ip_local_port_range");
    if (range.open(QIODevice::ReadOnly)) {
        const int first = QString::fromLatin1(range.readAll()).simplified().section(' ', 0, 0).toInt();
        if (first > 2048)
            low = first;
    }
    const int floor = 1024;
    const int span = low - floor - count - 1;
    for (int attempt = 0; attempt < 200 && span > 0; ++attempt) {
        const int base = floor + QRandomGenerator::global()->bounded(span);
        bool free = true;
        for (int n = 0; n <= count && free; ++n) {
            QTcpServer s;
            free = s.listen(QHostAddress::LocalHost, quint16(base + n));
        }
        if (free)
            return base;
    }
    return 0;
}

// A position's program folder, for a position run in a process of its own: the folders, the supplied
// lists and the country table, as the program makes them at its start.
class TPositionHome {
public:
    bool Open(const QString& home)
    {
        qputenv("VEXTA_HOME", home.toUtf8());
        Folders = TDataFolders{};
        if (!InitDataFolders() || !InstallSuppliedFile("CountryList.db") || !InstallSuppliedFile("Section.lst") ||
            !countries_.OpenTable("CountryList.db"))
            return false;
        CountryInfo = &countries_;
        return true;
    }
    ~TPositionHome()
    {
        if (CountryInfo == &countries_)
            CountryInfo = nullptr;
    }

private:
    TCountryInfo countries_;
};

// The Contest Defaults of a position, written to the program folder's settings.
inline void WriteNetworkDefaults(TContestDefaults defaults, int role, int position, int count, int basePort)
{
    defaults.NetworkMode = role;
    defaults.SetPositionCount(count);
    defaults.SetPositionNumber(position);
    defaults.ServerAddress = "127.0.0.1";
    defaults.ListenAddress = "127.0.0.1";
    ASSERT_TRUE(defaults.Save());
    TIniFile ini(SettingsFileName());
    ini.WriteInteger("Contesting", "NetworkPort", basePort);
}

// One end of a network link driven by the test: lines out with LF CR, lines in at CR.
class TScriptedPeer {
public:
    explicit TScriptedPeer(QTcpSocket* socket) : socket_(socket) {}
    QTcpSocket* Socket() const { return socket_; }
    void Send(const QString& line) { SendRaw(line.toUtf8() + "\n\r"); }
    void SendRaw(const QByteArray& bytes)
    {
        socket_->write(bytes);
        socket_->flush();
    }
    // The next line received (empty after the timeout).
    QString Next(int timeoutMs = 5000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (const qsizetype cr = buffer_.indexOf('\r'); cr >= 0) {
                QByteArray line = buffer_.left(cr);
                buffer_.remove(0, cr + 1);
                line.replace("\n", "");
                return QString::fromUtf8(line);
            }
            if (socket_->bytesAvailable() > 0)
                buffer_ += socket_->readAll();
            else
                QTest::qWait(5);
        }
        return {};
    }
    // Reads until a line containing text comes (the lines passed on the way are dropped).
    QString Await(const QString& text, int timeoutMs = 8000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const QString line = Next(int(std::max<qint64>(1, deadline.remainingTime())));
            if (line.contains(text))
                return line;
        }
        return {};
    }
    // Everything that arrives within ms.
    QStringList Drain(int ms)
    {
        QStringList lines;
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            const QString line = Next(int(std::max<qint64>(1, deadline.remainingTime())));
            if (!line.isEmpty())
                lines << line;
        }
        return lines;
    }

private:
    QTcpSocket* socket_;
    QByteArray buffer_;
};

}  // namespace vexta::test
