// Resolves every call of hamradio-files' MASTER.SCP through TCountryInfo::LookupCall on the supplied
// country table. The figure to watch is the time of one whole pass (the "pass" benchmark).
#include "bench/BenchSupport.h"
#include "core/CountryInfo.h"
#include "core/SuppliedData.h"
#include "platform/ProgramDir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace vexta;
using namespace vexta::bench;

namespace {

QStringList MasterCalls()
{
    QStringList calls;
    QFile scp("/usr/share/hamradio-files/MASTER.SCP");
    if (!scp.open(QIODevice::ReadOnly | QIODevice::Text))
        return calls;
    while (!scp.atEnd()) {
        const QString line = QString::fromLatin1(scp.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            calls.append(line);
    }
    return calls;
}

void BM_LookupAllMasterCalls(benchmark::State& state)
{
    static const QStringList calls = MasterCalls();
    if (calls.isEmpty()) {
        state.SkipWithError("MASTER.SCP not found");
        return;
    }
    TCountryInfo& info = SuppliedCountries();
    TCountryData data;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString& call : calls)
            found += info.LookupCall(call, data) == 1;
        benchmark::DoNotOptimize(found);
    }
    state.counters["calls"] = double(calls.size());
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * calls.size());
}
BENCHMARK(BM_LookupAllMasterCalls)->Name("pass")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
