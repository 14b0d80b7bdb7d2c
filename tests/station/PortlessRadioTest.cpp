// The two radios reached without the radio port: the Pegasus exchange files and a real rigctld.
#include "core/Bands.h"
#include "station/RadioForm.h"
#include "station/RadioLink.h"
#include "station/cat/Pegasus.h"
#include "station/cat/Rigctld.h"
#include "tests/station/CatTestSupport.h"
#include "tests/station/StationTestSupport.h"

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vexta {
namespace {

using namespace test;

constexpr int kPegasusModel = 4, kHrdModel = 14;

TEST(Pegasus, WritesTheExchangeFileExactlyAndReadsTheReplyWhateverItsCase)
{
    AppRunning = true;
    QTemporaryDir folder;
    ConfigureRadio(1, kPegasusModel, 0, [&](TRadioSettings& s) { s.Path = folder.path(); });
    TRadioLink link(1);
    link.SetManualTicks(true);
    std::vector<TRadioData> reports;
    link.SetReportSink([&](const TRadioData& d) { reports.push_back(d); });
    link.Init();
    link.SetFrequency("14195000", 6);
    QFile in(folder.filePath("PEGASUS.IN"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), "14.1950\r\nUSB\r\n");
    EXPECT_EQ(TPegasusRadio::TuneText("7050000", 1), "7.0500\r\nCW\r\n");
    EXPECT_EQ(TPegasusRadio::TuneText("144200550", 8), "144.2006\r\nFM\r\n");

    // No reply file yet: polls give nothing. The software writes its reply in whatever case it likes.
    for (int i = 0; i < TRadioLink::kInitialHold + 1; ++i)
        link.Tick();
    EXPECT_TRUE(reports.empty());
    QFile out(folder.filePath("PEGASUS.OUT"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("7.02516\r\nCW\r\n");
    out.close();
    for (int i = 0; i < 6 && reports.empty(); ++i)
        link.Tick();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].FreqHz, "7025160");
    EXPECT_EQ(reports[0].FreqKHz, "7025");
    EXPECT_EQ(reports[0].DisplayFreq, "7025.2");
    EXPECT_EQ(reports[0].Mode, 1);
    EXPECT_EQ(reports[0].Band, bc40m);
}

TEST(Rigctld, ModesMapBothWays)
{
    const struct {
        int mode;
        const char* rig;
    } cases[] = {{1, "CW"}, {3, "RTTY"}, {5, "LSB"}, {6, "USB"}, {7, "AM"}, {8, "FM"}, {9, "PKTUSB"}, {35, "PKTUSB"}};
    for (const auto& c : cases)
        EXPECT_EQ(TRigctldRadio::ModeToRig(c.mode), c.rig);
    EXPECT_EQ(TRigctldRadio::ModeToRig(0), "");
    EXPECT_EQ(TRigctldRadio::ModeFromRig("PKTLSB"), 9);
    EXPECT_EQ(TRigctldRadio::ModeFromRig("CWR"), 1);
    EXPECT_EQ(TRigctldRadio::ModeFromRig("WFM"), 8);
    EXPECT_EQ(TRigctldRadio::ModeFromRig("XYZ"), 0);
}

// A free loopback port for rigctld: taken from the system, then given back.
quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// rigctld with its dummy radio on a port; started again on the same port when asked.
struct TRigctld {
    explicit TRigctld(quint16 p) : port(p) {}
    ~TRigctld() { Stop(); }
    bool Start()
    {
        const QString program = QStandardPaths::findExecutable("rigctld");
        if (program.isEmpty())
            return false;
        process.start(program, {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port)});
        return process.waitForStarted();
    }
    void Stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished();
    }
    quint16 port;
    QProcess process;
};

TEST(Rigctld, TheWindowShowsTheLinkAndAReadingGoesTheMomentRigctldDoes)
{
    if (QStandardPaths::findExecutable("rigctld").isEmpty())
        GTEST_SKIP() << "rigctld (libhamlib-utils) is not installed";
    AppRunning = true;
    TRigctld rigctld(FreePort());
    ASSERT_TRUE(rigctld.Start());
    ConfigureRadio(1, kHrdModel, 0, [&](TRadioSettings& s) {
        s.RigPort = rigctld.port;
        s.Polling = 1;
    });
    TRadioForm form(1);
    form.Link().SetManualTicks(true);
    std::vector<TRadioData> reports;
    form.Link().SetReportSink([&](const TRadioData& d) { reports.push_back(d); });
    form.InitRadio();
    EXPECT_EQ(form.ModelList()->currentText(), "rigctld");
    const QString where = "rigctld at 127.0.0.1:" + QString::number(rigctld.port);
    auto tickUntil = [&](const std::function<bool()>& done, int maxTicks) {
        int ticks = 0;
        while (!done() && ticks < maxTicks) {
            form.Link().Tick();
            Settle(30);
            ++ticks;
        }
        return ticks;
    };
    EXPECT_LT(tickUntil([&] { return !reports.empty() && reports.back().Connected; }, 40), 40);
    EXPECT_EQ(form.LinkStateLabel()->text(), "Connected to " + where);
    // The lamp of a radio without a port is lit, not greyed, when its readings come from rigctld.
    EXPECT_TRUE(form.Lamp()->isEnabled());
    EXPECT_EQ(form.Lamp()->palette().color(QPalette::Window), QColor(0, 255, 0));

    // rigctld goes away: the radio is silent at once, and the window says why.
    rigctld.Stop();
    const size_t before = reports.size();
    EXPECT_LT(tickUntil([&] { return reports.size() > before && !reports.back().Connected; }, 12), 12)
        << "a stale frequency stays until the 15 s silence";
    EXPECT_EQ(reports.back().FreqHz, "0");
    EXPECT_EQ(form.Link().Lamp(), TLamp::Red);
    EXPECT_TRUE(form.LinkStateLabel()->text().startsWith(where)) << form.LinkStateLabel()->text().toStdString();
    EXPECT_NE(form.LinkStateLabel()->text(), "Connected to " + where);

    // It comes back on its port: readings again, with no action of the operator's.
    ASSERT_TRUE(rigctld.Start());
    EXPECT_LT(tickUntil([&] { return reports.back().Connected; }, 60), 60);
    EXPECT_EQ(form.LinkStateLabel()->text(), "Connected to " + where);
    EXPECT_EQ(form.Link().Lamp(), TLamp::Lime);
}

TEST(Rigctld, DestroyedWithItsConnectionOpenAndQuestionsOutstanding)
{
    // A peer that takes the connection and never answers: the link is destroyed while it waits.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket* peer = nullptr;
    QObject::connect(&server, &QTcpServer::newConnection, [&] { peer = server.nextPendingConnection(); });
    auto rig = std::make_unique<TRigctldRadio>("127.0.0.1", server.serverPort());
    TRadioData data;
    int changes = 0;
    rig->Attach(&data, [] {}, [&](const TPortlessRadio::TLinkState&) { ++changes; });
    ASSERT_TRUE(WaitUntil([&] {
        rig->Poll();
        return rig->IsConnected() && peer;
    }));
    rig->Poll();  // "f" and "m" now wait for their answers
    ASSERT_TRUE(WaitUntil([&] { return peer->bytesAvailable() > 0; }));
    const int changesBefore = changes;
    rig.reset();
    EXPECT_EQ(changes, changesBefore) << "a slot ran on the radio being destroyed";
    EXPECT_TRUE(WaitUntil([&] { return peer->state() != QAbstractSocket::ConnectedState; }));
}

TEST(Rigctld, TunesARealRigctldAndReadsItBack)
{
    const QString program = QStandardPaths::findExecutable("rigctld");
    if (program.isEmpty())
        GTEST_SKIP() << "rigctld (libhamlib-utils) is not installed";
    AppRunning = true;
    const quint16 port = FreePort();
    QProcess rigctld;
    rigctld.start(program, {"-m", "1", "-T", "127.0.0.1", "-t", QString::number(port)});
    ASSERT_TRUE(rigctld.waitForStarted());
    ConfigureRadio(1, kHrdModel, 0, [&](TRadioSettings& s) {
        s.RigHost = "127.0.0.1";
        s.RigPort = port;
    });
    TRadioLink link(1);
    link.SetManualTicks(true);
    std::vector<TRadioData> reports;
    link.SetReportSink([&](const TRadioData& d) { reports.push_back(d); });
    link.Init();
    ASSERT_NE(link.Portless(), nullptr);
    auto* rig = static_cast<TRigctldRadio*>(link.Portless());

    link.SetFrequency("14074000", 9);
    // The connection is made on demand; the mode goes first, the frequency four ticks later.
    ASSERT_TRUE(WaitUntil([&] {
        link.Tick();
        Settle(20);
        return rig->PendingStep() == 0;
    }, 10000));
    for (int i = 0; i < 4; ++i)
        link.Tick();
    Settle(100);
    ASSERT_TRUE(WaitUntil([&] {
        link.PollRadio();
        Settle(50);
        link.Tick();
        return !reports.empty() && reports.back().FreqHz == "14074000";
    }, 10000));
    EXPECT_EQ(reports.back().Mode, 9);
    EXPECT_EQ(reports.back().Band, bc20m);
    EXPECT_EQ(reports.back().DisplayFreq, "14074.0");
    rigctld.kill();
    rigctld.waitForFinished();
}

TEST(Rigctld, APeerThatNeverEndsALineIsDroppedWithItsBufferBounded)
{
    // A stand-in that answers the first poll with bytes and never a line end.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    qint64 sent = 0;
    bool closed = false;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        auto feed = [&, s] {
            while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 256 * 1024 &&
                   sent < 200'000'000) {
                s->write(QByteArray(16 * 1024, '7'));
                sent += 16 * 1024;
            }
        };
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, feed] {
            s->readAll();
            feed();
        });
        QObject::connect(s, &QTcpSocket::bytesWritten, s, feed);
        QObject::connect(s, &QTcpSocket::disconnected, [&] { closed = true; });
    });
    TRigctldRadio rig("127.0.0.1", server.serverPort());
    TRadioData data;
    bool ready = false;
    rig.Attach(&data, [&] { ready = true; });
    ASSERT_TRUE(WaitUntil([&] {
        rig.Poll();
        return rig.IsConnected();
    }));
    rig.Poll();
    ASSERT_TRUE(WaitUntil([&] { return closed; }, 10000)) << "the link was not dropped";
    EXPECT_FALSE(ready);
    EXPECT_FALSE(rig.IsConnected());
    // Dropped at the bound: the peer got no further than its socket buffers beyond it.
    EXPECT_LT(sent, 16 * 1024 * 1024);
}

}  // namespace
}  // namespace vexta
