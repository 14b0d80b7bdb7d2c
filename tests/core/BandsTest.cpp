#include "core/AppState.h"
#include "core/Bands.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

struct BandRow {
    int code, number;
    const char* text;
    int contestIndex;
};

// Every band with a BandNumber, as logs and displays know it.
const BandRow Bands[] = {
    {3, 160, "160", 0},    {4, 80, "80", 1},        {5, 60, "60", 17},       {6, 40, "40", 2},
    {7, 30, "30", 17},     {8, 20, "20", 3},        {9, 17, "17", 17},       {10, 15, "15", 4},
    {11, 12, "12", 17},    {12, 10, "10", 5},       {13, 50, "50", 6},       {14, 144, "144", 7},
    {15, 222, "222", 8},   {16, 432, "432", 9},     {17, 902, "902", 10},    {18, 1296, "1296", 11},
    {19, 2304, "2304", 12}, {20, 3456, "3456", 13}, {21, 5760, "5760", 14}, {22, 10000, "10GHz", 15},
    {23, 24000, "24GHz", 16}, {29, 10001, "SAT", 17},
};

TEST(Bands, EveryBandConvertsBothWaysAndIgnoresBit7)
{
    for (const BandRow& b : Bands) {
        SCOPED_TRACE(b.code);
        for (int code : {b.code, b.code | 0x80}) {
            EXPECT_EQ(BandCodeToNumber(code), b.number);
            EXPECT_EQ(BandCodeToNumberText(code), QString::number(b.number));
            EXPECT_EQ(BandCodeToContestIndex(code), b.contestIndex);
        }
        EXPECT_EQ(BandNumberToCode(b.number), b.code);
        EXPECT_EQ(BandNumberToText(b.number), QString::fromLatin1(b.text));
        EXPECT_EQ(BandTextToCode(QString::fromLatin1(b.text)), b.code);
    }
}

TEST(Bands, CodesAndNumbersOutsideTheTable)
{
    struct Case {
        int code, number, contestIndex;
    };
    // No BandNumber: none, the rotor-only VHF code, SWL and codes with no row.
    for (const Case& c : {Case{0, 0, 17}, Case{35, 0, 17}, Case{36, 0, 17}, Case{1, 0, 17}, Case{24, 0, 17},
                          Case{37, 0, 17}, Case{30, 10002, 17}, Case{34, 10006, 17}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BandCodeToNumber(c.code), c.number);
        EXPECT_EQ(BandCodeToContestIndex(c.code), c.contestIndex);
    }
    struct Back {
        int number, code;
    };
    for (const Back& b : {Back{6, 13}, Back{1000, 22}, Back{10002, 30}, Back{10006, 34}, Back{10007, 0},
                          Back{0, 0}, Back{14, 0}, Back{-160, 0}, Back{10008, 0}}) {
        SCOPED_TRACE(b.number);
        EXPECT_EQ(BandNumberToCode(b.number), b.code);
    }
}

TEST(Bands, NumberTexts)
{
    UserBandHooks().UserBandName = [](int code) { return QStringLiteral("User%1").arg(code); };
    struct Case {
        int number;
        const char* text;
    };
    for (const Case& c : {Case{10007, "SWL"}, Case{10008, "XXX"}, Case{23999, "XXX"}, Case{24001, "XXX"},
                          Case{9999, "9999"}, Case{0, "0"}, Case{10002, "User30"}, Case{10006, "User34"}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(BandNumberToText(c.number), QString::fromLatin1(c.text));
    }
    UserBandHooks() = {};
    EXPECT_EQ(BandNumberToText(10003), QString());
}

TEST(Bands, TextToCode)
{
    struct Case {
        const char* text;
        int code;
    };
    for (const Case& c : {Case{"14", 0}, Case{"160", 3}, Case{"0160", 3}, Case{"6", 13}, Case{"1000", 22},
                          Case{"10G", 22}, Case{"10GHz", 22}, Case{"24G", 23}, Case{"24GHz", 23}, Case{"SAT", 29},
                          Case{"SWL", 36}, Case{"10007", 0}, Case{"sat", 0}, Case{"", 0}, Case{"-20", 0},
                          Case{"99999999999999999999", 0}, Case{"9999999999", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BandTextToCode(QString::fromLatin1(c.text)), c.code);
    }
}

TEST(Bands, UserBandTextsCountOnlyOnceStartUpHasFinished)
{
    UserBandHooks().UserBandCode = [](const QString& t) { return t == u"3cm" ? 31 : 0; };
    AppRunning = false;
    EXPECT_EQ(BandTextToCode("3cm"), 0);
    AppRunning = true;
    EXPECT_EQ(BandTextToCode("3cm"), 31);
    EXPECT_EQ(BandTextToCode("4cm"), 0);
    AppRunning = false;
    UserBandHooks() = {};
}

TEST(Bands, KHzRangesAreInclusive)
{
    struct Range {
        double low, high;
        int code;
    };
    const Range ranges[] = {{1800, 2000, 3},       {3500, 4000, 4},       {5325, 5425, 5},
                            {7000, 7300, 6},       {10000, 11000, 7},     {14000, 14350, 8},
                            {18068, 18168, 9},     {21000, 21450, 10},    {24890, 24990, 11},
                            {28000, 30000, 12},    {50000, 54000, 13},    {144000, 148000, 14},
                            {222000, 225000, 15},  {420000, 450000, 16},  {902000, 928000, 17},
                            {1240000, 1300000, 18}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(KHzToBandCode(r.low), r.code);
        EXPECT_EQ(KHzToBandCode(r.high), r.code);
        EXPECT_EQ(KHzToBandCode(r.low - 0.1), 36);
        EXPECT_EQ(KHzToBandCode(r.high + 0.1), 36);
    }
    EXPECT_EQ(KHzToBandCode(0), 0);
    EXPECT_EQ(KHzToBandCode(-5), 0);
    EXPECT_EQ(KHzToBandCode(0.001), 36);
    EXPECT_EQ(KHzToBandCode(10368000), 36);  // 3 cm: no range
}

TEST(Bands, SubBandsGiveBandAndModeClass)
{
    // Rows 160, 80, 60, 40, 30, 20, 17, 15, 12, 10 m; columns CW, SSB, RTTY.
    const int bandOf[10] = {3, 4, 0, 6, 7, 8, 9, 10, 11, 12};
    for (int band = 0; band < 10; ++band)
        for (int cls = 0; cls < 3; ++cls) {
            const int sub = cls * 10 + band + 1;
            SCOPED_TRACE(sub);
            EXPECT_EQ(SubBandToBandCode(sub), bandOf[band]);
            EXPECT_EQ(SubBandToModeCode(sub), band == 2 ? 0 : cls + 1);
        }
    for (int sub : {0, -1, 31, 33, 36, 37, 100}) {
        EXPECT_EQ(SubBandToBandCode(sub), 0) << sub;
        EXPECT_EQ(SubBandToModeCode(sub), 0) << sub;
    }
}

TEST(Bands, FreqTextToLogFreq)
{
    struct Case {
        const char* text;
        int freq;
    };
    for (const Case& c : {Case{"14025", 14025}, Case{"14025.5", -140255}, Case{"14025.0", -140250},
                          Case{"14025.25", -140252}, Case{"7000.", -70000},
                          Case{".5", -5}, Case{"1.2.3", 0}, Case{"", 0}, Case{"abc", 0}, Case{"-14025", 0},
                          Case{"14 025", 0}, Case{"14025,5", 0}, Case{"99999999999", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FreqTextToLogFreq(QString::fromLatin1(c.text)), c.freq);
    }
    // Digits no 64-bit number holds, as a file or a peer may give them: no frequency.
    EXPECT_EQ(FreqTextToLogFreq("1" + QString(300, u'0')), 0);
    EXPECT_EQ(FreqTextToLogFreq("1" + QString(300, u'0') + ".5"), 0);
}

}  // namespace
}  // namespace vexta
