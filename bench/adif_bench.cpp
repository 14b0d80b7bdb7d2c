// Speed of the ADIF exchange on 100,000 QSOs: importing a generated file (each QSO's country looked up
// from its call in the supplied country table) and exporting the log again; the peak memory of the
// process is reported with them.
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

namespace {

using namespace vexta;

constexpr int kQsos = 100000;

// The program's country service over the supplied table, as the logbook's import uses it.
TCountryInfo& Countries()
{
    static TCountryInfo* info = [] {
        auto* i = new TCountryInfo;
        if (!InstallSuppliedFile("CountryList.db") || !i->OpenTable("CountryList.db")) {
            std::fprintf(stderr, "cannot open the supplied CountryList.db from %s\n",
                         qPrintable(InstalledDataDir()));
            std::exit(1);
        }
        return i;
    }();
    return *info;
}

QString Call(int i)
{
    static const char* prefixes[] = {"K", "W", "N", "AA", "DL", "G", "F", "JA", "VK", "UA"};
    const char a = char('A' + i % 26), b = char('A' + (i / 26) % 26), c = char('A' + (i / 676) % 26);
    return QString(prefixes[i % 10]) + QString::number((i / 10) % 10) + a + b + c;
}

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
    TCountryInfoImportService countries(Countries());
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

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/vexta-bench-XXXXXX");
    qputenv("VEXTA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    ScriptedMessages messages;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
