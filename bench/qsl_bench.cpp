// Speed of the address database and the LoTW merge: loading a generated 1,000,000-line EN.dat (with the
// process's peak memory), one address lookup, and merging a 10,000-record LoTW report into a
// 100,000-QSO log.
#include "bench/BenchSupport.h"
#include "logbook/LogInterface.h"
#include "logbook/exchange/FccDatabase.h"
#include "logbook/exchange/LotwMerge.h"
#include "platform/ProgramDir.h"
#include "platform/TableTransaction.h"

#include <QFile>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

using namespace vexta;
using namespace vexta::bench;

const int kUlsLines = Sized(1000000, 5000);
const int kQsos = Sized(100000, 2000);
const int kReport = Sized(10000, 200);

// A US call of the generated licence file: 18 million different ones.
QString UsCall(int i)
{
    static const char* prefixes[] = {"K", "W", "N", "A"};
    // Mixed-radix digits of i: i%4 picks the prefix, the next factor of 26 the letter, the next
    // factor of 10 the digit, and i/1040 gives the suffix; i=5 gives W, B, 0 and rest 0, so
    // "WB0AAA".
    QString call = QString::fromLatin1(prefixes[i % 4]) + QChar('A' + (i / 4) % 26) + QChar('0' + (i / 104) % 10);
    int rest = i / 1040;
    // Suffix letters come least significant first, so rest=1 gives "BAA"; calls repeat only past
    // 1040 × 26³ = 18,279,040.
    for (int n = 0; n < 3; ++n, rest /= 26)
        call += QChar('A' + rest % 26);
    return call;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes and only grows during the process, so this is the highest
    // resident size so far, not the current one.
    return double(usage.ru_maxrss) / 1024.0;
}

QString UlsFile()
{
    // The static lambda writes the file once per process, on the first call; later calls only
    // return the path. Opening WriteOnly replaces any EN.dat left by an earlier run.
    static const QString file = [] {
        const QString path = ProgramDir() + "/EN.dat";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray line;
        for (int i = 0; i < kUlsLines; ++i) {
            // One pipe-separated line per i, ended by CRLF, carrying a unique number 1000000+i,
            // the call UsCall(i) and other values varied by i.
            line = "EN|" + QByteArray::number(1000000 + i) + "|||" + UsCall(i).toLatin1() + "|L|L0" +
                   QByteArray::number(i) + "|Name, First|First|M|Name|||||" + QByteArray::number(i % 9999) +
                   " Main St|Springfield|IL|62701" + QByteArray::number(i % 10000).rightJustified(4, '0') +
                   "||000|" + QByteArray::number(i).rightJustified(10, '0') + "|I||||||\r\n";
            f.write(line);
        }
        return path;
    }();
    return file;
}

void BM_LoadUlsFile(benchmark::State& state)
{
    const QString file = UlsFile();
    // Taken after UlsFile, so the memory used to write the file is already in this baseline.
    const double before = PeakMegabytes();
    TFccLoadResult result;
    for (auto _ : state) {
        // A fresh database for each iteration, created before loading; with Iterations(1) the load
        // is timed exactly once.
        TFccDatabase fcc;
        if (!fcc.Create())
            state.SkipWithError("cannot create the table");
        result = fcc.Load(file);
        if (!result.Ok)
            state.SkipWithError(qPrintable(result.Error));
    }
    state.counters["lines"] = double(result.Lines);
    state.counters["records"] = double(result.Stored);
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["peak_before_MB"] = before;
}
BENCHMARK(BM_LoadUlsFile)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LookupAddress(benchmark::State& state)
{
    // Opens the table that BM_LoadUlsFile left, which is why that case is registered first.
    TFccDatabase fcc;
    if (!fcc.Open())
        state.SkipWithError("run BM_LoadUlsFile first");
    int i = 0;
    int found = 0;
    TAddressData data;
    for (auto _ : state) {
        data.Clear();
        // The step of 7919 scatters the lookups over the file instead of reading neighbours: i=1
        // looks up UsCall(7919), i=2 UsCall(15838).
        found += fcc.Search(UsCall((i * 7919) % kUlsLines), data);
        ++i;
    }
    // The share of lookups that found an address; std::max keeps a run with no iterations from
    // dividing by zero.
    state.counters["found"] = benchmark::Counter(double(found) / std::max(i, 1));
}
BENCHMARK(BM_LookupAddress)->Unit(benchmark::kMicrosecond);

QString LogPath()
{
    return ResolveInProgramDir("Log10_Lotw.db");
}

QString ReportFile()
{
    static const QString file = [] {
        TLogInterface frame;
        frame.CreateLog(LogPath());
        {
            TTableTransaction walk(frame.Log());
            TQsoData q;
            q.Band = 8;
            q.Mode = 1;
            for (int i = 0; i < kQsos; ++i) {
                q.Call = Call(i);
                // 50 QSOs a day, one a minute: i=1234 lands on 2000-01-25 at 20:34.
                q.Date = QDate(2000, 1, 1).addDays(i / 50);
                q.Time = QTime(0, 0).addSecs((i % 1440) * 60);
                frame.AppendQso(q, false);
            }
            walk.Commit();
        }
        frame.CloseLog();
        // Every tenth QSO confirmed, as LoTW writes its report.
        const QString path = ProgramDir() + "/lotwreport.adi";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<eoh>\n");
        for (int n = 0; n < kReport; ++n) {
            // Entries use the log's own Call, date and time formulas, so each matches a logged
            // QSO; with 100,000 QSOs and 10,000 entries the stride is 10, and n=3 reports i=30.
            const int i = n * (kQsos / kReport);
            const QByteArray call = Call(i).toLatin1();
            const QByteArray date = QDate(2000, 1, 1).addDays(i / 50).toString("yyyyMMdd").toLatin1();
            const QByteArray time = QTime(0, 0).addSecs((i % 1440) * 60).toString("HHmmss").toLatin1();
            f.write("<APP_LoTW_OWNCALL:4>K1ME\n<CALL:" + QByteArray::number(call.size()) + ">" + call +
                    "\n<BAND:3>20M\n<MODE:2>CW\n<QSO_DATE:8>" + date + "\n<TIME_ON:6>" + time +
                    "\n<QSL_RCVD:1>Y\n<QSLRDATE:8>20240101\n<eor>\n\n");
        }
        return path;
    }();
    return file;
}

void BM_MergeLotwReport(benchmark::State& state)
{
    const QString report = ReportFile();
    TLogInterface frame;
    frame.OpenLog(LogPath());
    int marked = 0;
    for (auto _ : state) {
        // Clearing LotwRcvd is kept out of the timing, and it makes each timed merge start from
        // the same unmarked log.
        state.PauseTiming();
        {
            // Every iteration marks the confirmations afresh.
            TTable& log = frame.Log();
            TTableTransaction walk(log);
            for (log.First(); !log.Eof(); log.Next()) {
                if (log.FieldByName("LotwRcvd").AsBoolean()) {
                    log.Edit();
                    log.FieldByName("LotwRcvd").SetAsBoolean(false);
                    log.Post();
                }
            }
            walk.Commit();
        }
        state.ResumeTiming();
        const TLotwMergeResult r = TLotwMerge(frame).MergeFile(report);
        if (!r.Ok)
            state.SkipWithError(qPrintable(r.Error));
        marked = r.Marked;
    }
    state.counters["marked"] = marked;
}
BENCHMARK(BM_MergeLotwReport)->Iterations(Sized(3, 1))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
