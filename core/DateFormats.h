// The date display formats of the program options and their translation to Qt's patterns.
//
// Stored and shown formats are the classic patterns ("mm/dd/yy"), case-insensitive, where "m" is the
// month except right after an hour or before a second, where it is the minute ("hh:mm", "HH:MM:SS").
// Qt spells the month "M" and the minute "m", so every display goes through DelphiToQtFormat.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vexta {

// The twelve formats of [Options] DateFormat, index 0..11.
const QStringList& DateFormatPatterns();

// The pattern of an index; index 0 for one outside 0..11.
QString DateFormatPattern(int index);

// A classic date or time pattern as a Qt pattern; literal letters are quoted.
QString DelphiToQtFormat(const QString& pattern);

// A date shown in a classic pattern, C-locale month names.
QString FormatDate(const QDate& date, const QString& pattern);

}  // namespace vexta
