#include "core/AfterFirstPaint.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/CountryInfoForm.h"
#include "core/Headings.h"
#include "core/SuppliedData.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "tests/support/CtyReference.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextStream>

#include <cmath>

using namespace vexta;

namespace {

// The supplied table, copied into the test's program folder the way the first start does it.
class SuppliedTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallSuppliedFile("CountryList.db")) << qPrintable(InstalledDataDir());
        ASSERT_TRUE(info.OpenTable("CountryList.db")) << qPrintable(info.Table().Error());
    }
    TCountryInfo info;
};

TCountryRecord Rec(const QString& prefix, const QString& country, int id, const QString& prefixes)
{
    TCountryRecord r;
    r.Prefix = prefix;
    r.Country = country;
    r.Continent = "EU";
    r.IdNum = id;
    r.CqZone = 14;
    r.ItuZone = 28;
    r.Latitude = 50;
    r.Longitude = -10;
    r.PrefixList = prefixes;
    return r;
}

}  // namespace

TEST_F(SuppliedTable, GeneratedTableKeepsWholeCallsAndMarksWaeEntities)
{
    const TCountryTable& t = info.Table();
    EXPECT_EQ(t.RecordCount(), 346);  // every line of cty.csv, the six WAE-only entities among them
    QStringList wae;
    for (const TCountryRecord& r : t.Records()) {
        if (TCountryInfo::IsWaeOnly(r))
            wae << r.Country;
        EXPECT_FALSE(r.PrefixList.contains('(') || r.PrefixList.contains('[')) << qPrintable(r.Country);
    }
    wae.sort();
    EXPECT_EQ(wae, QStringList({"African Italy", "Bear Island", "European Turkey", "Shetland Islands", "Sicily",
                                "Vienna Intl Ctr"}));
    const int us = t.FindCountry("united states");
    ASSERT_GE(us, 0);
    EXPECT_EQ(t.Record(us).Prefix, "K");
    EXPECT_EQ(t.Record(us).IdNum, 291);
    EXPECT_DOUBLE_EQ(t.Record(us).Longitude, 91.87);  // west positive
    const QStringList lines = t.Record(us).PrefixList.split('\n');
    EXPECT_TRUE(lines.contains("AA0"));         // "AA0(4)[7]" without its zones
    EXPECT_TRUE(lines.contains("=N2NL/MM"));    // a whole call, "=N2NL/MM(7)" without its zone
    const int bouvet = t.FindCountry("Bouvet");
    ASSERT_GE(bouvet, 0);
    EXPECT_TRUE(t.Record(bouvet).PrefixList.split('\n').contains("=3Y0J"));
}

// The calls that a CQ WW run met, by both country lists: the DXCC list answers a WAE-only entity's
// calls with the DXCC entity of its number; whole calls come before every prefix.
TEST_F(SuppliedTable, WholeCallsAndWaeEntitiesByCountryList)
{
    struct Case {
        const char* call;
        const char* dxcc;
        const char* wae;
        const char* waePrefix;
    };
    const Case cases[] = {
        {"4U1UN", "United Nations HQ", "United Nations HQ", "4U1U"},
        {"4U1ITU", "ITU HQ", "ITU HQ", "4U1I"},
        {"3Y0J", "Bouvet", "Bouvet", "3Y/b"},
        {"IG9A", "Italy", "African Italy", "IG9"},
        {"IT9ABC", "Italy", "Sicily", "IT9"},
        {"I2ABC", "Italy", "Italy", "I"},
        {"GM3ZET", "Scotland", "Shetland Islands", "GM/s"},
        {"GM3ZET/P", "Scotland", "Shetland Islands", "GM/s"},    // the key the stroke rules leave
        {"GB2ELH/LH", "Scotland", "Shetland Islands", "GM/s"},   // a whole call holding a stroke
        {"IT9ACJ/I/BO", "Italy", "Sicily", "IT9"},
        {"gm3zet", "Scotland", "Shetland Islands", "GM/s"},
        {"GM3ABC", "Scotland", "Scotland", "GM"},
        {"JW0BEA", "Svalbard", "Bear Island", "JW/b"},
        {"JW5E", "Svalbard", "Svalbard", "JW"},
        {"TA1ABC", "Asiatic Turkey", "European Turkey", "TA1"},
        {"TA2ABC", "Asiatic Turkey", "Asiatic Turkey", "TA"},
        {"4U1VIC", "Austria", "Vienna Intl Ctr", "4U1V"},
        {"DL1ABC", "Fed. Rep. of Germany", "Fed. Rep. of Germany", "DL"},
    };
    for (const Case& c : cases) {
        TCountryData dxcc, wae;
        ASSERT_EQ(info.LookupCall(c.call, dxcc), 1) << c.call;
        ASSERT_EQ(info.LookupCall(c.call, wae, TCountryList::DxccAndWae), 1) << c.call;
        EXPECT_EQ(dxcc.Country, c.dxcc) << c.call;
        EXPECT_EQ(wae.Country, c.wae) << c.call;
        EXPECT_EQ(wae.Prefix, c.waePrefix) << c.call;  // without the table's WAE mark
        EXPECT_EQ(wae.DxccNumber, dxcc.DxccNumber) << c.call;
        EXPECT_EQ(dxcc.LookupKey, c.call) << c.call;
    }
    TCountryData d;
    ASSERT_EQ(info.LookupCall("IG9A", d, TCountryList::DxccAndWae), 1);
    EXPECT_EQ(d.Continent, 0);  // African Italy is in Africa
    ASSERT_EQ(info.LookupCall("IG9A", d), 1);
    EXPECT_EQ(d.Continent, 3);
    EXPECT_EQ(d.Prefix, "I");
    EXPECT_EQ(info.LookupCall("YL3IZ/MM", d), 1);  // maritime mobile, though a whole call of cty.csv
    EXPECT_EQ(d.Country, "Maritime Mobile");
}

// The DXCC views: names, numbers and the DXCC tracker's list hold the DXCC entities only, the ones
// with whole calls alone among them.
TEST_F(SuppliedTable, DxccViewsLeaveTheWaeEntitiesOut)
{
    const QStringList& names = info.GetCountryNames();
    EXPECT_EQ(names.size(), 340);
    EXPECT_EQ(info.Index().MainPrefixes().size(), 340);
    for (const char* wae : {"Sicily", "African Italy", "Shetland Islands", "Bear Island", "European Turkey",
                            "Vienna Intl Ctr"})
        EXPECT_FALSE(names.contains(wae)) << wae;
    for (const char* wholeCallsOnly : {"Bouvet", "United Nations HQ", "ITU HQ", "Mount Athos"})
        EXPECT_TRUE(names.contains(wholeCallsOnly)) << wholeCallsOnly;
    TCountryData d;
    const std::pair<int, const char*> numbers[] = {{248, "Italy"}, {279, "Scotland"}, {259, "Svalbard"},
                                                    {390, "Asiatic Turkey"}, {206, "Austria"}, {24, "Bouvet"},
                                                    {289, "United Nations HQ"}};
    for (const auto& [number, country] : numbers) {
        ASSERT_TRUE(info.LookupDxccNumber(number, d)) << number;
        EXPECT_EQ(d.Country, country) << number;
    }
    // A name finds what it names, a WAE-only entity too (a contest log stores those).
    ASSERT_TRUE(info.LookupCountryName("Sicily", d));
    EXPECT_EQ(d.Prefix, "IT9");
    EXPECT_EQ(d.DxccNumber, 248);
}

// Every call of MASTER.SCP, by both country lists, against the tests' own reading of cty.csv
// (calls with two strokes follow stroke rules of the program's own, tested above).
TEST_F(SuppliedTable, MasterCallsAgreeWithAnIndependentReadingOfCty)
{
    test::TCtyReference cty;
    ASSERT_TRUE(cty.Read());
    QFile scp("/usr/share/hamradio-files/MASTER.SCP");
    ASSERT_TRUE(scp.open(QIODevice::ReadOnly | QIODevice::Text));
    int checked = 0, stroked = 0, wholeOrWae = 0;
    QStringList differing;
    while (!scp.atEnd()) {
        const QString call = QString::fromLatin1(scp.readLine()).trimmed().toUpper();
        if (call.isEmpty() || call.startsWith('#') || call.endsWith("/MM") || call.count('/') > 1)
            continue;
        const bool hasStroke = call.contains('/');
        const int entity = hasStroke ? cty.ResolveStroked(call) : cty.Resolve(call);
        const int dxccEntity = cty.DxccEntity(entity);
        TCountryData dxcc, wae;
        const int dxccResult = info.LookupCall(call, dxcc);
        info.LookupCall(call, wae, TCountryList::DxccAndWae);
        const QString expectedDxcc = entity < 0 ? "UNKNOWN" : cty.At(dxccEntity).Name;
        const QString expectedWae = entity < 0 ? "UNKNOWN" : cty.At(entity).Name;
        if (dxccResult == 2)
            continue;  // a call that reads as a grid square
        if (dxcc.Country != expectedDxcc || wae.Country != expectedWae)
            differing << call + ": " + dxcc.Country + " / " + wae.Country + ", cty.csv " + expectedDxcc + " / " +
                             expectedWae;
        ++checked;
        stroked += hasStroke;
        wholeOrWae += expectedDxcc != expectedWae || cty.IsWholeCall(call);
    }
    EXPECT_GT(checked, 85000);
    EXPECT_GT(stroked, 1800);
    EXPECT_GT(wholeOrWae, 400);
    EXPECT_TRUE(differing.isEmpty()) << differing.size() << " calls differ, first: "
                                     << qPrintable(differing.mid(0, 20).join("\n"));
}

TEST_F(SuppliedTable, LookupCallResolvesTheSlashAndGuantanamoRules)
{
    struct Case {
        const char* call;
        int result;
        const char* country;
        int kind;
    };
    const Case cases[] = {
        {"DL1ABC", 1, "Fed. Rep. of Germany", 1},
        {"dl1abc", 1, "Fed. Rep. of Germany", 1},     // lower case finds the same
        {"KG4AB", 1, "Guantanamo Bay", 1},            // five characters: its own prefixes
        {"KG4ABC", 1, "United States", 1},            // six: searched only as "K"
        {"KG4", 1, "Guantanamo Bay", 1},
        {"W1AW/MM", 1, "Maritime Mobile", 0},
        {"w1aw/mm", 1, "Maritime Mobile", 0},
        {"DL1ABC/EA8", 1, "Canary Islands", 1},      // slash past the middle: the part after it
        {"EA8/DL1ABC", 1, "Canary Islands", 1},      // slash in the first half: the part before it
        {"DL1ABC/P", 1, "Fed. Rep. of Germany", 1},  // one character after the slash
        {"DL1ABC/4", 1, "Fed. Rep. of Germany", 1},
        {"G4ABC/M/OH", 1, "England", 1},             // "/M/": before the first slash
        {"G4ABC/P/OH", 1, "England", 1},
        // a last part that is no prefix, only how the station operates, is left out
        {"DL1ABC/QRP", 1, "Fed. Rep. of Germany", 1},
        {"G4XYZ/QRPP", 1, "England", 1},
        {"K3LR/QRP", 1, "United States", 1},
        {"W1AW/LH", 1, "United States", 1},
        {"EA8/DL1ABC/QRP", 1, "Canary Islands", 1},
        {"VE3XYZ", 1, "Canada", 1},
        {"QQ1QQ", 0, "UNKNOWN", 0},
        // beyond plain ASCII and beyond 64 characters: the same rules through Qt's case mapping
        {"DL1\u00c4BC", 1, "Fed. Rep. of Germany", 1},
        {"dl1\u00e4bc/ea8", 1, "Canary Islands", 1},
        {"\u00c4/DL1ABC", 0, "UNKNOWN", 0},
        {"DL1ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN/p", 1, "Fed. Rep. of Germany", 1},
        {"FN42", 2, "", 2},
        {"FN42zz", 2, "", 2},
        // calls that begin like a grid square
        {"DL100R", 1, "Fed. Rep. of Germany", 1},
        {"EI100C", 1, "Ireland", 1},
        {"EI110C", 1, "Ireland", 1},
        {"LA100B", 1, "Norway", 1},
        {"LA100K", 1, "Norway", 1},
        {"LN100K", 1, "Norway", 1},
        {"MD047R", 1, "Isle of Man", 1},
        {"NC010S", 1, "United States", 1},
    };
    for (const Case& c : cases) {
        TCountryData d;
        EXPECT_EQ(info.LookupCall(c.call, d), c.result) << c.call;
        EXPECT_EQ(d.Country, c.country) << c.call;
        EXPECT_EQ(d.Kind, c.kind) << c.call;
        EXPECT_EQ(d.LookupKey, c.result == 2 ? QString(c.call).toUpper() : QString(c.call)) << c.call;
    }
}

// A contest's call is a call, whatever else it reads as: "HG19XX" is a Hungarian special call.
TEST_F(SuppliedTable, AStationCallIsNeverTakenAsAGridSquare)
{
    TCountryData d;
    EXPECT_EQ(info.LookupCall("HG19XX", d), 2);
    EXPECT_EQ(info.LookupStation("HG19XX", d), 1);
    EXPECT_EQ(d.Country, "Hungary");
    EXPECT_EQ(info.LookupStation("DL1ABC/QRP", d), 1);
    EXPECT_EQ(d.Country, "Fed. Rep. of Germany");
    EXPECT_EQ(info.LookupStation("FN42", d), 1) << "a grid square's letters as a prefix";
    EXPECT_EQ(d.Country, "France");
}

// A result outlives the index that made it: rebuilt, closed, the service gone.
TEST_F(SuppliedTable, ResultsOutliveTheIndex)
{
    TCountryData germany, canaries;
    {
        TCountryInfo other;
        ASSERT_TRUE(other.OpenTable("CountryList.db"));
        ASSERT_EQ(other.LookupCall("DL1ABC", germany), 1);
        ASSERT_EQ(other.LookupCall("EA8AA", canaries), 1);
        other.RebuildPrefixIndex();
        ASSERT_EQ(other.LookupCall("EA8AA", canaries), 1);
        other.CloseTable();
    }
    TCountryData expected;
    ASSERT_EQ(info.LookupCall("DL1ABC", expected), 1);
    EXPECT_EQ(germany, expected);
    EXPECT_EQ(germany.Country + "|" + germany.Prefix + "|" + germany.CqZone, "Fed. Rep. of Germany|DL|14");
    ASSERT_EQ(info.LookupCall("EA8AA", expected), 1);
    EXPECT_EQ(canaries, expected);
    canaries.Country += " (edited)";  // a result is the caller's own to change
    EXPECT_EQ(canaries.Country, "Canary Islands (edited)");
    ASSERT_EQ(info.LookupCall("EA8AA", expected), 1);
    EXPECT_EQ(expected.Country, "Canary Islands");
}

TEST_F(SuppliedTable, LookupResultsCarryTheRecordAndItsFlags)
{
    TCountryData d;
    ASSERT_EQ(info.LookupCall("K1ABC", d), 1);
    EXPECT_EQ(d.Prefix, "K");
    EXPECT_EQ(d.CqZone, "5");
    EXPECT_EQ(d.ItuZone, "8");
    EXPECT_EQ(d.Latitude, "37.6");
    EXPECT_EQ(d.Longitude, "91.87");
    EXPECT_EQ(d.Continent, 4);
    EXPECT_EQ(d.DxccNumber, 291);
    EXPECT_TRUE(d.IsUsa && d.IsUsaOrCanada && d.IsLower48OrCanada);
    EXPECT_FALSE(d.IsCanada || d.IsAlaskaOrHawaii || d.IsUsPossession);

    ASSERT_EQ(info.LookupCall("KL7AA", d), 1);
    EXPECT_TRUE(d.IsUsa && d.IsAlaskaOrHawaii);
    EXPECT_FALSE(d.IsLower48OrCanada);
    ASSERT_EQ(info.LookupCall("KP4AA", d), 1);
    EXPECT_TRUE(d.IsUsPossession);
    EXPECT_FALSE(d.IsUsa);

    // An unknown call leaves every field cleared.
    EXPECT_EQ(info.LookupCall("QQ1QQ", d), 0);
    TCountryData cleared;
    cleared.LookupKey = "QQ1QQ";
    EXPECT_EQ(d, cleared);
    EXPECT_EQ(d.Prefix, "UNK");
    EXPECT_EQ(d.CqZone, "0");
    EXPECT_EQ(d.Continent, 8);
}

TEST_F(SuppliedTable, GridStateAndDxccLookups)
{
    TCountryData d;
    EXPECT_EQ(info.LookupCall("fn42", d), 2);
    EXPECT_EQ(d.Kind, 2);
    EXPECT_EQ(d.Continent, 7);
    EXPECT_EQ(d.Latitude, "42.5");
    EXPECT_EQ(d.Longitude, "71");
    EXPECT_EQ(d.Grid, "FN42");
    EXPECT_EQ(d.Prefix, "");
    EXPECT_EQ(d.CqZone, "");

    ASSERT_TRUE(info.LookupUsState("Massachusetts", d));
    EXPECT_EQ(d.Country, "MA");
    EXPECT_EQ(d.LookupKey, "MA");
    EXPECT_EQ(d.Kind, 3);
    EXPECT_EQ(d.Latitude, "42.4");
    EXPECT_EQ(d.Longitude, "72.3");
    EXPECT_EQ(d.CqZone, "0");  // zones keep their cleared values
    EXPECT_TRUE(info.LookupUsState("TX", d));
    EXPECT_EQ(d.Country, "TX");
    EXPECT_FALSE(info.LookupUsState("ma", d));  // the centre table compares case-sensitively
    EXPECT_FALSE(info.LookupUsState("Ontario", d));

    ASSERT_TRUE(info.LookupDxccNumber(230, d));
    EXPECT_EQ(d.Country, "Fed. Rep. of Germany");
    EXPECT_EQ(info.Table().Current()->Country, "Fed. Rep. of Germany");  // the table stays there
    EXPECT_FALSE(info.LookupDxccNumber(9999, d));
    EXPECT_EQ(d.Country, "UNKNOWN");

    ASSERT_TRUE(info.LookupCountryName("CANADA", d));
    EXPECT_EQ(d.Country, "Canada");
    EXPECT_TRUE(d.IsCanada);
    EXPECT_FALSE(info.LookupCountryName("Atlantis", d));
}

// The hashed index answers exactly what the first-entry-wins list search answers.
TEST_F(SuppliedTable, IndexAgreesWithTheListSearchOnMasterCalls)
{
    QFile scp("/usr/share/hamradio-files/MASTER.SCP");
    ASSERT_TRUE(scp.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList calls;
    while (!scp.atEnd()) {
        const QString line = QString::fromLatin1(scp.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            calls.append(line);
    }
    ASSERT_GT(calls.size(), 80000);
    const QStringList& prefixes = info.Index().PrefixList();
    auto listSearch = [&](const QString& key) {
        for (int i = 0; i < prefixes.size(); ++i)
            if (prefixes[i].compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    int checked = 0;
    for (int i = 0; i < calls.size(); i += 97) {
        const QString call = calls[i];
        for (int n = 1; n <= call.size(); ++n) {
            const QString key = call.left(n);
            ASSERT_EQ(info.Index().FindPrefix(key), listSearch(key)) << qPrintable(key);
            ASSERT_EQ(info.Index().FindPrefix(key.toLower()), listSearch(key)) << qPrintable(key);
        }
        ++checked;
    }
    EXPECT_GT(checked, 800);
}

// Against an independent great-circle computation (haversine and the atan2 bearing) on the same
// sphere of the mean earth radius: the program's whole miles are the rounded exact distance.
TEST_F(SuppliedTable, HeadingsAgreeWithAnIndependentGreatCircle)
{
    HeadingSources().StationPosition = [] { return TGeoPoint{39, 95}; };
    const double rad = M_PI / 180, milesPerRadian = 6371.0088 / 1.609344;
    for (const char* call : {"DL1ABC", "VK2ABC", "JA1ABC", "ZS6ABC", "PY2ABC", "VE3ABC", "KH6ABC", "UA9ABC"}) {
        TCountryData d;
        ASSERT_EQ(info.LookupCall(call, d), 1) << call;
        const double lat1 = 39 * rad, lon1 = -95 * rad;  // east positive below
        const double lat2 = d.Latitude.toDouble() * rad, lon2 = -d.Longitude.toDouble() * rad;
        const double a = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                         std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2), 2);
        const double miles = 2 * std::asin(std::sqrt(a)) * milesPerRadian;
        double bearing = std::atan2(std::sin(lon2 - lon1) * std::cos(lat2),
                                    std::cos(lat1) * std::sin(lat2) -
                                        std::sin(lat1) * std::cos(lat2) * std::cos(lon2 - lon1)) / rad;
        if (bearing < 0)
            bearing += 360;
        const double heading = d.Heading.toDouble();
        const double diff = std::fabs(std::remainder(heading - bearing, 360));
        EXPECT_LE(diff, 0.5 + 1e-6) << call << " " << qPrintable(d.Heading) << " vs " << bearing;
        EXPECT_LE(std::fabs(d.Distance.toDouble() - miles), 0.5 + 1e-6) << call << " " << qPrintable(d.Distance)
                                                                 << " vs " << miles;
    }
    HeadingSources().StationPosition = nullptr;
}

// Headings of a country follow the station when it moves, and a country where the station stands has
// none.
TEST_F(SuppliedTable, HeadingsFollowTheStation)
{
    TGeoPoint station{39, 95};
    HeadingSources().StationPosition = [&station] { return station; };
    TCountryData d;
    ASSERT_EQ(info.LookupCall("DL1ABC", d), 1);
    THeadings fromKansas;
    CalcHeadings(d.Latitude, d.Longitude, "", fromKansas);
    EXPECT_EQ(d.Heading, fromKansas.Heading);
    EXPECT_EQ(d.Distance, fromKansas.Distance);

    station = {-33.9, -151.2};  // moved to Sydney
    ASSERT_EQ(info.LookupCall("DL1ABC", d), 1);
    THeadings fromSydney;
    CalcHeadings(d.Latitude, d.Longitude, "", fromSydney);
    EXPECT_NE(fromSydney.Distance, fromKansas.Distance);
    EXPECT_EQ(d.Heading, fromSydney.Heading);
    EXPECT_EQ(d.Distance, fromSydney.Distance);

    station = {d.Latitude.toDouble(), d.Longitude.toDouble()};  // in Germany itself
    ASSERT_EQ(info.LookupCall("DL1ABC", d), 1);
    EXPECT_EQ(d.Heading, "0");
    EXPECT_EQ(d.Distance, "0");
    HeadingSources().StationPosition = nullptr;
}

// A table opened at start-up has its index built after the control panel's first paint; a reader
// before it builds it first.
TEST(CountryInfo, AStartUpOpenBuildsTheIndexAfterTheFirstPaintOrAtTheFirstReader)
{
    ASSERT_TRUE(InstallSuppliedFile("CountryList.db"));
    HoldUntilFirstPaint();
    TCountryInfo early, later;
    QSignalSpy earlyBuilt(&early, &TCountryInfo::IndexRebuilt), laterBuilt(&later, &TCountryInfo::IndexRebuilt);
    ASSERT_TRUE(early.OpenTable("CountryList.db"));
    ASSERT_TRUE(later.OpenTable("CountryList.db"));
    EXPECT_EQ(earlyBuilt.count() + laterBuilt.count(), 0);
    TCountryData d;
    EXPECT_EQ(early.LookupCall("DL1ABC", d), 1);
    EXPECT_EQ(d.Country, "Fed. Rep. of Germany");
    EXPECT_EQ(earlyBuilt.count(), 1);
    ReleaseAfterFirstPaint();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(earlyBuilt.count(), 1);  // once
    EXPECT_EQ(laterBuilt.count(), 1);
    EXPECT_EQ(later.GetCountryNames().size(), 340);
    EXPECT_TRUE(later.LookupDxccNumber(230, d));
    EXPECT_EQ(d.Country, "Fed. Rep. of Germany");
}

// A start-up open checks the file at once and reads its records at the first reader of them.
TEST(CountryInfo, AStartUpOpenOfTheTableReadsItsRecordsAtTheirFirstReader)
{
    QString error;
    ASSERT_TRUE(TCountryTable::Create("CountryLate.db", {Rec("AA", "Alpha", 1, "AA"), Rec("BB", "Bravo", 2, "BB")},
                                      &error))
        << qPrintable(error);
    TCountryTable late;
    ASSERT_TRUE(late.Open("CountryLate.db", true));
    EXPECT_EQ(late.RecNo(), 1);
    {
        TCountryTable writer;
        ASSERT_TRUE(writer.Open("CountryLate.db"));
        ASSERT_TRUE(writer.Post(1, Rec("BB", "Bravo Islands", 2, "BB")));
    }
    EXPECT_EQ(late.FindCountry("bravo islands"), 1) << "read when first asked, not at the open";
    EXPECT_EQ(late.FindCountry("bravo"), -1);
    EXPECT_EQ(late.RecordCount(), 2);
    ASSERT_NE(late.Current(), nullptr);
    EXPECT_EQ(late.Current()->Country, "Alpha");

    TCountryTable empty;
    ASSERT_TRUE(TCountryTable::Create("CountryNone.db", {}, &error)) << qPrintable(error);
    ASSERT_TRUE(empty.Open("CountryNone.db", true));
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_EQ(empty.Current(), nullptr);

    // What is not a country table is refused at the open as before (the junk lies where the open looks).
    QFile junk(ResolveInProgramDir("CountryJunk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'j'));
    junk.close();
    TCountryTable refused;
    EXPECT_FALSE(refused.Open("CountryJunk.db", true));
    EXPECT_FALSE(refused.IsOpen());
    EXPECT_FALSE(refused.Error().isEmpty());
    EXPECT_FALSE(refused.Open("CountryMissing.db", true));
}

TEST(CountryInfo, ContinentCodesAreExact)
{
    const std::pair<const char*, int> cases[] = {{"AF", 0}, {"AN", 1}, {"AS", 2}, {"EU", 3}, {"NA", 4},
                                                 {"OC", 5}, {"SA", 6}, {"eu", 7}, {"", 7},   {"XX", 7}};
    for (const auto& [text, code] : cases)
        EXPECT_EQ(TCountryInfo::ContinentToIndex(text), code) << text;
}

// A small table of our own: first entry wins, prefix lines without a country, DXCC numbers on no line.
TEST(CountryInfo, FixtureTableRules)
{
    std::vector<TCountryRecord> records = {
        Rec("AA", "Alpha", 1, "AA\nAB"),
        Rec("AB", "Beta", 2, "AB1\nab\nAC"),  // "AB" already belongs to Alpha: first entry wins
        Rec("ZZ", "Ghost", 3, ""),             // a number that stands on no prefix line
        Rec("ZY", "Orphan", 4, "ZY\n\n  ZX  \r"),  // blank lines never match; lines are trimmed
        Rec("\u00c4A", "Umlaut", 5, "\u00c4A\n=\u00c41XYZ"),   // beyond ASCII: keyed by the upper case
    };
    QString error;
    ASSERT_TRUE(TCountryTable::Create("CountryFixture.db", records, &error)) << qPrintable(error);
    TCountryInfo info;
    ASSERT_TRUE(info.OpenTable("CountryFixture.db"));
    EXPECT_EQ(info.IndexedRecordCount(), 5);
    // The table keeps key order (PREFIX;COUNTRY), and the name list follows it.
    EXPECT_EQ(info.GetCountryNames(), QStringList({"Alpha", "Beta", "Orphan", "Ghost", "Umlaut"}));
    TCountryData d;
    EXPECT_EQ(info.LookupCall("AB1XYZ", d), 1);
    EXPECT_EQ(d.Country, "Beta");
    EXPECT_EQ(info.LookupCall("AB2XYZ", d), 1);
    EXPECT_EQ(d.Country, "Alpha");
    EXPECT_EQ(info.LookupCall("ZX9", d), 1);
    EXPECT_EQ(d.Country, "Orphan");
    EXPECT_EQ(info.LookupCall("/ABC", d), 0);  // an empty key matches no blank line
    EXPECT_EQ(info.LookupCall("\u00e4a9q", d), 1);
    EXPECT_EQ(d.Country, "Umlaut");
    EXPECT_EQ(info.LookupCall("\u00e41xyz", d), 1);  // its whole call, in lower case
    EXPECT_EQ(d.Country, "Umlaut");
    EXPECT_EQ(info.LookupCall("AB1" + QString(70, u'Q'), d), 1);  // longer than any key buffer
    EXPECT_EQ(d.Country, "Beta");
    EXPECT_FALSE(info.LookupDxccNumber(3, d));
    EXPECT_TRUE(info.LookupDxccNumber(4, d));
    EXPECT_EQ(d.Country, "Orphan");
}

// Whole calls and WAE-only records in a small table of our own.
TEST(CountryInfo, FixtureWholeCallsAndWaeRecords)
{
    std::vector<TCountryRecord> records = {
        Rec("AA", "Alpha", 1, "AA\n=AB1XYZ\n=AA9/QQ"),
        Rec("AB", "Beta", 2, "AB\n=AB1XYZ"),      // the same whole call again: the first record keeps it
        Rec("*AC", "Alpha Island", 1, "AC\n=AA1ISL"),  // WAE only, DXCC number of Alpha
        Rec("*AD", "Lonely Island", 7, "AD"),       // WAE only, no DXCC entity of its number
        Rec("ZZ", "Rock", 9, "=ZZ1ROCK"),           // whole calls only
    };
    QString error;
    ASSERT_TRUE(TCountryTable::Create("CountryWae.db", records, &error)) << qPrintable(error);
    TCountryInfo info;
    ASSERT_TRUE(info.OpenTable("CountryWae.db"));
    EXPECT_EQ(info.GetCountryNames(), QStringList({"Alpha", "Beta", "Rock"}));
    struct Case {
        const char* call;
        const char* dxcc;
        const char* wae;
    };
    const Case cases[] = {
        {"AB1XYZ", "Alpha", "Alpha"},         // a whole call before the longer prefix AB
        {"AB1XY", "Beta", "Beta"},
        {"AB1XYZ/P", "Alpha", "Alpha"},       // the key the stroke rules leave
        {"AA9/QQ", "Alpha", "Alpha"},         // the call as given, stroke and all
        {"AA1ISL", "Alpha", "Alpha Island"},  // a WAE-only record's whole call
        {"AC1A", "Alpha", "Alpha Island"},
        {"AD1A", "Lonely Island", "Lonely Island"},
        {"ZZ1ROCK", "Rock", "Rock"},
        {"ZZ1ROC", "UNKNOWN", "UNKNOWN"},     // a whole call is never a prefix
        {"=ZZ1ROCK", "UNKNOWN", "UNKNOWN"},
    };
    for (const Case& c : cases) {
        TCountryData dxcc, wae;
        info.LookupCall(c.call, dxcc);
        info.LookupCall(c.call, wae, TCountryList::DxccAndWae);
        EXPECT_EQ(dxcc.Country, c.dxcc) << c.call;
        EXPECT_EQ(wae.Country, c.wae) << c.call;
    }
    TCountryData d;
    ASSERT_TRUE(info.LookupDxccNumber(9, d));  // found through its whole call's line
    EXPECT_EQ(d.Country, "Rock");
    ASSERT_TRUE(info.LookupDxccNumber(1, d));
    EXPECT_EQ(d.Country, "Alpha");
    EXPECT_FALSE(info.LookupDxccNumber(7, d));  // a WAE-only record is no DXCC entity
}

// Bulk callers switch the display off; a lookup neither moves the table nor switches it back on.
TEST_F(SuppliedTable, LookupLeavesTheTableAndItsDisplayAlone)
{
    ASSERT_TRUE(info.LocateCountry("Canada"));
    const int recNo = info.Table().RecNo();
    int changes = 0;
    QObject::connect(&info, &TCountryInfo::ControlsEnabledChanged, [&](bool) { ++changes; });
    info.ExecuteAction(cmd::CountryDisplayOff);
    info.ExecuteAction(cmd::CountryDisplayOff);
    EXPECT_FALSE(info.ControlsEnabled());
    TCountryData d;
    EXPECT_EQ(info.LookupCall("DL1ABC", d), 1);
    EXPECT_EQ(info.LookupCall("QQ1QQ", d), 0);
    EXPECT_EQ(info.Table().RecNo(), recNo);
    EXPECT_FALSE(info.ControlsEnabled());
    info.ExecuteAction(cmd::CountryDisplayOn);  // once re-enables however often it was disabled
    EXPECT_TRUE(info.ControlsEnabled());
    EXPECT_EQ(changes, 2);
    info.ExecuteAction(12345);  // ignored
}

TEST_F(SuppliedTable, LookupDialogShowsAndLocatesTheResult)
{
    std::vector<TCountryData> shown;
    std::vector<std::pair<int, QString>> located;
    info.ShowCountryData = [&](TCountryData& d) { shown.push_back(d); };
    info.LocateInTracker = [&](int tracker, const QString& key) { located.emplace_back(tracker, key); };
    ScriptedMessages script;
    script.Input(QString("ve3abc"));
    script.Input(QString("fn42"));
    script.Input(QString(""));
    script.Input(std::nullopt);
    for (int i = 0; i < 4; ++i)
        info.ExecuteAction(cmd::ShowCountryGridInfo);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Country, "Canada");
    EXPECT_EQ(shown[0].LookupKey, "VE3ABC");
    EXPECT_EQ(shown[1].Kind, 2);
    EXPECT_EQ(shown[1].LookupKey, "FN42");
    ASSERT_EQ(located.size(), 2u);
    EXPECT_EQ(located[0], std::make_pair(0, QString("Canada")));
    EXPECT_EQ(located[1], std::make_pair(5, QString("FN42")));
    ASSERT_FALSE(script.Log().empty());
    EXPECT_EQ(script.Log()[0].text, "Enter Call, Prefix, or Grid");
}

// A missing table is reported once; cancelling the open dialog leaves the service closed.
TEST(CountryInfoForm, MissingTableAtStartIsReportedOnce)
{
    TIniFile(SettingsFileName()).WriteString("CountryInfo", "Filename", "NoSuchCountries.db");
    TCountryInfo info;
    TCountryInfoForm form(info);
    int asked = 0;
    form.AskTableFile = [&] {
        ++asked;
        return QString();
    };
    ScriptedMessages script;
    form.Start();
    EXPECT_EQ(script.Texts(), std::vector<QString>{"Error reading NoSuchCountries.db"});
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(info.IsOpen());
    TCountryData d;
    EXPECT_EQ(info.LookupCall("DL1ABC", d), 0);
}

// First start: the supplied table is copied into the program folder and opened; a bad file chosen in
// the dialog is reported and asked for again.
TEST(CountryInfoForm, StartCopiesTheSuppliedTableAndOpenDialogRetries)
{
    TIniFile(SettingsFileName()).DeleteKey("CountryInfo", "Filename");
    TCountryInfo info;
    TCountryInfoForm form(info);
    form.AskTableFile = [] { return QString(); };
    form.Start();
    EXPECT_TRUE(QFile::exists(QDir(ProgramDir()).filePath("CountryList.db")));
    ASSERT_TRUE(info.IsOpen());
    EXPECT_EQ(form.StatusText(), "Data File: CountryList.db");

    QFile junk(QDir(ProgramDir()).filePath("CountryJunk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a table");
    junk.close();
    QStringList answers = {junk.fileName(), QDir(ProgramDir()).filePath("CountryList.db")};
    form.AskTableFile = [&] { return answers.isEmpty() ? QString() : answers.takeFirst(); };
    ScriptedMessages script;
    form.OpenCountryDataFile();
    EXPECT_EQ(script.Texts(), std::vector<QString>{"Error reading " + junk.fileName()});
    EXPECT_TRUE(info.IsOpen());
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("CountryInfo", "Filename", ""),
              QDir(ProgramDir()).filePath("CountryList.db"));
}

TEST(CountryInfoForm, AddSaveRebuildsTheIndexAndBadInputIsKept)
{
    QString error;
    ASSERT_TRUE(TCountryTable::Create("CountrySmall.db", {Rec("AA", "Alpha", 1, "AA")}, &error));
    TCountryInfo info;
    ASSERT_TRUE(info.OpenTable("CountrySmall.db"));
    TCountryInfoForm form(info);
    form.show();

    form.Add();
    EXPECT_FALSE(form.AddButton()->isEnabled());
    EXPECT_TRUE(form.SaveButton()->isEnabled());
    form.Edit("PREFIX")->setText("XB");
    form.Edit("COUNTRY")->setText("Bravo");
    form.Edit("LATITUDE")->setText("north");
    form.PrefixListEdit()->setPlainText("xb\nxc");
    EXPECT_EQ(form.PrefixListEdit()->toPlainText(), "XB\nXC");  // typed text is upper-cased
    {
        ScriptedMessages script;
        EXPECT_FALSE(form.Save());  // the bad latitude is reported, the record stays on screen
        EXPECT_EQ(script.Count(), 1);
        EXPECT_TRUE(script.LastText().contains("latitude"));
        EXPECT_TRUE(form.Editing());
    }
    form.Edit("LATITUDE")->setText("12.5");
    ASSERT_TRUE(form.Save());
    EXPECT_FALSE(form.Editing());
    EXPECT_EQ(info.IndexedRecordCount(), 2);
    TCountryData d;
    ASSERT_EQ(info.LookupCall("XC1A", d), 1);
    EXPECT_EQ(d.Country, "Bravo");
    EXPECT_EQ(d.Latitude, "12.5");

    // The record is on disk: a fresh service reads it back.
    TCountryInfo again;
    ASSERT_TRUE(again.OpenTable("CountrySmall.db"));
    EXPECT_EQ(again.LookupCall("XB1A", d), 1);
    EXPECT_EQ(d.Country, "Bravo");
}
