// Converts a log of an older layout ("Log63_", 50 fields; "Log80_", 60 fields) into a new "Log10_"
// table in the program folder, which becomes the frame's log. The old file is only read.
//
// A conversion either completes or leaves nothing behind: a failed or cancelled one removes its
// partial new table and says so, so a half-converted log never becomes the page's log.
#pragma once

#include <QString>

namespace vexta {

class TLogInterface;

class TLogConversion {
public:
    // The new table's name for an old file: "Log10_" + the old file name without its folder and
    // without a leading "Log63_" / "Log80_" (by field count, compared in upper case).
    static QString NewTableName(const QString& oldFileName, int oldFieldCount);

    // fieldCount is 50 or 60.
    static bool Convert(TLogInterface& frame, const QString& oldFileName, int fieldCount);
};

}  // namespace vexta
