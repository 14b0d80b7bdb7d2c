// The log exchange commands in the logbook window: 1012 "&Import ADIF", 1013 "Import LogE&QF",
// 1014 "E&xport to ADIF", 1015 "&Backup" and 1016 "&Restore", answered over the window's pages, its
// date range dialog, the program's country service, the settings store's ADIF tags and the text viewer.
#pragma once

#include "logbook/exchange/LogExchangeCommands.h"

#include <memory>

namespace vexta {

class TLogbook2;

class TLogbookExchange : public ILogExchangeHost {
public:
    explicit TLogbookExchange(TLogbook2& logbook);
    ~TLogbookExchange() override;

    TLogExchangeCommands& Commands() { return *commands_; }

    TLogInterface& CurrentFrame() override;
    bool QsoPending() override;
    void CancelPendingQso() override;
    TLogInterface* CreateImportLog(const QString& logName) override;
    void CloseLog() override;
    bool RefuseOpenElsewhere(const QString& fileName) override;
    void LogChanged() override;

private:
    class TProgramCountries;

    TLogbook2& logbook_;
    std::unique_ptr<TProgramCountries> countries_;
    std::unique_ptr<TLogExchangeCommands> commands_;
};

// Installs the five commands in the window. The adaptor lives as long as the window keeps them.
TLogbookExchange& InstallExchangeCommands(TLogbook2& logbook);

}  // namespace vexta
