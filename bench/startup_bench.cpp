// Start-up of the real program, offscreen, at two moments: its first paint (the control panel's, the
// program's first answer on the screen) and the first paint of every window shown at start (the
// control panel; the logbook with its log), each with the process's peak memory by then; with no log,
// with a 100,000-QSO log open and shown in the logbook, and with that log changed since its last start
// (its whole-file check runs); beside a bare Qt window (bench/anchors/BareWindow.cpp) doing the same from
// start to its first paint, which is both moments for it. The windows not shown at start are made after
// the second moment.
//
// Each program folder (and log) is made once and started once untimed (the first start copies the
// supplied data files). The program under test is the one built beside this benchmark; more can be
// named for a side by side run, interleaved against a noisy machine:
//   bench_startup_bench --program=before:/path/to/vexta --program=after:build/app/vexta
//       --benchmark_enable_random_interleaving=true
// "--platform=xcb" starts them on the X server of DISPLAY instead of offscreen.
#include "bench/BenchSupport.h"
#include "platform/IniFile.h"
#include "platform/Table.h"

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

const int kQsos = Sized(100000, 2000);

// The window system the programs start on: offscreen unless "--platform=<name>" names another (xcb on
// the DISPLAY given, for a real X server's figures).
QString& StartPlatform()
{
    static QString platform = QStringLiteral("offscreen");
    return platform;
}

// The generated log, made once; each program folder that opens a log has a copy of its own.
const QString& GeneratedLog()
{
    static QTemporaryDir dir(QDir::tempPath() + "/vexta-bench-log-XXXXXX");
    static const QString path = [] {
        const QString p = dir.path() + "/Log10_Bench.db";
        MakeGeneratedLog(p, kQsos);
        return p;
    }();
    return path;
}

enum class TLog { None, Settled, Changed };

// The line the probe (VEXTA_EXIT_AFTER_FIRST_PAINT) writes at each moment; the bare window writes only
// the first.
enum class TMoment { FirstPaint, WindowsPainted };

const char* MomentLine(TMoment moment)
{
    return moment == TMoment::FirstPaint ? "first paint" : "windows painted";
}

// A program folder of its own for one program and one kind of log, past its first start.
class TStartFolder {
public:
    TStartFolder(const QString& program, TLog log) : program_(program), changed_(log == TLog::Changed)
    {
        const QString home = home_.path();
        QDir().mkpath(home + "/config");
        QDir().mkpath(home + "/runtime");
        QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TIniFile ini(home + "/Vexta.ini");
        ini.WriteBool("Launch", "NotFirstTime", true);
        if (log != TLog::None) {
            log_ = home + "/Log10_Bench.db";
            TTable::CopyTable(GeneratedLog(), log_);
            QFile::copy(QString(GeneratedLog()).replace(".db", ".idx"), home + "/Log10_Bench.idx");
            AgeFile(log_);
            ini.WriteString("Logbook1", "Tablename", log_);
            ini.WriteBool("Logbook", "Visible", true);
        }
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("VEXTA_HOME", home);
        env_.insert("XDG_CONFIG_HOME", home + "/config");
        env_.insert("XDG_RUNTIME_DIR", home + "/runtime");  // a single-instance lock of its own
        env_.insert("QT_QPA_PLATFORM", StartPlatform());
        env_.insert("VEXTA_EXIT_AFTER_FIRST_PAINT", "1");
        Start(MomentLine(TMoment::WindowsPainted));
    }

    // Seconds from starting the process to the moment's line (negative when it never came), and the
    // process's peak memory by then: as the line says it, else as read at once.
    double Start(const char* line, double* peakMB = nullptr)
    {
        if (changed_)
            AgeFile(log_, ++round_);  // a log last written at another moment than its last check saw
        QProcess process;
        process.setProcessEnvironment(env_);
        process.setStandardErrorFile(QProcess::nullDevice());  // the offscreen platform's remarks
        QElapsedTimer clock;
        clock.start();
        process.start(program_, {});
        double seconds = -1;
        QByteArray out;
        while (seconds < 0 && process.waitForReadyRead(30000)) {
            out += process.readAll();
            for (qsizetype end = out.indexOf('\n'); end >= 0; end = out.indexOf('\n')) {
                const QByteArray said = out.left(end);
                out.remove(0, end + 1);
                if (!said.startsWith(line))
                    continue;
                seconds = double(clock.nsecsElapsed()) / 1e9;
                if (peakMB) {
                    const qsizetype at = said.indexOf("peak_kB=");
                    *peakMB = at >= 0 ? said.mid(at + 8).toDouble() / 1024.0 : ProcessPeakMB(process.processId());
                }
                break;
            }
        }
        if (!process.waitForFinished(30000))
            process.kill();
        process.waitForFinished();
        return seconds;
    }

private:
    // VmHWM of a running process, MB.
    static double ProcessPeakMB(qint64 pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
        return 0;
    }

    QString program_;
    bool changed_;
    int round_ = 0;
    QString log_;
    QTemporaryDir home_{QDir::tempPath() + "/vexta-bench-home-XXXXXX"};
    QProcessEnvironment env_;
};

void StartUp(benchmark::State& state, const QString& program, TLog log, TMoment moment)
{
    // Folders live for the whole run, one per program and log, so their first start is paid once.
    static std::map<std::pair<QString, TLog>, std::unique_ptr<TStartFolder>> folders;
    auto& folder = folders[{program, log}];
    if (!folder)
        folder = std::make_unique<TStartFolder>(program, log);
    double peak = 0, peakSum = 0;
    for (auto _ : state) {
        const double seconds = folder->Start(MomentLine(moment), &peak);
        if (seconds < 0) {
            state.SkipWithError("the program ended without that paint");
            return;
        }
        state.SetIterationTime(seconds);
        peakSum += peak;
    }
    state.counters["peak_MB"] = peakSum / double(state.iterations());
}

void RegisterPrograms(int argc, char** argv)
{
    std::vector<std::pair<QString, QString>> programs;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith("--platform="))
            StartPlatform() = arg.mid(11);
        if (!arg.startsWith("--program="))
            continue;
        const QString value = arg.mid(10);
        const qsizetype colon = value.indexOf(':');
        programs.emplace_back(colon > 0 ? value.left(colon) : value, colon > 0 ? value.mid(colon + 1) : value);
    }
    if (programs.empty())
        programs.emplace_back("built", QStringLiteral(VEXTA_PROGRAM_PATH));
    auto add = [](const std::string& name, const QString& path, TLog log, TMoment moment) {
        benchmark::RegisterBenchmark(name.c_str(), StartUp, path, log, moment)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Sized(10, 1))
            ->Repetitions(Sized(3, 1))
            ->ReportAggregatesOnly(!Quick());
    };
    add("startup/bare-window", QStringLiteral(VEXTA_BARE_WINDOW_PATH), TLog::None, TMoment::FirstPaint);
    for (const auto& [label, path] : programs)
        for (const auto& [log, what] : {std::pair{TLog::None, "/nolog"}, std::pair{TLog::Settled, "/log100k"},
                                        std::pair{TLog::Changed, "/log100k-changed"}})
            for (const auto& [moment, when] : {std::pair{TMoment::FirstPaint, "/first-paint"},
                                               std::pair{TMoment::WindowsPainted, "/windows-painted"}})
                add("startup/" + label.toStdString() + what + when, path, log, moment);
}

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv, RegisterPrograms);
}
