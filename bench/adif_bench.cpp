// Speed of the ADIF exchange on 100,000 QSOs: importing a generated file (with a country lookup per
// QSO) and exporting the log again; the peak memory of the process is reported with them.
#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifExport.h"
#include "logbook/exchange/AdifImport.h"
#include "logbook/exchange/AdifWriter.h"
#include "logbook/exchange/ImportCountry.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace vexta;

constexpr int kQsos = 100000;

// A stand-in for the country table: the longest known prefix of the call, from a few hundred.
class PrefixCountries : public IImportCountryService {
public:
    PrefixCountries()
    {
        for (int i = 0; i < 400; ++i) {
            const QString prefix = QString(QChar('A' + i % 26)) + QChar('A' + (i / 26) % 26);
            map_.insert(prefix, {"Country " + prefix, prefix, QString::number(i % 40 + 1),
                                 QString::number(i % 90 + 1), i + 1});
        }
        for (const char* p : {"K", "W", "N", "G", "F"})
            map_.insert(p, {QString("Country ") + p, p, "5", "8", 291});
    }
    bool LookupCall(const QString& call, TImportCountry& c) override
    {
        for (qsizetype n = std::min<qsizetype>(call.size(), 4); n > 0; --n) {
            const auto it = map_.constFind(call.left(n));
            if (it != map_.constEnd()) {
                c = *it;
                return true;
            }
        }
        return false;
    }
    bool LookupDxccNumber(int, TImportCountry&) override { return false; }
    bool LookupCountryName(const QString&, TImportCountry&) override { return false; }

private:
    QHash<QString, TImportCountry> map_;
};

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
    PrefixCountries countries;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TLogInterface frame;
        frame.CreateLog("Log10_Imported.db");
        ScriptedMessages messages;  // every box answers OK, questions No
        state.ResumeTiming();
        n = TAdifImport(frame, &countries, {}).ImportFile(AdifPath()).Imported;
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
