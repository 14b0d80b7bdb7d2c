// The contest window on the contest network in tests: as a slave with a scripted master on the other
// end of a real socket, and as a master with scripted slaves; a QSO of another position.
#pragma once

#include "contest/ContestNetwork.h"
#include "contest/ContestQsoText.h"
#include "contest/NetworkLines.h"
#include "core/TimeUtils.h"
#include "logbook/Logbook2Links.h"
#include "logbook/QsoData.h"
#include "tests/contest/ContestWindowSupport.h"
#include "tests/contest/NetworkTestSupport.h"
#include "tests/support/WaitFor.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace vexta::test {

inline const QString kNetContest = QStringLiteral("CQ WPX");

// --- A QSO of another position ----------------------------------------------------------------------------

inline TContestData OtherPositionQso(const QString& call, const QString& sync, int qso, const QString& mult = "DL")
{
    TContestData d;
    ClearContestData(d);
    // An hour ago on the program's clock (UTC), on its own date (in the first hour of a day, yesterday).
    const QDateTime hourAgo = UtcNow().addSecs(-3600);
    d.Date = hourAgo.date();
    d.Time = QTime(hourAgo.time().hour(), hourAgo.time().minute(), 0);
    d.Call = call;
    d.Qso = qso;
    d.Band = bc20m;
    d.Mode = mdCW;
    d.Sent = d.Rcvd = "599";
    d.Points = 1;
    d.Field1 = QString::number(qso);
    d.Multiplier1 = mult;
    d.Sync = sync;
    return d;
}

inline int RowsOfSync(TContestForm& form, const QString& sync)
{
    int n = 0;
    const TContestLogIndex::TLists lists = form.LogFrame().GetIndexLists();
    for (const QString& s : lists[ikSyncs])
        n += s == sync;
    return n;
}

// --- The window as a slave --------------------------------------------------------------------------------

class ContestNetworkSlave : public TContestWindowFixture {
protected:
    QTcpServer master;
    std::unique_ptr<TScriptedPeer> peer;
    int base = 0;

    void SetUp() override
    {
        TContestStationFixture::SetUp();
        base = FreeNetworkBase(3);
        ASSERT_GT(base, 0);
        ASSERT_TRUE(master.listen(QHostAddress::LocalHost, quint16(base + 2)));
        WriteNetworkDefaults(GermanStationDefaults(), TContestDefaults::nmSlave, 2, 3, base);
        Open();
        ASSERT_EQ(form->NetworkMode(), 1);
        Accept();
    }
    void Accept()
    {
        ASSERT_TRUE(WaitFor([&] { return master.hasPendingConnections(); }, 8000));
        peer = std::make_unique<TScriptedPeer>(master.nextPendingConnection());
    }
    // The next line of the slave that is not its radio report.
    QString Next(int timeoutMs = 5000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const QString line = peer->Next(int(std::max<qint64>(1, deadline.remainingTime())));
            if (!Background(line))
                return line;
        }
        return {};
    }
    // The radio report and the QSO-number request come on their own schedule.
    static bool Background(const QString& line)
    {
        return line.startsWith(kNetContest + " RADIO") || line.startsWith(kNetContest + " GET QSO NUMBER");
    }
    QStringList Quiet(int ms)
    {
        QStringList lines = peer->Drain(ms);
        lines.removeIf(Background);
        return lines;
    }
    // The handshake: file name and time from the master.
    void Greet()
    {
        peer->Send("HERE");
        ASSERT_EQ(Next(), kNetContest + " GET FILE NAME");
        peer->Send(kNetContest + " FILE NAME<" + EscapeNetworkField("C:\\Logs\\CQWPX_CW_2024_C8.db") + ">");
        peer->Send("HERE");
        ASSERT_EQ(Next(), kNetContest + " GETTIME");
        peer->Send(kNetContest + " SETTIME<" + SetTimeValue(QDateTime::currentDateTimeUtc()) + ">");
        ASSERT_TRUE(WaitFor([&] { return form->NetworkClient()->TimeSynced(); }));
    }
    void TearDown() override
    {
        ClockOffsetMs = 0;
        TContestWindowFixture::TearDown();
    }
};


// --- The window as a master -------------------------------------------------------------------------------

struct TRecordingSpots : ISpotSender {
    QStringList sent;
    void SendSpot(const TSpotData& spot) override { sent << spot.Text; }
};

class ContestNetworkMaster : public TContestWindowFixture {
protected:
    TRecordingSpots spots;
    int base = 0;

    TContestLinks Links() override
    {
        TContestLinks links = TContestWindowFixture::Links();
        links.Spots = &spots;
        return links;
    }
    void SetUp() override
    {
        TContestStationFixture::SetUp();
        base = FreeNetworkBase(3);
        ASSERT_GT(base, 0);
        WriteNetworkDefaults(GermanStationDefaults(), TContestDefaults::nmMaster, 1, 3, base);
        Open();
        ASSERT_EQ(form->NetworkMode(), 2);
    }
    // A slave's connection to position n's server.
    std::unique_ptr<TScriptedPeer> Connect(int n, std::vector<std::unique_ptr<QTcpSocket>>& keep)
    {
        keep.push_back(std::make_unique<QTcpSocket>());
        keep.back()->connectToHost(QHostAddress::LocalHost, quint16(base + n));
        if (!keep.back()->waitForConnected(3000))
            return nullptr;
        return std::make_unique<TScriptedPeer>(keep.back().get());
    }
    // Both positions were answered "HERE" on connecting.
    static void Greeted(TScriptedPeer& a, TScriptedPeer& b)
    {
        EXPECT_EQ(NextNonRadio(a), "HERE");
        EXPECT_EQ(NextNonRadio(b), "HERE");
    }
    static QString NextNonRadio(TScriptedPeer& p)
    {
        for (int i = 0; i < 20; ++i) {
            const QString line = p.Next();
            if (!line.startsWith(kNetContest + " RADIO"))
                return line;
        }
        return {};
    }
};


}  // namespace vexta::test
