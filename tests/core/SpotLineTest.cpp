/*
 * Tests ParseSpotLine, which reads a DX cluster spot line into a TCallBandMode: frequency text,
 * whole kHz, Hz text, call, comment, and sub-band, band and mode. ClusterLine builds lines in the
 * cluster's column layout, and FakeSubBands is passed as the classifier, mapping a few kHz ranges
 * to segment codes. The tests cover the number forms accepted, the failures that zero band and
 * mode, lines that end early, the fixed comment columns and parsing without a classifier.
 */
#include "core/SpotLine.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

// A spot as clusters send it: frequency ending in column 24, call from column 27, comment from column 40,
// time from column 71.
QString ClusterLine(const QString& freq, const QString& call, const QString& comment, const QString& time = "1200Z")
{
    QString s = "DX de W3LPL:";
    // Pads so the frequency ends at column 24: the 12-character prefix is padded to 17, and a
    // 7-character "14025.0" then fills indexes 17 to 23.
    s = s.leftJustified(24 - int(freq.size()), u' ') + freq;
    // leftJustified pads but never truncates, so the call starts at index 26 unless the frequency
    // part is already longer.
    s = s.leftJustified(26, u' ') + call;
    s = s.leftJustified(39, u' ') + comment;
    // An empty time leaves the line ending with the comment, which the comment-column cases use to
    // set the line length.
    if (!time.isEmpty())
        s = s.leftJustified(70, u' ') + time;
    return s;
}

// A few segments of a sub-band table.
int FakeSubBands(int kHz)
{
    if (kHz >= 14000 && kHz <= 14070) return 6;     // 20 m CW
    if (kHz >= 14100 && kHz <= 14350) return 16;    // 20 m SSB
    if (kHz >= 7035 && kHz <= 7045) return 24;      // 40 m RTTY
    if (kHz > 5324 && kHz <= 5425) return 13;       // 60 m
    if (kHz >= 50000 && kHz <= 54000) return 31;    // 6 m
    if (kHz >= 1240000 && kHz <= 1300000) return 36;
    return 0;
}

TEST(SpotLine, TypicalClusterLine)
{
    TCallBandMode spot;
    int asked = -1;
    const QString line = ClusterLine("14025.0", "DL1ABC", "CQ CQ up 2");
    ASSERT_EQ(line.indexOf("CQ CQ"), 39);
    // The classifier receives the truncated whole kHz, so "14025.0" asks for 14025.
    ASSERT_TRUE(ParseSpotLine(line, spot, [&](int kHz) {
        asked = kHz;
        return FakeSubBands(kHz);
    }));
    EXPECT_EQ(asked, 14025);
    EXPECT_EQ(spot.FreqText, "14025.0");
    EXPECT_EQ(spot.FreqKHz, 14025);
    EXPECT_EQ(spot.FreqHz, "14025000");
    EXPECT_EQ(spot.Call, "DL1ABC");
    EXPECT_EQ(spot.SubBand, 6);
    // Band and mode are derived from the sub-band code: code 6 gives band 8 and mode 1.
    EXPECT_EQ(spot.Band, 8);
    EXPECT_EQ(spot.Mode, 1);
    EXPECT_EQ(spot.Comment, "CQ CQ up 2");
}

TEST(SpotLine, FrequencyBandAndMode)
{
    struct Case {
        const char* freq;
        const char* hz;
        int kHz, subBand, band, mode;
    };
    // The Hz text follows the written digits, so "14195.25" gives "14195250" and "3.5" gives
    // "3500", while kHz drops the fraction. A code alone does not fix a band: 13 gets none, 31
    // band 13, 36 band 18, all with mode 0.
    const Case cases[] = {
        {"14025", "14025000", 14025, 6, 8, 1},         // no decimal: still kHz, not a tenth of it
        {"14025.5", "14025500", 14025, 6, 8, 1},
        {"14195.25", "14195250", 14195, 16, 8, 2},
        {"7040.1", "7040100", 7040, 24, 6, 3},
        {"5357.0", "5357000", 5357, 13, 0, 0},          // 60 m: neither band nor mode
        {"50110.0", "50110000", 50110, 31, 13, 0},
        {"1296200.0", "1296200000", 1296200, 36, 18, 0},
        {"18500.0", "18500000", 18500, 0, 0, 0},        // outside every segment
        {"3.5", "3500", 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freq);
        TCallBandMode spot;
        ASSERT_TRUE(ParseSpotLine(ClusterLine(c.freq, "K1ABC", "tnx"), spot, FakeSubBands));
        EXPECT_EQ(spot.FreqText, c.freq);
        EXPECT_EQ(spot.FreqHz, c.hz);
        EXPECT_EQ(spot.FreqKHz, c.kHz);
        EXPECT_EQ(spot.SubBand, c.subBand);
        EXPECT_EQ(spot.Band, c.band);
        EXPECT_EQ(spot.Mode, c.mode);
    }
}

TEST(SpotLine, MalformedLinesFailAndResetBandAndMode)
{
    const char* lines[] = {
        "",
        "DX de ABC:  000 XYZ",                        // no digit 1..9
        "DX de ABC:  DL/K1ABC XYZ",                    // first digit starts no number
        "DX de W1AW:  14025.0a K1ABC",
        "DX de W1AW:  14025.0.1 K1ABC",
        "DX de W1AW:  99999999999999999999.0 K1ABC",   // no Hz value fits
        "DX de W1AW:  9999999999.0 K1ABC",             // whole kHz does not fit
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        TCallBandMode spot;
        // Band and mode are preset, so the test shows that a failing parse resets them.
        spot.Band = 8;
        spot.Mode = 1;
        EXPECT_FALSE(ParseSpotLine(QString::fromLatin1(line), spot, FakeSubBands));
        EXPECT_EQ(spot.Band, 0);
        EXPECT_EQ(spot.Mode, 0);
    }
}

TEST(SpotLine, TokensRunToTheEndOfTheLine)
{
    TCallBandMode spot;
    // With two blanks after the frequency and nothing after the call, the comment comes out empty
    // instead of being read past the line's end.
    ASSERT_TRUE(ParseSpotLine("DX de W1AW:  14025.0  K1ABC", spot, FakeSubBands));
    EXPECT_EQ(spot.Call, "K1ABC");
    EXPECT_EQ(spot.Comment, "");

    // Reuses the spot from the last parse: a line that ends after the frequency must clear the old
    // call.
    ASSERT_TRUE(ParseSpotLine("DX de W1AW:  14025.5", spot, FakeSubBands));
    EXPECT_EQ(spot.FreqText, "14025.5");
    EXPECT_EQ(spot.FreqHz, "14025500");
    EXPECT_EQ(spot.Call, "");

    // Without a double blank the scan starts at the first character.
    ASSERT_TRUE(ParseSpotLine("14074.0 JA1XYZ", spot, FakeSubBands));
    EXPECT_EQ(spot.Call, "JA1XYZ");
    EXPECT_EQ(spot.FreqKHz, 14074);
}

TEST(SpotLine, CommentIsColumns40To64WithoutTrailingBlanks)
{
    struct Case {
        QString line;
        const char* comment;
    };
    // 36 characters, so only the first 25 fit columns 40 to 64.
    const QString longComment = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const Case cases[] = {
        {ClusterLine("14025.0", "K1ABC", longComment, ""), "ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {ClusterLine("14025.0", "K1ABC", "short   ", "1200Z"), "short"},
        {ClusterLine("14025.0", "K1ABC", "", "1200Z"), ""},
        {ClusterLine("14025.0", "K1ABC", "A", ""), ""},     // a line of exactly 40 characters
        {ClusterLine("14025.0", "K1ABC", "A ", ""), ""},    // 41, but the last one is a blank
        {ClusterLine("14025.0", "K1ABC", "AB", ""), "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        TCallBandMode spot;
        // A preset comment shows that each case overwrites it, even with an empty one.
        spot.Comment = "old";
        ASSERT_TRUE(ParseSpotLine(c.line, spot, FakeSubBands));
        EXPECT_EQ(spot.Comment, c.comment);
    }
}

TEST(SpotLine, NoClassifierMeansNoSubBand)
{
    TCallBandMode spot;
    // A null classifier leaves sub-band and band at zero, but the parse still succeeds.
    ASSERT_TRUE(ParseSpotLine(ClusterLine("14025.0", "K1ABC", ""), spot, nullptr));
    EXPECT_EQ(spot.SubBand, 0);
    EXPECT_EQ(spot.Band, 0);
}

}  // namespace
}  // namespace vexta
