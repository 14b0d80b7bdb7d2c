// The call index of a log: the call of every record in record order, kept in memory and in a text file
// beside the table (the table's name with the extension ".idx"), one line per record.
//
// Line k (0-based) holds the `Call` of record k + 1 exactly as stored; in the file a line break or a
// backslash inside a call is written "\n", "\r" or "\\", so such a call still takes one line. The lookups
// walk these lines and touch only the records that match, so they never scan the table.
#pragma once

#include "platform/SafeFile.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <vector>

namespace vexta {

class TCallIndex {
public:
    // The table's path with its extension replaced by ".idx" (added when it has none).
    static QString IndexFileName(const QString& tableFileName);

    QStringList Lines() const;
    int Count() const { return int(ends_.size()); }
    QString Line(int k) const;

    void Clear();
    // Room for this many lines at once: a build that knows the table's record count takes no more.
    void Reserve(int lines);
    // Gives back what the buffers hold beyond the lines (after a build).
    void Squeeze();
    void Assign(const QStringList& lines);
    void Append(const QString& call);
    // A call as UTF-8 (the table's stored text); text that is not valid UTF-8 is kept as a string
    // made from it would read.
    void AppendUtf8(const char* utf8, qsizetype size);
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
    // After a new QSO: when only appends changed the index since it last saved this file and the file
    // is still as it left it, the new lines are added to the file's end (written and synced) instead of
    // the whole file being written again, which on a large log costs more than the QSO's own record;
    // otherwise, or when the append fails, as Save. An append cut short by a crash leaves a last line
    // that the open-time comparison with the table finds, so the index is then built again.
    bool SaveAppended(const QString& fileName);
    QString ErrorString() const { return error_; }

    // Every line equal, in the same order.
    bool SameLines(const TCallIndex& other) const { return ends_ == other.ends_ && text_ == other.text_; }
    // The first line that differs from calls (compared exactly), or -1 when every line matches;
    // a difference in length counts from the first line past the shorter list.
    int FirstMismatch(const QStringList& calls) const;

    // Hands each call of a table (UTF-8, valid until the function returns) to the function it is given,
    // in record order: TTable::ForEachFieldText.
    using TCallReader = std::function<void(const std::function<void(const char* utf8, qsizetype size)>& each)>;
    // The open-time comparison of every line with the table's calls as read hands them: true when they
    // differed (in a line or in number), and the lines are then those calls. Only the calls from the
    // first difference on are kept while reading, so an index in step is never held twice. When read
    // throws, the index stays as it was.
    bool MatchCalls(const TCallReader& read);

    // Line numbers (0-based, ascending) equal to call, or containing it when partial. An empty call
    // finds nothing.
    QVector<int> Find(const QString& call, bool partial) const;

private:
    qsizetype Start(qsizetype k) const { return k == 0 ? 0 : qsizetype(ends_[size_t(k - 1)]); }
    qsizetype End(qsizetype k) const { return qsizetype(ends_[size_t(k)]); }
    // Line k's bytes are these (the call read from a table, made valid UTF-8 as AppendUtf8 does).
    bool LineIs(qsizetype k, const char* utf8, qsizetype size) const;
    // The end of a line at this place in text_, as the four bytes ends_ keeps.
    static std::uint32_t EndOffset(qsizetype end);
    // Lines first..Count()-1 as the file holds them, each with its line break: handed to write in pieces
    // of about 64 KiB (false from write ends it, false), or as one array.
    bool WriteFileLines(int first, const std::function<bool(const QByteArray& piece)>& write) const;
    QByteArray FileBytes(int first) const;
    // An edit or a removal: the file no longer starts with the lines held.
    void ForgetSavedFile() { savedLines_ = -1; }

    // The lines as UTF-8 one after another, and where each ends (four bytes: the calls of a log are far
    // from 4 GiB): no string per line, so a large log's index loads, compares and searches without
    // allocating for each call.
    QByteArray text_;
    std::vector<std::uint32_t> ends_;
    QString error_;
    // The file this index last wrote, as it left it, and how many of the lines held it has.
    QString savedFile_;
    TFileStamp savedStamp_;
    int savedLines_ = -1;
};

}  // namespace vexta
