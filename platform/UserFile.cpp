/*
 * Reads a user-chosen file line by line, under a cap on its size and a cap on each line's length,
 * with error texts written for the user. Open checks the path with stat before opening, opens
 * without blocking, checks the descriptor again and records the size at that moment as the limit.
 * size, atEnd and readData keep every later read inside that limit. ReadLine builds on
 * QFile::readLine, ReadLines and ReadUserLines build on ReadLine, and failures come back through
 * Problem or ReadProblem.
 */
#include "platform/UserFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexta {

namespace {

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

const char* KindOfMode(mode_t mode)
{
    return S_ISDIR(mode) ? "a folder" : S_ISFIFO(mode) ? "a pipe (FIFO)" : "not a regular file";
}

QString NotAFileText(const QString& name, mode_t mode)
{
    if (S_ISDIR(mode) || S_ISFIFO(mode))
        return name + " is " + KindOfMode(mode) + ", not a file";
    return name + " is not a regular file";
}

}  // namespace

QString NonFileKind(const QString& path)
{
    struct stat st {};
    // An empty result means a regular file or a path stat cannot reach; only an existing non-file
    // gets a kind.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return QLatin1String(KindOfMode(st.st_mode));
}

QString NotAFileText(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    return NotAFileText(path, st.st_mode);
}

QString SizeText(qint64 bytes)
{
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes < kMiB)
        return QString::number((bytes + 1023) / 1024) + " KB";
    return QString::number(bytes / kMiB) + " MB";
}

QString SkippedLinesText(const QString& fileName, int skipped, int first, qsizetype maxLineBytes)
{
    if (skipped == 0)
        return {};
    // Wording follows the count: one skipped line reads "line ... was", two read "lines ... were".
    return QStringLiteral("%1: %2 %3 longer than %4 characters %5 left out (the first is line %6)")
        .arg(fileName)
        .arg(skipped)
        .arg(skipped == 1 ? "line" : "lines")
        .arg(maxLineBytes)
        .arg(skipped == 1 ? "was" : "were")
        .arg(first);
}

TUserFile::TUserFile(QString fileName) : name_(std::move(fileName)) {}

bool TUserFile::Open(qint64 maxBytes, OpenMode extra)
{
    problem_.clear();
    // Each Open resets the counters and the problem, so a reused object reports only its latest
    // file.
    lineNo_ = skipped_ = firstSkipped_ = 0;
    const QByteArray path = QFile::encodeName(name_);
    struct stat st {};
    // What is plainly no file is refused without being opened at all.
    missing_ = false;
    if (::stat(path.constData(), &st) != 0) {
        // Only a path that does not exist sets missing_; any other stat failure only leaves a
        // problem text.
        missing_ = errno == ENOENT;
        problem_ = "Cannot read " + name_ + ": " + ErrnoText(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem_ = NotAFileText(name_, st.st_mode);
        return false;
    }
    // Without O_NONBLOCK a FIFO put in the file's place since the look above would hold the caller.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem_ = "Cannot read " + name_ + ": " + ErrnoText(errno);
        return false;
    }
    // Checked again on the descriptor, because the path may have been replaced between stat and
    // open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem_ = NotAFileText(name_, st.st_mode);
        return false;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        problem_ = name_ + " is too large (" + SizeText(st.st_size) + "; at most " + SizeText(maxBytes) + " is read)";
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The size at opening becomes the limit, so bytes appended later are never read.
    limit_ = qint64(st.st_size);
    if (!QFile::open(fd, ReadOnly | extra, AutoCloseHandle)) {
        ::close(fd);
        problem_ = "Cannot read " + name_ + ": " + errorString();
        return false;
    }
    return true;
}

qint64 TUserFile::size() const
{
    // A file that has grown since Open still reports its size at opening.
    return std::min(QFile::size(), limit_);
}

bool TUserFile::atEnd() const
{
    // What QFile reads ahead never goes past the limit: a position at it has taken everything.
    return pos() >= limit_ || QFile::atEnd();
}

qint64 TUserFile::readData(char* data, qint64 maxSize)
{
    // QFile reads ahead of pos() into its buffer: the bound is kept at the descriptor's own offset.
    const qint64 at = ::lseek(handle(), 0, SEEK_CUR);
    if (at < 0)
        return QFile::readData(data, maxSize);
    // Room from the descriptor's offset up to the limit; at or past the limit, readData reports no
    // more data.
    const qint64 room = limit_ - at;
    if (room <= 0)
        return 0;
    return QFile::readData(data, std::min(maxSize, room));
}

bool TUserFile::ReadLine(QByteArray& line, qsizetype maxLineBytes, bool* tooLong, char commentMark)
{
    if (tooLong)
        *tooLong = false;
    line.resize(0);  // the caller's buffer keeps its room from one line to the next
    if (atEnd())
        return false;
    ++lineNo_;
    // Room for the longest line with its CR LF; the rest of a longer one is read and dropped piece by piece.
    line.resize(maxLineBytes + 3);
    qint64 n = readLine(line.data(), line.size());
    if (n < 0) {
        line.resize(0);
        return false;
    }
    line.truncate(qsizetype(n));
    // Comment lines are found after trimming and never count as too long; a zero mark turns this
    // off.
    const bool comment = commentMark && line.trimmed().startsWith(commentMark);
    bool overlong = false;
    // With no newline and not at the end, the line ran on past the buffer.
    if (!line.endsWith('\n') && !atEnd()) {
        overlong = !comment;
        char piece[4096];
        do {
            n = readLine(piece, sizeof piece);
        } while (n > 0 && piece[n - 1] != '\n' && !atEnd());
    }
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (comment) {
        // An overlong comment line is kept, cut to maxLineBytes.
        line.truncate(maxLineBytes);
        return true;
    }
    // A skipped line still returns true, with an empty buffer, so the caller's loop goes on; only
    // the first skipped line's number is kept.
    if (overlong || line.size() > maxLineBytes) {
        line.resize(0);
        if (skipped_++ == 0)
            firstSkipped_ = lineNo_;
        if (tooLong)
            *tooLong = true;
    }
    return true;
}

bool TUserFile::ReadLines(QStringList& lines, qsizetype maxLineBytes, bool latin1)
{
    QByteArray line;
    bool tooLong = false;
    while (ReadLine(line, maxLineBytes, &tooLong)) {
        if (!tooLong)
            lines << (latin1 ? QString::fromLatin1(line) : QString::fromUtf8(line));
    }
    // Skipped lines are not a failure; only a device read error makes this false.
    return error() == NoError;
}

bool ReadUserLines(const QString& fileName, qint64 maxBytes, qsizetype maxLineBytes, QStringList& lines,
                   QString* problem, bool latin1)
{
    lines.clear();
    TUserFile file(fileName);
    const bool ok = file.Open(maxBytes) && file.ReadLines(lines, maxLineBytes, latin1);
    if (!ok) {
        lines.clear();
        if (problem)
            *problem = file.Problem().isEmpty() ? file.ReadProblem() : file.Problem();
    }
    return ok;
}

QString TUserFile::SkippedText(qsizetype maxLineBytes) const
{
    return SkippedLinesText(name_, skipped_, firstSkipped_, maxLineBytes);
}

QString TUserFile::ReadProblem() const
{
    if (error() == NoError)
        return {};
    return "Cannot read " + name_ + ": " + errorString();
}

}  // namespace vexta
