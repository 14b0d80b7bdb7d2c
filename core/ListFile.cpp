#include "core/ListFile.h"

#include <QFile>
#include <QFileInfo>

namespace vexta {

QString TListFileRead::SkippedText(const QString& fileName, qsizetype maxLineBytes) const
{
    if (SkippedLines == 0)
        return {};
    return QStringLiteral("%1: %2 %3 longer than %4 characters %5 left out (the first is line %6)")
        .arg(fileName)
        .arg(SkippedLines)
        .arg(SkippedLines == 1 ? "line" : "lines")
        .arg(maxLineBytes)
        .arg(SkippedLines == 1 ? "was" : "were")
        .arg(FirstSkipped);
}

TListFileRead ReadListFile(const QString& fileName, qsizetype maxLineBytes, qint64 maxFileBytes, bool latin1)
{
    TListFileRead result;
    const QFileInfo info(fileName);
    if (!info.exists()) {
        result.Error = fileName + " not found";
        return result;
    }
    if (!info.isFile()) {
        result.Error = fileName + " is not a file";
        return result;
    }
    if (info.size() > maxFileBytes) {
        result.Error = QStringLiteral("%1 is too large (%2 MB; a list is read up to %3 MB)")
                           .arg(fileName)
                           .arg(info.size() / (1024 * 1024))
                           .arg(maxFileBytes / (1024 * 1024));
        return result;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.Error = fileName + ": " + file.errorString();
        return result;
    }
    qint64 read = 0;
    int lineNo = 0;
    while (!file.atEnd() && read <= maxFileBytes) {
        ++lineNo;
        // Room for the longest line with its CR LF; the rest of a longer one is read and dropped piece by piece.
        QByteArray bytes = file.readLine(maxLineBytes + 3);
        read += bytes.size();
        // A line beginning with "#" is a comment (the lists name their source so), however long.
        const bool comment = bytes.trimmed().startsWith('#');
        bool tooLong = false;
        while (!bytes.endsWith('\n') && !file.atEnd() && read <= maxFileBytes) {
            tooLong = true;
            bytes = file.readLine(maxLineBytes + 3);
            read += bytes.size();
        }
        const QByteArray line = bytes.trimmed();
        if (comment)
            continue;
        if (tooLong || line.size() > maxLineBytes) {
            if (result.SkippedLines++ == 0)
                result.FirstSkipped = lineNo;
            continue;
        }
        if (!line.isEmpty())
            result.Lines << (latin1 ? QString::fromLatin1(line) : QString::fromUtf8(line));
    }
    if (file.error() != QFileDevice::NoError)
        result.Error = fileName + ": " + file.errorString();
    else if (read > maxFileBytes)
        result.Error = fileName + " grew while it was read";
    if (!result.Ok())
        result.Lines.clear();
    return result;
}

}  // namespace vexta
