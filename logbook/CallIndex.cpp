#include "logbook/CallIndex.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexta {

QString TCallIndex::IndexFileName(const QString& tableFileName)
{
    const QFileInfo info(tableFileName);
    const QString suffix = info.suffix();
    if (suffix.isEmpty() || info.fileName() == "." + suffix)
        return tableFileName + ".idx";
    return tableFileName.left(tableFileName.size() - suffix.size()) + "idx";
}

void TCallIndex::Replace(int k, const QString& call)
{
    if (k >= 0 && k < lines_.size())
        lines_[k] = call;
}

void TCallIndex::Remove(int k)
{
    if (k >= 0 && k < lines_.size())
        lines_.removeAt(k);
}

namespace {

QString Unescape(const char* data, qsizetype size)
{
    if (!memchr(data, '\\', size_t(size)))
        return QString::fromUtf8(data, size);
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\\' && i + 1 < size) {
            const char n = data[i + 1];
            if (n == 'n' || n == 'r' || n == '\\') {
                out += n == 'n' ? '\n' : n == 'r' ? '\r' : '\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return QString::fromUtf8(out);
}

void AppendEscaped(QByteArray& data, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    if (!bytes.contains('\n') && !bytes.contains('\r') && !bytes.contains('\\')) {
        data += bytes;
        return;
    }
    for (const char c : bytes) {
        switch (c) {
        case '\n': data += "\\n"; break;
        case '\r': data += "\\r"; break;
        case '\\': data += "\\\\"; break;
        default: data += c; break;
        }
    }
}

}  // namespace

bool TCallIndex::Load(const QString& fileName, int maxLines)
{
    lines_.clear();
    error_.clear();
    // Opened without waiting (a FIFO in its place would block the open for ever) and read only when it
    // is a plain file.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = QStringLiteral("not a regular file");
        return false;
    }
    // One line per record, empty calls included; the line break after the last line ends it and
    // starts no further line. Files written elsewhere may carry CR LF.
    auto fail = [&](const QString& why) {
        lines_.clear();
        error_ = why;
        return false;
    };
    QByteArray pending;  // the start of a line whose break is not read yet
    char block[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (n == 0)
            break;
        qsizetype start = 0;
        while (start < n) {
            const char* nl = static_cast<const char*>(memchr(block + start, '\n', size_t(n - start)));
            const qsizetype end = nl ? nl - block : n;
            if (pending.size() + (end - start) > MaxLineBytes + 1)
                return fail(QStringLiteral("a line longer than any call"));
            pending.append(block + start, end - start);
            if (!nl)
                break;
            if (pending.endsWith('\r'))
                pending.chop(1);
            if (maxLines >= 0 && lines_.size() >= maxLines)
                return fail(QStringLiteral("more lines than records"));
            lines_.append(Unescape(pending.constData(), pending.size()));
            pending.clear();
            start = end + 1;
        }
    }
    if (!pending.isEmpty()) {
        if (pending.endsWith('\r'))
            pending.chop(1);
        if (maxLines >= 0 && lines_.size() >= maxLines)
            return fail(QStringLiteral("more lines than records"));
        lines_.append(Unescape(pending.constData(), pending.size()));
    }
    return true;
}

bool TCallIndex::Save(const QString& fileName)
{
    QByteArray data;
    data.reserve(lines_.size() * 8);
    for (const QString& line : std::as_const(lines_)) {
        AppendEscaped(data, line);
        data += '\n';
    }
    return WriteFileSafely(fileName, data, &error_);
}

int TCallIndex::FirstMismatch(const QStringList& calls) const
{
    const qsizetype common = std::min(calls.size(), lines_.size());
    for (qsizetype k = 0; k < common; ++k) {
        if (lines_[k] != calls[k])
            return int(k);
    }
    return calls.size() == lines_.size() ? -1 : int(common);
}

QVector<int> TCallIndex::Find(const QString& call, bool partial) const
{
    QVector<int> hits;
    if (call.isEmpty())
        return hits;
    const qsizetype n = lines_.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QString& line = lines_[k];
        if (partial ? line.contains(call) : line == call)
            hits.append(int(k));
    }
    return hits;
}

}  // namespace vexta
