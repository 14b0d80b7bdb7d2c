#include "contest/ContestBackup.h"

#include "contest/ContestBackupFormat.h"
#include "contest/ContestConfig.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestLogFrame.h"
#include "contest/Mults.h"
#include "core/AppState.h"
#include "logbook/LogServices.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"
#include "platform/Table.h"
#include "platform/TableReplacement.h"
#include "platform/TableTransaction.h"
#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>
#include <optional>
#include <unistd.h>

namespace vexta {

namespace {

constexpr int kReportedLines = 20;

// Reads one line without its end; a line longer than the limit is skipped to its end and reported.
bool ReadLine(QFile& file, QString& line, bool& tooLong)
{
    tooLong = false;
    if (file.atEnd())
        return false;
    QByteArray bytes = file.readLine(TContestBackupFormat::MaxLineBytes + 1);
    while (!bytes.endsWith('\n') && !file.atEnd()) {
        tooLong = true;
        bytes = file.readLine(TContestBackupFormat::MaxLineBytes + 1);
    }
    if (bytes.size() > TContestBackupFormat::MaxLineBytes)
        tooLong = true;
    if (tooLong) {
        line.clear();
        return true;
    }
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    line = TContestBackupFormat::DecodeLine(bytes);
    return true;
}

// The lines of a backup (a last line without its end counted) and, for each QSO sync, the number of
// its last line: an edited or voided QSO has a line per save, and the last one is the QSO as it stands.
struct TBackupScan {
    int lines = 0;
    QHash<QString, int> lastLineOfSync;
};

TBackupScan ScanBackup(const QString& fileName)
{
    TBackupScan scan;
    TUserFile file(fileName);
    if (!file.Open(TContestBackupFormat::MaxFileBytes))
        return scan;
    QString line, name;
    bool tooLong = false, escaped = false;  // as the restore reads a file without its name line
    if (!ReadLine(file, line, tooLong))
        return scan;
    scan.lines = 1;
    if (!tooLong)
        TContestBackupFormat::ParseNameLine(line, name, escaped);
    while (ReadLine(file, line, tooLong)) {
        ++scan.lines;
        TContestData data;
        QString why;
        if (!tooLong && !line.trimmed().isEmpty() &&
            TContestBackupFormat::ParseRecord(line, escaped, data, why) != TContestBackupFormat::prBad &&
            !data.Sync.isEmpty())
            scan.lastLineOfSync.insert(data.Sync, scan.lines);
    }
    return scan;
}

// Whether a backup file writes escaped values, by its first line.
bool FileIsEscaped(const QString& fileName)
{
    TUserFile file(fileName);
    if (!file.Open(TContestBackupFormat::MaxFileBytes))
        return true;
    QString line, name;
    bool tooLong = false, escaped = true;
    if (ReadLine(file, line, tooLong) && !tooLong)
        TContestBackupFormat::ParseNameLine(line, name, escaped);
    return escaped;
}

// The length of the file up to the end of its last whole line (a line ended by LF) at or before size.
qint64 WholeLinesEnd(QFile& file, qint64 size)
{
    qint64 end = size;
    while (end > 0) {
        const qint64 from = std::max<qint64>(0, end - 4096);
        if (!file.seek(from))
            return 0;
        const QByteArray block = file.read(end - from);
        const qsizetype lf = block.lastIndexOf('\n');
        if (lf >= 0)
            return from + lf + 1;
        end = from;
    }
    return 0;
}

bool SyncBackupFile(QFile& file)
{
    return file.flush() && ::fdatasync(file.handle()) == 0;
}

// Appends whole lines to a backup file and puts them on disk. Each append begins right after the
// file's last whole line: the part of a line that a crash left there (a file written here always ends
// with a line end) is cut off first, and so is what a failed append wrote, so that nothing is left for
// the next line to be glued to. Empty bytes only cut.
bool AppendBackupBytes(const QString& backupFile, const QByteArray& bytes, QString& why)
{
    // A FIFO or a folder in the backup's place is never opened.
    if (why = NotAFileText(backupFile); !why.isEmpty())
        return false;
    // Unbuffered: a write that failed leaves nothing behind in a buffer to be written at the cut or close.
    QFile file(backupFile);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        why = backupFile + ": " + file.errorString();
        return false;
    }
    const qint64 whole = WholeLinesEnd(file, file.size());
    const bool cut = whole != file.size();
    if (cut && !file.resize(whole)) {
        why = backupFile + ": " + file.errorString();
        return false;
    }
    if (bytes.isEmpty() && !cut)
        return true;
    if (file.seek(whole) && file.write(bytes) == bytes.size() && SyncBackupFile(file))
        return true;
    why = backupFile + ": " +
          (file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("cannot sync"));
    file.unsetError();
    if (!file.resize(whole) || !SyncBackupFile(file))
        why += " (and it could not be cut back to its last whole line)";
    return false;
}

// The lines a restore could not take as they were, for one message.
class TLineReport {
public:
    void Add(int lineNo, const QString& what)
    {
        if (count_++ < kReportedLines)
            lines_ << QStringLiteral("line %1: %2").arg(lineNo).arg(what);
    }
    bool IsEmpty() const { return count_ == 0; }
    QString Text() const
    {
        QString text = lines_.join(u'\n');
        if (count_ > kReportedLines)
            text += QStringLiteral("\n... and %1 more").arg(count_ - kReportedLines);
        return text;
    }

private:
    QStringList lines_;
    int count_ = 0;
};

}  // namespace

QString TContestBackup::BackupLine()
{
    TContestData data;
    frame_.ReadContestRecord(0, data);
    return TContestBackupFormat::FormatRecord(data);
}

bool TContestBackup::BackupLog(const QString& fileName)
{
    TTable& log = frame_.Log();
    std::unique_ptr<IProgress> progress = frame_.Progress() ? frame_.Progress()->Create() : nullptr;
    if (progress)
        progress->Start("Backing up log to " + fileName, frame_.GetRecordCount(), true);
    frame_.SetLogControlsEnabled(false);
    frame_.SaveLogPosition();
    TSafeFile file(fileName);
    bool ok = file.Open();
    bool cancelled = false;
    QString why = file.ErrorString();
    try {
        if (ok)
            ok = file.Write((TContestBackupFormat::NameLine(frame_.GetLogFileName()) + "\r\n").toUtf8());
        if (ok && log.Active()) {
            for (log.First(); ok && !log.Eof(); log.Next()) {
                ok = file.Write((BackupLine() + "\r\n").toUtf8());
                if (progress) {
                    progress->StepIt();
                    if (progress->Cancelled()) {
                        cancelled = true;
                        break;
                    }
                }
            }
        }
        if (ok && !cancelled)
            ok = file.Commit();
        if (!ok)
            why = file.ErrorString();
    } catch (const ETableError& e) {
        ok = false;
        why = e.Message();
    }
    if (!ok || cancelled)
        file.Discard();
    if (progress)
        progress->Close();
    frame_.RestoreLogPosition();
    frame_.SetLogControlsEnabled(true);
    if (!ok)
        ShowError("Error creating backup: " + why);
    return ok && !cancelled;
}

bool TContestBackup::AppendLine(const QString& backupFile, int recordNumber, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    TContestData data;
    if (!frame_.ReadContestRecord(recordNumber, data))
        return fail(QStringLiteral("%1 has no QSO number %2").arg(frame_.GetLogFileName()).arg(recordNumber));
    if (!QFileInfo::exists(backupFile))
        return fail(backupFile + " not found");
    const QByteArray line = (TContestBackupFormat::FormatRecord(data, FileIsEscaped(backupFile)) + "\r\n").toUtf8();
    // The QSO is on disk when this returns: a crash loses at most the QSO being entered.
    QString why;
    return AppendBackupBytes(backupFile, line, why) || fail(why);
}

int TContestBackup::CatchUp(const QString& backupFile, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return -1;
    };
    TUserFile file(backupFile);
    if (!file.Open(TContestBackupFormat::MaxFileBytes))
        return fail(file.Problem());
    QString line, backedUpName;
    bool tooLong = false, escaped = true;
    if (!ReadLine(file, line, tooLong) || tooLong)
        return 0;
    TContestBackupFormat::ParseNameLine(line, backedUpName, escaped);
    // Only the backup of this log: a backup named for another log is left alone.
    if (TContestBackupFormat::BaseName(backedUpName).compare(QFileInfo(frame_.GetLogFileName()).fileName(),
                                                            Qt::CaseInsensitive) != 0)
        return 0;
    // The last line of each QSO (by its sync; lines without one by their text): the state the backup
    // restores.
    QHash<QString, QString> lastOfSync;
    QSet<QString> unsynced;
    while (ReadLine(file, line, tooLong)) {
        if (tooLong || line.trimmed().isEmpty())
            continue;
        TContestData data;
        QString why;
        if (TContestBackupFormat::ParseRecord(line, escaped, data, why) == TContestBackupFormat::prBad)
            continue;
        if (data.Sync.isEmpty())
            unsynced.insert(line);
        else
            lastOfSync.insert(data.Sync, line);
    }
    if (file.error() != QFileDevice::NoError)
        return fail(backupFile + ": " + file.errorString());
    file.close();

    QByteArray missing;
    int count = 0;
    const int total = frame_.GetRecordCount();
    frame_.SaveLogPosition();
    for (int recNo = 1; recNo <= total; ++recNo) {
        TContestData data;
        if (!frame_.ReadContestRecord(recNo, data))
            continue;
        const QString text = TContestBackupFormat::FormatRecord(data, escaped);
        const bool present = data.Sync.isEmpty() ? unsynced.contains(text) : lastOfSync.value(data.Sync) == text;
        if (!present) {
            missing += (text + "\r\n").toUtf8();
            ++count;
        }
    }
    frame_.RestoreLogPosition();
    QString why;
    if (!AppendBackupBytes(backupFile, missing, why))
        return fail(why);
    return count;
}

bool TContestBackup::RestoreBackup(const QString& fileName, QString& newLogName)
{
    TUserFile file(fileName);
    if (!file.Open(TContestBackupFormat::MaxFileBytes)) {
        ShowError("Error restoring from a backup: " + file.Problem());
        return false;
    }
    const TBackupScan scan = ScanBackup(fileName);
    const int total = std::max(0, scan.lines - 1);
    QString line, backedUpName;
    bool tooLong = false, escaped = false;
    if (ReadLine(file, line, tooLong) && !tooLong)
        TContestBackupFormat::ParseNameLine(line, backedUpName, escaped);

    // Only the base name of what the backup says: it came from another computer, maybe another program.
    const QString folder = Folders.ContestLogsDir.isEmpty() ? QDir::currentPath() : Folders.ContestLogsDir;
    const QString proposed = folder + u'/' + TContestBackupFormat::BaseName(backedUpName);
    const auto chosen = GetSaveFileName(nullptr, QStringLiteral("Restore Contest Log"), proposed,
                                        QStringLiteral("Contest Logs (*.db)"));
    if (!chosen || chosen->isEmpty())
        return false;
    if (QFileInfo::exists(*chosen) &&
        ShowMessageBox("File " + *chosen + " already exists. OVERWRITE?", mtWarning, mbYesNo) != mrYes)
        return false;

    // Chosen: only now does the open log close (it may be the very file chosen). The restored log is
    // built beside it and put in its place only when complete: a kill, an error or a cancel on the way
    // leaves the log that was there as it was.
    frame_.CloseContestLog();
    std::optional<TTableReplacement> build;
    try {
        build.emplace(*chosen, ContestLogFields(), ContestLogIndexes());
    } catch (const ETableError& e) {
        ShowError("Error restoring " + *chosen + ": " + e.Message());
        return false;
    }
    if (!frame_.OpenExisting(build->TempFileName()))
        return false;

    TContestLogFrame::TBusyScope busy(frame_);
    TTable& log = frame_.Log();
    std::unique_ptr<IProgress> progress = frame_.Progress() ? frame_.Progress()->Create() : nullptr;
    if (progress)
        progress->Start("Restoring from " + QFileInfo(fileName).fileName(), total, true);
    frame_.SetLogControlsEnabled(false);
    TLineReport report;
    bool cancelled = false;
    QString error;
    {
        TTableTransaction walk(log);
        int lineNo = 1;
        while (ReadLine(file, line, tooLong)) {
            ++lineNo;
            if (tooLong) {
                report.Add(lineNo, QStringLiteral("not restored: longer than %1 bytes").arg(TContestBackupFormat::MaxLineBytes));
                continue;
            }
            if (line.trimmed().isEmpty())
                continue;
            TContestData data;
            QString why;
            const auto parse = TContestBackupFormat::ParseRecord(line, escaped, data, why);
            if (parse == TContestBackupFormat::prBad) {
                report.Add(lineNo, "not restored: " + why);
                continue;
            }
            // A QSO saved again later (edited, voided) is restored as its last line has it.
            if (!data.Sync.isEmpty() && scan.lastLineOfSync.value(data.Sync, lineNo) != lineNo)
                continue;
            try {
                frame_.PostRecord(0, TContestLogFrame::waInsert, data);
                if (parse == TContestBackupFormat::prShort)
                    report.Add(lineNo, "restored with empty values: " + why);
            } catch (const ETableError& e) {
                report.Add(lineNo, "not restored: " + e.Message());
            }
            if (progress) {
                progress->StepIt();
                if (progress->Cancelled()) {
                    cancelled = true;
                    break;
                }
            }
        }
        if (file.error() != QFileDevice::NoError)
            error = file.errorString();
        try {
            walk.Commit();
        } catch (const ETableError& e) {
            error = e.Message();
        }
    }
    if (progress)
        progress->Close();
    file.close();
    frame_.SetLogControlsEnabled(true);
    frame_.CloseContestLog();
    if (error.isEmpty() && !cancelled) {
        try {
            build->Commit();
        } catch (const ETableError& e) {
            error = e.Message();
        }
    }
    if (!error.isEmpty())
        ShowError("Error restoring " + *chosen + ": " + error + ". " + *chosen + " was left as it was");
    if (!report.IsEmpty())
        ShowError("Error restoring " + *chosen + " from " + QFileInfo(fileName).fileName() + ":\n" + report.Text());
    if (cancelled || !error.isEmpty())
        return false;
    if (!frame_.Config().ZoneMapTitle.isEmpty())
        frame_.Mults().CreateMultTable(*chosen);
    newLogName = *chosen;
    return true;
}

}  // namespace vexta
