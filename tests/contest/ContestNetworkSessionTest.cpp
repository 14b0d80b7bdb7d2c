// What the contest window's network positions keep: a master acknowledges only the QSOs its log
// stored (and synced), two QSOs of one call in one second stay two, a slave's own spot goes through the master, a
// new log starts with an empty queue, and the network's windows open again as they were. The real
// window over loopback TCP, with scripted peers.
#include "tests/contest/NetworkFixtures.h"
#include "tests/support/HeldSync.h"
#include "tests/support/WaitFor.h"

#include "cluster/SendDxSpot.h"
#include "contest/ContestNetwork.h"
#include "contest/ContestQsoText.h"
#include "contest/NetworkLines.h"
#include "contest/NetworkWindows.h"
#include "logbook/Logbook2Links.h"
#include "logbook/QsoData.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QPlainTextEdit>

namespace vexta::test {
namespace {

const QString& kWpx = kNetContest;

TContestData PositionQso(const QString& call, const QString& sync, int band, const QDate& date, const QTime& time)
{
    TContestData d;
    ClearContestData(d);
    d.Date = date;
    d.Time = time;
    d.Call = call;
    d.Qso = 7;
    d.Band = band;
    d.Mode = mdCW;
    d.Sent = d.Rcvd = "599";
    d.Points = 1;
    d.Field1 = "7";
    d.Multiplier1 = "DL";
    d.Sync = sync;
    return d;
}

QString AddQsoLine(const TContestData& d) { return kWpx + " ADD QSO " + ContestQsoText(d); }

// The rows of the log, each as "sync call band".
QStringList RowKeys(TContestForm& form)
{
    QStringList rows;
    for (int k = 1; k <= form.LogFrame().GetRecordCount(); ++k) {
        TContestData d;
        if (form.LogFrame().ReadContestRecord(k, d))
            rows << d.Sync + " " + d.Call + " " + QString::number(d.Band);
    }
    rows.sort();
    return rows;
}

QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- A master with scripted slaves on positions 2 and 3 ----------------------------------------------------

class ContestNetworkSessionMaster : public ContestNetworkMaster {
protected:
    std::vector<std::unique_ptr<QTcpSocket>> sockets;

    // A slave on position n, greeted.
    std::unique_ptr<TScriptedPeer> Connect(int n)
    {
        auto peer = ContestNetworkMaster::Connect(n, sockets);
        return peer && Next(*peer) == "HERE" ? std::move(peer) : nullptr;
    }
    static QString Next(TScriptedPeer& peer) { return NextNonRadio(peer); }
    QStringList Pending(int position) { return form->NetworkMaster()->Server(position)->PendingQueue().Lines(); }
};

// The disk under the master's log is full: the slave's QSO is not acknowledged, so the slave keeps it;
// sent again once there is room, it is stored, acknowledged and handed on once.
TEST_F(ContestNetworkSessionMaster, AQsoItsLogCouldNotStoreIsNotAcknowledgedAndIsStoredWhenItComesAgain)
{
    auto slave = Connect(2);
    ASSERT_TRUE(slave);
    const QString add = AddQsoLine(PositionQso("OK1ABC", "2-46000.5", bc20m, QDate::currentDate(), QTime(8, 0)));
    FailWrites();
    slave->Send(add);
    slave->Send(kWpx + " RADIO*2*14025.0*CW*0");
    EXPECT_EQ(Next(*slave), "HERE") << "the master answers on";
    EXPECT_TRUE(slave->Drain(500).filter("RX OK").isEmpty());
    EXPECT_TRUE(RowKeys(*form).isEmpty());
    EXPECT_TRUE(Pending(3).isEmpty());

    LetWritesThrough();
    slave->Send(add);
    EXPECT_EQ(Next(*slave), "RX OK*" + NetworkLineId(add));
    EXPECT_EQ(RowKeys(*form), QStringList{"2-46000.5 OK1ABC " + QString::number(bc20m)});
    EXPECT_EQ(Pending(3), QStringList{add});
}

// The master's log commits without waiting for the disk, and syncs on a thread of its own: a slave's QSO
// is in the log at once, but its acknowledgement waits until that sync has put it on the disk.
TEST_F(ContestNetworkSessionMaster, AQsoIsAcknowledgedOnceItsStoreIsOnTheDisk)
{
    auto slave = Connect(2);
    ASSERT_TRUE(slave);
    const QString add = AddQsoLine(PositionQso("OK1ABC", "2-46000.5", bc20m, QDate::currentDate(), QTime(8, 0)));
    auto disk = std::make_unique<THeldSync>();
    slave->Send(add);
    ASSERT_TRUE(test::WaitFor([&] { return RowKeys(*form).size() == 1; })) << RowKeys(*form).size();
    ASSERT_TRUE(test::WaitFor([&] { return disk->Held() > 0; }));
    EXPECT_TRUE(slave->Drain(400).filter("RX OK").isEmpty()) << "acknowledged before it was on the disk";
    disk->Open();
    EXPECT_EQ(slave->Await("RX OK"), "RX OK*" + NetworkLineId(add));
    disk.reset();
}

// A multi-multi: the same call worked in the same second on three bands, by the master and two slaves.
// Each is a QSO of its own in the master's log, acknowledged, and handed on to the other positions.
TEST_F(ContestNetworkSessionMaster, TheSameCallInTheSameSecondOnThreeBandsIsThreeQsos)
{
    auto second = Connect(2);
    auto third = Connect(3);
    ASSERT_TRUE(second && third);
    LogQso("OK1ABC", "5");
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 1) << messages.LastText().toStdString();
    const TContestData own = Row(1);
    const TContestData on40 = PositionQso("OK1ABC", "2-46000.5", bc40m, own.Date, own.Time);
    const TContestData on15 = PositionQso("OK1ABC", "3-46000.5", bc15m, own.Date, own.Time);
    second->Send(AddQsoLine(on40));
    third->Send(AddQsoLine(on15));
    EXPECT_EQ(second->Await("RX OK"), "RX OK*" + NetworkLineId(AddQsoLine(on40)));
    EXPECT_EQ(third->Await("RX OK"), "RX OK*" + NetworkLineId(AddQsoLine(on15)));
    EXPECT_EQ(RowKeys(*form), (QStringList{own.Sync + " OK1ABC " + QString::number(bc20m),
                                        "2-46000.5 OK1ABC " + QString::number(bc40m),
                                        "3-46000.5 OK1ABC " + QString::number(bc15m)}));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Row(k).Time.toString("HH:mm:ss"), own.Time.toString("HH:mm:ss")) << "the second each was logged in";
    EXPECT_EQ(Pending(2).filter(" ADD QSO ").size(), 2);  // the master's and position 3's
    EXPECT_EQ(Pending(3).filter(" ADD QSO ").size(), 2);
    EXPECT_EQ(Pending(3).filter("2-46000.5").size(), 1);

    // The same line again (its answer was lost) stays one QSO.
    second->Send(AddQsoLine(on40));
    EXPECT_EQ(second->Await("RX OK"), "RX OK*" + NetworkLineId(AddQsoLine(on40)));
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 3);
}

// The positions display and the messenger open again with the window, as they were left.
TEST_F(ContestNetworkSessionMaster, ThePositionsAndTheMessengerOpenAgainAsTheyWereLeft)
{
    for (const bool shown : {true, false}) {
        form->PositionDisplay()->setVisible(shown);
        form->Messenger()->setVisible(shown);
        form->close();
        TIniFile ini(SettingsFileName());
        EXPECT_EQ(ini.ReadBool("CQ WPX", "PositionDisplay", !shown), shown);
        EXPECT_EQ(ini.ReadBool("CQ WPX", "Messenger", !shown), shown);
        Open(false);
        QTest::qWait(50);
        EXPECT_EQ(form->PositionDisplay()->isVisible(), shown);
        EXPECT_EQ(form->Messenger()->isVisible(), shown);
    }
}

// --- A slave with a scripted master -------------------------------------------------------------------------

class ContestNetworkSessionSlave : public ContestNetworkSlave {
protected:
    TRecordingSpots cluster;

    TContestLinks Links() override
    {
        TContestLinks links = ContestNetworkSlave::Links();
        links.Spots = &cluster;
        return links;
    }
    const TNetworkQueue& Queue() { return form->NetworkClient()->SendQueue(); }
    static QString UploadFile() { return QDir(Folders.ContestingDir).filePath("Upload.lst"); }
};

// F12 and Shift+F12 on a slave: the spot goes to the master as SEND SPOT, not to this computer's cluster.
TEST_F(ContestNetworkSessionSlave, TheOperatorsSpotsGoThroughTheMaster)
{
    peer->Send("HERE");
    ASSERT_EQ(Next(), kWpx + " GET FILE NAME");
    radio.radio1.Connected = true;
    radio.radio1.DisplayFreq = "7012.5";
    OnModal<TSendDxSpot>([](TSendDxSpot* dialog) {
        QTest::keyClicks(dialog->CallEdit(), "K1ABC");
        dialog->NotesEdit()->setText("UP 2");
        dialog->accept();
    });
    QTest::keyClick(Focus(), Qt::Key_F12, Qt::ShiftModifier);
    const QString spot = kWpx + " SEND SPOT <" + EscapeNetworkField("DX K1ABC 7012.5 UP 2") + ">";
    const QString sent = Next();
    EXPECT_TRUE(sent.startsWith(spot + "#")) << sent.toStdString();
    EXPECT_EQ(Queue().Lines().join("|").toStdString(), sent.toStdString()) << "it waits for the master's answer";
    EXPECT_TRUE(cluster.sent.isEmpty());
    peer->Send("RX OK*" + NetworkLineId(sent));
    ASSERT_TRUE(test::WaitFor([&] { return Queue().IsEmpty(); }));
}

// A QSO the master never acknowledged belongs to the old log: the new log starts with an empty queue.
TEST_F(ContestNetworkSessionSlave, ANewLogEmptiesTheSendQueue)
{
    LogQso("DL2XYZ", "7");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1) << messages.LastText().toStdString();
    ASSERT_EQ(Queue().Size(), 1);
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("Second_C8.db")));
    EXPECT_TRUE(Queue().IsEmpty());
    Queue().Flush();
    EXPECT_TRUE(BytesOf(UploadFile()).isEmpty());
    EXPECT_TRUE(form->NetMonitor()->Memo()->toPlainText().contains("1 line(s) of the old log not delivered"));
    EXPECT_TRUE(messages.Log().empty()) << "nothing asked: " << messages.LastText().toStdString();
}

// --- A position alone ---------------------------------------------------------------------------------------

using ContestOwnSpot = TContestWindowFixture;

// Without a cluster window a spot has nowhere to go: the operator is told so.
TEST_F(ContestOwnSpot, WithoutAClusterWindowTheOperatorIsToldTheSpotWasNotSent)
{
    radio.radio1.Connected = true;
    radio.radio1.DisplayFreq = "7012.5";
    OnModal<TSendDxSpot>([](TSendDxSpot* dialog) {
        QTest::keyClicks(dialog->CallEdit(), "K1ABC");
        dialog->accept();
    });
    QTest::keyClick(Focus(), Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(messages.LastText(), "No cluster window: the spot was not sent (DX K1ABC 7012.5 )");
}

}  // namespace
}  // namespace vexta::test
