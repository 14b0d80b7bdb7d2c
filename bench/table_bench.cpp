// Speed of the table layer on a log table of the 61-field layout with 100,000 records.
//
// Run: build/bench/bench_table_bench (peak memory is the peak_MB counter: each case's own, from what the
// process held when it began).
#include "bench/BenchSupport.h"
#include "platform/Table.h"
#include "platform/TableModel.h"
#include "platform/TableTransaction.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <random>
#include <sys/resource.h>

using namespace vexta;
using namespace vexta::bench;

namespace {

const int kRecords = Sized(100000, 2000);

std::vector<TFieldDef> LogLayout()
{
    // These 20 fields, then 3 OptionButtons, 16 OptionBox, 6 single fields, 5 User, 2 Lotw
    // booleans, 4 dates and 5 more, make the 61 fields of the layout.
    std::vector<TFieldDef> f = {
        {"Date", ftDate, 0},        {"Time", ftTime, 0},        {"Call", ftString, 15},
        {"Band", ftSmallint, 0},    {"Mode", ftString, 10},     {"Power", ftSmallint, 0},
        {"Sent", ftString, 3},      {"Rcvd", ftString, 3},      {"QSent", ftBoolean, 0},
        {"QRcvd", ftBoolean, 0},    {"Qth", ftString, 40},      {"Name", ftString, 20},
        {"Route", ftString, 50},    {"Grid", ftString, 6},      {"Country", ftString, 40},
        {"Prefix", ftString, 5},    {"CQ_Zone", ftSmallint, 0}, {"ITU_Zone", ftSmallint, 0},
        {"State", ftString, 2},     {"County", ftString, 40},
    };
    for (int i = 1; i <= 3; ++i)
        f.push_back({QStringLiteral("OptionButtons%1").arg(i), ftSmallint, 0});
    for (int i = 1; i <= 16; ++i)
        f.push_back({QStringLiteral("OptionBox%1").arg(i), ftBoolean, 0});
    f.push_back({"Notes", ftMemo, 50});
    f.push_back({"WPX", ftString, 5});
    f.push_back({"Freq", ftInteger, 0});
    f.push_back({"IOTA", ftString, 8});
    f.push_back({"Operator", ftString, 12});
    f.push_back({"DxccNumber", ftInteger, 0});
    for (int i = 1; i <= 5; ++i)
        f.push_back({QStringLiteral("User%1").arg(i), ftString, 20});
    for (const char* name : {"LotwSent", "LotwRcvd"})
        f.push_back({name, ftBoolean, 0});
    for (const char* name : {"QslSentDate", "QslRcvdDate", "LotwSentDate", "LotwRcvdDate"})
        f.push_back({name, ftDate, 0});
    f.push_back({"SatName", ftString, 10});
    f.push_back({"SatMode", ftString, 5});
    f.push_back({"PropMode", ftString, 5});
    f.push_back({"NewBandMode", ftBoolean, 0});
    f.push_back({"Initial", ftBoolean, 0});
    return f;
}

// Fields of the log layout, looked up once.
struct LogFields {
    // Pointers into the table's fields, so each append skips 17 name lookups; they must not be
    // used once the table they came from is gone.
    TField *date, *time, *call, *band, *mode, *sent, *rcvd, *qsent, *name, *country, *prefix, *cq, *itu,
        *freq, *dxcc, *box1, *notes;
    explicit LogFields(TTable& t)
        : date(&t.FieldByName("Date")), time(&t.FieldByName("Time")), call(&t.FieldByName("Call")),
          band(&t.FieldByName("Band")), mode(&t.FieldByName("Mode")), sent(&t.FieldByName("Sent")),
          rcvd(&t.FieldByName("Rcvd")), qsent(&t.FieldByName("QSent")), name(&t.FieldByName("Name")),
          country(&t.FieldByName("Country")), prefix(&t.FieldByName("Prefix")), cq(&t.FieldByName("CQ_Zone")),
          itu(&t.FieldByName("ITU_Zone")), freq(&t.FieldByName("Freq")), dxcc(&t.FieldByName("DxccNumber")),
          box1(&t.FieldByName("OptionBox1")), notes(&t.FieldByName("Notes"))
    {
    }
};

// Fills 17 of the 61 fields and leaves the rest as Append leaves them; i=450 gives 2020-01-03,
// 00:52:30, call K0AB450, QSent true and Freq 14200.
void AppendQso(LogFields& f, TTable& t, int i)
{
    t.Append();
    // 200 records a day, so 100,000 records cover 500 days from 2020-01-01.
    f.date->SetAsDate(QDate(2020, 1, 1).addDays(i / 200));
    f.time->SetAsTime(QTime(0, 0).addSecs((i * 7) % 86400));
    f.call->SetAsString(QStringLiteral("K%1AB%2").arg(i % 10).arg(i));
    f.band->SetAsInteger(20);
    f.mode->SetAsString(QStringLiteral("SSB"));
    f.sent->SetAsString(QStringLiteral("59"));
    f.rcvd->SetAsString(QStringLiteral("57"));
    f.qsent->SetAsBoolean(i % 3 == 0);
    f.name->SetAsString(QStringLiteral("Name%1").arg(i));
    f.country->SetAsString(QStringLiteral("United States"));
    f.prefix->SetAsString(QStringLiteral("K"));
    f.cq->SetAsInteger(5);
    f.itu->SetAsInteger(8);
    f.freq->SetAsInteger(14200 + i % 150);
    f.dxcc->SetAsInteger(291);
    f.box1->SetAsBoolean(false);
    f.notes->SetAsString(QStringLiteral("worked on a dipole"));
    t.Post();
}

void CreateLog(const QString& name, int records)
{
    TTable t;
    t.SetTableName(name);
    t.SetFieldDefs(LogLayout());
    t.CreateTable();
    t.Open();
    LogFields f(t);
    // One transaction around every append, committed once after the last record.
    TTableTransaction walk(t);
    for (int i = 0; i < records; ++i)
        AppendQso(f, t, i);
    walk.Commit();
}

const QString& BigLog()
{
    // Built once per process on first use, then shared by every case that reads the big log.
    static const QString name = [] {
        CreateLog("Log10_Big.db", kRecords);
        return QStringLiteral("Log10_Big.db");
    }();
    return name;
}

void BM_AppendInOneWalk(benchmark::State& state)
{
    int run = 0;
    ResetPeakMemory();
    for (auto _ : state) {
        // A new file name for each iteration, so every iteration creates its table from scratch.
        CreateLog(QStringLiteral("Log10_Append%1.db").arg(run++), int(state.range(0)));
    }
    state.counters["records"] = double(state.range(0));
    // Read after all iterations, so it covers the largest of them.
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_AppendInOneWalk)->Arg(kRecords)->Iterations(Sized(3, 1))->Unit(benchmark::kMillisecond);

// Arg 1: a log with a deleted record, whose record ids are no longer 1..count.
void BM_OpenAndGoToLast(benchmark::State& state)
{
    QString name = BigLog();
    // Arg 1 copies the big log and deletes record 500 once, before the timed loop.
    if (state.range(0) == 1) {
        name = QStringLiteral("Log10_Holes.db");
        TTable::CopyTable(BigLog(), name);
        TTable t;
        t.SetTableName(name);
        t.Open();
        t.SetRecNo(500);
        t.Delete();
    }
    ResetPeakMemory();
    for (auto _ : state) {
        TTable t;
        t.SetTableName(name);
        t.Open();
        t.Last();
        benchmark::DoNotOptimize(t.FieldByName("Call").AsString());
        // Closing is paused out, so the time covers opening, moving to the last record and reading
        // its call.
        state.PauseTiming();
        t.Close();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) ? "after a delete" : "appended only");
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_OpenAndGoToLast)->Arg(0)->Arg(1)->Iterations(Sized(20, 2))->Unit(benchmark::kMillisecond);

// Setting RecNo anywhere and reading the record: the same cost on 1,000 and 100,000 records.
void BM_SetRecNo(benchmark::State& state)
{
    // Any size other than kRecords gets a small table of its own, such as Log10_Small1000.db for
    // Arg 1000.
    const int records = int(state.range(0));
    QString name = BigLog();
    if (records != kRecords) {
        name = QStringLiteral("Log10_Small%1.db").arg(records);
        CreateLog(name, records);
    }
    TTable t;
    t.SetTableName(name);
    t.Open();
    // A fixed seed gives the same sequence of records in every run.
    std::mt19937 random(7);
    // Record numbers run from 1 to RecordCount, both ends included.
    std::uniform_int_distribution<int> pick(1, t.RecordCount());
    TField& call = t.FieldByName("Call");
    for (auto _ : state) {
        t.SetRecNo(pick(random));
        benchmark::DoNotOptimize(t.RecNo());
        benchmark::DoNotOptimize(call.AsString());
    }
}
BENCHMARK(BM_SetRecNo)->Arg(1000)->Arg(kRecords)->Unit(benchmark::kMicrosecond);

void BM_LocateUnindexedText(benchmark::State& state)
{
    TTable t;
    t.SetTableName(BigLog());
    t.Open();
    const TLocateOptions options = TLocateOptions(state.range(0));
    // The wanted name is ten records from the end, Name99990 with 100,000 records, so Locate from
    // First scans nearly the whole table; the case-insensitive case asks for "name99990", which
    // only a case-insensitive match finds.
    const QString wanted = QStringLiteral("%1%2").arg(options & loCaseInsensitive ? "name" : "Name").arg(kRecords - 10);
    for (auto _ : state) {
        t.First();
        if (!t.Locate("Name", wanted, options)) {
            state.SkipWithError("not found");
            break;
        }
    }
    state.SetLabel(options ? "case-insensitive" : "exact");
}
BENCHMARK(BM_LocateUnindexedText)->Arg(0)->Arg(loCaseInsensitive)->Unit(benchmark::kMillisecond);

// A grid scrolled page by page through the whole table: a screenful of 40 rows of 10 columns each.
void BM_GridScrollWholeTable(benchmark::State& state)
{
    TTable t;
    t.SetTableName(BigLog());
    t.Open();
    TTableModel model(&t);
    model.SetColumns({"Date", "Time", "Call", "Band", "Mode", "Sent", "Rcvd", "Name", "Country", "Freq"});
    int maxCached = 0;
    ResetPeakMemory();
    for (auto _ : state) {
        // Pages of 40 rows: 100,000 rows make 2,500 pages of 400 data calls each, and the last
        // page is cut at rowCount.
        for (int top = 0; top < model.rowCount(); top += 40) {
            for (int row = top; row < std::min(top + 40, model.rowCount()); ++row)
                for (int col = 0; col < model.columnCount(); ++col)
                    benchmark::DoNotOptimize(model.data(model.index(row, col)));
            // Sampled after every page, so max_cached_rows is the largest row cache the model held
            // at any point of the scroll.
            maxCached = std::max(maxCached, model.CachedRowCount());
        }
    }
    state.counters["rows"] = double(model.rowCount());
    state.counters["max_cached_rows"] = maxCached;
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_GridScrollWholeTable)->Iterations(Sized(2, 1))->Unit(benchmark::kMillisecond);

void BM_FilterExpression(benchmark::State& state)
{
    TTable t;
    t.SetTableName(BigLog());
    t.Open();
    ResetPeakMemory();
    for (auto _ : state) {
        // By the values AppendQso writes, the date range is i from 30,400 to 73,199 and QSent
        // needs i divisible by 3, so 14,266 of the 100,000 records pass.
        t.SetFilter("(Date >= '2020-06-01') AND (Date <= '2020-12-31') AND QSent = true");
        t.SetFiltered(true);
        benchmark::DoNotOptimize(t.RecordCount());
        // Switched off at the end of each iteration, so the next iteration applies the filter
        // again.
        t.SetFiltered(false);
    }
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(BM_FilterExpression)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
