/*
 * Tests the log utilities installed on a logbook: repair of countries and DXCC numbers, renaming a
 * country, replacing field values, filling from an address database, pin lists and the map. The
 * fixture builds a three-country table and installs the utilities. It connects them to in-memory
 * fakes for the address lookup, the atlas and the two pickers, whose answers a test sets through
 * pick and country before it runs a command code. Dialog answers come from the fixture's script,
 * which a test clears and fills in the order the command will ask. One test starts this test
 * binary again to run a disabled test that kills itself partway through a replace, then reopens
 * the log in the parent process.
 */
#include "tests/logbook/LogbookFixture.h"

#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/CountryTable.h"
#include "logbook/LogInterface.h"
#include "logbook/LogUtilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <csignal>

namespace vexta::test {
namespace {

// Address lookup over the book map: an unknown call returns false and leaves address as it was.
class TTableAddresses : public IAddressLookup {
public:
    bool LookupAddress(const QString& call, Address& address) override
    {
        auto it = book.find(call);
        if (it == book.end())
            return false;
        address = it->second;
        return true;
    }
    // Keyed by exact call text; a lookup with different letter case finds nothing.
    std::map<QString, Address> book;
};

// Atlas that records each requested location as "latitude longitude", e.g. "41.71 72.72", so the
// pin test can compare the order of calls.
class TRecordingAtlas : public IAtlasLocator {
public:
    void LocateOnMap(const QString& latitude, const QString& longitude) override { places << latitude + " " + longitude; }
    QStringList places;
};

// A progress whose step n kills the process, as a power cut or kill -9 would.
class TKillingProgress : public IProgress {
public:
    explicit TKillingProgress(int at) : at_(at) {}
    void Start(const QString&, int, bool) override {}
    // The counter is incremented before the compare, so it is 1-based: with at_ 250 the 250th call
    // kills. SIGKILL cannot be caught, so no destructor or flush runs after it.
    void StepIt() override
    {
        if (++steps_ == at_)
            ::raise(SIGKILL);
    }
    // Never cancelled, so the walk goes on until the kill.
    bool Cancelled() const override { return false; }
    void Close() override {}

private:
    int at_, steps_ = 0;
};

// Each Create returns a new progress that counts from zero to the same kill step.
class TKillingFactory : public IProgressFactory {
public:
    explicit TKillingFactory(int at) : at_(at) {}
    std::unique_ptr<IProgress> Create() override { return std::make_unique<TKillingProgress>(at_); }

private:
    int at_;
};

// Every record gets continent "EU" and a prefix list holding only its own prefix, so a call
// matches a country by that one prefix.
TCountryRecord CountryRecord(const char* prefix, const char* name, int dxcc, int cq, int itu, double lat, double lon)
{
    TCountryRecord r;
    r.Prefix = prefix;
    r.Country = name;
    r.Continent = "EU";
    r.IdNum = dxcc;
    r.CqZone = cq;
    r.ItuZone = itu;
    r.Latitude = lat;
    r.Longitude = lon;
    r.PrefixList = prefix;
    return r;
}

class LogUtilitiesTest : public LogbookFixture {
protected:
    void SetUp() override
    {
        LogbookFixture::SetUp();
        QString error;
        // The table file must exist before OpenTable. "Nowhere" has zones 0 and 0, which lets the
        // first test show that a zero zone never replaces a zone already logged.
        ASSERT_TRUE(TCountryTable::Create("CountryUtil.db",
                                          {CountryRecord("DL", "Germany", 230, 14, 28, 51, -10),
                                           CountryRecord("K", "United States", 291, 5, 8, 38, 97),
                                           CountryRecord("XZ", "Nowhere", 999, 0, 0, 1.5, 2.5)},
                                          &error))
            << error.toStdString();
        ASSERT_TRUE(info.OpenTable("CountryUtil.db"));
        // CountryInfo now points at the fixture's member, so TearDown must reset it before info is
        // destroyed.
        CountryInfo = &info;
        Make();
        tools = &InstallLogUtilities(*logbook);
        tools->SetAddressLookup(&addresses);
        tools->SetAtlas(&atlas);
        // The list picker stores the offered items in picked and returns pick. The country picker
        // returns country; an empty optional acts as a cancelled picker.
        tools->SetPickers([this](const QStringList& items) {
            picked = items;
            return pick;
        },
                          [this] { return country; });
        // The log is named "UTIL", so the pin files end in Log10_UTIL.
        logPath = NewLog("UTIL");
        // Messages raised during setup must not count in the tests' message checks.
        script.Clear();
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so the global never points at the destroyed info
        // member.
        CountryInfo = nullptr;
        LogbookFixture::TearDown();
    }
    // Every QSO is dated 2024-05-01. The default band 8 shows as "20" in the Band column and band
    // 6 as "40", as the replace test relies on.
    void Add(const QString& call, const QString& country, int freq = 0, int band = 8, const QString& cq = {})
    {
        TQsoData q = MakeQso(call, QDate(2024, 5, 1));
        q.Country = country;
        q.Freq = freq;
        q.Band = std::uint8_t(band);
        q.CQ_Zone = cq;
        ASSERT_TRUE(logbook->AddQsoRecord(q));
    }
    TTable& Log() { return logbook->CurrentFrame().Log(); }
    // Reads the field of every record whatever the filter, then restores the filter state so the
    // caller's view stays the same.
    QStringList Column(const char* field)
    {
        QStringList values;
        const bool filtered = Log().Filtered();
        Log().SetFiltered(false);
        values = Log().FieldTexts(field);
        Log().SetFiltered(filtered);
        return values;
    }

    TCountryInfo info;
    TLogUtilities* tools = nullptr;
    TTableAddresses addresses;
    TRecordingAtlas atlas;
    QString pick;
    QStringList picked;
    std::optional<TCountryData> country;
    QString logPath;
};

TEST_F(LogUtilitiesTest, CountriesAndDxccNumbersAreRepairedAndUnknownsFiltered)
{
    Add("DL1AAA", "Germany", 14);
    Add("DL2BBB", "Germany", 140);
    Add("ZZ9ZZZ", "Atlantis");
    Add("XZ1AB", "", 14025, 8, "33");
    script.Answer(mrYes);
    // Germany gets 230. "Atlantis" and the empty country of XZ1AB become UNKNOWN with DXCC 0, and
    // the grid is filtered to them.
    logbook->ExecuteCode(cmd::logbook::UpdateDxccId);
    EXPECT_EQ(Column("DxccNumber"), (QStringList{"230", "230", "0", "0"}));
    EXPECT_EQ(Column("Freq"), (QStringList{"0", "140", "0", "14025"}));  // a short Freq was a band, not a frequency
    EXPECT_EQ(Column("Country"), (QStringList{"Germany", "Germany", "UNKNOWN", "UNKNOWN"}));
    EXPECT_TRUE(script.LastText().startsWith("Grid now shows all Qsos with undetermined country."));
    EXPECT_EQ(Log().Filter(), "Country = 'UNKNOWN'");
    // Two rows remain visible: ZZ9ZZZ and XZ1AB.
    EXPECT_EQ(Log().RecordCount(), 2);

    // From the calls: the filtered QSOs only; a zone "0" of the country never replaces a known one.
    script.Clear();
    script.Answer(mrYes);
    // Only the two filtered rows are looked up. XZ1AB matches prefix XZ, so it becomes "Nowhere"
    // and keeps its zone 33.
    logbook->ExecuteCode(cmd::logbook::DetermineCountryFromCall);
    EXPECT_EQ(Column("Country"), (QStringList{"Germany", "Germany", "UNKNOWN", "Nowhere"}));
    EXPECT_EQ(Column("CQ_Zone"), (QStringList{"", "", "", "33"}));
    EXPECT_EQ(Column("Prefix"), (QStringList{"", "", "", "XZ"}));
    EXPECT_EQ(Log().Filter(), "Country = 'UNKNOWN'");
    // The filter is evaluated again: XZ1AB is no longer UNKNOWN and drops out, which leaves 1 row.
    EXPECT_EQ(Log().RecordCount(), 1);

    logbook->ClearFilter();
    script.Clear();
    logbook->ExecuteCode(cmd::logbook::FindUnknownCountries);
    // Only ZZ9ZZZ remains unknown.
    EXPECT_EQ(Log().RecordCount(), 1);
    logbook->ClearFilter();
    script.Answer(mrYes);
    // Everything, and DL2BBB's zones come from its country.
    logbook->ExecuteCode(cmd::logbook::DetermineCountryFromCall);
    // The DL rows take Germany's CQ zone 14. XZ1AB keeps 33 because Nowhere's zone is 0. ZZ9ZZZ
    // has no country, so its zone stays empty.
    EXPECT_EQ(Column("CQ_Zone"), (QStringList{"14", "14", "", "33"}));
    logbook->ClearFilter();
    // Nothing unknown left after renaming: "No qsos with unknown countries found".
    pick = "UNKNOWN";
    TCountryData usa;
    usa.Country = "United States";
    usa.DxccNumber = 291;
    country = usa;
    // The picker offers the names present; UNKNOWN (ZZ9ZZZ) is renamed to United States with DXCC
    // 291.
    logbook->ExecuteCode(cmd::logbook::ChangeCountryName);
    script.Clear();
    logbook->ExecuteCode(cmd::logbook::FindUnknownCountries);
    EXPECT_EQ(script.LastText(), "No qsos with unknown countries found");
    // When nothing is found, no filter is left applied.
    EXPECT_FALSE(Log().Filtered());
}

TEST_F(LogUtilitiesTest, ChangeCountryNameComparesExactly)
{
    Add("DL1AAA", "Germany");
    Add("DL2BBB", "GERMANY");
    Add("K1ABC", "United States");
    Add("DL3CCC", "Germany");
    pick = "Germany";
    TCountryData fed;
    fed.Country = "Fed. Rep. of Germany";
    fed.DxccNumber = 230;
    country = fed;
    logbook->ExecuteCode(cmd::logbook::ChangeCountryName);
    EXPECT_EQ(picked, (QStringList{"Germany", "United States"}));  // the first spelling, sorted
    // The comparison is exact, so "GERMANY" keeps its spelling and its DXCC 0.
    EXPECT_EQ(Column("Country"), (QStringList{"Fed. Rep. of Germany", "GERMANY", "United States", "Fed. Rep. of Germany"}));
    EXPECT_EQ(Column("DxccNumber"), (QStringList{"230", "0", "0", "230"}));
    // The current record ends on record 4, DL3CCC, which is the last one renamed.
    EXPECT_EQ(Log().RecNo(), 4);

    // A cancelled country picker changes nothing.
    country.reset();
    pick = "United States";
    logbook->ExecuteCode(cmd::logbook::ChangeCountryName);
    // Index 2 is K1ABC; the cancelled country picker left it untouched.
    EXPECT_EQ(Column("Country")[2], "United States");
}

TEST_F(LogUtilitiesTest, ReplaceAndSearchAndReplaceChangeOnlyWhatTheyShould)
{
    Add("K1ABC", "United States", 0, 8);
    Add("K2ABC", "United States", 0, 6);
    Add("K3ABC", "United States", 0, 8);
    Add("G4ABC", "England", 0, 8);
    pick = "Band";
    // Search and replace of 20 by 40 in Band: only the 20 m QSOs.
    script.Input("20");
    script.Input("40");
    script.Answer(mrYes);
    logbook->ExecuteCode(cmd::logbook::SearchAndReplace);
    EXPECT_EQ(Column("Band"), (QStringList{"40", "40", "40", "40"}));
    // Three rows had band 8 ("20"). K2ABC's band 6 already showed "40" and is not counted.
    EXPECT_EQ(script.LastText(), "3 records updated");
    // The confirmation is the third message, after the two input prompts.
    const QString confirm = script.Texts()[2];
    EXPECT_EQ(confirm, "Replace all occurances of 20 in Band with 40?");

    // Cancelled input, or a value Band cannot hold: nothing changes.
    script.Clear();
    // No input is queued, so the prompt counts as cancelled.
    logbook->ExecuteCode(cmd::logbook::Replace);  // the input box is cancelled
    script.Input("abc");
    logbook->ExecuteCode(cmd::logbook::Replace);
    EXPECT_EQ(Column("Band"), (QStringList{"40", "40", "40", "40"}));
    // Three messages: the cancelled prompt, the prompt answered "abc", and the refusal.
    ASSERT_EQ(script.Count(), 3);
    EXPECT_TRUE(script.LastText().startsWith("\"abc\" cannot be stored in Band")) << script.LastText().toStdString();

    // With a filter, Replace changes the filtered QSOs; a change of the filtered field skips none.
    logbook->ApplyFilter("Call = 'K*'");
    pick = "Call";
    script.Clear();
    script.Input("W9NEW");
    script.Answer(mrYes);
    logbook->ExecuteCode(cmd::logbook::Replace);
    // The confirmation follows the single input prompt.
    EXPECT_EQ(script.Texts()[1], "Replace all data in Call with W9NEW?");
    // All three K calls change even though each stops matching "Call = 'K*'" once it is renamed.
    EXPECT_EQ(Column("Call"), (QStringList{"W9NEW", "W9NEW", "W9NEW", "G4ABC"}));
    // The call index follows.
    logbook->ClearFilter();
    // The call index is rebuilt: W9NEW is found and the old call K1ABC is not.
    EXPECT_EQ(logbook->CurrentFrame().FastCallSearch("W9NEW", false), 3);
    EXPECT_EQ(logbook->CurrentFrame().FastCallSearch("K1ABC", false), 0);
}

// Run by the next test in a process of its own: "Replace" over the log named in the environment until
// the progress kills the process.
TEST_F(LogUtilitiesTest, DISABLED_ReplaceUntilKilled)
{
    // Set by AKillDuringReplaceLeavesTheLogWhole before it starts this process.
    const QString path = qEnvironmentVariable("VEXTA_KILLED_LOG");
    ASSERT_FALSE(path.isEmpty());
    // The fixture's own log is closed so that the parent's 400-QSO log can be opened instead.
    logbook->CurrentFrame().CloseLog();
    ASSERT_TRUE(logbook->CurrentFrame().OpenLog(path));
    // The walk is killed at progress step 250.
    TKillingFactory killer(250);
    TLogServices services = logbook->CurrentFrame().Services();
    services.Progress = &killer;
    logbook->CurrentFrame().SetServices(services);
    tools->ReplaceField("Name", "Killed");
    // Reached only if the replace finishes before step 250. The parent then sees a normal exit,
    // and its CrashExit assertion fails.
    FAIL() << "the walk ended without being killed";
}

TEST_F(LogUtilitiesTest, AKillDuringReplaceLeavesTheLogWhole)
{
    // 400 QSOs, all with an empty Name.
    for (int n = 0; n < 400; ++n)
        Add(QString("DL%1AA").arg(n), "Germany");
    // Closed so the child process can open the file itself.
    logbook->CurrentFrame().CloseLog();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VEXTA_KILLED_LOG", logPath);
    child.setProcessEnvironment(env);
    // Runs only the disabled test, in a copy of this same binary.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=LogUtilitiesTest.DISABLED_ReplaceUntilKilled"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A process ended by SIGKILL reports CrashExit. On failure the child's output is printed.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
    ASSERT_TRUE(logbook->CurrentFrame().OpenLog(logPath));
    // After the kill no record is lost, and no Name was changed: all 400 are still empty.
    EXPECT_EQ(Log().RecordCount(), 400);
    EXPECT_EQ(Column("Name").count("Killed"), 0);
    EXPECT_EQ(Column("Name").count(""), 400);
    // The log goes on as before.
    EXPECT_TRUE(tools->ReplaceField("Name", "Alive"));
    EXPECT_EQ(Column("Name").count("Alive"), 400);
}

TEST_F(LogUtilitiesTest, AddressDatabaseFillsOnlyWhatIsEmpty)
{
    // The last two values are the latitude and longitude that the pin test reads back.
    IAddressLookup::Address w1aw{"Hiram", "Newington", "CT", "Hartford", "FN31pr", "BURO", "41.7", "72.7"};
    addresses.book["W1AW"] = w1aw;
    IAddressLookup::Address other{"Ann", "Elsewhere", "NY", "Kings", "FN30", "", "", ""};
    addresses.book["K2OTH"] = other;
    TQsoData a = MakeQso("W1AW", QDate(2024, 5, 1), "FN31");
    a.Sent = "5";
    a.Rcvd = "";
    a.Mode = 2;  // SSB
    a.State = "CT";
    a.CQ_Zone = "5";
    ASSERT_TRUE(logbook->AddQsoRecord(a));
    TQsoData b = MakeQso("K2OTH", QDate(2024, 5, 2), "FN20", "NJ");
    b.Name = "Bob";
    ASSERT_TRUE(logbook->AddQsoRecord(b));
    script.Answer(mrYes);
    logbook->ExecuteCode(cmd::logbook::UpdateFromAddressDatabase);
    // The short or empty reports are completed: 59 for the SSB QSO and 599 for the other.
    EXPECT_EQ(Column("Sent"), (QStringList{"59", "599"}));
    EXPECT_EQ(Column("Rcvd"), (QStringList{"59", "599"}));
    // Bob is kept because Name was not empty.
    EXPECT_EQ(Column("Name"), (QStringList{"Hiram", "Bob"}));
    EXPECT_EQ(Column("Qth"), (QStringList{"Newington", "Elsewhere"}));
    EXPECT_EQ(Column("County"), (QStringList{"Hartford", ""}));  // NJ is not the address's NY
    // The logged FN31 is extended to the address's FN31PR, in capitals. K2OTH keeps FN20 because
    // the address gives FN30.
    EXPECT_EQ(Column("Grid"), (QStringList{"FN31PR", "FN20"}));
    EXPECT_EQ(Column("State"), (QStringList{"CT", "NJ"}));
    // Both rows end with the United States record's zones, CQ 5 and ITU 8.
    EXPECT_EQ(Column("CQ_Zone"), (QStringList{"5", "5"}));
    EXPECT_EQ(Column("ITU_Zone"), (QStringList{"8", "8"}));
}

TEST_F(LogUtilitiesTest, PinListsAndTheMapUseAddressesBeforeCountries)
{
    addresses.book["W1AW"] = {"Hiram", "", "CT", "", "", "", "41.71", "72.72"};
    addresses.book["DL1NO"] = {"Hans", "", "", "", "", "", "1", ""};  // too short to be a place
    TQsoData a = MakeQso("W1AW", QDate(2024, 5, 1));
    a.Country = "United States";
    a.QRcvd = true;
    a.LotwRcvd = true;
    ASSERT_TRUE(logbook->AddQsoRecord(a));
    TQsoData b = MakeQso("DL1NO", QDate(2024, 5, 2));
    b.Country = "Germany";
    b.LotwRcvd = true;
    ASSERT_TRUE(logbook->AddQsoRecord(b));
    TQsoData c = MakeQso("ZZ0Q", QDate(2024, 5, 3));
    c.Country = "Atlantis";
    ASSERT_TRUE(logbook->AddQsoRecord(c));
    // Writes four pin files beside the log: worked (.wkd), QSL (.qsl), LoTW (.ltw) and confirmed
    // by either (.cfm).
    logbook->ExecuteCode(cmd::logbook::BuildPinList);
    auto read = [&](const char* ext) {
        QFile f(TLogUtilities::PinFileName(Log(), ext));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ext;
        return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    };
    // W1AW takes the address's position. DL1NO falls back to Germany's 51, -10 because its address
    // has no longitude. Atlantis gives 0, 0.
    EXPECT_EQ(read(".wkd"), (QStringList{"41.71", "72.72", "51", "-10", "0", "0"}));
    // Only W1AW has QRcvd.
    EXPECT_EQ(read(".qsl"), (QStringList{"41.71", "72.72"}));
    // Both W1AW and DL1NO have LotwRcvd; the .cfm list gives the same two.
    EXPECT_EQ(read(".ltw"), (QStringList{"41.71", "72.72", "51", "-10"}));
    EXPECT_EQ(read(".cfm"), (QStringList{"41.71", "72.72", "51", "-10"}));
    EXPECT_TRUE(TLogUtilities::PinFileName(Log(), ".wkd").endsWith("/Log10_UTIL.wkd"));

    Log().First();
    logbook->ExecuteCode(cmd::logbook::ShowLocationInAtlas);
    Log().Next();
    logbook->ExecuteCode(cmd::logbook::ShowLocationInAtlas);
    // The first record's position comes from the address and the second's from its country.
    EXPECT_EQ(atlas.places, (QStringList{"41.71 72.72", "51 -10"}));
}

}  // namespace
}  // namespace vexta::test
