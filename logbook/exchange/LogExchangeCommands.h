// The logbook's log exchange commands as dialogues: 1012 "&Import ADIF", 1013 "Import LogE&QF",
// 1014 "E&xport to ADIF", 1015 "&Backup" and 1016 "&Restore". The logbook window owns the log pages,
// the pending QSO entry and the import page; it answers through ILogExchangeHost.
#pragma once

#include "logbook/exchange/ImportCountry.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace vexta {

class TLogInterface;

class ILogExchangeHost {
public:
    virtual ~ILogExchangeHost() = default;
    virtual TLogInterface& CurrentFrame() = 0;
    // True while a QSO entry is pending on the current page (its table in edit or insert state).
    virtual bool QsoPending() = 0;
    // Cancels the pending QSO as the logbook's Cancel button does.
    virtual void CancelPendingQso() = 0;
    // Makes and opens a new import log of that name on log page 6; null when it could not.
    virtual TLogInterface* CreateImportLog(const QString& logName) = 0;
    // Closes the current page's log as "&Close Log" does.
    virtual void CloseLog() = 0;
    // Status bar and caption after a log changed.
    virtual void LogChanged() = 0;
};

class TLogExchangeCommands {
public:
    TLogExchangeCommands(ILogExchangeHost& host, IImportCountryService* country,
                         std::function<std::array<QString, 5>()> userFieldNames);

    void ImportAdifFile();
    void ImportLogEqfFile();
    int ExportAdifFile();  // the general export of the current log
    void BackupLogFile();
    void RestoreLogFile();

    std::function<void(const QString& title, const QString& fileName)> ShowFile;
    std::function<bool()> SelectDateRange;
    std::function<std::optional<TImportCountry>()> PickCountry;
    std::function<QDate()> Today;

private:
    bool NoPendingQso(const QString& question);

    ILogExchangeHost& host_;
    IImportCountryService* country_;
    std::function<std::array<QString, 5>()> userFieldNames_;
};

}  // namespace vexta
