// A folder of the fuzz process's own for the files a fuzz body writes, made when missing: in memory
// (/dev/shm) where there is such a folder, so that the syncs of every replace cost nothing, else in the
// temporary folder.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace vexta::test {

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
