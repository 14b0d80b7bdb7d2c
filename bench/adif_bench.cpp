// Speed of the ADIF exchange on 100,000 QSOs: importing a generated file (each QSO's country looked up
// from its call in the supplied country table) and exporting the log again; the peak memory of the
// process is reported with them.
#include "bench/BenchSupport.h"
#include "core/CountryInfo.h"
#include "core/SuppliedData.h"
#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifExport.h"
#include "logbook/exchange/AdifImport.h"
#include "logbook/exchange/AdifWriter.h"
#include "logbook/exchange/CountryInfoImportService.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

using namespace vexta;
using namespace vexta::bench;

constexpr int kQsos = 100000;

QString AdifPath()
{
    return ResolveInProgramDir("bench.adi");
}

void WriteAdifFile()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    QFile f(AdifPath());
    f.open(QIODevice::WriteOnly);
    const TAdifWriter writer;
    f.write(TAdifWriter::Header() + TAdifWriter::LineEnd());
    TAdifLogRow r;
    r.Band = 8;
    r.Mode = "CW";
    r.Sent = "599";
    r.Rcvd = "579";
    r.Name = QString::fromUtf8("Jürgen");
    r.Qth = "Somewhere";
    r.Power = 100;
    for (int i = 0; i < kQsos; ++i) {
        r.Call = Call(i);
        r.Date = QDate(2000, 1, 1).addDays(i / 50);
        r.Time = QTime(0, 0).addSecs(60 * (i % 1440));
        r.Freq = 14000 + i % 350;
        f.write(writer.QsoLine(r) + TAdifWriter::LineEnd());
    }
}

long PeakMemoryMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void BM_ImportAdif(benchmark::State& state)
{
    WriteAdifFile();
    TCountryInfoImportService countries(SuppliedCountries());
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TLogInterface frame;
        frame.CreateLog("Log10_Imported.db");
        ScriptedMessages messages;  // every box answers OK, questions No
        state.ResumeTiming();
        const TAdifImportResult r = TAdifImport(frame, &countries, {}).ImportFile(AdifPath());
        n = r.Imported;
        state.PauseTiming();
        frame.Log().First();
        if (frame.Log().FieldByName("Country").AsString().isEmpty())
            state.SkipWithError("no country was looked up");
        state.ResumeTiming();
    }
    state.counters["qsos"] = n;
    state.counters["peak_MB"] = double(PeakMemoryMB());
}
BENCHMARK(BM_ImportAdif)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportAdif(benchmark::State& state)
{
    TLogInterface frame;
    if (!frame.OpenLog(ResolveInProgramDir("Log10_Imported.db")))
        state.SkipWithError("run BM_ImportAdif first");
    int n = 0;
    for (auto _ : state) {
        ScriptedMessages messages;
        TAdifExport exporter(frame, {});
        n = exporter.ExportAdifFile(ResolveInProgramDir("export.adi"), false);
    }
    state.counters["qsos"] = n;
    state.counters["peak_MB"] = double(PeakMemoryMB());
}
BENCHMARK(BM_ExportAdif)->Unit(benchmark::kMillisecond)->Iterations(1);

// Exporting a generated log of 100,000 and 1,000,000 QSOs: the time should grow with the log, the peak
// memory of the export (from what the process held before it) should not.
void BM_ExportLogOfSize(benchmark::State& state)
{
    const int qsos = int(state.range(0));
    const QString name = QStringLiteral("Export%1.db").arg(qsos);
    static std::set<int> made;
    if (made.insert(qsos).second)
        MakeGeneratedLog(name, qsos);
    TLogInterface frame;
    // The peak of the open itself: the whole-file check of a log changed since its last check (here:
    // just made) reads the file beside it.
    vexta::bench::ResetPeakMemory();
    if (!frame.OpenLog(ResolveInProgramDir(name)))
        state.SkipWithError("the generated log did not open");
    const double openPeak = vexta::bench::PeakMemoryMB();
    int n = 0;
    vexta::bench::ResetPeakMemory();
    // What the process holds with the log open (its call index, the table's view), before the export.
    const double before = vexta::bench::ResidentMemoryMB();
    for (auto _ : state) {
        ScriptedMessages messages;
        TAdifExport exporter(frame, {});
        n = exporter.ExportAdifFile(ResolveInProgramDir("export.adi"), false);
    }
    if (n != qsos)
        state.SkipWithError("the export did not write every QSO");
    state.counters["qsos"] = n;
    state.counters["peak_MB"] = vexta::bench::PeakMemoryMB();
    state.counters["open_log_MB"] = before;
    state.counters["open_peak_MB"] = openPeak;
}
BENCHMARK(BM_ExportLogOfSize)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
