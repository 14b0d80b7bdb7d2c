// What the benchmarks share: their calls, the supplied country table, their own program folder.
#pragma once

#include "core/CountryInfo.h"
#include "core/SuppliedData.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace vexta::bench {

// Call i of a generated log: ten prefixes, a digit and three letters, 67,600 different calls.
inline QString Call(int i)
{
    static const char* prefixes[] = {"K", "W", "N", "AA", "DL", "G", "F", "JA", "VK", "UA"};
    const char a = char('A' + i % 26), b = char('A' + (i / 26) % 26), c = char('A' + (i / 676) % 26);
    return QString(prefixes[i % 10]) + QString::number((i / 10) % 10) + a + b + c;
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

// Runs the benchmarks in a program folder of their own, with message boxes answered by themselves.
inline int RunBenchmarks(int argc, char** argv)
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

}  // namespace vexta::bench
