// Start-up of the real program, offscreen: the time from starting the process to the control panel's
// first paint, with no log and with a 100,000-QSO log open (and shown) in the logbook.
//
// Each program folder is made once and started once untimed (the first start copies the supplied data
// files). The program under test is the one built beside this benchmark; more can be named for a side
// by side run, interleaved against a noisy machine:
//   bench_startup_bench --program=before:/path/to/vexta --program=after:build/app/vexta
//       --benchmark_enable_random_interleaving=true
#include "bench/BenchSupport.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

using namespace vexta;
using namespace vexta::bench;

constexpr int kQsos = 100000;

// The generated log, made once for every program folder that opens it.
const QString& SharedLog()
{
    static QTemporaryDir dir(QDir::tempPath() + "/vexta-bench-log-XXXXXX");
    static const QString path = [] {
        const QString p = dir.path() + "/Log10_Bench.db";
        MakeGeneratedLog(p, kQsos);
        return p;
    }();
    return path;
}

// A program folder of its own for one program and one log (empty: none), past its first start.
class TStartFolder {
public:
    TStartFolder(const QString& program, const QString& log) : program_(program)
    {
        const QString home = home_.path();
        QDir().mkpath(home + "/config");
        QDir().mkpath(home + "/runtime");
        QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TIniFile ini(home + "/Vexta.ini");
        ini.WriteBool("Launch", "NotFirstTime", true);
        if (!log.isEmpty()) {
            ini.WriteString("Logbook1", "Tablename", log);
            ini.WriteBool("Logbook", "Visible", true);
        }
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("VEXTA_HOME", home);
        env_.insert("XDG_CONFIG_HOME", home + "/config");
        env_.insert("XDG_RUNTIME_DIR", home + "/runtime");  // a single-instance lock of its own
        env_.insert("QT_QPA_PLATFORM", "offscreen");
        env_.insert("VEXTA_EXIT_AFTER_FIRST_PAINT", "1");
        Start();
    }

    // Seconds from starting the process to its first paint; negative when it never painted.
    double Start()
    {
        QProcess process;
        process.setProcessEnvironment(env_);
        process.setStandardErrorFile(QProcess::nullDevice());  // the offscreen platform's remarks
        QElapsedTimer clock;
        clock.start();
        process.start(program_, {});
        double seconds = -1;
        while (process.waitForReadyRead(30000)) {
            if (process.readAll().contains("first paint")) {
                seconds = double(clock.nsecsElapsed()) / 1e9;
                break;
            }
        }
        if (!process.waitForFinished(30000))
            process.kill();
        process.waitForFinished();
        return seconds;
    }

private:
    QString program_;
    QTemporaryDir home_{QDir::tempPath() + "/vexta-bench-home-XXXXXX"};
    QProcessEnvironment env_;
};

void StartUp(benchmark::State& state, const QString& program, bool withLog)
{
    // Folders live for the whole run, one per program and log, so their first start is paid once.
    static std::map<std::pair<QString, bool>, std::unique_ptr<TStartFolder>> folders;
    auto& folder = folders[{program, withLog}];
    if (!folder)
        folder = std::make_unique<TStartFolder>(program, withLog ? SharedLog() : QString());
    for (auto _ : state) {
        const double seconds = folder->Start();
        if (seconds < 0) {
            state.SkipWithError("the program ended without painting its control panel");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void RegisterPrograms(int argc, char** argv)
{
    std::vector<std::pair<QString, QString>> programs;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!arg.startsWith("--program="))
            continue;
        const QString value = arg.mid(10);
        const qsizetype colon = value.indexOf(':');
        programs.emplace_back(colon > 0 ? value.left(colon) : value, colon > 0 ? value.mid(colon + 1) : value);
    }
    if (programs.empty())
        programs.emplace_back("built", QStringLiteral(VEXTA_PROGRAM_PATH));
    for (const auto& [label, path] : programs)
        for (const bool withLog : {false, true}) {
            const std::string name = "startup/" + label.toStdString() + (withLog ? "/log100k" : "/nolog");
            benchmark::RegisterBenchmark(name.c_str(), StartUp, path, withLog)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(10)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        }
}

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv, RegisterPrograms);
}
