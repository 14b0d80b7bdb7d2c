// Backs a log up to its ".LBU" text and restores a log from one.
#pragma once

#include <QDate>
#include <QString>

namespace vexta {

class TLogInterface;

class TLogBackup {
public:
    explicit TLogBackup(TLogInterface& frame);

    // Writes every record of the frame's log (whatever filter is on) to the file, replacing it only
    // once the backup is complete; a cancel or a failure leaves no new file. True when written.
    bool BackupLog(const QString& fileName);
    // Reads a backup into the frame's (new, empty) log. Lines that do not read are reported and
    // skipped; the records read stay. True when the whole file was read.
    bool RestoreLog(const QString& fileName);

    // The backup's default name: the table's name + "_" + month-day-year + ".LBU", in the Backups folder.
    static QString DefaultBackupName(const QString& tableName, const QDate& today);
    // The table name a backup proposes for its restore (line 1, without folder).
    static QString ProposedLogName(const QString& backupFile);

private:
    TLogInterface& frame_;
};

}  // namespace vexta
