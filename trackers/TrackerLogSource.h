// The log the trackers rebuild from: the logbook's current page, as the trackers window reads it.
#pragma once

#include "logbook/LogTrackerScan.h"

#include <QString>

#include <vector>

namespace vexta {

class TLogbook2;

class ITrackerLogSource {
public:
    virtual ~ITrackerLogSource() = default;
    // A log is open and no QSO entry is pending (the logbook asks to cancel one); false is reported.
    virtual bool CheckLogReady() = 0;
    virtual QString LogName() = 0;
    // One walk of the log for several tracker kinds; false when it could not be read.
    virtual bool ReadLog(const std::vector<int>& kinds, std::vector<TTrackerLogLists>& lists) = 0;
};

// The program's logbook window (or the one given).
class TLogbookLogSource : public ITrackerLogSource {
public:
    explicit TLogbookLogSource(TLogbook2* logbook = nullptr) : logbook_(logbook) {}
    bool CheckLogReady() override;
    QString LogName() override;
    bool ReadLog(const std::vector<int>& kinds, std::vector<TTrackerLogLists>& lists) override;

private:
    TLogbook2* Logbook() const;
    TLogbook2* logbook_;
};

}  // namespace vexta
