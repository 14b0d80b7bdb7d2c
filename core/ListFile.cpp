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
    while (file.ReadLine(bytes, maxLineBytes)) {
        const QByteArray line = bytes.trimmed();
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
