/*
 * Checks parsing of typed times, HHMM formatting, the UTC clock and the busy-wait timer.
 * TryParseTime is expected to leave its output untouched when it refuses a text, which each case
 * checks against a sentinel time.
 */
#include "core/TimeUtils.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

TEST(TimeUtils, TryParseTime)
{
    struct Case {
        const char* text;
        bool ok;
        int h, m, s;
    };
    // Up to four digits are read as HHMM and six as HHMMSS, with a colon or point allowed between
    // parts; hour 24, minute or second 60, five or seven digits and overlong numbers are refused.
    const Case cases[] = {
        {"930", true, 9, 30, 0},    {"0930", true, 9, 30, 0},    {"12:34:56", true, 12, 34, 56},
        {"1234", true, 12, 34, 0},  {"0", true, 0, 0, 0},        {"2359", true, 23, 59, 0},
        {"23.59", true, 23, 59, 0}, {"235959", true, 23, 59, 59}, {"2460", false},
        {"2400", false},            {"1260", false},             {"123460", false},
        {"12345", false},           {"1234567", false},          {"", false},
        {"ab", false},              {"99999999999999999999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The sentinel 01:02:03 shows whether a refused parse wrote to the output.
        QTime t(1, 2, 3);
        EXPECT_EQ(TryParseTime(QString::fromLatin1(c.text), t), c.ok);
        EXPECT_EQ(t, c.ok ? QTime(c.h, c.m, c.s) : QTime(1, 2, 3));
    }
}

TEST(TimeUtils, HHMMAndUtc)
{
    EXPECT_EQ(TimeToHHMM(QTime(9, 5, 59)), "0905");
    EXPECT_EQ(TimeToHHMM(QTime(23, 59)), "2359");
    EXPECT_EQ(TimeToHHMM(QDateTime(QDate(2024, 1, 2), QTime(0, 7), Qt::UTC)), "0007");

    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QDateTime now = UtcNow();
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    // UtcNow is read after before, so the gap must lie between 0 and one second.
    EXPECT_LE(before.msecsTo(now), 1000);
    EXPECT_GE(before.msecsTo(now), 0);
}

TEST(TimeUtils, BusyWaitWaitsAtLeastItsTicks)
{
    // BusyWait returns the ticks it spent; perMs is the counter's ticks per millisecond, so a wait
    // of n milliseconds must exceed n × perMs.
    const int64_t perMs = PerformanceFrequency() / 1000;
    EXPECT_GT(BusyWait(1), perMs);
    EXPECT_GT(BusyWait(20), 20 * perMs);
    // Out of range: no division by zero, the nearest allowed wait instead.
    EXPECT_GT(BusyWait(0), perMs);
    EXPECT_GT(BusyWait(-5), perMs);
}

}  // namespace
}  // namespace vexta
