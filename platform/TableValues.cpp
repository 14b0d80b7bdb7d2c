/*
 * Converts between Qt dates and times and the integers the table stores, reads user text as dates,
 * times, date-times, integers and floats, and orders stored values. Date-times are built from the
 * day and millisecond conversions around one base day, and ParseDateTime splits its text and
 * passes each half to ParseDate and ParseTime. Compare ranks values by kind before comparing
 * within a kind. CompareNoCase works on raw UTF-8 bytes and turns to QString only when it meets a
 * non-ASCII byte.
 */
#include "platform/TableValues.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>

namespace vexta {

namespace {

// Subtracting this Julian day number makes 1899-12-30 day 0 and 1900-01-01 day 2.
const std::int64_t kBaseJulianDay = QDate(1899, 12, 30).toJulianDay();
constexpr std::int64_t kMillisecondsPerDay = 86400000;

// Only a pattern with a two-digit year and no four-digit one is adjusted. A year more than 50
// years before the current one moves forward a century at a time: with the current year at 2030, a
// parsed 1905 is below 1980 and becomes 2005.
QDate FixTwoDigitYear(QDate date, const QString& pattern)
{
    if (!date.isValid() || pattern.contains(QLatin1String("yyyy")) || !pattern.contains(QLatin1String("yy")))
        return date;
    const int now = QDate::currentDate().year();
    while (date.year() < now - 50)
        date = date.addYears(100);
    return date;
}

}  // namespace

std::int64_t TTableValues::DateToDays(const QDate& date)
{
    return date.toJulianDay() - kBaseJulianDay;
}

QDate TTableValues::DaysToDate(std::int64_t days)
{
    return QDate::fromJulianDay(days + kBaseJulianDay);
}

std::int64_t TTableValues::TimeToMs(const QTime& time)
{
    return time.msecsSinceStartOfDay();
}

QTime TTableValues::MsToTime(std::int64_t ms)
{
    // The double modulo also maps negative counts into the day: -1 becomes 86399999
    // (23:59:59.999), and 86400000 becomes 0.
    return QTime::fromMSecsSinceStartOfDay(int(((ms % kMillisecondsPerDay) + kMillisecondsPerDay) % kMillisecondsPerDay));
}

std::int64_t TTableValues::DateTimeToMs(const QDateTime& dateTime)
{
    // A local or offset date-time keeps its wall-clock date and time and is relabelled as UTC, not
    // shifted.
    const QDateTime utc = dateTime.timeSpec() == Qt::UTC ? dateTime : QDateTime(dateTime.date(), dateTime.time(), Qt::UTC);
    return DateToDays(utc.date()) * kMillisecondsPerDay + utc.time().msecsSinceStartOfDay();
}

QDateTime TTableValues::MsToDateTime(std::int64_t ms)
{
    // Division truncates toward zero, so a negative remainder borrows a day: -1 ms gives day -1
    // and 86399999 ms, that is 1899-12-29 23:59:59.999.
    std::int64_t days = ms / kMillisecondsPerDay;
    std::int64_t rest = ms % kMillisecondsPerDay;
    if (rest < 0) {
        rest += kMillisecondsPerDay;
        --days;
    }
    return QDateTime(DaysToDate(days), QTime::fromMSecsSinceStartOfDay(int(rest)), Qt::UTC);
}

bool TTableValues::ParseDate(const QString& text, const QString& pattern, QDate& date)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // ISO is tried first and the caller's pattern only if ISO fails; with an empty pattern, ISO is
    // the only accepted form.
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid() && !pattern.isEmpty()) {
        d = FixTwoDigitYear(QDate::fromString(t, pattern), pattern);
        if (!d.isValid()) {
            // Second try with single-letter day and month, so a one-digit day or month still
            // matches a pattern written with two.
            QString loose = pattern;
            loose.replace(QLatin1String("MM"), QLatin1String("M")).replace(QLatin1String("dd"), QLatin1String("d"));
            d = FixTwoDigitYear(QDate::fromString(t, loose), pattern);
        }
    }
    if (!d.isValid())
        return false;
    date = d;
    return true;
}

bool TTableValues::ParseTime(const QString& text, QTime& time)
{
    const QString t = text.trimmed();
    // The longest form is tried first, and the first valid parse wins.
    for (const char* pattern : {"H:mm:ss.zzz", "H:mm:ss", "H:mm"}) {
        const QTime parsed = QTime::fromString(t, QLatin1String(pattern));
        if (parsed.isValid()) {
            time = parsed;
            return true;
        }
    }
    return false;
}

bool TTableValues::ParseDateTime(const QString& text, const QString& datePattern, QDateTime& dateTime)
{
    QString t = text.trimmed();
    // An ISO "T" separator becomes a space, so both forms split at the first space; text with no
    // space is a date at midnight.
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    const int space = t.indexOf(QLatin1Char(' '));
    QDate date;
    QTime time(0, 0);
    if (space < 0) {
        if (!ParseDate(t, datePattern, date))
            return false;
    } else if (!ParseDate(t.left(space), datePattern, date) || !ParseTime(t.mid(space + 1), time)) {
        return false;
    }
    dateTime = QDateTime(date, time, Qt::UTC);
    return true;
}

bool TTableValues::ParseInteger(const QString& text, std::int64_t& value)
{
    const QByteArray t = text.trimmed().toLatin1();
    if (t.isEmpty())
        return false;
    const char* begin = t.constData();
    // std::from_chars rejects a leading plus, so it is skipped here. The whole text must be
    // consumed, and an out-of-range value fails through ec.
    if (*begin == '+')
        ++begin;
    const char* end = t.constData() + t.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end;
}

bool TTableValues::ParseFloat(const QString& text, double& value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // Infinity and NaN are refused even when the text parses.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString TTableValues::FormatFloat(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

int TTableValues::Compare(const TStoredValue& a, const TStoredValue& b)
{
    // Nulls rank below numbers and numbers below texts; only values of equal rank are compared
    // further.
    const auto rank = [](const TStoredValue& v) {
        if (v.IsNull())
            return 0;
        return v.Kind() == TStoredValue::Text ? 2 : 1;
    };
    const int ra = rank(a);
    const int rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 0)
        return 0;
    if (ra == 2) {
        const QByteArray x = a.TextValue().toUtf8();
        const QByteArray y = b.TextValue().toUtf8();
        // Bytes are compared up to the shorter length, then the shorter text sorts first: "ab"
        // before "abc".
        const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
    }
    // An integer against a float is compared as doubles; two integers stay exact as 64-bit values.
    if (a.Kind() == TStoredValue::Float || b.Kind() == TStoredValue::Float) {
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const qint64 x = a.IntegerValue();
    const qint64 y = b.IntegerValue();
    return x < y ? -1 : (x > y ? 1 : 0);
}

int TTableValues::CompareNoCase(const char* a, int aLength, const char* b, int bLength)
{
    const int n = std::min(aLength, bLength);
    for (int i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // At the first non-ASCII byte, both whole texts are compared again by Qt without regard to
        // case; the bytes before it have already compared equal.
        if (x >= 0x80 || y >= 0x80) {
            const QString s = QString::fromUtf8(a, aLength);
            const QString t = QString::fromUtf8(b, bLength);
            return s.compare(t, Qt::CaseInsensitive);
        }
        // Letters fold to upper case, so "a" equals "A" and "_" (0x5F) sorts after both.
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (aLength == bLength)
        return 0;
    // The rest of the longer text may still hold non-ASCII, which only changes the order, not equality.
    return aLength < bLength ? -1 : 1;
}

}  // namespace vexta
