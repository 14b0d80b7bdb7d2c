// The contest window's export of its log into the logbook (command 1006): every QSO of the open log
// into the logbook's import log on its page 6, in batches.
#include "contest/ContestExport.h"
#include "contest/ContestForm.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/Progress.h"
#include "core/UserConfig.h"
#include "core/WindowRegistry.h"
#include "logbook/LogFields.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2.h"
#include "logbook/Logbook2Pages.h"
#include "logbook/QsoData.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include <QDialog>
#include <QFileInfo>

namespace vexta {
namespace {

// QSOs appended between two commits: a failure keeps every batch before it, and the walk does not pay
// a commit for every record.
constexpr int kExportBatch = 500;

}  // namespace

void TContestForm::ExportToMainLog()
{
    // Every earlier check returns before the dialog, the import log or the progress bar exist, so
    // nothing needs undoing on these paths.
    if (!IsLogOpen()) {
        ShowError("No contest log file open");
        return;
    }
    auto* logbook = qobject_cast<TLogbook2*>(Windows().Form(TWindowId::Logbook2));
    if (!logbook) {
        ShowError("The logbook is not available");
        return;
    }
    // With no user configuration window the dialog gets an empty config list.
    TConfigList config;
    if (auto* user = Windows().As<TUserConfig>(TWindowId::UserConfig))
        config = user->GetConfigList();
    TExportOptions options;
    {
        TImport dialog(config, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        options = dialog.Options();
    }
    const QString fileName = log_.GetLogFileName();
    const QString shortName = QFileInfo(fileName).fileName();
    // A false result ends the export with no message from this method; the import log is named
    // after the contest file's base name.
    if (!logbook->CreateImportLog(QFileInfo(fileName).completeBaseName()))
        return;
    // Into page 6's log, whichever page the logbook shows while the walk runs.
    TLogInterface& frame = logbook->Pages().Frame(TLogbook2Pages::ImportFrame);
    TTable& target = frame.Log();
    TTable& contestLog = log_.Log();
    const int total = log_.GetRecordCount();

    TProgress progress(this);
    progress.Start("Exporting " + shortName + " to main log", total, false);
    // Paired with EnableControls after the walk, which runs whether or not the walk failed.
    contestLog.DisableControls();
    int written = 0, voided = 0, failedAt = 0;
    QString failure;
    // Holds each exported call in append order; after a failed commit it is cut back to the calls
    // of committed batches.
    QStringList calls;
    calls.reserve(total);
    {
        THandlersOff handlersOff(frame);
        // Commits one batch: success adds its QSOs to written, failure keeps the first message and
        // trims calls to written. The batch is reset either way, so the next record opens a new
        // transaction. Example: commits at 500 and 1000, the second fails, so written stays 500
        // and calls is cut to 500.
        auto commit = [&](std::unique_ptr<TTableTransaction>& batch, int appended) {
            try {
                batch->Commit();
                written += appended;
            } catch (const ETableError& e) {
                if (failure.isEmpty())
                    failure = e.Message();
                calls.resize(written);
            }
            batch.reset();
        };
        std::unique_ptr<TTableTransaction> batch;
        int inBatch = 0;
        TContestData data;
        TQsoData qso;
        // A commit failure sets failure without a break; this condition ends the walk at the next
        // step.
        for (int recNo = 1; recNo <= total && failure.isEmpty(); ++recNo) {
            progress.StepIt();
            if (!log_.ReadContestRecord(recNo, data)) {
                failure = log_.LastError().isEmpty() ? "Cannot read QSO " + QString::number(recNo) : log_.LastError();
                failedAt = recNo;
                break;
            }
            // A voided QSO does not count anywhere: it stays out of the logbook.
            if (data.Points < 0) {
                ++voided;
                continue;
            }
            ClearQsoData(qso);
            qso.Date = data.Date;
            qso.Time = data.Time;
            qso.Call = data.Call;
            qso.Band = data.Band;
            qso.Mode = data.Mode;
            qso.Sent = ExportedReport(data.Sent, data.Mode);
            qso.Rcvd = ExportedReport(data.Rcvd, data.Mode);
            qso.Prefix = data.Prefix;
            qso.Country = data.Country;
            qso.DxccNumber = data.DxccNumber;
            qso.FreqText = data.Frequency.trimmed();
            qso.Operator = data.Operator;
            // The contest's rules reformat fields after the plain copy, and CompleteImportedQso
            // applies the dialog's options last.
            rules_->FormatFieldsForMainLog(data, qso);
            CompleteImportedQso(qso, options, CountryInfo);
            // The transaction opens only when a QSO is about to be appended, so a log of only
            // voided QSOs opens none.
            if (!batch) {
                try {
                    batch = std::make_unique<TTableTransaction>(target);
                } catch (const ETableError& e) {
                    failure = e.Message();
                    failedAt = recNo;
                    break;
                }
                inBatch = 0;
            }
            if (!frame.AppendQso(qso, false)) {
                failure = frame.LastError();
                failedAt = recNo;
                break;
            }
            // Read back from the target table, so the index gets the call as the logbook stored
            // it, not qso.Call.
            calls.append(target.Fields(LogField::Call).AsString());  // as stored
            // Example: 1200 kept QSOs commit at 500 and 1000, and the last 200 commit after the
            // loop.
            if (++inBatch == kExportBatch)
                commit(batch, inBatch);
        }
        // What was appended before a failure stays in the logbook.
        if (batch)
            commit(batch, inBatch);
    }
    progress.close();
    contestLog.EnableControls();
    // A refresh error is ignored; the counts reported below come from the commits.
    try {
        target.Refresh();
    } catch (const ETableError&) {
    }
    frame.BuildCallIndex(std::move(calls));
    logbook->UpdateStatus();

    const QString voidText = voided == 0 ? QString()
                             : voided == 1 ? QStringLiteral("\n1 voided QSO was left out.")
                                           : "\n" + QString::number(voided) + " voided QSOs were left out.";
    if (!failure.isEmpty()) {
        QString text = "Error importing " + shortName;
        // failedAt stays 0 when a commit failed, so that message names no QSO.
        if (failedAt > 0)
            text += " at QSO " + QString::number(failedAt);
        text += ": " + failure + "\n" + QString::number(written) + " of " + QString::number(total - voided) +
                " QSOs were written to the logbook." + voidText;
        ShowError(text);
        return;
    }
    // A clean export with no voided QSOs shows no message before the logbook is shown.
    if (voided > 0)
        ShowMessage(QString::number(written) + " QSOs of " + shortName + " were written to the logbook." + voidText);
    links_.ControlPanel(cmd::ShowLogbook);
}

}  // namespace vexta
