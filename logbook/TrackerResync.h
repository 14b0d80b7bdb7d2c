// What one QSO counts for in the award trackers, and the trackers brought back in step with the log when
// a QSO goes or changes. Merging never lowers a status, so the statuses a QSO gave are counted again from
// the QSOs of the log that are left: a deleted QSO that was the only one of its entity on its band and
// mode class leaves the entity needed there again.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace vexta {

class ILogTrackerScans;
class TLogInterface;
class TTable;

// One QSO as one tracker counts it, keyed as a rebuild from the log keys it.
struct TTrackerEntry {
    int Tracker = 0;    // 0 DXCC, 1 State, 2 Zone, 3 WPX, 4 IOTA, 5 Grid, 6 County, 7 Prefecture
    QString Key, Key2;  // Key2: the county tracker's state, empty for the others
    int Band = 0;       // BandCode
    int Mode = 0;       // ModeCode
    QChar Letter;       // "W" worked, "C" card, "L" LoTW, "B" both
};

// The texts of a log record the trackers read.
struct TTrackerRecord {
    QString Country, State, Wpx, Iota, Grid, County, Mode;
    int Zone = 0, Dxcc = 0, BandNumber = 0;
    bool QslRcvd = false, LotwRcvd = false;
};

// The entries of a record for every tracker it counts for.
std::vector<TTrackerEntry> TrackerEntriesOf(const TTrackerRecord& record);
// The same of the record the log stands on (also while it is being edited: the values as they stand).
std::vector<TTrackerEntry> TrackerEntriesOfRecord(TTable& log);

// Counts each entity of the entries again on its band and mode class from the whole log (a filter on it
// stays), as it is now, and hands the trackers the result.
void ResyncTrackers(TLogInterface& frame, ILogTrackerScans& scans, const std::vector<TTrackerEntry>& entries);

}  // namespace vexta
