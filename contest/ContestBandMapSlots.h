// The contest band map's spots without a screen: one slot per contest band (ContestBandIndex 0..12,
// 160 m to 2304 MHz), each in ascending frequency, with the filing rules, what a logged QSO changes,
// the age-out, the rows a view choice shows and the radio markers.
//
// A spot first removes the slot's spot of the same call, then the one at the same frequency text, and
// goes in before the first spot of a strictly higher frequency. Times are UTC milliseconds.
#pragma once

#include "core/CallBandMode.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace vexta {

struct TContestData;

struct TContestMapSpot {
    QString Call;
    QString FreqText;  // kHz as the spot wrote it
    double KHz = 0;
    char Status = '4';  // '0' new multiplier, '1' new station, '2' worked, '3' / '4' not classified
    qint64 AddedMs = 0;
};

// Which slots a band map shows.
enum TBandMapView : int {
    bvRadio1 = 0,
    bvRadio2 = 1,
    bvBothRadios = 2,
    bvCurrentRadio = 3,
    bvAllBands = 4,
    bv160Only = 5,  // .. 10: 160, 80, 40, 20, 15, 10 m
    bv10Only = 10,
    bvNone = -1,
};

class TContestBandMapSlots {
public:
    static constexpr int SlotCount = 13;

    // The status character of a caller's code: 1 '0', 2 '1', 3 '3', 5 and 6 '2', any other '4'.
    static char StatusChar(int kind);

    // False (nothing filed) for a slot outside 0..12 or a frequency text that is not a number.
    bool AddSpot(const TCallBandMode& spot, int kind, int slot, qint64 nowMs);
    // After a saved QSO: in the QSO's band, spots of its multiplier's country stop being new multipliers
    // and its call becomes worked (or goes, with deleteAsWorked); with addOwn the QSO itself is filed
    // (status 6) when its frequency is a number. countryOf gives the country of a spot's call. True when
    // anything changed.
    bool QsoLogged(const TContestData& qso, const std::function<QString(const QString&)>& countryOf,
                   bool deleteAsWorked, bool addOwn, qint64 nowMs);
    // In every slot, the spot of that call at exactly that frequency text; true when one went.
    bool DeleteSpot(const QString& call, const QString& freqText);
    void Clear();
    // Removes every spot older than timeoutMs; the number removed.
    int AgeOut(qint64 nowMs, qint64 timeoutMs);

    const std::vector<TContestMapSpot>& Slot(int slot) const { return slots_[size_t(slot)]; }
    int Size() const;

    // The rows of a view: the spots of the chosen slots in slot order, as pointers into the slots (valid
    // until the next change). radio1Slot, radio2Slot and currentSlot are the slots of the radios' bands
    // (-1 unknown).
    using TRows = std::vector<const TContestMapSpot*>;
    void Display(int view, int radio1Slot, int radio2Slot, int currentSlot, TRows& rows) const;
    // The row a radio at kHz marks in rows: the one at its frequency, else the one above the first higher
    // frequency (row 0 when that is the first), the last row when every row is lower; -1 without rows.
    static int MarkerRow(const TRows& rows, double kHz);
    // Whether a radio's marker shows in a view: its frequency's slot must be the one the view shows
    // for it. radio is 1 or 2.
    static bool MarkerShown(int view, int radio, double kHz, int radioSlot, int currentSlot);

private:
    std::array<std::vector<TContestMapSpot>, SlotCount> slots_;
};

}  // namespace vexta
