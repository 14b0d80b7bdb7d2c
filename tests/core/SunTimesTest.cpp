/*
 * Checks the sunrise and sunset calculation and the window that shows it. CalcSunRiseSet takes a
 * day of the year and a position and gives either a valid result with rise and set in minutes or
 * an invalid one at polar latitudes. SunTimeText formats those minutes as HH:MM. TSunTimes is
 * driven through its year, month and day boxes and its pick button, and the station and
 * picked-country rows are read back from its labels. PickCountry and StationPosition are callbacks
 * the window calls, so each is set before the action that uses it.
 */
#include "core/CountryInfo.h"
#include "core/SunTimes.h"
#include "core/SuppliedData.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vexta;

TEST(SunTimes, RiseAndSetOfOnePlace)
{
    // One place on one day of the year; rise and set are compared only when valid is true, so the
    // invalid rows leave them empty.
    struct Case {
        int day;
        double lat, lon;
        bool valid;
        const char* rise;
        const char* set;
    };
    const Case cases[] = {
        {172, 39, 95, true, "10:55", "01:50"},  // the default station, 21 June
        {172, 75, 0, false, "", ""},            // midnight sun
        {355, 80, -15, false, "", ""},          // polar night
    };
    for (const Case& c : cases) {
        const TSunRiseSet t = CalcSunRiseSet(c.day, c.lat, c.lon);
        EXPECT_EQ(t.Valid, c.valid) << c.day << " " << c.lat;
        if (c.valid) {
            EXPECT_EQ(SunTimeText(t.Rise), c.rise);
            EXPECT_EQ(SunTimeText(t.Set), c.set);
        }
    }
    // SunTimeText takes minutes after midnight: 390 is 6 × 60 + 30, giving "06:30", and 1439 is
    // the last minute of the day.
    EXPECT_EQ(SunTimeText(390), "06:30");
    EXPECT_EQ(SunTimeText(0), "00:00");
    EXPECT_EQ(SunTimeText(1439), "23:59");
}

TEST(SunTimes, WindowComputesStationAndPickedCountry)
{
    // The country table is installed as a file before OpenTable reads it; both are asserted so a
    // missing table stops the test at once.
    ASSERT_TRUE(InstallSuppliedFile("CountryList.db"));
    TCountryInfo info;
    ASSERT_TRUE(info.OpenTable("CountryList.db"));
    TSunTimes window(info);
    EXPECT_EQ(window.YearBox()->itemText(0), "2000");
    EXPECT_EQ(window.YearBox()->itemText(window.YearBox()->count() - 1), "2099");
    EXPECT_EQ(window.YearBox()->currentText(), QString::number(QDate::currentDate().year()));

    ASSERT_TRUE(window.SetDate(QDate(2009, 6, 21)));
    EXPECT_EQ(window.StationRise()->text(), "10:55");
    EXPECT_EQ(window.StationSet()->text(), "01:50");
    EXPECT_EQ(window.DxRise()->text(), "");  // no country picked yet
    EXPECT_FALSE(window.HasDx());

    // The pick button calls PickCountry for the country name, so it is set before the click.
    window.PickCountry = [] { return QString("Fed. Rep. of Germany"); };
    window.PickButton()->click();
    EXPECT_EQ(window.DxName()->text(), "Fed. Rep. of Germany");
    const QString summerRise = window.DxRise()->text();
    EXPECT_FALSE(summerRise.isEmpty());
    EXPECT_NE(summerRise, "None");
    window.MonthBox()->setCurrentIndex(11);  // December: both rows recomputed
    EXPECT_NE(window.DxRise()->text(), summerRise);
    EXPECT_NE(window.StationRise()->text(), "10:55");

    window.MonthBox()->setCurrentIndex(10);
    ScriptedMessages script;  // 31 November does not exist: reported, nothing recomputed
    const QString before = window.StationRise()->text();
    // Index 30 of the day box is day 31; with November selected that date does not exist.
    window.DayBox()->setCurrentIndex(30);
    EXPECT_EQ(script.Count(), 1);
    EXPECT_EQ(window.StationRise()->text(), before);
    window.grab();  // paints the plot with both rows
}

TEST(SunTimes, ArcticStationShowsNone)
{
    TCountryInfo info;
    TSunTimes window(info);
    // Set before SetDate, so the station row uses 78° N, where 21 June has neither sunrise nor
    // sunset.
    window.StationPosition = [](double& lat, double& lon) {
        lat = 78;
        lon = -15;
    };
    ASSERT_TRUE(window.SetDate(QDate(2009, 6, 21)));
    EXPECT_EQ(window.StationRise()->text(), "None");
    EXPECT_EQ(window.StationSet()->text(), "None");
    EXPECT_FALSE(window.StationTimes().Valid);
    window.grab();
}
