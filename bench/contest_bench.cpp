// Speed of the contest log: loading a log of 10,000, 100,000 and 1,000,000 QSOs (index, multipliers,
// score, rates), once as a log unchanged since its last check and once as one changed since (read whole
// by the check again), with the memory the load holds, beside plain SQLite code doing the same work;
// each load in a process of its own (by hand: bench_contest_bench --case=load LOG, --case=plain-load
// LOG; --case=make-log LOG QSOS makes the log), as the figures of one after another would depend on what the process held before; and on the
// 10,000-QSO log the checks of one entry-line keystroke (dupe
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

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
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

// A log of that many QSOs written straight into its table (no index is kept while it is made) with its
// multiplier table, then loaded once (which sets its new-multiplier flags), and left as a file settled
// since its last check.
void MakeLog(const QString& path, int qsos)
{
    const int calls = CallsOf(qsos);
    TTable table;
    table.SetTableName(path);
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
        contest.mults.CreateMultTable(path);  // its zones' marks, which every load sets again
        contest.frame.OpenLogTable(path, contest.config.ZoneMapTitle);
        contest.frame.LoadContestLog();
        contest.frame.CloseContestLog();
    }
    AgeFile(path);
    TTable check;  // its whole-file check leaves the stamp that spares the next opens
    check.SetTableName(path);
    check.Open();
}

void BuildLog(int qsos = kQsos)
{
    static std::set<int> built;
    if (built.insert(qsos).second)
        MakeLog(LogPath(qsos), qsos);
}

// The generated log (and its multiplier table) in a file of one's own.
const bool kMakeLogCase = RegisterOwnProcessCase("make-log", [](const QStringList& args) {
    const int qsos = args.size() == 2 ? args[1].toInt() : 0;
    if (qsos <= 0)
        return TFigures{};
    MakeLog(args[0], qsos);
    return TFigures{{"qsos", qsos}};
});

// --- Loading, each in a process of its own ------------------------------------------------------------

// What a load held: the peak resident memory above what the process held before it.
struct TMemoryScope {
    double before = (ResetPeakMemory(), ResidentMemoryMB());
    double Held() const { return PeakMemoryMB() - before; }
};

// Opens and loads the log as the contest window does, and works out the rates.
TFigures LoadCase(const QStringList& args)
{
    if (args.size() != 1)
        return {};
    TContest contest;
    const TMemoryScope memory;
    QElapsedTimer clock;
    clock.start();
    if (!contest.frame.OpenLogTable(args[0], contest.config.ZoneMapTitle) || !contest.frame.LoadContestLog())
        return {};
    int hour = 0, ten = 0;
    contest.frame.ComputeRates(contest.frame.GetQsoCount(), hour, ten);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    TBandScoreRows totals{};
    contest.frame.GetBandTotals(0, totals);
    int qsos = 0;
    for (const TBandScore& row : totals)
        qsos += row.Qsos;
    return {{"load_s", seconds}, {"qsos", contest.frame.GetQsoCount()}, {"scored_qsos", qsos},
            {"held_MB", memory.Held()}, {"peak_MB", PeakMemoryMB()}};
}
const bool kLoadCase = RegisterOwnProcessCase("load", LoadCase);

// The same work in plain code, as a reference: the columns the load reads, in key order, with SQLite;
// per row what the log keeps of it (row id, time, call, band, mode, points, QSO number, multipliers,
// zone, flags and sync; each text once in a hash, the syncs side by side); the rows of each call (cut
// at its suffix) for the dupe test; each multiplier and zone booked per band and mode as the common
// rules of this contest book them (states and zones per band and mode), a QSO's flags decided by it and
// a changed one written back; the zones' marks in the multiplier table cleared and set again; the
// operating time, and the band score table.
TFigures PlainLoadCase(const QStringList& args)
{
    if (args.size() != 1)
        return {};
    const TMemoryScope memory;
    QElapsedTimer clock;
    clock.start();
    struct TRow {
        std::int64_t rowId;
        double time;
        std::uint32_t call, mult1, mult2, syncAt;
        std::int32_t qso;
        std::int16_t points;
        std::uint8_t band, mode, zone, syncSize, flags;
    };
    std::vector<TRow> rows;
    std::string syncs;
    std::unordered_map<std::string, std::uint32_t> ids;
    std::vector<std::string> texts;
    auto intern = [&](const unsigned char* text, int size) {
        std::string key(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                        size_t(size));
        const auto [it, added] = ids.try_emplace(std::move(key), std::uint32_t(texts.size()));
        if (added)
            texts.push_back(it->first);
        return it->second;
    };
    std::unordered_map<std::uint32_t, std::vector<int>> rowsOfCall;  // by the cut call
    std::vector<std::int64_t> cutOf;
    std::unordered_set<std::uint64_t> worked;  // multiplier or zone, band slot, mode group
    struct TScore {
        int qsos = 0, points = 0, mults = 0;
    };
    std::array<std::array<TScore, 18>, 4> score{};
    std::vector<std::pair<std::int64_t, std::uint8_t>> changed;
    std::vector<std::pair<int, int>> zoneMarks;  // zone, column
    double operating = 0, last = 0;

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(args[0]).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return {};
    const QString multTable = TMults::MultTableName(args[0]);
    sqlite3_exec(db, ("ATTACH '" + QFile::encodeName(multTable).toStdString() + "' AS mult").c_str(), nullptr, nullptr,
                 nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::string clear = "UPDATE mult.data SET ";
    for (size_t c = 1; c < TMults::MultTableFields().size(); ++c)
        clear += (c > 1 ? ", " : "") + TMults::MultTableFields()[c].Name.toStdString() + " = 0";
    sqlite3_exec(db, clear.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, Date, Time, Call, Qso, Band, Mode, Points, Sync, Multiplier1, Multiplier2, Zone, "
                       "NewMult, NewZone FROM data ORDER BY Date, Time, Call, id",
                       -1, &read, nullptr);
    const std::uint32_t blank = intern(reinterpret_cast<const unsigned char*>(" "), 1);
    while (sqlite3_step(read) == SQLITE_ROW) {
        TRow r{};
        r.rowId = sqlite3_column_int64(read, 0);
        r.time = double(sqlite3_column_int64(read, 1)) + double(sqlite3_column_int64(read, 2)) / 86400000.0;
        r.qso = sqlite3_column_int(read, 4);
        const char* band = reinterpret_cast<const char*>(sqlite3_column_text(read, 5));
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(read, 6));
        r.band = std::uint8_t(band ? BandNumberToCode(std::atoi(band)) : 0);
        r.mode = std::uint8_t(!mode ? 0 : std::strcmp(mode, "CW") == 0 ? 1 : std::strcmp(mode, "SSB") == 0 ? 2 : 3);
        r.points = std::int16_t(sqlite3_column_int(read, 7));
        const int syncSize = sqlite3_column_bytes(read, 8);
        r.syncAt = std::uint32_t(syncs.size());
        r.syncSize = std::uint8_t(syncSize);
        syncs.append(reinterpret_cast<const char*>(sqlite3_column_text(read, 8)), size_t(syncSize));
        r.zone = std::uint8_t(sqlite3_column_int(read, 11));
        const std::uint8_t stored = std::uint8_t(sqlite3_column_int(read, 12) | sqlite3_column_int(read, 13) << 1);
        operating += r.time - (last ? last : r.time);
        last = r.time;
        if (r.points < 0) {
            r.call = r.mult1 = r.mult2 = blank;
        } else {
            r.call = intern(sqlite3_column_text(read, 3), sqlite3_column_bytes(read, 3));
            r.mult1 = intern(sqlite3_column_text(read, 9), sqlite3_column_bytes(read, 9));
            r.mult2 = intern(sqlite3_column_text(read, 10), sqlite3_column_bytes(read, 10));
            if (cutOf.size() <= r.call)
                cutOf.resize(r.call + 1, -1);
            if (cutOf[r.call] < 0) {
                const std::string& call = texts[r.call];
                const size_t slash = call.find('/');
                cutOf[r.call] = slash != std::string::npos && slash + 1 > call.size() / 2
                                    ? intern(reinterpret_cast<const unsigned char*>(call.data()), int(slash))
                                    : r.call;
            }
            rowsOfCall[std::uint32_t(cutOf[r.call])].push_back(int(rows.size()));
            const int slot = BandCodeToContestIndex(r.band);
            const int group = r.mode;
            // Group 0 is the band's list of every mode.
            auto book = [&](std::uint64_t what, int inGroup) {
                return worked.insert(what << 16 | std::uint64_t(slot) << 4 | std::uint64_t(inGroup)).second;
            };
            bool newMult = false, newZone = false;
            for (const std::uint32_t mult : {r.mult1, r.mult2})
                if (texts[mult].size() > 0 && book(mult, group)) {
                    newMult = true;
                    ++score[size_t(group - 1)][size_t(slot)].mults;
                    if (book(mult, 0))
                        ++score[3][size_t(slot)].mults;
                }
            if (r.zone >= 1 && r.zone <= 40 && book(std::uint64_t(r.zone) << 32, group)) {
                newZone = true;
                zoneMarks.emplace_back(r.zone, slot * 3 + group);
            }
            r.flags = std::uint8_t(newMult | newZone << 1);
            if (r.flags != stored)
                changed.emplace_back(r.rowId, r.flags);
            for (const int g : {group - 1, 3}) {
                ++score[size_t(g)][size_t(slot)].qsos;
                score[size_t(g)][size_t(slot)].points += r.points;
            }
        }
        rows.push_back(r);
    }
    sqlite3_finalize(read);
    sqlite3_stmt* flags = nullptr;
    sqlite3_prepare_v2(db, "UPDATE data SET NewMult = ?, NewZone = ? WHERE id = ?", -1, &flags, nullptr);
    for (const auto& [rowId, f] : changed) {
        sqlite3_bind_int(flags, 1, f & 1);
        sqlite3_bind_int(flags, 2, f >> 1);
        sqlite3_bind_int64(flags, 3, rowId);
        sqlite3_step(flags);
        sqlite3_reset(flags);
    }
    sqlite3_finalize(flags);
    static const char* const columns[] = {"160", "80", "40", "20", "15", "10"};
    for (const auto& [zone, at] : zoneMarks) {
        const int slot = at / 3, group = at % 3;
        if (slot > 5)
            continue;
        const std::string column = std::string(columns[slot]) + (group == 1 ? "CW" : group == 2 ? "SSB" : "");
        const std::string sql = std::string("UPDATE mult.data SET \"") + columns[slot] + "\" = 1, \"" + column +
                                "\" = 1 WHERE Entry = '" + std::to_string(zone) + "'";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    int qsos = 0;
    for (const TScore& row : score[3])
        qsos += row.qsos;
    benchmark::DoNotOptimize(operating);
    return {{"load_s", seconds}, {"qsos", double(rows.size())}, {"scored_qsos", qsos},
            {"held_MB", memory.Held()}, {"peak_MB", PeakMemoryMB()}};
}
const bool kPlainLoadCase = RegisterOwnProcessCase("plain-load", PlainLoadCase);

// Changed: the log changed since its last check (here: its time of change moves each round), so its
// open reads it whole again.
void BM_LoadContestLog(benchmark::State& state, bool changed)
{
    const int qsos = int(state.range(0));
    BuildLog(qsos);
    int round = 0;
    TFigures figures;
    for (auto _ : state) {
        if (changed)
            AgeFile(LogPath(qsos), ++round);
        if (!RunInOwnProcess(state, "load", {LogPath(qsos)}, &figures))
            break;
    }
    if (figures["qsos"] != qsos)
        state.SkipWithError("the log did not load");
}

void BM_PlainLoad(benchmark::State& state)
{
    const int qsos = int(state.range(0));
    BuildLog(qsos);
    TFigures figures;
    for (auto _ : state)
        if (!RunInOwnProcess(state, "plain-load", {LogPath(qsos)}, &figures))
            break;
    if (figures["qsos"] != qsos)
        state.SkipWithError("the plain reader did not read the log");
}

const std::vector<std::int64_t> kLoadSizes =
    Quick() ? std::vector<std::int64_t>{2000} : std::vector<std::int64_t>{10000, 100000, 1000000};
BENCHMARK_CAPTURE(BM_LoadContestLog, settled, false)
    ->ArgsProduct({kLoadSizes})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Sized(3, 1));
BENCHMARK_CAPTURE(BM_LoadContestLog, changed, true)
    ->ArgsProduct({kLoadSizes})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Sized(3, 1));
BENCHMARK(BM_PlainLoad)->ArgsProduct({kLoadSizes})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Sized(3, 1));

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
