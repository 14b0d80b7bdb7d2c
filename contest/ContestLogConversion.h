// Converts a contest log of the previous layout (31 fields) into a new log under the old name with its
// extension replaced by "_C8.db"; the old file stays untouched and a newer converted log of that name is
// replaced only when the user says so.
#pragma once

#include <QString>

namespace vexta {

class TContestLogFrame;
struct TOldLogData;
class TTable;

class TContestLogConversion {
public:
    explicit TContestLogConversion(TContestLogFrame& frame) : frame_(frame) {}

    // True when the converted log is open in the frame (all rows, or those done before a cancel).
    bool ConvertOldLog(const QString& oldFileName, const QString& multTableTitle);

    // One row of an old log, as the conversion reads it.
    static TOldLogData ReadOldRow(TTable& old);

private:
    TContestLogFrame& frame_;
};

}  // namespace vexta
