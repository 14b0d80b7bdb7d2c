/*
 * Tests the station-information window, which shows a looked-up call's country data and hands its
 * heading to the logbook, contest, RTTY and PSK targets. The fixture fixes the station position,
 * installs and opens the supplied country list, and records each heading callback into its own
 * list so the tests can count what was published. Lookup runs the country-list lookup into fresh
 * data, and ShowCountryData passes it to the window, completed where a test scripts the
 * LookupAddress callback. TearDown resets the program-wide station position and digital mode so
 * later tests start clean.
 */
#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/Headings.h"
#include "core/ShowCountryInfo.h"
#include "core/SuppliedData.h"

#include <gtest/gtest.h>

using namespace vexta;

namespace {

class StationInfo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed station position makes the computed headings and distances repeatable.
        HeadingSources().StationPosition = [] { return TGeoPoint{39, 95}; };
        ASSERT_TRUE(InstallSuppliedFile("CountryList.db"));
        ASSERT_TRUE(info.OpenTable("CountryList.db"));
        window = std::make_unique<TShowCountryInfo>(info);
        // Each heading target appends to its own list, so both the count and the content of
        // publications can be checked.
        window->LogbookHeading = [this](const QString& h) { logbook.append(h); };
        window->ContestHeading = [this](const QString& h) { contest.append(h); };
        window->RttyHeading = [this](const QString& h) { rtty.append(h); };
        window->PskHeading = [this](const QString& h) { psk.append(h); };
    }
    void TearDown() override
    {
        HeadingSources().StationPosition = nullptr;
        DigitalMode = 0;
    }
    TCountryData Lookup(const QString& call)
    {
        TCountryData d;
        info.LookupCall(call, d);
        return d;
    }

    TCountryInfo info;
    std::unique_ptr<TShowCountryInfo> window;
    QStringList logbook, contest, rtty, psk;
};

}  // namespace

TEST_F(StationInfo, ShowsTheStationAndPublishesItsHeading)
{
    // With DigitalMode at 10 the heading reaches the PSK target but not the RTTY one.
    DigitalMode = 10;
    TCountryData d = Lookup("DL1ABC");
    window->ShowCountryData(d);
    EXPECT_EQ(window->Text(TShowCountryInfo::Call), "DL1ABC");
    EXPECT_EQ(window->Text(TShowCountryInfo::Country), "Fed. Rep. of Germany");
    EXPECT_EQ(window->Text(TShowCountryInfo::Prefix), "DL");
    EXPECT_EQ(window->Text(TShowCountryInfo::CqZone), "14");
    EXPECT_EQ(window->Text(TShowCountryInfo::Heading), d.Heading);
    EXPECT_TRUE(window->HasHeading());
    EXPECT_EQ(window->GetHeading(), d.Heading);
    EXPECT_EQ(logbook, QStringList{d.Heading});
    EXPECT_EQ(contest, QStringList{d.Heading});
    EXPECT_EQ(psk, QStringList{d.Heading});
    EXPECT_TRUE(rtty.isEmpty());

    TCountryData unknown = Lookup("QQ1QQ");  // distance "0": an empty heading, no heading known
    window->ShowCountryData(unknown);
    EXPECT_FALSE(window->HasHeading());
    EXPECT_EQ(window->GetHeading(), "");
    // The empty heading is still published to the logbook target.
    EXPECT_EQ(logbook.last(), "");
    EXPECT_EQ(window->Text(TShowCountryInfo::Prefix), "");
    EXPECT_EQ(window->Text(TShowCountryInfo::CqZone), "");
}

TEST_F(StationInfo, RepeatIsSkippedUntilTheLastCallIsCleared)
{
    int lookups = 0;
    // The counter shows whether the address lookup ran for a call.
    window->LookupAddress = [&](const QString&, TStationAddress& a) {
        ++lookups;
        a.FirstName = "Hiram";
        a.State = "CT";
        return true;
    };
    TCountryData d = Lookup("W1AW");
    window->ShowCountryData(d);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(logbook.size(), 1);
    TCountryData again = Lookup("W1AW");
    window->ShowCountryData(again);
    EXPECT_EQ(lookups, 1);  // the same station: nothing happens
    EXPECT_EQ(logbook.size(), 1);
    // Clearing the last call lets the same station be shown again, with a new lookup and a new
    // publication.
    window->ClearLastCall();
    window->ShowCountryData(again);
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(logbook.size(), 2);
}

TEST_F(StationInfo, AddressCompletesZonesGridAndHeading)
{
    TCountryData byState;  // only a state: the state centre's heading and the state's zones
    {
        window->LookupAddress = [](const QString&, TStationAddress& a) {
            a.State = "WA";
            a.FirstName = "Ann";
            a.Grid = "CN87";
            return true;
        };
        TCountryData d = Lookup("K7ABC");
        window->ShowCountryData(d);
        TCountryData centre;
        // The expected heading and distance come from the state's centre in the country list, not
        // from the call's country.
        ASSERT_TRUE(info.LookupUsState("WA", centre));
        EXPECT_EQ(window->Text(TShowCountryInfo::Heading), centre.Heading);
        EXPECT_EQ(window->Text(TShowCountryInfo::Distance), centre.Distance + " mi");
        // Keeps the check from passing merely because the country heading equals the state
        // centre's.
        EXPECT_NE(centre.Heading, d.Heading);
        // ShowCountryData writes the state's zones and the address grid back into the caller's
        // data.
        EXPECT_EQ(d.CqZone, "3");
        EXPECT_EQ(d.ItuZone, "6");
        EXPECT_EQ(d.Grid, "CN87");
        EXPECT_EQ(window->Text(TShowCountryInfo::Grid), "CN87");
        EXPECT_EQ(window->Text(TShowCountryInfo::State), "WA");
        EXPECT_EQ(window->Text(TShowCountryInfo::Name), "Ann");
        byState = d;
    }
    {
        window->LookupAddress = [](const QString&, TStationAddress& a) {
            a.State = "MT";  // split between ITU zones: zone "0" becomes empty
            a.Latitude = "47.50";
            a.Longitude = "111.30";
            return true;
        };
        TCountryData d = Lookup("K7XYZ");
        window->ShowCountryData(d);
        // Computes the expected values from the address coordinates, which decide the heading here
        // in place of the state centre.
        QString heading = "0", distance = "0";
        TCountryInfo::CalcHeadingsTo("47.50", "111.30", heading, distance);
        EXPECT_EQ(window->Text(TShowCountryInfo::Heading), heading);
        EXPECT_EQ(window->Text(TShowCountryInfo::Distance), distance + " mi") << "the distance with its unit";
        EXPECT_EQ(d.Latitude, "47.50");
        EXPECT_EQ(d.ItuZone, "");
        EXPECT_EQ(window->Text(TShowCountryInfo::ItuZone), "");
    }
}
