/*
 * Keeps entries_, ordered by place, and byCall_, each call's places in ascending order, changed
 * only together through AddSpot, Erase and Clear, so a call has a hash entry exactly while it has
 * at least one entry. Every change marks the cached rows stale, and Entries rebuilds that cache on
 * its next call. FirstOfCall always yields a call's lowest place. MarkerRow and SpotOfRow are
 * static and work only on the rows and text they are given.
 */
#include "cluster/BandMapList.h"

#include "cluster/SpotText.h"
#include "core/Bands.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vexta {

namespace {

// Sub-band numbers map to CW 1, LSB 5, USB 6 or RTTY 3; any other number, such as 3, 13, 15 or 23,
// gives 0.
int ModeOfSubBand(int sb)
{
    if ((sb >= 1 && sb <= 2) || (sb >= 4 && sb <= 10))
        return 1;  // CW
    if (sb == 11 || sb == 12 || sb == 14)
        return 5;  // LSB
    if (sb >= 16 && sb <= 20)
        return 6;  // USB
    if ((sb >= 21 && sb <= 22) || (sb >= 24 && sb <= 30))
        return 3;  // RTTY
    return 0;
}

}  // namespace

// The front place is the call's lowest frequency, earliest arrival; end when the call has no
// entries.
TBandMapList::TEntries::iterator TBandMapList::FirstOfCall(const QString& call)
{
    const auto places = byCall_.constFind(call);
    return places == byCall_.constEnd() ? entries_.end() : entries_.find(places->front());
}

// The iterator must be valid; the place is found in the call's sorted list by binary search and
// equality tested as neither less, and a list left empty drops the call from the hash.
void TBandMapList::Erase(TEntries::iterator at)
{
    const auto places = byCall_.find(at->second.Call);
    if (places != byCall_.end()) {
        std::vector<TPlace>& list = *places;
        const auto it = std::lower_bound(list.begin(), list.end(), at->first);
        if (it != list.end() && !(at->first < *it))
            list.erase(it);
        if (list.empty())
            byCall_.erase(places);
    }
    entries_.erase(at);
    rowsStale_ = true;
}

bool TBandMapList::AddSpot(const TCallBandMode& spot, int status, qint64 nowMs)
{
    double kHz = 0;
    // Text that does not parse, or parses to infinity or NaN, leaves the list unchanged.
    if (!TryStrToFloat(spot.FreqText, kHz) || !std::isfinite(kHz))
        return false;
    // Entries of one text share one value, so the text can only stand among the entries of that value.
    const auto atText = [&]() {
        // Order 0 is below every arrival, so the search starts at the first entry of exactly that
        // kHz.
        for (auto it = entries_.lower_bound(TPlace{kHz, 0}); it != entries_.end() && it->first.KHz == kHz; ++it)
            if (it->second.FreqText == spot.FreqText)
                return it;
        return entries_.end();
    };
    // The text is searched again after the first erase, as that erase may have removed the very
    // entry found: the same call respotted at the same text leaves nothing for the second erase.
    if (atText() != entries_.end()) {
        const auto ofCall = FirstOfCall(spot.Call);
        if (ofCall != entries_.end())
            Erase(ofCall);
        const auto text = atText();
        if (text != entries_.end())
            Erase(text);
    }
    // After every entry of that frequency: the newest arrival.
    const TPlace place{kHz, nextOrder_++};
    entries_.emplace(place, TBandMapEntry{spot.Call, spot.FreqText, kHz, status, nowMs});
    std::vector<TPlace>& places = byCall_[spot.Call];
    // upper_bound keeps the list ascending; the new Order is the largest, so the place lands after
    // any of the same kHz.
    places.insert(std::upper_bound(places.begin(), places.end(), place), place);
    rowsStale_ = true;
    return true;
}

bool TBandMapList::DeleteSpot(const QString& call, const QString& freqText)
{
    // Only the call's lowest entry is compared, so a matching entry of that call at a higher
    // frequency is not deleted.
    const auto it = FirstOfCall(call);
    if (it == entries_.end() || it->second.FreqText != freqText)
        return false;
    Erase(it);
    return true;
}

void TBandMapList::Clear()
{
    entries_.clear();
    byCall_.clear();
    rows_.clear();
    rowsStale_ = false;
}

int TBandMapList::AgeOut(qint64 nowMs, qint64 timeoutMs)
{
    int removed = 0;
    // next is taken before Erase invalidates it; an entry exactly timeoutMs old stays.
    for (auto it = entries_.begin(); it != entries_.end();) {
        const auto next = std::next(it);
        if (nowMs - it->second.ArrivalMs > timeoutMs) {
            Erase(it);
            ++removed;
        }
        it = next;
    }
    return removed;
}

const std::vector<TBandMapEntry>& TBandMapList::Entries() const
{
    // The map's order, frequency then arrival, gives the rows in ascending frequency.
    if (rowsStale_) {
        rows_.clear();
        rows_.reserve(entries_.size());
        for (const auto& [place, entry] : entries_)
            rows_.push_back(entry);
        rowsStale_ = false;
    }
    return rows_;
}

int TBandMapList::MarkerRow(const std::vector<TBandMapEntry>& rows, double kHz)
{
    // rows must be ascending in kHz, as Entries gives them; with rows at 7000, 7010 and 7020, 7015
    // gives row 1, 7010 row 1, 6990 row 0 and 7030 -1.
    const auto at = std::lower_bound(rows.begin(), rows.end(), kHz,
                                     [](const TBandMapEntry& e, double f) { return e.KHz < f; });
    if (at == rows.end())
        return -1;
    const int row = int(at - rows.begin());
    if (at->KHz == kHz || row == 0)
        return row;
    return row - 1;
}

bool TBandMapList::SpotOfRow(const QString& call, const QString& freqText, const TSubBandClassifier& subBands,
                             TCallBandMode& spot)
{
    if (freqText.isEmpty())
        return false;
    double kHz = 0;
    TryStrToFloat(freqText, kHz);
    // A number past the 32-bit kHz of the spot (a peer's 3e9, 1e20 or nan) is no frequency to tune to.
    if (!(kHz >= double(INT32_MIN) && kHz <= double(INT32_MAX)))
        return false;
    spot = TCallBandMode();
    spot.Call = call;
    spot.FreqText = freqText;
    spot.FreqHz = SpotFreqHz(freqText);
    // The cast drops the fraction: 14025.7 gives 14025.
    spot.FreqKHz = int32_t(kHz);
    // An empty classifier leaves sub-band 0, so the band comes from the frequency and the mode is
    // 0.
    spot.SubBand = subBands ? subBands(spot.FreqKHz) : 0;
    spot.Band = KHzToBandCode(kHz);
    if (const int hfBand = SubBandToBandCode(spot.SubBand))
        spot.Band = hfBand;
    spot.Mode = ModeOfSubBand(spot.SubBand);
    return true;
}

}  // namespace vexta
