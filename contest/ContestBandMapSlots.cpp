#include "contest/ContestBandMapSlots.h"

#include "contest/ContestData.h"
#include "core/Bands.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>

namespace vexta {

namespace {

bool SlotInRange(int slot) { return slot >= 0 && slot < TContestBandMapSlots::SlotCount; }

bool ParseKHz(const QString& text, double& kHz)
{
    return TryStrToFloat(text, kHz) && std::isfinite(kHz);
}

void Insert(std::vector<TContestMapSpot>& slot, TContestMapSpot spot)
{
    const auto above = std::upper_bound(slot.begin(), slot.end(), spot.KHz,
                                        [](double f, const TContestMapSpot& e) { return f < e.KHz; });
    slot.insert(above, std::move(spot));
}

int SlotOfKHz(double kHz) { return BandCodeToContestIndex(KHzToBandCode(kHz)); }

}  // namespace

char TContestBandMapSlots::StatusChar(int kind)
{
    switch (kind) {
    case 1: return '0';
    case 2: return '1';
    case 3: return '3';
    case 5: case 6: return '2';
    default: return '4';
    }
}

bool TContestBandMapSlots::AddSpot(const TCallBandMode& spot, int kind, int slot, qint64 nowMs)
{
    double kHz = 0;
    if (!SlotInRange(slot) || !ParseKHz(spot.FreqText, kHz))
        return false;
    std::vector<TContestMapSpot>& spots = slots_[size_t(slot)];
    auto ofCall = std::find_if(spots.begin(), spots.end(), [&](const auto& e) { return e.Call == spot.Call; });
    if (ofCall != spots.end())
        spots.erase(ofCall);
    // Spots of one text share one value: the text can only stand among the spots of that value.
    const auto [from, to] = std::equal_range(spots.begin(), spots.end(), TContestMapSpot{{}, {}, kHz},
                                             [](const auto& a, const auto& b) { return a.KHz < b.KHz; });
    auto atText = std::find_if(from, to, [&](const auto& e) { return e.FreqText == spot.FreqText; });
    if (atText != to)
        spots.erase(atText);
    Insert(spots, TContestMapSpot{spot.Call, spot.FreqText, kHz, StatusChar(kind), nowMs});
    return true;
}

bool TContestBandMapSlots::QsoLogged(const TContestData& qso, const std::function<QString(const QString&)>& countryOf,
                                     bool deleteAsWorked, bool addOwn, qint64 nowMs)
{
    const int slot = BandCodeToContestIndex(qso.Band);
    if (!SlotInRange(slot))
        return false;
    bool changed = false;
    std::vector<TContestMapSpot>& spots = slots_[size_t(slot)];
    for (auto it = spots.begin(); it != spots.end();) {
        // Only a new multiplier can change with the country: the others are not looked up.
        if (it->Status == '0' && !qso.Multiplier1.isEmpty() && countryOf && countryOf(it->Call) == qso.Multiplier1) {
            it->Status = '1';
            changed = true;
        }
        if (it->Call == qso.Call) {
            changed = true;
            if (deleteAsWorked) {
                it = spots.erase(it);
                continue;
            }
            it->Status = '2';
        }
        ++it;
    }
    double kHz = 0;
    if (addOwn && IsDecimal(qso.Frequency.trimmed()) && ParseKHz(qso.Frequency.trimmed(), kHz)) {
        TCallBandMode own;
        own.Call = qso.Call;
        own.FreqText = qso.Frequency.trimmed();
        changed = AddSpot(own, 6, slot, nowMs) || changed;
    }
    return changed;
}

bool TContestBandMapSlots::DeleteSpot(const QString& call, const QString& freqText)
{
    bool removed = false;
    for (std::vector<TContestMapSpot>& spots : slots_) {
        const auto end = std::remove_if(spots.begin(), spots.end(),
                                        [&](const auto& e) { return e.Call == call && e.FreqText == freqText; });
        removed = removed || end != spots.end();
        spots.erase(end, spots.end());
    }
    return removed;
}

void TContestBandMapSlots::Clear()
{
    for (std::vector<TContestMapSpot>& spots : slots_)
        spots.clear();
}

int TContestBandMapSlots::AgeOut(qint64 nowMs, qint64 timeoutMs)
{
    int removed = 0;
    for (std::vector<TContestMapSpot>& spots : slots_) {
        const auto end = std::remove_if(spots.begin(), spots.end(),
                                        [&](const auto& e) { return nowMs - e.AddedMs > timeoutMs; });
        removed += int(spots.end() - end);
        spots.erase(end, spots.end());
    }
    return removed;
}

int TContestBandMapSlots::Size() const
{
    int n = 0;
    for (const auto& spots : slots_)
        n += int(spots.size());
    return n;
}

void TContestBandMapSlots::Display(int view, int radio1Slot, int radio2Slot, int currentSlot, TRows& rows) const
{
    rows.clear();
    auto add = [&](int slot) {
        if (SlotInRange(slot))
            for (const TContestMapSpot& spot : slots_[size_t(slot)])
                rows.push_back(&spot);
    };
    switch (view) {
    case bvRadio1: add(radio1Slot); break;
    case bvRadio2: add(radio2Slot); break;
    case bvBothRadios:
        // The lower slot first; one band for both radios shows once.
        add(std::min(radio1Slot, radio2Slot));
        if (radio1Slot != radio2Slot)
            add(std::max(radio1Slot, radio2Slot));
        break;
    case bvCurrentRadio: add(currentSlot); break;
    case bvAllBands:
        for (int slot = 0; slot < SlotCount; ++slot)
            add(slot);
        break;
    default:
        if (view >= bv160Only && view <= bv10Only)
            add(view - bv160Only);
        break;
    }
}

int TContestBandMapSlots::MarkerRow(const TRows& rows, double kHz)
{
    if (rows.empty())
        return -1;
    const auto at = std::lower_bound(rows.begin(), rows.end(), kHz,
                                     [](const TContestMapSpot* e, double f) { return e->KHz < f; });
    if (at == rows.end())
        return int(rows.size()) - 1;
    const int row = int(at - rows.begin());
    if ((*at)->KHz == kHz || row == 0)
        return row;
    return row - 1;
}

bool TContestBandMapSlots::MarkerShown(int view, int radio, double kHz, int radioSlot, int currentSlot)
{
    const int slot = SlotOfKHz(kHz);
    if (kHz <= 0 || !SlotInRange(slot))
        return false;
    switch (view) {
    case bvRadio1: return radio == 1 && slot == radioSlot;
    case bvRadio2: return radio == 2 && slot == radioSlot;
    case bvBothRadios: return slot == radioSlot;
    case bvCurrentRadio: return slot == currentSlot;
    case bvAllBands: return true;
    default:
        // A single band shows the markers of the radios tuned inside it.
        return view >= bv160Only && view <= bv10Only && slot == view - bv160Only;
    }
}

}  // namespace vexta
