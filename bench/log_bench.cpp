// Speed of the log store on a 100,000-QSO log: opening with the full call index check (a log unchanged
// since its last open, and one changed since, whose table is read whole again; and the table alone, for
// the share of the index check), the fast call search (exact and partial), appending one durable QSO and
// restoring the log from its backup.
#include "bench/BenchSupport.h"
#include "logbook/LogInterface.h"
#include "logbook/exchange/LogBackup.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

using namespace vexta;
using namespace vexta::bench;

const int kQsos = Sized(100000, 2000);

QString LogPath()
{
    return ResolveInProgramDir("Log10_Bench.db");
}

// Sets the log's modification time an hour (and seconds more) back: a log last written earlier.
void AgeLog(int seconds = 0)
{
    AgeFile(LogPath(), seconds);
}

// The log, made once, last written an hour ago and opened once since (its whole-file check done), as
// the log the logbook opens every day.
void BuildLog()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    MakeGeneratedLog(LogPath(), kQsos);
    AgeLog();
    TLogInterface frame;
    frame.OpenLog(LogPath());
}

// Changed: the first open after the log changed (here: its time of change moves each round), when the
// table is read whole again.
void BM_OpenAndCheckCallIndex(benchmark::State& state, bool changed)
{
    BuildLog();
    TLogInterface frame;
    int round = 0;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            AgeLog(++round);
            state.ResumeTiming();
        }
        if (!frame.OpenLog(LogPath())) {
            state.SkipWithError("open failed");
            break;
        }
        benchmark::DoNotOptimize(frame.CallIndex().Count());
        state.PauseTiming();
        frame.CloseLog();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_OpenAndCheckCallIndex, unchanged, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndCheckCallIndex, changed, true)->Unit(benchmark::kMillisecond);

// The table alone, without the call index: what opening costs before the index is looked at.
void BM_OpenTableOnly(benchmark::State& state)
{
    BuildLog();
    TTable table;
    table.SetTableName(LogPath());
    for (auto _ : state) {
        table.Open();
        benchmark::DoNotOptimize(table.RecordCount());
        state.PauseTiming();
        table.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTableOnly)->Unit(benchmark::kMillisecond);

void BM_FastCallSearch(benchmark::State& state, const QString& call, bool partial)
{
    BuildLog();
    TLogInterface frame;
    frame.SetupFrame(1);
    frame.OpenLog(LogPath());
    int hits = 0;
    for (auto _ : state)
        hits = frame.FastCallSearch(call, partial);
    state.counters["hits"] = hits;
}
BENCHMARK_CAPTURE(BM_FastCallSearch, exact, Call(12345), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FastCallSearch, partial, QString("K1A"), true)->Unit(benchmark::kMillisecond);

// Into a copy of the log of its own: the other cases read the log as it was made.
void BM_AppendQsoDurable(benchmark::State& state)
{
    BuildLog();
    const QString copy = ResolveInProgramDir("Log10_Append.db");
    TTable::DeleteTable(copy);
    TTable::CopyTable(LogPath(), copy);
    QFile::remove(ResolveInProgramDir("Log10_Append.idx"));
    QFile::copy(ResolveInProgramDir("Log10_Bench.idx"), ResolveInProgramDir("Log10_Append.idx"));
    TLogInterface frame;
    frame.OpenLog(copy);
    TQsoData q;
    q.Call = "K1NEW";
    q.Band = 8;
    q.Mode = 1;
    q.Date = QDate(2024, 1, 1);
    q.Time = QTime(12, 0);
    for (auto _ : state) {
        if (!frame.AppendQso(q, false)) {
            state.SkipWithError("append failed");
            break;
        }
    }
}
BENCHMARK(BM_AppendQsoDurable)->Unit(benchmark::kMillisecond);

// Restoring the 100,000 QSOs from their ".LBU" backup into a log of their own, opened at the end as the
// logbook opens it (the restore's whole job, call index included).
void BM_RestoreBackup(benchmark::State& state)
{
    BuildLog();
    const QString backup = ResolveInProgramDir("Bench.LBU");
    static bool backedUp = false;
    if (!backedUp) {
        TLogInterface source;
        backedUp = source.OpenLog(LogPath()) && TLogBackup(source).BackupLog(backup);
    }
    if (!backedUp) {
        state.SkipWithError("backup failed");
        return;
    }
    for (auto _ : state) {
        TLogInterface frame;
        if (!TLogBackup(frame).RestoreLog(backup, ResolveInProgramDir("Log10_Restored.db"))) {
            state.SkipWithError("restore failed");
            break;
        }
        state.PauseTiming();
        const bool whole = frame.Log().RecordCount() == kQsos;
        frame.CloseLog();
        if (!whole) {
            state.SkipWithError("not every QSO was restored");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreBackup)->Unit(benchmark::kMillisecond)->Iterations(Sized(3, 1));

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
