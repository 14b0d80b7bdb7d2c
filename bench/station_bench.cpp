// Station control figures: how soon a radio report reaches the logbook, band map and contest window after
// its frame completes (the links run on their real 250 ms timer), and what polling two radios costs in
// CPU over 60 s, against Kenwood radios simulated on pseudo-terminals in this process.
#include "bench/BenchSupport.h"
#include "core/AppState.h"
#include "core/ContestLinks.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "station/PortRegistry.h"
#include "station/RadioHub.h"
#include "station/RadioLink.h"
#include "station/RadioSettings.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace vexta::bench {
namespace {

// A Kenwood radio on a pseudo-terminal that answers every "IF;" at once; Stamp() is when its last reply
// was written in full.
class TSimRadio {
public:
    explicit TSimRadio(int com)
    {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0)
            std::abort();
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        PortRegistry().SetDevicePath(com, QString::fromLocal8Bit(name));
        notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            char chunk[512];
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            if (n <= 0)
                return;
            pending_.append(chunk, n);
            while (pending_.contains("IF;")) {
                pending_.remove(0, pending_.indexOf("IF;") + 3);
                const QByteArray reply = "IF000" + QByteArray::number(14000000 + ++count_ * 10) +
                                         QByteArray(16, '0') + "20" + QByteArray(6, '0') + ";";
                if (::write(master_, reply.constData(), size_t(reply.size())) == reply.size())
                    stamp_.start();
            }
        });
    }
    ~TSimRadio()
    {
        notifier_.reset();
        ::close(slave_);
        ::close(master_);
    }
    const QElapsedTimer& Stamp() const { return stamp_; }

private:
    int master_ = -1, slave_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
    QElapsedTimer stamp_;
    int count_ = 0;
};

// The three followers of a report, timing the moment the last of them heard it.
struct TFollowers : IBusWindow, IRadioDisplayFollower, IBandMapRadioFollower, IContestLink {
    bool ExecuteAction(TCommandAction&) override { return false; }
    void ShowRadio(const QString&, const QString&) override { Heard(); }
    void SetRadioFrequency(const TRadioData&) override { Heard(); }
    void UpdateFromRadio(int) override { Heard(); }
    void ForwardSpot(const TCallBandMode&, const QString&) override {}
    void ForwardDigitalText(const QString&) override {}
    std::uint8_t GetContestMode() override { return 0; }
    void ShowPowerSwr(const QString&, const QString&) override {}
    void ShowPowerBar(int, int) override {}
    void ShowRotorHeading(const QString&) override {}
    void ShowBeamHeading(const QString&) override {}
    void Heard() { ++calls; }
    int calls = 0;
};

struct TStation {
    TStation(int radios, int polling)
    {
        AppRunning = true;
        for (TWindowId id : {TWindowId::Logbook2, TWindowId::GenBandMap, TWindowId::Contest}) {
            windows.SetCreator(id, [this] { return std::make_unique<TFollowers>(); });
            windows.Create(id);
        }
        for (int n = 1; n <= radios; ++n) {
            sims.push_back(std::make_unique<TSimRadio>(n));
            TRadioSettings s;
            s.Model = 2;
            s.Port = n;
            s.Polling = polling;
            s.Save(n);
            links.push_back(std::make_unique<TRadioLink>(n));
            links.back()->SetReportSink([this](const TRadioData& d) { hub.RadioDataChanged(d); });
            hub.SetLink(n, links.back().get());
            links.back()->Init();
        }
        hub.SelectRadio(1);
    }
    int Heard()
    {
        int calls = 0;
        for (TWindowId id : {TWindowId::Logbook2, TWindowId::GenBandMap, TWindowId::Contest})
            calls += dynamic_cast<TFollowers*>(windows.Get(id))->calls;
        return calls;
    }
    // Every report of either radio reaches the band map once (the logbook hears only the current radio's).
    int Reports() { return dynamic_cast<TFollowers*>(windows.Get(TWindowId::GenBandMap))->calls; }
    TWindowRegistry windows;
    TRadioHub hub{windows};
    std::vector<std::unique_ptr<TSimRadio>> sims;
    std::vector<std::unique_ptr<TRadioLink>> links;
};

// Runs the event loop for ms, or until the condition holds, sleeping while nothing happens: the
// two-argument processEvents never waits (it drops WaitForMoreEvents), so a loop over it spins a core.
void RunFor(int ms, const std::function<bool()>& until = {})
{
    QElapsedTimer clock;
    clock.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(ms);
    while (clock.elapsed() < ms && !(until && until()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Time from a reply frame written in full to the last of the three followers hearing the report.
void BM_ReportLatency(benchmark::State& state)
{
    TStation station(1, 0);
    RunFor(5500);  // the links' first 5 s hold
    double worst = 0, total = 0;
    int readings = 0;
    for (auto _ : state) {
        const int before = station.Heard();
        RunFor(2000, [&] { return station.Heard() >= before + 3; });
        const double ms = double(station.sims[0]->Stamp().nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        total += ms;
        ++readings;
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = readings ? total / readings : 0;
}
BENCHMARK(BM_ReportLatency)->UseManualTime()->Iterations(Sized(40, 3))->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Two radios polled at their default interval (and at the fastest) for 60 s; CPU time of the whole
// process, the simulators included, as a share of one core.
void BM_PollTwoRadiosCpu(benchmark::State& state)
{
    for (auto _ : state) {
        TStation station(2, int(state.range(0)));
        const double cpu0 = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        RunFor(Sized(60000, 2000));
        const double cpu = ProcessCpuSeconds() - cpu0;
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / (double(wall.elapsed()) / 1000.0);
        state.counters["reports"] = station.Reports();
    }
}
BENCHMARK(BM_PollTwoRadiosCpu)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vexta::bench

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
