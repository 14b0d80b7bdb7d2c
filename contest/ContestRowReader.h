// Reads the rows of a contest log for a load: only the columns the in-memory index keeps and the rules
// rescore a QSO by, from the file's values straight into one TContestData whose texts keep their room
// from row to row (no value or string is made per field of every row).
#pragma once

#include "platform/Table.h"

#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace vexta {

struct TContestData;

class TContestRowReader {
public:
    // The fields read, in the order Read takes them (for ForEachRecordValues).
    static const QStringList& Columns();
    // The record's values into data: date, time, call, QSO number, band, mode, points, sync, the
    // multipliers, zone, flags and Field1..Field4; every other field empty. ETableError when a value
    // cannot be read.
    void Read(const TTable::TRecordValues& values, TContestData& data);

private:
    // The band and mode texts met and their codes: a log has few of each.
    using TCodes = std::vector<std::pair<std::string, int>>;
    static int CodeOf(TCodes& codes, std::string_view text, int (*code)(const QString&));
    TCodes bands_, modes_;
};

}  // namespace vexta
