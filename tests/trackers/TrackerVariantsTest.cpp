// The eight trackers' entities, keys and fills: what each table is filled with, how each variant reads
// a key, the county tracker's state view, the finders and the grid matrix's look-up.
#include "tests/trackers/TrackerFixture.h"

#include "core/Bands.h"
#include "core/CountryInfo.h"
#include "core/SuppliedData.h"
#include "trackers/TrackerCounty.h"
#include "trackers/TrackerDx.h"
#include "trackers/TrackerGrid.h"
#include "trackers/TrackerIota.h"

#include <QSignalSpy>

#include <array>
#include <vector>

namespace vexta::test {
namespace {

// Band and mode codes passed unchanged to UpdateQso and GetStatus; the grid matrix test expects
// QSOs stored under k6m to show when GridInfo is asked for the band text "50", and QSOs under mode
// 3 to land in the digital string.
constexpr int kVariant20m = 8, k6m = 13;
constexpr int kVariantCw = 1, kVariantSsb = 2;

// Writes the three list files that the IOTA, County and Prefecture trackers are built from, after
// the base SetUp and before any test creates a tracker.
class TrackerVariants : public TrackerFixture {
protected:
    void SetUp() override
    {
        TrackerFixture::SetUp();
        // CR LF line ends here, so the IOTA build has to accept them; the fill test expects three
        // rows with EU-005 first.
        WriteList("IOTA.lst", {"EU-005", "NA-001", "OC-001"}, "\r\n");
        // One county name appears in two states and there is a blank line; the fill test expects
        // five rows, so the blank line adds none. Prince George's keeps its apostrophe for the key
        // tests.
        WriteList("Counties.lst", {"Prince George's,MD", "Kings,NY", "Queens,NY", "Kings,CA", "", "Montgomery,MD"});
        // One name and number per line; Osaka is expected as the first row although Tokyo is
        // written first, so rows come back in key order.
        WriteList("Prefecture.lst", {"Tokyo,10", "Osaka,25"});
    }
};

// Each case gives a tracker's expected row count and the key of its first record. Wpx expects no
// rows, since its entities come from the log, as the rebuild test shows. Grid's 32400 is every
// Maidenhead field from AA to RR times its 100 squares, with AA00 first. A null first skips the
// first-row check.
TEST_F(TrackerVariants, EachTrackerIsFilledWithItsEntities)
{
    const struct {
        int index;
        const char* name;
        int rows;
        const char* first;
    } cases[] = {
        {tiState, "State", 50, "Alabama"}, {tiZone, "Zone", 40, "1"},        {tiWpx, "Wpx", 0, nullptr},
        {tiIota, "Iota", 3, "EU-005"},     {tiGrid, "Grid", 32400, "AA00"},  {tiCounty, "County", 5, nullptr},
        {tiPrefecture, "Prefecture", 2, "Osaka"},
    };
    for (const auto& c : cases) {
        auto frame = NewTracker(c.index, c.name);
        const int rows = int(frame->Entities().size());
        EXPECT_EQ(rows, c.rows) << c.name;
        if (c.first) {
            // Filtering is switched off so that First reaches the table's first record even in a
            // tracker whose view is narrowed, as the county tracker's view is narrowed to one
            // state.
            frame->Table().SetFiltered(false);
            frame->Table().First();
            EXPECT_EQ(frame->Table().FieldByName("Country").AsString(), c.first) << c.name;
        }
        // A fresh entity has all StatusFieldCount status letters set to 'N'.
        for (const TTrackerFrame::TEntity& e : frame->Entities())
            ASSERT_EQ(QString::fromLatin1(e.Letters.data(), StatusFieldCount), QString(StatusFieldCount, 'N')) << c.name;
    }
    // Building these seven trackers must show no message at all; if one was shown, the last text
    // is printed.
    EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
    // The extra fields of two layouts.
    auto county = NewTracker(tiCounty, "County", "Other");
    EXPECT_EQ(county->Table().Fields(1).FieldName(), "State");
    auto japan = NewTracker(tiPrefecture, "Prefecture", "Other");
    EXPECT_EQ(japan->Table().Fields(1).FieldName(), "Number");
    // Locating Tokyo moves the cursor, so Number reads 10 from the list line "Tokyo,10".
    ASSERT_TRUE(japan->LocateEntity("Tokyo", {}, 0));
    EXPECT_EQ(japan->Table().FieldByName("Number").AsString(), "10");
}

TEST_F(TrackerVariants, MissingListsAreReported)
{
    QFile::remove(ProgramDir() + "/IOTA.lst");
    QFile::remove(ProgramDir() + "/Counties.lst");
    QFile::remove(ProgramDir() + "/Prefecture.lst");
    // With its list gone, each tracker fails NewTrackerFile. It shows its own message first, where
    // IOTA's wording differs from the other two, and the shared build error naming the file last.
    const struct {
        int index;
        const char* name;
        const char* message;
    } cases[] = {{tiIota, "Iota", "Cannot read IOTA.LST"},
                 {tiCounty, "County", "File Counties.Lst not found"},
                 {tiPrefecture, "Prefecture", "File Prefecture.Lst not found"}};
    for (const auto& c : cases) {
        // The frame is built by hand rather than through NewTracker so the failing NewTrackerFile
        // can be watched. files.Answer gives the path the file dialog returns, and script.Clear
        // makes Texts().front() the first message of this build.
        auto frame = MakeTrackerFrame(c.index);
        frame->InitTracker(c.index, c.name);
        files.Answer(TrackerPath(c.name));
        script.Clear();
        EXPECT_FALSE(frame->NewTrackerFile("Test")) << c.name;
        EXPECT_EQ(script.Texts().front(), QString::fromLatin1(c.message));
        EXPECT_EQ(script.LastText(), QString(c.name) + " Tracker: Error building database " + TrackerPath(c.name));
    }
}

TEST_F(TrackerVariants, KeysAsEachTrackerReadsThem)
{
    auto state = NewTracker(tiState, "State");
    auto zone = NewTracker(tiZone, "Zone");
    auto iota = NewTracker(tiIota, "Iota");
    auto grid = NewTracker(tiGrid, "Grid");
    auto county = NewTracker(tiCounty, "County");
    // One QSO per tracker, each under a letter; the cases below read W as tsWorked, C as
    // tsConfirmedQsl and L as tsConfirmedLotw. The keys are given as a log might give them: a name
    // for the state, lower case, no apostrophe, a six-character grid.
    state->UpdateQso("Alaska", {}, kVariant20m, kVariantCw, 'W', 1);
    grid->UpdateQso("fn42ab", {}, kVariant20m, kVariantCw, 'C', 1);
    county->UpdateQso("Prince Georges", "MD", kVariant20m, kVariantCw, 'L', 1);
    iota->UpdateQso("na-001", {}, kVariant20m, kVariantCw, 'W', 1);
    // Each case reads one key back on the same band and mode. Zone holds "5" but not "05", so no
    // leading zeros are stripped. For counties, case and apostrophes are ignored, while an empty
    // or unlisted state finds nothing.
    const struct {
        TTrackerFrame* frame;
        const char* key;
        const char* key2;
        int status;
    } cases[] = {
        {state.get(), "AK", "", tsWorked},            // the abbreviation finds the state's row
        {state.get(), "Alaska", "", tsNotTracked},    // the name itself is no key here
        {state.get(), "XX", "", tsNotTracked},
        {zone.get(), "05", "", tsNotTracked},
        {zone.get(), "5", "", tsNeeded},
        {zone.get(), "X", "", tsNotTracked},
        {iota.get(), "NA-001", "", tsWorked},
        {iota.get(), "NA-1", "", tsNotTracked},       // not six characters: no look-up
        {grid.get(), "FN42", "", tsConfirmedQsl},
        {grid.get(), "FN42XY", "", tsConfirmedQsl},   // located by its first four
        {grid.get(), "FN4", "", tsNotTracked},
        {county.get(), "Prince George's", "MD", tsConfirmedLotw},
        {county.get(), "PRINCE GEORGES", "md", tsConfirmedLotw},
        {county.get(), "Kings", "CA", tsNeeded},
        {county.get(), "Kings", "", tsNotTracked},
        {county.get(), "Kings", "TX", tsNotTracked},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frame->GetStatus(c.key, c.key2, kVariant20m, kVariantCw, 0), c.status)
            << c.frame->Name().toStdString() << " " << c.key << "," << c.key2;
    // A six-character grid locates the row of its first four characters.
    EXPECT_TRUE(grid->LocateEntity("FN42AB", {}, 0));
    EXPECT_EQ(grid->Table().FieldByName("Country").AsString(), "FN42");
}

TEST_F(TrackerVariants, TheCountyTrackerShowsOneStateAtATime)
{
    auto county = NewTracker(tiCounty, "County");
    auto* frame = static_cast<TCountyTrackerFrame*>(county.get());
    // Records every TitleChanged that the view switches emit.
    QSignalSpy titles(frame, &TTrackerFrame::TitleChanged);
    // LocateEntity with a state switches the view to that state; the full state name, the key
    // column title and the record count (Kings and Queens) all follow it.
    ASSERT_TRUE(frame->LocateEntity("Kings", "NY", 0));
    EXPECT_EQ(frame->ChosenState(), "New York");
    EXPECT_EQ(frame->KeyColumnTitle(), "NY Counties");
    EXPECT_EQ(frame->Table().RecordCount(), 2);
    // A rebuild switches the view to each QSO's state in turn and ends on the last one's.
    TTrackerLogLists lists;
    // AddQso takes key, band, mode, letter and state. The last QSO's county is not in the list,
    // yet the view still ends on its state, Maryland, with Prince George's and Montgomery as its
    // two rows.
    AddQso(lists, "Kings", "20", "CW", "W", "NY");
    AddQso(lists, "Montgomery", "20", "CW", "W", "MD");
    AddQso(lists, "Nowhere", "20", "CW", "W", "MD");
    QStringList errors;
    EXPECT_TRUE(frame->UpdateFromLog(errors, &lists));
    // An unknown county is reported as "County not found: key, state" and does not fail the
    // rebuild.
    EXPECT_EQ(errors, QStringList{"County not found: Nowhere, MD"});
    EXPECT_EQ(frame->ChosenState(), "Maryland");
    EXPECT_EQ(frame->Table().RecordCount(), 2);
    // Status look-ups reach every state, not only the one shown; Kings in New York was worked by
    // the rebuild, while Kings in California is still needed.
    EXPECT_EQ(frame->GetStatus("Kings", "NY", kVariant20m, kVariantCw, 0), tsWorked);
    EXPECT_EQ(frame->GetStatus("Kings", "CA", kVariant20m, kVariantCw, 0), tsNeeded);
    EXPECT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last().at(0).toString(), "MD Counties");
}

// Every row of a tracker's file: its key fields and status letters, in key order.
QStringList FileRows(const QString& path)
{
    // Opens its own table on the file, so what is compared is what was written to disk. Each row
    // joins the fields from 1 on, with '-' for a null field and a comma after each, and the
    // callback returns true to go on to the next record.
    TTable t;
    t.SetTableName(path);
    t.Open();
    QStringList rows;
    t.ForEachRecord([&](int) {
        QString row;
        for (int f = 1; f < t.FieldCount(); ++f)
            row += (t.Fields(f).IsNull() ? QStringLiteral("-") : t.Fields(f).AsString()) + ',';
        rows << row;
        return true;
    });
    return rows;
}

TEST_F(TrackerVariants, ARebuildMergesAsOneQsoAtATimeDoes)
{
    // Keys as the log gives them, repeated, in other letter cases, with blanks and apostrophes, keys of
    // two states, keys missing and keys that cannot be one.
    const struct {
        int index;
        const char* name;
        std::vector<std::array<const char*, 5>> qsos;  // key, band number, mode, letter, state
    } cases[] = {
        {tiCounty, "County",
         {{"Kings", "20", "CW", "W", "NY"}, {"Kings", "20", "CW", "C", "CA"}, {"kings", "40", "SSB", "L", "NY"},
          {"Prince Georges", "20", "CW", "W", "MD"}, {"PRINCE GEORGE'S", "20", "CW", "L", "MD"},
          {"Queens", "20", "CW", "W", "CA"}, {"Queens", "15", "RTTY", "B", "NY"}, {"", "20", "CW", "W", "NY"},
          {"Kings", "20", "CW", "W", "N"}, {"Queens", "15", "RTTY", "W", "CA"}}},
        {tiZone, "Zone",
         {{"14", "20", "CW", "W", ""}, {"0", "20", "CW", "W", ""}, {"14", "20", "CW", "C", ""},
          {"5", "144", "FM", "L", ""}, {"41", "20", "CW", "W", ""}, {"14", "40", "SSB", "W", ""}}},
        {tiWpx, "Wpx",
         {{"K1", "20", "CW", "W", ""}, {"k1", "20", "CW", "C", ""}, {"DL2", "40", "SSB", "W", ""},
          {" K1", "15", "CW", "L", ""}, {"DL2", "40", "SSB", "B", ""}, {"VK9", "10007", "CW", "W", ""}}},
        {tiIota, "Iota",
         {{"NA-001", "20", "CW", "W", ""}, {"na-001", "20", "CW", "L", ""}, {"EU-999", "20", "CW", "W", ""},
          {"EU-999", "40", "CW", "W", ""}, {"OC-001", "20", "PSK31", "C", ""}}},
    };
    // Each case fills two trackers from the same QSOs: Rebuilt through UpdateFromLog, and Merged
    // one UpdateQso at a time with the rebuild flags. The errors and the files' rows must come out
    // equal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rebuilt = NewTracker(c.index, c.name, "Rebuilt");
        auto merged = NewTracker(c.index, c.name, "Merged");
        TTrackerLogLists lists;
        QStringList expectedErrors;
        for (const auto& q : c.qsos) {
            AddQso(lists, q[0], q[1], q[2], q[3], q[4]);
            const TTrackerLogQso& qso = lists.Qsos.back();
            // A QSO whose band has no column or whose mode has no class is skipped without an
            // error, as the rebuild is expected to skip it. BandColumnOfBand and TrackerModeClass
            // decide which QSOs fall out.
            const int band = BandNumberToCode(qso.BandNumber);
            if (BandColumnOfBand(band) == 0 || TrackerModeClass(qso.Mode) == 0)
                continue;
            const QString& key = lists.KeyOf(qso);
            const QString& state = lists.StateOf(qso);
            // Any result other than uqMerged counts as an error only for a non-empty key, so a
            // blank key is dropped silently. The text comes from NotFoundText, so both sides use
            // one wording.
            if (merged->UpdateQso(key, state, band, qso.Mode, qso.Letter, merged->RebuildFlags()) !=
                    TTrackerFrame::uqMerged &&
                !key.isEmpty())
                expectedErrors << merged->NotFoundText(key, state);
        }
        QStringList errors;
        EXPECT_TRUE(rebuilt->UpdateFromLog(errors, &lists));
        EXPECT_EQ(errors.join('\n').toStdString(), expectedErrors.join('\n').toStdString());
        // Compared row by row through FileRows, so key order, keys given in other letter cases and
        // all status letters must agree.
        EXPECT_EQ(FileRows(rebuilt->TableName()).join('\n').toStdString(),
                  FileRows(merged->TableName()).join('\n').toStdString());
    }
}

TEST_F(TrackerVariants, FindersMoveToWhatTheyFindOrSayWhy)
{
    auto grid = NewTracker(tiGrid, "Grid");
    auto iota = NewTracker(tiIota, "Iota");
    auto* g = static_cast<TGridTrackerFrame*>(grid.get());
    auto* i = static_cast<TIotaTrackerFrame*>(iota.get());
    // Input queues the text that the prompt reads when FindGrid is called without a grid; the
    // lower-case jn58 is found as JN58.
    script.Input(QString("jn58"));
    g->FindGrid();
    EXPECT_EQ(grid->Table().FieldByName("Country").AsString(), "JN58");
    g->FindGrid("FN4");
    EXPECT_EQ(script.LastText(), "Invalid Grid");
    // FN42 is deleted and the tracker is reopened on its file, so the next search is for a
    // well-formed grid that the file no longer holds; the message names it in upper case.
    grid->Table().Locate("Country", "FN42");
    grid->Table().Delete();
    const QString gridFile = grid->TableName();
    grid->CloseTracker();
    grid->OpenTrackerFile(gridFile);
    g->FindGrid("fn42");
    EXPECT_EQ(script.LastText(), "Grid FN42 not found");
    i->FindIota("oc-001");
    EXPECT_EQ(iota->Table().FieldByName("Country").AsString(), "OC-001");
    // Five characters fail the form check before any search; AF-099 has the right form but is not
    // among the three listed groups.
    i->FindIota("AF-99");
    EXPECT_EQ(script.LastText(), "Invalid IOTA Number");
    i->FindIota("AF-099");
    EXPECT_EQ(script.LastText(), "IOTA Number AF-099 not found");
}

TEST_F(TrackerVariants, TheGridMatrixReadsTheHundredSquaresOfAField)
{
    auto grid = NewTracker(tiGrid, "Grid");
    auto* g = static_cast<TGridTrackerFrame*>(grid.get());
    // Four QSOs in field FN on the band shown as "50", and one on another band. GridInfo fills one
    // 100-character string per mode class plus a combined one, indexed by square number, so FN42
    // is index 42.
    grid->UpdateQso("FN42", {}, k6m, kVariantCw, 'W', 1);
    grid->UpdateQso("FN42", {}, k6m, kVariantSsb, 'L', 1);
    grid->UpdateQso("FN00", {}, k6m, 3, 'B', 1);
    grid->UpdateQso("FN99", {}, k6m, kVariantSsb, 'W', 1);
    grid->UpdateQso("FN55", {}, kVariant20m, kVariantCw, 'C', 1);  // another band
    QString combined, dig, ssb, cw;
    ASSERT_TRUE(g->GridInfo("FN", "50", combined, dig, ssb, cw));
    ASSERT_EQ(cw.size(), 100);
    EXPECT_EQ(cw[42], QChar('W'));
    EXPECT_EQ(ssb[42], QChar('L'));
    // In the combined string a confirmation on any mode outranks a worked one. W on CW and L on
    // SSB give C at 42, and B on mode 3 gives C at 0. W alone stays W at 99, and FN55 is on
    // another band, so it shows N.
    EXPECT_EQ(combined[42], QChar('C'));  // any confirmation shows as a card
    EXPECT_EQ(dig[0], QChar('B'));
    EXPECT_EQ(combined[0], QChar('C'));
    EXPECT_EQ(combined[99], QChar('W'));
    EXPECT_EQ(combined[55], QChar('N'));
    // GridInfo leaves the table on the field's first square.
    EXPECT_EQ(grid->Table().FieldByName("Country").AsString(), "FN00");
    combined.clear();
    ASSERT_TRUE(g->GridInfo("FN", "20", combined, dig, ssb, cw));
    EXPECT_EQ(cw[55], QChar('C'));
    combined.clear();
    // The band texts 10GHz and sat are accepted; ZZ lies past the last field, and 70 is refused.
    EXPECT_TRUE(g->GridInfo("FN", "10GHz", combined, dig, ssb, cw));
    combined.clear();
    EXPECT_TRUE(g->GridInfo("FN", "sat", combined, dig, ssb, cw));
    combined.clear();
    EXPECT_FALSE(g->GridInfo("ZZ", "50", combined, dig, ssb, cw));
    EXPECT_FALSE(g->GridInfo("FN", "70", combined, dig, ssb, cw));
    // A field with a square missing is no complete block.
    grid->Table().Locate("Country", "FN37");
    grid->Table().Delete();
    const QString gridFile = grid->TableName();
    grid->CloseTracker();
    grid->OpenTrackerFile(gridFile);
    combined.clear();
    EXPECT_FALSE(g->GridInfo("FN", "50", combined, dig, ssb, cw));
}

TEST_F(TrackerVariants, TheDxTrackerHoldsTheCountryTable)
{
    // The DX tracker's entities come from the country list, so the list is installed and made the
    // program's service before the tracker is created.
    ASSERT_TRUE(InstallSuppliedFile("CountryList.db")) << qPrintable(InstalledDataDir());
    TCountryInfo countries;
    ASSERT_TRUE(countries.OpenTable("CountryList.db"));
    countries.InstallAsProgramService();
    auto dx = NewTracker(tiDx, "Dx");
    EXPECT_GT(dx->Entities().size(), 300u);
    // Look-ups use the country name as listed; a name that is not listed gives tsNotTracked.
    EXPECT_EQ(dx->GetStatus("Fed. Rep. of Germany", {}, kVariant20m, kVariantCw, 0), tsNeeded);
    EXPECT_EQ(dx->GetStatus("Atlantis", {}, kVariant20m, kVariantCw, 0), tsNotTracked);
    auto* d = static_cast<TDxTrackerFrame*>(dx.get());
    // LocateByPrefix finds the country from a whole call given in lower case.
    EXPECT_TRUE(d->LocateByPrefix("dl1abc"));
    EXPECT_EQ(dx->Table().FieldByName("Country").AsString(), "Fed. Rep. of Germany");
    // Headings of the row shown, once the program runs.
    QSignalSpy info(dx.get(), &TTrackerFrame::EntityInfoShown);
    // EntityInfoShown is emitted only while AppRunning is set, so the flag is set around one
    // LocateEntity, which emits once, and then put back.
    AppRunning = true;
    dx->LocateEntity("Japan", {}, 0);
    AppRunning = false;
    ASSERT_EQ(info.size(), 1);
    EXPECT_NE(info.first().at(0).toString(), "0");
}

}  // namespace
}  // namespace vexta::test
