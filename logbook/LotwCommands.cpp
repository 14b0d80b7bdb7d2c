#include "logbook/LotwCommands.h"

#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/LogInterface.h"
#include "logbook/LogSearch.h"
#include "logbook/Logbook2.h"
#include "logbook/LotwSettings.h"
#include "logbook/LotwStatus.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LotwConfig.h"
#include "logbook/exchange/LotwExport.h"
#include "logbook/exchange/LotwMerge.h"
#include "logbook/exchange/LotwReportFetch.h"
#include "logbook/exchange/LotwUpload.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/UserFile.h"

#include <QFile>

#include <array>

namespace vexta {

namespace {

std::array<QString, 5> UserFieldNames()
{
    std::array<QString, 5> names;
    if (auto* settings = Windows().As<TSettings>(TWindowId::Settings)) {
        for (int n = 1; n <= 5; ++n)
            names[size_t(n - 1)] = settings->GetAdifFieldName(n);
    }
    return names;
}

void OpenEmailSettings()
{
    if (auto* settings = Windows().As<ISettingsFacade>(TWindowId::Settings))
        settings->ShowEmailSettings();
}

}  // namespace

TLotwCommands::TLotwCommands(TLogbook2& logbook)
    : logbook_(logbook),
      export_(new TLotwExport(this)),
      upload_(new TLotwUpload(this)),
      fetch_(new TLotwReportFetch(this))
{
    export_->SelectDateRange = [this] { return logbook_.SearchLog(TLogSearch::skDate) > 0; };
    export_->ShowFile = [](const QString& title, const QString& fileName) {
        if (auto* editor = Windows().As<IEditorFacade>(TWindowId::Editor))
            editor->ShowFile(title, fileName, true);
    };
    export_->Today = [this] { return Today ? Today() : QDate::currentDate(); };
    connect(export_, &TLotwExport::Done, this, [this](int, const QString& report) {
        logbook_.SearchLog(TLogSearch::skClear);
        logbook_.UpdateStatus();
        ShowMessage(report);
    });
    connect(upload_, &TLotwUpload::Status, this, [this](const QString& text) {
        Status().SetMessage(text);
        Status().show();
    });
    connect(upload_, &TLotwUpload::Finished, this, [this](bool ok, const QString& text) {
        Status().SetMessage(text);
        Status().SetProgress(10, ok ? 10 : 0);
    });
    connect(fetch_, &TLotwReportFetch::Progress, this, [this](qint64 received, qint64 total) {
        if (!fetch_->Busy())
            return;
        QString text = "Receiving the LoTW report: " + SizeText(received);
        if (total > 0) {
            text += " of " + SizeText(total);
            Status().SetProgress(100, int(received * 100 / total));
        } else {
            Status().SetBusy();
        }
        Status().SetMessage(text);
    });
    connect(fetch_, &TLotwReportFetch::Finished, this, [this](bool ok, const QString& message) {
        Status().SetCancelable(false);
        Status().SetProgress(100, ok ? 100 : 0);
        Status().SetMessage(ok ? "LoTW report saved as " + message : message);
    });
}

TLotwCommands::~TLotwCommands() = default;

TLotwStatus& TLotwCommands::Status()
{
    if (auto* status = dynamic_cast<TLotwStatus*>(Windows().Get(TWindowId::LotwStatus)))
        return *status;
    if (!ownStatus_)
        ownStatus_ = new TLotwStatus(&logbook_);
    return *ownStatus_;
}

void TLotwCommands::Configure()
{
    if (auto* settings = dynamic_cast<TLotwSettings*>(Windows().Get(TWindowId::LotwSettings))) {
        settings->LoadSettings();
        settings->exec();
    }
}

void TLotwCommands::CreateLotwFile()
{
    export_->CreateLotwFile(logbook_.CurrentFrame(), TLotwConfig::Load(), UserFieldNames());
    logbook_.UpdateStatus();
}

void TLotwCommands::UploadLotwFile()
{
    if (upload_->Busy()) {
        ShowError(QStringLiteral("An upload to LoTW is still under way"));
        return;
    }
    const TLotwConfig config = TLotwConfig::Load();
    auto* settings = Windows().As<TSettings>(TWindowId::Settings);
    const TEmailData mail = settings ? settings->GetEmailData() : TEmailData();
    if (const QString missing = TLotwUpload::MissingSetting(mail, config.Address); !missing.isEmpty()) {
        ShowError(missing);
        if (mail.Host.trimmed().isEmpty() || mail.Address.trimmed().isEmpty())
            OpenEmailSettings();
        else
            Configure();
        return;
    }
    const auto file = GetOpenFileName(&logbook_, QStringLiteral("Open LOTW File"), LotwFolder() + QLatin1Char('/'),
                                      QStringLiteral("LoTW files (*.TQ8 *.tq8)"));
    if (!file)
        return;
    Status().setWindowTitle(QStringLiteral("Uploading LoTW File"));
    Status().SetProgress(10, 0);
    Status().SetCancelable(false);
    QString why;
    if (!upload_->Start(mail, config.Address, *file, &why)) {
        Status().SetMessage(why);
        Status().show();
    }
}

void TLotwCommands::DownloadReport()
{
    QString why;
    Status().setWindowTitle(QStringLiteral("Downloading LoTW Report"));
    Status().SetProgress(100, 0);
    if (!fetch_->Start(TLotwConfig::Load(), TLotwReportFetch::DefaultFileName(), &why)) {
        ShowError(why);
        if (!fetch_->Busy())
            Configure();
        return;
    }
    // Said at the start, so that a slow answer is understood before it is given up on.
    Status().SetMessage("Requesting the LoTW report (given up if less than 1 KB comes in " +
                        TLotwReportFetch::DurationText(fetch_->Timeout()) + ")");
    Status().SetBusy();
    Status().SetCancelable(true);
    connect(&Status(), &TLotwStatus::Cancelled, fetch_, &TLotwReportFetch::Abort, Qt::UniqueConnection);
    Status().show();
}

void TLotwCommands::MergeLotwReport()
{
    TLogInterface& frame = logbook_.CurrentFrame();
    if (!frame.CheckLogReady())
        return;
    const auto file = GetOpenFileName(&logbook_, QStringLiteral("Open LOTW ADIF File"), LotwFolder() + QLatin1Char('/'),
                                      QStringLiteral("ADIF Files (*.adi)"));
    if (!file)
        return;
    if (!QFile::exists(*file)) {
        ShowError(*file + " not found");
        return;
    }
    TLotwMerge merge(frame);
    merge.Today = [this] { return Today ? Today() : QDate::currentDate(); };
    const TLotwMergeResult result = merge.MergeFile(*file);
    logbook_.UpdateStatus();
    if (!result.Ok) {
        ShowError("The LoTW report " + *file + " could not be merged: " + result.Error);
        return;
    }
    ShowMessage(QString::number(result.Marked) + " LoTW Qsls added to log");
}

TLotwCommands& InstallLotwCommands(TLogbook2& logbook)
{
    auto* commands = new TLotwCommands(logbook);
    commands->setParent(&logbook);
    logbook.InstallCommand(cmd::logbook::LotwConfiguration, [commands] { commands->Configure(); });
    logbook.InstallCommand(cmd::logbook::CreateLotwFile, [commands] { commands->CreateLotwFile(); });
    logbook.InstallCommand(cmd::logbook::UploadToLotw, [commands] { commands->UploadLotwFile(); });
    logbook.InstallCommand(cmd::logbook::DownloadFromLotw, [commands] { commands->DownloadReport(); });
    logbook.InstallCommand(cmd::logbook::UpdateLotwQslsReceived, [commands] { commands->MergeLotwReport(); });
    return *commands;
}

}  // namespace vexta
