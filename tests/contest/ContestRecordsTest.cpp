// The contest configuration's defaults and the small checks every contest module uses.
#include "contest/ContestChecks.h"
#include "contest/ContestConfig.h"
#include "contest/ContestData.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

TEST(ContestConfig, ResetGivesTheDefaultsAndKeepsWhatLivesAcrossContests)
{
    TContestConfig config;
    config.UseStates = true;
    config.UseSections = true;
    config.BandSet.reset();
    config.BandSet.set(bc2m);
    config.ModeSet.set(mdCW);
    config.Entry.Titles[0] = "Zone";
    config.Entry.Widths[2] = 80;
    config.OffTimeMinutes = 60;
    config.Score.RowTitles[9] = "x";
    config.ContestId = 9;
    config.RoverAllowed = true;
    config.HqFieldId = 21;
    config.LastSentCw = "579";
    config.LastSentPhone = "57";
    config.ContestBands = {"20"};

    ResetContestConfig(config);

    EXPECT_FALSE(config.UseStates);
    EXPECT_FALSE(config.UseSections);
    TBandSet hf;
    for (int band : {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m})
        hf.set(size_t(band));
    EXPECT_EQ(config.BandSet, hf);
    EXPECT_EQ(config.ModeSet, TModeSet().set(0)) << "only 0: no mode box";
    EXPECT_EQ(config.LogNameModes, TModeSet().set(0));
    EXPECT_TRUE(config.Entry.Titles[0].isEmpty());
    EXPECT_EQ(config.Entry.Widths, (std::array<int, 4>{40, 40, 40, 40}));
    EXPECT_EQ(config.OffTimeMinutes, 30);
    EXPECT_TRUE(config.PrefillFromLog);
    EXPECT_TRUE(config.ExcludeAKHI);
    EXPECT_EQ(config.Score.ColTitles[0], "Qso");
    EXPECT_EQ(config.Score.ColTitles[2], "Points");
    EXPECT_EQ(config.Score.RowTitles[6], "Total");
    EXPECT_TRUE(config.Score.RowTitles[9].isEmpty());
    EXPECT_EQ(config.Score.Widths[3], 45);
    EXPECT_EQ(config.Score.Widths[4], 0);
    // Not the reset's business.
    EXPECT_EQ(config.ContestId, 9);
    EXPECT_TRUE(config.RoverAllowed);
    EXPECT_EQ(config.HqFieldId, 21);
    EXPECT_EQ(config.LastSentCw, "579");
    EXPECT_EQ(config.LastSentPhone, "57");
    EXPECT_EQ(config.ContestBands, QStringList{"20"});
}

TEST(ContestConfig, ContestListsFollowTheSets)
{
    TContestConfig config;
    config.BandSet.reset();
    for (int band : {bc10m, bc160m, bc902, bc10G})
        config.BandSet.set(size_t(band));
    config.ModeSet.reset();
    config.ModeSet.set(11);
    config.ModeSet.set(mdCW);
    RebuildContestLists(config);
    EXPECT_EQ(config.ContestBands, (QStringList{"160", "10", "902", "10G"})) << "902 MHz can be logged";
    EXPECT_EQ(config.ContestModes, (QStringList{"CW", "DIG"}));
    EXPECT_FALSE(config.IsSingleBand());
    config.BandSet.reset();
    config.BandSet.set(bc160m);
    RebuildContestLists(config);
    EXPECT_TRUE(config.IsSingleBand());
}

TEST(ContestChecks, SignalReports)
{
    struct {
        const char* report;
        int mode;
        bool valid;
    } cases[] = {
        {"59", mdSSB, true},   {"599", mdCW, true},  {"59", mdCW, false},   {"609", mdCW, false},
        {"5", mdSSB, false},   {"11", mdSSB, true},  {"50", mdSSB, false},  {"599X", mdRTTY, true},
        {"590", mdCW, false},  {"", mdSSB, false},   {"579", mdPSK, true},  {"57", mdFM, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidRst(c.report, c.mode), c.valid) << c.report << " mode " << c.mode;
}

TEST(ContestChecks, ReportCheckCutsSentAndNamesOneProblemAtATime)
{
    struct {
        const char* sent;
        const char* rcvd;
        int mode;
        int result;
        const char* message;
    } cases[] = {
        {"5999", "5", mdCW, 1, "Invalid Received RST"},
        {"5999", "599", mdCW, 0, nullptr},
        {"599", "599", mdSSB, 0, nullptr},  // cut to "59"
        {"4", "1", mdCW, 2, "Invalid Sent RST"},
        {"59", "599", mdRTTY, 2, "Invalid Sent RST"},
        {"59", "5", mdSSB, 1, "Invalid Received RST"},
    };
    for (const auto& c : cases) {
        ScriptedMessages messages;
        EXPECT_EQ(CheckContestRst(c.sent, c.rcvd, c.mode), c.result) << c.sent << "/" << c.rcvd;
        if (c.message) {
            ASSERT_EQ(messages.Count(), 1);
            EXPECT_EQ(messages.LastText(), c.message);
        } else {
            EXPECT_EQ(messages.Count(), 0);
        }
    }
}

TEST(ContestChecks, ModeFromTheFileNameOnly)
{
    struct {
        const char* text;
        int mode;
    } cases[] = {
        {"CQWW_CW_2004_C8.db", mdCW},
        {"CQWW_SSB_RTTY_2004_C8.db", mdSSB},
        {"BARTG_RTTY_2005_C8.db", mdRTTY},
        {"SSB", mdSSB},
        {"", 0},
        {"/home/op/CW/CQWW_SSB_2004_C8.db", mdSSB},
        {"C:\\Logs\\CW\\Sprint_2004_C8.db", 0},
        {"/home/op/RTTY logs/Sprint_2004_C8.db", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContestModeFromText(c.text), c.mode) << c.text;
}

TEST(ContestData, ClearingKeepsTheMultiplierFieldsTheModuleSet)
{
    TContestData d;
    d.Call = "K1ABC";
    d.Points = 3;
    d.Aux1Code = 1;
    d.Aux1Flag = 1;
    d.Aux2Code = 2;
    d.Aux2Flag = 5;
    d.Mult1Field = 21;
    d.Mult2Field = 4;
    d.Mult1Kind = 10;
    d.Mult2Kind = 3;
    d.Date = QDate(2024, 1, 1);
    ClearContestData(d);
    EXPECT_TRUE(d.Call.isEmpty());
    EXPECT_EQ(d.Points, 0);
    EXPECT_FALSE(d.Date.isValid());
    EXPECT_EQ(d.Aux1Code, 8);
    EXPECT_EQ(d.Aux1Flag, 0);
    EXPECT_EQ(d.Aux2Code, 9);
    EXPECT_EQ(d.Aux2Flag, 5);
    EXPECT_EQ(d.Mult1Field, 21);
    EXPECT_EQ(d.Mult2Field, 4);
    EXPECT_EQ(d.Mult1Kind, 10);
    EXPECT_EQ(d.Mult2Kind, 3);
}

}  // namespace
}  // namespace vexta
