// Text into the keying queue: the Morse of each character, the gaps between elements, characters and
// words, the sign sent for "-", and what happens to characters outside the table.
#include "station/Morse.h"
#include "tests/station/KeyingTestSupport.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

using test::Timeline;

TEST(MorseTest, CharactersKeyTheirElementsAndTheStandardGaps)
{
    struct TCase {
        const char* text;
        const char* keyed;
    } cases[] = {
        {"E", "#___"},
        {"T", "###___"},
        {"e", "#___"},                   // lower case is sent as upper case
        {"A", "#_###___"},
        {"0", "###_###_###_###_###___"},
        {"-", "###_#_#_#_###___"},       // the double-dash sign -...-
        {"?", "#_#_###_###_#_#___"},
        {"/", "###_#_#_###_#___"},
        {"&", "__"},                     // outside the table: only the character gap
        {" ", "____"},                   // with the gap before it, seven units between words
        {"EE", "#___#___"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Timeline(MorseElements(QString::fromLatin1(c.text))), QString::fromLatin1(c.keyed)) << c.text;
}

TEST(MorseTest, ParisIsFiftyUnitsWithThreeBetweenLettersAndSevenAfterTheWord)
{
    const QString keyed = Timeline(MorseElements("PARIS "));
    EXPECT_EQ(keyed.size(), 50);  // so 20 WPM keys PARIS 20 times a minute
    EXPECT_EQ(keyed, "#_###_###_#___#_###___#_###_#___#_#___#_#_#_______");
    EXPECT_EQ(ElementTicks(MorseElements("PARIS ")), 50);
}

}  // namespace
}  // namespace vexta
