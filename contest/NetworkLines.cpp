/*
 * Frames, classifies and encodes the text lines that positions exchange. TNetworkLineReader turns
 * received bytes into complete lines, and ParseNetworkLine picks each line's command by scanning
 * the keyword table in order. The value helpers read and write the "<...>" part, with its
 * "*"-separated fields and backslash escapes. TagNetworkLine and UntagNetworkLine add and remove a
 * hex sequence suffix. Further helpers encode SETTIME, fingerprint lines and filter file names and
 * spot texts.
 */
#include "contest/NetworkLines.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <utility>

namespace vexta {

namespace {

// The keywords in the order they are looked for: the order in which a slave tests a line, with each of
// the master's requests ahead of the answer whose words it contains ("GET QSO RECORD", "QSO RECORD").
const std::array<std::pair<TNetCommand, const char*>, 20> kNetKeywords{{
    {TNetCommand::Radio, "RADIO"},
    {TNetCommand::SetTime, "SETTIME"},
    {TNetCommand::EndOfFile, "END OF FILE"},
    {TNetCommand::GetRecordCount, "GET RECORD COUNT"},
    {TNetCommand::RecordCount, "RECORD COUNT"},
    {TNetCommand::GetQsoRecord, "GET QSO RECORD"},
    {TNetCommand::QsoRecord, "QSO RECORD"},
    {TNetCommand::LastQsoNumber, "LAST QSO NUMBER"},
    {TNetCommand::GetFileName, "GET FILE NAME"},
    {TNetCommand::FileName, "FILE NAME"},
    {TNetCommand::SendSpot, "SEND SPOT"},
    {TNetCommand::Spot, "SPOT"},
    {TNetCommand::TalkMsg, "TALKMSG"},
    {TNetCommand::AddQso, "ADD QSO"},
    {TNetCommand::DeleteMult, "DELETE MULT"},
    {TNetCommand::DeleteZone, "DELETE ZONE"},
    {TNetCommand::DeleteQso, "DELETE QSO"},
    {TNetCommand::Added, "ADDED"},
    {TNetCommand::GetQsoNumber, "GET QSO NUMBER"},
    {TNetCommand::GetTime, "GETTIME"},
}};

}  // namespace

// A partial line stays in line_ between calls, so a line split across two reads comes out whole
// once its CR arrives.
int TNetworkLineReader::Feed(const QByteArray& bytes, QStringList& lines)
{
    int dropped = 0;
    for (char c : bytes) {
        if (c == '\r') {
            // Every CR ends a line, even an empty one, which comes out as an empty string. An
            // overlong line also ends here, and it is counted instead of returned.
            if (skipping_)
                ++dropped;
            else
                lines << NetworkLineText(line_);
            line_.clear();
            skipping_ = false;
            continue;
        }
        // LF and other control bytes are dropped, so the LF before a CR never reaches the text.
        // While skipping, everything up to the next CR is thrown away.
        if (static_cast<unsigned char>(c) < 32 || skipping_)
            continue;
        // A line of exactly 4096 bytes is kept. The 4097th byte discards what was gathered and
        // starts skipping.
        if (line_.size() >= MaxNetworkLine) {
            line_.clear();
            skipping_ = true;
            continue;
        }
        line_ += c;
    }
    return dropped;
}

void TNetworkLineReader::Clear()
{
    line_.clear();
    skipping_ = false;
}

TNetLine ParseNetworkLine(const QString& contestName, const QString& line)
{
    TNetLine parsed;
    if (line == u"HERE") {
        parsed.Command = TNetCommand::Here;
        return parsed;
    }
    // This matches exactly "RX OK" or "RX OK*...". Rest keeps the "*" and what follows, so "RX
    // OK*1a2b3c4d" gives "*1a2b3c4d".
    if (line.startsWith(u"RX OK") && (line.size() == 5 || line[5] == u'*')) {
        parsed.Command = TNetCommand::RxOk;
        parsed.Rest = line.mid(5);
        return parsed;
    }
    // When the line does not start with this contest's name, the head starts at 0. Another
    // contest's name then stays in the head and makes the line Foreign.
    const bool named = !contestName.isEmpty() && line.startsWith(contestName);
    const qsizetype from = named ? contestName.size() : 0;
    qsizetype end = line.indexOf(u'<', from);
    if (end < 0)
        end = line.size();
    const QStringView head = QStringView(line).mid(from, end - from);
    // The first match in table order wins, and only the head is searched, never the value.
    for (const auto& [command, keyword] : kNetKeywords) {
        const QLatin1StringView word(keyword);
        const qsizetype at = head.indexOf(word);
        if (at < 0)
            continue;
        parsed.Command = command;
        // Rest is everything after the keyword, value included: "GET QSO RECORD<5>" gives "<5>".
        parsed.Rest = line.mid(from + at + word.size());
        parsed.Foreign = !head.left(at).trimmed().isEmpty();
        return parsed;
    }
    return parsed;
}

QByteArray NetworkLineBytes(const QString& line) { return line.toUtf8(); }

QString NetworkLineText(const QByteArray& bytes)
{
    // Latin-1 maps every byte, so a received line never fails to decode.
    return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString NetworkKeyword(TNetCommand command)
{
    // These two commands are matched outside the table, so their keywords are given here. None
    // gives an empty string.
    if (command == TNetCommand::Here)
        return QStringLiteral("HERE");
    if (command == TNetCommand::RxOk)
        return QStringLiteral("RX OK");
    for (const auto& [c, keyword] : kNetKeywords)
        if (c == command)
            return QString::fromLatin1(keyword);
    return {};
}

bool NetworkValue(const QString& text, QString& value)
{
    const qsizetype open = text.indexOf(u'<');
    if (open < 0)
        return false;
    value.clear();
    // Without an unescaped ">", the value runs to the end of the text and the function still
    // returns true. A backslash as the last character is kept as itself. For example, "X<a\>b>c"
    // gives "a>b".
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            value += text[++i];
        } else if (c == u'>') {
            break;
        } else {
            value += c;
        }
    }
    return true;
}

QString EscapeNetworkField(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (QChar c : field) {
        // A "<" needs no escape, because readers look only for the first one, which opens the
        // value.
        if (c == u'\\' || c == u'*' || c == u'>')
            out += u'\\';
        out += c;
    }
    return out;
}

QStringList SplitNetworkFields(const QString& text, bool fromAngle)
{
    qsizetype i = 0;
    if (fromAngle) {
        i = text.indexOf(u'<');
        if (i < 0)
            return {};
        ++i;
    }
    QStringList fields;
    QString field;
    // There is always at least one field, so empty text gives one empty field. Without fromAngle,
    // a ">" is plain text. For example, "<A*B\*C>" with fromAngle gives "A" and "B*C".
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            field += text[++i];
        } else if (c == u'*') {
            fields << field;
            field.clear();
        } else if (c == u'>' && fromAngle) {
            break;
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

QString NetworkLineId(const QString& line)
{
    // The fingerprint is the first 8 hex digits (32 bits) of the MD5 of the line's UTF-8 bytes.
    return QString::fromLatin1(QCryptographicHash::hash(line.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
}

QString TagNetworkLine(const QString& line, quint32 sequence)
{
    // Sequence 42 gives "#0000002a": eight lowercase hex digits, zero-padded.
    return line + u'#' + QStringLiteral("%1").arg(sequence, 8, 16, QLatin1Char('0'));
}

bool UntagNetworkLine(QString& line, quint32& sequence)
{
    const qsizetype hash = line.size() - 9;
    // The tag is always the last 9 characters and must follow the value's ">". A hash below 1
    // means the line is too short to carry one.
    if (hash < 1 || line[hash] != u'#' || line[hash - 1] != u'>')
        return false;
    quint32 value = 0;
    for (qsizetype i = hash + 1; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        // Only lowercase hex is read, which matches what TagNetworkLine writes.
        const int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | quint32(digit);
    }
    sequence = value;
    // The line and sequence change only here, after all eight digits have been read.
    line.truncate(hash);
    return true;
}

QString SetTimeValue(const QDateTime& utc)
{
    const QDate d = utc.date();
    const QTime t = utc.time();
    QStringList parts;
    // Qt counts Monday as 1 and Sunday as 7. "% 7 + 1" turns that into Sunday 1 through Saturday
    // 7, so a Sunday (7) gives 1.
    for (int v : {d.month(), d.day(), d.year(), d.dayOfWeek() % 7 + 1, t.hour(), t.minute(), t.second()})
        parts << QString::number(v);
    return parts.join(u'*');
}

bool ParseSetTimeValue(const QString& value, QDateTime& utc)
{
    const QStringList parts = value.split(u'*');
    if (parts.size() != 7)
        return false;
    int v[7];
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    // The fields are month, day, year, so the date takes v[2], v[0], v[1]. The day of the week in
    // v[3] must be a number, but it is not checked against the date.
    const QDate date(v[2], v[0], v[1]);
    const QTime time(v[4], v[5], v[6]);
    if (!date.isValid() || !time.isValid())
        return false;
    utc = QDateTime(date, time, Qt::UTC);
    return true;
}

QString CleanServerFileName(const QString& name)
{
    QString base = name;
    base.replace(u'\\', u'/');
    base = QFileInfo(base).fileName();
    if (const qsizetype dot = base.lastIndexOf(u'.'); dot >= 0)
        base.truncate(dot);
    QString clean;
    for (QChar c : base)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-')
            clean += c;
    return clean;
}

bool IsClusterSpotText(const QString& text)
{
    // The match is case-insensitive. It needs a call of 3 to 15 characters and a frequency of up
    // to 8 digits with up to 3 decimals, then optional text after a space: "dx k1abc 14025.5 cq"
    // passes.
    static const QRegularExpression form(QStringLiteral("^DX [A-Z0-9/]{3,15} [0-9]{1,8}(\\.[0-9]{1,3})?( .*)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(text).hasMatch();
}

}  // namespace vexta
