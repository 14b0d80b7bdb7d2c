#include "platform/IniFile.h"

#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include <algorithm>
#include <ctime>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexta {

namespace {

// Lines longer than this (in bytes) are kept in the file as they are but neither held nor read as
// entries: a runaway line must cost neither memory nor time at every read of the settings.
constexpr qsizetype kMaxLineLength = 64 * 1024;

bool IsComment(const QString& trimmed)
{
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Each line on its own: UTF-8 when it is valid UTF-8, else Latin-1 (an older file, or one edited by
// hand in another encoding).
QString DecodeLine(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

QString FormatFloat(double value)
{
    // Shortest text that reads back to the same value, in the C locale.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// What a settings file was, the last time it was read or written here.
struct TStamp {
    bool regular = false;
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    bool operator==(const TStamp&) const = default;
};

TStamp StampOf(const QString& fileName, bool& exists)
{
    struct stat st {};
    exists = ::stat(QFile::encodeName(fileName).constData(), &st) == 0;
    if (!exists)
        return {};
    return {S_ISREG(st.st_mode), qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, quint64(st.st_ino)};
}

// A file changed within the last moments may change again within the same tick of the file system's
// clock, unseen by its stamp: only a file that has been left alone that long is kept.
bool Settled(const TStamp& stamp)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    return nowNs - stamp.mtimeNs > 50000000;
}

// A file of at most this size that changed within the last moments is kept with its bytes, so that
// reading it again costs a compare instead of a parse (a start reads the file its last run just wrote,
// and each window's write is followed by more reads).
constexpr qint64 kMaxCheckedSize = 1024 * 1024;

// What was understood of a file. Its stamp alone tells that it is unchanged once the file had been
// left alone when it was last read (settled); before that its bytes (as held) tell.
struct TCached {
    TStamp stamp;
    std::shared_ptr<const TIniFile::TLines> lines;
    bool settled = false;
    QByteArray bytes;  // while not settled
};

// The whole of a file of at most maxSize bytes, read through fd; false when it cannot be read or is
// bigger.
bool ReadWhole(int fd, qint64 maxSize, QByteArray& bytes)
{
    bytes.clear();
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || bytes.size() + n > maxSize)
            return false;
        if (n == 0)
            return true;
        bytes.append(buf, n);
    }
}

// Whether the file at path still holds what entry was understood from, read before any parse; a file
// now settled is known by its stamp from here on.
bool StillHolds(const QString& path, TCached& entry)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray bytes;
    const bool read = ReadWhole(fd, entry.bytes.size(), bytes);
    ::close(fd);
    bool exists = false;
    if (!read || bytes != entry.bytes || !(StampOf(path, exists) == entry.stamp))
        return false;
    if (Settled(entry.stamp)) {
        entry.settled = true;
        entry.bytes = QByteArray();
    }
    return true;
}

std::mutex& CacheGuard()
{
    static std::mutex m;
    return m;
}

std::map<QString, TCached>& Cache()
{
    static std::map<QString, TCached> c;
    return c;
}

TIniFile::TWriteFailureHandler& FailureHandler()
{
    static TIniFile::TWriteFailureHandler handler;
    return handler;
}

bool failureTold = false;

}  // namespace

QString TIniFile::NotAFileProblem(const QString& path)
{
    const QString kind = NonFileKind(path);
    return kind.isEmpty() ? QString() : "The settings file " + path + " is " + kind + ", not a file of settings";
}

void TIniFile::SetWriteFailureHandler(TWriteFailureHandler handler)
{
    FailureHandler() = std::move(handler);
    failureTold = false;
}

void TIniFile::TLine::SetText(const QString& newText)
{
    text = newText;
    raw.clear();
    written = true;
    Parse();
}

void TIniFile::TLine::Parse()
{
    kind = Other;
    name.clear();
    value.clear();
    if (text.size() > kMaxLineLength)
        return;
    const QString t = text.trimmed();
    if (t.isEmpty() || IsComment(t))
        return;
    if (t.startsWith('[')) {
        const int close = int(t.indexOf(']'));
        if (close < 0)
            return;
        kind = Section;
        name = t.mid(1, close - 1).trimmed();
        return;
    }
    const int eq = int(t.indexOf('='));
    if (eq <= 0)
        return;
    name = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (!name.isEmpty())
        kind = Key;
}

TIniFile::TRange TIniFile::FindSection(const TLines& lines, const QString& section)
{
    TRange r;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[size_t(i)].kind != TLine::Section)
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (Same(lines[size_t(i)].name, section))
            r.header = i;
    }
    if (r.header >= 0)
        r.end = int(lines.size());
    return r;
}

int TIniFile::FindKey(const TLines& lines, const TRange& r, const QString& key)
{
    for (int i = r.header + 1; i < r.end; ++i)
        if (lines[size_t(i)].kind == TLine::Key && Same(lines[size_t(i)].name, key))
            return i;
    return -1;
}

TIniFile::TIniFile(const QString& fileName) : fileName_(ResolveInProgramDir(fileName)) {}

TIniFile::~TIniFile()
{
    if (updateDepth_ > 0) {
        updateDepth_ = 1;
        Commit();
    }
}

std::shared_ptr<const TIniFile::TLines> TIniFile::Load() const
{
    if (updateDepth_ > 0 && pending_)
        return pending_;
    bool exists = false;
    const TStamp before = StampOf(fileName_, exists);
    if (!exists)
        return std::make_shared<const TLines>();
    if (!before.regular) {
        lastError_ = NotAFileProblem(fileName_);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> hold(CacheGuard());
        const auto it = Cache().find(fileName_);
        if (it != Cache().end() && it->second.stamp == before &&
            (it->second.settled || StillHolds(fileName_, it->second)))
            return it->second.lines;
    }
    // Without O_NONBLOCK a FIFO put in the file's place since the look above would hold the start.
    const int fd = ::open(QFile::encodeName(fileName_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        lastError_ = "Cannot read " + fileName_ + ": " + QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        lastError_ = NotAFileProblem(fileName_);
        return nullptr;
    }
    auto lines = std::make_shared<TLines>();
    // The bytes as read, kept for a file that may yet change within its stamp's tick.
    QByteArray whole;
    bool keepWhole = st.st_size <= kMaxCheckedSize;
    QByteArray current;
    bool overlong = false;
    qint64 lineStart = 0;
    qint64 pos = 0;
    auto finish = [&] {
        TLine line;
        if (overlong) {
            line.longAt = lineStart;
            line.longSize = pos - lineStart;
        } else {
            line.raw = current;
            QByteArray content = current;
            if (content.endsWith('\r'))
                content.chop(1);
            if (lines->empty() && content.startsWith("\xEF\xBB\xBF"))
                content.remove(0, 3);
            line.text = DecodeLine(content);
            line.Parse();
        }
        lines->push_back(std::move(line));
        current.clear();
        overlong = false;
    };
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            lastError_ = "Cannot read " + fileName_ + ": " + QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return nullptr;
        }
        if (n == 0)
            break;
        if (keepWhole && whole.size() + n <= kMaxCheckedSize)
            whole.append(buf, n);
        else
            keepWhole = false;
        const char* p = buf;
        const char* const end = buf + n;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* stop = nl ? nl : end;
            if (!overlong) {
                current.append(p, stop - p);
                if (current.size() > kMaxLineLength) {
                    overlong = true;
                    current = QByteArray();
                }
            }
            pos += stop - p;
            if (!nl)
                break;
            finish();
            lineStart = ++pos;
            p = nl + 1;
        }
    }
    ::close(fd);
    if (pos > lineStart)
        finish();  // the last line, without its "\n"
    bool stillExists = false;
    if (StampOf(fileName_, stillExists) == before) {
        std::lock_guard<std::mutex> hold(CacheGuard());
        if (Settled(before))
            Cache()[fileName_] = {before, lines, true, {}};
        else if (keepWhole)
            Cache()[fileName_] = {before, lines, false, std::move(whole)};
        else
            Cache().erase(fileName_);
    }
    return lines;
}

namespace {

// Copies an overlong line of the file being replaced into its replacement, piece by piece; false when
// the bytes are no longer a whole line there.
bool CopyLongLine(int source, qint64 at, qint64 size, TSafeFile& out)
{
    char edge = 0;
    if (at > 0 && (::pread(source, &edge, 1, at - 1) != 1 || edge != '\n'))
        return false;
    const ssize_t after = ::pread(source, &edge, 1, at + size);
    if (after < 0 || (after == 1 && edge != '\n'))
        return false;
    char buf[64 * 1024];
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pread(source, buf, size_t(std::min<qint64>(sizeof buf, size - done)), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        if (!out.Write(buf, n))
            return true;  // the write failure is told by Commit
        done += n;
    }
    return true;
}

}  // namespace

bool TIniFile::TellFailure(const QString& why)
{
    lastError_ = why;
    if (!failureTold && FailureHandler()) {
        failureTold = true;
        FailureHandler()(why);
    }
    return false;
}

bool TIniFile::Store(const TLines& lines)
{
    // New lines end as the file's lines do; every line not written here keeps its bytes.
    QByteArray eol = "\n";
    for (const TLine& l : lines) {
        if (!l.written && l.longAt < 0) {
            if (l.raw.endsWith('\r'))
                eol = "\r\n";
            break;
        }
    }
    TSafeFile out(fileName_);
    if (!out.Open())
        return TellFailure(out.ErrorString());
    int source = -1;
    auto stored = std::make_shared<TLines>();
    stored->reserve(lines.size());
    // The bytes written, to know the file by while it is not settled (none with a copied long line).
    QByteArray whole;
    bool keepWhole = true;
    qint64 at = 0;
    for (const TLine& l : lines) {
        TLine kept = l;
        if (l.longAt >= 0) {
            if (source < 0)
                source = ::open(QFile::encodeName(fileName_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (source < 0 || !CopyLongLine(source, l.longAt, l.longSize, out))
                continue;  // the file changed under us: the line is gone from it already
            out.Write("\n", 1);
            kept.longAt = at;
            at += l.longSize + 1;
            keepWhole = false;
        } else {
            if (l.written) {
                kept.raw = l.text.toUtf8();
                if (eol.size() == 2)
                    kept.raw += '\r';
                kept.written = false;
            }
            out.Write(kept.raw);
            out.Write("\n", 1);
            at += kept.raw.size() + 1;
            if (keepWhole && at <= kMaxCheckedSize) {
                whole += kept.raw;
                whole += '\n';
            } else {
                keepWhole = false;
            }
        }
        stored->push_back(std::move(kept));
    }
    if (source >= 0)
        ::close(source);
    if (!out.Commit())
        return TellFailure(out.ErrorString());
    failureTold = false;
    bool exists = false;
    const TStamp now = StampOf(fileName_, exists);
    std::lock_guard<std::mutex> hold(CacheGuard());
    if (exists && Settled(now))
        Cache()[fileName_] = {now, stored, true, {}};
    else if (exists && now.regular && keepWhole)
        Cache()[fileName_] = {now, stored, false, std::move(whole)};
    else
        Cache().erase(fileName_);
    return true;
}

bool TIniFile::Modify(const std::function<bool(TLines&)>& change)
{
    const std::shared_ptr<const TLines> current = Load();
    if (!current)
        return TellFailure(lastError_);
    TLines lines = *current;
    if (!change(lines))
        return true;
    if (updateDepth_ > 0) {
        pending_ = std::make_shared<const TLines>(std::move(lines));
        pendingDirty_ = true;
        return true;
    }
    return Store(lines);
}

void TIniFile::BeginUpdate()
{
    ++updateDepth_;
}

bool TIniFile::Commit()
{
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return true;
    const bool dirty = pendingDirty_;
    const std::shared_ptr<const TLines> lines = std::move(pending_);
    pending_.reset();
    pendingDirty_ = false;
    return dirty && lines ? Store(*lines) : true;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const auto lines = Load();
    if (!lines)
        return def;
    const TRange r = FindSection(*lines, section);
    if (r.header < 0)
        return def;
    const int i = FindKey(*lines, r, key);
    return i < 0 ? def : (*lines)[size_t(i)].value;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString text = ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return def;
    const QByteArray s = text.toLatin1();
    const char* p = s.constData();
    const char* end = p + s.size();
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = (*p == '-');
        ++p;
    }
    int base = 10;
    if (p < end && *p == '$') {
        base = 16;
        ++p;
    } else if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (p == end)
        return def;
    // Hex colour values such as $80000005 are 32-bit patterns: read unsigned, then reinterpret.
    unsigned long long magnitude = 0;
    auto res = std::from_chars(p, end, magnitude, base);
    if (res.ec != std::errc() || res.ptr != end)
        return def;
    // Every negation is of a value already known to be in range: -$80000000 and -9223372036854775808
    // give def, they are no 32-bit numbers.
    long long value = 0;
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFull)
            return def;
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    } else {
        if (magnitude > 0x80000000ull)
            return def;
        value = static_cast<long long>(magnitude);
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return def;
    return static_cast<int>(value);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    const QByteArray s = ReadString(section, key, QString()).trimmed().toLatin1();
    if (s.isEmpty())
        return def;
    double value = 0;
    auto res = std::from_chars(s.constData(), s.constData() + s.size(), value);
    if (res.ec != std::errc() || res.ptr != s.constData() + s.size() || !std::isfinite(value))
        return def;
    return value;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Line breaks would split the entry into lines of their own: keep the value on one line.
    QString v = value;
    v.replace('\r', ' ').replace('\n', ' ');
    if (v != v.trimmed() || (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()))
        v = '"' + v + '"';
    if ((key + "=" + v).toUtf8().size() > kMaxLineLength) {
        lastError_ = "Cannot write " + key + " to " + fileName_ + ": the value is too long for a settings line";
        return false;
    }
    return Modify([&](TLines& lines) {
        const TRange r = FindSection(lines, section);
        TLine entry;
        entry.SetText(key + "=" + v);
        if (r.header < 0) {
            if (!lines.empty() && !lines.back().text.trimmed().isEmpty()) {
                TLine blank;
                blank.SetText(QString());
                lines.push_back(blank);
            }
            TLine header;
            header.SetText("[" + section + "]");
            lines.push_back(header);
            lines.push_back(entry);
            return true;
        }
        const int i = FindKey(lines, r, key);
        if (i >= 0) {
            TLine& line = lines[size_t(i)];
            const QString newText = line.name + "=" + v;
            if (line.text == newText)
                return false;  // nothing to write
            line.SetText(newText);
            return true;
        }
        int at = r.end;
        while (at - 1 > r.header && lines[size_t(at - 1)].text.trimmed().isEmpty())
            --at;
        lines.insert(lines.begin() + at, entry);
        return true;
    });
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    return WriteString(section, key, FormatFloat(value));
}

bool TIniFile::SectionExists(const QString& section) const
{
    const auto lines = Load();
    return lines && FindSection(*lines, section).header >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const auto lines = Load();
    if (!lines)
        return false;
    const TRange r = FindSection(*lines, section);
    return r.header >= 0 && FindKey(*lines, r, key) >= 0;
}

QStringList TIniFile::ReadSections() const
{
    QStringList result;
    const auto lines = Load();
    if (!lines)
        return result;
    for (const TLine& l : *lines)
        if (l.kind == TLine::Section && !result.contains(l.name, Qt::CaseInsensitive))
            result << l.name;
    return result;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList result;
    for (const QString& kv : ReadSectionValues(section))
        result << kv.left(kv.indexOf('='));
    return result;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    QStringList result;
    const auto lines = Load();
    if (!lines)
        return result;
    const TRange r = FindSection(*lines, section);
    if (r.header < 0)
        return result;
    QStringList seen;
    for (int i = r.header + 1; i < r.end; ++i) {
        const TLine& l = (*lines)[size_t(i)];
        if (l.kind == TLine::Key && !seen.contains(l.name, Qt::CaseInsensitive)) {
            seen << l.name;
            result << l.name + "=" + l.value;
        }
    }
    return result;
}

bool TIniFile::EraseSection(const QString& section)
{
    return Modify([&](TLines& lines) {
        const TRange r = FindSection(lines, section);
        if (r.header < 0)
            return false;
        lines.erase(lines.begin() + r.header, lines.begin() + r.end);
        return true;
    });
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    return Modify([&](TLines& lines) {
        const TRange r = FindSection(lines, section);
        if (r.header < 0)
            return false;
        const int i = FindKey(lines, r, key);
        if (i < 0)
            return false;
        lines.erase(lines.begin() + i);
        return true;
    });
}

}  // namespace vexta
