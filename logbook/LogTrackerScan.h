// What one log frame does for the QSL flags and the award trackers: toggling the QSL-sent and
// QSL-received flags of the current record, queueing QSL cards for the new band/modes, rescanning the
// log for them, showing the trackers the entities of the current record, and reading the log for a
// tracker that rebuilds itself. Headless: the trackers and the QSL list are reached through links that
// may be missing.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexta {

class IEntryTrackers;
class ILogTrackerScans;
class IQslList;
class TLogInterface;
struct TQSLData;

// One QSO as a tracker rebuilding itself merges it: the entity's key and the state (the county
// tracker's second key; none for the others) by their numbers in the lists' Keys, the stored
// BandNumber, the ModeCode and the QSO's QSL letter.
struct TTrackerLogQso {
    int Key = 0, State = 0;
    int BandNumber = 0;
    int Mode = 0;
    QChar Letter;
};

// What one tracker reads from the log: an entry per qualifying QSO, in log order, and each different
// key text once (a log names the same few thousand entities over and over; no string is copied per
// QSO). Keys[0] is the empty text.
struct TTrackerLogLists {
    std::vector<QString> Keys{QString()};
    std::vector<TTrackerLogQso> Qsos;
    int Count() const { return int(Qsos.size()); }
    const QString& KeyOf(const TTrackerLogQso& qso) const { return Keys[size_t(qso.Key)]; }
    const QString& StateOf(const TTrackerLogQso& qso) const { return Keys[size_t(qso.State)]; }
    // The number of a key text, added when new (a look through the keys: for lists made by hand).
    int KeyNumber(const QString& text);
};

struct TLogTrackerLinks {
    IEntryTrackers* Trackers = nullptr;
    ILogTrackerScans* Scans = nullptr;
    IQslList* QslList = nullptr;
    int QslNoteField = 0;  // 1..5: the user field handed to the QSL list as the card's note
};

class TLogTrackerScan {
public:
    TLogTrackerScan(TLogInterface& frame, const TLogTrackerLinks& links);

    // "C" QSL card, "L" LoTW, "B" both, "W" neither.
    static QChar QslLetter(bool qslRcvd, bool lotwRcvd);
    // The current record as the QSL list takes it.
    TQSLData CurrentQslData();

    // Inverts the flag of the current record (browse state only) and posts it: the new value, or nothing
    // when the record could not be changed.
    std::optional<bool> ToggleQRcvd();
    std::optional<bool> ToggleQSent();
    // The trackers merge the current record as confirmed by card ("C"); false when one of them failed.
    bool ReportQslReceived();

    // Sends "Toggle QSL Sent" for every record marked new band/mode that is neither sent nor received.
    void QueueNewBandModeQsls();
    // Marks exactly the first QSO of each country, band and mode class as new, against a fresh copy of
    // the DXCC tracker that replaces it at the end. False when it could not start, was cancelled (log and
    // tracker then stay as they were) or could not be stored; the reason is shown.
    bool RescanNewBandModes();

    // Locates the current record's entities in the trackers.
    void UpdateTrackerStatus();

    // Reads the whole log (its filter cleared) into one set of lists per tracker kind (0..7); false when
    // cancelled.
    bool ReadLogForTrackers(const std::vector<int>& kinds, std::vector<TTrackerLogLists>& lists,
                            const QString& progressText);

private:
    TLogInterface& frame_;
    TLogTrackerLinks links_;
};

}  // namespace vexta
