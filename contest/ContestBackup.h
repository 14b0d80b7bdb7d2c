// The contest log's ".CBU" backups: the whole log on command, one line per QSO in real time, and the
// restore into a new contest log.
#pragma once

#include <QString>

namespace vexta {

class TContestLogFrame;

class TContestBackup {
public:
    explicit TContestBackup(TContestLogFrame& frame) : frame_(frame) {}

    // The backup line of the current row.
    QString BackupLine();
    // Writes the whole log through a temporary file that replaces the old backup only when complete:
    // a cancel or an error keeps the backup that was there. "Error creating backup: " + reason.
    bool BackupLog(const QString& fileName);
    // Proposes the backup's log name (its base name in the contest logs folder), lets the user choose,
    // then closes the open log and rebuilds the QSOs into a new log, made beside the chosen file and put
    // in its place only when complete (a cancel, a failure or a kill leaves the file that was there).
    // Every good QSO line is restored; lines that are not, or only in part, are named with their line
    // numbers and reasons. True when the window should open and load newLogName.
    bool RestoreBackup(const QString& fileName, QString& newLogName);
    // Appends a record's backup line and puts it on disk before returning. The line begins on a line of
    // its own (the part of a line that a crash left is cut off first); a write that fails is cut off
    // again, so the file always ends with a whole line.
    bool AppendLine(const QString& backupFile, int recordNumber, QString* error);
    // The log is the truth: appends the line of every QSO whose last line in the backup is missing or
    // differs (a crash between the log's write and its backup line), when the backup is this log's; a
    // part of a line at its end is cut off.
    // The number of lines added, or -1 with error.
    int CatchUp(const QString& backupFile, QString* error);

private:
    TContestLogFrame& frame_;
};

}  // namespace vexta
