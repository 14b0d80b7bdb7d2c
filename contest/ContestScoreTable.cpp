#include "contest/ContestScoreTable.h"

#include "contest/ContestConfig.h"
#include "contest/ContestLogIndex.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"

#include <vector>

namespace vexta {

namespace {

constexpr int kAllModes = 3;
constexpr int kScoreUnknown = -2, kScoreNone = -1;  // a cached text not worked out yet; no points

// Points of an index entry when they are a whole number (a voided row's "-1" is not).
bool WholePoints(const QString& text, int& points)
{
    if (!IsInteger(text))
        return false;
    points = StrToIntOrZero(text);
    return true;
}

}  // namespace

void TContestScoreTable::Clear()
{
    groups_ = {};
}

void TContestScoreTable::Compute(const TContestLogIndex& index, const TContestConfig& config, const TMults& mults)
{
    Clear();
    const bool singleBand = config.IsSingleBand();
    // What a row's band, mode and points texts come to, worked out once per pooled text.
    std::vector<int> slotOf, groupOf, pointsOf;
    auto cached = [&index](std::vector<int>& cache, int id, auto compute) {
        if (size_t(id) >= cache.size())
            cache.resize(size_t(id) + 1, kScoreUnknown);
        int& value = cache[size_t(id)];
        if (value == kScoreUnknown)
            value = compute(index.PooledText(id));
        return value;
    };
    for (int row = 0; row < index.Count(); ++row) {
        const int bandId = index.TextId(ikBands, row);
        const int modeId = index.TextId(ikModes, row);
        if (bandId == index.BlankId() || modeId == index.BlankId())
            continue;
        const int points = cached(pointsOf, index.TextId(ikPoints, row), [](const QString& text) {
            int p = 0;
            return WholePoints(text, p) ? p : kScoreNone;
        });
        if (points == kScoreNone)
            continue;
        const int slot = singleBand ? 17 : cached(slotOf, bandId, [](const QString& band) {
            return BandCodeToContestIndex(BandTextToCode(band));
        });
        const int group = cached(groupOf, modeId, [&config](const QString& mode) {
            const int g = config.ContestMode == 0 ? ModeTextToCode(mode) : 4;
            return config.RttyAsCw && g == mdRTTY ? int(mdCW) : g;
        });
        auto add = [&](int g) {
            TBandScore& score = groups_[size_t(g)][size_t(slot)];
            ++score.Qsos;
            score.Points += points;
        };
        add(kAllModes);
        if (group >= 1 && group <= 3)
            add(group - 1);
    }
    for (int slot = 0; slot < 18; ++slot) {
        for (int g = 0; g < 3; ++g)
            groups_[size_t(g)][size_t(slot)].Mults = mults.CountMults(slot, g + 1);
        groups_[kAllModes][size_t(slot)].Mults = mults.CountMults(slot, 4);
    }
}

const TBandScoreRows& TContestScoreTable::GetBandTotals(int group) const
{
    switch (group) {
    case 1: return groups_[0];
    case 2: return groups_[1];
    case 3:
    case 11: return groups_[2];
    default: return groups_[kAllModes];
    }
}

}  // namespace vexta
