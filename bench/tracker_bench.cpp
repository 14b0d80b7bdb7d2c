// Speed of the award trackers on a 100,000-QSO log: rebuilding all eight trackers from the log (one
// read of the log, then every tracker merged and written), and one status look-up, which the spot
// pipeline makes for every spot.
#include "bench/BenchSupport.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Grid.h"
#include "core/UsStates.h"
#include "logbook/LogInterface.h"
#include "logbook/LogTrackerScan.h"
#include "platform/TableTransaction.h"
#include "trackers/TrackerFrame.h"
#include "trackers/Trackers.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace vexta;
using namespace vexta::bench;

// Builds one synthetic log and the IOTA, county and prefecture lists it draws from, opens a
// tracker frame per tracker index over its own bench file, and times cases against that single
// shared fixture. Bench() creates the fixture on first use; RebuildAll marks the trackers rebuilt
// and ResetAll marks them empty, so the look-up and open cases call EnsureRebuilt to run on filled
// trackers whatever order the cases run in. BM_PlainRebuild repeats the rebuild with raw SQLite
// into copies of the tracker files, as a reference for the program's own path.
const int kQsos = Sized(100000, 2000);

// A progress factory whose progress objects ignore every call and never report cancellation, so a
// rebuild runs to its end without any window.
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

// Writes the lines into the program directory, joined by newlines with one trailing newline, as
// UTF-8; WriteOnly replaces any file of that name.
void WriteList(const QString& name, const QStringList& lines)
{
    QFile file(ProgramDir() + "/" + name);
    file.open(QIODevice::WriteOnly);
    file.write(lines.join('\n').toUtf8() + '\n');
}

// The shared fixture: the lists the log is drawn from, the interface the trackers read the log
// through, and one tracker frame per tracker index.
struct TBench {
    // countyStates[n] is the state of counties[n]; prefecture lines have the form "Prefecture
    // 7,7".
    QStringList iota, counties, countyStates, prefectures;
    TLogInterface frame;
    TQuietProgress quiet;
    // Indexed by tracker index, the same order as the names table in the constructor.
    std::array<std::unique_ptr<TTrackerFrame>, TrackerCount> trackers;

    // The log is written and closed by BuildLog before frame opens it, and the trackers are
    // created only after the list files are on disk.
    TBench()
    {
        InitDataFolders();
        SuppliedCountries().InstallAsProgramService();
        // Seven continents times 170 numbers gives 1190 codes, each padded to three digits, e.g.
        // "AF" and 5 give "AF-005": six characters, the length the plain rebuild accepts.
        for (const char* continent : {"AF", "AN", "AS", "EU", "NA", "OC", "SA"})
            for (int n = 1; n <= 170; ++n)
                iota << QString("%1-%2").arg(continent).arg(n, 3, 10, QChar('0'));
        QStringList countyLines;
        // 3000 counties cycling through the 50 state abbreviations: County 0 and County 50 both
        // get the first one, County 51 the second.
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
        // Each tracker gets its index, its name, the quiet progress and a table file named after
        // it, e.g. "Grid6_Bench.db" in the trackers folder, then fills its entities.
        for (int index = 0; index < TrackerCount; ++index) {
            auto& t = trackers[size_t(index)];
            t = MakeTrackerFrame(index);
            t->InitTracker(index, names[index]);
            t->SetProgressFactory(&quiet);
            t->CreateTableStructure(Folders.TrackersDir + "/" + names[index] + "6_Bench.db");
            t->FillEntities();
        }
    }

    // Writes kQsos QSOs into a new log inside one transaction; the fixed seed 42 makes every run
    // write the same log.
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
            // Fifty QSOs per day from 1 January 2000, so 100,000 QSOs span 2000 days; the time is
            // i seconds past midnight modulo one day.
            q.Date = QDate(2000, 1, 1).addDays(i / 50);
            q.Time = QTime(0, 0).addSecs(i % 86400);
            // Bands and modes are drawn from fixed sets of eleven and four codes.
            q.Band = std::uint8_t(bands[random() % std::size(bands)]);
            q.Mode = std::uint8_t(modes[random() % std::size(modes)]);
            q.WPX = WpxPrefix(q.Call);
            q.CQ_Zone = QString::number(1 + random() % 40);
            // Indexes step by five up to 29995, so GridSquares must hold at least 29996 entries.
            q.Grid = grids[int(random() % 6000) * 5];
            // About one QSO in four is marked QSL received and one in three LoTW received, drawn
            // independently.
            q.QRcvd = random() % 4 == 0;
            q.LotwRcvd = random() % 3 == 0;
            if (random() % 10 == 0)
                q.IOTA = iota[int(random() % iota.size())];
            // A quarter become United States QSOs whose state and county come from the same list
            // index, a quarter Japan with the prefecture name in the County field, and the rest a
            // random country with no county.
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

    // Every tracker emptied, as before a rebuild.
    void ResetAll()
    {
        for (auto& t : trackers)
            t->ResetTracker();
        // So that the next EnsureRebuilt rebuilds again.
        rebuilt = false;
    }
    // The trackers as a rebuild leaves them, for the cases that look them up.
    void EnsureRebuilt()
    {
        if (!rebuilt)
            RebuildAll();
    }
    // True once RebuildAll has run since the last ResetAll.
    bool rebuilt = false;

    // What "Update All Trackers" does: one read of the log, then every tracker.
    int RebuildAll(double* readMs = nullptr, double* mergeMs = nullptr)
    {
        rebuilt = true;
        QElapsedTimer clock;
        clock.start();
        // Tracker indices in the order the scan reads them; lists[k] belongs to kinds[k], not to
        // tracker k, which is why the loop below indexes trackers through kinds.
        std::vector<int> kinds = {0, 1, 5, 2, 4, 3, 6, 7};
        std::vector<TTrackerLogLists> lists;
        TLogTrackerScan(frame, {}).ReadLogForTrackers(kinds, lists, "Trackers: Reading data from logbook");
        // The split point between the read half and the merge-and-write half of the timing.
        const qint64 read = clock.nsecsElapsed();
        QStringList errors;
        for (size_t k = 0; k < kinds.size(); ++k)
            trackers[size_t(kinds[k])]->UpdateFromLog(errors, &lists[k]);
        // Both halves are added to the caller's totals, nanoseconds divided by 1e6, e.g.
        // 250,000,000 ns adds 250 ms.
        if (readMs)
            *readMs += read / 1e6;
        if (mergeMs)
            *mergeMs += (clock.nsecsElapsed() - read) / 1e6;
        // The number of error lines the trackers collected.
        return int(errors.size());
    }
};

// Created on the first call and never deleted, so the log, the list files and the trackers persist
// across every case in the run.
TBench& Bench()
{
    static TBench* bench = new TBench;
    return *bench;
}

// Each iteration times a full rebuild from emptied trackers; the reset itself is kept outside the
// timed part.
void BM_RebuildAllEightTrackers(benchmark::State& state)
{
    TBench& bench = Bench();
    int errors = 0;
    double readMs = 0, mergeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.ResetAll();
        state.ResumeTiming();
        errors = bench.RebuildAll(&readMs, &mergeMs);
    }
    state.counters["qsos"] = kQsos;
    // The error count is the last iteration's; the read and merge times are averaged over the
    // iterations.
    state.counters["errors"] = errors;
    // The two halves: reading the log once, then merging and writing the eight trackers.
    state.counters["read_ms"] = readMs / double(state.iterations());
    state.counters["merge_ms"] = mergeMs / double(state.iterations());
}
// A fixed number of iterations instead of letting the library choose.
BENCHMARK(BM_RebuildAllEightTrackers)->Iterations(Sized(3, 1))->Unit(benchmark::kMillisecond);

// The same work in plain code, as a reference: the twelve columns read from the log with SQLite, the
// eight keys of each QSO made and merged into a hash of status letters per tracker, and every tracker's
// rows written back with one prepared UPDATE each in one transaction per file (into copies of the
// tracker files, which the frames keep open).
void BM_PlainRebuild(benchmark::State& state)
{
    TBench& bench = Bench();
    // From the trackers as the program's rebuild begins with them: emptied.
    bench.ResetAll();
    std::vector<std::string> copies;
    std::vector<std::vector<std::string>> statusColumns;
    // Each tracker file is copied beside itself as ".plain.db" after removing any left-over copy,
    // and the copy's column names are read from its data table.
    for (int index = 0; index < TrackerCount; ++index) {
        const QString from = bench.trackers[size_t(index)]->TableName();
        const QString to = from + ".plain.db";
        QFile::remove(to);
        QFile::copy(from, to);
        copies.push_back(QFile::encodeName(to).toStdString());
        sqlite3* db = nullptr;
        sqlite3_open_v2(copies.back().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA table_info(data)", -1, &info, nullptr);
        std::vector<std::string> columns;
        while (sqlite3_step(info) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
        sqlite3_finalize(info);
        sqlite3_close(db);
        // id, the key (and its state), then the status letters.
        const size_t first = index == tiCounty ? 3 : 2;
        // The min guards a table with fewer columns than the skipped ones; the resize caps the
        // list at the letters one key can hold.
        statusColumns.emplace_back(columns.begin() + long(std::min(first, columns.size())), columns.end());
        statusColumns.back().resize(std::min<size_t>(statusColumns.back().size(), StatusFieldCount));
    }
    const std::string log = QFile::encodeName(ResolveInProgramDir("Log10_Trackers.db")).toStdString();
    using TLetters = std::array<char, StatusFieldCount>;
    // Hold the counts of the last rebuild only, as they are reset at the start of each.
    int rows = 0, added = 0;
    // One rebuild, a function of its own so that a profiler can be told to count just it.
    auto rebuildOnce = [&] {
        // One hash per tracker from key to letters, one letter per mode and band column; a zero
        // char means no QSO in that column.
        std::array<std::unordered_map<std::string, TLetters>, TrackerCount> merged;
        sqlite3* db = nullptr;
        sqlite3_open_v2(log.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT Country, State, CQ_Zone, WPX, IOTA, Grid, DxccNumber, County, Band, Mode, QRcvd, "
                           "LotwRcvd FROM data ORDER BY id",
                           -1, &read, nullptr);
        // Empty for NULL; the byte count keeps the whole value.
        auto text = [&](int column) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(read, column));
            return t ? std::string(t, size_t(sqlite3_column_bytes(read, column))) : std::string();
        };
        while (sqlite3_step(read) == SQLITE_ROW) {
            // A band without a column yields 0, and such rows are skipped below.
            const int band = BandColumnOfBand(BandNumberToCode(sqlite3_column_int(read, 8)));
            const auto* modeText = reinterpret_cast<const char*>(sqlite3_column_text(read, 9));
            // "CW" is mode 0, any text starting with 'S' is mode 1, everything else including NULL
            // is mode 2.
            const int mode = modeText && std::strcmp(modeText, "CW") == 0 ? 0 : (modeText && modeText[0] == 'S' ? 1 : 2);
            if (band == 0)
                continue;
            // L when LoTW received, else Q when QSL received, else W.
            const char letter = sqlite3_column_int(read, 11) ? 'L' : (sqlite3_column_int(read, 10) ? 'Q' : 'W');
            // Modes are blocks of BandColumnCount columns, bands numbered from 1: mode 1 on band 3
            // is column BandColumnCount + 2.
            const size_t column = size_t(mode * BandColumnCount + band - 1);
            auto merge = [&](int tracker, std::string key) {
                if (key.empty())
                    return;
                char& c = merged[size_t(tracker)][std::move(key)][column];
                // A W only fills an empty column, while an L or Q replaces whatever stands there,
                // so the last confirmed QSO in id order sets the letter.
                if (c == 0 || letter != 'W')
                    c = letter;
            };
            const std::string country = text(0);
            const std::string stateText = text(1);
            const int dxcc = sqlite3_column_int(read, 6);
            // A country of "UNKNOWN" gets no Dx entry; every other key is skipped only when empty.
            if (country != "UNKNOWN")
                merge(tiDx, country);
            merge(tiState, stateText);
            // Zone text that is empty or not a number reads as 0 and is skipped.
            if (const int zone = sqlite3_column_int(read, 2); zone >= 1)
                merge(tiZone, std::to_string(zone));
            merge(tiWpx, text(3));
            // Only six-character IOTA codes such as "EU-007" count.
            if (std::string iota = text(4); iota.size() == 6)
                merge(tiIota, std::move(iota));
            // The grid key is the first four characters in upper case, e.g. "fn31pr" becomes
            // "FN31"; shorter grids are skipped.
            if (std::string grid = text(5); grid.size() >= 4) {
                grid.resize(4);
                for (char& g : grid)
                    g = char(std::toupper(static_cast<unsigned char>(g)));
                merge(tiGrid, std::move(grid));
            }
            std::string county = text(7);
            // A US county key is county plus "," plus state, and needs at least two characters of
            // county; a Japanese QSO counts its County text as the prefecture.
            if (dxcc == 291 && county.size() >= 2)
                merge(tiCounty, county + "," + stateText);
            else if (dxcc == 339 && !county.empty())
                merge(tiPrefecture, std::move(county));
        }
        sqlite3_finalize(read);
        sqlite3_close(db);
        rows = added = 0;
        for (int index = 0; index < TrackerCount; ++index) {
            sqlite3* out = nullptr;
            sqlite3_open(copies[size_t(index)].c_str(), &out);
            const auto& columns = statusColumns[size_t(index)];
            // Letters are bound in column order and the key last, e.g. two columns A and B give
            // "UPDATE data SET A = ?, B = ? WHERE Country = ?".
            std::string sql = "UPDATE data SET ";
            for (size_t c = 0; c < columns.size(); ++c)
                sql += (c ? ", " : "") + columns[c] + " = ?";
            sql += " WHERE Country = ?";
            sqlite3_stmt* update = nullptr;
            sqlite3_prepare_v2(out, sql.c_str(), -1, &update, nullptr);
            // A key the table does not hold yet (a new prefix) is added.
            std::string insertSql = "INSERT INTO data (Country";
            for (const std::string& c : columns)
                insertSql += ", " + c;
            // The values list starts as "(?", three spaces per column and ")"; the loop then
            // overwrites each three-space slot with ", ?", so two columns give "(?, ?, ?)".
            insertSql += ") VALUES (?" + std::string(columns.size() * 3, ' ') + ")";
            for (size_t c = 0; c < columns.size(); ++c)
                insertSql.replace(insertSql.size() - 1 - columns.size() * 3 + c * 3, 3, ", ?");
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(out, insertSql.c_str(), -1, &insert, nullptr);
            // One write transaction per tracker file covers all its updates and inserts.
            sqlite3_exec(out, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (const auto& [key, letters] : merged[size_t(index)]) {
                for (size_t c = 0; c < columns.size(); ++c) {
                    // The letters are bound in place; the hash outlives each step and reset.
                    if (letters[c])
                        sqlite3_bind_text(update, int(c) + 1, &letters[c], 1, SQLITE_STATIC);
                    else
                        sqlite3_bind_null(update, int(c) + 1);
                }
                // The county key carries its state after a comma, but the WHERE matches only the
                // name before it.
                const std::string& k = index == tiCounty ? key.substr(0, key.find(',')) : key;
                sqlite3_bind_text(update, int(columns.size()) + 1, k.data(), int(k.size()), SQLITE_TRANSIENT);
                sqlite3_step(update);
                const int changed = sqlite3_changes(out);
                sqlite3_reset(update);
                // A key no row matched is inserted, except county keys, which are never added.
                if (changed == 0 && index != tiCounty) {
                    sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_STATIC);
                    for (size_t c = 0; c < columns.size(); ++c) {
                        if (letters[c])
                            sqlite3_bind_text(insert, int(c) + 2, &letters[c], 1, SQLITE_STATIC);
                        else
                            sqlite3_bind_null(insert, int(c) + 2);
                    }
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                    ++added;
                }
                rows += changed;
            }
            sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_finalize(insert);
            sqlite3_finalize(update);
            sqlite3_close(out);
        }
    };
    // Each timed iteration includes opening, reading, merging and writing every file.
    for (auto _ : state)
        rebuildOnce();
    state.counters["rows_written"] = rows;
    state.counters["rows_added"] = added;
    // The copies are removed after the last iteration.
    for (const std::string& copy : copies)
        QFile::remove(QFile::decodeName(copy.c_str()));
}
BENCHMARK(BM_PlainRebuild)->Iterations(Sized(3, 1))->Unit(benchmark::kMillisecond);

// Asks one tracker for the status of keys in turn, after making sure the trackers have been
// rebuilt.
void BM_StatusLookUp(benchmark::State& state, int index)
{
    TBench& bench = Bench();
    bench.EnsureRebuilt();
    TTrackerFrame& tracker = *bench.trackers[size_t(index)];
    // Keys as the spot pipeline asks them: every entity of the table in turn, on changing bands and
    // modes, and some that are not in it.
    std::vector<std::pair<QString, QString>> keys;
    // Keys are lower-cased as a spot would give them, each with its entity's State; "Nowhere"
    // stands for a key not in the table.
    for (const auto& e : tracker.Entities())
        keys.emplace_back(e.Key.toLower(), e.State);
    keys.emplace_back("Nowhere", "");
    const int bands[] = {4, 8, 14, 36};
    const int modes[] = {1, 2, 3, 6};
    size_t i = 0;
    int needed = 0;
    for (auto _ : state) {
        const auto& key = keys[i % keys.size()];
        // The band index moves every call and the mode index every fourth call, so sixteen calls
        // cover all sixteen band and mode pairs.
        needed += tracker.GetStatus(key.first, key.second, bands[i % 4], modes[(i / 4) % 4], 0) == tsNeeded;
        ++i;
    }
    // Keeps the count used, so the look-ups are not dropped by the optimiser.
    benchmark::DoNotOptimize(needed);
    state.counters["keys"] = double(keys.size());
}
// Opening a tracker reads its statuses into memory; the logbook opens the assigned trackers whenever
// it opens a log or changes page.
void BM_OpenTracker(benchmark::State& state, int index)
{
    Bench().EnsureRebuilt();
    TTrackerFrame& tracker = *Bench().trackers[size_t(index)];
    const QString path = tracker.TableName();
    for (auto _ : state) {
        // Closing stays untimed; only reading the file back in is measured.
        state.PauseTiming();
        tracker.CloseTracker();
        state.ResumeTiming();
        tracker.OpenTrackerFile(path);
    }
    // The entity count after the last open.
    state.counters["rows"] = double(tracker.Entities().size());
}
// The captured int is the tracker index passed to the case.
BENCHMARK_CAPTURE(BM_OpenTracker, grid, int(tiGrid))->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_StatusLookUp, dxcc, int(tiDx))->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_StatusLookUp, grid, int(tiGrid))->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_StatusLookUp, county, int(tiCounty))->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
