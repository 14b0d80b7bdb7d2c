// List files of one entry a line (call lists, the section list, valid-multiplier lists), read within
// bounds: a line longer than the bound is skipped without ever being held whole, a file larger than its
// bound (or one that is not a regular file, such as a FIFO) is not read at all.
#pragma once

#include <QString>
#include <QStringList>

namespace vexta {

// The bounds of the program's lists: no entry (a call, a section, a multiplier) is longer than a line of
// ListLineBytes; a call list may hold millions of calls, a list of names some thousands.
inline constexpr qsizetype ListLineBytes = 256;
inline constexpr qint64 CallListFileBytes = qint64(64) << 20;
inline constexpr qint64 NameListFileBytes = qint64(4) << 20;

struct TListFileRead {
    QStringList Lines;      // each line trimmed (a CR with it); empty lines and "#" comment lines left out
    int SkippedLines = 0;   // lines longer than the bound
    int FirstSkipped = 0;   // the 1-based number of the first of them
    QString Error;          // why the file was not read; empty when it was

    bool Ok() const { return Error.isEmpty(); }
    // "<file>: 3 lines longer than 256 characters were left out (the first is line 12)"; empty when none.
    QString SkippedText(const QString& fileName, qsizetype maxLineBytes) const;
};

// Lines are UTF-8 unless latin1.
TListFileRead ReadListFile(const QString& fileName, qsizetype maxLineBytes, qint64 maxFileBytes, bool latin1 = false);

}  // namespace vexta
