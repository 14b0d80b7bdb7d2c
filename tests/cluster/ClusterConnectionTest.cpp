#include "tests/cluster/NodeSimulator.h"

#include "cluster/ClusterConnection.h"
#include "cluster/ClusterReports.h"
#include "cluster/ClusterSettings.h"
#include "platform/MessageService.h"
#include "station/PortRegistry.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace vexta;
using namespace vexta::test;

namespace {

const QString kSpot = "DX de K1TTT:     14025.0  DL1ABC       599                            1200Z";

class ClusterConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(node.Listen()); }

    TComSettings Telnet(quint16 port) const
    {
        TComSettings s;
        s.Telnet = "127.0.0.1";
        s.TelnetPort = QString::number(port);
        s.AutoLogin = true;
        s.Send1 = "N0CALL";
        s.Send2 = "secret";
        s.Tickle = false;
        return s;
    }
    std::unique_ptr<TClusterConnection> Make(const TComSettings& s)
    {
        auto c = std::make_unique<TClusterConnection>(1, reports);
        QObject::connect(c.get(), &TClusterConnection::TerminalText, [this](const QString& t) { terminal += t; });
        QObject::connect(c.get(), &TClusterConnection::SpotLine, [this](const QString& l) { spots << l; });
        c->SetSettings(s);
        c->ApplyPortSettings();
        return c;
    }
    bool LogIn(TClusterConnection& c)
    {
        c.Connect();
        return TNodeSimulator::WaitFor([&] { return node.LoggedIn() == 1 && c.Connected(); });
    }
    // Timer visits as the window makes them, each followed by the socket's answer when it tried.
    void Visit(TClusterConnection& c, int times)
    {
        for (int i = 0; i < times; ++i) {
            const int before = c.RetryCount();
            c.TimerVisit();
            if (c.RetryCount() != before || c.Connected())
                QTest::qWait(30);
        }
    }

    TNodeSimulator node;
    TClusterReports reports;
    ScriptedMessages script;
    QString terminal;
    QStringList spots;
};

}  // namespace

TEST_F(ClusterConnectionTest, LogsInAnswersTelnetAndHandsSpotLinesOnWithoutEchoingThePassword)
{
    node.Options().AskPassword = true;
    auto c = Make(Telnet(node.Port()));
    ASSERT_TRUE(LogIn(*c));
    EXPECT_EQ(node.Clients()[0].Call, "N0CALL");
    EXPECT_EQ(node.Clients()[0].Password, "secret");
    EXPECT_TRUE(node.Raw().contains(QByteArray("\xff\xfc\x18", 3)));  // WONT TERMINAL-TYPE
    EXPECT_TRUE(node.Raw().contains(QByteArray("\xff\xfe\x01", 3)));  // DONT ECHO

    node.SendLine(kSpot);
    node.SendLine("WWV de VE7CC <18>:   SFI=150, A=5, K=1, No Storms -> No Storms");
    node.SendLine("To N0CALL de G4ABC: what is your password: ?");
    node.SendLine("dx de k1ttt: a lower-case line is no spot");
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return c->History().last().startsWith("dx de"); }));
    EXPECT_EQ(spots, QStringList{kSpot});
    EXPECT_EQ(c->History().last(), "dx de k1ttt: a lower-case line is no spot");
    QTest::qWait(50);
    EXPECT_EQ(node.Raw().count("secret"), 1);  // never sent again
    EXPECT_TRUE(terminal.contains("N0CALL\n"));
    EXPECT_FALSE(terminal.contains("secret"));
    EXPECT_TRUE(terminal.contains(kSpot + "\n"));
}

TEST_F(ClusterConnectionTest, AHostileNodesFloodsLeaveEverySpotBehindThemArriving)
{
    auto c = Make(Telnet(node.Port()));
    ASSERT_TRUE(LogIn(*c));
    const QByteArray iac("\xff", 1);
    QByteArray requests;
    for (int i = 0; i < 100000; ++i)
        requests += iac + "\xfd\x18" + iac + "\xfb\x01";  // what the greeting asked already
    QByteArray binary;
    quint32 seed = 12345;
    while (binary.size() < 64 * 1024) {
        seed = seed * 1103515245u + 12345u;
        binary += char(std::min(0xfeu, (seed >> 16) & 0xffu));  // every byte but IAC
    }
    QByteArray badUtf8;
    for (int i = 0; i < 2000; ++i)
        badUtf8 += "\xc3\x28 \xa0\xa1 \xf0\x28\x8c\xbc \xed\xa0\x80\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
    } floods[] = {
        {"telnet requests", requests},
        {"binary blocks", binary + binary + binary + "\r\n"},
        {"invalid UTF-8", badUtf8},
        {"a line of 10 MB", QByteArray(10 * 1024 * 1024, 'A') + "\r\n"},
        {"a subnegotiation without end", iac + "\xfa\x18" + QByteArray(4096, 'x') + "\r\n"},
    };
    int expected = 0;
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.what);
        node.Send(flood.bytes);
        node.SendLine(kSpot + QString::number(expected));
        ++expected;
        ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return spots.size() == expected; }, 20000));
        EXPECT_EQ(spots.back(), kSpot + QString::number(expected - 1));
        EXPECT_LE(c->Buffer().Pending().size(), TClusterLineBuffer::kMaxLine);
    }
    // The greeting's two requests were refused once each; the flood of the same got no answer at all.
    EXPECT_EQ(node.Raw().count(iac + "\xfc\x18"), 1);
    EXPECT_EQ(node.Raw().count(iac + "\xfe\x01"), 1);
}

TEST_F(ClusterConnectionTest, TheHistoryKeepsTheLast250Lines)
{
    auto c = Make(Telnet(node.Port()));
    ASSERT_TRUE(LogIn(*c));
    QByteArray burst;
    for (int i = 1; i <= 251; ++i)
        burst += "line " + QByteArray::number(i) + "\r\n";
    node.Send(burst);
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return c->History().last() == "line 251"; }));
    EXPECT_EQ(c->History().size(), TClusterConnection::kHistoryLines);
    EXPECT_EQ(c->History().first(), "line 2");  // the welcome lines and the first pushed line are gone
}

TEST_F(ClusterConnectionTest, SentLinesLoseTheirControlCharactersAndEchoAsSet)
{
    TComSettings s = Telnet(node.Port());
    auto c = Make(s);
    ASSERT_TRUE(LogIn(*c));
    c->SendLine("SH/DX\r\nBYE");
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return !node.Commands().isEmpty(); }));
    QTest::qWait(50);
    EXPECT_EQ(node.Commands(), QStringList{"SH/DXBYE"});  // one command, not two
    EXPECT_TRUE(terminal.endsWith("SH/DXBYE\n"));

    s.Echo = false;
    c->SetSettings(s);
    terminal.clear();
    c->SendLine("SH/WWV");
    c->SendTyped("typed");  // typed text always shows
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.Commands().size() == 3; }));
    EXPECT_EQ(terminal, "typed\n");
}

TEST_F(ClusterConnectionTest, KeepAliveSendsACarriageReturnEveryIntervalAndOnEveryVisitAtZero)
{
    TComSettings s = Telnet(node.Port());
    s.Tickle = true;
    s.TickleInt = 0;
    auto c = Make(s);
    ASSERT_TRUE(LogIn(*c));
    for (int i = 0; i < 3; ++i)
        c->TimerVisit();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.Commands().size() == 3; }));
    EXPECT_EQ(node.Commands(), (QStringList{"", "", ""}));

    s.TickleInt = 1;
    c->SetSettings(s);
    for (int i = 0; i < 60; ++i)
        c->TimerVisit();
    QTest::qWait(50);
    EXPECT_EQ(node.Commands().size(), 3);
    c->TimerVisit();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.Commands().size() == 4; }));
}

TEST_F(ClusterConnectionTest, AGoodReconnectResetsTheAttemptsSoASixthDropStillReconnects)
{
    TComSettings s = Telnet(node.Port());
    s.AutoReconnect = true;
    auto c = Make(s);
    ASSERT_TRUE(LogIn(*c));
    for (int drop = 1; drop <= 6; ++drop) {
        node.DropAll();
        ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return !c->Connected(); })) << drop;
        for (int visit = 0; visit < 40 && !(c->Connected() && node.LoggedIn() == 1); ++visit)
            Visit(*c, 1);
        ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return c->Connected() && node.LoggedIn() == 1; })) << drop;
        EXPECT_EQ(c->RetryCount(), 0) << drop;
    }
    EXPECT_EQ(node.Accepted(), 7);
    EXPECT_TRUE(terminal.contains("Attempting Auto Reconnect - Attempt #1\n"));
    EXPECT_FALSE(terminal.contains("Attempt #2"));
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(ClusterConnectionTest, FiveFailedAttemptsReportOnceAndTheLinkStaysDownUntilConnect)
{
    TComSettings s = Telnet(node.Port());
    s.AutoReconnect = true;
    auto c = Make(s);
    ASSERT_TRUE(LogIn(*c));
    node.Refuse();
    node.DropAll();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return !c->Connected(); }));
    Visit(*c, 16 + 4 * 16 + 1);  // the wait after the drop, then an attempt every 15 visits
    EXPECT_EQ(c->RetryCount(), 5);
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(terminal.contains("Attempting Auto Reconnect - Attempt #" + QString::number(n) + "\n")) << n;
    Visit(*c, 15);
    EXPECT_FALSE(c->ReconnectArmed());
    Visit(*c, 40);  // nothing further
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Texts(), std::vector<QString>{"Auto-Reconnect failed"});
    EXPECT_FALSE(terminal.contains("Attempt #6"));

    ASSERT_TRUE(node.Resume());
    ASSERT_TRUE(LogIn(*c));
    EXPECT_EQ(c->RetryCount(), 0);
    EXPECT_TRUE(c->ReconnectArmed());
}

TEST_F(ClusterConnectionTest, AutoConnectMakesItsFirstAttemptAfterFiveSeconds)
{
    TComSettings s = Telnet(node.Port());
    s.AutoConnect = true;
    auto c = Make(s);
    EXPECT_TRUE(c->AutoConnectPending());
    Visit(*c, 5);
    EXPECT_EQ(node.Accepted(), 0);
    Visit(*c, 1);
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.LoggedIn() == 1; }));
    EXPECT_TRUE(terminal.startsWith("Attempting Auto Connect\n"));
    EXPECT_FALSE(c->AutoConnectPending());
}

TEST_F(ClusterConnectionTest, PortsAreNumbersOrServiceNamesAndAnUnknownNameIsReportedOncePerConnect)
{
    const std::tuple<const char*, bool, int> cases[] = {
        {"23", true, 23}, {"7300", true, 7300}, {"telnet", true, 23}, {" 8000 ", true, 8000},
        {"0", false, 0},  {"70000", false, 0},  {"no-such-service", false, 0}, {"", false, 0},
    };
    for (const auto& [text, ok, port] : cases) {
        std::uint16_t p = 0;
        QString error;
        EXPECT_EQ(ResolveTelnetPort(text, p, &error), ok) << text;
        if (ok) {
            EXPECT_EQ(p, port) << text;
        } else {
            EXPECT_FALSE(error.isEmpty()) << text;
        }
    }

    TComSettings s = Telnet(node.Port());
    s.TelnetPort = "no-such-service";
    s.AutoReconnect = true;
    s.AutoConnect = true;
    auto c = Make(s);
    c->Connect();
    Visit(*c, 20);  // the automatic attempts meet the same name: no further box
    QCoreApplication::processEvents();
    ASSERT_EQ(script.Count(), 1);
    EXPECT_TRUE(script.LastText().contains("Unknown telnet port \"no-such-service\""));
    c->Connect();
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Count(), 2);  // a new press reports again
}

TEST_F(ClusterConnectionTest, ReappliedSettingsCloseTheOldLinkOnlyWhenTheTargetChanged)
{
    TNodeSimulator other;
    ASSERT_TRUE(other.Listen());
    TComSettings s = Telnet(node.Port());
    auto c = Make(s);
    ASSERT_TRUE(LogIn(*c));
    s.Echo = false;
    c->SetSettings(s);
    c->ApplyPortSettings();
    QTest::qWait(50);
    EXPECT_TRUE(c->Connected());

    c->SetSettings(Telnet(other.Port()));
    c->ApplyPortSettings();
    EXPECT_FALSE(c->IsOpen());
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return node.LoggedIn() == 0; }));
    c->Connect();
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return other.LoggedIn() == 1; }));

    // Disable leaves the link as it is.
    TComSettings off = Telnet(other.Port());
    off.ComPort = kComDisabled;
    c->SetSettings(off);
    c->ApplyPortSettings();
    QTest::qWait(50);
    EXPECT_EQ(other.LoggedIn(), 1);
}

namespace {

// A pseudo-terminal whose slave side the connection opens as its TNC.
struct TPty {
    int master = -1;
    QString slave;
    TPty()
    {
        int slaveFd = -1;
        char name[128] = {};
        if (openpty(&master, &slaveFd, name, nullptr, nullptr) == 0) {
            slave = QString::fromLatin1(name);
            ::close(slaveFd);
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~TPty()
    {
        if (master >= 0)
            ::close(master);
    }
    QByteArray Read()
    {
        QByteArray all;
        char buf[512];
        ssize_t n;
        while ((n = ::read(master, buf, sizeof buf)) > 0)
            all.append(buf, qsizetype(n));
        return all;
    }
    void Write(const QByteArray& bytes) { EXPECT_EQ(::write(master, bytes.constData(), size_t(bytes.size())), bytes.size()); }
};

}  // namespace

TEST_F(ClusterConnectionTest, ASerialTncCountsAsConnectedWhileItsPortIsOpen)
{
    TPty pty;
    ASSERT_FALSE(pty.slave.isEmpty());
    ASSERT_TRUE(PortRegistry().SetDevicePath(3, pty.slave));
    TComSettings s;
    s.ComPort = 3;
    s.BaudRate = 9600;
    s.DataBits = 8;
    s.StopBits = 1;
    s.Connect = "C GB7MBC";
    s.Tickle = true;
    s.TickleInt = 0;
    s.AutoConnect = true;
    s.AutoReconnect = true;
    auto c = Make(s);
    ASSERT_TRUE(c->IsOpen());
    EXPECT_TRUE(c->Connected());
    EXPECT_EQ(PortRegistry().PortOwner(3), "Cluster 1");

    Visit(*c, 20);  // automatic connection leaves a working port alone; keep-alive runs
    EXPECT_EQ(c->RetryCount(), 0);
    QTest::qWait(50);
    EXPECT_EQ(pty.Read(), QByteArray(20, '\r'));

    c->Connect();
    c->SendLine("SH/DX");
    c->Disconnect();
    QTest::qWait(50);
    EXPECT_EQ(pty.Read(), QByteArray("C GB7MBC\rSH/DX\r\x03\x03\x03" "D\r"));

    pty.Write("DX de K1TTT:     14025.0  DL1ABC       599                            1200Z\r\n");
    ASSERT_TRUE(TNodeSimulator::WaitFor([&] { return !spots.isEmpty(); }));

    c->Close();
    EXPECT_TRUE(PortRegistry().PortOwner(3).isEmpty());
}

TEST_F(ClusterConnectionTest, APortHeldByAnotherPartIsReportedAndLeftAlone)
{
    TPty pty;
    ASSERT_TRUE(PortRegistry().SetDevicePath(4, pty.slave));
    PortRegistry().AssignPort(4, "Radio 1");
    TComSettings s;
    s.ComPort = 4;
    auto c = Make(s);
    EXPECT_FALSE(c->IsOpen());
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Texts(), std::vector<QString>{"Com 4 in use by Radio 1"});
    PortRegistry().ReleasePort("Radio 1");

    // A device that is not there stays closed without a word.
    TComSettings missing;
    missing.ComPort = 5;
    auto quiet = Make(missing);
    EXPECT_FALSE(quiet->IsOpen());
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Count(), 1);
}
