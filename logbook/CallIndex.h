// The call index of a log: the call of every record in record order, kept in memory and in a text file
// beside the table (the table's name with the extension ".idx"), one line per record.
//
// Line k (0-based) holds the `Call` of record k + 1 exactly as stored; in the file a line break or a
// backslash inside a call is written "\n", "\r" or "\\", so such a call still takes one line. The lookups
// walk these lines and touch only the records that match, so they never scan the table.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace vexta {

class TCallIndex {
public:
    // The table's path with its extension replaced by ".idx" (added when it has none).
    static QString IndexFileName(const QString& tableFileName);

    const QStringList& Lines() const { return lines_; }
    int Count() const { return int(lines_.size()); }
    const QString& Line(int k) const { return lines_[k]; }

    void Clear() { lines_.clear(); }
    void Assign(QStringList lines) { lines_ = std::move(lines); }
    void Append(const QString& call) { lines_.append(call); }
    // Out-of-range lines are ignored: the caller rebuilds when the index has gone out of step.
    void Replace(int k, const QString& call);
    void Remove(int k);

    // No call of a log is longer than this; a longer line is a damaged file.
    static constexpr qsizetype MaxLineBytes = 256;

    // Reads the file; false (and the list empty) when it is missing, unreadable, not a regular file
    // (a FIFO is never waited on), holds a line longer than MaxLineBytes or more than maxLines lines
    // (when maxLines >= 0): the index of such a file cannot be the table's, and reading stops there.
    bool Load(const QString& fileName, int maxLines = -1);
    // Replaces the file atomically (platform/SafeFile.h), so a crash or a full disk never leaves half
    // an index and the old file stays on failure; false with ErrorString().
    bool Save(const QString& fileName);
    QString ErrorString() const { return error_; }

    // The first line that differs from calls (compared exactly), or -1 when every line matches;
    // a difference in length counts from the first line past the shorter list.
    int FirstMismatch(const QStringList& calls) const;

    // Line numbers (0-based, ascending) equal to call, or containing it when partial. An empty call
    // finds nothing.
    QVector<int> Find(const QString& call, bool partial) const;

private:
    QStringList lines_;
    QString error_;
};

}  // namespace vexta
