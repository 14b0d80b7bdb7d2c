#include "logbook/exchange/LogbookExchange.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/LogSearch.h"
#include "logbook/Logbook2.h"
#include "logbook/exchange/CountryInfoImportService.h"
#include "platform/MessageService.h"

#include <QDate>

namespace vexta {

// The country service is created after the logbook at start, and may be replaced: every lookup goes to
// the one the program has at that moment.
class TLogbookExchange::TProgramCountries : public IImportCountryService {
public:
    bool LookupCall(const QString& call, TImportCountry& country) override
    {
        return CountryInfo && TCountryInfoImportService(*CountryInfo).LookupCall(call, country);
    }
    bool LookupDxccNumber(int dxcc, TImportCountry& country) override
    {
        return CountryInfo && TCountryInfoImportService(*CountryInfo).LookupDxccNumber(dxcc, country);
    }
    bool LookupCountryName(const QString& name, TImportCountry& country) override
    {
        return CountryInfo && TCountryInfoImportService(*CountryInfo).LookupCountryName(name, country);
    }
};

TLogbookExchange::TLogbookExchange(TLogbook2& logbook)
    : logbook_(logbook), countries_(std::make_unique<TProgramCountries>())
{
    commands_ = std::make_unique<TLogExchangeCommands>(*this, countries_.get(), [] {
        std::array<QString, 5> names;
        if (auto* settings = Windows().As<TSettings>(TWindowId::Settings)) {
            for (int n = 1; n <= 5; ++n)
                names[size_t(n - 1)] = settings->GetAdifFieldName(n);
        }
        return names;
    });
    commands_->ShowFile = [](const QString& title, const QString& fileName) {
        if (auto* editor = Windows().As<IEditorFacade>(TWindowId::Editor))
            editor->ShowFile(title, fileName, false);
    };
    commands_->SelectDateRange = [this] { return logbook_.SearchLog(TLogSearch::skDate) > 0; };
    commands_->PickCountry = [this]() -> std::optional<TImportCountry> {
        if (!CountryInfo)
            return std::nullopt;
        return TCountryInfoImportService(*CountryInfo).PickCountry(&logbook_);
    };
    commands_->Today = [] { return QDate::currentDate(); };
}

TLogbookExchange::~TLogbookExchange() = default;

TLogInterface& TLogbookExchange::CurrentFrame()
{
    return logbook_.CurrentFrame();
}

bool TLogbookExchange::QsoPending()
{
    return logbook_.Pages().EntryPending();
}

void TLogbookExchange::CancelPendingQso()
{
    logbook_.CancelEntry();
}

TLogInterface* TLogbookExchange::CreateImportLog(const QString& logName)
{
    if (!logbook_.CreateImportLog(logName))
        return nullptr;
    return &logbook_.Pages().Frame(TLogbook2Pages::ImportFrame);
}

void TLogbookExchange::CloseLog()
{
    logbook_.Pages().CloseLog();
}

bool TLogbookExchange::RefuseOpenElsewhere(const QString& fileName)
{
    return logbook_.Pages().RefuseOpenElsewhere(fileName);
}

void TLogbookExchange::LogChanged()
{
    logbook_.UpdateStatus();
    logbook_.SaveSettings();  // a restored log is the page's log at the next start
}

TLogbookExchange& InstallExchangeCommands(TLogbook2& logbook)
{
    auto exchange = std::make_shared<TLogbookExchange>(logbook);
    logbook.InstallCommand(cmd::logbook::ImportAdif, [exchange] { exchange->Commands().ImportAdifFile(); });
    logbook.InstallCommand(cmd::logbook::ImportLogEqf, [exchange] {
        if (!CountryInfo) {
            ShowError(QStringLiteral("No country table is open: a LogEQF file cannot be imported"));
            return;
        }
        exchange->Commands().ImportLogEqfFile();
    });
    logbook.InstallCommand(cmd::logbook::ExportAdif, [exchange, &logbook] {
        exchange->Commands().ExportAdifFile();
        logbook.UpdateStatus();  // the export clears the date filter
    });
    logbook.InstallCommand(cmd::logbook::Backup, [exchange] { exchange->Commands().BackupLogFile(); });
    logbook.InstallCommand(cmd::logbook::Restore, [exchange] { exchange->Commands().RestoreLogFile(); });
    return *exchange;
}

}  // namespace vexta
