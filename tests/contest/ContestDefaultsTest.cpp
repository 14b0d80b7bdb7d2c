// The Contest Defaults: what a contest start demands of them, the country presets, the position rules,
// the section-to-state table and their keys in the settings file.
#include "contest/ContestDefaults.h"
#include "contest/Mults.h"
#include "core/SuppliedData.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vexta {
namespace {

// Checks the rules that TContestDefaults keeps before a contest may start. Validate reports each
// failing box as a bx code in Failed. SetCountry presets Section and State from the country. The
// position setters refuse values that would put the number above the count. Save and Load
// round-trip the Contesting keys, and SectionToState and ReadSectionList map and read the supplied
// section list. Every defaults object is built with LookupCountry, a fixed five-country table, so
// names resolve without other data; SetUp installs Section.lst first because Validate cannot pass
// without it.
bool LookupCountry(const QString& name, TCountryData& data)
{
    struct {
        const char* name;
        int dxcc;
        ContinentCode continent;
    } countries[] = {{"United States", 291, 4}, {"Canada", 1, 4}, {"Alaska", 6, 4}, {"Hawaii", 110, 5}, {"Germany", 230, 3}};
    // Names are matched exactly, case included; an unknown name returns false without touching
    // data.
    for (const auto& c : countries) {
        if (name == QLatin1String(c.name)) {
            data.Country = c.name;
            data.DxccNumber = c.dxcc;
            data.Continent = c.continent;
            return true;
        }
    }
    return false;
}

class ContestDefaults : public ::testing::Test {
protected:
    TContestDefaults defaults{LookupCountry};
    void SetUp() override
    {
        // The ASSERT in SetUp stops the test at once if the list cannot be installed, since every
        // later Validate would fail for that reason alone.
        ASSERT_TRUE(InstallSuppliedFile("Section.lst"));
        defaults.Call = "W1AW";
        defaults.Station = "W1AW";
        defaults.CqZone = "5";
        defaults.ItuZone = "8";
        // SetCountry may overwrite Section and State (Germany gives DX, Hawaii gives HI), so the
        // fixture assigns them after it.
        ASSERT_TRUE(defaults.SetCountry("United States"));
        defaults.Section = "CT";
        defaults.State = "CT";
    }
};

TEST_F(ContestDefaults, ValidationNamesEveryBadBox)
{
    // The fixture's values must pass untouched, so each case below fails only through its own
    // change.
    ASSERT_TRUE(defaults.Validate().Ok);
    struct {
        const char* what;
        void (*change)(TContestDefaults&);
        std::vector<int> failed;
    } cases[] = {
        {"short call", [](TContestDefaults& d) { d.Call = "W1"; }, {TContestDefaults::bxCall}},
        {"short station", [](TContestDefaults& d) { d.Station = "W1"; }, {TContestDefaults::bxStation}},
        {"US section not in the list", [](TContestDefaults& d) { d.Section = "XX"; }, {TContestDefaults::bxSection}},
        {"US state", [](TContestDefaults& d) { d.State = "DX"; }, {TContestDefaults::bxState}},
        {"CQ zone 00", [](TContestDefaults& d) { d.CqZone = "00"; }, {TContestDefaults::bxCqZone}},
        {"CQ zone 41", [](TContestDefaults& d) { d.CqZone = "41"; }, {TContestDefaults::bxCqZone}},
        {"ITU zone 91", [](TContestDefaults& d) { d.ItuZone = "91"; }, {TContestDefaults::bxItuZone}},
        {"ITU zone text", [](TContestDefaults& d) { d.ItuZone = "x"; }, {TContestDefaults::bxItuZone}},
        {"several at once",
         [](TContestDefaults& d) {
             d.Call.clear();
             d.CqZone.clear();
         },
         {TContestDefaults::bxCall, TContestDefaults::bxCqZone}},
    };
    for (const auto& c : cases) {
        // Each case changes a copy, so no change leaks into the next case.
        TContestDefaults d = defaults;
        c.change(d);
        const auto result = d.Validate();
        EXPECT_FALSE(result.Ok) << c.what;
        // Failed is compared as a whole set, so a case also fails if an extra box is reported.
        EXPECT_EQ(result.Failed, QSet<int>(c.failed.begin(), c.failed.end())) << c.what;
    }
    // An object never given a country fails only on bxCountry; its empty Section and State are not
    // reported.
    TContestDefaults noCountry{LookupCountry};
    noCountry.Call = noCountry.Station = "DL1ABC";
    noCountry.CqZone = "14";
    noCountry.ItuZone = "28";
    EXPECT_EQ(noCountry.Validate().Failed, QSet<int>{TContestDefaults::bxCountry});
    TContestDefaults zone5 = defaults;
    // A leading zero is accepted: "05" reads as zone 5, while "00" above fails because zone 0 is
    // outside the range.
    zone5.CqZone = "05";
    EXPECT_TRUE(zone5.Validate().Ok);
}

TEST_F(ContestDefaults, SectionsByCountry)
{
    // Canada keeps any section; a DX station's section becomes "DX"; Alaska and Hawaii keep theirs.
    ASSERT_TRUE(defaults.SetCountry("Canada"));
    // A Canadian section is not checked against the list, so a value not in it still validates and
    // is kept as typed.
    defaults.Section = "ANY";
    EXPECT_TRUE(defaults.Validate().Ok);
    EXPECT_EQ(defaults.Section, "ANY");

    ASSERT_TRUE(defaults.SetCountry("Germany"));
    EXPECT_EQ(defaults.Section, "DX");
    EXPECT_EQ(defaults.State, "DX");
    // For a DX country, Validate puts the section back to DX instead of failing on the typed one.
    defaults.Section = "CT";
    EXPECT_TRUE(defaults.Validate().Ok);
    EXPECT_EQ(defaults.Section, "DX");
    // The continent comes from the Germany entry of LookupCountry.
    EXPECT_EQ(defaults.GetMyContinent(), 3);

    ASSERT_TRUE(defaults.SetCountry("Hawaii"));
    EXPECT_EQ(defaults.Section, "HI");
    EXPECT_EQ(defaults.State, "HI");
    EXPECT_TRUE(defaults.Validate().Ok) << "what Set Country presets passes";
    EXPECT_EQ(defaults.Section, "HI");

    ASSERT_TRUE(defaults.SetCountry("Alaska"));
    EXPECT_EQ(defaults.Section, "AK");
    EXPECT_TRUE(defaults.Validate().Ok);
    // Alaska's state is still checked: XX fails bxState alone.
    defaults.State = "XX";
    EXPECT_EQ(defaults.Validate().Failed, QSet<int>{TContestDefaults::bxState});

    // An unknown name fails and keeps the previous country and its DXCC number.
    EXPECT_FALSE(defaults.SetCountry("Atlantis"));
    EXPECT_EQ(defaults.Country, "Alaska");
    EXPECT_EQ(defaults.GetMyDxccNumber(), 6);
}

TEST_F(ContestDefaults, NoSectionListNoContest)
{
    // FindFileNoCase finds the list whatever the case of its name. Without the file, Validate
    // fails with an error text rather than a box code.
    ASSERT_TRUE(QFile::remove(FindFileNoCase(ProgramDir(), "Section.lst")));
    const auto result = defaults.Validate();
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, "File Section.lst not found");
}

TEST_F(ContestDefaults, PositionNumberAndCountKeepEachOtherInBounds)
{
    // The count is set before the number, so a number of 3 is within bounds.
    EXPECT_EQ(defaults.SetPositionCount(4), "");
    EXPECT_EQ(defaults.SetPositionNumber(3), "");
    // A refused number is still clamped: asking for 5 with a count of 4 leaves the number at 4.
    EXPECT_EQ(defaults.SetPositionNumber(5), "Position number cannot be more than Total Positions");
    EXPECT_EQ(defaults.GetPositionNumber(), 4);
    // A count below the number is refused and the count stays at 4.
    EXPECT_EQ(defaults.SetPositionCount(2), "Position Count cannot be less than Position Number");
    EXPECT_EQ(defaults.GetPositionCount(), 4);
    // A count above the cap is taken without an error but stored as 25.
    EXPECT_EQ(defaults.SetPositionCount(30), "");
    EXPECT_EQ(defaults.GetPositionCount(), 25);
}

TEST_F(ContestDefaults, SavedKeysLoadAgain)
{
    defaults.Name = "Hiram";
    defaults.Address = "225 Main St";
    defaults.Club = "NEWTON";
    defaults.NetworkMode = TContestDefaults::nmSlave;
    defaults.ServerAddress = "192.168.1.5";
    // The count goes first so that a number of 2 is within bounds whatever the count was before.
    defaults.SetPositionCount(3);
    defaults.SetPositionNumber(2);
    ASSERT_TRUE(defaults.Save());
    // Reading the raw keys shows the stored forms: the network mode as text, the country as its
    // number under CountryID, and the zones as text.
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadString("Contesting", "NetworkMode", ""), "Slave");
    EXPECT_EQ(ini.ReadInteger("Contesting", "CountryID", 0), 291);
    EXPECT_EQ(ini.ReadString("Contesting", "CQZone", ""), "5");

    TContestDefaults loaded{LookupCountry};
    loaded.Load();
    EXPECT_EQ(loaded.Call, "W1AW");
    EXPECT_EQ(loaded.Section, "CT");
    EXPECT_EQ(loaded.Name, "Hiram");
    EXPECT_EQ(loaded.Club, "NEWTON");
    EXPECT_EQ(loaded.GetMyDxccNumber(), 291);
    EXPECT_EQ(loaded.GetMyCqZone(), 5);
    EXPECT_EQ(loaded.GetMyItuZone(), 8);
    EXPECT_EQ(loaded.GetPositionNumber(), 2);
    EXPECT_EQ(loaded.GetPositionCount(), 3);
    EXPECT_EQ(loaded.NetworkMode, TContestDefaults::nmSlave);
    // NetworkChanged is false right after Load and turns true once a position changes.
    EXPECT_FALSE(loaded.NetworkChanged());
    loaded.SetPositionNumber(1);
    EXPECT_TRUE(loaded.NetworkChanged());

    // An unknown country and a non-numeric ITU zone make Load yield 0 for both, not the values it
    // held before.
    ini.WriteString("Contesting", "Country", "Atlantis");
    ini.WriteString("Contesting", "ITUZone", "x8");
    loaded.Load();
    EXPECT_EQ(loaded.GetMyDxccNumber(), 0) << "a name the table does not know";
    EXPECT_EQ(loaded.GetMyItuZone(), 0);
}

TEST(ContestDefaultsTable, SectionToState)
{
    struct {
        const char* section;
        const char* state;
    } cases[] = {
        {"MDC", "MD"}, {"EMA", "MA"}, {"EM", "MA"}, {"WMA", "MA"}, {"NLI", "NY"}, {"ENY", "NY"}, {"SNJ", "NJ"},
        {"WPA", "PA"}, {"WCF", "FL"}, {"STX", "TX"}, {"LAX", "CA"}, {"SB", "CA"},  {"EWA", "WA"}, {"CT", "CT"},
        {"AK", "AK"},  {"CO", "CO"},  {"PAC", ""},   {"ONE", ""},   {"BC", ""},    {"mdc", ""},   {"", ""},
        {"MA", ""},    {"NY", ""},    {"HI", ""},
    };
    // The cases show exact-case matching ("mdc" gives empty), several sections folding to one
    // state (EMA, EM and WMA to MA), and empty for Canadian sections, PAC, HI and state codes such
    // as MA and NY that are not sections here.
    for (const auto& c : cases)
        EXPECT_EQ(TContestDefaults::SectionToState(c.section), c.state) << c.section;
}

TEST(ContestDefaultsTable, TheSuppliedSectionListHoldsTheSectionsTheRulesUse)
{
    ASSERT_TRUE(InstallSuppliedFile("Section.lst"));
    QSet<QString> sections;
    ASSERT_TRUE(TContestDefaults::ReadSectionList(sections));
    // Besides the count, each listed section must come back unchanged from NormalizeSection, so
    // anything a module normalises to can be found in the list.
    EXPECT_EQ(sections.size(), 85);
    for (const char* s : {"EMA", "WMA", "MDC", "NL", "PAC", "AK", "ONE", "GH", "NB", "NS", "PE", "TER", "VI", "PR"})
        EXPECT_TRUE(sections.contains(s)) << s;
    // The sections Canada gave up at the start of 2023.
    for (const char* s : {"MAR", "GTA", "NT"})
        EXPECT_FALSE(sections.contains(s)) << s;
    // What a module normalises a typed section to must be in the list.
    for (const QString& s : sections)
        EXPECT_EQ(TMults::NormalizeSection(s), s);
}

}  // namespace
}  // namespace vexta
