#include "contest/NetworkLines.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <array>
#include <utility>

namespace vexta {

namespace {

// Keywords after the contest name; a keyword that begins another comes after it.
const std::array<std::pair<TNetCommand, const char*>, 20> kNetKeywords{{
    {TNetCommand::Radio, "RADIO"},
    {TNetCommand::SetTime, "SETTIME"},
    {TNetCommand::EndOfFile, "END OF FILE"},
    {TNetCommand::RecordCount, "RECORD COUNT"},
    {TNetCommand::QsoRecord, "QSO RECORD"},
    {TNetCommand::LastQsoNumber, "LAST QSO NUMBER"},
    {TNetCommand::FileName, "FILE NAME"},
    {TNetCommand::Spot, "SPOT"},
    {TNetCommand::TalkMsg, "TALKMSG"},
    {TNetCommand::AddQso, "ADD QSO"},
    {TNetCommand::DeleteMult, "DELETE MULT"},
    {TNetCommand::DeleteZone, "DELETE ZONE"},
    {TNetCommand::DeleteQso, "DELETE QSO"},
    {TNetCommand::Added, "ADDED"},
    {TNetCommand::GetQsoNumber, "GET QSO NUMBER"},
    {TNetCommand::GetFileName, "GET FILE NAME"},
    {TNetCommand::GetTime, "GETTIME"},
    {TNetCommand::GetRecordCount, "GET RECORD COUNT"},
    {TNetCommand::GetQsoRecord, "GET QSO RECORD"},
    {TNetCommand::SendSpot, "SEND SPOT"},
}};

}  // namespace

int TNetworkLineReader::Feed(const QByteArray& bytes, QStringList& lines)
{
    int dropped = 0;
    for (char c : bytes) {
        if (c == '\r') {
            if (skipping_)
                ++dropped;
            else
                lines << QString::fromLatin1(line_);
            line_.clear();
            skipping_ = false;
            continue;
        }
        if (static_cast<unsigned char>(c) < 32 || skipping_)
            continue;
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
    if (line.startsWith(u"RX OK")) {
        parsed.Command = TNetCommand::RxOk;
        parsed.Rest = line.mid(5);
        return parsed;
    }
    if (contestName.isEmpty() || !line.startsWith(contestName))
        return parsed;
    qsizetype at = contestName.size();
    if (at < line.size() && line[at] == u' ')
        ++at;
    const QStringView rest = QStringView(line).mid(at);
    for (const auto& [command, keyword] : kNetKeywords) {
        const QLatin1StringView word(keyword);
        if (rest.startsWith(word)) {
            parsed.Command = command;
            parsed.Rest = rest.mid(word.size()).toString();
            return parsed;
        }
    }
    return parsed;
}

QString NetworkKeyword(TNetCommand command)
{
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
    return QString::fromLatin1(QCryptographicHash::hash(line.toLatin1(), QCryptographicHash::Md5).toHex().left(8));
}

QString SetTimeValue(const QDateTime& utc)
{
    const QDate d = utc.date();
    const QTime t = utc.time();
    QStringList parts;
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
    static const QRegularExpression form(QStringLiteral("^DX [A-Z0-9/]{3,15} [0-9]{1,8}(\\.[0-9]{1,3})?( .*)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(text).hasMatch();
}

}  // namespace vexta
