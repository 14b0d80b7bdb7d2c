// What the fuzz bodies share (tests/<area>/fuzz): the check of a promise, which aborts so that libFuzzer
// keeps the input, and a folder of the process's own for the files a body writes.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace vexta::test {

inline void FuzzCheck(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Made when missing: in memory (/dev/shm) where there is such a folder, so that the syncs of every
// replace cost nothing, else in the temporary folder.
inline QString FuzzFolder(const QString& name)
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    const QString folder =
        QDir(base).filePath(QStringLiteral("vexta-fuzz-%1-%2").arg(name).arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder);
    return folder;
}

}  // namespace vexta::test
