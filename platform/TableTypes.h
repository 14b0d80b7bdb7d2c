// The small types of the table layer: field and index definitions, states, options and its error.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace vexta {

// Field types of a table. Dates, times and date-times are stored as exact integers, never as floats.
enum TFieldType {
    ftString,    // text of Size characters; a longer text is cut to Size on write
    ftMemo,      // text of any length (Size is kept as the table's declared in-record part)
    ftBoolean,
    ftSmallint,  // 16-bit integer
    ftInteger,   // 32-bit integer
    ftFloat,
    ftDate,      // date of day
    ftTime,      // time of day, to the millisecond
    ftDateTime,  // date and time, to the millisecond
};

struct TFieldDef {
    QString Name;
    TFieldType DataType = ftString;
    int Size = 0;  // text and memo only
};

// A primary index names its fields separated by ";" ("Date;Time;Call"). Records of a keyed table are
// kept in key order and a second record with the same key is refused.
struct TIndexDef {
    QString Name;  // may be empty (an unnamed primary index)
    QString Fields;
    bool Primary = true;
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// Options of TTable::Locate, or-ed together.
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

// What a post-error handler asks for: fail (the error reaches the caller of Post), abort (Post throws
// EAbort, which callers treat as a quiet failure; its text still says why) or retry the post once more.
enum TDataAction { daFail, daAbort, daRetry };

// Every failure of the table layer. The message is written for the user and names the file.
class ETableError : public std::runtime_error {
public:
    explicit ETableError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// A post abandoned by a post-error handler (daAbort). Still carries the reason.
class EAbort : public ETableError {
public:
    using ETableError::ETableError;
};

// A post refused because a record with the same primary key exists.
class EKeyViolation : public ETableError {
public:
    using ETableError::ETableError;
};

// What TTable::Probe tells about an existing file before it is opened.
struct TTableInfo {
    std::vector<TFieldDef> FieldDefs;
    std::vector<TIndexDef> IndexDefs;
    int FieldCount() const { return int(FieldDefs.size()); }
    QStringList FieldNames() const;
};

// The outcome of TTable::BatchAppend.
struct TBatchMoveResult {
    int Moved = 0;          // records read from the source
    int Problems = 0;       // records that could not be written (a value the target cannot hold)
    int KeyViolations = 0;  // records refused for a duplicate key
    int Appended() const { return Moved - Problems - KeyViolations; }
};

QString FieldTypeName(TFieldType type);

}  // namespace vexta
