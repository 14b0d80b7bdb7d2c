// The contest network on loopback.
//
// BM_QsoPropagation: four positions, each a copy of this program with a program folder of its own and
// the real contest window offscreen (master 1, slaves 2, 3 and 4). In turn one of the slaves types a QSO
// and Enter; timed from that Enter until the QSO is in the master's log and until it is in the logs of
// all three other positions. The processes stamp their moments with the system's monotonic clock, which
// they share.
//
// BM_EightPositions: eight positions each logging one QSO a second for ten minutes (--minutes=N runs fewer,
// --speedup=N compresses the time, for trial runs), each QSO at a moment of its own within its second. The
// master is the real contest window in this process; its operator types a call, the exchange and Enter every
// second, each key arriving from a thread of its own as keys from the keyboard do, whatever the window is
// busy with. The seven others are simulated on another thread (as other computers, they take nothing of the
// master's), each its own socket speaking the network's lines as a slave does: a RADIO line every 2.5 s, GET
// QSO NUMBER before each QSO, ADD QSO with the number it got, " ADDED" for what the master sends. Counted:
// QSOs in the master's log and their syncs, serial numbers used twice, QSOs each position received (missing,
// twice, changed on the way); timed: each key from its arrival until it and what it started are handled (the
// master's key path), the key's handling alone, the master's Enter (until the QSO is saved; every_key counts
// it with the other keys), how late the master's 10 ms timer ran, how late a thread that only sleeps woke
// (the machine's own hold-ups), and the way of a slave's QSO to the other slaves while the load runs.
// VEXTA_BENCH_SLOW_KEYS=1 lists, for each key over 5 ms, the master's events it waited behind.
//
// BM_ApplyNetworkQso: the master's part of one QSO of another position, on a log of 4,800 QSOs.
//
// BM_TalkBurst, BM_AddQsoBurst: a peer that sends 20,000 talk messages or 9.4 MB of ADD QSO lines at
// once: how long until all are answered, and how long the master's event loop is held meanwhile.
#include "bench/BenchSupport.h"
#include "contest/ContestDefaults.h"
#include "contest/ContestForm.h"
#include "contest/ContestNetwork.h"
#include "contest/ContestQsoText.h"
#include "contest/EntryFrame.h"
#include "contest/SerialContestRules.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "platform/IniFile.h"
#include "platform/TableTransaction.h"
#include "tests/support/StdinCommands.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace vexta;
using namespace vexta::bench;

const QString kNetContest = QStringLiteral("CQ WPX");
// A short run: one minute at ten times the pace.
int gSpeedup = Sized(1, 10);
int gMinutes = Sized(10, 1);
ScriptedMessages* gMessages = nullptr;

// The system's monotonic clock (steady_clock is CLOCK_MONOTONIC): the same in every process.
std::int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int FreeBase(int count)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            continue;
        const int base = probe.serverPort();
        bool free = base + count < 65000;
        for (int n = 1; n <= count && free; ++n) {
            QTcpServer s;
            free = s.listen(QHostAddress::LocalHost, quint16(base + n));
        }
        if (free)
            return base;
    }
    return 0;
}

void WritePositionDefaults(int role, int position, int count, int base)
{
    TContestDefaults defaults;
    defaults.Call = defaults.Station = "DL1ABC";
    defaults.CqZone = "14";
    defaults.ItuZone = "28";
    defaults.Country = "Fed. Rep. of Germany";
    defaults.NetworkMode = role;
    defaults.SetPositionCount(count);
    defaults.SetPositionNumber(position);
    defaults.ServerAddress = "127.0.0.1";
    defaults.ListenAddress = "127.0.0.1";
    defaults.Save();
    TIniFile(SettingsFileName()).WriteInteger("Contesting", "NetworkPort", base);
}

std::unique_ptr<TContestForm> MakePosition(TContestConfig& config, int role, int position, int count, int base)
{
    WritePositionDefaults(role, position, count, base);
    TContestLinks links;
    links.ControlPanel = [](int) {};
    auto form = std::make_unique<TContestForm>(
        config, [](TContestForm& f) -> std::unique_ptr<IContestRules> { return std::make_unique<TSerialContestRules>(f, "CQ WPX"); },
        links);
    form->StartModule();
    if (!form->IsLogOpen())
        form->NewContestLog(ResolveInProgramDir("NetBench" + QString::number(position) + "_C8.db"));
    form->show();
    TEntryFrame& line = *form->ActiveEntry();
    line.BandBox()->setCurrentIndex(line.BandBox()->findText("20"));
    return form;
}

// What the operator types for a QSO: the call, three blanks to the exchange, the number, Enter.
QString TypedQso(const QString& call, int number) { return call + "   " + QString::number(number) + "\r"; }

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// How many of the times are over limitMs.
double CountOver(const std::vector<double>& ms, double limitMs)
{
    return double(std::count_if(ms.begin(), ms.end(), [limitMs](double m) { return m > limitMs; }));
}

void Distribution(benchmark::State& state, const std::string& name, const std::vector<double>& ms)
{
    state.counters[name + "_p50"] = Percentile(ms, 0.5);
    state.counters[name + "_p90"] = Percentile(ms, 0.9);
    state.counters[name + "_p99"] = Percentile(ms, 0.99);
    state.counters[name + "_max"] = Percentile(ms, 1.0);
}

// Runs the event loop until test holds, looking every 20 ms: the loop sleeps between events as the
// program's does.
bool WaitUntil(const std::function<bool()>& test, int timeoutMs)
{
    if (test())
        return true;
    QEventLoop loop;
    QTimer look;
    QElapsedTimer t;
    t.start();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (test() || t.elapsed() >= timeoutMs)
            loop.quit();
    });
    look.start(20);
    loop.exec();
    return test();
}

// --- A position as a program of its own ---------------------------------------------------------------

// Driven through its standard input: "LOG call number" (typed, answered "LOGGED call <ns of Enter>"),
// "AWAIT call" (answered "AWAITING", later "HAVE call <ns>" once the call is in the log), "LAMP",
// "COUNT", "QUIT". Answers are lines beginning "@@ ".
void Say(const QString& text) { std::cout << "@@ " << text.toStdString() << std::endl; }

int RunPosition(int argc, char** argv)
{
    const int role = qEnvironmentVariableIntValue("VEXTA_BENCH_ROLE");
    const int position = qEnvironmentVariableIntValue("VEXTA_BENCH_POSITION");
    const int count = qEnvironmentVariableIntValue("VEXTA_BENCH_COUNT");
    const int base = qEnvironmentVariableIntValue("VEXTA_BENCH_BASE");
    QApplication app(argc, argv);
    InitDataFolders();
    ScriptedMessages messages;
    SuppliedCountries().InstallAsProgramService();
    InstallSuppliedFile("Section.lst");
    TContestConfig config;
    auto form = MakePosition(config, role, position, count, base);
    TEntryFrame& line = *form->ActiveEntry();

    std::set<QString> awaited;
    // Stamped when the event loop has handled what arrived: the QSO is in the log then.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
        for (auto it = awaited.begin(); it != awaited.end();) {
            if (form->LogFrame().FindIndexEntry(ikCalls, *it) >= 0) {
                Say("HAVE " + *it + " " + QString::number(MonotonicNs()));
                it = awaited.erase(it);
            } else {
                ++it;
            }
        }
    });
    QEventLoop loop;
    auto run = [&](const QStringList& words) {
        const QString command = words.value(0);
        if (command == "LOG") {
            line.CallBox()->setFocus();
            const QString typed = TypedQso(words.value(1), words.value(2).toInt());
            for (QChar c : typed.chopped(1))
                PressKey(c);
            const std::int64_t enter = MonotonicNs();
            PressKey(u'\r');
            const bool stored = form->LogFrame().FindIndexEntry(ikCalls, words.value(1)) >= 0;
            Say((stored ? "LOGGED " : "REFUSED ") + words.value(1) + " " + QString::number(enter));
        } else if (command == "AWAIT") {
            awaited.insert(words.value(1));
            Say("AWAITING " + words.value(1));
        } else if (command == "LAMP") {
            TNetworkClient* client = form->NetworkClient();
            Say("LAMP " + QString::number(client ? int(client->Lamp()) : -1));
        } else if (command == "COUNT") {
            Say("COUNT " + QString::number(form->LogFrame().GetRecordCount()) + " " +
                QString::number(messages.Count()));
        } else if (command == "QUIT") {
            loop.quit();
        }
    };
    const test::TStdinCommands commands(loop, run);
    Say("READY");
    loop.exec();
    form->close();
    form.reset();
    return 0;
}

class TPositionProcess {
public:
    TPositionProcess(const QString& home, int role, int position, int count, int base)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VEXTA_HOME", home);
        env.insert("VEXTA_BENCH_ROLE", QString::number(role));
        env.insert("VEXTA_BENCH_POSITION", QString::number(position));
        env.insert("VEXTA_BENCH_COUNT", QString::number(count));
        env.insert("VEXTA_BENCH_BASE", QString::number(base));
        process_.setProcessEnvironment(env);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QCoreApplication::applicationFilePath(), {"--position"});
    }
    ~TPositionProcess()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        Send("QUIT");
        if (!process_.waitForFinished(10000))
            process_.kill();
        process_.waitForFinished(2000);
    }
    void Send(const QString& command)
    {
        process_.write(command.toLatin1() + "\n");
        process_.waitForBytesWritten(1000);
    }
    // The first answer that begins with word (empty after the timeout).
    QString Await(const QString& word, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (process_.canReadLine()) {
                const QString line = QString::fromLatin1(process_.readLine()).trimmed();
                if (line.startsWith("@@ " + word))
                    return line.mid(3);
            }
            process_.waitForReadyRead(20);
        }
        return {};
    }
    QString Ask(const QString& command, const QString& word)
    {
        Send(command);
        return Await(word);
    }

private:
    QProcess process_;
};

// --- Propagation ------------------------------------------------------------------------------------------

void BM_QsoPropagation(benchmark::State& state)
{
    constexpr int kCount = 4;
    const int base = FreeBase(kCount);
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    std::vector<std::unique_ptr<TPositionProcess>> positions;
    for (int n = 1; n <= kCount; ++n) {
        homes.push_back(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vexta-netbench-XXXXXX"));
        positions.push_back(std::make_unique<TPositionProcess>(
            homes.back()->path(), n == 1 ? TContestDefaults::nmMaster : TContestDefaults::nmSlave, n, kCount, base));
    }
    for (auto& p : positions)
        if (p->Await("READY", 30000).isEmpty()) {
            state.SkipWithError("a position did not start");
            return;
        }
    // Every slave's lamp lime: the master answers it.
    for (int n = 2; n <= kCount; ++n) {
        QDeadlineTimer deadline(20000);
        while (positions[size_t(n - 1)]->Ask("LAMP", "LAMP") != "LAMP 2" && !deadline.hasExpired())
            QThread::msleep(100);
        if (deadline.hasExpired()) {
            state.SkipWithError("a slave did not connect");
            return;
        }
    }
    std::vector<double> toMaster, toAll;
    int qso = 0;
    auto logOne = [&](bool timed) {
        const int logger = 2 + qso % (kCount - 1);
        const QString call = Call(qso);
        ++qso;
        for (int n = 1; n <= kCount; ++n)
            if (n != logger && positions[size_t(n - 1)]->Ask("AWAIT " + call, "AWAITING").isEmpty())
                return false;
        const QString logged = positions[size_t(logger - 1)]->Ask("LOG " + call + " " + QString::number(qso), "LOGGED");
        if (logged.isEmpty())
            return false;
        const std::int64_t enter = logged.section(u' ', 2, 2).toLongLong();
        double last = 0;
        for (int n = 1; n <= kCount; ++n) {
            if (n == logger)
                continue;
            const QString have = positions[size_t(n - 1)]->Await("HAVE " + call, 5000);
            if (have.isEmpty())
                return false;
            const double ms = double(have.section(u' ', 2, 2).toLongLong() - enter) / 1e6;
            if (n == 1 && timed)
                toMaster.push_back(ms);
            last = std::max(last, ms);
        }
        if (timed) {
            toAll.push_back(last);
            state.SetIterationTime(last / 1000.0);
        }
        // The acknowledgements settle before the next QSO.
        QThread::msleep(150);
        return true;
    };
    for (int warm = 0; warm < 3; ++warm)
        if (!logOne(false)) {
            state.SkipWithError("a QSO did not arrive");
            return;
        }
    for (auto _ : state)
        if (!logOne(true)) {
            state.SkipWithError("a QSO did not arrive");
            break;
        }
    // Every log holds every QSO once.
    for (auto& p : positions) {
        const QString count = p->Ask("COUNT", "COUNT");
        if (count.section(u' ', 1, 1).toInt() != qso || count.section(u' ', 2, 2).toInt() != 0)
            state.SkipWithError(("a position's log does not hold every QSO: " + count).toStdString().c_str());
    }
    Distribution(state, "master_ms", toMaster);
    Distribution(state, "all_ms", toAll);
    state.counters["over_100ms"] = CountOver(toAll, 100);
    state.counters["positions"] = kCount;
}
BENCHMARK(BM_QsoPropagation)->UseManualTime()->Iterations(Sized(300, 3))->Unit(benchmark::kMillisecond);

// QSO i of position 2, a second after the one before.
TContestData GeneratedQso(int i)
{
    TContestData d;
    ClearContestData(d);
    const QDateTime at = QDateTime(QDate(2024, 5, 25), QTime(0, 0), Qt::UTC).addSecs(i);
    d.Date = at.date();
    d.Time = at.time();
    d.Call = Call(i);
    d.Qso = i + 1;
    d.Band = bc20m;
    d.Mode = mdCW;
    d.Sent = d.Rcvd = "599";
    d.Points = 1;
    d.Field1 = QString::number(i + 1);
    d.Multiplier1 = d.Call.left(3);
    d.Sync = "2-" + QString::number(i);
    return d;
}

// --- The master's part of a QSO from another position -------------------------------------------------

// One ADD QSO applied by the master's window to a log that holds the ten minutes' 4,800 QSOs already:
// the row written durably, multipliers recounted, score and grid brought up to date.
void BM_ApplyNetworkQso(benchmark::State& state)
{
    const TOwnProgramFolder folder;
    TContestConfig config;
    auto master = MakePosition(config, TContestDefaults::nmNormal, 1, 1, FreeBase(1));
    auto line = [](int i) { return kNetContest + " ADD QSO " + ContestQsoText(GeneratedQso(i)); };
    const int kLogged = Sized(4800, 200);
    {
        TTableTransaction walk(master->LogFrame().Log());
        for (int i = 0; i < kLogged; ++i)
            master->ApplyNetworkQso(line(i).mid(kNetContest.size() + 9));
        walk.Commit();
    }
    int i = kLogged;
    for (auto _ : state) {
        if (!master->ApplyNetworkQso(line(i++).mid(kNetContest.size() + 9))) {
            state.SkipWithError("not applied");
            break;
        }
        QCoreApplication::processEvents();
    }
    if (master->LogFrame().GetRecordCount() != i)
        state.SkipWithError("a QSO is missing");
    master->close();
}
BENCHMARK(BM_ApplyNetworkQso)->Unit(benchmark::kMillisecond)->Iterations(Sized(300, 5));

// --- A peer that sends without waiting ----------------------------------------------------------------

// One peer on position 2's port sends all its lines at once, without waiting for their answers: 20,000
// distinct talk messages for position 3, which is not connected (each waits in its queue), or 9.4 MB of
// ADD QSO lines on a network of two. Timed: from the first byte until the last answer came back; counted:
// the answers, and how long the master's event loop was held meanwhile (the lateness of a 10 ms timer:
// the keys of the master's operator wait as long).
void RunBurst(benchmark::State& state, int count, int positions, const std::function<QString(int)>& line)
{
    const TOwnProgramFolder folder;
    TContestConfig config;
    const int base = FreeBase(positions);
    auto master = MakePosition(config, TContestDefaults::nmMaster, 1, positions, base);
    for (auto _ : state) {
        std::atomic<int> answers{0};
        std::atomic<std::int64_t> startNs{0}, lastNs{0};
        std::atomic<bool> over{false};
        std::atomic<qsizetype> sentBytes{0};
        QThread* peer = QThread::create([&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(base + 2));
            if (!socket.waitForConnected(5000)) {
                over = true;
                return;
            }
            QByteArray bytes;
            for (int i = 0; i < count; ++i)
                bytes += line(i).toUtf8() + "\n\r";
            sentBytes = bytes.size();
            startNs = MonotonicNs();
            socket.write(bytes);
            QByteArray buffer;
            QDeadlineTimer deadline(600000);
            while (answers < count && !deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
                if (socket.bytesToWrite() > 0)
                    socket.waitForBytesWritten(5);
                if (!socket.waitForReadyRead(5))
                    continue;
                buffer += socket.readAll();
                qsizetype from = 0;
                for (qsizetype cr = buffer.indexOf('\r'); cr >= 0; cr = buffer.indexOf('\r', from)) {
                    if (buffer.mid(from, cr - from).trimmed().startsWith("RX OK")) {
                        ++answers;
                        lastNs = MonotonicNs();
                    }
                    from = cr + 1;
                }
                buffer.remove(0, from);
            }
            over = true;
        });
        peer->start();
        std::vector<double> lateMs;
        QElapsedTimer since;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            lateMs.push_back(std::max(0.0, double(since.nsecsElapsed()) / 1e6 - 10.0));
            since.restart();
        });
        since.start();
        tick.start();
        WaitUntil([&] { return over.load(); }, 900000);
        tick.stop();
        peer->wait();
        delete peer;
        state.SetIterationTime(double(lastNs - startNs) / 1e9);
        state.counters["lines"] = count;
        state.counters["answers"] = double(answers.load());
        state.counters["megabytes"] = double(sentBytes) / 1e6;
        Distribution(state, "loop_late_ms", lateMs);
        if (answers < count) {
            state.SkipWithError("not every line was answered");
            break;
        }
    }
    master->close();
}

void BM_TalkBurst(benchmark::State& state)
{
    RunBurst(state, Sized(20000, 500), 3, [](int i) {
        return kNetContest + "TALKMSG<3*2*burst message " + QString::number(i) + ">";
    });
}
BENCHMARK(BM_TalkBurst)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_AddQsoBurst(benchmark::State& state)
{
    // VEXTA_BENCH_BURST_QSOS sends fewer, for a look at how the cost grows with the log.
    const int count = qEnvironmentVariableIntValue("VEXTA_BENCH_BURST_QSOS");
    RunBurst(state, count > 0 ? count : Sized(31000, 500), 2, [](int i) {
        TContestData d = GeneratedQso(i);
        d.Notes = QString(80, u'n');
        d.Country = QString(40, u'c');
        d.Multiplier2 = QString(40, u'm');
        d.UserInfo = QString(20, u'u');
        d.Operator = "DL1ABC";
        d.Field2 = QString(12, u'f');
        return kNetContest + " ADD QSO " + ContestQsoText(d);
    });
}
BENCHMARK(BM_AddQsoBurst)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// --- Eight positions ------------------------------------------------------------------------------------

// What the simulated positions share (all on their own thread): when each QSO left its position and its
// line; and how far they are, for the master's thread to see.
struct TSentQsos {
    std::map<QString, std::pair<std::int64_t, QString>> bySync;
    std::atomic<int> connected{0}, done{0}, received{0};
};

// A slave as the master sees one: the lines, the acknowledgements, the number it asks before a QSO.
class TSimulatedPosition : public QObject {
public:
    TSimulatedPosition(int position, int base, int qsos, int intervalMs, TSentQsos& sent)
        : position_(position), left_(qsos), interval_(intervalMs), sent_(sent)
    {
        connect(&socket_, &QTcpSocket::readyRead, this, [this] { Read(); });
        // As the program's own slave does.
        connect(&socket_, &QTcpSocket::connected, this, [this] {
            socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            ++sent_.connected;
        });
        socket_.connectToHost(QHostAddress::LocalHost, quint16(base + position));
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { AskNumber(); });
        radio_.setInterval(2500);
        connect(&radio_, &QTimer::timeout, this, [this] {
            Send(kNetContest + " RADIO*" + QString::number(position_) + "*14025.0*CW*1");
        });
    }
    bool Done() const { return left_ == 0; }
    void Close() { socket_.abort(); timer_.stop(); radio_.stop(); }
    const std::set<QString>& Received() const { return received_; }
    const std::vector<int>& Numbers() const { return numbers_; }
    const std::vector<double>& RelayMs() const { return relayMs_; }
    int Twice() const { return twice_; }
    int Changed() const { return changed_; }
    void Start()
    {
        radio_.start();
        clock_.start();
        timer_.start(int(NextAt(0)));
    }

private:
    // When QSO n is due, in ms from the start: in its own second, at a moment drawn for it, as an
    // operator logs when the QSO ends. (A QSO at the same moment of every second would meet the master's
    // keys at the same moment of theirs all run long, and a run would measure that one meeting.)
    qint64 NextAt(int n)
    {
        return qint64(n) * interval_ + qint64(std::uniform_int_distribution<int>(0, std::max(0, interval_ - 1))(moments_));
    }
    TContestData Qso(int number)
    {
        TContestData d;
        ClearContestData(d);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        d.Date = now.date();
        d.Time = QTime(now.time().hour(), now.time().minute(), now.time().second());
        d.Call = Call(position_ * 1000 + count_);
        d.Qso = number;
        d.Band = bc20m;
        d.Mode = mdCW;
        d.Sent = d.Rcvd = "599";
        d.Points = 1;
        d.Field1 = QString::number(number);
        d.Multiplier1 = d.Call.left(3);
        d.Sync = QString::number(position_) + "-" + QString::number(++count_);
        return d;
    }
    void Send(const QString& line)
    {
        if (socket_.state() == QAbstractSocket::ConnectedState) {
            socket_.write(line.toLatin1() + "\n\r");
            socket_.flush();
        }
    }
    void AskNumber()
    {
        if (left_ <= 0 || waiting_)
            return;
        waiting_ = true;
        Send(kNetContest + " GET QSO NUMBER<20>");
    }
    void Read()
    {
        QStringList lines;
        reader_.Feed(socket_.readAll(), lines);
        for (const QString& line : lines) {
            const TNetLine parsed = ParseNetworkLine(kNetContest, line);
            QString value;
            NetworkValue(parsed.Rest, value);
            if (parsed.Command == TNetCommand::LastQsoNumber && waiting_ && !inFlight_) {
                const int n = value.toInt() + 1;
                numbers_.push_back(n);
                const TContestData d = Qso(n);
                const QString add = kNetContest + " ADD QSO " + ContestQsoText(d);
                sent_.bySync[d.Sync] = {MonotonicNs(), add};
                inFlight_ = true;
                Send(add);
            } else if (parsed.Command == TNetCommand::RxOk && inFlight_) {
                inFlight_ = waiting_ = false;
                // The next QSO on the schedule: one in each interval from the start.
                if (--left_ > 0)
                    timer_.start(int(std::max<qint64>(0, NextAt(count_) - clock_.elapsed())));
                else
                    ++sent_.done;
            } else if (parsed.Command == TNetCommand::AddQso) {
                TContestData d;
                ClearContestData(d);
                if (ParseNetworkQso(d, parsed.Rest)) {
                    if (!received_.insert(d.Sync).second)
                        ++twice_;
                    else
                        ++sent_.received;
                    if (auto it = sent_.bySync.find(d.Sync); it != sent_.bySync.end()) {
                        relayMs_.push_back(double(MonotonicNs() - it->second.first) / 1e6);
                        changed_ += it->second.second != line;
                    }
                }
                Send(kNetContest + " ADDED");
            } else if (parsed.Command == TNetCommand::TalkMsg || parsed.Command == TNetCommand::Spot) {
                Send(kNetContest + "ADDED");
            }
        }
    }

    int position_, left_, interval_, count_ = 0;
    TSentQsos& sent_;
    bool waiting_ = false, inFlight_ = false;
    QTcpSocket socket_;
    TNetworkLineReader reader_;
    QTimer timer_, radio_;
    QElapsedTimer clock_;
    std::set<QString> received_;
    std::vector<int> numbers_;
    std::vector<double> relayMs_;
    int twice_ = 0, changed_ = 0;
    std::mt19937 moments_{std::mt19937::result_type(position_)};
};

// The simulated positions on a thread of their own, as other computers would be: their work never
// takes the master's thread. Their results are read once the thread has ended.
class TPeerThread : public QThread {
public:
    TPeerThread(int count, int base, int qsos, int intervalMs)
        : count_(count), base_(base), qsos_(qsos), interval_(intervalMs)
    {
    }
    TSentQsos Sent;
    std::vector<std::unique_ptr<TSimulatedPosition>> Positions;
    std::atomic<bool> Ready{false};  // the positions are made (and Go may be called)
    // Starts the positions' QSOs (from the master's thread, once the master has them all).
    void Go()
    {
        QMetaObject::invokeMethod(context_, [this] {
            for (auto& p : Positions)
                p->Start();
        });
    }

protected:
    void run() override
    {
        QObject context;
        for (int p = 2; p <= count_; ++p)
            Positions.push_back(std::make_unique<TSimulatedPosition>(p, base_, qsos_, interval_, Sent));
        context_ = &context;
        Ready = true;
        exec();
        // The sockets close on their own thread; what they gathered stays.
        for (auto& p : Positions)
            p->Close();
    }

private:
    int count_, base_, qsos_, interval_;
    QObject* context_ = nullptr;
};

// A key from the keyboard, posted from another thread at the moment it is pressed.
const QEvent::Type kTypedKey = QEvent::Type(QEvent::registerEventType());

// With VEXTA_BENCH_SLOW_KEYS set, each key over 5 ms is followed on the error output by what the
// master's event loop did meanwhile: every event that took over 0.3 ms, from 2 ms before the key's
// posting on (its start after the posting and its length in ms, its type and receiver, a paint's
// rectangle and the widget's parents). Paints are listed inside the window's update that makes them.
// An event of the loop's own that takes over 16 ms is told when it ends, whether a key waited or not,
// and so is each turn of the 10 ms timer that came over 16 ms late: the count of the loop's events since
// the turn before and their time in all, then the events over 0.3 ms among them. An event's text is
// made only for the events that are kept, so the trace costs the loop little.
class TTracingApplication : public QApplication {
public:
    using QApplication::QApplication;
    static inline bool On = false;

    bool notify(QObject* receiver, QEvent* e) override
    {
        if (!On || (depth_ > 0 && e->type() != QEvent::Paint)) {
            ++depth_;
            const bool handled = QApplication::notify(receiver, e);
            --depth_;
            return handled;
        }
        const std::int64_t start = MonotonicNs();
        const QPointer<QObject> alive(receiver);
        const QEvent::Type type = e->type();
        ++depth_;
        const bool handled = QApplication::notify(receiver, e);
        --depth_;
        const std::int64_t end = MonotonicNs();
        if (depth_ == 0) {
            ++turnEvents_;
            turnEventNs_ += end - start;
        }
        if (end - start <= 300000)
            return handled;
        QString what = QString::number(int(type));
        if (alive) {
            what += QString(" ") + receiver->metaObject()->className() + " " + receiver->objectName();
            if (type == QEvent::Paint) {
                const QRect r = static_cast<QPaintEvent*>(e)->rect();
                what += QString(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                for (QObject* p = receiver->parent(); p; p = p->parent())
                    what += QString(" < ") + p->metaObject()->className() + " " + p->objectName();
            }
        }
        events_.push_back({start, end, what});
        // An event that holds the loop past a frame is told at once, keys waiting or not.
        if (end - start > 16000000 && depth_ == 0)
            std::cerr << "event of " << double(end - start) / 1e6 << " ms: " << what.toStdString() << "\n";
        return handled;
    }
    static void Report(std::int64_t postedAt, std::int64_t now)
    {
        if (now - postedAt > 5000000) {
            std::ostringstream text;
            text << "key of " << double(now - postedAt) / 1e6 << " ms:\n";
            List(text, postedAt - 2000000, postedAt);
            std::cerr << text.str();
        }
        // A key comes every 70 ms: what went before the last seconds is of no key's concern.
        if (events_.size() > 4000)
            events_.erase(events_.begin(), events_.end() - 400);
    }
    // At each turn of the 10 ms timer: lateMs is how late it came, lastTurn when the turn before came.
    static void Turned(double lateMs, std::int64_t lastTurn, double atS)
    {
        if (lateMs > 16) {
            std::ostringstream text;
            text << "loop " << lateMs << " ms late at " << atS << " s: " << turnEvents_ << " events took "
                 << double(turnEventNs_) / 1e6 << " ms in all since the turn before, over 0.3 ms:\n";
            List(text, lastTurn, lastTurn);
            std::cerr << text.str();
        }
        turnEvents_ = 0;
        turnEventNs_ = 0;
    }

private:
    // Each event kept that ended after from, its start and length in ms from zero.
    static void List(std::ostringstream& text, std::int64_t from, std::int64_t zero)
    {
        for (const TEvent& event : events_)
            if (event.End > from)
                text << "  " << double(event.Start - zero) / 1e6 << " +" << double(event.End - event.Start) / 1e6 << " "
                     << event.What.toStdString() << "\n";
    }

    struct TEvent {
        std::int64_t Start, End;
        QString What;
    };
    static inline std::vector<TEvent> events_;
    static inline int turnEvents_ = 0;
    static inline std::int64_t turnEventNs_ = 0;
    int depth_ = 0;
};

struct TTypedKey : QEvent {
    TTypedKey(QChar c, std::int64_t at) : QEvent(kTypedKey), Key(c), PostedAt(at) {}
    QChar Key;
    std::int64_t PostedAt;
};

// The master's operator: presses each key, then stamps once the key and what it started (a search on
// the next pass of the event loop) are handled.
class TOperator : public QObject {
public:
    std::vector<double> KeyMs, HandleMs, EnterMs;
    bool event(QEvent* e) override
    {
        if (e->type() != kTypedKey)
            return QObject::event(e);
        const auto* key = static_cast<TTypedKey*>(e);
        const std::int64_t start = MonotonicNs();
        PressKey(key->Key);
        const std::int64_t handled = MonotonicNs();
        if (key->Key == u'\r') {
            EnterMs.push_back(double(handled - key->PostedAt) / 1e6);
            return true;
        }
        HandleMs.push_back(double(handled - start) / 1e6);
        QTimer::singleShot(0, this, [this, at = key->PostedAt] {
            const std::int64_t now = MonotonicNs();
            KeyMs.push_back(double(now - at) / 1e6);
            if (TTracingApplication::On)
                TTracingApplication::Report(at, now);
        });
        return true;
    }
};

// Where the master's thread is when a signal reaches it: its frames, and when the handler ran (a
// thread the machine does not run takes its signal only when it runs again).
struct TThreadSample {
    std::atomic<std::int64_t> RanNs{0};
    std::atomic<int> Count{0};
    void* Frames[48] = {};
};
TThreadSample gSample;
const int kSampleSignal = SIGRTMIN + 3;

void TakeSample(int)
{
    const int count = ::backtrace(gSample.Frames, 48);
    gSample.RanNs = MonotonicNs();
    gSample.Count = count;
}

// A frame as "module+offset function" (addr2line -f -C -e module offset names a function of this program).
std::string FrameText(void* frame)
{
    Dl_info info{};
    if (::dladdr(frame, &info) == 0 || !info.dli_fname)
        return "?";
    const char* module = std::strrchr(info.dli_fname, '/');
    char offset[32];
    std::snprintf(offset, sizeof offset, "+0x%lx",
                  static_cast<unsigned long>(static_cast<char*>(frame) - static_cast<char*>(info.dli_fbase)));
    return std::string(module ? module + 1 : info.dli_fname) + offset + " " + (info.dli_sname ? info.dli_sname : "");
}

// A thread that only sleeps a millisecond again and again: how late it wakes is the machine's own
// hold-up (another program, the host of a virtual machine), which can hold the master's thread as much.
// It also looks at the master's thread while its loop is held over 12 ms: its state (running, sleeping,
// waiting for the disk), the system call it is in and where the kernel holds it, and its time on a CPU
// and waiting for one meanwhile; each such hold, and each sleep that woke over 16 ms late, is told on
// the error output. With sample set (VEXTA_BENCH_SLOW_KEYS), a signal at 12 ms into a hold takes the
// frames of the master's thread: what it runs, or, when the handler runs only once the hold is over, that
// the machine did not run the thread meanwhile.
class TLoopWatch {
public:
    explicit TLoopWatch(bool sample) : sample_(sample), thread_(::gettid()), startNs_(MonotonicNs())
    {
        if (sample_) {
            void* warm[2];
            ::backtrace(warm, 2);  // loads what backtrace needs before a handler calls it
            struct sigaction action {};
            action.sa_handler = &TakeSample;
            action.sa_flags = SA_RESTART;
            sigemptyset(&action.sa_mask);
            ::sigaction(kSampleSignal, &action, nullptr);
        }
        watch_ = std::thread([this] { Run(); });
    }
    ~TLoopWatch() { Stop(); }
    void Stop()
    {
        stop_ = true;
        if (watch_.joinable())
            watch_.join();
    }
    // On the master's thread at each turn of its 10 ms timer.
    void Turned() { lastTurnNs_ = MonotonicNs(); }
    // After Stop: how late each millisecond's sleep woke.
    const std::vector<double>& LateMs() const { return lateMs_; }

private:
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
    // "R" (running), or the state, the system call's number and where the kernel holds the thread:
    // "S call 7 in do_sys_poll", "D call 1 in folio_wait_bit" and so on.
    QString Look() const
    {
        const QString task = QString("/proc/self/task/%1/").arg(thread_);
        const QByteArray stat = Read(task + "stat");
        const int close = stat.lastIndexOf(')');
        const QString state = close > 0 ? QString(stat.mid(close + 2, 1)) : QString("?");
        if (state == "R")
            return state;
        const QByteArray call = Read(task + "syscall").split(' ').value(0);
        return state + " call " + QString(call) + " in " + QString(Read(task + "wchan"));
    }
    // The master's thread's time on a CPU and waiting for one so far, in ns.
    std::pair<std::int64_t, std::int64_t> CpuTimes() const
    {
        const QList<QByteArray> times = Read(QString("/proc/self/task/%1/schedstat").arg(thread_)).split(' ');
        return {times.value(0).toLongLong(), times.value(1).toLongLong()};
    }
    void Run()
    {
        std::map<QString, int> held;  // what the master's thread was seen doing while its loop was held
        std::int64_t heldSince = 0;
        std::pair<std::int64_t, std::int64_t> cpuBefore;
        std::int64_t sentNs = 0;
        while (!stop_) {
            const std::int64_t before = MonotonicNs();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::int64_t after = MonotonicNs();
            lateMs_.push_back(std::max(0.0, double(after - before) / 1e6 - 1.0));
            if (lateMs_.back() > 16)
                std::cerr << "machine: a 1 ms sleep woke " << lateMs_.back() << " ms late at "
                          << double(before - startNs_) / 1e9 << " s\n";
            const std::int64_t turn = lastTurnNs_;
            if (turn > 0 && after - turn > 22000000) {  // 12 ms late
                if (held.empty()) {
                    heldSince = turn;
                    cpuBefore = CpuTimes();
                    if (sample_) {
                        gSample.Count = 0;
                        gSample.RanNs = 0;
                        sentNs = MonotonicNs();
                        ::syscall(SYS_tgkill, ::getpid(), thread_, kSampleSignal);
                    }
                }
                ++held[Look()];
            } else if (!held.empty()) {
                const auto cpu = CpuTimes();
                std::ostringstream text;
                text << "loop held " << double(turn - heldSince) / 1e6 - 10 << " ms late from "
                     << double(heldSince - startNs_) / 1e9 << " s; its thread on a CPU "
                     << double(cpu.first - cpuBefore.first) / 1e6 << " ms, waiting for one "
                     << double(cpu.second - cpuBefore.second) / 1e6 << " ms (from 12 ms on), seen:";
                for (const auto& [what, times] : held)
                    text << " [" << what.toStdString() << "] x" << times;
                text << "\n";
                held.clear();
                if (sample_) {
                    for (int wait = 0; wait < 100 && gSample.Count == 0; ++wait)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    const std::int64_t ran = gSample.RanNs;
                    text << "  its signal, sent " << double(sentNs - heldSince) / 1e6 - 10 << " ms late, ";
                    if (gSample.Count == 0)
                        text << "was not taken within 100 ms of the hold's end\n";
                    else
                        text << "was taken " << double(ran - sentNs) / 1e6 << " ms after ("
                             << (ran < turn ? "within" : "after") << " the hold), in:\n";
                    for (int i = 0; i < gSample.Count; ++i)
                        text << "    " << FrameText(gSample.Frames[i]) << "\n";
                }
                std::cerr << text.str();
            }
        }
    }

    const bool sample_;
    const pid_t thread_;
    const std::int64_t startNs_;
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> lastTurnNs_{0};
    std::vector<double> lateMs_;
    std::thread watch_;
};

void BM_EightPositions(benchmark::State& state)
{
    constexpr int kPositions = 8;
    const int qsos = 60 * gMinutes;  // one a second for ten minutes
    const int interval = std::max(1, 1000 / gSpeedup);
    for (auto _ : state) {
        // Its own settings and logs: a log another case left would be opened as the contest's last.
        const TOwnProgramFolder folder;
        const int base = FreeBase(kPositions);
        TContestConfig config;
        auto master = MakePosition(config, TContestDefaults::nmMaster, 1, kPositions, base);
        TPeerThread peers(kPositions, base, qsos, interval);
        peers.start();
        WaitUntil([&] {
            for (int p = 2; p <= kPositions; ++p)
                if (!master->NetworkMaster()->Server(p)->HasClient())
                    return false;
            return peers.Ready && peers.Sent.connected == kPositions - 1;
        }, 5000);
        peers.Go();

        // The master's operator: a QSO a second, keys 70 ms apart (and up to 20 ms late, so they fall at
        // any moment of the network's work).
        TOperator op;
        const int boxesBefore = gMessages->Count();
        master->activateWindow();
        master->ActiveEntry()->CallBox()->setFocus();
        std::atomic<bool> stop{false};
        std::thread keyboard([&] {
            std::mt19937 random(35);
            std::uniform_int_distribution<int> late(0, 20);
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < qsos && !stop; ++k) {
                const QString typed = TypedQso(Call(1000 + k), k % 900 + 1);
                for (int j = 0; j < typed.size() && !stop; ++j) {
                    std::this_thread::sleep_until(start + std::chrono::milliseconds(k * interval + (j * 70 + late(random)) / gSpeedup));
                    QCoreApplication::postEvent(&op, new TTypedKey(typed[j], MonotonicNs()));
                }
            }
        });
        std::vector<double> lateMs;
        QElapsedTimer since;
        QTimer tick;
        tick.setInterval(10);
        QElapsedTimer run;
        TLoopWatch watch(TTracingApplication::On);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            watch.Turned();
            if (since.isValid()) {
                lateMs.push_back(std::max(0.0, double(since.nsecsElapsed()) / 1e6 - 10.0));
                if (TTracingApplication::On)
                    TTracingApplication::Turned(lateMs.back(), MonotonicNs() - since.nsecsElapsed(),
                                                double(run.elapsed()) / 1000);
            }
            since.start();
        });
        tick.start();
        run.start();
        const int expected = kPositions * qsos;
        WaitUntil([&] { return op.EnterMs.size() == size_t(qsos) && peers.Sent.done == kPositions - 1; },
                  qsos * interval * 3 + 60000);
        // The last relayed lines: each position has every other's QSOs.
        WaitUntil([&] { return peers.Sent.received >= (kPositions - 1) * (expected - qsos); }, 30000);
        state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
        stop = true;
        keyboard.join();
        tick.stop();
        watch.Stop();
        peers.quit();
        peers.wait();
        QCoreApplication::processEvents();
        const TSentQsos& sent = peers.Sent;
        const auto& positions = peers.Positions;

        // The master's log: every QSO once, no number twice.
        TContestLogFrame& log = master->LogFrame();
        std::set<QString> syncs;
        std::map<int, int> used;
        int twice = 0, own = 0;
        for (int row = 0; row < log.GetQsoCount(); ++row) {
            const QString sync = log.Index().Entry(ikSyncs, row);
            syncs.insert(sync);
            own += sync.startsWith("1-");
        }
        for (int k = 1; k <= log.GetRecordCount(); ++k) {
            TContestData d;
            if (log.ReadContestRecord(k, d))
                twice += ++used[d.Qso] == 2;
        }
        int lostFromSlaves = 0;
        for (const auto& [sync, what] : sent.bySync)
            lostFromSlaves += syncs.count(sync) == 0;
        int missing = 0, relayedTwice = 0, changed = 0;
        std::vector<double> relayMs;
        for (auto& p : positions) {
            missing += expected - qsos - int(p->Received().size());
            relayedTwice += p->Twice();
            changed += p->Changed();
            relayMs.insert(relayMs.end(), p->RelayMs().begin(), p->RelayMs().end());
        }
        state.counters["qsos_expected"] = expected;
        state.counters["qsos_in_master"] = double(log.GetRecordCount());
        if (log.GetRecordCount() != expected || int(syncs.size()) != expected || twice > 0)
            state.SkipWithError("the master's log does not hold every QSO once, each with a number of its own");
        state.counters["distinct_syncs"] = double(syncs.size());
        state.counters["master_own_qsos"] = own;
        state.counters["slave_qsos_lost"] = lostFromSlaves;
        state.counters["serials_twice"] = twice;
        state.counters["relayed_missing"] = missing;
        state.counters["relayed_twice"] = relayedTwice;
        state.counters["relayed_changed"] = changed;
        state.counters["message_boxes"] = double(gMessages->Count() - boxesBefore);
        Distribution(state, "key_ms", op.KeyMs);
        Distribution(state, "key_handling_ms", op.HandleMs);
        Distribution(state, "enter_ms", op.EnterMs);
        std::vector<double> everyKey = op.KeyMs;
        everyKey.insert(everyKey.end(), op.EnterMs.begin(), op.EnterMs.end());
        Distribution(state, "every_key_ms", everyKey);
        Distribution(state, "loop_late_ms", lateMs);
        Distribution(state, "machine_late_ms", watch.LateMs());
        Distribution(state, "relay_ms", relayMs);
        state.counters["keys_over_5ms"] = CountOver(op.KeyMs, 5);
        state.counters["every_key_over_5ms"] = CountOver(everyKey, 5);
        state.counters["loop_late_over_16ms"] = CountOver(lateMs, 16);
        state.counters["machine_late_over_16ms"] = CountOver(watch.LateMs(), 16);
        state.counters["keys"] = double(op.KeyMs.size());
        state.counters["speedup"] = gSpeedup;
        master->close();
    }
}
BENCHMARK(BM_EightPositions)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && QByteArray(argv[1]) == "--position")
        return RunPosition(argc, argv);
    QTemporaryDir home(QDir::tempPath() + "/vexta-bench-XXXXXX");
    qputenv("VEXTA_HOME", home.path().toUtf8());
    for (int i = 1; i < argc; ++i)
        if (QString(argv[i]).startsWith("--speedup="))
            gSpeedup = std::max(1, QString(argv[i]).mid(10).toInt());
        else if (QString(argv[i]).startsWith("--minutes="))
            gMinutes = std::max(1, QString(argv[i]).mid(10).toInt());
    TTracingApplication app(argc, argv);
    TTracingApplication::On = qEnvironmentVariableIsSet("VEXTA_BENCH_SLOW_KEYS");
    vexta::InitDataFolders();
    vexta::ScriptedMessages messages;
    gMessages = &messages;
    SuppliedCountries().InstallAsProgramService();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
