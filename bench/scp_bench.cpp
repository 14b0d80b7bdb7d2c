// Speed of the call history with the supplied MASTER.SCP (85,456 calls) and a 10,000-QSO contest log:
// loading the list, and the partial search of one keystroke (the log's calls and the list's calls
// containing the typed text, as the partial lists get them), each beside a plain linear scan of the
// same list so the two can be compared in one run.
#include "bench/BenchSupport.h"
#include "contest/ContestConfig.h"
#include "contest/ContestLogFrame.h"
#include "contest/MasterDatabase.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/SuppliedData.h"
#include "platform/ProgramDir.h"
#include "platform/TableTransaction.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace vexta;
using namespace vexta::bench;

const int kQsos = Sized(10000, 500);
const int kCalls = Sized(3000, 150);

QString ScpPath()
{
    static const QString path = [] {
        InstallSuppliedFile("MASTER.SCP");
        return FindFileNoCase(ProgramDir(), "MASTER.SCP");
    }();
    return path;
}

// What the operator types: every prefix of calls spread over the list, as keystroke after keystroke.
const QStringList& Keystrokes(const TCallList& list)
{
    static QStringList texts;
    if (texts.isEmpty())
        for (int i = 0; i < list.Count(); i += 400)
            for (int n = 1; n <= list.At(i).size(); ++n)
                texts << list.At(i).left(n);
    return texts;
}

struct THistory {
    TContestConfig config;
    TMults mults{config};
    TContestLogFrame frame{config, mults};

    THistory()
    {
        config.DupeRule = 4;
        RebuildContestLists(config);
        const QString log = ResolveInProgramDir("BenchScp_C8.db");
        if (!TTable::TableExists(log)) {
            frame.CreateContestLog(log, QString());
            TTableTransaction walk(frame.Log());
            for (int i = 0; i < kQsos; ++i) {
                TContestData d;
                d.Date = QDate(2024, 11, 2).addDays(i / 5000);
                d.Time = QTime(0, 0).addSecs((i % 5000) * 17);
                d.Call = Call(i % kCalls);
                d.Band = bc20m;
                d.Mode = mdCW;
                d.Points = 1;
                d.Sync = "1-" + QString::number(i);
                frame.WriteContestRecord(0, TContestLogFrame::waInsert, d);
            }
            walk.Commit();
            frame.CloseContestLog();
        }
        frame.OpenLogTable(log, QString());
        frame.LoadContestLog();
        frame.LoadScpFile(ScpPath());
    }
};

THistory& History()
{
    static THistory history;
    return history;
}

void BM_LoadMasterScp(benchmark::State& state)
{
    TContestConfig config;
    TMults mults(config);
    TMasterDatabase master(mults);
    for (auto _ : state) {
        if (!master.LoadScpFile(ScpPath()) || master.ScpCalls().Count() != 85456)
            state.SkipWithError("MASTER.SCP did not load");
    }
}
BENCHMARK(BM_LoadMasterScp)->Unit(benchmark::kMillisecond);

// The plain way for comparison: the file's lines into a list.
void BM_LoadMasterScpLinear(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(ScpPath());
        file.open(QIODevice::ReadOnly);
        const QStringList calls = TMasterDatabase::ParseScpText(file.readAll());
        benchmark::DoNotOptimize(calls.size());
    }
}
BENCHMARK(BM_LoadMasterScpLinear)->Unit(benchmark::kMillisecond);

// Every keystroke of the typed calls per iteration: the log's partials, sorted, and the list's partials,
// as the partial lists show them; "per_key" is the time of one keystroke.
void PartialSearch(benchmark::State& state, bool linear)
{
    THistory& h = History();
    const QStringList& all = h.frame.Master().ScpCalls().Calls();
    const QStringList& texts = Keystrokes(h.frame.Master().ScpCalls());
    qsizetype found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString& text : texts) {
            QStringList log, scp;
            h.frame.FindPartials(text, log);
            std::sort(log.begin(), log.end());
            if (linear) {
                for (const QString& call : all)
                    if (call.contains(text))
                        scp << call;
                std::sort(scp.begin(), scp.end());
            } else {
                h.frame.FindScpPartials(text, scp);
            }
            found += scp.size();
            benchmark::DoNotOptimize(log.size());
        }
    }
    state.counters["per_key"] = benchmark::Counter(double(texts.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
    state.counters["calls_per_key"] = benchmark::Counter(double(found) / double(texts.size()));
}

void BM_PartialSearch(benchmark::State& state) { PartialSearch(state, false); }
BENCHMARK(BM_PartialSearch)->Unit(benchmark::kMillisecond);

// The same keystrokes with the list scanned call by call.
void BM_PartialSearchLinear(benchmark::State& state) { PartialSearch(state, true); }
BENCHMARK(BM_PartialSearchLinear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
