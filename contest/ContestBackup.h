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
    // then closes the open log and rebuilds the QSOs into a new log. Every good QSO line is restored;
    // lines that are not, or only in part, are named with their line numbers and reasons. True when the
    // window should open and load newLogName.
    bool RestoreBackup(const QString& fileName, QString& newLogName);
    // Appends a record's backup line and puts it on disk before returning.
    bool AppendLine(const QString& backupFile, int recordNumber, QString* error);

private:
    TContestLogFrame& frame_;
};

}  // namespace vexta
