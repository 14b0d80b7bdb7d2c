#include "cluster/SpotText.h"

#include "core/SpotLine.h"

#include <gtest/gtest.h>

using namespace vexta;

namespace {

const QDateTime kAt(QDate(2024, 1, 12), QTime(12, 34, 56), Qt::UTC);

QString Blanks(int n)
{
    return QString(n, u' ');
}

}  // namespace

TEST(LocalSpotLine, ShowsAnOutgoingSpotInTheColumnsOfANodeByteForByte)
{
    const QString line = LocalSpotLine("DX N0CALL 14025.0 UP 2", kAt);
    // 1..16 head, 17..24 frequency, 25..26 blanks, 27.. call, 40.. first comment word, 71..75 time.
    const QString expected = "DX de LOCAL:    " + Blanks(1) + "14025.0" + Blanks(2) + "N0CALL" + Blanks(7) + "UP" +
                             Blanks(29) + "1234Z";
    EXPECT_EQ(line, expected);
    EXPECT_EQ(line.size(), 75);
    EXPECT_EQ(line.mid(17, 7), "14025.0");  // columns 18..24
    EXPECT_EQ(line.mid(26, 6), "N0CALL");   // from column 27
    EXPECT_EQ(line.mid(39, 2), "UP");       // from column 40

    TCallBandMode spot;
    ASSERT_TRUE(ParseSpotLine(line, spot, {}));
    EXPECT_EQ(spot.Call, "N0CALL");
    EXPECT_EQ(spot.FreqText, "14025.0");
    EXPECT_EQ(spot.Comment, "UP");
}

TEST(LocalSpotLine, AddsThePointFillsShortFieldsAndPushesLongOnesRight)
{
    struct Case {
        const char* text;
        QString freqField;  // columns 17..
        QString rest;       // from column 25 to the time
    };
    const Case cases[] = {
        {"DX N0CALL 14025", " 14025.0", "  N0CALL" + Blanks(7) + Blanks(31)},
        {"DX K1ABC 7025.3 ", "  7025.3", "  K1ABC" + Blanks(8) + Blanks(31)},
        {"DX VERYLONGCALL/QRP 10368100.25 WORDLONGERTHANTHIRTYONECHARACTERSX",
         "10368100.25", "  VERYLONGCALL/QRP" + QString("WORDLONGERTHANTHIRTYONECHARACTERSX")},
    };
    for (const Case& c : cases) {
        const QString line = LocalSpotLine(c.text, kAt);
        EXPECT_EQ(line, "DX de LOCAL:    " + c.freqField + c.rest + "1234Z") << c.text;
    }
}

TEST(SpotFreqHz, TakesTheHzFromTheDecimalText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"14025.5", "14025500"}, {"14025", "14025000"},   {"7.0", "7000"},  {"14195.1234", "14195123"},
        {"1296000.125", "1296000125"}, {"", ""},          {"abc", ""},      {"-5", ""},
        {"0", ""},               {"14 025", ""},          {"1e3", ""},
    };
    for (const auto& [text, hz] : cases)
        EXPECT_EQ(SpotFreqHz(text), hz) << text;
}
