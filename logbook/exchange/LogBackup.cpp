#include "logbook/exchange/LogBackup.h"

#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifReader.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/ExchangeProgress.h"
#include "logbook/exchange/LogBackupFormat.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"
#include "platform/TableTransaction.h"

#include <QFile>

namespace vexta {

namespace {

QString ReadLine(QFile& file)
{
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return TAdifReader::DecodeValue(line);
}

}  // namespace

TLogBackup::TLogBackup(TLogInterface& frame) : frame_(frame) {}

QString TLogBackup::DefaultBackupName(const QString& tableName, const QDate& today)
{
    return BackupsFolder() + '/' + BareFileName(tableName) + '_' + QString::number(today.month()) + '-' +
           QString::number(today.day()) + '-' + QString::number(today.year()) + ".LBU";
}

QString TLogBackup::ProposedLogName(const QString& backupFile)
{
    QFile file(backupFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString name = ReadLine(file).trimmed();
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return slash >= 0 ? name.mid(slash + 1) : name;
}

bool TLogBackup::BackupLog(const QString& fileName)
{
    TTable& log = frame_.Log();
    TExchangeProgress progress(frame_.Services().Progress);
    // The backup replaces an older one only once every line of it is on the disk.
    TSafeFile file(fileName);
    bool cancelled = false;
    // Every record goes into the backup, so a filter is switched off for the walk.
    const bool filtered = log.Filtered();
    try {
        THandlersOff handlersOff(frame_);
        if (filtered)
            log.SetFiltered(false);
        progress.Start("Backing up log to " + fileName, log.RecordCount(), true);
        if (!file.Open())
            throw ETableError(file.ErrorString());
        auto write = [&](const QString& line) {
            if (!file.Write(line.toUtf8() + "\r\n"))
                throw ETableError(file.ErrorString());
        };
        write(TLogBackupFormat::NameLine(frame_.GetTableName()));
        write(TLogBackupFormat::CountLine(log.RecordCount()));
        const auto& columns = TLogBackupFormat::Columns();
        std::vector<TField*> fields;
        for (const auto& col : columns)
            fields.push_back(&log.FieldByName(QLatin1String(col.Field)));
        TField& notes = log.FieldByName(QStringLiteral("Notes"));
        TBackupRecord record;
        // One read transaction for the walk: a snapshot, so the count line holds for every line.
        TTableTransaction walk(log);
        for (log.First(); !log.Eof(); log.Next()) {
            record.Values.clear();
            for (TField* f : fields)
                record.Values.push_back(f->Value());
            record.Notes = TLogBackupFormat::NotesLines(notes.AsString());
            write(TLogBackupFormat::FormatRecord(record));
            progress.StepIt();
            if (progress.Cancelled()) {
                cancelled = true;
                break;
            }
        }
        walk.Commit();
        if (filtered)
            log.SetFiltered(true);
        if (cancelled)
            file.Discard();
        else if (!file.Commit())
            throw ETableError(file.ErrorString());
    } catch (const ETableError& e) {
        file.Discard();
        if (filtered && !log.Filtered())
            log.SetFiltered(true);
        progress.Close();
        ShowError("Error creating backup: " + e.Message());
        return false;
    }
    progress.Close();
    if (cancelled) {
        ShowMessage(QStringLiteral("Backup cancelled. No file created"));
        return false;
    }
    return true;
}

bool TLogBackup::RestoreLog(const QString& fileName)
{
    TTable& log = frame_.Log();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError("Error restoring " + frame_.GetTableName() + ": " + file.errorString());
        return false;
    }
    ReadLine(file);  // the old table's name
    int count = 0;
    bool escaped = false;
    TLogBackupFormat::ParseCountLine(ReadLine(file), count, escaped);

    TExchangeProgress progress(frame_.Services().Progress);
    progress.Start("Restoring from " + fileName, count, true);
    const auto& columns = TLogBackupFormat::Columns();
    int lineNo = 2;
    int badLines = 0;
    QString firstBad;
    bool ok = true;
    try {
        THandlersOff handlersOff(frame_);
        TTableTransaction walk(log);
        std::vector<TField*> fields;
        for (const auto& col : columns)
            fields.push_back(&log.FieldByName(QLatin1String(col.Field)));
        TField& notes = log.FieldByName(QStringLiteral("Notes"));
        TBackupRecord record;
        while (!file.atEnd()) {
            const QString line = ReadLine(file);
            ++lineNo;
            if (line.trimmed().isEmpty())
                continue;
            QString why;
            if (!TLogBackupFormat::ParseRecord(line, escaped, record, why)) {
                if (badLines++ == 0)
                    firstBad = QString("line %1: %2").arg(lineNo).arg(why);
                continue;
            }
            try {
                log.Append();
                for (size_t i = 0; i < fields.size(); ++i) {
                    if (record.Values[i].isNull())
                        fields[i]->Clear();
                    else
                        fields[i]->SetValue(record.Values[i]);
                }
                QString memo;
                for (const QString& n : std::as_const(record.Notes))
                    memo += n + '\n';
                notes.SetAsString(memo);
                log.Post();
            } catch (const ETableError& e) {
                // A record the table refuses is reported with the lines that do not read.
                if (log.State() == dsInsert)
                    log.Cancel();
                if (badLines++ == 0)
                    firstBad = QString("line %1: %2").arg(lineNo).arg(e.Message());
                continue;
            }
            progress.StepIt();
            if (progress.Cancelled()) {
                if (ShowMessageBox(QStringLiteral("Cancelling will result in an incomplete log restoration. "
                                                  "Cancel anyway?"),
                                   mtConfirmation, mbYesNo) == mrYes) {
                    ok = false;
                    break;
                }
                progress.Resume();
            }
        }
        walk.Commit();
        log.Refresh();
    } catch (const ETableError& e) {
        if (log.State() == dsInsert)
            log.Cancel();
        ShowError("Error restoring " + frame_.GetTableName() + ": " + e.Message());
        ok = false;
    }
    progress.Close();
    frame_.BuildCallIndex();
    if (badLines > 0) {
        ShowError(QString("%1 lines of the backup could not be read and were not restored (%2)")
                      .arg(badLines)
                      .arg(firstBad));
        ok = false;
    }
    return ok;
}

}  // namespace vexta
