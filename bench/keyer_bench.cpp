// Keying figures: how far the key edges of the keying thread stray from the ideal Morse grid at 20 and
// 40 WPM over 60 s of text, with and without real-time scheduling, and how soon an abort releases the key.
// The edges are time-stamped where the thread sets the key line (the control-line driver), so what is
// measured is the thread's own timing, not a serial driver's.
#include "bench/BenchSupport.h"
#include "station/KeyerThread.h"
#include "station/SerialDevice.h"

#include <QFile>

#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace vexta::bench {
namespace {

std::int64_t NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Key edges as the thread makes them: only changes of the DTR line count, kept without allocating.
class TEdgeLines : public IControlLines {
public:
    static constexpr size_t kMax = 1 << 16;
    TEdgeLines() { TSerialDevice::SetControlLines(this); }
    ~TEdgeLines() override { TSerialDevice::SetControlLines(nullptr); }
    bool SetLine(int, TControlLine line, bool on) override
    {
        if (line != TControlLine::Dtr || on == state_)
            return true;
        state_ = on;
        const size_t i = count_.load(std::memory_order_relaxed);
        if (i < kMax) {
            edges_[i] = {NowNs(), on};
            count_.store(i + 1, std::memory_order_release);
        }
        return true;
    }
    bool ReadLine(int, TControlLine) override { return false; }
    struct TEdge {
        std::int64_t ns;
        bool down;
    };
    size_t Count() const { return count_.load(std::memory_order_acquire); }
    const TEdge& Edge(size_t i) const { return edges_[i]; }
    void Reset()
    {
        count_ = 0;
        state_ = false;
    }

private:
    std::array<TEdge, kMax> edges_{};
    std::atomic<size_t> count_{0};
    bool state_ = false;
};

struct TNoPtt : IKeyerPtt {
    void SetPttFlag(int, bool) override {}
};

QString LoadAverage()
{
    QFile file("/proc/loadavg");
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QString();
}

constexpr int kFd = 1000;  // the edges go to the fake driver; no port is opened

// range(0): WPM; range(1): 1 asks for real-time scheduling.
void BM_EdgeError(benchmark::State& state)
{
    const int wpm = int(state.range(0));
    const bool askRealTime = state.range(1) != 0;
    const int seconds = Sized(60, 1);
    for (auto _ : state) {
        TEdgeLines lines;
        TNoPtt ptt;
        TKeyerThread engine(ptt);
        engine.SetLines({TKeyerThread::TLine::Serial, kFd}, {});
        engine.Start(wpm, askRealTime);
        QString text;
        while (text.size() < wpm * seconds / 10 * 6 + 60)
            text += "PARIS CQ TEST 599 ";
        engine.QueueText(text);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        engine.Abort();
        const bool granted = engine.RealTime();
        engine.Stop();

        const double period = double(engine.PeriodNs());
        const size_t n = lines.Count();
        // The ideal grid: the period, at the phase most edges share (the median; the first edge may
        // itself be late).
        std::vector<double> residuals;
        const std::int64_t t0 = n ? lines.Edge(0).ns : 0;
        for (size_t i = 0; i < n; ++i) {
            const double offset = double(lines.Edge(i).ns - t0);
            residuals.push_back(offset - std::round(offset / period) * period);
        }
        std::vector<double> sorted = residuals;
        std::sort(sorted.begin(), sorted.end());
        const double phase = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        double sum = 0, worst = 0;
        std::vector<double> errors;
        for (double r : residuals) {
            double error = std::fabs(r - phase);
            error = std::min(error, period - error);
            sum += error;
            worst = std::max(worst, error);
            errors.push_back(error);
        }
        std::sort(errors.begin(), errors.end());
        // How many edges a stall of the machine moved by more than a millisecond, and the 99th percentile.
        state.counters["late_edges"] =
            double(errors.end() - std::upper_bound(errors.begin(), errors.end(), 1e6));
        state.counters["p99_ms"] = errors.empty() ? 0 : errors[errors.size() * 99 / 100] / 1e6;
        state.counters["edges"] = double(n);
        state.counters["mean_ms"] = n ? sum / double(n) / 1e6 : 0;
        state.counters["max_ms"] = worst / 1e6;
        state.counters["realtime"] = granted ? 1 : 0;
        state.SetLabel("load " + LoadAverage().toStdString());
    }
}
BENCHMARK(BM_EdgeError)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({40, 0})
    ->Args({40, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Abort while a dash is down: the time until the key is up, in ms and in ticks of the period.
void BM_AbortRelease(benchmark::State& state)
{
    const int wpm = int(state.range(0));
    TEdgeLines lines;
    TNoPtt ptt;
    TKeyerThread engine(ptt);
    engine.SetLines({TKeyerThread::TLine::Serial, kFd}, {});
    engine.Start(wpm, true);
    double worst = 0, sum = 0;
    int runs = 0;
    for (auto _ : state) {
        lines.Reset();
        engine.QueueText("TTTTTTTTTT");  // dashes only: the key is down three ticks out of four
        while (!engine.KeyDown())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::int64_t asked = NowNs();
        engine.Abort();
        while (engine.KeyDown())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        const std::int64_t released = lines.Edge(lines.Count() - 1).ns;
        const double ms = double(released - asked) / 1e6;
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        sum += ms;
        ++runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * engine.PeriodNs() / 1'000'000));
    }
    engine.Stop();
    const double tick = double(engine.PeriodNs()) / 1e6;
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = runs ? sum / runs : 0;
    state.counters["worst_ticks"] = worst / tick;
    state.SetLabel("load " + LoadAverage().toStdString());
}
BENCHMARK(BM_AbortRelease)->Arg(20)->Arg(40)->UseManualTime()->Iterations(Sized(50, 3))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vexta::bench

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
