// Speed of the award trackers on a 100,000-QSO log: rebuilding all eight trackers from the log (one
// read of the log, then every tracker merged and written), and one status look-up, which the spot
// pipeline makes for every spot.
#include "bench/BenchSupport.h"
#include "cluster/TrackerFrame.h"
#include "cluster/Trackers.h"
#include "core/AppState.h"
#include "core/Calls.h"
#include "core/Grid.h"
#include "core/UsStates.h"
#include "logbook/LogInterface.h"
#include "logbook/LogTrackerScan.h"
#include "platform/TableTransaction.h"

#include <QElapsedTimer>
#include <QFile>

#include <array>
#include <memory>
#include <random>

namespace {

using namespace vexta;
using namespace vexta::bench;

constexpr int kQsos = 100000;

class TQuietProgress : public IProgressFactory {
public:
    std::unique_ptr<IProgress> Create() override
    {
        struct P : IProgress {
            void Start(const QString&, int, bool) override {}
            void StepIt() override {}
            bool Cancelled() const override { return false; }
            void Close() override {}
        };
        return std::make_unique<P>();
    }
};

void WriteList(const QString& name, const QStringList& lines)
{
    QFile file(ProgramDir() + "/" + name);
    file.open(QIODevice::WriteOnly);
    file.write(lines.join('\n').toUtf8() + '\n');
}

struct TBench {
    QStringList iota, counties, countyStates, prefectures;
    TLogInterface frame;
    TQuietProgress quiet;
    std::array<std::unique_ptr<TTrackerFrame>, TrackerCount> trackers;

    TBench()
    {
        InitDataFolders();
        SuppliedCountries().InstallAsProgramService();
        for (const char* continent : {"AF", "AN", "AS", "EU", "NA", "OC", "SA"})
            for (int n = 1; n <= 170; ++n)
                iota << QString("%1-%2").arg(continent).arg(n, 3, 10, QChar('0'));
        QStringList countyLines;
        for (int n = 0; n < 3000; ++n) {
            const QString state = UsStateAbbrevs()[n % 50];
            counties << "County " + QString::number(n);
            countyStates << state;
            countyLines << counties.back() + "," + state;
        }
        for (int n = 1; n <= 47; ++n)
            prefectures << "Prefecture " + QString::number(n) + "," + QString::number(n);
        WriteList("IOTA.lst", iota);
        WriteList("Counties.lst", countyLines);
        WriteList("Prefecture.lst", prefectures);
        BuildLog();
        frame.OpenLog(ResolveInProgramDir("Log10_Trackers.db"));
        static const char* const names[] = {"Dx", "State", "Zone", "Wpx", "Iota", "Grid", "County", "Prefecture"};
        for (int index = 0; index < TrackerCount; ++index) {
            auto& t = trackers[size_t(index)];
            t = MakeTrackerFrame(index);
            t->InitTracker(index, names[index]);
            t->SetProgressFactory(&quiet);
            t->CreateTableStructure(Folders.TrackersDir + "/" + names[index] + "6_Bench.db");
            t->FillEntities();
        }
    }

    void BuildLog()
    {
        TLogInterface writer;
        writer.CreateLog(ResolveInProgramDir("Log10_Trackers.db"));
        const QStringList& countries = CountryInfo->GetCountryNames();
        const QStringList& grids = GridSquares();
        std::mt19937 random(42);
        const int bands[] = {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        const int modes[] = {1, 2, 3, 10};
        TTableTransaction walk(writer.Log());
        for (int i = 0; i < kQsos; ++i) {
            TQsoData q;
            q.Call = Call(i);
            q.Date = QDate(2000, 1, 1).addDays(i / 50);
            q.Time = QTime(0, 0).addSecs(i % 86400);
            q.Band = std::uint8_t(bands[random() % std::size(bands)]);
            q.Mode = std::uint8_t(modes[random() % std::size(modes)]);
            q.WPX = WpxPrefix(q.Call);
            q.CQ_Zone = QString::number(1 + random() % 40);
            q.Grid = grids[int(random() % 6000) * 5];
            q.QRcvd = random() % 4 == 0;
            q.LotwRcvd = random() % 3 == 0;
            if (random() % 10 == 0)
                q.IOTA = iota[int(random() % iota.size())];
            switch (random() % 4) {
            case 0: {
                const int c = int(random() % counties.size());
                q.Country = "United States";
                q.DxccNumber = 291;
                q.State = countyStates[c];
                q.County = counties[c];
                break;
            }
            case 1:
                q.Country = "Japan";
                q.DxccNumber = 339;
                q.County = "Prefecture " + QString::number(1 + random() % 47);
                break;
            default:
                q.Country = countries[int(random() % countries.size())];
                break;
            }
            writer.AppendQso(q, false);
        }
        walk.Commit();
        writer.CloseLog();
    }

    // What "Update All Trackers" does: one read of the log, then every tracker.
    int RebuildAll(double* readMs = nullptr, double* mergeMs = nullptr)
    {
        QElapsedTimer clock;
        clock.start();
        std::vector<int> kinds = {0, 1, 5, 2, 4, 3, 6, 7};
        std::vector<TTrackerLogLists> lists;
        TLogTrackerScan(frame, {}).ReadLogForTrackers(kinds, lists, "Trackers: Reading data from logbook");
        const qint64 read = clock.nsecsElapsed();
        QStringList errors;
        for (size_t k = 0; k < kinds.size(); ++k)
            trackers[size_t(kinds[k])]->UpdateFromLog(errors, &lists[k]);
        if (readMs)
            *readMs += read / 1e6;
        if (mergeMs)
            *mergeMs += (clock.nsecsElapsed() - read) / 1e6;
        return int(errors.size());
    }
};

TBench& Bench()
{
    static TBench* bench = new TBench;
    return *bench;
}

void BM_RebuildAllEightTrackers(benchmark::State& state)
{
    TBench& bench = Bench();
    int errors = 0;
    double readMs = 0, mergeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& t : bench.trackers)
            t->ResetTracker();
        state.ResumeTiming();
        errors = bench.RebuildAll(&readMs, &mergeMs);
    }
    state.counters["qsos"] = kQsos;
    state.counters["errors"] = errors;
    // The two halves: reading the log once, then merging and writing the eight trackers.
    state.counters["read_ms"] = readMs / double(state.iterations());
    state.counters["merge_ms"] = mergeMs / double(state.iterations());
}
BENCHMARK(BM_RebuildAllEightTrackers)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StatusLookUp(benchmark::State& state, int index)
{
    TBench& bench = Bench();
    static bool rebuilt = false;
    if (!rebuilt) {
        bench.RebuildAll();
        rebuilt = true;
    }
    TTrackerFrame& tracker = *bench.trackers[size_t(index)];
    // Keys as the spot pipeline asks them: every entity of the table in turn, on changing bands and
    // modes, and some that are not in it.
    std::vector<std::pair<QString, QString>> keys;
    for (const auto& e : tracker.Entities())
        keys.emplace_back(e.Key.toLower(), e.State);
    keys.emplace_back("Nowhere", "");
    const int bands[] = {4, 8, 14, 36};
    const int modes[] = {1, 2, 3, 6};
    size_t i = 0;
    int needed = 0;
    for (auto _ : state) {
        const auto& key = keys[i % keys.size()];
        needed += tracker.GetStatus(key.first, key.second, bands[i % 4], modes[(i / 4) % 4], 0) == tsNeeded;
        ++i;
    }
    benchmark::DoNotOptimize(needed);
    state.counters["keys"] = double(keys.size());
}
// Opening a tracker reads its statuses into memory; the logbook opens the assigned trackers whenever
// it opens a log or changes page.
void BM_OpenTracker(benchmark::State& state, int index)
{
    TTrackerFrame& tracker = *Bench().trackers[size_t(index)];
    const QString path = tracker.TableName();
    for (auto _ : state) {
        state.PauseTiming();
        tracker.CloseTracker();
        state.ResumeTiming();
        tracker.OpenTrackerFile(path);
    }
    state.counters["rows"] = double(tracker.Entities().size());
}
BENCHMARK_CAPTURE(BM_OpenTracker, grid, int(tiGrid))->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_StatusLookUp, dxcc, int(tiDx))->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_StatusLookUp, grid, int(tiGrid))->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_StatusLookUp, county, int(tiCounty))->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
