/*
 * Keeps looked-up calls as a hash from each call to its fourteen values, plus a list of the calls
 * in the order they arrived, and moves them to and from a line-based text file. Save writes the
 * header and then one escaped line per call in that order. Load reads the lines back through
 * SplitLine, which undoes Escape, and through Insert, so the order is rebuilt. Any part of the
 * file that does not read makes Load drop everything read so far, leaving an empty cache and a
 * reason in problem_.
 */
#include "logbook/exchange/QrzCache.h"

#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>

namespace vexta {

namespace {
const QString kHeader = QStringLiteral("QrzCache 1");
// An entry is one call's address: a few hundred bytes, and the cache holds a bounded number of them.
constexpr qint64 kMaxCacheBytes = qint64(64) << 20;
// One line is capped at 64 KiB, and a longer line discards the whole file rather than being cut.
constexpr qsizetype kMaxCacheLine = 64 * 1024;
}  // namespace

QString TQrzCache::DefaultFileName()
{
    return ProgramDir() + QStringLiteral("/QrzCache.lst");
}

// Each backslash, bar, LF and CR becomes a two-character escape, so a value never holds a bare
// separator; for example a|b becomes a\|b, and a line break becomes a backslash followed by n.
QString TQrzCache::Escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '|': out += QLatin1String("\\|"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

bool TQrzCache::SplitLine(const QString& line, QStringList& fields)
{
    fields.clear();
    QString current;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('|')) {
            fields << current;
            current.clear();
        } else if (c == QLatin1Char('\\')) {
            if (++i >= line.size())
                return false;
            const QChar e = line.at(i);
            if (e == QLatin1Char('n'))
                current += QLatin1Char('\n');
            else if (e == QLatin1Char('r'))
                current += QLatin1Char('\r');
            else if (e == QLatin1Char('\\') || e == QLatin1Char('|'))
                current += e;
            else
                return false;
        } else {
            current += c;
        }
    }
    // The last field is always appended, so an empty line gives one empty field and n unescaped
    // bars give n+1 fields.
    fields << current;
    return true;
}

void TQrzCache::Insert(const QString& call, const QStringList& values)
{
    // A call already held keeps its first place in order_, and only its values are replaced.
    if (!entries_.contains(call))
        order_ << call;
    // Values are cut or padded with empty strings to exactly kValues, so Values() never returns a
    // short list for a cached call.
    QStringList v = values.mid(0, kValues);
    while (v.size() < kValues)
        v << QString();
    entries_.insert(call, v);
}

bool TQrzCache::Load(const QString& fileName)
{
    entries_.clear();
    order_.clear();
    problem_.clear();
    // A missing file counts as a first run, not a fault: the cache starts empty and Load succeeds.
    if (!QFileInfo::exists(fileName))
        return true;
    auto discard = [&](const QString& why) {
        entries_.clear();
        order_.clear();
        problem_ = fileName + " discarded: " + why;
        return false;
    };
    TUserFile file(fileName);
    if (!file.Open(kMaxCacheBytes))
        return discard(file.Problem());
    QByteArray bytes;
    bool tooLong = false;
    // The header is compared after trimming, so trailing whitespace on that line does not reject
    // the file.
    if (!file.ReadLine(bytes, kMaxCacheLine, &tooLong) || tooLong || QString::fromUtf8(bytes).trimmed() != kHeader)
        return discard(QStringLiteral("not a cache file"));
    QStringList fields;
    while (file.ReadLine(bytes, kMaxCacheLine, &tooLong)) {
        if (tooLong)
            return discard(QStringLiteral("line %1 does not read").arg(file.LineNumber()));
        const QString line = QString::fromUtf8(bytes);
        // Blank lines are skipped rather than read as an entry.
        if (line.isEmpty())
            continue;
        // A good line splits into fifteen fields, the call followed by its fourteen values, and
        // the call may not be empty; a call that appears again replaces the earlier values through
        // Insert.
        if (!SplitLine(line, fields) || fields.size() != kValues + 1 || fields.first().isEmpty())
            return discard(QStringLiteral("line %1 does not read").arg(file.LineNumber()));
        Insert(fields.first(), fields.mid(1));
    }
    // A read error after some lines still discards the whole file, so a half-read cache is never
    // kept.
    if (const QString failed = file.ReadProblem(); !failed.isEmpty())
        return discard(failed);
    return true;
}

bool TQrzCache::Save(const QString& fileName, QString* error) const
{
    QByteArray bytes = kHeader.toUtf8() + '\n';
    for (const QString& call : order_) {
        const auto it = entries_.constFind(call);
        if (it == entries_.constEnd())
            continue;
        QString line = Escape(call);
        for (const QString& v : *it)
            line += QLatin1Char('|') + Escape(v);
        bytes += line.toUtf8() + '\n';
    }
    return WriteFileSafely(fileName, bytes, error);
}

}  // namespace vexta
