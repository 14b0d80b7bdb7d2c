/*
 * Reads and writes the ten macro files and loads the replay capture, all in the program folder;
 * the replay hands out its lines in order and wraps to the start.
 */
#include "cluster/ClusterMacros.h"

#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"

#include <QFile>

namespace vexta {

namespace {

// A macro is some lines; a capture to replay may be a long session.
constexpr qint64 kMacroFileBytes = 1 << 20;
// 64 << 20 is 64 MiB, the most a capture file may hold.
constexpr qint64 kCaptureFileBytes = qint64(64) << 20;
constexpr qsizetype kMacroLineBytes = 4096;

bool ReadLines(const QString& fileName, qint64 maxBytes, QStringList& lines)
{
    return ReadUserLines(ResolveInProgramDir(fileName), maxBytes, kMacroLineBytes, lines, nullptr, true);
}

}  // namespace

TClusterMacros::TClusterMacros()
{
    for (int n = 1; n <= kCount; ++n)
        macros_[size_t(n - 1)].Label = "Macro " + QString::number(n);
}

QString TClusterMacros::FileName(int n)
{
    return "ClusterMacro_" + QString::number(n) + ".txt";
}

void TClusterMacros::Load()
{
    for (int n = 1; n <= kCount; ++n) {
        QStringList lines;
        // An unreadable file leaves the default label "Macro n" and no lines.
        if (!ReadLines(FileName(n), kMacroFileBytes, lines))
            continue;
        TClusterMacro& macro = macros_[size_t(n - 1)];
        // The first line becomes the label and the rest become the text; an empty file keeps the
        // label and clears the lines.
        if (!lines.isEmpty())
            macro.Label = lines.takeFirst();
        macro.Lines = lines;
    }
}

bool TClusterMacros::Save(int n, const QString& label, const QStringList& lines, QString* error)
{
    // Latin-1, with one '\n' after each line and the label first: the layout Load reads back.
    QByteArray bytes = label.toLatin1() + '\n';
    for (const QString& line : lines)
        bytes += line.toLatin1() + '\n';
    if (WriteFileSafely(ResolveInProgramDir(FileName(n)), bytes))
        return true;
    if (error)
        *error = "Unable to write to " + FileName(n);
    return false;
}

void TClusterReplay::Load()
{
    QStringList lines;
    if (ReadLines(QStringLiteral("Packet.cap"), kCaptureFileBytes, lines))
        SetLines(lines);
}

void TClusterReplay::SetLines(const QStringList& lines)
{
    lines_ = lines;
    index_ = 0;
}

QString TClusterReplay::NextLine()
{
    if (lines_.isEmpty())
        return QString();
    if (index_ >= lines_.size())
        index_ = 0;
    return lines_[index_++];
}

QStringList TClusterReplay::NextBlock()
{
    QStringList block;
    // Capped by the line count, so a 10-line file gives its 10 lines once rather than repeating
    // any; no lines gives an empty block.
    const int count = std::min<int>(kBlock, int(lines_.size()));
    for (int i = 0; i < count; ++i)
        block << NextLine();
    return block;
}

bool TClusterReplay::DemoTurn()
{
    if (!demo_)
        return false;
    // countdown_ goes 0, 1, 0, 1, so this returns true on every other call: one line per two
    // one-second turns, the first at once.
    if (countdown_ <= 0) {
        countdown_ = 1;
        return true;
    }
    --countdown_;
    return false;
}

}  // namespace vexta
