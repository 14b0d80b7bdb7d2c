// The spots of the general band map in ascending frequency order, without a screen: adding with the
// replacement rules, deleting, age-out, the radio markers and the spot a row stands for.
//
// A new spot first removes its call's entry when some entry already stands at the spot's frequency text,
// then the entry at that text, and goes in before the first entry of a strictly higher frequency. So one
// call may stand at several frequencies until those expire, and one frequency text holds only the newest
// spot. Arrival times are UTC.
//
// A map may hold tens of thousands of spots: the entries stand in an ordered tree (by frequency, then
// arrival), each call's entries are found through a hash, so adding or deleting a spot costs the same
// at any size; the rows in order are made for the grid when it asks for them.
#pragma once

#include "core/CallBandMode.h"
#include "core/SpotLine.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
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
    void Clear();
    // Removes every entry older than timeoutMs; the number removed.
    int AgeOut(qint64 nowMs, qint64 timeoutMs);

    // The entries in ascending frequency order (valid until the list changes).
    const std::vector<TBandMapEntry>& Entries() const;
    int Size() const { return int(entries_.size()); }

    // The row a radio at kHz marks: the entry at its frequency, else the one below it (the first row when
    // the radio is below every entry); -1 when every entry is lower or there is none.
    static int MarkerRow(const std::vector<TBandMapEntry>& rows, double kHz);
    // The station a row stands for, to tune and log: the frequency in Hz from the decimal text, sub-band,
    // band (an HF sub-band's band wins) and mode (CW, LSB, USB or RTTY by sub-band). Nothing is filled
    // when freqText is empty or a number past 32-bit kHz.
    static bool SpotOfRow(const QString& call, const QString& freqText, const TSubBandClassifier& subBands,
                          TCallBandMode& spot);

private:
    // An entry's place: its frequency, then its arrival among the entries of that frequency.
    struct TPlace {
        double KHz;
        std::uint64_t Order;
        bool operator<(const TPlace& other) const
        {
            return KHz < other.KHz || (KHz == other.KHz && Order < other.Order);
        }
    };
    using TEntries = std::map<TPlace, TBandMapEntry>;

    TEntries::iterator FirstOfCall(const QString& call);
    void Erase(TEntries::iterator at);

    TEntries entries_;
    // Each call's places, ascending.
    QHash<QString, std::vector<TPlace>> byCall_;
    std::uint64_t nextOrder_ = 0;
    mutable std::vector<TBandMapEntry> rows_;
    mutable bool rowsStale_ = false;
};

}  // namespace vexta
