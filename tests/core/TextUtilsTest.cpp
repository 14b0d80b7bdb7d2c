/*
 * Table-driven checks of the text and number helpers: reading numbers written with a point or a
 * comma, classifying number texts, clamped integer conversion, half-to-even rounding, hex digits,
 * field splitting with a 1-based position, and string cutting, padding and overwriting. Each
 * looped case sets a trace with its input, so a failing check names the text that caused it.
 */
#include "core/TextUtils.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <climits>
#include <cmath>
#include <limits>

namespace vexta {
namespace {

TEST(TextUtils, PointOrCommaNumbersReadAsWrittenInEitherForm)
{
    // A comma counts as the decimal point and surrounding spaces are allowed, but infinities,
    // nans, mixed signs, trailing letters and values past the double range are refused.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"45291.5", true, 45291.5},  {"45291,5", true, 45291.5}, {" 0,000011574 ", true, 0.000011574},
        {"+12", true, 12},           {"-3.25", true, -3.25},     {"1e3", true, 1000},
        {"", false, 0},              {"1.2.3", false, 0},        {"inf", false, 0},
        {"nan", false, 0},           {"12a", false, 0},          {"+-1", false, 0},
        {"1.7976931348623157e309", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // v starts at -1 so a passing case proves the value was written; refused cases do not look
        // at v.
        double v = -1;
        EXPECT_EQ(ReadPointOrCommaNumber(QString::fromUtf8(c.text), v), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

TEST(TextUtils, NumberTests)
{
    struct Case {
        const char* text;
        bool integer, isFloat, decimal;
    };
    // IsInteger and IsWholeNumber accept only unsigned digit runs that fit a signed 64-bit value,
    // so one past 9223372036854775807 fails them; IsDecimal also takes one point, as in ".5";
    // IsFloat further takes signs, exponents and surrounding spaces, but never a comma.
    const Case cases[] = {
        {"0", true, true, true},
        {"123", true, true, true},
        {"9223372036854775807", true, true, true},
        {"9223372036854775808", false, true, true},
        {"00000000000000000000000001", true, true, true},
        {"", false, false, false},
        {"-1", false, true, false},
        {"+1", false, true, false},
        {"1.5", false, true, true},
        {".5", false, true, true},
        {"1.2.3", false, false, false},
        {".", false, false, false},
        {"1e3", false, true, false},
        {"1,5", false, false, false},
        {" 12 ", false, true, false},
        {"12a", false, false, false},
        {"inf", false, false, false},
        {"nan", false, false, false},
        {"+-1", false, false, false},
        {"\u0661", false, false, false},  // an Arabic-Indic digit is no digit here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(IsInteger(t), c.integer);
        // IsWholeNumber is expected to agree with IsInteger on every case.
        EXPECT_EQ(IsWholeNumber(t), c.integer);
        EXPECT_EQ(IsFloat(t), c.isFloat);
        EXPECT_EQ(IsDecimal(t), c.decimal);
    }
}

TEST(TextUtils, StrToIntOrZeroGivesZeroForWhatDoesNotFit)
{
    struct Case {
        const char* text;
        int value;
    };
    // Anything past INT_MAX, signed, empty, fractional or with a space gives 0, so a result of 0
    // cannot tell a real zero from a refused text.
    for (const Case& c : {Case{"42", 42}, Case{"007", 7}, Case{"2147483647", 2147483647}, Case{"2147483648", 0},
                          Case{"4294967296", 0}, Case{"99999999999999999999", 0}, Case{"-5", 0}, Case{"", 0},
                          Case{"1.0", 0}, Case{" 1", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToIntOrZero(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(TextUtils, FloatTextsAndRounding)
{
    double v = -1;
    EXPECT_TRUE(TryStrToFloat("14025.5", v));
    EXPECT_DOUBLE_EQ(v, 14025.5);
    EXPECT_FALSE(TryStrToFloat("x", v));
    // A failed parse leaves the output as it was.
    EXPECT_DOUBLE_EQ(v, 14025.5);  // untouched
    EXPECT_EQ(FloatToStr(42.5), "42.5");
    EXPECT_EQ(FloatToStr(71), "71");
    EXPECT_EQ(FloatToStr(-0.25), "-0.25");
    struct Case {
        double value;
        int64_t rounded;
    };
    // Exact halves go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4, -2.5
    // gives -2; values off the half go to the nearest whole number.
    for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-3.5, -4}, Case{2.4999, 2},
                          Case{2.5001, 3}, Case{0.5, 0}, Case{1.5, 2}, Case{-0.4, 0}})
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    // Past the range of int64_t: its ends, each of which negates in range; a nan gives 0.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // 9223372036854775808.0 is 2 to the 63rd, the first double above the int64_t maximum, so it
    // already clamps to kMax.
    for (const Case& c : {Case{1e300, kMax}, Case{-1e300, -kMax}, Case{9223372036854775808.0, kMax},
                          Case{std::numeric_limits<double>::infinity(), kMax}, Case{std::nan(""), 0}})
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    // An int of a peer's number: the fallback past the int's range.
    const std::pair<double, int> ints[] = {{2.5, 3}, {-2.5, -3}, {2147483647.4, INT_MAX}, {2147483647.5, -1},
                                           {-2147483648.4, INT_MIN}, {3e9, -1}, {-1e20, -1}, {std::nan(""), -1}};
    // Unlike RoundHalfEven, RoundedInt rounds 2.5 away from zero to 3; 2147483647.4 still rounds
    // to INT_MAX, while 2147483647.5 would round past it and so gives the fallback -1.
    for (const auto& [value, expected] : ints)
        EXPECT_EQ(RoundedInt(value, -1), expected) << value;
}

TEST(TextUtils, HexDigits)
{
    struct Case {
        const char* text;
        int value;
    };
    // HexToByte reads two uppercase digits, the first as the high nibble; a lowercase, non-hex or
    // missing character counts as 0, so "1" gives 16 and "G1" gives 0 × 16 + 1 = 1.
    for (const Case& c : {Case{"FF", 255}, Case{"0A", 10}, Case{"A0", 160}, Case{"10", 16}, Case{"00", 0},
                          Case{"ff", 0}, Case{"1", 16}, Case{"", 0}, Case{"G1", 1}, Case{"9F", 159}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexToByte(QString::fromLatin1(c.text)), c.value);
    }
    EXPECT_EQ(HexDigitValue(u'0'), 0);
    EXPECT_EQ(HexDigitValue(u'9'), 9);
    EXPECT_EQ(HexDigitValue(u'F'), 15);
    // Lowercase letters are not hex digits here and read as 0.
    EXPECT_EQ(HexDigitValue(u'a'), 0);
}

TEST(TextUtils, NextFieldWalksAText)
{
    const QString text = "AL,32.8,,86.7";
    // Positions are 1-based: each call returns the text up to the next separator and moves pos
    // past it, so the loop ends at size + 1 once the last field is read, and the empty field
    // between two commas is kept.
    int pos = 1;
    QStringList fields;
    while (pos <= text.size())
        fields << NextField(text, u',', pos);
    EXPECT_EQ(fields, QStringList({"AL", "32.8", "", "86.7"}));
    EXPECT_EQ(pos, text.size() + 1);
    EXPECT_EQ(NextField(text, u',', pos), QString());  // past the end

    pos = 0;  // a position before the text counts as its start
    EXPECT_EQ(NextField(text, u',', pos), "AL");
    // After "AL" and its comma, pos is at the first character of the next field: 4 in 1-based
    // counting.
    EXPECT_EQ(pos, 4);
    pos = 5;
    EXPECT_EQ(NextField("", u',', pos), QString());
    pos = 1;
    EXPECT_EQ(NextField("abc", u';', pos), "abc");
}

TEST(TextUtils, StringHelpers)
{
    EXPECT_EQ(UpCaseStr("dl1abc/p \u00e4"), "DL1ABC/P \u00e4");  // ASCII letters only
    EXPECT_EQ(LeftStr("W1AW", 2), "W1");
    EXPECT_EQ(LeftStr("W1AW", 10), "W1AW");
    EXPECT_EQ(LeftStr("W1AW", 0), "");
    EXPECT_EQ(RightStr("W1AW", 2), "AW");
    EXPECT_EQ(RightStr("W1AW", 4), "W1AW");
    EXPECT_EQ(RightStr("W1AW", 9), "W1AW");
    // RightStr is checked on a 304-character text, both for a short tail and for 255 characters.
    const QString longText = QString(300, u'x') + "TAIL";
    EXPECT_EQ(RightStr(longText, 4), "TAIL");
    EXPECT_EQ(RightStr(longText, 255), longText.right(255));
    // PadLeftZeros only lengthens: a text already at or past the width comes back unchanged.
    EXPECT_EQ(PadLeftZeros("7", 3), "007");
    EXPECT_EQ(PadLeftZeros("1234", 3), "1234");

    struct Case {
        const char* text;
        const char* source;
        int pos;
        const char* result;
    };
    // OverwriteStr copies source over text from the 1-based pos without growing it: what would
    // pass the end is cut, a start past the end or an empty text changes nothing, and pos 0 drops
    // the source's first character, writing "Y" onto the first place.
    for (const Case& c : {Case{"abcdef", "XY", 1, "XYcdef"}, Case{"abcdef", "XY", 3, "abXYef"},
                          Case{"abcdef", "XYZ", 5, "abcdXY"}, Case{"abc", "XY", 4, "abc"}, Case{"", "XY", 1, ""},
                          Case{"abc", "", 2, "abc"}, Case{"abc", "XY", 0, "Ybc"}}) {
        QString text = QString::fromLatin1(c.text);
        OverwriteStr(text, QString::fromLatin1(c.source), c.pos);
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.text << " " << c.source << " " << c.pos;
    }
}

}  // namespace
}  // namespace vexta
