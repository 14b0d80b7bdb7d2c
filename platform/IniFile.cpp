#include "platform/IniFile.h"

#include "platform/ProgramDir.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <functional>

namespace vexta {

namespace {

// A section header line "[name]" gives name; any other line gives a null string.
QString SectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith('['))
        return {};
    const int close = t.indexOf(']');
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool IsComment(const QString& trimmed)
{
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// Splits "key = value" into its trimmed parts; false for lines that hold no key.
bool SplitKeyValue(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || IsComment(t) || t.startsWith('['))
        return false;
    const int eq = t.indexOf('=');
    if (eq <= 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return !key.isEmpty();
}

bool Same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Range of a section in the lines: [header, end) where end is the next header or the end of file.
struct Range {
    int header = -1;
    int end = -1;
};

Range FindSection(const QStringList& lines, const QString& section)
{
    Range r;
    for (int i = 0; i < lines.size(); ++i) {
        const QString name = SectionOf(lines[i]);
        if (name.isNull())
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (Same(name, section))
            r.header = i;
    }
    if (r.header >= 0)
        r.end = int(lines.size());
    return r;
}

int FindKey(const QStringList& lines, const Range& r, const QString& key)
{
    for (int i = r.header + 1; i < r.end; ++i) {
        QString k, v;
        if (SplitKeyValue(lines[i], k, v) && Same(k, key))
            return i;
    }
    return -1;
}

QString FormatFloat(double value)
{
    // Shortest text that reads back to the same value, in the C locale.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : fileName_(ResolveInProgramDir(fileName)) {}

TIniFile::~TIniFile()
{
    if (updateDepth_ > 0) {
        updateDepth_ = 1;
        Commit();
    }
}

bool TIniFile::Load(QStringList& lines, QString& eol) const
{
    lines.clear();
    eol = "\n";
    if (updateDepth_ > 0 && pendingLoaded_) {
        lines = pending_;
        eol = pendingEol_;
        return true;
    }
    QFile file(fileName_);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        lastError_ = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.contains("\r\n"))
        eol = "\r\n";
    text.replace("\r\n", "\n");
    lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return true;
}

bool TIniFile::Store(const QStringList& lines, const QString& eol)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += eol;
    }
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) {
        lastError_ = "Cannot write " + fileName_ + ": " + file.errorString();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        lastError_ = "Cannot write " + fileName_ + ": " + file.errorString();
        return false;
    }
    return true;
}

bool TIniFile::Modify(const std::function<bool(QStringList&)>& change)
{
    QStringList lines;
    QString eol;
    if (!Load(lines, eol))
        return false;
    if (!change(lines))
        return true;
    if (updateDepth_ > 0) {
        pending_ = lines;
        pendingEol_ = eol;
        pendingLoaded_ = true;
        pendingDirty_ = true;
        return true;
    }
    return Store(lines, eol);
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
    pendingLoaded_ = pendingDirty_ = false;
    const QStringList lines = std::move(pending_);
    pending_.clear();
    return dirty ? Store(lines, pendingEol_) : true;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    QStringList lines;
    QString eol;
    if (!Load(lines, eol))
        return def;
    const Range r = FindSection(lines, section);
    if (r.header < 0)
        return def;
    const int i = FindKey(lines, r, key);
    if (i < 0)
        return def;
    QString k, v;
    SplitKeyValue(lines[i], k, v);
    return v;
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
    if (base == 16) {
        if (magnitude > 0xFFFFFFFFull)
            return def;
        const auto bits = static_cast<std::uint32_t>(magnitude);
        const int value = static_cast<int>(bits);
        return negative ? -value : value;
    }
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (magnitude > 0x80000000ull || value > INT32_MAX || value < INT32_MIN)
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
    return Modify([&](QStringList& lines) {
        const Range r = FindSection(lines, section);
        const QString entry = key + "=" + v;
        if (r.header < 0) {
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
                lines << QString();
            lines << "[" + section + "]" << entry;
            return true;
        }
        const int i = FindKey(lines, r, key);
        if (i >= 0) {
            QString oldKey, oldValue;
            SplitKeyValue(lines[i], oldKey, oldValue);
            lines[i] = oldKey + "=" + v;
            return true;
        }
        int at = r.end;
        while (at - 1 > r.header && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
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
    QStringList lines;
    QString eol;
    return Load(lines, eol) && FindSection(lines, section).header >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    QStringList lines;
    QString eol;
    if (!Load(lines, eol))
        return false;
    const Range r = FindSection(lines, section);
    return r.header >= 0 && FindKey(lines, r, key) >= 0;
}

QStringList TIniFile::ReadSections() const
{
    QStringList lines, result;
    QString eol;
    Load(lines, eol);
    for (const QString& l : lines) {
        const QString name = SectionOf(l);
        if (!name.isNull() && !result.contains(name, Qt::CaseInsensitive))
            result << name;
    }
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
    QStringList lines, result;
    QString eol;
    if (!Load(lines, eol))
        return result;
    const Range r = FindSection(lines, section);
    if (r.header < 0)
        return result;
    QStringList seen;
    for (int i = r.header + 1; i < r.end; ++i) {
        QString k, v;
        if (SplitKeyValue(lines[i], k, v) && !seen.contains(k, Qt::CaseInsensitive)) {
            seen << k;
            result << k + "=" + v;
        }
    }
    return result;
}

bool TIniFile::EraseSection(const QString& section)
{
    return Modify([&](QStringList& lines) {
        const Range r = FindSection(lines, section);
        if (r.header < 0)
            return false;
        lines.erase(lines.begin() + r.header, lines.begin() + r.end);
        return true;
    });
}

bool TIniFile::DeleteKey(const QString& section, const QString& key)
{
    return Modify([&](QStringList& lines) {
        const Range r = FindSection(lines, section);
        if (r.header < 0)
            return false;
        const int i = FindKey(lines, r, key);
        if (i < 0)
            return false;
        lines.removeAt(i);
        return true;
    });
}

}  // namespace vexta
