/*
 * Checks the table of 50 US states and the lookups built on it. The abbreviation, name, CQ zone
 * and ITU zone lists run parallel to UsStateTable, so one index names one state in each. It also
 * checks the 40 CQ zone centre texts and the searches by abbreviation and by name, which ignore
 * letter case.
 */
#include "core/UsStates.h"

#include "core/TextUtils.h"

#include <gtest/gtest.h>

#include <set>

namespace vexta {
namespace {

TEST(UsStates, TableAndColumns)
{
    ASSERT_EQ(UsStateAbbrevs().size(), 50);
    ASSERT_EQ(UsStateNames().size(), 50);
    ASSERT_EQ(UsStateCqZones().size(), 50);
    ASSERT_EQ(UsStateItuZones().size(), 50);
    std::set<QString> abbrevs(UsStateAbbrevs().begin(), UsStateAbbrevs().end());
    // Putting the abbreviations in a set proves that none repeats.
    EXPECT_EQ(abbrevs.size(), 50u);

    struct Row {
        int index;
        const char *abbrev, *name, *cq, *itu, *centre;
    };
    // The chosen rows span the table from first to last, so a column shifted by one would show as
    // a mismatch.
    for (const Row& r : {Row{0, "AL", "Alabama", "4", "8", "AL,32.8,86.7"},
                         Row{1, "AK", "Alaska", "1", "0", "AK,64.5,150.0"},
                         Row{10, "HI", "Hawaii", "31", "61", "HI,21.0,157.0"},
                         Row{25, "MT", "Montana", "4", "0", "MT,46.8,109.7"},
                         Row{39, "SC", "South Carolina", "5", "8", "SC,34.1,80.6"},
                         Row{49, "WY", "Wyoming", "4", "0", "WY,43.0,107.3"}}) {
        SCOPED_TRACE(r.abbrev);
        EXPECT_EQ(UsStateAbbrevs()[r.index], r.abbrev);
        EXPECT_EQ(UsStateNames()[r.index], r.name);
        EXPECT_EQ(UsStateCqZones()[r.index], r.cq);
        EXPECT_EQ(UsStateItuZones()[r.index], r.itu);
        EXPECT_STREQ(UsStateTable[r.index].Centre, r.centre);
    }

    // Every centre reads back as abbreviation, latitude, longitude: the form the lookups parse.
    for (const TUsState& s : UsStateTable) {
        // Each centre text splits at commas into abbreviation, latitude and longitude.
        const QStringList parts = QString::fromLatin1(s.Centre).split(u',');
        ASSERT_EQ(parts.size(), 3) << s.Abbrev;
        EXPECT_EQ(parts[0], s.Abbrev);
        double lat = 0, lon = 0;
        EXPECT_TRUE(TryStrToFloat(parts[1], lat) && lat > 18 && lat < 72) << s.Abbrev;
        // Longitudes are stored without a sign, so each must fall between 66 and 161.
        EXPECT_TRUE(TryStrToFloat(parts[2], lon) && lon > 66 && lon < 161) << s.Abbrev;
        EXPECT_TRUE((s.CqZone >= 1 && s.CqZone <= 5) || s.CqZone == 31) << s.Abbrev;
    }
}

TEST(UsStates, CqZoneCentres)
{
    const QStringList& zones = CqZoneCentres();
    ASSERT_EQ(zones.size(), 40);
    for (int i = 0; i < 40; ++i) {
        const QStringList parts = zones[i].split(u',');
        EXPECT_EQ(parts[0], QString::number(i + 1));
        // The first zone's text has four comma-separated parts, so only the fields at 1 and 2 are
        // checked as numbers.
        EXPECT_EQ(parts.size(), i == 0 ? 4 : 3) << zones[i].toStdString();
        for (int f = 1; f < 3; ++f)
            EXPECT_TRUE(IsFloat(parts[f])) << zones[i].toStdString();
    }
    EXPECT_EQ(zones[0], "1,69.0,146,0");
    EXPECT_EQ(zones[15], "16,58.25,-39.5");
    EXPECT_EQ(zones[32], "33,29,15.7");
    EXPECT_EQ(zones[39], "40,75.0,8.0");
}

TEST(UsStates, Searches)
{
    struct Case {
        const char* text;
        bool isState;
        const char* name;
        const char* abbrevOfName;
    };
    // StateNameToAbbrev returns a text it does not know as a state name unchanged, as with "XX",
    // "DC" and "ny", while a state name in any case gives the upper-case abbreviation; IsUsState
    // also accepts a lower-case abbreviation.
    for (const Case& c : {Case{"NY", true, "New York", "NY"}, Case{"ny", true, "New York", "ny"},
                          Case{"New York", false, "", "NY"}, Case{"new york", false, "", "NY"},
                          Case{"RHODE ISLAND", false, "", "RI"}, Case{"XX", false, "", "XX"},
                          Case{"", false, "", ""}, Case{"DC", false, "", "DC"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsUsState(c.text), c.isState);
        EXPECT_EQ(StateAbbrevToName(c.text), c.name);
        EXPECT_EQ(StateNameToAbbrev(c.text), c.abbrevOfName);
    }
}

}  // namespace
}  // namespace vexta
