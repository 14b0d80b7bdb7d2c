// Number texts keep the C locale while the process runs under a decimal-comma locale.
#include "core/Bands.h"
#include "core/Headings.h"
#include "core/SpotLine.h"
#include "core/TextUtils.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cstdio>

namespace vexta {
namespace {

// Switches both the C runtime locale and the Qt default locale to German, where the decimal
// separator is a comma, and restores both after each test.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The returned name is copied at once, because the next setlocale call may overwrite the
        // buffer it points to.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // A machine without the locale skips the test instead of failing it.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "de_DE.UTF-8 is not installed (tools/setup.sh makes it)";
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        char probe[16];
        // The probe proves printf now writes a comma, so every dot checked below comes from code
        // that does not follow the process locale.
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ(probe, "1,5");  // the locale really is in force
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, saved_.c_str());
        QLocale::setDefault(QLocale::c());
        // Clearing the heading sources keeps the fixed station position from leaking into later
        // tests.
        HeadingSources() = {};
    }

private:
    std::string saved_ = "C";
};

TEST_F(DecimalCommaLocale, NumbersStayCLocale)
{
    double v = 0;
    EXPECT_TRUE(TryStrToFloat("14025.5", v));
    EXPECT_DOUBLE_EQ(v, 14025.5);
    EXPECT_FALSE(IsFloat("14025,5"));
    EXPECT_TRUE(IsDecimal("14025.5"));
    EXPECT_EQ(FloatToStr(42.5), "42.5");
    EXPECT_EQ(StrToIntOrZero("1000"), 1000);
    // The dotted text gives the kHz value times ten, negated. The comma form is not read as a
    // number and gives 0.
    EXPECT_EQ(FreqTextToLogFreq("14025.5"), -140255);
    EXPECT_EQ(FreqTextToLogFreq("14025,5"), 0);
    EXPECT_EQ(KHzToBandCode(2000.0), 3);

    TCallBandMode spot;
    // The callback returns 6 for any argument. The expected FreqHz is 14025.5 kHz times 1000, and
    // FreqKHz keeps only the whole kHz.
    ASSERT_TRUE(ParseSpotLine("DX de W3LPL:     14025.5  DL1ABC", spot, [](int) { return 6; }));
    EXPECT_EQ(spot.FreqHz, "14025500");
    EXPECT_EQ(spot.FreqKHz, 14025);

    // A fixed station position makes the distance result predictable.
    HeadingSources().StationPosition = [] { return TGeoPoint{39.0, 95.0}; };
    THeadings h;
    // The heading and the distance must come back as plain digits, with no comma, under the German
    // locale.
    CalcHeadings("42.5", "71", "", h);
    EXPECT_EQ(h.Heading, "71");
    EXPECT_EQ(h.Distance, "1275");
}

}  // namespace
}  // namespace vexta
