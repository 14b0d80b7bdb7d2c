// Speed of the ADIF exchange: importing a generated file of 100,000 QSOs (each QSO's country looked up
// from its call in the supplied country table), exporting that log again, and exporting generated logs
// of 10,000, 100,000 and 1,000,000 QSOs beside a plain Python export of the same log
// (bench/adif_export_plain.py), which must write the same bytes.
//
// Each import and export runs in a process of its own, timed as a whole process from outside, as a user
// starts one: what the process did before changes the allocator's thresholds and hides what an export
// costs from a fresh start. By hand (to time them with other tools):
//   bench_adif_bench --case=export LOG.db OUT.adi
//   bench_adif_bench --case=import IN.adi LOG.db
//   bench_adif_bench --case=make-log LOG.db QSOS   (the generated log the export benchmarks read)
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

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <set>

namespace {

using namespace vexta;
using namespace vexta::bench;

const int kImported = Sized(100000, 2000);

// --- The cases, each in a process of its own ---------------------------------------------------------

// Opens the log as the logbook does and exports it whole to the file.
TFigures ExportCase(const QStringList& args)
{
    if (args.size() != 2)
        return {};
    QElapsedTimer clock;
    clock.start();
    TLogInterface frame;
    if (!frame.OpenLog(args[0]))
        return {};
    const double opened = double(clock.nsecsElapsed()) / 1e9;
    ResetPeakMemory();
    const double before = ResidentMemoryMB();
    clock.restart();
    TAdifExport exporter(frame, {});
    const int n = exporter.ExportAdifFile(args[1], false);
    if (n <= 0)
        return {};
    return {{"export_s", double(clock.nsecsElapsed()) / 1e9},
            {"open_s", opened},
            {"qsos", n},
            {"open_log_MB", before},
            {"export_peak_MB", PeakMemoryMB()}};
}
const bool kExportCase = RegisterOwnProcessCase("export", ExportCase);

// Imports an ADIF file into a new log, looking up each QSO's country.
TFigures ImportCase(const QStringList& args)
{
    if (args.size() != 2)
        return {};
    TCountryInfoImportService countries(SuppliedCountries());
    TLogInterface frame;
    frame.CreateLog(args[1]);
    QElapsedTimer clock;
    clock.start();
    const TAdifImportResult r = TAdifImport(frame, &countries, {}).ImportFile(args[0]);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    frame.Log().First();
    if (r.Imported <= 0 || frame.Log().FieldByName("Country").AsString().isEmpty())
        return {};  // nothing imported, or no country looked up
    return {{"import_s", seconds}, {"qsos", r.Imported}};
}
const bool kImportCase = RegisterOwnProcessCase("import", ImportCase);

// A generated log of that many QSOs, as the export benchmarks read it.
TFigures MakeLogCase(const QStringList& args)
{
    const int qsos = args.size() == 2 ? args[1].toInt() : 0;
    if (qsos <= 0)
        return {};
    MakeGeneratedLog(args[0], qsos);
    AgeFile(args[0]);
    TLogInterface frame;  // its whole-file check done, as for a log the logbook opened before
    return frame.OpenLog(args[0]) ? TFigures{{"qsos", qsos}} : TFigures{};
}
const bool kMakeLogCase = RegisterOwnProcessCase("make-log", MakeLogCase);

// --- What the cases read, each made once by whichever case needs it first -------------------------------

QString AdifPath()
{
    static const QString path = [] {
        const QString p = ResolveInProgramDir("bench.adi");
        QFile f(p);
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
        for (int i = 0; i < kImported; ++i) {
            r.Call = Call(i);
            r.Date = QDate(2000, 1, 1).addDays(i / 50);
            r.Time = QTime(0, 0).addSecs(60 * (i % 1440));
            r.Freq = 14000 + i % 350;
            f.write(writer.QsoLine(r) + TAdifWriter::LineEnd());
        }
        return p;
    }();
    return path;
}

// The generated ADIF file imported into a log of its own.
QString ImportedLog()
{
    static const QString path = [] {
        const QString p = ResolveInProgramDir("Log10_Imported.db");
        ImportCase({AdifPath(), p});
        return p;
    }();
    return path;
}

QString GeneratedLog(int qsos)
{
    const QString path = ResolveInProgramDir(QStringLiteral("Log10_Export%1.db").arg(qsos));
    static std::set<int> made;
    if (made.insert(qsos).second)
        MakeLogCase({path, QString::number(qsos)});
    return path;
}

// --- The benchmarks ------------------------------------------------------------------------------------

void BM_ImportAdif(benchmark::State& state)
{
    const QString adif = AdifPath();
    SuppliedCountries();
    int round = 0;
    for (auto _ : state) {
        const QString log = ResolveInProgramDir(QStringLiteral("Log10_Import%1.db").arg(++round));
        if (!RunInOwnProcess(state, "import", {adif, log}))
            break;
    }
}
BENCHMARK(BM_ImportAdif)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Sized(3, 1));

void BM_ExportAdif(benchmark::State& state)
{
    const QString log = ImportedLog();
    for (auto _ : state)
        if (!RunInOwnProcess(state, "export", {log, ResolveInProgramDir("imported.adi")}))
            break;
}
BENCHMARK(BM_ExportAdif)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Sized(3, 1));

// The time should grow with the log, the export's peak memory (from what the process held with the log
// open) should not.
void BM_ExportLogOfSize(benchmark::State& state)
{
    const int qsos = int(state.range(0));
    const QString log = GeneratedLog(qsos);
    TFigures figures;
    for (auto _ : state)
        if (!RunInOwnProcess(state, "export", {log, ResolveInProgramDir(QStringLiteral("export%1.adi").arg(qsos))},
                             &figures))
            break;
    if (figures["qsos"] != qsos)
        state.SkipWithError("the export did not write every QSO");
}

// The plain Python export of the same log, which must write the bytes of the program's export.
void BM_PythonExport(benchmark::State& state)
{
    const int qsos = int(state.range(0));
    const QString log = GeneratedLog(qsos);
    const QString ours = ResolveInProgramDir(QStringLiteral("ours%1.adi").arg(qsos));
    const QString plain = ResolveInProgramDir(QStringLiteral("python%1.adi").arg(qsos));
    const std::string script = VEXTA_BENCH_DIR "/adif_export_plain.py";
    for (auto _ : state) {
        const TProcessRun run = RunProcess("python3", {script, log.toStdString(), plain.toStdString()});
        if (run.ExitCode != 0) {
            state.SkipWithError("the Python export failed");
            break;
        }
        state.SetIterationTime(run.WallSeconds);
        state.counters["process_peak_MB"] = run.PeakMB;
        state.counters["process_cpu_s"] = run.UserSeconds + run.SystemSeconds;
    }
    if (!QFile::exists(ours))
        ExportCase({log, ours});
    QFile a(ours), b(plain);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        state.SkipWithError("the Python export's bytes differ from the program's");
}

const std::vector<std::int64_t> kSizes =
    Quick() ? std::vector<std::int64_t>{2000} : std::vector<std::int64_t>{10000, 100000, 1000000};
BENCHMARK(BM_ExportLogOfSize)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Sized(3, 1));
BENCHMARK(BM_PythonExport)->ArgsProduct({kSizes})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Sized(3, 1));

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv);
}
