// What the benchmarks share: their calls, the supplied country table, their own program folder.
#pragma once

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
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>

namespace vexta::bench {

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
inline int RunBenchmarks(int argc, char** argv, const std::function<void(int, char**)>& registerMore = {},
                         bool widgets = false)
{
    QTemporaryDir home(QDir::tempPath() + "/vexta-bench-XXXXXX");
    qputenv("VEXTA_HOME", home.path().toUtf8());
    if (widgets)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    ScriptedMessages messages;
    benchmark::Initialize(&argc, argv);
    if (registerMore)
        registerMore(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vexta::bench
