#include "contest/ContestBackupFormat.h"

#include "contest/ContestQsoValues.h"
#include "core/TextUtils.h"
#include "logbook/exchange/AdifReader.h"

#include <QStringList>

#include <cmath>

namespace vexta {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMaxDays = 2958465;  // 31 December 9999

void Append(QString& out, const QString& value, bool escaped)
{
    if (escaped) {
        for (QChar c : value) {
            switch (c.unicode()) {
            case '\\': out += QLatin1String("\\\\"); break;
            case '*': out += QLatin1String("\\*"); break;
            case '\r': out += QLatin1String("\\r"); break;
            case '\n': out += QLatin1String("\\n"); break;
            default: out += c;
            }
        }
    } else {
        out += value;
    }
    out += u'*';
}

// The values of a line: each up to its "*"; a last value without "*" (a line cut short) counts too.
// Stops after limit values.
QStringList SplitValues(const QString& line, bool escaped, int limit)
{
    QStringList values;
    values.reserve(limit);
    if (!escaped || !line.contains(u'\\')) {
        // Nothing to unescape: the values are slices between the stars.
        qsizetype start = 0;
        while (values.size() < limit) {
            const qsizetype star = line.indexOf(u'*', start);
            if (star < 0) {
                if (start < line.size())
                    values << line.mid(start);
                break;
            }
            values << line.mid(start, star - start);
            start = star + 1;
        }
        return values;
    }
    QString value;
    bool pending = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (escaped && c == u'\\' && i + 1 < line.size()) {
            const QChar n = line[++i];
            value += n == u'r' ? QChar(u'\r') : n == u'n' ? QChar(u'\n') : n;
            pending = true;
            continue;
        }
        if (c == u'*') {
            values << value;
            value.clear();
            pending = false;
            if (values.size() >= limit)
                return values;
            continue;
        }
        value += c;
        pending = true;
    }
    if (pending)
        values << value;
    return values;
}

}  // namespace

QString TContestBackupFormat::NameLine(const QString& logFileName)
{
    QString line;
    Append(line, logFileName, true);
    return line;
}

void TContestBackupFormat::ParseNameLine(const QString& line, QString& logFileName, bool& escaped)
{
    // No Windows path holds a "*": the older program's line 1 never ends with one.
    escaped = line.endsWith(u'*');
    if (!escaped) {
        logFileName = line.trimmed();
        return;
    }
    const QStringList values = SplitValues(line, true, 1);
    logFileName = values.isEmpty() ? QString() : values.first().trimmed();
}

QString TContestBackupFormat::BaseName(const QString& fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return slash >= 0 ? fileName.mid(slash + 1) : fileName;
}

QString TContestBackupFormat::DayNumber(const QDate& date)
{
    return QString::number(date.isValid() ? kDayZero.daysTo(date) : 0);
}

QString TContestBackupFormat::DayFraction(const QTime& time)
{
    const int seconds = time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
    return QString::number(seconds / 86400.0, 'g', 15);
}

bool TContestBackupFormat::ReadDayNumber(const QString& text, QDate& date)
{
    double value = 0;
    if (!ReadPointOrCommaNumber(text, value) || value < -693593 || value > kMaxDays)
        return false;
    date = kDayZero.addDays(qint64(std::floor(value)));
    return date.isValid();
}

bool TContestBackupFormat::ReadDayFraction(const QString& text, QTime& time)
{
    double value = 0;
    if (!ReadPointOrCommaNumber(text, value) || std::fabs(value) > kMaxDays)
        return false;
    // A date-time in the time value keeps only its time of day.
    const double fraction = value - std::floor(value);
    qint64 seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400)
        seconds = 86399;
    time = QTime::fromMSecsSinceStartOfDay(int(seconds * 1000));
    return time.isValid();
}

QString TContestBackupFormat::FormatRecord(const TContestData& d, bool escaped)
{
    QString out;
    auto add = [&](const QString& value) { Append(out, value, escaped); };
    add(DayNumber(d.Date));
    add(DayFraction(d.Time));
    add(d.Call);
    add(QString::number(d.Qso));
    for (const QString& value : SharedQsoValues(d))
        add(value);
    return out;
}

TContestBackupFormat::TParse TContestBackupFormat::ParseRecord(const QString& line, bool escaped,
                                                               TContestData& data, QString& why)
{
    ClearContestData(data);
    QStringList v = SplitValues(line, escaped, ValueCount + 1);
    if (v.size() > ValueCount) {
        why = QStringLiteral("more than %1 values").arg(ValueCount);
        return prBad;
    }
    const int count = int(v.size());
    while (v.size() < ValueCount)
        v << QString();
    if (!ReadDayNumber(v[0], data.Date)) {
        why = QStringLiteral("the date \"%1\" is not a day number").arg(v[0].left(40));
        return prBad;
    }
    if (!ReadDayFraction(v[1], data.Time)) {
        why = QStringLiteral("the time \"%1\" is not a day fraction").arg(v[1].left(40));
        return prBad;
    }
    int qso = 0;
    if (!ReadFieldNumber(v[3].trimmed(), 16, qso)) {
        why = QStringLiteral("the QSO number %1 is out of range").arg(v[3].left(40));
        return prBad;
    }
    data.Qso = qso;
    data.Call = v[2];
    if (!ReadSharedQsoValues(v, data, why))
        return prBad;
    if (count < ValueCount) {
        why = QStringLiteral("only %1 of %2 values").arg(count).arg(ValueCount);
        return prShort;
    }
    return prGood;
}

QString TContestBackupFormat::DecodeLine(const QByteArray& bytes)
{
    return TAdifReader::DecodeValue(bytes);
}

}  // namespace vexta
