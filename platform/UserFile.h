// A file the user names (in a file dialog, a setting, a contest definition) or drops into one of the
// program's folders, opened for reading the one way that cannot hold or swamp the program:
// - only a regular file is opened: a folder, a FIFO or a device in its place is refused, and the open
//   never waits (a FIFO put there after the look is opened without blocking, then refused);
// - the file is no larger than its reader's bound, and nothing past the length it had when it was opened
//   is read, however it grows meanwhile;
// - lines are read within a bound of their own: a longer line is read past in pieces, never held whole,
//   and counted.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace vexta {

class TUserFile : public QFile {
public:
    explicit TUserFile(QString fileName);

    // Read-only, plus extra (QIODevice::Text). False, with Problem() saying why: "<file> is a folder, not a file" (NotAFileText),
    // "<file> is too large (300 MB; at most 4 MB is read)", "Cannot read <file>: <reason>" (also when
    // there is no such file: Missing()).
    bool Open(qint64 maxBytes, OpenMode extra = {});
    bool Missing() const { return missing_; }
    // The name given (QFile::fileName() is empty for a file opened this way).
    const QString& FileName() const { return name_; }
    const QString& Problem() const { return problem_; }

    // The next line without its "\n" or "\r\n"; false at the end of the file or on a read error. A line
    // longer than maxLineBytes reads as empty with *tooLong set, and is counted in SkippedLines(); one
    // whose first character past blanks is commentMark (when given) is a comment of any length, read as
    // its first maxLineBytes and never counted.
    bool ReadLine(QByteArray& line, qsizetype maxLineBytes, bool* tooLong = nullptr, char commentMark = 0);
    // Every line left, each without its line end (UTF-8, or Latin-1); a line over maxLineBytes is left
    // out and counted. False when a read failed (ReadProblem()).
    bool ReadLines(QStringList& lines, qsizetype maxLineBytes, bool latin1 = false);
    int LineNumber() const { return lineNo_; }  // of the line read last, from 1
    int SkippedLines() const { return skipped_; }
    int FirstSkipped() const { return firstSkipped_; }
    // "<file>: 3 lines longer than 256 characters were left out (the first is line 12)"; empty when none.
    QString SkippedText(qsizetype maxLineBytes) const;
    // After reading: "Cannot read <file>: <reason>" when a read failed; empty when none did.
    QString ReadProblem() const;

    // Never more than the file held when it was opened (and its bound); at its end once that is read.
    qint64 size() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    QString name_;
    QString problem_;
    qint64 limit_ = 0;
    int lineNo_ = 0;
    int skipped_ = 0;
    int firstSkipped_ = 0;
    bool missing_ = false;
};

// A whole file as its lines (TUserFile::Open, then ReadLines): false, with why in *problem, when it cannot
// be opened or read; lines over maxLineBytes are left out.
bool ReadUserLines(const QString& fileName, qint64 maxBytes, qsizetype maxLineBytes, QStringList& lines,
                   QString* problem = nullptr, bool latin1 = false);

// What stands at path when it is something other than a regular file: "a folder", "a pipe (FIFO)", "not
// a regular file"; empty for a regular file or for nothing at all.
QString NonFileKind(const QString& path);
// "<file> is a folder, not a file", "<file> is a pipe (FIFO), not a file", "<file> is not a regular file";
// empty for a regular file or for nothing at all.
QString NotAFileText(const QString& path);
// "<file>: 3 lines longer than 256 characters were left out (the first is line 12)"; empty when none.
QString SkippedLinesText(const QString& fileName, int skipped, int first, qsizetype maxLineBytes);
// A size for a message: "512 KB", "300 MB".
QString SizeText(qint64 bytes);

}  // namespace vexta
