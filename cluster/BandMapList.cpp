#include "cluster/BandMapList.h"

#include "cluster/SpotText.h"
#include "core/Bands.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <cmath>

namespace vexta {

namespace {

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

bool TBandMapList::AddSpot(const TCallBandMode& spot, int status, qint64 nowMs)
{
    double kHz = 0;
    if (!TryStrToFloat(spot.FreqText, kHz) || !std::isfinite(kHz))
        return false;
    const auto sameText = [&](const TBandMapEntry& e) { return e.FreqText == spot.FreqText; };
    // Entries of one text share one value, so the text can only stand among the entries of that value.
    const auto [from, to] = std::equal_range(entries_.begin(), entries_.end(), TBandMapEntry{{}, {}, kHz},
                                             [](const TBandMapEntry& a, const TBandMapEntry& b) { return a.KHz < b.KHz; });
    if (std::any_of(from, to, sameText)) {
        auto ofCall = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.Call == spot.Call; });
        if (ofCall != entries_.end())
            entries_.erase(ofCall);
        auto atText = std::find_if(entries_.begin(), entries_.end(), sameText);
        if (atText != entries_.end())
            entries_.erase(atText);
    }
    const auto above = std::upper_bound(entries_.begin(), entries_.end(), kHz,
                                        [](double f, const TBandMapEntry& e) { return f < e.KHz; });
    entries_.insert(above, TBandMapEntry{spot.Call, spot.FreqText, kHz, status, nowMs});
    return true;
}

bool TBandMapList::DeleteSpot(const QString& call, const QString& freqText)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](auto& e) { return e.Call == call; });
    if (it == entries_.end() || it->FreqText != freqText)
        return false;
    entries_.erase(it);
    return true;
}

int TBandMapList::AgeOut(qint64 nowMs, qint64 timeoutMs)
{
    const auto old = std::remove_if(entries_.begin(), entries_.end(),
                                    [&](const TBandMapEntry& e) { return nowMs - e.ArrivalMs > timeoutMs; });
    const int removed = int(entries_.end() - old);
    entries_.erase(old, entries_.end());
    return removed;
}

int TBandMapList::MarkerRow(const std::vector<TBandMapEntry>& rows, double kHz)
{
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
    spot = TCallBandMode();
    spot.Call = call;
    spot.FreqText = freqText;
    spot.FreqHz = SpotFreqHz(freqText);
    spot.FreqKHz = int32_t(kHz);
    spot.SubBand = subBands ? subBands(spot.FreqKHz) : 0;
    spot.Band = KHzToBandCode(kHz);
    if (const int hfBand = SubBandToBandCode(spot.SubBand))
        spot.Band = hfBand;
    spot.Mode = ModeOfSubBand(spot.SubBand);
    return true;
}

}  // namespace vexta
