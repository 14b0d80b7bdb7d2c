#include "logbook/exchange/LogBackup.h"

#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifReader.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/ExchangeProgress.h"
#include "logbook/exchange/LogBackupFormat.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"
#include "platform/TableReplacement.h"
#include "platform/TableTransaction.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace vexta {

namespace {

// No record of a log comes near this; a longer line is never held whole.
constexpr qint64 kMaxBackupLine = 1 << 20;

// One line without its line end; a line longer than kMaxBackupLine is skipped to its end and reads as
// empty with tooLong set. The caller's buffer serves every line of the file: a fresh buffer of the
// longest line for each line would cost a mapping and an unmapping of a mebibyte per QSO.
QString ReadLine(QFile& file, QByteArray& buffer, bool* tooLong = nullptr)
{
    if (buffer.size() != kMaxBackupLine + 2)
        buffer.resize(kMaxBackupLine + 2);
    const qint64 read = file.readLine(buffer.data(), buffer.size());  // at most kMaxBackupLine + 1 bytes
    if (read <= 0)
        return {};
    QByteArrayView line(buffer.constData(), read);
    if (read > kMaxBackupLine && !line.endsWith('\n')) {
        while (!file.atEnd()) {
            const qint64 rest = file.readLine(buffer.data(), buffer.size());
            if (rest <= 0 || buffer[rest - 1] == '\n')
                break;
        }
        if (tooLong)
            *tooLong = true;
        return {};
    }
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

QString TLogBackup::ProposedLogName(const QString& backupFile, QString* problem)
{
    TUserFile file(backupFile);
    if (!file.Open(ExchangeFileBytes)) {
        if (problem)
            *problem = file.Problem();
        return {};
    }
    QByteArray buffer;
    QString name = ReadLine(file, buffer).trimmed();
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

bool TLogBackup::RestoreLog(const QString& fileName, const QString& tableName)
{
    TUserFile file(fileName);
    if (!file.Open(ExchangeFileBytes)) {
        ShowError("Error restoring " + tableName + ": " + file.Problem());
        return false;
    }
    QByteArray buffer;
    ReadLine(file, buffer);  // the old table's name
    int count = 0;
    bool escaped = false;
    TLogBackupFormat::ParseCountLine(ReadLine(file, buffer), count, escaped);

    std::optional<TTableReplacement> build;
    try {
        build.emplace(tableName, frame_.FieldDefinitions());
    } catch (const ETableError& e) {
        ShowError("Unable to create " + tableName + ": " + e.Message());
        return false;
    }
    TTable log;
    TExchangeProgress progress(frame_.Services().Progress);
    progress.Start("Restoring from " + fileName, count, true);
    const auto& columns = TLogBackupFormat::Columns();
    int lineNo = 2;
    int restored = 0;
    int badLines = 0;
    QString firstBad;
    bool cancelled = false;
    try {
        log.SetTableName(build->TempFileName());
        log.Open(frame_.FieldDefinitions());
        TTableTransaction walk(log);
        std::vector<TField*> fields;
        for (const auto& col : columns)
            fields.push_back(&log.FieldByName(QLatin1String(col.Field)));
        TField& notes = log.FieldByName(QStringLiteral("Notes"));
        TBackupRecord record;
        while (!file.atEnd()) {
            bool tooLong = false;
            const QString line = ReadLine(file, buffer, &tooLong);
            ++lineNo;
            if (tooLong) {
                if (badLines++ == 0)
                    firstBad = QString("line %1: longer than any record").arg(lineNo);
                continue;
            }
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
                ++restored;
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
                    cancelled = true;
                    break;
                }
                progress.Resume();
            }
        }
        if (file.error() != QFileDevice::NoError)
            throw ETableError(file.errorString());
        walk.Commit();
        log.Close();
    } catch (const ETableError& e) {
        progress.Close();
        // Nothing is put in place: an existing log stays as it was.
        log.Close();
        ShowError("Error restoring " + tableName + ": " + e.Message());
        return false;
    }
    progress.Close();

    // A backup cut short, or lines that do not read: the user decides before an older log is replaced.
    const bool complete = !cancelled && badLines == 0 && restored == count;
    if (!cancelled && !complete) {
        QString question = QStringLiteral("The backup %1 names %2 QSOs, but %3 were read from it")
                               .arg(QFileInfo(fileName).fileName())
                               .arg(count)
                               .arg(restored);
        if (badLines > 0)
            question += QStringLiteral("; %1 lines could not be read (%2)").arg(badLines).arg(firstBad);
        else if (restored < count)
            question += QStringLiteral(": it may have been cut short");
        question += QStringLiteral(".\nRestore the %1 QSOs read?").arg(restored);
        if (ShowMessageBox(question, mtWarning, mbYesNo) != mrYes)
            return false;
    }
    try {
        build->Commit();
    } catch (const ETableError& e) {
        ShowError("Unable to restore " + tableName + ": " + e.Message());
        return false;
    }
    // Opening checks the whole call index, so one left by an older log of that name is rebuilt.
    if (!frame_.OpenLog(tableName)) {
        ShowError("Unable to open " + tableName + (frame_.LastError().isEmpty() ? QString() : ": " + frame_.LastError()));
        return false;
    }
    return complete;
}

}  // namespace vexta
