// The contest network where it meets faults and hostile peers: lines it can never apply, lines it can
// apply only later, lines alike, answers worded as a master may word them, peers that do not read,
// connections from where no position is, and text outside ASCII.
#include "contest/NetworkLineChecks.h"
#include "contest/NetworkWindows.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "platform/TableModel.h"
#include "tests/contest/NetworkFixtures.h"
#include "tests/support/FullDisk.h"
#include "tests/support/WaitFor.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>

namespace vexta::test {
namespace {

const QString kFaultContest = kNetContest;

QString MonitorText(TContestForm& form) { return form.NetMonitor()->Memo()->toPlainText(); }

// --- The checks of a line ------------------------------------------------------------------------------

TEST(NetworkLineChecks, EveryFieldOfAQsoIsOneTheLogHoldsAsItCame)
{
    const TContestData good = OtherPositionQso("OK1ABC", "3-46000.51234567", 12);
    struct Case {
        const char* what;
        std::function<void(TContestData&)> change;
        bool fits;
    };
    const Case cases[] = {
        {"as positions send it", [](TContestData&) {}, true},
        {"serial 32767", [](TContestData& d) { d.Qso = 32767; }, true},
        {"serial -1", [](TContestData& d) { d.Qso = -1; }, false},
        {"no band", [](TContestData& d) { d.Band = 0; }, false},
        {"no mode", [](TContestData& d) { d.Mode = 0; }, false},
        {"call too short", [](TContestData& d) { d.Call = "K1"; }, false},
        {"call too long", [](TContestData& d) { d.Call = "DL1ABCDEFGHIJ"; }, false},
        {"call with a blank", [](TContestData& d) { d.Call = "DL1 ABC"; }, false},
        {"call with a slash", [](TContestData& d) { d.Call = "OK/DL1ABC/P"; }, true},
        {"no Sync", [](TContestData& d) { d.Sync.clear(); }, false},
        {"Sync of no position", [](TContestData& d) { d.Sync = "0-46000.5"; }, false},
        {"Sync of a position past the count", [](TContestData& d) { d.Sync = "4-46000.5"; }, false},
        {"Sync wider than its field", [](TContestData& d) { d.Sync = "3-46000.123456789012"; }, false},
        {"Sync of another shape", [](TContestData& d) { d.Sync = "HIJACK"; }, false},
        {"zone a number", [](TContestData& d) { d.Zone = "14"; }, true},
        {"zone a text", [](TContestData& d) { d.Zone = "EU"; }, false},
        {"zone past its field", [](TContestData& d) { d.Zone = "70000"; }, false},
    };
    for (const Case& c : cases) {
        TContestData d = good;
        c.change(d);
        TContestData read;
        QString why;
        EXPECT_EQ(CheckNetworkQso(ContestQsoText(d), 3, read, why), c.fits) << c.what;
        if (!c.fits) {
            EXPECT_FALSE(why.isEmpty()) << c.what;
        }
    }
    TContestData read;
    QString why;
    // Numbers past their fields and texts that are no band or mode.
    EXPECT_FALSE(CheckNetworkQso("<40000*2024-05-25*10:00:00*OK1ABC*20*CW*599*599****N*N*1*0***3-1*>", 3, read, why));
    EXPECT_FALSE(CheckNetworkQso("<1*2024-05-25*10:00:00*OK1ABC*21*CW*599*599****N*N*1*0***3-1*>", 3, read, why));
    EXPECT_FALSE(CheckNetworkQso("<1*2024-05-25*10:00:00*OK1ABC*20*MORSE*599*599****N*N*1*0***3-1*>", 3, read, why));
    EXPECT_TRUE(CheckNetworkQso("<1*2024-05-25*10:00:00*OK1ABC*20*CW*599*599****N*N*1*0***3-1*>", 3, read, why)) << why.toStdString();
}

TEST(NetworkLines, SequenceNumbersTravelAfterTheValueAndTextOutsideAsciiWhole)
{
    const QString line = "CQ WPXTALKMSG<0*2*hi>";
    const QString tagged = TagNetworkLine(line, 0x2a);
    EXPECT_EQ(tagged, line + "#0000002a");
    QString value;
    ASSERT_TRUE(NetworkValue(tagged, value));
    EXPECT_EQ(value, "0*2*hi");  // a reader of the value alone does not see it
    QString back = tagged;
    quint32 n = 0;
    ASSERT_TRUE(UntagNetworkLine(back, n));
    EXPECT_EQ(back, line);
    EXPECT_EQ(n, 0x2au);
    EXPECT_NE(NetworkLineId(tagged), NetworkLineId(TagNetworkLine(line, 0x2b)));
    for (const char* plain : {"CQ WPXTALKMSG<0*2*hi>", "CQ WPXTALKMSG<0*2*#0000002a>", "x#0000002a",
                              "CQ WPXTALKMSG<0*2*hi>#000002g"}) {
        QString same = QString::fromLatin1(plain);
        EXPECT_FALSE(UntagNetworkLine(same, n)) << plain;
        EXPECT_EQ(same, QString::fromLatin1(plain));
    }

    // UTF-8 both ways; a peer that sends Latin-1 is still read.
    const QString text = QString::fromUtf8("CQ WPXTALKMSG<0*2*Grüße, Łukasz – 73 ☺>");
    TNetworkLineReader reader;
    QStringList lines;
    reader.Feed(NetworkLineBytes(text) + "\n\r" + QByteArray("CQ WPXTALKMSG<0*2*Gr\xfc\xdf""e>\n\r"), lines);
    EXPECT_EQ(lines, QStringList({text, QString::fromUtf8("CQ WPXTALKMSG<0*2*Grüße>")}));
}

TEST(NetworkLines, SubnetsOfTheAddressesPositionsComeFrom)
{
    TNetworkSubnets subnets;
    QString why;
    ASSERT_TRUE(ParseNetworkSubnets("192.168.1.0/24, 10.0.0.7;fd00::/64", QHostAddress(), subnets, &why));
    for (const char* in : {"192.168.1.20", "10.0.0.7", "fd00::1", "::ffff:192.168.1.9"})
        EXPECT_TRUE(InNetworkSubnets(subnets, QHostAddress(in))) << in;
    for (const char* out : {"192.168.2.20", "10.0.0.8", "127.0.0.1", "fd01::1"})
        EXPECT_FALSE(InNetworkSubnets(subnets, QHostAddress(out))) << out;
    EXPECT_FALSE(ParseNetworkSubnets("192.168.1.0/24 station-pc", QHostAddress(), subnets, &why));
    EXPECT_EQ(why, "station-pc");
    EXPECT_FALSE(ParseNetworkSubnets("10.0.0.0/40", QHostAddress(), subnets, &why));
    // Nothing set: the master address's own subnet; on loopback the address alone.
    ASSERT_TRUE(ParseNetworkSubnets("", QHostAddress("127.0.0.1"), subnets));
    EXPECT_TRUE(InNetworkSubnets(subnets, QHostAddress("127.0.0.1")));
    EXPECT_FALSE(InNetworkSubnets(subnets, QHostAddress("127.0.0.9")));
    ASSERT_TRUE(ParseNetworkSubnets("", QHostAddress("198.51.100.7"), subnets));  // on no interface here
    EXPECT_TRUE(InNetworkSubnets(subnets, QHostAddress("198.51.100.200")));
    EXPECT_FALSE(InNetworkSubnets(subnets, QHostAddress("198.51.101.1")));
}

// --- The window as a slave ------------------------------------------------------------------------------

// A master that words its answers as they may come, without the contest name before them.
TEST_F(ContestNetworkSlave, AMastersAnswersAreUnderstoodWithoutTheContestNameAndADownloadRetriesWhatWaits)
{
    peer->Send("HERE");
    ASSERT_EQ(Next(), kFaultContest + " GET FILE NAME");
    peer->Send("FILE NAME<CQWPX_CW_2024_C8.db>");
    peer->Send("HERE");
    ASSERT_EQ(Next(), kFaultContest + " GETTIME");
    peer->Send("SETTIME<" + SetTimeValue(QDateTime::currentDateTimeUtc().addSecs(60)) + ">");
    ASSERT_TRUE(WaitFor([&] { return form->NetworkClient()->TimeSynced(); }));
    EXPECT_EQ(form->NetworkClient()->ServerFileName(), "CQWPX_CW_2024_C8");
    LogQso("DL2XYZ", "7");
    const QString sent = Next();
    ASSERT_TRUE(sent.startsWith(kFaultContest + " ADD QSO <")) << sent.toStdString();
    peer->Send("RX OK*" + NetworkLineId(sent));
    ASSERT_TRUE(WaitFor([&] { return form->NetworkClient()->SendQueue().IsEmpty(); }));
    peer->Send("LAST QSO NUMBER<41>");
    ASSERT_TRUE(WaitFor([&] { return !form->NetworkClient()->AwaitingQsoNumber(); }));
    EXPECT_EQ(form->NextSerial(), 42);

    // The download: the first record is the QSO being edited here, so it waits and is asked again;
    // the copy ends whole, and the end applies the contest's configuration (the band list comes back).
    const TContestData first = Row(1);
    form->QsoModel()->SetCurrentRow(0);
    form->EditSelectedQso();
    ASSERT_TRUE(Line().IsEditing());
    form->ExecuteAction(cmd::contest::RefreshFromServer);
    peer->Send("HERE");
    EXPECT_EQ(Next(), kFaultContest + " GET RECORD COUNT");
    peer->Send("RECORD COUNT<2>");
    EXPECT_EQ(Next(), kFaultContest + " GET QSO RECORD <1>");
    TContestData edited = first;
    edited.Field1 = "8";
    peer->Send("QSO RECORD " + ContestQsoText(edited));
    // Asked again while it waits, never the next one.
    EXPECT_EQ(Next(), kFaultContest + " GET QSO RECORD <1>");
    EXPECT_EQ(Row(1).Field1, first.Field1);
    QTest::keyClick(Line().CallBox(), Qt::Key_Escape);
    ASSERT_FALSE(Line().IsEditing());
    peer->Send("QSO RECORD " + ContestQsoText(edited));
    QString next = Next();
    while (next == kFaultContest + " GET QSO RECORD <1>")
        next = Next();  // asked again before the record came
    EXPECT_EQ(next, kFaultContest + " GET QSO RECORD <2>");
    peer->Send("QSO RECORD " + ContestQsoText(OtherPositionQso("OK1ABC", "1-1", 1)));
    EXPECT_EQ(Next(), kFaultContest + " GET QSO RECORD <3>");
    Line().BandBox()->clear();
    peer->Send("END OF FILE");
    ASSERT_TRUE(WaitFor([&] { return !form->NetworkClient()->IsDownloading(); }));
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 2);
    EXPECT_EQ(Row(form->LogFrame().FindIndexEntry(ikSyncs, first.Sync) + 1).Field1, "8");
    EXPECT_GT(Line().BandBox()->count(), 0);
}

// Lines of the master that can never be stored are answered (its queue moves on) and shown, never stored
// in part; spots at frequencies no spot can have are answered and left out.
TEST_F(ContestNetworkSlave, LinesOfTheMasterThatDoNotFitAreAnsweredAndShownNeverStored)
{
    Greet();
    auto bad = [](const std::function<void(TContestData&)>& change) {
        TContestData d = OtherPositionQso("OK1ABC", "3-46000.5", 12);
        change(d);
        return ContestQsoText(d);
    };
    const QString lines[] = {
        kFaultContest + " ADD QSO " + bad([](TContestData& d) { d.Qso = -5; }),
        kFaultContest + " ADD QSO " + bad([](TContestData& d) { d.Band = 0; }),
        kFaultContest + " ADD QSO " + bad([](TContestData& d) { d.Sync = "3-46000.123456789012"; }),
        kFaultContest + " ADD QSO " + bad([](TContestData& d) { d.Call = "K1"; }),
        kFaultContest + " ADD QSO " + bad([](TContestData& d) { d.Zone = "EU"; }),
        kFaultContest + " ADD QSO <40000*2024-05-25*10:00:00*OK1ABC*20*CW*599*599****N*N*1*0***3-1*>",
        kFaultContest + " DELETE QSO <>",
        kFaultContest + " DELETE QSO <HIJACK>",
        kFaultContest + " DELETE MULT " + bad([](TContestData& d) { d.Mode = 0; }),
    };
    for (const QString& line : lines) {
        peer->Send(line);
        EXPECT_EQ(Next(), kFaultContest + " ADDED") << line.toStdString();
    }
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 0);
    EXPECT_TRUE(MonitorText(*form).contains("is not the Sync of a position"));
    EXPECT_TRUE(MonitorText(*form).contains("Refused: " + kFaultContest + " DELETE QSO <HIJACK>"));
    for (const char* frequency : {"3e9", "1e20", "nan", "-7", "inf"}) {
        peer->Send(kFaultContest + " SPOT <K1ABC*20*CW*" + frequency + "*DX K1ABC " + frequency + ">");
        EXPECT_EQ(Next(), kFaultContest + "ADDED") << frequency;
    }
    peer->Send(kFaultContest + " SPOT <K1ABC*20*CW*14025.0*DX K1ABC 14025.0>");
    EXPECT_EQ(Next(), kFaultContest + "ADDED");
    // The link still works and a good QSO is stored.
    peer->Send(kFaultContest + " ADD QSO " + bad([](TContestData&) {}));
    EXPECT_EQ(Next(), kFaultContest + " ADDED");
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 1);
    EXPECT_TRUE(messages.Texts().empty());
}

// Two talk messages alike: two lines, each with its number, and an answer to the first sent twice does
// not take the second from the queue.
TEST_F(ContestNetworkSlave, TwoLinesAlikeAreTwoLinesAndAnAnswerRemovesOnlyItsOwn)
{
    Greet();
    form->Messenger()->Destination()->setValue(1);
    for (int i = 0; i < 2; ++i) {
        form->Messenger()->Outgoing()->setText("QRX");
        form->Messenger()->Send();
    }
    const QString first = Next();
    ASSERT_TRUE(first.startsWith(kFaultContest + "TALKMSG<1*2*QRX>#")) << first.toStdString();
    EXPECT_EQ(form->NetworkClient()->SendQueue().Size(), 2);
    // No answer for two rounds: the same line, the same number.
    peer->Send("HERE");
    peer->Send("HERE");
    EXPECT_EQ(Next(), first);
    peer->Send("RX OK*" + NetworkLineId(first));
    const QString second = Next();
    ASSERT_TRUE(second.startsWith(kFaultContest + "TALKMSG<1*2*QRX>#")) << second.toStdString();
    EXPECT_NE(second, first);
    peer->Send("RX OK*" + NetworkLineId(first));  // the answer to the line sent again
    QTest::qWait(300);
    EXPECT_EQ(form->NetworkClient()->SendQueue().Size(), 1);
    // A refusal takes it from the queue too, and says so.
    peer->Send("RX OK*" + NetworkLineId(second) + "*REFUSED");
    ASSERT_TRUE(WaitFor([&] { return form->NetworkClient()->SendQueue().IsEmpty(); }));
    EXPECT_TRUE(MonitorText(*form).contains("The master refused: " + second));
}

// --- The window as a master -----------------------------------------------------------------------------

class ContestNetworkMasterFaults : public ContestNetworkMaster {
protected:
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    std::unique_ptr<TScriptedPeer> two, three;
    void Both()
    {
        two = Connect(2, sockets);
        three = Connect(3, sockets);
        ASSERT_TRUE(two && three);
        Greeted(*two, *three);
    }
    static QString Add(const TContestData& d) { return kFaultContest + " ADD QSO " + ContestQsoText(d); }
};

// Whatever a slave's queue holds, its head is answered: what cannot be applied is refused and shown, and
// the line behind it goes on.
TEST_F(ContestNetworkMasterFaults, EveryQueuedLineIsAnsweredAndWhatCannotBeAppliedIsRefused)
{
    Both();
    const TContestData ok = OtherPositionQso("OK1ABC", "2-46000.5", 5);
    TContestData three3 = OtherPositionQso("OK2ABC", "3-46000.5", 6);
    TContestData five = OtherPositionQso("OK3ABC", "5-46000.5", 7);
    const QString refused[] = {
        "CQ WW ADD QSO " + ContestQsoText(ok),    // another contest's line, left in a queue
        kFaultContest + " HELLO <x>",             // no keyword this master knows
        kFaultContest + " ADD QSO <1*garbage*>",  // no QSO
        kFaultContest + " ADD QSO " + ContestQsoText(OtherPositionQso("OK1ABC", "2-46000.5", 40000 - 65536)),
        Add(three3),                              // a new QSO in the name of position 3
        Add(five),                                // a position past "Total Positions:"
        kFaultContest + " DELETE QSO <>",
        kFaultContest + "TALKMSG<9*2*to nobody>",
        kFaultContest + " SEND SPOT <SET/PASSWORD x>",
    };
    for (const QString& line : refused) {
        two->Send(line);
        EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(line) + "*REFUSED") << line.toStdString();
    }
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 0);
    EXPECT_TRUE(form->NetworkMaster()->Server(3)->PendingQueue().IsEmpty());
    EXPECT_TRUE(MonitorText(*form).contains("a new QSO in the name of position 3"));
    EXPECT_TRUE(MonitorText(*form).contains("a line of another contest"));
    two->Send(Add(ok));
    EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(Add(ok)));
    EXPECT_EQ(RowsOfSync(*form, ok.Sync), 1);
    EXPECT_EQ(NextNonRadio(*three), Add(ok));
    three->Send(kFaultContest + " ADDED");
    // Position 3's QSO, now in the log, may be changed by position 2.
    three->Send(Add(three3));
    EXPECT_EQ(NextNonRadio(*three), "RX OK*" + NetworkLineId(Add(three3)));
    EXPECT_EQ(NextNonRadio(*two), Add(three3));
    two->Send(kFaultContest + " ADDED");
    three3.Field1 = "66";
    two->Send(Add(three3));
    EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(Add(three3)));
    EXPECT_EQ(Row(form->LogFrame().FindIndexEntry(ikSyncs, three3.Sync) + 1).Field1, "66");
}

// The master's log cannot take the QSO (a full disk): no answer while it cannot, the QSO tried again
// and answered once it is stored; a void that failed here is neither answered nor passed on.
TEST_F(ContestNetworkMasterFaults, OnlyWhatTheMasterStoredIsAnsweredAndPassedOn)
{
    Both();
    const TContestData qso = OtherPositionQso("OK1ABC", "2-46000.5", 5);
    {
        TFullDisk full;
        two->Send(Add(qso));
        EXPECT_TRUE(two->Drain(1200).filter("RX OK").isEmpty());
        EXPECT_EQ(RowsOfSync(*form, qso.Sync), 0);
        EXPECT_TRUE(form->NetworkMaster()->Server(3)->PendingQueue().IsEmpty());
    }
    EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(Add(qso)));
    EXPECT_EQ(RowsOfSync(*form, qso.Sync), 1);
    EXPECT_EQ(NextNonRadio(*three), Add(qso));
    three->Send(kFaultContest + " ADDED");

    const QString del = kFaultContest + " DELETE QSO <" + qso.Sync + ">";
    {
        TFullDisk full;
        two->Send(del);
        EXPECT_TRUE(two->Drain(1200).filter("RX OK").isEmpty());
        EXPECT_TRUE(three->Drain(100).filter("DELETE QSO").isEmpty());
        EXPECT_GT(Row(1).Points, 0);
    }
    EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(del));
    EXPECT_EQ(Row(1).Points, -1);
    EXPECT_EQ(NextNonRadio(*three), del);
}

// Two talk messages alike from a slave that numbers nothing, two spots alike: all delivered. The same
// numbered line again is answered again and delivered once.
TEST_F(ContestNetworkMasterFaults, LinesAlikeAreDeliveredEachAndALineSentAgainOnce)
{
    Both();
    const QString talk = kFaultContest + "TALKMSG<0*2*QRX>";
    for (int i = 0; i < 2; ++i) {
        two->Send(talk);
        EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(talk));
    }
    const QString spot = kFaultContest + " SEND SPOT <DX K1ABC 14025.0 CQ>";
    for (int i = 0; i < 2; ++i) {
        two->Send(spot);
        EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(spot));
    }
    EXPECT_EQ(spots.sent, QStringList({"DX K1ABC 14025.0 CQ", "DX K1ABC 14025.0 CQ"}));
    ASSERT_TRUE(WaitFor([&] { return form->Messenger()->Incoming()->toPlainText() == QString("de Position 2 - QRX\nde Position 2 - QRX"); }));
    EXPECT_EQ(form->NetworkMaster()->Server(3)->PendingQueue().Size(), 2);

    const QString numbered = TagNetworkLine(kFaultContest + "TALKMSG<3*2*QSY 40>", 7);
    for (int i = 0; i < 2; ++i) {
        two->Send(numbered);
        EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(numbered));
    }
    const QString again = TagNetworkLine(kFaultContest + "TALKMSG<3*2*QSY 40>", 8);
    two->Send(again);
    EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(again));
    const QString relayed = kFaultContest + "TALKMSG<3*2*QSY 40>";
    EXPECT_EQ(form->NetworkMaster()->Server(3)->PendingQueue().Lines().count(relayed), 2);
}

// The master sends position 3 a line twice (no answer in time) and both answers come: the second is
// the answer to the line sent again, not to the next.
TEST_F(ContestNetworkMasterFaults, AnAnswerRemovesOnlyTheLineItAnswers)
{
    Both();
    const TContestData a = OtherPositionQso("OK1ABC", "2-46000.5", 5);
    const TContestData b = OtherPositionQso("OK2ABC", "2-46000.6", 6, "OK");
    for (const TContestData& d : {a, b}) {
        two->Send(Add(d));
        EXPECT_TRUE(NextNonRadio(*two).startsWith("RX OK*"));
    }
    EXPECT_EQ(NextNonRadio(*three), Add(a));
    for (int i = 0; i < 3; ++i)
        three->Send(kFaultContest + " RADIO*3*7012.0*CW*0");
    QStringList seen;
    for (int i = 0; i < 6 && !seen.contains(Add(a)); ++i)
        seen << NextNonRadio(*three);
    ASSERT_TRUE(seen.contains(Add(a)));  // sent again
    three->Send(kFaultContest + " ADDED");
    three->Send(kFaultContest + " ADDED");
    EXPECT_EQ(NextNonRadio(*three), Add(b));
    QTest::qWait(300);
    EXPECT_EQ(form->NetworkMaster()->Server(3)->PendingQueue().Lines(), QStringList({Add(b)}));
    three->Send(kFaultContest + " ADDED");
    ASSERT_TRUE(WaitFor([&] { return form->NetworkMaster()->Server(3)->PendingQueue().IsEmpty(); }));
}

// Positions only from the addresses the master allows (here its own loopback address), one connection
// per position: the others are refused and shown, and the position connected keeps its place.
TEST_F(ContestNetworkMasterFaults, APortTakesOnlyItsPositionFromAnAllowedAddress)
{
    QTcpSocket stranger;
    ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.9")));
    stranger.connectToHost(QHostAddress::LocalHost, quint16(base + 2));
    ASSERT_TRUE(stranger.waitForConnected(3000));
    ASSERT_TRUE(WaitFor([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(MonitorText(*form).contains("A connection from 127.0.0.9 to the port of position 2 refused"))
        << MonitorText(*form).toStdString();
    EXPECT_FALSE(form->NetworkMaster()->Server(2)->HasClient());

    Both();
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, quint16(base + 2));
    ASSERT_TRUE(second.waitForConnected(3000));
    ASSERT_TRUE(WaitFor([&] { return second.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(MonitorText(*form).contains("refused: position 2 is connected from 127.0.0.1"));
    const TContestData qso = OtherPositionQso("OK1ABC", "2-46000.5", 5);
    two->Send(Add(qso));
    EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(Add(qso)));
}

// A peer that sends without ever reading: dropped once what waits for it passes the bound, and shown.
TEST_F(ContestNetworkMasterFaults, APeerThatDoesNotReadIsDropped)
{
    LogQso("DL2XYZ", "1");
    QTcpSocket deaf;
    deaf.setReadBufferSize(1);
    deaf.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    deaf.connectToHost(QHostAddress::LocalHost, quint16(base + 2));
    ASSERT_TRUE(deaf.waitForConnected(3000));
    QByteArray asks = (kFaultContest + " GET RECORD COUNT\n\r").toUtf8();
    // Answers of some 9 MB: more than the system's buffers of a connection hold.
    for (int i = 0; i < 60000; ++i)
        asks += (kFaultContest + " GET QSO RECORD <1>\n\r").toUtf8();
    deaf.write(asks);
    ASSERT_TRUE(WaitFor([&] { return MonitorText(*form).contains("Position 2 dropped: it does not read"); }, 60000));
    ASSERT_TRUE(WaitFor([&] { return !form->NetworkMaster()->Server(2)->HasClient(); }));
}

// A peer that sends a burst without waiting for its answers, from a computer of its own (a thread here,
// so that its bytes wait in the system's buffers whatever the master does): between two turns of the
// window's timers the master handles at most a pass of lines from a read and one later pass, however
// long the burst.
TEST_F(ContestNetworkMasterFaults, ABurstIsHandledAPassAtATime)
{
    three = Connect(3, sockets);
    ASSERT_TRUE(three);
    EXPECT_EQ(NextNonRadio(*three), "HERE");
    // The sanitized build handles a line some ten times slower: a quarter of the burst keeps it within
    // its wait there, and still far longer than a pass.
#ifdef VEXTA_SANITIZE
    constexpr int kBurst = 2000;
#else
    constexpr int kBurst = 8000;
#endif
    QByteArray burst;
    for (int i = 0; i < kBurst; ++i) {
        TContestData qso = OtherPositionQso("OK" + QString::number(1000 + i) + "ABC", "2-46000." + QString::number(i + 1), i + 1);
        qso.Notes = QString(80, u'n');
        burst += (Add(qso) + "\n\r").toUtf8();
    }
    std::atomic<bool> over{false};
    std::unique_ptr<QThread> peer(QThread::create([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(base + 2));
        if (socket.waitForConnected(3000)) {
            socket.write(burst);
            while (!over && socket.state() == QAbstractSocket::ConnectedState) {
                socket.waitForBytesWritten(5);
                if (socket.waitForReadyRead(5))
                    socket.readAll();
            }
        }
    }));
    peer->start();
    int last = 0, most = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int now = form->LogFrame().GetRecordCount();
        most = std::max(most, now - last);
        last = now;
    });
    tick.start(1);
    const bool all = WaitFor([&] { return form->LogFrame().GetRecordCount() == kBurst; }, 120000);
    over = true;
    peer->wait();
    ASSERT_TRUE(all) << form->LogFrame().GetRecordCount() << " of " << kBurst;
    EXPECT_LE(most, 2 * 64);
}

// Text outside ASCII goes as UTF-8 and arrives whole, in the log, the queues and their files.
TEST_F(ContestNetworkMasterFaults, TextOutsideAsciiArrivesWhole)
{
    Both();
    TContestData qso = OtherPositionQso("OK1ABC", "2-46000.5", 5);
    qso.Notes = QString::fromUtf8("Łukasz, Grüße ☺");
    two->Send(Add(qso));
    EXPECT_EQ(NextNonRadio(*two), "RX OK*" + NetworkLineId(Add(qso)));
    EXPECT_EQ(Row(1).Notes, qso.Notes);
    EXPECT_EQ(NextNonRadio(*three), Add(qso));
    form->NetworkMaster()->Server(3)->PendingQueue().Flush();
    QFile pending(QDir(Folders.ContestingDir).filePath("Pending_3.lst"));
    ASSERT_TRUE(pending.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(pending.readAll()), Add(qso) + "\n");
}

}  // namespace
}  // namespace vexta::test
