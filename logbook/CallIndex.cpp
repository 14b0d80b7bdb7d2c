#include "logbook/CallIndex.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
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

namespace {

bool IsAscii(const char* data, qsizetype size)
{
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {  // eight bytes at a time: a whole index file is checked at its load
        std::uint64_t word;
        memcpy(&word, data + i, sizeof word);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

// Appends text as a string made from it would read back: invalid UTF-8 becomes replacement
// characters, so the bytes held compare and search as the calls themselves do.
void AppendText(QByteArray& out, const char* data, qsizetype size)
{
    if (IsAscii(data, size) || QByteArrayView(data, size).isValidUtf8())
        out.append(data, size);
    else
        out.append(QString::fromUtf8(data, size).toUtf8());
}

QByteArray TextOf(const QString& call)
{
    QByteArray utf8 = call.toUtf8();
    if (!IsAscii(utf8.constData(), utf8.size()) && !QByteArrayView(utf8).isValidUtf8())
        utf8 = QString::fromUtf8(utf8).toUtf8();
    return utf8;
}

// Undoes the file's escapes of a line in place; any other backslash stays. Returns the new length.
qsizetype Unescape(char* line, qsizetype size)
{
    if (!memchr(line, '\\', size_t(size)))
        return size;
    qsizetype out = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < size) {
            const char n = line[i + 1];
            if (n == 'n' || n == 'r' || n == '\\') {
                line[out++] = n == 'n' ? '\n' : n == 'r' ? '\r' : '\\';
                ++i;
                continue;
            }
        }
        line[out++] = c;
    }
    return out;
}

void AppendEscaped(QByteArray& data, const char* bytes, qsizetype size)
{
    if (!memchr(bytes, '\n', size_t(size)) && !memchr(bytes, '\r', size_t(size)) && !memchr(bytes, '\\', size_t(size))) {
        data.append(bytes, size);
        return;
    }
    for (qsizetype i = 0; i < size; ++i) {
        switch (const char c = bytes[i]) {
        case '\n': data += "\\n"; break;
        case '\r': data += "\\r"; break;
        case '\\': data += "\\\\"; break;
        default: data += c; break;
        }
    }
}

}  // namespace

QStringList TCallIndex::Lines() const
{
    QStringList lines;
    lines.reserve(Count());
    for (int k = 0; k < Count(); ++k)
        lines.append(Line(k));
    return lines;
}

QString TCallIndex::Line(int k) const
{
    const qsizetype start = Start(k);
    return QString::fromUtf8(text_.constData() + start, End(k) - start);
}

std::uint32_t TCallIndex::EndOffset(qsizetype end)
{
    if (end > qsizetype(UINT32_MAX))
        throw std::length_error("a call index of more than 4 GiB");
    return std::uint32_t(end);
}

void TCallIndex::Clear()
{
    text_ = QByteArray();
    ends_ = {};
    ForgetSavedFile();
}

void TCallIndex::Reserve(int lines)
{
    if (lines > 0)
        ends_.reserve(size_t(lines));
}

void TCallIndex::Squeeze()
{
    // Only when worth a copy: more than an eighth held beyond the need.
    if (ends_.capacity() - ends_.size() > ends_.size() / 8 + 16)
        ends_.shrink_to_fit();
    if (text_.capacity() - text_.size() > text_.size() / 8 + 64)
        text_.squeeze();
}

void TCallIndex::Assign(const QStringList& lines)
{
    Clear();
    Reserve(int(lines.size()));
    for (const QString& line : lines)
        Append(line);
    Squeeze();
}

void TCallIndex::Append(const QString& call)
{
    text_.append(TextOf(call));
    ends_.push_back(EndOffset(text_.size()));
}

void TCallIndex::AppendUtf8(const char* utf8, qsizetype size)
{
    AppendText(text_, utf8, size);
    ends_.push_back(EndOffset(text_.size()));
}

void TCallIndex::Replace(int k, const QString& call)
{
    if (k < 0 || k >= Count())
        return;
    const QByteArray bytes = TextOf(call);
    const qsizetype start = Start(k);
    const qsizetype delta = bytes.size() - (End(k) - start);
    EndOffset(text_.size() + delta);
    text_.replace(start, End(k) - start, bytes);
    for (size_t i = size_t(k); i < ends_.size(); ++i)
        ends_[i] = std::uint32_t(qsizetype(ends_[i]) + delta);
    ForgetSavedFile();
}

void TCallIndex::Remove(int k)
{
    if (k < 0 || k >= Count())
        return;
    const qsizetype start = Start(k);
    const qsizetype length = End(k) - start;
    text_.remove(start, length);
    ends_.erase(ends_.begin() + k);
    for (size_t i = size_t(k); i < ends_.size(); ++i)
        ends_[i] -= std::uint32_t(length);
    ForgetSavedFile();
}

bool TCallIndex::Load(const QString& fileName, int maxLines)
{
    Clear();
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
        Clear();
        error_ = why;
        return false;
    };
    // The file is read whole, then its lines are closed up in place. An index of maxLines lines of at
    // most MaxLineBytes (and a CR) each is no longer than the bound below: a larger file fails within it,
    // so reading stops there.
    const qint64 bound = maxLines >= 0 ? (qint64(maxLines) + 1) * (MaxLineBytes + 2) : -1;
    off_t expected = std::min<off_t>(st.st_size, off_t(64) << 20);
    if (bound >= 0)
        expected = std::min<off_t>(expected, off_t(bound));
    text_.resize(qsizetype(expected) + 1);
    qsizetype size = 0;
    for (;;) {
        if (bound >= 0 && size > bound)
            break;
        if (size == text_.size())
            text_.resize(text_.size() * 2);
        const ssize_t n = ::read(fd, text_.data() + size, size_t(text_.size() - size));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (n == 0)
            break;
        size += n;
    }
    char* data = text_.data();
    // Most files hold neither escapes nor anything but ASCII: then no line needs looking into.
    const bool ascii = IsAscii(data, size);
    const bool escaped = memchr(data, '\\', size_t(size)) != nullptr;
    ends_.reserve(size_t(std::count(data, data + size, '\n')) + 1);
    qsizetype used = 0;  // the lines so far, closed up at the start of text_
    for (qsizetype at = 0; at < size;) {
        const char* nl = static_cast<const char*>(memchr(data + at, '\n', size_t(size - at)));
        const qsizetype end = nl ? nl - data : size;
        qsizetype length = end - at;
        if (length > MaxLineBytes + 1)
            return fail(QStringLiteral("a line longer than any call"));
        if (maxLines >= 0 && Count() >= maxLines)
            return fail(QStringLiteral("more lines than records"));
        if (length > 0 && data[end - 1] == '\r')
            --length;
        memmove(data + used, data + at, size_t(length));
        if (escaped)
            length = Unescape(data + used, length);
        qsizetype next = end + 1;
        if (!ascii && !IsAscii(data + used, length) && !QByteArrayView(data + used, length).isValidUtf8()) {
            // Replacement characters are longer than the bytes they stand for: the unread rest moves on.
            const QByteArray fixed = QString::fromUtf8(data + used, length).toUtf8();
            const qsizetype over = used + fixed.size() - next;
            if (over > 0) {
                if (next < text_.size())
                    text_.insert(next, over, '\0');
                else
                    text_.resize(used + fixed.size());
                size += over;
                next += over;
                data = text_.data();
            }
            memcpy(data + used, fixed.constData(), size_t(fixed.size()));
            length = fixed.size();
        }
        used += length;
        if (used > qsizetype(UINT32_MAX))
            return fail(QStringLiteral("larger than the index of any log"));
        ends_.push_back(std::uint32_t(used));
        at = next;
    }
    text_.resize(used);
    // The line breaks read are not kept.
    Squeeze();
    return true;
}

bool TCallIndex::WriteFileLines(int first, const std::function<bool(const QByteArray& piece)>& write) const
{
    constexpr qsizetype kPiece = 64 * 1024;
    const char* const text = text_.constData();
    const qsizetype from = Start(first);
    const size_t size = size_t(text_.size() - from);
    // Nothing to escape (every log but a damaged one): the lines go out as they are held.
    const bool plain = !memchr(text + from, '\n', size) && !memchr(text + from, '\r', size) && !memchr(text + from, '\\', size);
    QByteArray piece;
    piece.reserve(kPiece + 2 * MaxLineBytes + 2);
    for (qsizetype k = first; k < Count(); ++k) {
        const qsizetype start = Start(k);
        if (plain)
            piece.append(text + start, End(k) - start);
        else
            AppendEscaped(piece, text + start, End(k) - start);
        piece += '\n';
        if (piece.size() >= kPiece) {
            if (!write(piece))
                return false;
            piece.resize(0);
        }
    }
    return piece.isEmpty() || write(piece);
}

QByteArray TCallIndex::FileBytes(int first) const
{
    QByteArray data;
    WriteFileLines(first, [&](const QByteArray& piece) {
        data += piece;
        return true;
    });
    return data;
}

bool TCallIndex::Save(const QString& fileName)
{
    ForgetSavedFile();
    // Through the temporary a piece at a time: a large index is not copied whole to be written.
    TSafeFile file(fileName);
    if (!file.Open() || !WriteFileLines(0, [&](const QByteArray& piece) { return file.Write(piece); }) || !file.Commit()) {
        error_ = file.ErrorString();
        return false;
    }
    savedFile_ = fileName;
    savedStamp_ = TFileStamp::Of(fileName);
    if (savedStamp_.Known())
        savedLines_ = Count();
    return true;
}

bool TCallIndex::SaveAppended(const QString& fileName)
{
    if (savedLines_ < 0 || savedLines_ > Count() || savedFile_ != fileName)
        return Save(fileName);
    if (savedLines_ == Count())
        return true;
    if (!AppendToFileSafely(fileName, &savedStamp_, FileBytes(savedLines_), &error_))
        return Save(fileName);  // the whole file, through the temporary: it says why when that fails too
    savedLines_ = Count();
    return true;
}

int TCallIndex::FirstMismatch(const QStringList& calls) const
{
    const qsizetype common = std::min(calls.size(), qsizetype(Count()));
    for (qsizetype k = 0; k < common; ++k) {
        if (Line(int(k)) != calls[k])
            return int(k);
    }
    return calls.size() == Count() ? -1 : int(common);
}

bool TCallIndex::LineIs(qsizetype k, const char* utf8, qsizetype size) const
{
    const qsizetype start = Start(k);
    if (End(k) - start == size && memcmp(text_.constData() + start, utf8, size_t(size)) == 0)
        return true;
    // A text that is not valid UTF-8 is held as its string reads.
    if (IsAscii(utf8, size) || QByteArrayView(utf8, size).isValidUtf8())
        return false;
    const QByteArray fixed = QString::fromUtf8(utf8, size).toUtf8();
    return End(k) - start == fixed.size() && memcmp(text_.constData() + start, fixed.constData(), size_t(fixed.size())) == 0;
}

bool TCallIndex::MatchCalls(const TCallReader& read)
{
    // Compared line by line while the calls agree; at the first that differs, the index being made
    // takes the lines before it and every call read from there on.
    std::unique_ptr<TCallIndex> calls;
    qsizetype k = 0;
    read([&](const char* utf8, qsizetype size) {
        if (!calls) {
            if (k < Count() && LineIs(k, utf8, size)) {
                ++k;
                return;
            }
            calls = std::make_unique<TCallIndex>();
            calls->Reserve(Count());
            calls->text_.reserve(text_.size());
            calls->text_.append(text_.constData(), Start(k));
            calls->ends_.assign(ends_.begin(), ends_.begin() + k);
        }
        calls->AppendUtf8(utf8, size);
    });
    if (!calls) {
        if (k == Count())
            return false;
        // The table ends before the index: its calls are the lines so far.
        text_.truncate(Start(k));
        ends_.resize(size_t(k));
        Squeeze();
        ForgetSavedFile();
        return true;
    }
    calls->Squeeze();
    *this = std::move(*calls);
    return true;
}

QVector<int> TCallIndex::Find(const QString& call, bool partial) const
{
    QVector<int> hits;
    if (call.isEmpty())
        return hits;
    const QByteArray wanted = TextOf(call);
    const char* const text = text_.constData();
    const size_t size = size_t(wanted.size());
    qsizetype start = 0;
    for (size_t k = 0; k < ends_.size(); ++k) {
        const qsizetype end = End(qsizetype(k));
        const size_t length = size_t(end - start);
        const bool hit = partial ? length >= size && memmem(text + start, length, wanted.constData(), size) != nullptr
                                 : length == size && memcmp(text + start, wanted.constData(), size) == 0;
        if (hit)
            hits.append(int(k));
        start = end;
    }
    return hits;
}

}  // namespace vexta
