// The contest-log backup text (".CBU"): line 1 the contest log's file name, then one line per QSO with
// 28 values, each followed by "*": date (day number counted from 30 December 1899), time (fraction of a
// day), call, QSO number, band ("20", "10000"), mode, sent, received, prefix, country, DXCC number, new
// zone and new multiplier ("Y"/"N"), points, radio, frequency, operator, sync, Field1..Field4,
// Multiplier1, Multiplier2, notes, Number, zone, own exchange. Lines end in CR LF.
//
// Backups written here end line 1 with "*" as well and write a "\", "*" or line break inside a value
// with a "\" before it; files without that mark (the older program's) are read as they always were.
// Numbers are written with "." and read with "." or ",".
#pragma once

#include "contest/ContestData.h"

#include <QByteArray>
#include <QString>

namespace vexta {

class TContestBackupFormat {
public:
    static constexpr int ValueCount = 28;
    // Longer lines are no backup lines; the reader skips them without holding them.
    static constexpr qsizetype MaxLineBytes = 64 * 1024;
    // A backup of the longest contest log, every QSO saved many times over, stays well below this.
    static constexpr qint64 MaxFileBytes = qint64(1) << 30;

    // Line 1 of a backup written here, without line end.
    static QString NameLine(const QString& logFileName);
    // Reads line 1: the log's file name and whether the values of the file are escaped.
    static void ParseNameLine(const QString& line, QString& logFileName, bool& escaped);
    // The file name without any folder, "\" or "/".
    static QString BaseName(const QString& fileName);

    // A QSO line, without line end.
    static QString FormatRecord(const TContestData& data, bool escaped = true);

    enum TParse { prGood, prShort, prBad };
    // Reads a QSO line into data (cleared first). prShort: fewer than 28 values, the missing ones read
    // empty or 0; prBad: the date or time does not read, a number is beyond its log field, or the line
    // holds more values than a QSO has; why says which.
    static TParse ParseRecord(const QString& line, bool escaped, TContestData& data, QString& why);

    // A line's bytes as text: UTF-8 when they are, else Latin-1.
    static QString DecodeLine(const QByteArray& bytes);

    // The day number and day fraction texts, and back (times to the nearest second).
    static QString DayNumber(const QDate& date);
    static QString DayFraction(const QTime& time);
    static bool ReadDayNumber(const QString& text, QDate& date);
    static bool ReadDayFraction(const QString& text, QTime& time);
};

}  // namespace vexta
