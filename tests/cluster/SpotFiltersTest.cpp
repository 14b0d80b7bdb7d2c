#include "cluster/SpotFilters.h"

#include "core/Bands.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace vexta;

namespace {

TCallBandMode Spot(int band, int mode)
{
    TCallBandMode s;
    s.Band = band;
    s.Mode = mode;
    return s;
}

}  // namespace

TEST(SpotFilters, TheSourceIsTheTrailingRunOfUpperCaseLettersDigitsAndSlashes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"DX de K1TTT:     14025.0  DL1ABC       599             1200Z GB7MBC", "GB7MBC"},
        {"DX de K1TTT:     14025.0  DL1ABC                       1200Z", "1200Z"},
        {"...  W1AW/QRP", "W1AW/QRP"},
        {"... K1TTT-2", "2"},
        {"... ends in a blank ", ""},
        {"... lower k1ttt", ""},
        {"ABC", "ABC"},
        {"", ""},
    };
    for (const auto& [line, token] : cases)
        EXPECT_EQ(TSpotFilters::SourceToken(line), token) << line;
}

TEST(SpotFilters, SourceFilterPassesListedNodesOnlyWhileItIsOn)
{
    TSpotFilters f;
    const QString fromMbc = "DX de K1TTT:  14025.0  DL1ABC  1200Z GB7MBC";
    const QString blankEnd = "DX de K1TTT:  14025.0  DL1ABC  1200Z ";
    EXPECT_TRUE(f.PassesSourceFilter(fromMbc));  // off

    TSpotFilterSettings s;
    s.UseFilters = true;
    f.SetSettings(s);
    EXPECT_FALSE(f.PassesSourceFilter(fromMbc));  // on with an empty list: nothing passes
    f.SetSourceList({"gb7mbc", "K1TTT"});
    EXPECT_TRUE(f.PassesSourceFilter(fromMbc));  // letter case ignored
    EXPECT_FALSE(f.PassesSourceFilter(blankEnd));
    f.SetSourceList({"GB7MBC", ""});
    EXPECT_TRUE(f.PassesSourceFilter(blankEnd));  // an empty token needs an empty line
}

TEST(SpotFilters, BandButtonsAndModeClassesDecideWhenShowAllIsOff)
{
    TSpotFilterSettings s;
    s.ShowAll = false;
    s.ShowBand[size_t(TSpotFilters::BandButton(bc20m))] = false;
    s.ShowBand[kFilterBandCount - 1] = false;  // "1296 and up"
    s.ShowSSB = false;
    TSpotFilters f;
    f.SetSettings(s);
    struct Case {
        int band, mode;
        bool passes;
    };
    const Case cases[] = {
        {bc20m, 1, false}, {bc40m, 1, true},  {bc40m, 2, false}, {bc40m, 3, true},
        {bc40m, 0, true},  {bc40m, 6, true},  // no mode class: the band alone decides
        {bcNone, 1, false},                    // a 60 m spot with band 0 falls under "1296 and up"
        {bc1296, 1, false}, {bcSwl, 1, false}, {bc902, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.PassesBandModeFilter(Spot(c.band, c.mode)), c.passes) << c.band << " " << c.mode;
    s.ShowAll = true;
    f.SetSettings(s);
    EXPECT_TRUE(f.PassesBandModeFilter(Spot(bc20m, 2)));
}

TEST(SpotFilters, CountryAndCallListsPassEverythingWhenOffOrEmpty)
{
    TSpotFilters f;
    TSpotFilterSettings s;
    s.CountryFilter = true;
    s.CallFilter = true;
    f.SetSettings(s);
    EXPECT_TRUE(f.PassesCountryFilter("Japan"));
    EXPECT_TRUE(f.PassesCallFilter("JA1XYZ"));
    f.SetCountryList({"Japan", "fed. rep. of germany"});
    f.SetCallList({"k1abc"});
    EXPECT_TRUE(f.PassesCountryFilter("JAPAN"));
    EXPECT_TRUE(f.PassesCountryFilter("Fed. Rep. of Germany"));
    EXPECT_FALSE(f.PassesCountryFilter("Spain"));
    EXPECT_TRUE(f.PassesCallFilter("K1ABC"));
    EXPECT_FALSE(f.PassesCallFilter("K1ABC/P"));  // whole calls only
    EXPECT_EQ(f.CountryList(), (QStringList{"fed. rep. of germany", "Japan"}));  // kept sorted
    s.CountryFilter = s.CallFilter = false;
    f.SetSettings(s);
    EXPECT_TRUE(f.PassesCountryFilter("Spain"));
    EXPECT_TRUE(f.PassesCallFilter("W1AW"));
}

TEST(SpotFilters, StatusChoiceHoldsBackWhatIsAlreadyWorkedOrConfirmed)
{
    const int statuses[] = {3, 7, 8, 11, 12, 13};
    const std::pair<int, std::vector<bool>> cases[] = {
        {0, {true, true, true, true, true, true}},
        {1, {false, true, false, false, false, false}},
        {2, {false, true, true, false, false, false}},
        {-1, {false, false, false, false, false, false}},  // no choice made
    };
    for (const auto& [choice, passes] : cases) {
        TSpotFilters f;
        TSpotFilterSettings s;
        s.ShowStatus = choice;
        f.SetSettings(s);
        for (size_t i = 0; i < std::size(statuses); ++i)
            EXPECT_EQ(f.PassesStatusFilter(statuses[i]), passes[i]) << choice << " " << statuses[i];
    }
}

TEST(SpotFilters, SettingsAndListsSurviveASaveAndAnUnreadableListIsReportedAndLeftEmpty)
{
    TSpotFilters saved;
    TSpotFilterSettings s;
    s.UseFilters = true;
    s.ShowAll = false;
    s.ShowBand[3] = false;
    s.ShowDIG = false;
    s.CountryFilter = true;
    s.ShowStatus = 2;
    saved.SetSettings(s);
    saved.SetSourceList({"GB7MBC", "", "K1TTT"});
    saved.SetCountryList({"Japan"});
    saved.SetCallList({"K1ABC", "DL1ABC"});
    EXPECT_TRUE(saved.Save().isEmpty());

    TSpotFilters loaded;
    EXPECT_TRUE(loaded.Load().isEmpty());
    EXPECT_EQ(loaded.Settings(), s);
    EXPECT_EQ(loaded.SourceList(), (QStringList{"GB7MBC", "", "K1TTT"}));
    EXPECT_EQ(loaded.CountryList(), QStringList{"Japan"});
    EXPECT_EQ(loaded.CallList(), (QStringList{"K1ABC", "DL1ABC"}));

    // A folder in place of a list file: it exists but cannot be read, and cannot be replaced.
    QFile::remove(ResolveInProgramDir("CountryFilter.lst"));
    ASSERT_TRUE(QDir(ProgramDir()).mkdir("CountryFilter.lst"));
    TSpotFilters broken;
    EXPECT_EQ(broken.Load(), QStringList{"Error loading Country Filter list"});
    EXPECT_TRUE(broken.CountryList().isEmpty());
    EXPECT_EQ(broken.CallList().size(), 2);
    broken.SetCallList({"W1AW"});
    EXPECT_EQ(broken.Save(), QStringList{"Error saving Country Filter list"});
    TSpotFilters after;
    after.Load();
    EXPECT_EQ(after.CallList(), QStringList{"W1AW"});  // the other lists were still written
}
