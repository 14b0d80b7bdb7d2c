// The net list file (".net"): one line for each row of the net list, the row's call or "X" for an empty
// row, each line ended by CR LF, UTF-8. Read back line by line, one row a line: a call is upper-cased and
// trimmed, "X" (in either case) and a blank line are an empty row, and so is a line too long for any
// call (counted and said); lines past the last row are not read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexta {

// What a read found.
struct TNetFileContents {
    bool Opened = false;  // false: nothing was read, OpenProblem says why
    QString OpenProblem;
    QStringList Calls;    // one a line read, empty for an empty row
    QString ReadProblem;  // a read that failed midway: the calls before it stand
    QString Skipped;      // the lines left out for their length, said with the file's name
};

class TNetFile {
public:
    // The file's text for a list of calls (an empty call is an empty row).
    static QByteArray Text(const QStringList& calls);
    // The file replaced whole; false with the reason when it could not be written.
    static bool Write(const QString& fileName, const QStringList& calls, QString* error);
    // At most rows lines (the net list's rows).
    static TNetFileContents Read(const QString& fileName, int rows);
};

}  // namespace vexta
