#include "core/Calls.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

TEST(Calls, WpxPrefix)
{
    struct Case {
        const char* call;
        const char* prefix;
    };
    const Case cases[] = {
        {"W1AW", "W1"},        {"w1aw", "W1"},        {"DL1ABC", "DL1"},     {"JA1XYZ", "JA1"},
        {"VP2EAA", "VP2"},     {"2E0ABC", "2E0"},     {"4X1AB", "4X1"},      {"RAEM", "RA0"},
        {"W1AW/AE", "W1"},     {"W1AW/AA", "W1"},     {"W1AW/AG", "W1"},     {"W1AW/4", "W4"},
        {"JA1ABC/3", "JA3"},   {"PA/W1AW", "PA0"},    {"DL/K1ABC", "DL0"},   {"W1AW/KH6", "KH6"},
        {"KH6/W1AW", "KH6"},   {"VP2E/W1AW", "Unknown"}, {"", "Unknown"},   {"W1AW/X", "X0"},
        // Portable and mobile designators say nothing about the prefix.
        {"W1AW/P", "W1"},      {"W1AW/M", "W1"},      {"W1AW/MM", "W1"},     {"W1AW/AM", "W1"},
        {"W1AW/QRP", "W1"},    {"dl1abc/p", "DL1"},   {"G4ABC/MM", "G4"},
        {"G4XYZ/QRPP", "G4"},  {"K1ABC/LH", "K1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(WpxPrefix(QString::fromLatin1(c.call)), QString::fromLatin1(c.prefix));
    }
}

TEST(Calls, SmallHelpers)
{
    struct Looks {
        const char* text;
        bool call;
    };
    for (const Looks& c : {Looks{"W1AW", true}, Looks{"K1A", true}, Looks{"W1", false}, Looks{"w1aw", false},
                           Looks{"1234", false}, Looks{"ABCD", false}, Looks{"", false}})
        EXPECT_EQ(LooksLikeCall(QString::fromLatin1(c.text)), c.call) << c.text;

    struct Strip {
        const char* call;
        const char* stripped;
    };
    for (const Strip& c : {Strip{"W1AW/P", "W1AW"}, Strip{"W1AW/QRP", "W1AW"}, Strip{"PA/W1AW", "PA/W1AW"},
                           Strip{"KH6/W1AW", "KH6/W1AW"}, Strip{"AB/C", "AB"}, Strip{"W1AW", "W1AW"},
                           Strip{"", ""}})
        EXPECT_EQ(StripCallSuffix(QString::fromLatin1(c.call)), QString::fromLatin1(c.stripped)) << c.call;

    EXPECT_EQ(LastDigit("W1AW"), "1");
    EXPECT_EQ(LastDigit("KH6/W1AW"), "1");
    EXPECT_EQ(LastDigit("W1AW/4"), "4");
    EXPECT_EQ(LastDigit("ABC"), "");
}

}  // namespace
}  // namespace vexta
