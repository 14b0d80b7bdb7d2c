// The 52 segment limits of a sub-band table and the classification of a frequency by them.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace vexta {

// SubBandCode: 1..10 CW, 11..20 SSB, 21..30 RTTY of 160..10 m (3, 15 and 23 never produced), 13 the
// 60 m band, 31..36 6 m .. 23 cm, 0 nothing matched.
using SubBandCode = std::uint8_t;

struct TSubBandPlan {
    static constexpr int FieldCount = 52;
    // Field names in table order: CW starts, CW ends, SSB starts, SSB ends (no 30 m), RTTY starts, RTTY ends.
    static const std::array<const char*, FieldCount>& FieldNames();
    static int FieldIndex(const QString& name);  // -1 when not a field name (case-insensitive)

    std::array<int, FieldCount> Limits{};  // kHz, in field order; Start = End = 0 disables a segment

    bool operator==(const TSubBandPlan&) const = default;
};

// The classification: segments tested in band order, CW, SSB, RTTY within a band, a later hit
// overwriting an earlier one; a disabled segment never matches; 5324 < kHz <= 5425 is the 60 m code
// whatever the table says; 6 m and up by the band table.
SubBandCode FreqToSubBand(const TSubBandPlan& plan, int kHz);

}  // namespace vexta
