// The field tables of the contest log ("_C8.db") and of its previous layout, and the texts the log
// stores for bands and modes.
#pragma once

#include "platform/TableTypes.h"

#include <QString>

#include <vector>

namespace vexta {

// The 28 fields of a contest log, in table order. Band is 5 wide so that "10000" and "24000" fit.
const std::vector<TFieldDef>& ContestLogFields();
// Its primary index, "Date;Time;Call".
const std::vector<TIndexDef>& ContestLogIndexes();
constexpr int ContestLogFieldCount = 28;
// The largest number the 16-bit fields (Qso, Points, Number) hold.
constexpr int ContestLogMaxNumber = 32767;

// The previous layout: 31 fields, read only, converted on opening.
const std::vector<TFieldDef>& OldContestLogFields();
constexpr int OldContestLogFieldCount = 31;

// The name a previous-layout log is converted into: its extension replaced by "_C8.db"
// (CQWW_2000.db -> CQWW_2000_C8.db).
QString ConvertedLogName(const QString& oldFileName);

// The mode text as the in-memory index keeps it: "RTT", "RTY" and "DIG" become "RTTY".
QString IndexModeText(const QString& modeText);
// The mode text a contest log row keeps: the mode table's, and "DIG" for the mode box's digital entry
// (11), which the table has no text for ("UNK" would read back as no mode and lose the QSO's mode).
QString ContestModeText(int modeCode);
// A contest log row's mode text as a mode code: "DIG" back to 11, else the mode table's code.
int ContestModeCode(const QString& modeText);
// The index's text of a QSO's mode.
inline QString IndexModeOf(int modeCode) { return IndexModeText(ContestModeText(modeCode)); }

}  // namespace vexta
