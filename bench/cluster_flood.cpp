// The cluster window under a flood: a node on loopback (its own thread) sends RATE spot lines a second
// for SECONDS seconds, over 300 frequencies across the bands, to connection 1 of a real cluster window
// whose pipeline feeds a real general band map and DX monitor. The GUI thread's event loop is probed
// every 10 ms; the report gives the longest stall, the spots handled, the band-map redraws and the
// resident memory over the run.
//   bench_cluster_flood [--seconds 60] [--rate 1000] [--show]
// With --hostile KIND the node is hostile instead: "iac" (telnet DO/WILL requests without end), "binary"
// (64 KiB blocks of random bytes), "utf8" (lines of invalid UTF-8), "longline" (one line that never
// ends); it pours as fast as the window takes it (its own send buffer kept under 1 MiB, so the memory
// figure is the window's), with a spot line in every 10 ms batch (a line of its own, after a line end).
// With --node PORT it is only the node, for trying the program by hand: it logs a station in and sends a
// few realistic spots a second until stopped.
#include "cluster/BandMapModel.h"
#include "cluster/Cluster.h"
#include "cluster/ClusterTerminal.h"
#include "cluster/DxMonitor.h"
#include "cluster/GenBandMap.h"
#include "cluster/SpotFilters.h"
#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/SubBand.h"
#include "core/SuppliedData.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProcessStatus.h"
#include "platform/ProgramDir.h"
#include "tests/cluster/NodeSimulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <ctime>
#include <cstdio>
#include <future>

using namespace vexta;
using namespace vexta::test;

namespace {

const char* kCalls[] = {"DL1ABC", "JA1XYZ", "VK2AA",  "K1ABC",  "G4ABC",  "ZS6XY", "PY2AB", "UA3AB",
                        "VE3ABC", "EA5XY",  "I2ABC",  "OH2AB",  "LU1AB",  "ZL1AB", "9A1AB", "HB9AB",
                        "SP9ABC", "OK1AB",  "YB0AB",  "4X1AB",  "A61AB",  "5B4AB", "CE3AB", "XE1AB"};
const char* kSpotters[] = {"K1TTT", "W3LPL", "DK0WCY", "G3XYZ", "VE7CC", "JA1ZZZ"};
const int kBandStarts[] = {1810, 3505, 7005, 10105, 14005, 18070, 21005, 24895, 28005, 50100};

// The application that times every event it delivers on the GUI thread: how long our own handling kept
// the loop from running, apart from the time a busy machine keeps the process off the processor.
class TTimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_++ > 0 || QThread::currentThread() != thread()) {
            const bool done = QApplication::notify(receiver, event);
            --depth_;
            return done;
        }
        QElapsedTimer wall;
        wall.start();
        const qint64 cpu0 = ThreadCpuNs();
        const bool done = QApplication::notify(receiver, event);
        const qint64 cpu = ThreadCpuNs() - cpu0, elapsed = wall.nsecsElapsed();
        --depth_;
        if (measuring) {
            if (cpu > longestCpuNs)
                longestWhat = QString(receiver->metaObject()->className()) +
                              (receiver->parent() ? QString(" of ") + receiver->parent()->metaObject()->className() : "") +
                              ", event " + QString::number(event->type());
            longestCpuNs = std::max(longestCpuNs, cpu);
            longestWallNs = std::max(longestWallNs, elapsed);
            overFiftyMs += cpu > 50'000'000;
        }
        return done;
    }
    static qint64 ThreadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    bool measuring = false;
    qint64 longestCpuNs = 0, longestWallNs = 0;
    QString longestWhat;
    int overFiftyMs = 0;

private:
    int depth_ = 0;
};

// Spot n of the flood: one of 300 frequencies (30 on each of ten bands), a rotating call and spotter.
QString FloodLine(quint64 n)
{
    const int f = int(n % 300);
    const double kHz = kBandStarts[f % 10] + (f / 10) * 1.5;
    const QString call = QString(kCalls[n % std::size(kCalls)]) + (n % 7 == 0 ? "/P" : "");
    QString line = ("DX de " + QString(kSpotters[n % std::size(kSpotters)]) + ":").leftJustified(16, u' ') +
                   QString::number(kHz, 'f', 1).rightJustified(8, u' ') + "  " + call;
    line = line.leftJustified(39, u' ') + "599 #" + QString::number(n);
    const int minute = int(n / 1000) % 60;
    return line.leftJustified(70, u' ') + QStringLiteral("12%1Z").arg(minute, 2, 10, QChar('0'));
}

// One 10 ms batch of a hostile node: about a mebibyte of its kind, then a spot on a line of its own.
QByteArray HostileBatch(const QByteArray& kind, quint64 n)
{
    QByteArray bytes;
    if (kind == "iac") {
        const QByteArray request("\xff\xfd\x18\xff\xfb\x01", 6);
        bytes = request.repeated(170000);
    } else if (kind == "binary") {
        for (int block = 0; block < 16; ++block) {
            QByteArray random(64 * 1024, Qt::Uninitialized);
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
            bytes += random;
        }
    } else if (kind == "utf8") {
        bytes = QByteArray("\xc3\x28 \xa0\xa1 \xf0\x28\x8c\xbc \xed\xa0\x80 \xff\xfe\r\n").repeated(58000);
    } else if (kind == "longline") {
        bytes = QByteArray(1024 * 1024, 'A');
        return n % 10 == 9 ? bytes + "\r\n" + FloodLine(n).toLatin1() + "\r\n" : bytes;
    }
    return bytes + "\r\n" + FloodLine(n).toLatin1() + "\r\n";
}

// The node's thread: listens, reports its port, then sends `rate` lines a second (in 10 ms batches)
// while `run` holds; a hostile node sends its batches as fast as they are taken.
void RunNode(std::promise<quint16> port, std::atomic<bool>& run, std::atomic<quint64>& sent, int rate,
             const QByteArray& hostile)
{
    TNodeSimulator node;
    if (!node.Listen()) {
        port.set_value(0);
        return;
    }
    port.set_value(node.Port());
    QEventLoop loop;
    QTimer batch;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&batch, &QTimer::timeout, [&] {
        if (!run) {
            loop.quit();
            return;
        }
        if (node.LoggedIn() == 0)
            return;
        if (!hostile.isEmpty()) {
            for (const auto& client : node.Clients())
                if (client.Socket && client.Stage == 2 && client.Socket->bytesToWrite() < 1024 * 1024)
                    client.Socket->write(HostileBatch(hostile, sent++));
            return;
        }
        // As many lines as the rate asks for by now, so the rate holds whatever the timer's jitter.
        const quint64 due = quint64(clock.elapsed()) * quint64(rate) / 1000;
        QByteArray bytes;
        for (; sent < due; ++sent)
            bytes += FloodLine(sent).toLatin1() + "\r\n";
        node.Send(bytes);
    });
    QObject::connect(&batch, &QTimer::timeout, [&] {
        if (node.LoggedIn() == 0)
            clock.restart();
    });
    batch.start(10);
    loop.exec();
}

int ServeNode(quint16 port)
{
    TNodeSimulator::TOptions options;
    TNodeSimulator node(options);
    if (!node.Listen(port)) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("node on 127.0.0.1:%u\n", node.Port());
    std::fflush(stdout);
    QTimer spots;
    quint64 n = 0;
    qsizetype printed = 0;
    QObject::connect(&spots, &QTimer::timeout, [&] {
        node.SendLine(FloodLine(n++ * 37));
        if (n % 10 == 0)
            node.SendLine("WWV de VE7CC <18>:   SFI=150, A=5, K=1, No Storms -> No Storms");
        if (n % 15 == 0)
            node.SendLine("To ALL de G4ABC: good conditions on 20 m tonight");
        for (; printed < node.Commands().size(); ++printed)
            std::printf("node got: %s\n", qPrintable(node.Commands()[printed]));
        std::fflush(stdout);
    });
    spots.start(700);
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 60, rate = 1000;
    bool show = false;
    int nodePort = -1;
    QByteArray hostile;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--hostile" && i + 1 < argc)
            hostile = argv[++i];
        else
        if (arg == "--seconds" && i + 1 < argc)
            seconds = QByteArray(argv[++i]).toInt();
        else if (arg == "--rate" && i + 1 < argc)
            rate = QByteArray(argv[++i]).toInt();
        else if (arg == "--node" && i + 1 < argc)
            nodePort = QByteArray(argv[++i]).toInt();
        else if (arg == "--show")
            show = true;
    }
    if (nodePort >= 0) {
        QCoreApplication app(argc, argv);
        return ServeNode(quint16(nodePort));
    }
    if (!show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + "/vexta-flood-XXXXXX");
    qputenv("VEXTA_HOME", home.path().toUtf8());
    TTimedApplication app(argc, argv);
    ScriptedMessages messages;

    TCountryInfo countries;
    TSubBand subBand;
    if (!InstallSuppliedFile("CountryList.db") || !countries.OpenTable("CountryList.db") ||
        !InstallSuppliedFile("SubBand.db") || !subBand.Open("SubBand.db")) {
        std::fprintf(stderr, "cannot open the supplied tables from %s\n", qPrintable(InstalledDataDir()));
        return 1;
    }
    countries.InstallAsProgramService();
    SubBand = &subBand;

    std::atomic<bool> run{true};
    std::atomic<quint64> sent{0};
    std::promise<quint16> portPromise;
    std::future<quint16> portFuture = portPromise.get_future();
    // A QThread, not a plain thread: the node's sockets need the thread's own event dispatcher.
    std::unique_ptr<QThread> nodeThread(QThread::create(
        [&, promise = std::move(portPromise)]() mutable { RunNode(std::move(promise), run, sent, rate, hostile); }));
    nodeThread->start();
    const quint16 port = portFuture.get();
    if (port == 0) {
        run = false;
        nodeThread->wait();
        std::fprintf(stderr, "the node could not listen\n");
        return 1;
    }

    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteString("Cluster", "Telnet_1", "127.0.0.1");
    ini.WriteString("Cluster", "TelnetPort_1", QString::number(port));
    ini.WriteBool("Cluster", "AutoLogin_1", true);
    ini.WriteString("Cluster", "Send1_1", "N0CALL");
    ini.Commit();

    TSpotFilters filters;  // the defaults: everything shown
    TGenBandMap bandMap;
    TDxMonitor monitor;
    std::atomic<quint64> delivered{0};
    struct TCounter : ISpotView {
        ISpotView* next;
        std::atomic<quint64>* count;
        void AddSpot(const TCallBandMode& spot, int status, const QString& line) override
        {
            ++*count;
            next->AddSpot(spot, status, line);
        }
    } counter;
    counter.next = &bandMap;
    counter.count = &delivered;
    TSpotPipelineLinks links;
    links.Filters = [&] { return &filters; };
    links.BandMap = [&] { return &counter; };
    links.Monitor = [&] { return &monitor; };
    TCluster cluster(links);
    int redraws = 0;
    QObject::connect(bandMap.Model(), &QAbstractItemModel::modelReset, [&] { ++redraws; });
    if (show) {
        cluster.show();
        bandMap.show();
        monitor.show();
    }
    AppRunning = true;
    cluster.Connection(1).Connect();

    // The probe: a 10 ms timer; any gap beyond its interval is time the event loop could not run.
    QElapsedTimer clock, sinceProbe;
    qint64 worst = 0;
    std::vector<qint64> gaps;
    long rssStart = 0, rssMax = 0, rssEnd = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 gap = sinceProbe.restart();
        if (clock.elapsed() > 1000) {  // after the log-in
            app.measuring = true;
            worst = std::max(worst, gap - 10);
            gaps.push_back(gap);
        }
    });
    QTimer memory;
    QObject::connect(&memory, &QTimer::timeout, [&] {
        const long rss = long(std::max<qint64>(0, ProcessStatusKiB("VmRSS:")));
        if (rssStart == 0 && clock.elapsed() >= 5000)
            rssStart = rss;
        rssMax = std::max(rssMax, rss);
        rssEnd = rss;
    });
    clock.start();
    sinceProbe.start();
    probe.start(10);
    memory.start(1000);
    QTimer::singleShot((seconds + 1) * 1000, &app, &QCoreApplication::quit);
    app.exec();
    run = false;
    nodeThread->wait();

    if (qEnvironmentVariableIsSet("FLOOD_DEBUG"))
        std::printf("terminal:\n%s\n", qPrintable(cluster.Terminal(1)->toPlainText().left(2000)));
    std::sort(gaps.begin(), gaps.end());
    const qint64 p99 = gaps.empty() ? 0 : gaps[gaps.size() * 99 / 100];
    if (hostile.isEmpty())
        std::printf("flood: %d s at %d lines/s, %llu lines sent, %llu spots delivered to the band map\n", seconds,
                    rate, static_cast<unsigned long long>(sent.load()), static_cast<unsigned long long>(delivered.load()));
    else
        std::printf("hostile node (%s): %d s, %llu batches of about 1 MiB sent, each with a spot; %llu spots delivered "
                    "to the band map\n", hostile.constData(), seconds, static_cast<unsigned long long>(sent.load()),
                    static_cast<unsigned long long>(delivered.load()));
    std::printf("history %lld lines, band map %d spots, DX monitor %d rows, %d band-map redraws\n",
                static_cast<long long>(cluster.Connection(1).History().size()), bandMap.List().Size(),
                monitor.List().RowCount(), redraws);
    std::printf("event loop: longest gap between 10 ms probes %lld ms over the asked interval, 99th percentile "
                "interval %lld ms (wall clock: includes time a busy machine keeps the process waiting)\n",
                static_cast<long long>(worst), static_cast<long long>(p99));
    std::printf("longest single event handled on the GUI thread: %.1f ms of its own processor time (%.1f ms wall); "
                "%d events over 50 ms (the longest: %s)\n",
                double(app.longestCpuNs) / 1e6, double(app.longestWallNs) / 1e6, app.overFiftyMs,
                qPrintable(app.longestWhat));
    std::printf("resident memory: %ld kB at 5 s, %ld kB at the end, %ld kB at most\n", rssStart, rssEnd, rssMax);
    return 0;
}
