/*
 * Checks the twelve date format options and the format conversion. First it formats one date with
 * each option and checks that indexes out of range fall back to the first pattern. Then it checks
 * that DelphiToQtFormat reads each "mm" as minutes or as months depending on where it stands.
 */
#include "core/DateFormats.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

namespace vexta {
namespace {

TEST(DateFormatsTest, EveryOptionShowsAKnownDate)
{
    // Day 7, month 3 and year 26 are all different, so any field put in the wrong place shows in
    // the text.
    const QDate date(2026, 3, 7);
    const char* expected[12] = {"03/07/26",   "03-07-26",    "03/07/2026", "03-07-2026",
                                "26/03/07",   "26-03-07",    "2026/03/07", "2026-03-07",
                                "07-Mar-26",  "07-Mar-2026", "07 Mar 26",  "07 Mar 2026"};
    ASSERT_EQ(DateFormatPatterns().size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(FormatDate(date, DateFormatPattern(i)), expected[i]) << i;
    // Index 12 is one past the last option and -1 is below the first, and both give the first
    // pattern.
    EXPECT_EQ(DateFormatPattern(12), "mm/dd/yy");
    EXPECT_EQ(DateFormatPattern(-1), "mm/dd/yy");
}

TEST(DateFormatsTest, MinutesAreToldFromMonths)
{
    struct Case {
        const char* classic;
        const char* qt;
    };
    // "mm" after an hour field or before seconds is minutes and stays lowercase, as in "HH:MM:SS"
    // becoming "HH:mm:ss". Anywhere else it is months and becomes "MM", as in "d.m.yy" becoming
    // "d.M.yy". "nn" is always minutes, and "am/pm" becomes "AP".
    const Case cases[] = {
        {"HH:MM:SS", "HH:mm:ss"},         {"hh:nn", "HH:mm"},          {"mm/dd/yy", "MM/dd/yy"},
        {"yyyy-mm-dd hh:mm", "yyyy-MM-dd HH:mm"}, {"mm:ss", "mm:ss"},  {"dd mmmm yyyy", "dd MMMM yyyy"},
        {"h:nn am/pm", "h:mm AP"},        {"dd 'at' hh", "dd 'at' HH"}, {"d.m.yy", "d.M.yy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DelphiToQtFormat(c.classic), c.qt) << c.classic;
    const QDateTime t(QDate(2026, 12, 5), QTime(14, 7, 9));
    // Month 12 differs from minute 07, so reading MM as months would show "14:12:09" instead of
    // "14:07:09".
    EXPECT_EQ(QLocale::c().toString(t, DelphiToQtFormat("HH:MM:SS")), "14:07:09");
}

}  // namespace
}  // namespace vexta
