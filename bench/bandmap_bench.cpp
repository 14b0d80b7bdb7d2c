// Speed of the general band map's list with 200, 2,000 and 20,000 spots: a spot on a frequency the map
// holds already (the replacement path: the spotted call's entry and the entry at that frequency go, the
// new one comes in, the map keeps its size), a spot at a new frequency while the oldest spots age out
// (the map keeps its size too), and filling an empty map spot by spot. Spots arrive in no frequency
// order, on ten bands, from as many calls as the map holds. The figures are the time per spot.
#include "bench/BenchSupport.h"
#include "cluster/BandMapList.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using namespace vexta;
using namespace vexta::bench;

const double kBandStarts[] = {1810, 3505, 7005, 10105, 14005, 18070, 21005, 24895, 28005, 50100};

// count spots at different frequencies (one decimal) on ten bands, in shuffled order, each from a call of
// its own.
std::vector<TCallBandMode> Spots(int count, int firstCall, unsigned seed)
{
    std::vector<TCallBandMode> spots(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        spots[size_t(i)].Call = Call(firstCall + i);
        spots[size_t(i)].FreqText = QString::number(kBandStarts[i % 10] + (i / 10) * 0.1, 'f', 1);
    }
    std::shuffle(spots.begin(), spots.end(), std::mt19937(seed));
    return spots;
}

void BM_SpotOnTakenFrequency(benchmark::State& state)
{
    const int size = int(state.range(0));
    TBandMapList list;
    for (const TCallBandMode& spot : Spots(size, 0, 1))
        list.AddSpot(spot, 3, 0);
    // The same frequencies again, from other calls.
    const std::vector<TCallBandMode> again = Spots(size, size, 2);
    size_t i = 0;
    qint64 now = 1;
    for (auto _ : state) {
        list.AddSpot(again[i], 3, now++);
        if (++i == again.size())
            i = 0;
    }
    if (list.Size() != size)
        state.SkipWithError("the map changed its size");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpotOnTakenFrequency)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A new frequency for every spot, and the spots older than the map's size in arrivals age out every
// 1/10 of that many arrivals: the map stays between its size and 1.1 times it.
void BM_SpotOnNewFrequency(benchmark::State& state)
{
    const int size = int(state.range(0));
    const std::vector<TCallBandMode> spots = Spots(size * 4, 0, 3);
    TBandMapList list;
    qint64 now = 0;
    for (; now < size; ++now)
        list.AddSpot(spots[size_t(now)], 3, now);
    const qint64 step = std::max(1, size / 10);
    for (auto _ : state) {
        list.AddSpot(spots[size_t(now % qint64(spots.size()))], 3, now);
        ++now;
        if (now % step == 0) {
            state.PauseTiming();
            list.AgeOut(now, size);
            state.ResumeTiming();
        }
    }
    state.counters["map"] = list.Size();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpotOnNewFrequency)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// An empty map filled with that many spots; the time per spot.
void BM_FillMap(benchmark::State& state)
{
    const int size = int(state.range(0));
    const std::vector<TCallBandMode> spots = Spots(size, 0, 4);
    for (auto _ : state) {
        TBandMapList list;
        for (const TCallBandMode& spot : spots)
            list.AddSpot(spot, 3, 0);
        benchmark::DoNotOptimize(list.Size());
    }
    state.SetItemsProcessed(state.iterations() * size);
    state.counters["us_per_spot"] =
        benchmark::Counter(double(size) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillMap)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
