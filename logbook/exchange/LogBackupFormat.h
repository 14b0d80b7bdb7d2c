// The log backup text (".LBU"): line 1 the log's table name, line 2 the record count, then one line per
// record: 59 values in a fixed order, each followed by "*", then the notes lines, each followed by "*".
//
// Numbers are written with "." and read with "." or ","; a "*", a "\" or a line break inside a value
// is escaped with "\" in the backups written here, which say so on line 2 ("<count>*1"); backups
// without that mark are read as they always were.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <array>
#include <vector>

namespace vexta {

// One log record as the backup carries it: Values in the order of TLogBackupFormat::Columns(), as the
// table gives them (null QVariant for a null field, QDate, QTime, int, bool, QString).
struct TBackupRecord {
    std::vector<QVariant> Values;
    QStringList Notes;
};

class TLogBackupFormat {
public:
    enum TKind {
        bkDate,      // day number (days since 30 December 1899)
        bkTime,      // fraction of a day
        bkText,
        bkNumber,    // whole number, empty when null
        bkFlagX,     // "X" when set, empty when not
        bkTrueFalse, // "True" or "False"
        bkDayOrNone, // day number when the date is set, empty otherwise
    };
    struct TColumn {
        const char* Field;  // the log table's field name
        TKind Kind;
    };
    static constexpr int ColumnCount = 59;
    static const std::array<TColumn, ColumnCount>& Columns();

    // Lines 1 and 2, without line ends.
    static QString NameLine(const QString& tableName) { return tableName; }
    static QString CountLine(int count);
    // Reads line 2: the count (0 when not a number) and whether the values are escaped.
    static void ParseCountLine(const QString& line, int& count, bool& escaped);

    // A record line, without line end.
    static QString FormatRecord(const TBackupRecord& record);
    // Reads a record line; false with the reason when a number or date does not read.
    static bool ParseRecord(const QString& line, bool escaped, TBackupRecord& record, QString& why);

    // Splits a notes memo into its lines, and joins lines back the way the log stores them.
    static QStringList NotesLines(const QString& memo);

    // The day number of a date and back (null for an empty text; false when the text is no number).
    static QString DayNumber(const QDate& date);
    static QString DayFraction(const QTime& time);
    static bool ReadDayNumber(const QString& text, QDate& date);
    static bool ReadDayFraction(const QString& text, QTime& time);
};

}  // namespace vexta
