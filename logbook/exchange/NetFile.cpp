#include "logbook/exchange/NetFile.h"

#include "core/ListFile.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"

namespace vexta {

namespace {

constexpr char kEmptyNetRow[] = "X";

}  // namespace

QByteArray TNetFile::Text(const QStringList& calls)
{
    QByteArray text;
    for (const QString& call : calls)
        text += (call.isEmpty() ? QByteArray(kEmptyNetRow) : call.toUtf8()) + "\r\n";
    return text;
}

bool TNetFile::Write(const QString& fileName, const QStringList& calls, QString* error)
{
    return WriteFileSafely(fileName, Text(calls), error);
}

TNetFileContents TNetFile::Read(const QString& fileName, int rows)
{
    TNetFileContents contents;
    TUserFile in(fileName);
    if (!in.Open(NameListFileBytes)) {
        contents.OpenProblem = in.Problem();
        return contents;
    }
    contents.Opened = true;
    QByteArray line;
    while (contents.Calls.size() < rows && in.ReadLine(line, ListLineBytes)) {
        const QString call = QString::fromUtf8(line).trimmed().toUpper();
        contents.Calls << (call == QLatin1String(kEmptyNetRow) ? QString() : call);
    }
    contents.ReadProblem = in.ReadProblem();
    contents.Skipped = in.SkippedText(ListLineBytes);
    return contents;
}

}  // namespace vexta
