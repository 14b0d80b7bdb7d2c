#include "contest/ContestBackup.h"

#include "contest/ContestBackupFormat.h"
#include "contest/ContestConfig.h"
#include "contest/ContestLogFrame.h"
#include "core/AppState.h"
#include "logbook/LogServices.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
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

int CountLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int lines = 0;
    char last = '\n';
    while (!file.atEnd()) {
        const QByteArray block = file.read(1 << 16);
        lines += int(block.count('\n'));
        if (!block.isEmpty())
            last = block.back();
    }
    return lines + (last != '\n' ? 1 : 0);
}

// Whether a backup file writes escaped values, by its first line.
bool FileIsEscaped(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QString line, name;
    bool tooLong = false, escaped = true;
    if (ReadLine(file, line, tooLong) && !tooLong)
        TContestBackupFormat::ParseNameLine(line, name, escaped);
    return escaped;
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
    QFile file(backupFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return fail(backupFile + ": " + file.errorString());
    // The QSO is on disk when this returns: a crash loses at most the QSO being entered.
    if (file.write(line) != line.size() || !file.flush() || ::fdatasync(file.handle()) != 0)
        return fail(backupFile + ": " + (file.error() != QFileDevice::NoError ? file.errorString()
                                                                               : QStringLiteral("cannot sync")));
    return true;
}

bool TContestBackup::RestoreBackup(const QString& fileName, QString& newLogName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError("Error restoring from " + fileName + ": " + file.errorString());
        return false;
    }
    const int total = std::max(0, CountLines(fileName) - 1);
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

    // Chosen: only now does the open log close (it may be the very file chosen).
    frame_.CloseContestLog();
    if (!frame_.CreateContestLog(*chosen, frame_.Config().ZoneMapTitle)) {
        ShowError("Error restoring " + *chosen + ": " + frame_.LastError());
        return false;
    }
    newLogName = *chosen;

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
    if (!error.isEmpty())
        ShowError("Error restoring " + newLogName + ": " + error);
    if (!report.IsEmpty())
        ShowError("Error restoring " + newLogName + " from " + QFileInfo(fileName).fileName() + ":\n" + report.Text());
    if (cancelled)
        return false;
    frame_.CloseContestLog();
    return true;
}

}  // namespace vexta
