// The band score table of a contest log: four groups (CW, SSB, digital, all modes) of 18 rows by
// ContestBandIndex, each row the QSOs, multipliers, zones and points of that band. The log fills QSOs,
// multipliers and points; zones stay 0 (modules that show zones count them themselves).
#pragma once

#include <array>
#include <cstdint>

namespace vexta {

struct TContestConfig;
class TContestLogIndex;
class TMults;

struct TBandScore {
    std::int32_t Qsos = 0;
    std::int32_t Mults = 0;
    std::int32_t Zones = 0;
    std::int32_t Points = 0;
    bool operator==(const TBandScore&) const = default;
};

using TBandScoreRows = std::array<TBandScore, 18>;

class TContestScoreTable {
public:
    // Recounts every group from the index: each row with whole-number points and a band and mode
    // counts one QSO and its points; the multipliers are the multiplier book's counts per slot.
    void Compute(const TContestLogIndex& index, const TContestConfig& config, const TMults& mults);
    void Clear();
    // Group 1 CW, 2 SSB, 3 or 11 digital, any other value all modes.
    const TBandScoreRows& GetBandTotals(int group) const;

private:
    std::array<TBandScoreRows, 4> groups_{};  // CW, SSB, digital, all modes
};

}  // namespace vexta
