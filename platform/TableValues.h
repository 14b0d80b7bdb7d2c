// How the table layer stores values and reads them from text: dates as day numbers of 1899-12-30,
// times as milliseconds of the day, date-times as milliseconds since 1899-12-30 00:00 (all exact
// integers); numbers in text always C-locale.
#pragma once

#include "platform/StoredValue.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdint>

namespace vexta {

class TTableValues {
public:
    static std::int64_t DateToDays(const QDate& date);
    static QDate DaysToDate(std::int64_t days);
    static std::int64_t TimeToMs(const QTime& time);
    static QTime MsToTime(std::int64_t ms);
    static std::int64_t DateTimeToMs(const QDateTime& dateTime);  // taken as UTC
    static QDateTime MsToDateTime(std::int64_t ms);

    // Dates in ISO "yyyy-MM-dd" or the given Qt pattern (one-digit days and months accepted, a two-digit
    // year within 50 years before or after this one).
    static bool ParseDate(const QString& text, const QString& pattern, QDate& date);
    static bool ParseTime(const QString& text, QTime& time);  // H:mm, H:mm:ss, H:mm:ss.zzz
    static bool ParseDateTime(const QString& text, const QString& datePattern, QDateTime& dateTime);
    static bool ParseInteger(const QString& text, std::int64_t& value);
    static bool ParseFloat(const QString& text, double& value);
    static QString FormatFloat(double value);  // shortest exact C-locale text

    // Order of two stored values as SQLite sorts them: null, numbers, texts (by UTF-8 bytes).
    static int Compare(const TStoredValue& a, const TStoredValue& b);
    // Comparison of texts without regard to case (ASCII quickly, other texts through Qt).
    static int CompareNoCase(const char* a, int aLength, const char* b, int bLength);
};

}  // namespace vexta
