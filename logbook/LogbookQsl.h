// The logbook's QSL flag commands and its side of the award trackers: "Toggle QSL Received" (21013),
// "Toggle QSL Sent" (21014), "New Band/Modes" (1401), "Reset New Band/Modes" (1018), the trackers
// following the record under the cursor, and the log read for a tracker that rebuilds itself.
#pragma once

#include "logbook/LogServices.h"
#include "logbook/LogTrackerScan.h"

#include <vector>

namespace vexta {

class TLogbook2;

class TLogbookQsl : public ITrackerLink {
public:
    explicit TLogbookQsl(TLogbook2& logbook);

    void ToggleQslRcvd();
    void ToggleQslSent();
    void QueueNewBandModeQsls();
    void ResetNewBandModes();

    // The current page's log for one tracker kind (0..7); false with no log ready or when cancelled.
    bool ReadLogForTracker(int kind, TTrackerLogLists& lists);
    // One walk of the log for several kinds at once.
    bool ReadLogForTrackers(const std::vector<int>& kinds, std::vector<TTrackerLogLists>& lists);

    // ITrackerLink: every frame's record moves show in the trackers.
    void UpdateTrackerStatus(TLogInterface& frame) override;
    void ResyncTrackers(TLogInterface& frame, const std::vector<TTrackerEntry>& entries) override;

    // Links a test or the wiring hands over; without them the window registry is asked.
    void SetQslList(IQslList* list) { qslList_ = list; }
    void SetScans(ILogTrackerScans* scans) { scans_ = scans; }
    TLogTrackerLinks Links() const;

private:
    TLogbook2& logbook_;
    IQslList* qslList_ = nullptr;
    ILogTrackerScans* scans_ = nullptr;
};

// Installs the four commands into the logbook and makes its six frames report record moves to the
// trackers; the object lives as long as the logbook's handlers.
TLogbookQsl& InstallQslCommands(TLogbook2& logbook);

}  // namespace vexta
