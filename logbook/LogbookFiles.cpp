#include "logbook/LogbookFiles.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/Editor.h"
#include "core/ShowStatus.h"
#include "core/WindowRegistry.h"
#include "logbook/LogInterface.h"
#include "logbook/LogListing.h"
#include "logbook/LogPrint.h"
#include "logbook/Logbook2.h"
#include "logbook/MergeLogSelect.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/Printing.h"

#include <QApplication>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace vexta {

namespace {

QString CanonicalLogPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// The QSO as a merge compares it: call, date, time, band and mode.
QStringList MergeKeys(TTable& log)
{
    QStringList keys;
    const QStringList calls = log.FieldTexts(QStringLiteral("Call"));
    const QStringList dates = log.FieldTexts(QStringLiteral("Date"));
    const QStringList times = log.FieldTexts(QStringLiteral("Time"));
    const QStringList bands = log.FieldTexts(QStringLiteral("Band"));
    const QStringList modes = log.FieldTexts(QStringLiteral("Mode"));
    keys.reserve(calls.size());
    for (qsizetype i = 0; i < calls.size(); ++i)
        keys << calls[i].toUpper() + '|' + dates[i] + '|' + times[i] + '|' + bands[i] + '|' + modes[i].toUpper();
    return keys;
}

// The controls and handlers of a frame off for a walk, and back on every way out.
class TFrameQuiet {
public:
    explicit TFrameQuiet(TLogInterface& frame) : frame_(frame), off_(frame) { frame_.SetControlsEnabled(false); }
    ~TFrameQuiet() { frame_.SetControlsEnabled(true); }

private:
    TLogInterface& frame_;
    THandlersOff off_;
};

}  // namespace

TLogbookFiles::TLogbookFiles(TLogbook2& logbook) : logbook_(logbook)
{
    SetAskers({}, {});
}

void TLogbookFiles::SetAskers(TDestinationAsker destination, TSourceAsker source)
{
    destination_ = destination ? std::move(destination) : TDestinationAsker([this] {
        TLogPrint dialog(&logbook_);
        return dialog.exec() == QDialog::Accepted ? dialog.GetDestination() : 0;
    });
    source_ = source ? std::move(source) : TSourceAsker([this](const QStringList& pages, const QString& current) {
        TMergeLogSelect dialog(&logbook_);
        dialog.SetLogs(pages, current);
        return dialog.exec() == QDialog::Accepted ? dialog.GetSourceFrame() : 0;
    });
}

ILogTrackerRebuild* TLogbookFiles::Trackers() const
{
    return trackers_ ? trackers_ : Windows().As<ILogTrackerRebuild>(TWindowId::Trackers);
}

// --- Printing and the comma-separated files ----------------------------------------------------------

void TLogbookFiles::PrintLog()
{
    if (!logbook_.CheckLogReady())
        return;
    const int kind = destination_();
    if (kind < TLogPrint::Printer || kind > TLogPrint::PartialCsv)
        return;
    const int count = logbook_.SearchLog(TLogSearch::skDate);
    if (count > 0 && AskYesNo(QString::number(count) + " Qsos marked for printing. Generate output?"))
        PrintLogAs(kind);
    logbook_.ClearFilter();
}

void TLogbookFiles::PrintLogAs(int kind)
{
    TLogInterface& frame = logbook_.CurrentFrame();
    TTable& log = frame.Log();
    if (!log.Active())
        return;
    if (kind == TLogPrint::Printer) {
        THandlersOff off(frame);
        IProgressFactory* progress = frame.Services().Progress;
        PrintWithPreview(
            QStringLiteral("Log"),
            [&log, progress](QPrinter& printer) {
                const std::unique_ptr<IProgress> pages = progress ? progress->Create() : nullptr;
                PrintLogListing(printer, log, pages.get());
            },
            &logbook_);
        return;
    }
    const QString fileName = LogCsvFileName(log);
    QString error;
    bool written = false;
    {
        TFrameQuiet quiet(frame);
        written = WriteLogCsv(log, kind == TLogPrint::FullCsv ? TCsvColumns::Full : TCsvColumns::Partial, fileName, &error);
    }
    if (!written) {
        ShowError("Error writing " + fileName + "\n" + error);
        return;
    }
    if (auto* editor = Windows().As<IEditorFacade>(TWindowId::Editor))
        editor->ShowFile(QStringLiteral("Log File"), fileName, false);
}

// --- Merging -----------------------------------------------------------------------------------------

void TLogbookFiles::MergeLogs()
{
    if (!logbook_.CheckLogReady())
        return;
    TLogbook2Pages& pages = logbook_.Pages();
    QStringList items;
    for (int n = 1; n <= TLogbook2Pages::PageCount; ++n) {
        TLogInterface& frame = pages.Frame(n);
        QString item = "Log " + QString::number(n) + " - " + frame.GetLogName();
        if (frame.Log().Active() && frame.Log().Filtered())
            item += QStringLiteral(" (Filtered)");
        items << item;
    }
    TLogInterface& target = logbook_.CurrentFrame();
    const int chosen = source_(items, target.GetLogName());
    if (chosen < 1 || chosen > TLogbook2Pages::PageCount)
        return;
    TLogInterface& source = pages.Frame(chosen);
    if (chosen == pages.CurrentFrame() ||
        (source.Log().Active() && CanonicalLogPath(source.Log().FilePath()) == CanonicalLogPath(target.Log().FilePath()))) {
        ShowError(QStringLiteral("Log cannot be merged into itself"));
        return;
    }
    if (!source.Log().Active()) {
        ShowError(QStringLiteral("Merging cannot be done from a closed log"));
        return;
    }
    const QString sourceName = source.GetLogName();
    const QString targetName = target.GetLogName();
    if (!AskYesNo("Merging log " + sourceName + " into " + targetName + " cannot be undone. Continue?"))
        return;

    // QSOs already in the target are asked about, not refused: the user may merge them again.
    const QStringList sourceKeys = MergeKeys(source.Log());
    std::vector<bool> include(size_t(sourceKeys.size()), true);
    {
        const QStringList targetKeys = MergeKeys(target.Log());
        const QSet<QString> inTarget(targetKeys.begin(), targetKeys.end());
        int already = 0;
        for (qsizetype i = 0; i < sourceKeys.size(); ++i) {
            if (inTarget.contains(sourceKeys[i])) {
                include[size_t(i)] = false;
                ++already;
            }
        }
        if (already > 0) {
            const TModalResult answer = ShowMessageBox(QString::number(already) + " of the QSOs of " + sourceName +
                                                  " are already in " + targetName + ". Merge them again?" +
                                                  "\nYes merges them again, No leaves them out.",
                                              mtConfirmation, mbYesNoCancel);
            if (answer == mrCancel)
                return;
            if (answer == mrYes)
                std::fill(include.begin(), include.end(), true);
        }
    }

    TShowStatus status(&logbook_);
    status.ShowText(QStringLiteral("Merging Logs"), QStringLiteral("Please wait while logs are merged"));
    QApplication::processEvents();
    int merged = 0;
    bool failed = false;
    {
        TFrameQuiet quietSource(source);
        TFrameQuiet quietTarget(target);
        try {
            // One transaction: an error leaves the target as it was.
            const TBatchMoveResult result = target.Log().BatchAppend(
                source.Log(), [&include](int recNo) { return recNo <= int(include.size()) && include[size_t(recNo - 1)]; });
            merged = result.Appended();
            target.Log().Refresh();
        } catch (const ETableError& e) {
            failed = true;
            status.close();
            ShowError("Error merging " + sourceName + " into " + targetName + "\n" + e.Message());
        }
    }
    status.close();
    // A failed merge was rolled back: the log and its call index are as they were.
    if (failed)
        return;
    target.BuildCallIndex();
    if (merged < 1) {
        ShowMessage(QStringLiteral("No QSOs merged"));
        return;
    }
    logbook_.UpdateStatus();
    ShowMessage(QString::number(merged) + " QSOs merged successfully");
    if (AskYesNo(QStringLiteral("Do you wish to update the various Trackers?"))) {
        if (ILogTrackerRebuild* trackers = Trackers())
            trackers->UpdateAllFromLog();
    }
}

// --- Copying -----------------------------------------------------------------------------------------

void TLogbookFiles::CopyLogFiles()
{
    TLogInterface& frame = logbook_.CurrentFrame();
    TTable& log = frame.Log();
    if (!log.Active())
        return;
    const std::optional<QString> chosen = GetSaveFileName(&logbook_, QStringLiteral("Copy Log File"),
                                                          Folders.LogsDir + "/" + QFileInfo(log.FilePath()).fileName(),
                                                          QStringLiteral("Log files (*.db)"));
    if (!chosen || chosen->isEmpty())
        return;
    const QString target = CanonicalLogPath(*chosen);
    // A log open on a page (this one too) is never written over.
    for (int n = 1; n <= TLogbook2Pages::PageCount; ++n) {
        TTable& open = logbook_.Pages().Frame(n).Log();
        if (open.Active() && CanonicalLogPath(open.FilePath()) == target) {
            ShowError(*chosen + " is open in the logbook and cannot be copied over");
            return;
        }
    }
    if (QFileInfo::exists(*chosen) && !AskYesNo(*chosen + " already exists. OVERWRITE?"))
        return;
    try {
        // SQLite's online backup: the open log's committed records, whatever is written meanwhile.
        log.CopyTable(*chosen);
    } catch (const ETableError& e) {
        ShowError("Error copying " + log.FilePath() + " to " + *chosen + "\n" + e.Message());
    }
}

TLogbookFiles& InstallLogFileCommands(TLogbook2& logbook)
{
    auto files = std::make_shared<TLogbookFiles>(logbook);
    logbook.InstallCommand(cmd::logbook::PrintLog, [files] { files->PrintLog(); });
    logbook.InstallCommand(cmd::logbook::MergeLogs, [files] { files->MergeLogs(); });
    logbook.InstallCommand(cmd::logbook::CopyLogFiles, [files] { files->CopyLogFiles(); });
    return *files;
}

}  // namespace vexta
