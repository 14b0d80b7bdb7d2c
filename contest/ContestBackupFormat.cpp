#include "contest/ContestBackupFormat.h"

#include "core/Bands.h"
#include "core/Modes.h"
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

bool ReadNumber(const QString& text, double& value)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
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
    if (!ReadNumber(text, value) || value < -693593 || value > kMaxDays)
        return false;
    date = kDayZero.addDays(qint64(std::floor(value)));
    return date.isValid();
}

bool TContestBackupFormat::ReadDayFraction(const QString& text, QTime& time)
{
    double value = 0;
    if (!ReadNumber(text, value) || std::fabs(value) > kMaxDays)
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
    add(BandCodeToNumberText(d.Band));
    add(ModeCodeToText(d.Mode));
    add(d.Sent);
    add(d.Rcvd);
    add(d.Prefix);
    add(d.Country);
    add(QString::number(d.DxccNumber));
    add(d.NewZone ? QStringLiteral("Y") : QStringLiteral("N"));
    add(d.NewMult ? QStringLiteral("Y") : QStringLiteral("N"));
    add(QString::number(d.Points));
    add(QString::number(d.Radio));
    add(d.Frequency);
    add(d.Operator);
    add(d.Sync);
    add(d.Field1);
    add(d.Field2);
    add(d.Field3);
    add(d.Field4);
    add(d.Multiplier1);
    add(d.Multiplier2);
    add(d.Notes);
    add(QString::number(d.Number));
    add(d.Zone);
    add(d.UserInfo);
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
    struct TNumber {
        int column;
        int bits;
        int* value;
        const char* name;
    };
    const TNumber numbers[] = {{3, 16, &data.Qso, "QSO number"},   {10, 32, &data.DxccNumber, "DXCC number"},
                               {13, 16, &data.Points, "points"},    {14, 32, &data.Radio, "radio"},
                               {25, 16, &data.Number, "number"}};
    for (const TNumber& n : numbers) {
        if (!ReadFieldNumber(v[n.column].trimmed(), n.bits, *n.value)) {
            why = QStringLiteral("the %1 %2 is out of range").arg(QLatin1String(n.name), v[n.column].left(40));
            return prBad;
        }
    }
    data.Call = v[2];
    data.Band = std::uint8_t(BandTextToCode(v[4]));
    data.Mode = std::uint8_t(ModeTextToCode(v[5]));
    data.Sent = v[6];
    data.Rcvd = v[7];
    data.Prefix = v[8];
    data.Country = v[9];
    data.NewZone = v[11] == u"Y";
    data.NewMult = v[12] == u"Y";
    data.Frequency = v[15];
    data.Operator = v[16];
    data.Sync = v[17];
    data.Field1 = v[18];
    data.Field2 = v[19];
    data.Field3 = v[20];
    data.Field4 = v[21];
    data.Multiplier1 = v[22];
    data.Multiplier2 = v[23];
    data.Notes = v[24];
    data.Zone = v[26];
    data.UserInfo = v[27];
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
