// The spots of the general band map in ascending frequency order, without a screen: adding with the
// replacement rules, deleting, age-out, the radio markers and the spot a row stands for.
//
// A new spot first removes its call's entry when some entry already stands at the spot's frequency text,
// then the entry at that text, and goes in before the first entry of a strictly higher frequency. So one
// call may stand at several frequencies until those expire, and one frequency text holds only the newest
// spot. Arrival times are UTC.
#pragma once

#include "core/CallBandMode.h"
#include "core/SpotLine.h"

#include <QString>

#include <vector>

namespace vexta {

struct TBandMapEntry {
    QString Call;
    QString FreqText;  // as the spot wrote it, kHz
    double KHz = 0;
    int Status = 3;        // tracker status
    qint64 ArrivalMs = 0;  // UTC, milliseconds since the epoch
};

class TBandMapList {
public:
    // False (nothing changed) when the spot's frequency text is not a number.
    bool AddSpot(const TCallBandMode& spot, int status, qint64 nowMs);
    // Removes the call's first entry when it stands at freqText; false otherwise.
    bool DeleteSpot(const QString& call, const QString& freqText);
    void Clear() { entries_.clear(); }
    // Removes every entry older than timeoutMs; the number removed.
    int AgeOut(qint64 nowMs, qint64 timeoutMs);

    const std::vector<TBandMapEntry>& Entries() const { return entries_; }
    int Size() const { return int(entries_.size()); }

    // The row a radio at kHz marks: the entry at its frequency, else the one below it (the first row when
    // the radio is below every entry); -1 when every entry is lower or there is none.
    static int MarkerRow(const std::vector<TBandMapEntry>& rows, double kHz);
    // The station a row stands for, to tune and log: the frequency in Hz from the decimal text, sub-band,
    // band (an HF sub-band's band wins) and mode (CW, LSB, USB or RTTY by sub-band). Nothing is filled
    // when freqText is empty.
    static bool SpotOfRow(const QString& call, const QString& freqText, const TSubBandClassifier& subBands,
                          TCallBandMode& spot);

private:
    std::vector<TBandMapEntry> entries_;
};

}  // namespace vexta
