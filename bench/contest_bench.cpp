// Speed of the contest log: loading a log of 10,000, 100,000 and 1,000,000 QSOs (index, multipliers,
// score, rates), once as a log unchanged since its last check and once as one changed since (read whole
// by the check again), with the peak memory of the load, beside plain SQLite code reading the same
// file into plain structures; and on the 10,000-QSO log the checks of one entry-line keystroke (dupe
// test, partial calls, the multiplier and zone tests) and logging one QSO durably with its real-time
// backup line.
#include "bench/BenchSupport.h"
#include "contest/ContestBackupFormat.h"
#include "contest/ContestConfig.h"
#include "contest/ContestLogFields.h"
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

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using namespace vexta;
using namespace vexta::bench;

constexpr int kQsos = 10000;
constexpr int kCalls = 3000;
constexpr int kBands[] = {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m};

QString LogPath(int qsos = kQsos)
{
    return ResolveInProgramDir(QStringLiteral("Bench%1_C8.db").arg(qsos));
}

// The different calls of a log of that many QSOs: 3,000 in 10,000, up to the 67,600 of Call.
int CallsOf(int qsos)
{
    return std::clamp(qsos * 3 / 10, 1, 67600);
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

TContestData BenchQso(int i, int calls = kCalls)
{
    TContestData d;
    d.Date = QDate(2024, 11, 2).addDays(i / 5000);
    d.Time = QTime(0, 0).addSecs((i % 5000) * 17);
    d.Call = Call(i % calls);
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

// A log of that many QSOs written straight into its table (no index is kept while it is made), then
// loaded once (which sets its new-multiplier flags), and left as a file settled since its last check.
void BuildLog(int qsos = kQsos)
{
    static std::set<int> built;
    if (!built.insert(qsos).second)
        return;
    const int calls = CallsOf(qsos);
    TTable table;
    table.SetTableName(LogPath(qsos));
    table.SetFieldDefs(ContestLogFields());
    table.SetIndexDefs(ContestLogIndexes());
    table.CreateTable();
    table.Open();
    {
        TTableTransaction walk(table);
        for (int i = 0; i < qsos; ++i) {
            const TContestData d = BenchQso(i, calls);
            table.Append();
            table.FieldByName("Date").SetAsDate(d.Date);
            table.FieldByName("Time").SetAsTime(d.Time);
            table.FieldByName("Call").SetAsString(d.Call);
            table.FieldByName("Qso").SetAsInteger(d.Qso);
            table.FieldByName("Band").SetAsString(BandCodeToNumberText(d.Band));
            table.FieldByName("Mode").SetAsString(ModeCodeToText(d.Mode));
            table.FieldByName("Sent").SetAsString(d.Sent);
            table.FieldByName("Rcvd").SetAsString(d.Rcvd);
            table.FieldByName("Country").SetAsString(d.Country);
            table.FieldByName("Points").SetAsInteger(d.Points);
            table.FieldByName("Frequency").SetAsString(d.Frequency);
            table.FieldByName("Sync").SetAsString(d.Sync);
            table.FieldByName("Multiplier1").SetAsString(d.Multiplier1);
            table.FieldByName("Zone").SetAsInteger(d.Zone.toInt());
            table.Post();
        }
        walk.Commit();
    }
    table.Close();
    {
        TContest contest;
        contest.frame.OpenLogTable(LogPath(qsos), contest.config.ZoneMapTitle);
        contest.frame.LoadContestLog();
        contest.frame.CloseContestLog();
    }
    AgeFile(LogPath(qsos));
    TTable check;  // its whole-file check leaves the stamp that spares the next opens
    check.SetTableName(LogPath(qsos));
    check.Open();
}

// Opening and loading the log as the contest window does; changed: the log changed since its last
// check (here: its time of change moves each round), so its open reads it whole again.
void BM_LoadContestLog(benchmark::State& state, bool changed)
{
    const int qsos = int(state.range(0));
    BuildLog(qsos);
    TContest contest;
    int round = 0;
    ResetPeakMemory();
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            AgeFile(LogPath(qsos), ++round);
            state.ResumeTiming();
        }
        contest.frame.OpenLogTable(LogPath(qsos), contest.config.ZoneMapTitle);
        contest.frame.LoadContestLog();
        int hour = 0, ten = 0;
        contest.frame.ComputeRates(contest.frame.GetQsoCount(), hour, ten);
        benchmark::DoNotOptimize(hour);
        if (contest.frame.GetQsoCount() != qsos)
            state.SkipWithError("the log did not load");
    }
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK_CAPTURE(BM_LoadContestLog, settled, false)
    ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadContestLog, changed, true)
    ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same work in plain code, as a reference: every column of the settled log read with SQLite in key
// order into plain structures, the calls' rows in a hash, the times in a vector.
void BM_PlainLoad(benchmark::State& state)
{
    const int qsos = int(state.range(0));
    BuildLog(qsos);
    struct TPlainQso {
        std::int64_t id = 0, date = 0, time = 0;
        int qso = 0, dxcc = 0, points = 0, radio = 0, number = 0, zone = 0;
        bool newZone = false, newMult = false;
        std::string text[17];
    };
    ResetPeakMemory();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(LogPath(qsos)).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT id, Date, Time, Call, Qso, Band, Mode, Sent, Rcvd, Prefix, Country, DxccNumber, "
                           "NewZone, NewMult, Points, Radio, Frequency, Operator, Sync, Field1, Field2, Field3, "
                           "Field4, Multiplier1, Multiplier2, Notes, Number, Zone, UserInfo FROM data "
                           "ORDER BY Date, Time, Call, id",
                           -1, &stmt, nullptr);
        std::vector<TPlainQso> rows;
        std::unordered_map<std::string, std::vector<int>> byCall;
        std::vector<double> times;
        const int texts[] = {3, 5, 6, 7, 8, 9, 10, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 28};
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            TPlainQso q;
            q.id = sqlite3_column_int64(stmt, 0);
            q.date = sqlite3_column_int64(stmt, 1);
            q.time = sqlite3_column_int64(stmt, 2);
            q.qso = sqlite3_column_int(stmt, 4);
            q.dxcc = sqlite3_column_int(stmt, 11);
            q.newZone = sqlite3_column_int(stmt, 12) != 0;
            q.newMult = sqlite3_column_int(stmt, 13) != 0;
            q.points = sqlite3_column_int(stmt, 14);
            q.radio = sqlite3_column_int(stmt, 15);
            q.number = sqlite3_column_int(stmt, 26);
            q.zone = sqlite3_column_int(stmt, 27);
            for (int t = 0; t < 17; ++t)
                if (const auto* text = sqlite3_column_text(stmt, texts[t]))
                    q.text[t].assign(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt, texts[t])));
            byCall[q.text[0]].push_back(int(rows.size()));
            times.push_back(double(q.date) + double(q.time) / 86400000.0);
            rows.push_back(std::move(q));
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        if (int(rows.size()) != qsos)
            state.SkipWithError("the plain read did not read the log");
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_PlainLoad)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
