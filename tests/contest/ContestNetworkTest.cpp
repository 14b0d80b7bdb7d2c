// The contest network: the lines themselves, then the real contest window as a slave talking to a
// scripted master and as a master talking to a scripted slave, over loopback TCP, byte by byte.
#include "contest/ContestNetwork.h"
#include "contest/ContestQsoText.h"
#include "contest/NetworkLines.h"
#include "contest/NetworkWindows.h"
#include "tests/contest/ContestWindowSupport.h"
#include "tests/contest/NetworkFixtures.h"
#include "tests/contest/NetworkTestSupport.h"
#include "tests/support/HeldDisk.h"
#include "tests/support/WaitFor.h"
#include "platform/FileDialogs.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "platform/TableModel.h"
#include "core/TimeUtils.h"
#include "logbook/Logbook2Links.h"
#include "logbook/QsoData.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLCDNumber>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextBlock>

namespace vexta::test {
namespace {

const QString kContest = QStringLiteral("CQ WPX");

// --- The lines ------------------------------------------------------------------------------------------

TEST(NetworkLines, OneCommandPerLineWhateverItsValuesHold)
{
    struct Case {
        const char* line;
        TNetCommand command;
        const char* rest;
        bool foreign;
    };
    const Case cases[] = {
        {"HERE", TNetCommand::Here, "", false},
        {"HERE ", TNetCommand::None, "", false},        // exactly
        {"XHERE", TNetCommand::None, "", false},
        {"RX OK*1A2B", TNetCommand::RxOk, "*1A2B", false},
        {"RX OK", TNetCommand::RxOk, "", false},
        {" RX OK", TNetCommand::None, "", false},       // nothing before it
        {"RX OKAY", TNetCommand::None, "", false},      // the whole line up to its first "*"
        {"CQ WPX RADIO*2*14025.0*CW*1", TNetCommand::Radio, "*2*14025.0*CW*1", false},
        {"CQ WPXTALKMSG<0*2*hi>", TNetCommand::TalkMsg, "<0*2*hi>", false},
        {"CQ WPXADDED", TNetCommand::Added, "", false},
        {"CQ WPX ADDED", TNetCommand::Added, "", false},
        {"CQ WPX GET QSO NUMBER<20>", TNetCommand::GetQsoNumber, "<20>", false},
        {"CQ WPX GET QSO RECORD <3>", TNetCommand::GetQsoRecord, " <3>", false},
        {"CQ WPX GET RECORD COUNT", TNetCommand::GetRecordCount, "", false},
        {"CQ WPX GET FILE NAME", TNetCommand::GetFileName, "", false},
        {"CQ WPX QSO RECORD <1*x>", TNetCommand::QsoRecord, " <1*x>", false},
        {"CQ WPX RECORD COUNT<0>", TNetCommand::RecordCount, "<0>", false},
        {"CQ WPX SEND SPOT <DX K1ABC 14025.0>", TNetCommand::SendSpot, " <DX K1ABC 14025.0>", false},
        // A keyword inside a value is text: a spot that mentions ADD QSO stays a spot.
        {"CQ WPX SPOT <K1ABC*20*CW*14025.0*ADD QSO DELETE QSO HERE>", TNetCommand::Spot,
         " <K1ABC*20*CW*14025.0*ADD QSO DELETE QSO HERE>", false},
        {"CQ WPXTALKMSG<0*2*RADIO ADD QSO <x>>", TNetCommand::TalkMsg, "<0*2*RADIO ADD QSO <x>>", false},
        // The keyword anywhere before the value, with nothing but the contest name before it.
        {"CQ WPX  ADD QSO <x>", TNetCommand::AddQso, " <x>", false},
        {"ADD QSO <x>", TNetCommand::AddQso, " <x>", false},
        // The master's answers as they may come, without the contest name.
        {"FILE NAME<CQWPX_2024_C8.db>", TNetCommand::FileName, "<CQWPX_2024_C8.db>", false},
        {"SETTIME<11*30*2024*7*23*59*58>", TNetCommand::SetTime, "<11*30*2024*7*23*59*58>", false},
        {"RECORD COUNT<2>", TNetCommand::RecordCount, "<2>", false},
        {"QSO RECORD <1*x>", TNetCommand::QsoRecord, " <1*x>", false},
        {"END OF FILE", TNetCommand::EndOfFile, "", false},
        {"LAST QSO NUMBER<41>", TNetCommand::LastQsoNumber, "<41>", false},
        // Another contest's lines are understood as such, never as this one's.
        {"CQ WW ADD QSO <x>", TNetCommand::AddQso, " <x>", true},
        {"CQ WPX RTTY ADD QSO <x>", TNetCommand::AddQso, " <x>", true},
        {"CQ WWTALKMSG<0*2*hi>", TNetCommand::TalkMsg, "<0*2*hi>", true},
        {"CQ WPX HELLO", TNetCommand::None, "", false},
        {"CQ WPX HELLO <ADD QSO>", TNetCommand::None, "", false},
    };
    for (const Case& c : cases) {
        const TNetLine parsed = ParseNetworkLine(kContest, QString::fromLatin1(c.line));
        EXPECT_EQ(parsed.Command, c.command) << c.line;
        if (c.command != TNetCommand::None) {
            EXPECT_EQ(parsed.Rest.toStdString(), c.rest) << c.line;
            EXPECT_EQ(parsed.Foreign, c.foreign) << c.line;
        }
    }
}

TEST(NetworkLines, ReaderCutsAtCarriageReturnAndDropsOverlongLinesWhole)
{
    TNetworkLineReader reader;
    QStringList lines;
    EXPECT_EQ(reader.Feed("HE", lines), 0);
    EXPECT_EQ(reader.Feed("RE\n\rRX\x01 OK\n\r", lines), 0);
    EXPECT_EQ(lines, QStringList({"HERE", "RX OK"}));
    lines.clear();
    const QByteArray longLine(MaxNetworkLine + 10, 'A');
    EXPECT_EQ(reader.Feed(longLine + "\rCQ WPX ADD", lines), 1);
    EXPECT_EQ(reader.Feed("ED\r", lines), 0);
    // The overlong line is gone, what follows it reads normally.
    EXPECT_EQ(lines, QStringList({"CQ WPX ADDED"}));
    lines.clear();
    EXPECT_EQ(reader.Feed(QByteArray(MaxNetworkLine, 'B') + "\r", lines), 0);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].size(), MaxNetworkLine);
}

TEST(NetworkLines, ValuesFieldsTimesAndNames)
{
    QString value;
    EXPECT_FALSE(NetworkValue(" no angle", value));
    ASSERT_TRUE(NetworkValue(" <a\\>b>c>", value));
    EXPECT_EQ(value, "a>b");
    const QString text = "to * all > now \\ ok";
    EXPECT_EQ(SplitNetworkFields("<0*2*" + EscapeNetworkField(text) + ">tail", true), QStringList({"0", "2", text}));

    const QDateTime when(QDate(2024, 11, 30), QTime(23, 59, 58), Qt::UTC);
    EXPECT_EQ(SetTimeValue(when), "11*30*2024*7*23*59*58");  // Saturday is day 7, Sunday 1
    QDateTime back;
    ASSERT_TRUE(ParseSetTimeValue(SetTimeValue(when), back));
    EXPECT_EQ(back, when);
    for (const char* bad : {"11*30*2024*7*23*59", "13*30*2024*7*23*59*58", "11*30*2024*7*25*0*0", "a*b*c*d*e*f*g"})
        EXPECT_FALSE(ParseSetTimeValue(bad, back)) << bad;

    const std::pair<const char*, const char*> names[] = {
        {"CQWPX_CW_2024_C8.db", "CQWPX_CW_2024_C8"},
        {"C:\\Logs\\CQWW_2024_C8.db", "CQWW_2024_C8"},
        {"../../../home/op/.bashrc", ""},
        {"/etc/passwd", "passwd"},
        {"a b;rm -rf $(x).db", "abrm-rfx"},
        {"..", ""},
    };
    for (const auto& [given, clean] : names)
        EXPECT_EQ(CleanServerFileName(given).toStdString(), clean) << given;

    for (const char* good : {"DX K1ABC 14025.0", "DX k1abc 14025.0 CQ TEST", "DX 9A/K1ABC/P 7012 up 2"})
        EXPECT_TRUE(IsClusterSpotText(good)) << good;
    for (const char* bad : {"SET/PASSWORD x", "DX K1ABC", "dx K1ABC", "SH/DX\nDX K1ABC 14025", "DXK1ABC 14025.0",
                            "DX K1ABC 14025.0.1", "BYE"})
        EXPECT_FALSE(IsClusterSpotText(bad)) << bad;
}

TEST(NetworkLines, QueueFileHoldsBareLinesAndSurvivesARestart)
{
    const QString file = QDir(QDir::tempPath()).filePath(QString("vexta-queue-%1.lst").arg(QCoreApplication::applicationPid()));
    QFile::remove(file);
    {
        TNetworkQueue queue;
        queue.SetFile(file);
        queue.Load();
        EXPECT_TRUE(queue.IsEmpty());
        EXPECT_TRUE(queue.Append("CQ WPX ADD QSO <1*>"));
        EXPECT_TRUE(queue.Append("CQ WPX DELETE QSO <2-1>"));
        EXPECT_FALSE(queue.Append(QString(MaxNetworkLine + 1, u'X')));
        queue.RemoveHead();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("CQ WPX DELETE QSO <2-1>\n"));
    f.close();
    TNetworkQueue again;
    again.SetFile(file);
    again.Load();
    EXPECT_EQ(again.Lines(), QStringList({"CQ WPX DELETE QSO <2-1>"}));
    QFile::remove(file);
}

TEST_F(ContestNetworkSlave, HandshakeNamesTheLogAndTakesTheMastersTimeWithoutTouchingTheComputersClock)
{
    // The lamp in the tool bar, as the window shows it: red until the master answers, then lime.
    auto lampShows = [&](QRgb colour) {
        QLabel* lamp = form->NetLamp();
        const QImage shown = form->grab().toImage();
        const QRect at(lamp->mapTo(form.get(), QPoint(0, 0)), lamp->size());
        int pixels = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                pixels += shown.valid(x, y) && shown.pixel(x, y) == colour;
        return lamp->isVisibleTo(form.get()) && pixels > at.width() * at.height() / 2;
    };
    ASSERT_TRUE(WaitFor([&] { return lampShows(qRgb(255, 0, 0)); }));
    peer->Send("HERE");
    EXPECT_EQ(Next(), kContest + " GET FILE NAME");
    ASSERT_TRUE(WaitFor([&] { return lampShows(qRgb(0, 255, 0)); }));
    // A name with a folder and odd characters: only its safe part is taken.
    peer->Send(kContest + " FILE NAME<" + EscapeNetworkField("..\\..\\Logs\\CQ WPX;CW_2024_C8.db") + ">");
    peer->Send("HERE");
    EXPECT_EQ(Next(), kContest + " GETTIME");
    EXPECT_EQ(form->NetworkClient()->ServerFileName(), "CQWPXCW_2024_C8");
    const QDateTime computer = QDateTime::currentDateTimeUtc();
    peer->Send(kContest + " SETTIME<" + SetTimeValue(computer.addSecs(3600)) + ">");
    ASSERT_TRUE(WaitFor([&] { return form->NetworkClient()->TimeSynced(); }));
    EXPECT_NEAR(double(ClockOffsetMs), 3600000.0, 1500.0);
    EXPECT_LE(qAbs(QDateTime::currentDateTimeUtc().secsTo(computer)), 2);
    EXPECT_NEAR(double(QDateTime::currentDateTimeUtc().secsTo(UtcNow())), 3600.0, 2.0);
    // A later HERE asks for neither again.
    peer->Send("HERE");
    EXPECT_TRUE(Quiet(600).isEmpty());
    // The new log takes the master's name and the own position.
    ScriptedFileDialogs dialogs;
    const QString named = QDir(Folders.ContestLogsDir).filePath("CQWPXCW_2024_C8_2.db");
    dialogs.Answer(named);
    messages.Answer(mrYes);  // Get filename from server?
    messages.Answer(mrNo);   // Refresh data from server?
    form->ExecuteAction(cmd::contest::NewLog);
    ASSERT_EQ(dialogs.Log().size(), 1u);
    EXPECT_EQ(dialogs.Log()[0].preset, named);
    EXPECT_EQ(form->LogFrame().GetLogFileName(), named);
}

TEST_F(ContestNetworkSlave, QueuedQsoLeavesTheQueueOnlyForTheAcknowledgementOfThatLine)
{
    Greet();
    LogQso("DL2XYZ", "7");
    const QString sent = Next();
    ASSERT_TRUE(sent.startsWith(kContest + " ADD QSO <")) << sent.toStdString();
    TContestData onWire;
    ClearContestData(onWire);
    ASSERT_TRUE(ParseNetworkQso(onWire, sent));
    EXPECT_EQ(onWire.Call, "DL2XYZ");
    EXPECT_EQ(onWire.Field1, "7");
    EXPECT_TRUE(onWire.Sync.startsWith("2-")) << onWire.Sync.toStdString();  // the own position
    EXPECT_EQ(onWire.Sync, Row(1).Sync);
    EXPECT_EQ(form->NetworkClient()->Lamp(), TNetworkClient::lpAqua);
    // The next number comes from the master.
    EXPECT_TRUE(form->NetworkClient()->AwaitingQsoNumber());
    EXPECT_EQ(peer->Await(kContest + " GET QSO NUMBER"), kContest + " GET QSO NUMBER<20>");
    peer->Send(kContest + " LAST QSO NUMBER<41>");
    ASSERT_TRUE(WaitFor([&] { return !form->NetworkClient()->AwaitingQsoNumber(); }));
    EXPECT_EQ(form->NextSerial(), 42);
    form->NetworkClient()->SendQueue().Flush();
    QFile upload(QDir(Folders.ContestingDir).filePath("Upload.lst"));
    ASSERT_TRUE(upload.open(QIODevice::ReadOnly));
    EXPECT_EQ(upload.readAll(), sent.toLatin1() + "\n");
    upload.close();

    // A keep-alive round does not send it again; an answer to another line does not remove it.
    peer->Send("HERE");
    EXPECT_TRUE(Quiet(500).isEmpty());
    peer->Send("RX OK*00000000");
    EXPECT_TRUE(Quiet(300).isEmpty());
    EXPECT_EQ(form->NetworkClient()->SendQueue().Size(), 1);
    // Two rounds without an answer: the line once more, the same bytes.
    peer->Send("HERE");
    EXPECT_EQ(Next(), sent);
    peer->Send("RX OK*" + NetworkLineId(sent));
    ASSERT_TRUE(WaitFor([&] { return form->NetworkClient()->SendQueue().IsEmpty(); }));
    form->NetworkClient()->SendQueue().Flush();
    ASSERT_TRUE(upload.open(QIODevice::ReadOnly));
    EXPECT_TRUE(upload.readAll().isEmpty());
    // A second answer with nothing in flight sends nothing and removes nothing.
    peer->Send("RX OK");
    EXPECT_TRUE(Quiet(300).isEmpty());
    EXPECT_NE(form->NetworkClient()->Lamp(), TNetworkClient::lpAqua);
}

TEST_F(ContestNetworkSlave, QsosAndVoidsOfOtherPositionsAreAppliedOnceAndAcknowledged)
{
    Greet();
    const TContestData other = OtherPositionQso("OK1ABC", "3-46000.5", 12);
    peer->Send(kContest + " ADD QSO " + ContestQsoText(other));
    EXPECT_EQ(Next(), kContest + " ADDED");
    ASSERT_EQ(RowsOfSync(*form, other.Sync), 1);
    EXPECT_TRUE(Row(1).NewMult);  // booked like a QSO of this position
    // The same QSO again (edited there): its row is replaced, not doubled.
    TContestData edited = other;
    edited.Field1 = "13";
    peer->Send(kContest + " ADD QSO " + ContestQsoText(edited));
    EXPECT_EQ(Next(), kContest + " ADDED");
    EXPECT_EQ(RowsOfSync(*form, other.Sync), 1);
    EXPECT_EQ(Row(1).Field1, "13");
    // Its serial is taken: the next own number is past it.
    EXPECT_EQ(form->NextSerial(), 13);

    // An unknown Sync changes nothing but is acknowledged; the known one is voided.
    peer->Send(kContest + " DELETE QSO <9-1>");
    EXPECT_EQ(Next(), kContest + " ADDED");
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 1);
    peer->Send(kContest + " DELETE QSO <" + other.Sync + ">");
    EXPECT_EQ(Next(), kContest + " ADDED");
    EXPECT_EQ(Row(1).Points, -1);
    EXPECT_FALSE(Row(1).NewMult);
    EXPECT_TRUE(messages.Texts().empty());

    // While an edit is open a void waits, with no box: no acknowledgement, applied when it comes again.
    const TContestData second = OtherPositionQso("OK2DEF", "3-46000.6", 14, "OK");
    peer->Send(kContest + " ADD QSO " + ContestQsoText(second));
    EXPECT_EQ(Next(), kContest + " ADDED");
    form->QsoModel()->SetCurrentRow(form->LogFrame().FindIndexEntry(ikSyncs, second.Sync));
    form->EditSelectedQso();
    ASSERT_TRUE(Line().IsEditing());
    peer->Send(kContest + " DELETE QSO <" + second.Sync + ">");
    EXPECT_TRUE(Quiet(400).isEmpty());
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_GT(Row(form->LogFrame().FindIndexEntry(ikSyncs, second.Sync) + 1).Points, 0);
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Line().IsEditing());
    peer->Send(kContest + " DELETE QSO <" + second.Sync + ">");
    EXPECT_EQ(Next(), kContest + " ADDED");
    EXPECT_EQ(Row(form->LogFrame().FindIndexEntry(ikSyncs, second.Sync) + 1).Points, -1);
}

// The number the master answered is this position's until it logs it: what the operator sends (the "#"
// of a CW message) and what the QSO is logged with, whatever the other positions log meanwhile.
TEST_F(ContestNetworkSlave, TheNumberFromTheMasterStaysThisPositionsUntilItIsLogged)
{
    Greet();
    LogQso("DL2XYZ", "7");
    const QString sent = Next();
    ASSERT_TRUE(sent.startsWith(kContest + " ADD QSO <")) << sent.toStdString();
    peer->Send("RX OK*" + NetworkLineId(sent));
    EXPECT_EQ(peer->Await(kContest + " GET QSO NUMBER"), kContest + " GET QSO NUMBER<20>");
    peer->Send(kContest + " LAST QSO NUMBER<41>");
    ASSERT_TRUE(WaitFor([&] { return form->SerialLabel()->text() == "42"; }))
        << "serial shown: " << form->SerialLabel()->text().toStdString();
    // Another position logs a higher number: 42 stays.
    peer->Send(kContest + " ADD QSO " + ContestQsoText(OtherPositionQso("OK1ABC", "1-46000.5", 43)));
    EXPECT_EQ(Next(), kContest + " ADDED");
    QTest::qWait(600);  // the window's timer shows the number again
    EXPECT_EQ(form->SerialLabel()->text(), "42");
    // One logs 42 itself (a master that lost what it held): the number moves past the log's highest and
    // is asked again.
    peer->Send(kContest + " ADD QSO " + ContestQsoText(OtherPositionQso("OK2DEF", "1-46000.6", 42, "OK")));
    EXPECT_EQ(Next(), kContest + " ADDED");
    EXPECT_EQ(form->SerialLabel()->text(), "44");
    EXPECT_EQ(peer->Await(kContest + " GET QSO NUMBER"), kContest + " GET QSO NUMBER<20>");
    peer->Send(kContest + " LAST QSO NUMBER<50>");
    ASSERT_TRUE(WaitFor([&] { return form->SerialLabel()->text() == "51"; }))
        << "serial shown: " << form->SerialLabel()->text().toStdString();
    LogQso("DL3XYZ", "8");
    const QString second = Next();
    TContestData onWire;
    ClearContestData(onWire);
    ASSERT_TRUE(ParseNetworkQso(onWire, second)) << second.toStdString();
    EXPECT_EQ(onWire.Call, "DL3XYZ");
    EXPECT_EQ(onWire.Qso, 51);
}

TEST_F(ContestNetworkSlave, HostileLinesChangeNothing)
{
    Greet();
    const TContestData other = OtherPositionQso("OK1ABC", "3-46000.5", 12);
    const QString add = ContestQsoText(other);
    // An overlong line, a QSO line of another contest, keywords inside a spot and inside a talk message,
    // a radio report of a position that does not exist and one in the own position's name.
    peer->SendRaw(QByteArray(MaxNetworkLine * 3, 'X') + kContest.toLatin1() + " ADD QSO " + add.toLatin1() + "\r");
    peer->Send("CQ WW ADD QSO " + add);
    peer->Send(kContest + " SPOT <K1ABC*20*CW*14025.0*ADD QSO " + add + " HERE>");
    EXPECT_EQ(Next(), kContest + "ADDED");
    peer->Send(kContest + "TALKMSG<0*3*" + EscapeNetworkField("ADD QSO " + add) + ">");
    EXPECT_EQ(Next(), kContest + "ADDED");
    peer->Send(kContest + " RADIO*99*7000.0*CW*1");
    peer->Send(kContest + " RADIO*0*7000.0*CW*1");
    peer->Send(kContest + " RADIO*2*7000.0*CW*1");
    peer->Send(kContest + " RADIO*3*14025.0*CW*1");
    peer->Send(kContest + " DELETE QSO");  // no value
    peer->Send(kContest + " LAST QSO NUMBER<x>");
    peer->Send(kContest + " ADD QSO <1*not a date*>");
    // The unreadable QSO is answered (so the master's queue goes on) and only noted in the monitor.
    EXPECT_EQ(Quiet(600), QStringList({kContest + " ADDED"}));
    EXPECT_TRUE(form->NetMonitor()->Memo()->toPlainText().contains("A QSO that does not read was dropped"));
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 0);
    EXPECT_EQ(form->Messenger()->Incoming()->toPlainText(), "de Position 3 - ADD QSO " + add);
    EXPECT_EQ(form->PositionDisplay()->FrequencyLed(3)->value(), 14025.0);
    EXPECT_NE(form->PositionDisplay()->FrequencyLed(2)->value(), 7000.0);
    EXPECT_TRUE(messages.Texts().empty());
    // The link still works.
    peer->Send(kContest + " ADD QSO " + add);
    EXPECT_EQ(Next(), kContest + " ADDED");
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 1);
}

TEST_F(ContestNetworkSlave, DownloadCopiesEveryRecordAndSilenceReopensTheLinkKeepingTheQueue)
{
    Greet();
    form->ExecuteAction(cmd::contest::RefreshFromServer);
    peer->Send("HERE");
    EXPECT_EQ(Next(), kContest + " GET RECORD COUNT");
    peer->Send(kContest + " RECORD COUNT<2>");
    EXPECT_EQ(Next(), kContest + " GET QSO RECORD <1>");
    peer->Send(kContest + " QSO RECORD " + ContestQsoText(OtherPositionQso("OK1ABC", "1-1", 1)));
    EXPECT_EQ(Next(), kContest + " GET QSO RECORD <2>");
    peer->Send(kContest + " QSO RECORD " + ContestQsoText(OtherPositionQso("OK2ABC", "3-1", 2, "OK")));
    EXPECT_EQ(Next(), kContest + " GET QSO RECORD <3>");
    peer->Send(kContest + " END OF FILE");
    ASSERT_TRUE(WaitFor([&] { return !form->NetworkClient()->IsDownloading(); }));
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 2);
    // The progress dialog has gone; the keyboard is the window's again.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // A master that stops answering: after six rounds the slave closes and connects again.
    LogQso("DL2XYZ", "7");
    EXPECT_TRUE(Next().startsWith(kContest + " ADD QSO"));
    for (int i = 0; i < 100 && !master.hasPendingConnections(); ++i) {
        form->TimerStep();
        QTest::qWait(2);
    }
    ASSERT_TRUE(master.hasPendingConnections());
    EXPECT_EQ(form->NetworkClient()->SendQueue().Size(), 1);
    Accept();
    peer->Send("HERE");
    EXPECT_TRUE(Next().startsWith(kContest + " ADD QSO"));  // what was in flight goes on the new link
}

TEST_F(ContestNetworkMaster, AnswersASlaveAndPassesItsQsosToTheOtherPositions)
{
    EXPECT_EQ(form->windowTitle(), "CQ WPX - CW <Ctrl-O> - Position 1 - Servers running: 3");
    ASSERT_EQ(form->ServerWindows().size(), 2u);  // positions 2 and 3
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    auto slave = Connect(2, sockets);
    ASSERT_TRUE(slave);
    EXPECT_EQ(NextNonRadio(*slave), "HERE");
    slave->Send(kContest + " GET FILE NAME");
    EXPECT_EQ(NextNonRadio(*slave), kContest + " FILE NAME<CQWPX_CW_2024_C8.db>");
    slave->Send(kContest + " GETTIME");
    const QString time = NextNonRadio(*slave);
    QDateTime master;
    ASSERT_TRUE(time.startsWith(kContest + " SETTIME<")) << time.toStdString();
    QString value;
    ASSERT_TRUE(NetworkValue(time, value));
    ASSERT_TRUE(ParseSetTimeValue(value, master));
    EXPECT_LE(qAbs(master.secsTo(QDateTime::currentDateTimeUtc())), 2);

    const TContestData qso = OtherPositionQso("OK1ABC", "2-46000.5", 5);
    const QString add = kContest + " ADD QSO " + ContestQsoText(qso);
    slave->Send(add);
    EXPECT_EQ(NextNonRadio(*slave), "RX OK*" + NetworkLineId(add));
    ASSERT_EQ(RowsOfSync(*form, qso.Sync), 1);
    // Sent again (the answer was lost): answered again, applied once; position 3 has it queued once.
    slave->Send(add);
    EXPECT_EQ(NextNonRadio(*slave), "RX OK*" + NetworkLineId(add));
    EXPECT_EQ(RowsOfSync(*form, qso.Sync), 1);
    TNetworkServer* third = form->NetworkMaster()->Server(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->PendingQueue().Lines(), QStringList({add}));
    QFile pending(QDir(Folders.ContestingDir).filePath("Pending_3.lst"));
    ASSERT_TRUE(pending.open(QIODevice::ReadOnly));
    EXPECT_EQ(pending.readAll(), add.toLatin1() + "\n");
    pending.close();
    EXPECT_TRUE(form->NetworkMaster()->Server(2)->PendingQueue().IsEmpty());  // not back to its sender

    // Position 3 connects: it gets the queued line, which stays until it acknowledges it.
    auto late = Connect(3, sockets);
    ASSERT_TRUE(late);
    EXPECT_EQ(NextNonRadio(*late), "HERE");
    EXPECT_EQ(NextNonRadio(*late), add);
    late->Send(kContest + " ADDED");
    ASSERT_TRUE(WaitFor([&] { return third->PendingQueue().IsEmpty(); }));

    // A void of position 2 reaches the master's log and position 3.
    const QString del = kContest + " DELETE QSO <" + qso.Sync + ">";
    slave->Send(del);
    EXPECT_EQ(NextNonRadio(*slave), "RX OK*" + NetworkLineId(del));
    EXPECT_EQ(Row(1).Points, -1);
    EXPECT_EQ(NextNonRadio(*late), del);
    late->Send(kContest + " ADDED");

    // A void on the master goes to both.
    const TContestData second = OtherPositionQso("OK2DEF", "3-46000.6", 6, "OK");
    late->Send(kContest + " ADD QSO " + ContestQsoText(second));
    EXPECT_TRUE(NextNonRadio(*late).startsWith("RX OK*"));
    EXPECT_TRUE(NextNonRadio(*slave).startsWith(kContest + " ADD QSO"));
    slave->Send(kContest + "ADDED");
    const int row = form->LogFrame().FindIndexEntry(ikSyncs, second.Sync);
    form->QsoModel()->SetCurrentRow(row);
    form->VoidContestQso(true);
    EXPECT_EQ(NextNonRadio(*slave), kContest + " DELETE QSO <" + second.Sync + ">");
    EXPECT_EQ(NextNonRadio(*late), kContest + " DELETE QSO <" + second.Sync + ">");
}

// A slave's QSO on a log the grid shows scrolled to its end: the grid gains that one row and follows it,
// the rows it showed already are not read anew, and a multiplier the slave sent as not new is booked
// as the master counts it (the first QSO of that multiplier in the log).
TEST_F(ContestNetworkMaster, ASlavesQsoIsOneMoreGridRowThatTheGridFollows)
{
    for (int i = 0; i < 12; ++i)
        Insert("DL" + QString::number(i) + "AA", QTime(8, 0).addSecs(60 * i));
    form->LogFrame().LastQso();
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    auto slave = Connect(2, sockets);
    ASSERT_TRUE(slave);
    EXPECT_EQ(NextNonRadio(*slave), "HERE");
    QSignalSpy inserted(form->QsoModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(form->QsoModel(), &QAbstractItemModel::modelReset);

    TContestData qso = OtherPositionQso("OK1ABC", "2-46000.5", 13, "OK");
    qso.Date = QDate::currentDate().addDays(-1);
    qso.Time = QTime(9, 0);
    const QString add = kContest + " ADD QSO " + ContestQsoText(qso);
    slave->Send(add);
    EXPECT_EQ(NextNonRadio(*slave), "RX OK*" + NetworkLineId(add));
    ASSERT_EQ(RowsOfSync(*form, qso.Sync), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    TDBGridOD& grid = *form->QsoGrid();
    EXPECT_EQ(grid.currentIndex().row(), 12);
    EXPECT_TRUE(grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex())));
    EXPECT_TRUE(Row(13).NewMult);
    EXPECT_FALSE(form->Mults().IsNewMult("OK", bc20m, mdCW));
}

// A master traces every line of every position into its server windows, which nobody looks at for most
// of a contest: a hidden trace lays out no text, and shows the same last 1000 lines once it is opened.
TEST_F(ContestNetworkMaster, AHiddenServerTraceHoldsItsLinesUntilItIsOpened)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    auto slave = Connect(2, sockets);
    ASSERT_TRUE(slave);
    EXPECT_EQ(NextNonRadio(*slave), "HERE");
    TServerWindow* window = nullptr;
    for (TServerWindow* w : form->ServerWindows())
        if (w->objectName() == "ContestServer2")
            window = w;
    ASSERT_TRUE(window);
    ASSERT_FALSE(window->isVisible());
    const QPlainTextEdit* text = window->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(text);
    const int blocks = text->document()->blockCount();
    TNetworkServer& server = *form->NetworkMaster()->Server(2);
    auto line = [](int n) { return kContest + "TALKMSG<2*1*" + QString::number(n) + ">"; };
    for (int n = 0; n < 1100; ++n)
        server.SendLine(line(n));
    EXPECT_EQ(text->document()->blockCount(), blocks) << "nothing laid out while hidden";

    const QStringList shown = window->Memo()->toPlainText().split(u'\n');
    ASSERT_EQ(shown.size(), 1000);
    EXPECT_EQ(shown.front(), "> " + line(100));
    EXPECT_EQ(shown.back(), "> " + line(1099));
    window->show();
    EXPECT_EQ(window->Memo()->toPlainText().split(u'\n'), shown);
    server.SendLine(line(1100));
    EXPECT_EQ(text->document()->lastBlock().text(), "> " + line(1100)) << "an open trace shows a line at once";
    window->hide();
}

// The disk under the queues hangs: the master goes on answering, applies the QSO, hands it on to the
// position that is connected, and acknowledges it only once the queue of the one that is not holds it.
TEST_F(ContestNetworkMaster, AcknowledgesALineOnceTheOtherPositionsQueuesHoldItOnDisk)
{
    std::unique_ptr<THeldDisk> disk;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    auto slave = Connect(2, sockets);
    ASSERT_TRUE(slave);
    EXPECT_EQ(NextNonRadio(*slave), "HERE");
    disk = std::make_unique<THeldDisk>("Pending_3.lst");
    const TContestData qso = OtherPositionQso("OK1ABC", "2-46000.5", 5);
    const QString add = kContest + " ADD QSO " + ContestQsoText(qso);
    slave->Send(add);
    ASSERT_TRUE(WaitFor([&] { return RowsOfSync(*form, qso.Sync) == 1; })) << "rows: " << RowsOfSync(*form, qso.Sync);
    ASSERT_TRUE(WaitFor([&] { return disk->Writes() > 0; }));
    slave->Send(kContest + " RADIO*2*14025.0*CW*0");
    EXPECT_EQ(NextNonRadio(*slave), "HERE");
    EXPECT_TRUE(slave->Drain(300).filter("RX OK").isEmpty());
    disk->Open();
    EXPECT_EQ(NextNonRadio(*slave), "RX OK*" + NetworkLineId(add));
    QFile pending(QDir(Folders.ContestingDir).filePath("Pending_3.lst"));
    ASSERT_TRUE(pending.open(QIODevice::ReadOnly));
    EXPECT_EQ(pending.readAll(), add.toLatin1() + "\n");
}

TEST_F(ContestNetworkMaster, SerialNumbersAreReservedPerPositionAndBandSoNoneIsSentTwice)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    auto two = Connect(2, sockets);
    auto three = Connect(3, sockets);
    ASSERT_TRUE(two && three);
    Greeted(*two, *three);
    LogQso("DL2XYZ", "1");  // the master's own number 1
    auto ask = [&](TScriptedPeer& p) {
        p.Send(kContest + " GET QSO NUMBER<20>");
        for (int i = 0; i < 10; ++i) {
            const QString line = NextNonRadio(p);
            QString v;
            if (line.startsWith(kContest + " LAST QSO NUMBER") && NetworkValue(line, v))
                return v.toInt();
        }
        return -1;
    };
    // What the master shows is what its operator sends (the "#" of a CW message): it is held for the
    // master as a position's number is for that position.
    auto shown = [&] { return form->SerialLabel()->text(); };
    EXPECT_EQ(shown(), "2");
    EXPECT_EQ(ask(*two), 2);    // position 2 will send 3
    EXPECT_EQ(ask(*two), 2);    // asked again before logging: the same
    EXPECT_EQ(ask(*three), 3);  // position 3 will send 4
    QTest::qWait(600);          // the window's timer shows the number again
    EXPECT_EQ(shown(), "2");
    LogQso("DL3XYZ", "2");
    EXPECT_EQ(Row(2).Qso, 2);
    // The next one keeps clear of both positions' numbers.
    EXPECT_EQ(shown(), "5");
    // Position 2 logs its 3: its reservation ends, its next ask goes past everything handed out; the
    // master's shown number stays.
    TContestData two3 = OtherPositionQso("OK1ABC", "2-1", 3);
    two3.Time = QTime(0, 0, 1);
    two->Send(kContest + " ADD QSO " + ContestQsoText(two3));
    EXPECT_TRUE(NextNonRadio(*two).startsWith("RX OK"));
    EXPECT_EQ(ask(*two), 5);
    QTest::qWait(600);
    EXPECT_EQ(shown(), "5");
    LogQso("DL4XYZ", "3");
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 4);
    TContestData last = Row(4);
    EXPECT_EQ(last.Call, "DL4XYZ");
    EXPECT_EQ(last.Qso, 5);
}

TEST_F(ContestNetworkMaster, DownloadServesTheLogAsItWasAtTheCountAndHostileLinesChangeNothing)
{
    LogQso("DL2XYZ", "1");
    LogQso("DL3XYZ", "2");
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    auto slave = Connect(2, sockets);
    ASSERT_TRUE(slave);
    EXPECT_EQ(NextNonRadio(*slave), "HERE");
    // What the master logged while the position was away comes first, one line per acknowledgement.
    for (const char* call : {"DL2XYZ", "DL3XYZ"}) {
        const QString line = NextNonRadio(*slave);
        EXPECT_TRUE(line.startsWith(kContest + " ADD QSO <") && line.contains(call)) << line.toStdString();
        slave->Send(kContest + " ADDED");
    }
    slave->Send(kContest + " GET RECORD COUNT");
    EXPECT_EQ(NextNonRadio(*slave), kContest + " RECORD COUNT<2>");
    // A QSO logged during the download is not served by it (it travels as its own line).
    LogQso("DL4XYZ", "3");
    EXPECT_TRUE(NextNonRadio(*slave).startsWith(kContest + " ADD QSO"));
    QStringList calls;
    for (int k = 1; k <= 3; ++k) {
        slave->Send(kContest + " GET QSO RECORD <" + QString::number(k) + ">");
        const QString line = NextNonRadio(*slave);
        if (line == kContest + " END OF FILE")
            break;
        TContestData d;
        ClearContestData(d);
        ASSERT_TRUE(line.startsWith(kContest + " QSO RECORD <")) << line.toStdString();
        ASSERT_TRUE(ParseNetworkQso(d, line));
        calls << d.Call;
    }
    EXPECT_EQ(calls, QStringList({"DL2XYZ", "DL3XYZ"}));

    // Spots: only "DX <call> <frequency> ..." goes to the cluster; each is answered.
    const QString good = kContest + " SEND SPOT <DX K1ABC 14025.0 CQ TEST>";
    slave->Send(good);
    EXPECT_EQ(NextNonRadio(*slave), "RX OK*" + NetworkLineId(good));
    slave->Send(kContest + " SEND SPOT <SET/PASSWORD secret>");
    EXPECT_TRUE(NextNonRadio(*slave).startsWith("RX OK"));
    slave->Send(kContest + " SEND SPOT <DX K1ABC 14025.0 up \\> 5>");
    EXPECT_TRUE(NextNonRadio(*slave).startsWith("RX OK"));
    slave->Send(kContest + " SEND SPOT <DX K1ABC 14025.0\\> BYE>");
    EXPECT_TRUE(NextNonRadio(*slave).startsWith("RX OK"));
    EXPECT_EQ(spots.sent, QStringList({"DX K1ABC 14025.0 CQ TEST", "DX K1ABC 14025.0 up > 5"}));
    // Radio reports: a position reports only for itself.
    slave->Send(kContest + " RADIO*99*7000.0*CW*1");
    slave->Send(kContest + " RADIO*1*7000.0*CW*1");
    slave->Send(kContest + " RADIO*3*3510.0*CW*0");  // in another position's name
    slave->Send(kContest + " RADIO*2*14025.0*CW*1");
    slave->SendRaw(QByteArray(MaxNetworkLine + 100, 'Z') + "\r");
    slave->Send(kContest + " ADD QSO <1*garbage*>");
    slave->Send(kContest + " GET QSO RECORD <-5>");
    QLCDNumber* led = form->PositionDisplay()->FrequencyLed(2);
    ASSERT_TRUE(WaitFor([&] { return led->value() == 14025.0; })) << "position 2 shows " << led->value();
    EXPECT_NE(form->PositionDisplay()->FrequencyLed(1)->value(), 7000.0);
    EXPECT_NE(form->PositionDisplay()->FrequencyLed(3)->value(), 3510.0);
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 3);
}

TEST_F(ContestNetworkMaster, TalkMessagesGoWhereTheyAreAddressedAndPositionDataAgesOut)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    auto two = Connect(2, sockets);
    auto three = Connect(3, sockets);
    ASSERT_TRUE(two && three);
    Greeted(*two, *three);
    // The master to all: every other position's queue, not its own.
    form->Messenger()->Destination()->setValue(0);
    form->Messenger()->Outgoing()->setText("QRX 5 * min > ok");
    form->Messenger()->Send();
    const QString all = kContest + "TALKMSG<0*1*QRX 5 \\* min \\> ok>";
    EXPECT_EQ(NextNonRadio(*two), all);
    EXPECT_EQ(NextNonRadio(*three), all);
    EXPECT_EQ(form->NetworkMaster()->Server(1), nullptr);
    // Position 2 to position 3 only; and to the master.
    two->Send(kContest + "TALKMSG<3*2*need 40m>");
    EXPECT_TRUE(NextNonRadio(*two).startsWith("RX OK"));
    three->Send(kContest + "ADDED");
    EXPECT_EQ(NextNonRadio(*three), kContest + "TALKMSG<3*2*need 40m>");
    EXPECT_TRUE(form->Messenger()->Incoming()->toPlainText().isEmpty());
    // The sender is the position whose port it came in on, whatever the line says.
    two->Send(kContest + "TALKMSG<1*3*coffee>");
    EXPECT_TRUE(NextNonRadio(*two).startsWith("RX OK"));
    const auto incoming = [&] { return form->Messenger()->Incoming()->toPlainText(); };
    ASSERT_TRUE(WaitFor([&] { return incoming() == "de Position 2 - coffee"; })) << incoming().toStdString();
    EXPECT_TRUE(form->Messenger()->isVisible());

    // Position Data: a position silent for 30 seconds goes blank, the own never does.
    TPositionDisplay* data = form->PositionDisplay();
    data->ShowPosition(1, "14025.0", true, "CW");
    data->ShowPosition(3, "7012.5", false, "none");
    EXPECT_EQ(data->ModeLed(3)->text(), "");
    EXPECT_EQ(data->FrequencyLed(3)->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_EQ(data->FrequencyLed(1)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    for (int s = 0; s < 29; ++s)
        data->AgeStep();
    EXPECT_EQ(data->FrequencyLed(3)->value(), 7012.5);
    data->AgeStep();
    EXPECT_EQ(data->FrequencyLed(3)->value(), 0.0);
    EXPECT_EQ(data->FrequencyLed(1)->value(), 14025.0);
    // A click on a position's box addresses the messenger to it.
    QTest::mouseClick(data->Box(3), Qt::LeftButton);
    EXPECT_EQ(form->Messenger()->Destination()->value(), 3);
}

}  // namespace
}  // namespace vexta::test
