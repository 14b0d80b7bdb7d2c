// Resolves every call of hamradio-files' MASTER.SCP through TCountryInfo::LookupCall on the supplied
// country table. The figure to watch is the time of one whole pass (the "pass" benchmark), beside the
// same pass in plain C++ ("plain", "plain-views"); run them side by side, interleaved:
//   bench_country_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
#include "bench/BenchSupport.h"
#include "core/CountryInfo.h"
#include "core/SuppliedData.h"
#include "platform/ProgramDir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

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
BENCHMARK(BM_LookupAllMasterCalls)->Name("pass")->Unit(benchmark::kMillisecond)->MinTime(Quick() ? 0.01 : 2.0);

// The same pass in plain C++ as a reference: the table's prefixes and whole calls in unordered maps of
// std::string, each call upper-cased, its whole call looked for, then its longest prefix, and the found
// entity's fields copied into a result of std::strings ("plain"), or into a result of views of the
// entity's texts ("plain-views": what a lookup of ours copies, texts that it does not own).
struct TPlainEntity {
    std::string country, cq, itu, latitude, longitude, prefix, heading, distance;
    int dxcc = 0;
};
struct TPlainViews {
    std::string_view country, cq, itu, latitude, longitude, prefix, heading, distance;
    int dxcc = 0;
    TPlainViews& operator=(const TPlainEntity& e)
    {
        country = e.country;
        cq = e.cq;
        itu = e.itu;
        latitude = e.latitude;
        longitude = e.longitude;
        prefix = e.prefix;
        heading = e.heading;
        distance = e.distance;
        dxcc = e.dxcc;
        return *this;
    }
};
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <bool Views>
void BM_PlainLongestPrefix(benchmark::State& state)
{
    static const QStringList calls = MasterCalls();
    if (calls.isEmpty()) {
        state.SkipWithError("MASTER.SCP not found");
        return;
    }
    using TMap = std::unordered_map<std::string, int, Hash, std::equal_to<>>;
    TCountryInfo& info = SuppliedCountries();
    std::vector<TPlainEntity> entities;
    std::unordered_map<QString, int> entityOf;
    TMap prefixes, wholeCalls;
    const TPrefixIndex& index = info.Index();
    for (qsizetype i = 0; i < index.PrefixList().size(); ++i) {
        const QString& country = index.PrefixCountries()[i];
        auto [at, added] = entityOf.try_emplace(country, int(entities.size()));
        if (added) {
            TCountryData d;
            info.LookupCountryName(country, d);
            entities.push_back({d.Country.toStdString(), d.CqZone.toStdString(), d.ItuZone.toStdString(),
                                d.Latitude.toStdString(), d.Longitude.toStdString(), d.Prefix.toStdString(),
                                d.Heading.toStdString(), d.Distance.toStdString(), d.DxccNumber});
        }
        const QString line = index.PrefixList()[i].toUpper();
        if (line.startsWith('='))
            wholeCalls.try_emplace(line.mid(1).toStdString(), at->second);
        else
            prefixes.try_emplace(line.toStdString(), at->second);
    }
    std::vector<std::string> plainCalls;
    for (const QString& call : calls)
        plainCalls.push_back(call.toStdString());
    std::conditional_t<Views, TPlainViews, TPlainEntity> result;
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& call : plainCalls) {
            char upper[64];
            const size_t n = std::min(call.size(), sizeof upper);
            for (size_t i = 0; i < n; ++i)
                upper[i] = char(std::toupper(static_cast<unsigned char>(call[i])));
            const std::string_view key(upper, n);
            int entity = -1;
            if (const auto whole = wholeCalls.find(key); whole != wholeCalls.end())
                entity = whole->second;
            for (size_t length = n; entity < 0 && length > 0; --length)
                if (const auto it = prefixes.find(key.substr(0, length)); it != prefixes.end())
                    entity = it->second;
            if (entity >= 0) {
                result = entities[size_t(entity)];
                ++found;
            }
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["calls"] = double(calls.size());
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * calls.size());
}
BENCHMARK(BM_PlainLongestPrefix<false>)->Name("plain")->Unit(benchmark::kMillisecond)->MinTime(Quick() ? 0.01 : 2.0);
BENCHMARK(BM_PlainLongestPrefix<true>)->Name("plain-views")->Unit(benchmark::kMillisecond)->MinTime(Quick() ? 0.01 : 2.0);

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
