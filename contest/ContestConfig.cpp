#include "contest/ContestConfig.h"

#include "core/Bands.h"
#include "core/Modes.h"

#include <utility>

namespace vexta {

TContestConfig::TContestConfig()
{
    for (int band : {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m})
        BandSet.set(size_t(band));
    ModeSet.set(0);
    LogNameModes.set(0);
    Score.ColTitles[0] = "Qso";
    Score.ColTitles[1] = "Mults";
    Score.ColTitles[2] = "Points";
    const char* rows[] = {"160", "80", "40", "20", "15", "10", "Total"};
    for (size_t i = 0; i < std::size(rows); ++i)
        Score.RowTitles[i] = rows[i];
    Score.Widths[0] = 45;
    Score.Widths[1] = 40;
    Score.Widths[2] = 40;
    Score.Widths[3] = 45;
}

void ResetContestConfig(TContestConfig& config)
{
    TContestConfig fresh;
    fresh.ContestId = config.ContestId;
    fresh.RoverAllowed = config.RoverAllowed;
    fresh.HqFieldId = config.HqFieldId;
    fresh.LastSentCw = std::move(config.LastSentCw);
    fresh.LastSentPhone = std::move(config.LastSentPhone);
    fresh.ContestBands = std::move(config.ContestBands);
    fresh.ContestModes = std::move(config.ContestModes);
    config = std::move(fresh);
}

namespace {

struct TBandText {
    int code;
    const char* text;
};
// Band order of the contest tables. 902 MHz has its text too: a contest on it (the VHF contests) must be
// able to log it.
constexpr TBandText kContestBandTexts[] = {
    {bc160m, "160"}, {bc80m, "80"},   {bc40m, "40"},     {bc20m, "20"},     {bc15m, "15"},
    {bc10m, "10"},   {bc6m, "50"},    {bc2m, "144"},     {bc222, "222"},    {bc432, "432"},
    {bc902, "902"},  {bc1296, "1296"}, {bc2304, "2304"}, {bc3456, "3456"}, {bc5760, "5760"}, {bc10G, "10G"},
    {bc24G, "24G"},
};

}  // namespace

bool TContestConfig::OffersBandChoice() const
{
    int offered = 0;
    for (const TBandText& band : kContestBandTexts)
        offered += BandSet.test(size_t(band.code)) ? 1 : 0;
    return offered >= 2;
}

void RebuildContestLists(TContestConfig& config)
{
    config.ContestBands.clear();
    for (const TBandText& band : kContestBandTexts)
        if (config.BandSet.test(size_t(band.code)))
            config.ContestBands << QString::fromLatin1(band.text);
    config.ContestModes.clear();
    if (config.ModeSet.test(mdCW))
        config.ContestModes << QStringLiteral("CW");
    if (config.ModeSet.test(mdSSB))
        config.ContestModes << QStringLiteral("SSB");
    if (config.ModeSet.test(11))
        config.ContestModes << QStringLiteral("DIG");
}

}  // namespace vexta
