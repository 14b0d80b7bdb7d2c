// The contest network on loopback: the real contest window as master (offscreen) with positions
// simulated in this process, each a socket speaking the network's lines as a slave does.
//
// Propagation: a QSO sent by one position until the master acknowledged it (it is in the master's log)
// and until another position received it.
// Load: eight positions each logging one QSO a second (time compressed by --speedup, default 10: ten
// minutes' worth in one), each asking the master for its QSO number first. Counted: QSOs in the master's
// log, QSOs each position received, serial numbers used twice; timed: the master's key path (a key
// press and release in the call box with its whole handling) and how late the master's event loop ran.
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

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using namespace vexta;
using namespace vexta::bench;

const QString kNetContest = QStringLiteral("CQ WPX");
int gSpeedup = 10;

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

std::unique_ptr<TContestForm> MakeMaster(TContestConfig& config, int positions, int base)
{
    TContestDefaults defaults;
    defaults.Call = defaults.Station = "DL1ABC";
    defaults.CqZone = "14";
    defaults.ItuZone = "28";
    defaults.Country = "Fed. Rep. of Germany";
    defaults.NetworkMode = TContestDefaults::nmMaster;
    defaults.SetPositionCount(positions);
    defaults.SetPositionNumber(1);
    defaults.ListenAddress = "127.0.0.1";
    defaults.Save();
    TIniFile(SettingsFileName()).WriteInteger("Contesting", "NetworkPort", base);
    TContestLinks links;
    links.ControlPanel = [](int) {};
    auto form = std::make_unique<TContestForm>(
        config, [](TContestForm& f) -> std::unique_ptr<IContestRules> { return std::make_unique<TSerialContestRules>(f, "CQ WPX"); },
        links);
    form->StartModule();
    static int logs = 0;
    form->NewContestLog(ResolveInProgramDir("NetBench" + QString::number(++logs) + "_C8.db"));
    form->show();
    TEntryFrame& line = *form->ActiveEntry();
    line.BandBox()->setCurrentIndex(line.BandBox()->findText("20"));
    return form;
}

// A slave as the master sees one: the lines, the acknowledgements, the number it asks before a QSO.
class TSimulatedPosition : public QObject {
public:
    TSimulatedPosition(int position, int base, int qsos, int intervalMs)
        : position_(position), left_(qsos), interval_(intervalMs)
    {
        connect(&socket_, &QTcpSocket::readyRead, this, [this] { Read(); });
        socket_.connectToHost(QHostAddress::LocalHost, quint16(base + position));
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] { AskNumber(); });
        radio_.setInterval(2500);
        connect(&radio_, &QTimer::timeout, this, [this] {
            Send(kNetContest + " RADIO*" + QString::number(position_) + "*14025.0*CW*1");
        });
    }
    bool Done() const { return left_ == 0 && !waiting_; }
    const std::set<QString>& Received() const { return received_; }
    const std::vector<int>& Numbers() const { return numbers_; }
    const std::vector<double>& AckTimes() const { return ackMs_; }
    int Duplicates() const { return duplicates_; }
    // One QSO now, without asking a number (the propagation figure).
    QString SendQso(int number)
    {
        const QString line = kNetContest + " ADD QSO " + ContestQsoText(Qso(number));
        sentAt_.start();
        waiting_ = true;
        Send(line);
        return sync_;
    }
    void Start()
    {
        radio_.start();
        timer_.start(position_ * 7 % std::max(1, interval_));
    }
    std::function<void(const QString& sync)> OnAddQso;

private:
    TContestData Qso(int number)
    {
        TContestData d;
        ClearContestData(d);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        d.Date = now.date();
        d.Time = QTime(now.time().hour(), now.time().minute(), now.time().second());
        d.Call = Call(position_ * 100000 + count_);
        d.Qso = number;
        d.Band = bc20m;
        d.Mode = mdCW;
        d.Sent = d.Rcvd = "599";
        d.Points = 1;
        d.Field1 = QString::number(number);
        d.Multiplier1 = d.Call.left(3);
        sync_ = QString::number(position_) + "-" + QString::number(++count_);
        d.Sync = sync_;
        return d;
    }
    void Send(const QString& line)
    {
        if (socket_.state() == QAbstractSocket::ConnectedState)
            socket_.write(line.toLatin1() + "\n\r");
    }
    void AskNumber()
    {
        if (left_ <= 0)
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
            if (parsed.Command == TNetCommand::LastQsoNumber && left_ > 0) {
                const int n = value.toInt() + 1;
                numbers_.push_back(n);
                SendQso(n);
            } else if (parsed.Command == TNetCommand::RxOk && waiting_) {
                ackMs_.push_back(sentAt_.nsecsElapsed() / 1e6);
                waiting_ = false;
                if (left_ > 0 && --left_ > 0)
                    timer_.start(interval_);
            } else if (parsed.Command == TNetCommand::AddQso) {
                TContestData d;
                ClearContestData(d);
                if (ParseNetworkQso(d, line)) {
                    if (!received_.insert(d.Sync).second)
                        ++duplicates_;
                    if (OnAddQso)
                        OnAddQso(d.Sync);
                }
                Send(kNetContest + " ADDED");
            } else if (parsed.Command == TNetCommand::TalkMsg || parsed.Command == TNetCommand::Spot) {
                Send(kNetContest + "ADDED");
            }
        }
    }

    int position_, left_, interval_, count_ = 0;
    bool waiting_ = false;
    QTcpSocket socket_;
    TNetworkLineReader reader_;
    QTimer timer_, radio_;
    QElapsedTimer sentAt_;
    QString sync_;
    std::set<QString> received_;
    std::vector<int> numbers_;
    std::vector<double> ackMs_;
    int duplicates_ = 0;
};

bool WaitUntil(const std::function<bool()>& test, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!test() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return test();
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// --- Propagation ----------------------------------------------------------------------------------------

void BM_QsoPropagation(benchmark::State& state)
{
    const int base = FreeBase(3);
    TContestConfig config;
    auto master = MakeMaster(config, 3, base);
    TSimulatedPosition two(2, base, 0, 1000), three(3, base, 0, 1000);
    QElapsedTimer clock;
    QString awaited;
    double reachedOther = 0;
    three.OnAddQso = [&](const QString& sync) {
        if (sync == awaited)
            reachedOther = clock.nsecsElapsed() / 1e6;
    };
    WaitUntil([&] { return master->NetworkMaster()->Server(2)->HasClient() && master->NetworkMaster()->Server(3)->HasClient(); }, 5000);
    std::vector<double> toMaster, toOther;
    int n = 0;
    for (auto _ : state) {
        reachedOther = 0;
        clock.start();
        awaited = two.SendQso(++n);
        const bool ok = WaitUntil([&] { return reachedOther > 0 && two.AckTimes().size() == size_t(n); }, 5000);
        if (!ok) {
            state.SkipWithError("a QSO did not arrive");
            break;
        }
        toMaster.push_back(two.AckTimes().back());
        toOther.push_back(reachedOther);
        state.SetIterationTime(reachedOther / 1000.0);
    }
    state.counters["master_ms_p50"] = Percentile(toMaster, 0.5);
    state.counters["master_ms_max"] = Percentile(toMaster, 1.0);
    state.counters["other_ms_p50"] = Percentile(toOther, 0.5);
    state.counters["other_ms_max"] = Percentile(toOther, 1.0);
    master->close();
}
BENCHMARK(BM_QsoPropagation)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// --- Eight positions ------------------------------------------------------------------------------------

void BM_EightPositions(benchmark::State& state)
{
    constexpr int kPositions = 8;
    const int qsos = 600;  // one a second for ten minutes
    const int interval = std::max(1, 1000 / gSpeedup);
    for (auto _ : state) {
        const int base = FreeBase(kPositions + 1);
        TContestConfig config;
        auto master = MakeMaster(config, kPositions + 1, base);
        std::vector<std::unique_ptr<TSimulatedPosition>> positions;
        for (int p = 2; p <= kPositions + 1; ++p)
            positions.push_back(std::make_unique<TSimulatedPosition>(p, base, qsos, interval));
        WaitUntil([&] {
            for (int p = 2; p <= kPositions + 1; ++p)
                if (!master->NetworkMaster()->Server(p)->HasClient())
                    return false;
            return true;
        }, 5000);
        for (auto& p : positions)
            p->Start();

        // The master's key path: a key press and release in the call box, every 100 ms, with a marker
        // event behind them; and how late its 10 ms timer fires.
        QLineEdit* call = master->ActiveEntry()->CallBox();
        call->setFocus();
        std::vector<double> keyMs, lateMs;
        QElapsedTimer keyClock;
        struct TMarker : QObject {
            std::function<void()> seen;
            bool event(QEvent* e) override
            {
                if (e->type() == QEvent::User) {
                    seen();
                    return true;
                }
                return QObject::event(e);
            }
        } marker;
        marker.seen = [&] { keyMs.push_back(keyClock.nsecsElapsed() / 1e6); };
        int typed = 0;
        QTimer keys;
        keys.setInterval(100);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            const Qt::Key key = typed++ % 8 == 7 ? Qt::Key_Backspace : Qt::Key(Qt::Key_A + typed % 26);
            const QString text = key == Qt::Key_Backspace ? QString() : QString(QChar('A' + typed % 26));
            if (call->text().size() > 6)
                call->clear();
            keyClock.start();
            QCoreApplication::postEvent(call, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(call, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(&marker, new QEvent(QEvent::User));
        });
        QElapsedTimer since;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (since.isValid())
                lateMs.push_back(std::max(0.0, since.nsecsElapsed() / 1e6 - 10.0));
            since.start();
        });
        keys.start();
        tick.start();
        QElapsedTimer run;
        run.start();
        WaitUntil([&] {
            return std::all_of(positions.begin(), positions.end(), [](const auto& p) { return p->Done(); });
        }, qsos * interval * 3 + 60000);
        // The last relayed lines.
        WaitUntil([&] {
            return std::all_of(positions.begin(), positions.end(),
                               [&](const auto& p) { return p->Received().size() >= size_t((kPositions - 1) * qsos); });
        }, 30000);
        state.SetIterationTime(run.nsecsElapsed() / 1e9);
        keys.stop();
        tick.stop();

        const int expected = kPositions * qsos;
        std::set<QString> syncs(master->LogFrame().GetIndexLists()[ikSyncs].begin(),
                                master->LogFrame().GetIndexLists()[ikSyncs].end());
        std::map<int, int> used;
        int twice = 0, duplicates = 0, missing = 0;
        for (auto& p : positions) {
            for (int n : p->Numbers())
                twice += ++used[n] == 2;
            duplicates += p->Duplicates();
            missing += (kPositions - 1) * qsos - int(p->Received().size());
        }
        state.counters["qsos_in_master"] = double(master->LogFrame().GetRecordCount());
        state.counters["qsos_expected"] = expected;
        state.counters["distinct_syncs"] = double(syncs.size());
        state.counters["relayed_missing"] = missing;
        state.counters["relayed_twice"] = duplicates;
        state.counters["serials_twice"] = twice;
        state.counters["key_ms_p50"] = Percentile(keyMs, 0.5);
        state.counters["key_ms_p99"] = Percentile(keyMs, 0.99);
        state.counters["key_ms_max"] = Percentile(keyMs, 1.0);
        state.counters["loop_late_ms_p99"] = Percentile(lateMs, 0.99);
        state.counters["loop_late_ms_max"] = Percentile(lateMs, 1.0);
        state.counters["speedup"] = gSpeedup;
        positions.clear();
        master->close();
    }
}
BENCHMARK(BM_EightPositions)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/vexta-bench-XXXXXX");
    qputenv("VEXTA_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i)
        if (QString(argv[i]).startsWith("--speedup="))
            gSpeedup = std::max(1, QString(argv[i]).mid(10).toInt());
    QApplication app(argc, argv);
    vexta::InitDataFolders();
    vexta::ScriptedMessages messages;
    SuppliedCountries().InstallAsProgramService();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
