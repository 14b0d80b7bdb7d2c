// Whether this process has a shared library mapped: for the libraries the program opens only on first
// use, so that a start never pays for them.
#pragma once

#include <QFile>
#include <QString>

namespace vexta::test {

// True when a file whose name starts with soname (e.g. "libcurl.so") is mapped into this process.
inline bool LibraryLoaded(const QString& soname)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.lastIndexOf('/');
        if (slash >= 0 && QString::fromUtf8(line.mid(slash + 1)).startsWith(soname))
            return true;
    }
    return false;
}

}  // namespace vexta::test
