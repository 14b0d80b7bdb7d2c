// Speed of the contest log on a 10,000-QSO log with 3,000 different calls: the checks of one entry-line
// keystroke (dupe test, partial calls, the multiplier and zone tests), loading the log (index,
// multipliers, score, rates) and logging one QSO durably with its real-time backup line.
#include "bench/BenchSupport.h"
#include "contest/ContestBackupFormat.h"
#include "contest/ContestConfig.h"
#include "contest/ContestLogFrame.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/UsStates.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using namespace vexta;
using namespace vexta::bench;

constexpr int kQsos = 10000;
constexpr int kCalls = 3000;
constexpr int kBands[] = {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m};

QString LogPath()
{
    return ResolveInProgramDir("Bench_C8.db");
}

// A contest of states and CQ zones, counted per band and mode, as the bigger US contests are.
struct TContest {
    TContestConfig config;
    TMults mults{config};
    TContestLogFrame frame{config, mults};

    TContest()
    {
        config.DupeRule = 4;
        config.MultRule = 3;
        config.ZoneCount = 40;
        config.ZoneMapTitle = "CQ Zones";
        config.UseStates = true;
        RebuildContestLists(config);
        mults.SetValidMults(UsStateAbbrevs());
        mults.ResetNeededLists();
    }
};

TContestData BenchQso(int i)
{
    TContestData d;
    d.Date = QDate(2024, 11, 2).addDays(i / 5000);
    d.Time = QTime(0, 0).addSecs((i % 5000) * 17);
    d.Call = Call(i % kCalls);
    d.Band = std::uint8_t(kBands[i % 6]);
    d.Mode = std::uint8_t(i % 2 ? mdSSB : mdCW);
    d.Sent = "599";
    d.Rcvd = "599";
    d.Points = 1;
    d.Qso = i % 30000 + 1;
    d.Multiplier1 = UsStateAbbrevs()[i % 50];
    d.Zone = QString::number(i % 40 + 1);
    d.Country = "United States";
    d.Frequency = "14025.0";
    d.Sync = "1-" + QString::number(i);
    return d;
}

void BuildLog()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    TContest contest;
    contest.frame.CreateContestLog(LogPath(), contest.config.ZoneMapTitle);
    TTableTransaction walk(contest.frame.Log());
    for (int i = 0; i < kQsos; ++i)
        contest.frame.WriteContestRecord(0, TContestLogFrame::waInsert, BenchQso(i));
    walk.Commit();
}

void BM_LoadContestLog(benchmark::State& state)
{
    BuildLog();
    TContest contest;
    for (auto _ : state) {
        contest.frame.OpenLogTable(LogPath(), contest.config.ZoneMapTitle);
        contest.frame.LoadContestLog();
        int hour = 0, ten = 0;
        contest.frame.ComputeRates(contest.frame.GetQsoCount(), hour, ten);
        benchmark::DoNotOptimize(hour);
        if (contest.frame.GetQsoCount() != kQsos)
            state.SkipWithError("the log did not load");
    }
}
BENCHMARK(BM_LoadContestLog)->Unit(benchmark::kMillisecond);

// Each keystroke of a call: the dupe test, the partial calls of what is typed and the multiplier and
// zone tests of the station's multipliers.
void BM_Keystroke(benchmark::State& state)
{
    BuildLog();
    TContest contest;
    contest.frame.OpenLogTable(LogPath(), contest.config.ZoneMapTitle);
    contest.frame.LoadContestLog();
    int i = 0;
    for (auto _ : state) {
        const QString call = Call((i * 7) % (kCalls * 2));
        const int band = kBands[i % 6];
        const int mode = i % 2 ? mdSSB : mdCW;
        bool dupe = contest.frame.IsDupe(call, band, true, mode);
        QStringList partials;
        contest.frame.FindPartials(call.left(3), partials);
        const QString state50 = UsStateAbbrevs()[i % 50];
        bool isNew = contest.mults.IsNewMult(state50, band, mode);
        bool zone = contest.mults.IsNewZone(QString::number(i % 40 + 1), band, mode);
        benchmark::DoNotOptimize(dupe);
        benchmark::DoNotOptimize(isNew);
        benchmark::DoNotOptimize(zone);
        benchmark::DoNotOptimize(partials.size());
        ++i;
    }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

// A copy of the log, loaded, and an empty real-time backup of it, for the logging benchmarks.
struct TLoggingContest : TContest {
    QString backup = ResolveInProgramDir("Bench.CBU");
    int next = kQsos;

    TLoggingContest()
    {
        const QString copy = ResolveInProgramDir("BenchLog_C8.db");
        TTable::DeleteTable(copy);
        TTable::CopyTable(LogPath(), copy);
        frame.OpenLogTable(copy, QString());
        frame.LoadContestLog();
        QFile file(backup);
        file.open(QIODevice::WriteOnly);
        file.write((TContestBackupFormat::NameLine(copy) + "\r\n").toUtf8());
    }
    // A new QSO after every QSO of the log.
    TContestData NextQso()
    {
        TContestData d = BenchQso(next);
        d.Date = QDate(2024, 11, 5);
        d.Time = QTime(0, 0).addSecs(next++ - kQsos);
        return d;
    }
};

// One QSO on disk (the log's commit) and its line in the real-time backup (flushed and synced).
void BM_LogQsoWithRealTimeBackup(benchmark::State& state)
{
    BuildLog();
    TLoggingContest contest;
    for (auto _ : state) {
        if (!contest.frame.WriteContestRecord(0, TContestLogFrame::waInsert, contest.NextQso()) ||
            !contest.frame.AppendBackupLine(contest.backup, contest.frame.GetRecordNumber(), nullptr))
            state.SkipWithError("the QSO was not logged");
    }
}
BENCHMARK(BM_LogQsoWithRealTimeBackup)->Unit(benchmark::kMillisecond);

// The two halves of it.
void BM_LogQsoOnly(benchmark::State& state)
{
    BuildLog();
    TLoggingContest contest;
    for (auto _ : state) {
        if (!contest.frame.WriteContestRecord(0, TContestLogFrame::waInsert, contest.NextQso()))
            state.SkipWithError("the QSO was not logged");
    }
}
BENCHMARK(BM_LogQsoOnly)->Unit(benchmark::kMillisecond);

void BM_RealTimeBackupLineOnly(benchmark::State& state)
{
    BuildLog();
    TLoggingContest contest;
    for (auto _ : state) {
        if (!contest.frame.AppendBackupLine(contest.backup, kQsos, nullptr))
            state.SkipWithError("the line was not written");
    }
}
BENCHMARK(BM_RealTimeBackupLineOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
