#include "contest/ContestScoreTable.h"

#include "contest/ContestConfig.h"
#include "contest/ContestLogIndex.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"

namespace vexta {

namespace {

constexpr int kAllModes = 3;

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
    const auto& lists = index.Lists();
    const bool singleBand = config.IsSingleBand();
    for (int row = 0; row < index.Count(); ++row) {
        int points = 0;
        const QString& band = lists[ikBands][row];
        const QString& mode = lists[ikModes][row];
        if (!WholePoints(lists[ikPoints][row], points) || band == IndexBlank || mode == IndexBlank)
            continue;
        const int slot = singleBand ? 17 : BandCodeToContestIndex(BandTextToCode(band));
        int group = config.ContestMode == 0 ? ModeTextToCode(mode) : 4;
        if (config.RttyAsCw && group == mdRTTY)
            group = mdCW;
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
