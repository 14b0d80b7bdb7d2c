#include "logbook/exchange/LogExchangeCommands.h"

#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifExport.h"
#include "logbook/exchange/AdifImport.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LogBackup.h"
#include "logbook/exchange/LogEqfImport.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>

namespace vexta {

TLogExchangeCommands::TLogExchangeCommands(ILogExchangeHost& host, IImportCountryService* country,
                                           std::function<std::array<QString, 5>()> userFieldNames)
    : host_(host), country_(country), userFieldNames_(std::move(userFieldNames))
{
}

bool TLogExchangeCommands::NoPendingQso(const QString& question)
{
    if (!host_.QsoPending())
        return true;
    if (ShowMessageBox(question, mtConfirmation, mbYesNo) != mrYes)
        return false;
    host_.CancelPendingQso();
    return true;
}

void TLogExchangeCommands::ImportAdifFile()
{
    if (!NoPendingQso(QStringLiteral("Cannot import ADIF file while Qso operation in progress. Cancel operation?")))
        return;
    const auto path = GetOpenFileName(nullptr, QStringLiteral("Open ADIF File"), AdifFolder() + '/',
                                      QStringLiteral("ADIF Files (*.adi);;All Files (*)"));
    if (!path)
        return;
    const std::array<QString, 5> userFields = userFieldNames_ ? userFieldNames_() : std::array<QString, 5>{};
    // The file is read through before the import log is made: a file without a record leaves none.
    TAdifImportResult analysed;
    if (!TAdifImport(host_.CurrentFrame(), country_, userFields).Analyze(*path, analysed))
        return;
    TLogInterface* frame = host_.CreateImportLog(TAdifImport::ImportLogName(*path));
    if (!frame)
        return;
    TAdifImport import(*frame, country_, userFields);
    import.ShowFile = ShowFile;
    import.Import(*path, analysed);
    host_.LogChanged();
}

void TLogExchangeCommands::ImportLogEqfFile()
{
    if (!country_)
        return;
    if (!NoPendingQso(QStringLiteral("Cannot import LogEQF file while Qso operation in progress. Cancel operation?")))
        return;
    const auto path = GetOpenFileName(nullptr, QStringLiteral("Open LogEQF File"), QString(),
                                      QStringLiteral("Log-EQF Files (*.LOG *.log)"));
    if (!path)
        return;
    // A file that cannot be read makes no import log.
    if (const QString problem = TLogEqfImport::ReadProblem(*path); !problem.isEmpty()) {
        ShowError("Error reading LogEQF file: " + problem);
        return;
    }
    TLogInterface* frame = host_.CreateImportLog(TLogEqfImport::ImportLogName(*path));
    if (!frame)
        return;
    TLogEqfImport import(*frame, *country_);
    import.ShowFile = ShowFile;
    import.PickCountry = PickCountry;
    import.ImportFile(*path);
    host_.LogChanged();
}

int TLogExchangeCommands::ExportAdifFile()
{
    TLogInterface& frame = host_.CurrentFrame();
    TAdifExport exporter(frame, userFieldNames_ ? userFieldNames_() : std::array<QString, 5>{});
    exporter.ShowFile = ShowFile;
    exporter.SelectDateRange = SelectDateRange;
    if (Today)
        exporter.Today = Today;
    const QString table = frame.GetTableName();
    return exporter.ExportAdifFile(table.isEmpty() ? QString() : TAdifExport::DefaultFileName(table), false);
}

void TLogExchangeCommands::BackupLogFile()
{
    TLogInterface& frame = host_.CurrentFrame();
    if (!frame.CheckLogReady())
        return;
    const QDate today = Today ? Today() : QDate::currentDate();
    const auto path = GetSaveFileName(nullptr, QStringLiteral("Save Backup File"),
                                      TLogBackup::DefaultBackupName(frame.GetTableName(), today),
                                      QStringLiteral("Log Backup Files (*.LBU)"));
    if (!path)
        return;
    if (QFile::exists(*path) &&
        ShowMessageBox(*path + " already exists. Overwrite?", mtWarning, mbYesNo) != mrYes)
        return;
    TLogBackup(frame).BackupLog(*path);
}

void TLogExchangeCommands::RestoreLogFile()
{
    if (!NoPendingQso(QStringLiteral("Cannot restore file while Qso operation in progress. Cancel operation?")))
        return;
    TLogInterface& frame = host_.CurrentFrame();
    if (frame.Log().Active()) {
        if (ShowMessageBox("OK to close " + frame.GetLogName(), mtConfirmation, mbYesNo) != mrYes)
            return;
        host_.CloseLog();
    }
    const auto backup = GetOpenFileName(nullptr, QStringLiteral("Open Backup File"), BackupsFolder() + '/',
                                        QStringLiteral("Log Backup Files (Log10_*.LBU)"));
    if (!backup)
        return;
    QString problem;
    const QString proposed = TLogBackup::ProposedLogName(*backup, &problem);
    if (!problem.isEmpty()) {
        ShowError("Error reading backup file: " + problem);
        return;
    }
    const auto logFile = GetSaveFileName(nullptr, QStringLiteral("Save Log File"), LogsFolder() + '/' + proposed,
                                         QStringLiteral("Log Files (*.db)"));
    if (!logFile)
        return;
    // As New Log: a log that another page has open is not replaced under it.
    if (host_.RefuseOpenElsewhere(*logFile))
        return;
    if (QFile::exists(*logFile) &&
        ShowMessageBox(QStringLiteral("Log file already exists. OVERWRITE?"), mtWarning, mbYesNo) != mrYes)
        return;
    TLogBackup(frame).RestoreLog(*backup, *logFile);
    host_.LogChanged();
}

}  // namespace vexta
