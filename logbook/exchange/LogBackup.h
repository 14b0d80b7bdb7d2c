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
    // Rebuilds a log from a backup as the table tableName, opened on the frame (whose log must be
    // closed). The records go into a new table beside it that replaces an existing log only once it is
    // complete, so a kill, a failure or a refusal leaves the old file whole. Before it is put in place
    // the records read are compared with the count the backup names, and lines that do not read are
    // counted: either asks whether to restore what was read. A table that a page of this program or
    // another program has open is never replaced. True when the whole backup was restored.
    bool RestoreLog(const QString& fileName, const QString& tableName);

    // The backup's default name: the table's name + "_" + month-day-year + ".LBU", in the Backups folder.
    static QString DefaultBackupName(const QString& tableName, const QDate& today);
    // The table name a backup proposes for its restore (line 1, without folder). Empty, with why in
    // *problem, when the backup cannot be read (not a file, too large).
    static QString ProposedLogName(const QString& backupFile, QString* problem = nullptr);

private:
    TLogInterface& frame_;
};

}  // namespace vexta
