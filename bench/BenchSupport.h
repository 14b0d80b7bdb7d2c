// What the benchmarks share: their calls, the supplied country table, their own program folder.
#pragma once

#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/SuppliedData.h"
#include "logbook/LogInterface.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/TableTransaction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vexta::bench {

// A short run (VEXTA_BENCH_QUICK set, as CI runs every benchmark program): small sizes and single
// rounds, so that a benchmark that fails or aborts is seen; its figures mean nothing.
inline bool Quick()
{
    static const bool quick = qEnvironmentVariableIsSet("VEXTA_BENCH_QUICK");
    return quick;
}

// The size of a case: full, or in a short run the small one.
inline int Sized(int full, int quick)
{
    return Quick() ? quick : full;
}

// Call i of a generated log: ten prefixes, a digit and three letters, 67,600 different calls.
inline QString Call(int i)
{
    static const char* prefixes[] = {"K", "W", "N", "AA", "DL", "G", "F", "JA", "VK", "UA"};
    const char a = char('A' + i % 26), b = char('A' + (i / 26) % 26), c = char('A' + (i / 676) % 26);
    return QString(prefixes[i % 10]) + QString::number((i / 10) % 10) + a + b + c;
}

// A log of count generated QSOs (calls from Call) with its call index, written in one transaction.
inline void MakeGeneratedLog(const QString& path, int count)
{
    TLogInterface frame;
    frame.CreateLog(path);
    {
        TTableTransaction walk(frame.Log());
        TQsoData q;
        q.Band = 8;
        q.Mode = 1;
        for (int i = 0; i < count; ++i) {
            q.Call = Call(i);
            q.Date = QDate(2000, 1, 1).addDays(i / 50);
            q.Time = QTime(0, 0).addSecs(i % 86400);
            q.Name = "Op";
            q.Country = "Somewhere";
            frame.AppendQso(q, false);
        }
        walk.Commit();
    }
    frame.BuildCallIndex();
    frame.CloseLog();
}

// A program folder of its own for one benchmark case (its settings, logs and data tree), so that no
// case starts from what another left there; the folder before it is back at the end.
class TOwnProgramFolder {
public:
    TOwnProgramFolder() : old_(qgetenv("VEXTA_HOME"))
    {
        qputenv("VEXTA_HOME", dir_.path().toUtf8());
        InitDataFolders();
    }
    ~TOwnProgramFolder()
    {
        qputenv("VEXTA_HOME", old_);
        InitDataFolders();
    }
    TOwnProgramFolder(const TOwnProgramFolder&) = delete;
    TOwnProgramFolder& operator=(const TOwnProgramFolder&) = delete;

private:
    QByteArray old_;
    QTemporaryDir dir_{QDir::tempPath() + "/vexta-bench-case-XXXXXX"};
};

// The program's country service over the supplied table; the benchmark ends when it is missing.
inline TCountryInfo& SuppliedCountries()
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

// Sets a file's modification time an hour (and seconds more) back: a file last written earlier, whose
// whole-file check a stamp of that time can spare.
inline void AgeFile(const QString& path, int seconds = 0)
{
    const std::time_t then = std::time(nullptr) - 3600 - seconds;
    const timespec times[2] = {{then, 0}, {then, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// The process's peak resident memory starts again from what it holds now (heap it freed is given back
// first), so that a figure taken after a benchmark's loop is that loop's own.
inline void ResetPeakMemory()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A figure of /proc/self/status ("VmHWM:", "VmRSS:"), MB.
inline double StatusMemoryMB(const char* key)
{
    std::ifstream status("/proc/self/status");
    const std::string name(key);
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0)
            return std::atof(line.c_str() + name.size()) / 1024.0;
    return 0;
}

// The peak resident memory since the start or the last ResetPeakMemory, MB.
inline double PeakMemoryMB()
{
    return StatusMemoryMB("VmHWM:");
}

// The resident memory now, MB.
inline double ResidentMemoryMB()
{
    return StatusMemoryMB("VmRSS:");
}

// --- Whole processes --------------------------------------------------------------------------------

// What the system counted for a finished process, and what it wrote to its standard output.
struct TProcessRun {
    int ExitCode = -1;  // -1: it could not be started or ended by a signal
    double WallSeconds = 0, UserSeconds = 0, SystemSeconds = 0;
    double PeakMB = 0;  // its largest resident memory
    std::string Output;
};

// The part of "--measure program [args...]": starts the program as a child of this (still small)
// process, waits for it and appends what the system counted to the output as "@measure" and five
// numbers. A child made straight from a large process is charged that process's memory as its own
// peak (the kernel keeps the high-water mark across the exec), a child of a fresh one is not.
inline int MeasureChild(char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    if (pid < 0)
        return 127;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fflush(stdout);
    std::printf("\n@measure %d %.9g %.9g %.9g %.9g\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1, wall,
                double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6,
                double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6, double(usage.ru_maxrss) / 1024.0);
    return 0;
}

// Runs a program to its end (its standard error passes through) and reports it as the system counted
// it: a figure that a process's history would change (the allocator's thresholds after other work, the
// page cache of files it read) is measured in a process of its own.
inline TProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args)
{
    TProcessRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    std::vector<std::string> all{QCoreApplication::applicationFilePath().toStdString(), "--measure", program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            run.Output.append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const size_t at = run.Output.rfind("\n@measure ");
    if (at == std::string::npos)
        return run;
    std::istringstream figures(run.Output.substr(at + 10));
    int code = -1;
    double peakMB = 0;
    if (figures >> code >> run.WallSeconds >> run.UserSeconds >> run.SystemSeconds >> peakMB) {
        run.ExitCode = code;
        run.PeakMB = peakMB;
    }
    run.Output.resize(at);
    return run;
}

// What a case run in a process of its own measured, by name ("seconds" ...); empty when it failed.
using TFigures = std::map<std::string, double>;
using TOwnProcessCase = std::function<TFigures(const QStringList& args)>;

inline std::map<std::string, TOwnProcessCase>& OwnProcessCases()
{
    static std::map<std::string, TOwnProcessCase> cases;
    return cases;
}

// Registers a case that runs alone in a process of this program: "--case=<name> [args...]" runs it
// and prints its figures, one "name value" a line (by hand too, to time the whole process from outside).
inline bool RegisterOwnProcessCase(const std::string& name, TOwnProcessCase body)
{
    OwnProcessCases()[name] = std::move(body);
    return true;
}

// Runs a registered case in a new process of this program (same program folder) and sets the
// benchmark's figures: the iteration's time is the whole process's wall time, the case's own figures
// and the process's peak memory are counters. False (with the benchmark skipped) when it failed.
inline bool RunInOwnProcess(benchmark::State& state, const std::string& name, const QStringList& args,
                            TFigures* figures = nullptr)
{
    std::vector<std::string> all{"--case=" + name};
    for (const QString& a : args)
        all.push_back(a.toStdString());
    const TProcessRun run = RunProcess(QCoreApplication::applicationFilePath().toStdString(), all);
    TFigures read;
    std::istringstream lines(run.Output);
    for (std::string key; lines >> key;) {
        double value = 0;
        if (lines >> value)
            read[key] = value;
    }
    if (run.ExitCode != 0 || read.empty()) {
        state.SkipWithError(("the case " + name + " failed in its own process").c_str());
        return false;
    }
    state.SetIterationTime(run.WallSeconds);
    for (const auto& [key, value] : read)
        state.counters[key] = value;
    state.counters["process_peak_MB"] = run.PeakMB;
    state.counters["process_cpu_s"] = run.UserSeconds + run.SystemSeconds;
    if (figures)
        *figures = std::move(read);
    return true;
}

// One key (a letter, digit, "/", blank, or "\r" for Enter) pressed and released in the widget that has
// the focus, as the keyboard sends it: a blank may move the focus on before the release.
inline void PressKey(QChar c)
{
    const int key = c == u' '     ? int(Qt::Key_Space)
                    : c == u'\r'  ? int(Qt::Key_Return)
                    : c.isDigit() ? Qt::Key_0 + c.digitValue()
                    : c == u'/'   ? int(Qt::Key_Slash)
                                  : Qt::Key_A + (c.toUpper().toLatin1() - 'A');
    const QString text = c == u'\r' ? QString() : QString(c);
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    if ((target = QApplication::focusWidget())) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
}

// Runs the benchmarks in a program folder of their own, with message boxes answered by themselves.
// registerMore sees the arguments the benchmark library left and may register benchmarks from them.
// With widgets, windows are made offscreen.
// "--measure program [args...]" is the part of RunProcess (see MeasureChild).
// "--case=<name> [args...]" runs that case of RegisterOwnProcessCase alone instead, in the program
// folder it inherits (else one of its own).
inline int RunBenchmarks(int argc, char** argv, const std::function<void(int, char**)>& registerMore = {},
                         bool widgets = false)
{
    if (argc > 2 && std::string(argv[1]) == "--measure")
        return MeasureChild(argv + 2);
    const bool ownCase = argc > 1 && std::string(argv[1]).rfind("--case=", 0) == 0;
    std::unique_ptr<QTemporaryDir> home;
    if (!ownCase || qEnvironmentVariableIsEmpty("VEXTA_HOME")) {
        home = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vexta-bench-XXXXXX");
        qputenv("VEXTA_HOME", home->path().toUtf8());
    }
    if (widgets)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    ScriptedMessages messages;
    if (ownCase) {
        const auto found = OwnProcessCases().find(std::string(argv[1]).substr(7));
        if (found == OwnProcessCases().end()) {
            std::fprintf(stderr, "no case %s\n", argv[1] + 7);
            return 2;
        }
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        const TFigures figures = found->second(args);
        for (const auto& [key, value] : figures)
            std::printf("%s %.9g\n", key.c_str(), value);
        return figures.empty() ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    if (registerMore)
        registerMore(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vexta::bench
