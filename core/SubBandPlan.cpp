/*
 * Holds the names of the 52 sub-band limit fields and classifies a frequency in kHz into a
 * SubBandCode by those limits. FieldNames and FieldIndex map between field positions and names.
 * FreqToSubBand reads the plan's Limits by fixed offsets into that same order.
 */
#include "core/SubBandPlan.h"

#include "core/Bands.h"

namespace vexta {

// Built once, on the first call, as a function-local static.
const std::array<const char*, TSubBandPlan::FieldCount>& TSubBandPlan::FieldNames()
{
    static const std::array<const char*, FieldCount> names = {
        "CW160Start", "CW80Start", "CW40Start", "CW30Start", "CW20Start", "CW17Start", "CW15Start",
        "CW12Start", "CW10Start",
        "CW160End", "CW80End", "CW40End", "CW30End", "CW20End", "CW17End", "CW15End", "CW12End", "CW10End",
        "SSB160Start", "SSB80Start", "SSB40Start", "SSB20Start", "SSB17Start", "SSB15Start", "SSB12Start",
        "SSB10Start",
        "SSB160End", "SSB80End", "SSB40End", "SSB20End", "SSB17End", "SSB15End", "SSB12End", "SSB10End",
        "RTTY160Start", "RTTY80Start", "RTTY40Start", "RTTY30Start", "RTTY20Start", "RTTY17Start",
        "RTTY15Start", "RTTY12Start", "RTTY10Start",
        "RTTY160End", "RTTY80End", "RTTY40End", "RTTY30End", "RTTY20End", "RTTY17End", "RTTY15End",
        "RTTY12End", "RTTY10End",
    };
    return names;
}

// Linear search that ignores case; for example, "cw20start" gives 4.
int TSubBandPlan::FieldIndex(const QString& name)
{
    const auto& names = FieldNames();
    for (int i = 0; i < FieldCount; ++i)
        if (name.compare(QLatin1String(names[size_t(i)]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// Band positions 0..8 for 160, 80, 40, 30, 20, 17, 15, 12, 10 m; SSB has no 30 m segment.
constexpr int CwStart = 0, CwEnd = 9, SsbStart = 18, SsbEnd = 26, RttyStart = 34, RttyEnd = 43;

// SSB fields skip 30 m, so the bands after it shift down one: 20 m (band 4) uses slot 3, which is
// fields 21 and 29.
int SsbSlot(int band)
{
    return band < 3 ? band : band - 1;  // -1 for 30 m is never asked
}

}  // namespace

SubBandCode FreqToSubBand(const TSubBandPlan& plan, int kHz)
{
    const auto& l = plan.Limits;
    // Both ends are inclusive. Only a segment with both limits 0 is off, so start 0 with end 2000
    // matches 0..2000.
    auto hit = [&](int startIndex, int endIndex) {
        const int start = l[size_t(startIndex)], end = l[size_t(endIndex)];
        if (start == 0 && end == 0)
            return false;
        return start <= kHz && kHz <= end;
    };
    // Codes of the nine bands: CW = band code 1..10 without 3, SSB = +10, RTTY = +20.
    static constexpr int cwCodes[9] = {1, 2, 4, 5, 6, 7, 8, 9, 10};
    SubBandCode result = 0;
    for (int band = 0; band < 9; ++band) {
        // Checked on the 40 m pass, after 160 and 80 m; the break keeps later bands from
        // overwriting the 60 m code.
        if (band == 2 && 5324 < kHz && kHz <= 5425) {
            result = 13;
            break;
        }
        if (hit(CwStart + band, CwEnd + band))
            result = SubBandCode(cwCodes[band]);
        if (band != 3 && hit(SsbStart + SsbSlot(band), SsbEnd + SsbSlot(band)))
            result = SubBandCode(cwCodes[band] + 10);
        if (hit(RttyStart + band, RttyEnd + band))
            result = SubBandCode(cwCodes[band] + 20);
    }
    // Band codes 13..18 override any table hit; for example, 13 becomes 31.
    const int bandCode = KHzToBandCode(double(kHz));
    if (bandCode >= 13 && bandCode <= 18)
        return SubBandCode(bandCode + 18);
    return result;
}

}  // namespace vexta
