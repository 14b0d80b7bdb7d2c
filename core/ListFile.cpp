#include "core/ListFile.h"

#include "platform/UserFile.h"

namespace vexta {

QString TListFileRead::SkippedText(const QString& fileName, qsizetype maxLineBytes) const
{
    return SkippedLinesText(fileName, SkippedLines, FirstSkipped, maxLineBytes);
}

TListFileRead ReadListFile(const QString& fileName, qsizetype maxLineBytes, qint64 maxFileBytes, bool latin1)
{
    TListFileRead result;
    TUserFile file(fileName);
    if (!file.Open(maxFileBytes)) {
        result.Error = file.Missing() ? fileName + " not found" : file.Problem();
        return result;
    }
    QByteArray bytes;
    // A line beginning with "#" is a comment (the lists name their source so), however long.
    while (file.ReadLine(bytes, maxLineBytes, nullptr, '#')) {
        const QByteArray line = bytes.trimmed();
        if (line.startsWith('#'))
            continue;
        if (!line.isEmpty())
            result.Lines << (latin1 ? QString::fromLatin1(line) : QString::fromUtf8(line));
    }
    result.SkippedLines = file.SkippedLines();
    result.FirstSkipped = file.FirstSkipped();
    result.Error = file.ReadProblem();
    if (!result.Ok())
        result.Lines.clear();
    return result;
}

}  // namespace vexta
