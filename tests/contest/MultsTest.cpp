// The multiplier and zone bookkeeping: the group rules of the three entry points, the needed lists,
// the zone marks and the per-log multiplier table on disk.
#include "tests/contest/ContestTestSupport.h"

#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableField.h"

#include <QFile>

namespace vexta::test {
namespace {

// One IsNewMult probe of "OH" on a band and mode, made after "OH" was booked, with the answer the
// case expects.
struct TNewCheck {
    int band, mode;
    bool isNew;
};
// The CountMults result a case expects for a slot and group once "OH" is booked.
struct TCountCheck {
    int slot, group, count;
};
// Whether "OH" should still be in the needed list of a slot and group after the booking.
struct TNeededCheck {
    int slot, group;
    bool needed;
};

// One multiplier configuration: the first fields go into a fresh TContestConfig, bookBand and
// bookMode say where "OH" is booked, and the three vectors are checked against that booking.
struct TRuleCase {
    const char* what;
    int multRule;
    bool singleBand;
    int contestMode;
    bool rttyAsCw;
    int bookBand, bookMode;
    std::vector<TNewCheck> isNew;
    std::vector<TCountCheck> counts;
    std::vector<TNeededCheck> needed;  // of "OH"
};

TEST(Mults, GroupRulesOfBookingAndAskingPinnedByCase)
{
    // In "per band" the booking is 20 m CW, so 20 m SSB is not new while 40 m CW is; slot 3 then
    // counts 1 in groups 1 and 4 and 0 in group 2, and slot 17 stays 0. Once-per-contest and
    // single-band bookings land on slot 17 instead.
    const TRuleCase cases[] = {
        {"once per contest", 1, false, 0, false, bc20m, mdSSB,
         {{bc40m, mdCW, false}, {bc20m, mdSSB, false}},
         {{17, 4, 1}, {17, 2, 1}, {17, 1, 0}, {3, 4, 0}},
         {{17, 4, false}, {17, 1, false}, {17, 2, true}}},
        {"per band", 2, false, 0, false, bc20m, mdCW,
         {{bc20m, mdSSB, false}, {bc40m, mdCW, true}},
         {{3, 1, 1}, {3, 2, 0}, {3, 4, 1}, {17, 4, 0}},
         {{3, 4, false}, {3, 1, false}, {3, 2, true}, {2, 4, true}}},
        {"per band, booked in SSB, counts in the CW list", 2, false, 0, false, bc20m, mdSSB,
         {{bc20m, mdCW, false}},
         {{3, 1, 1}, {3, 2, 0}},
         {{3, 1, false}, {3, 2, true}}},
        {"per band and mode", 3, false, 0, false, bc20m, mdCW,
         {{bc20m, mdCW, false}, {bc20m, mdSSB, true}, {bc40m, mdCW, true}, {bc20m, 0, false}, {bc20m, mdUSB, true}},
         {{3, 1, 1}, {3, 2, 0}, {3, 4, 1}},
         {{3, 1, false}, {3, 2, true}, {3, 4, false}}},
        {"RTTY as CW", 4, false, 0, true, bc20m, mdRTTY,
         {{bc20m, mdCW, false}, {bc20m, mdRTTY, false}, {bc20m, mdSSB, true}},
         {{3, 1, 1}, {3, 3, 0}},
         {{3, 1, false}, {3, 3, true}}},
        {"RTTY on its own", 3, false, 0, false, bc20m, mdRTTY,
         {{bc20m, mdCW, true}, {bc20m, mdRTTY, false}},
         {{3, 1, 0}, {3, 3, 1}},
         {{3, 3, false}, {3, 1, true}}},
        {"single band", 4, true, 0, false, bc160m, mdCW,
         {{bc160m, mdCW, false}, {bc160m, mdSSB, true}},
         {{0, 1, 0}, {17, 1, 1}},
         {{17, 1, false}, {0, 1, true}}},
        {"fixed mode", 3, false, mdCW, false, bc20m, mdCW,
         {{bc20m, mdSSB, false}, {bc40m, mdCW, true}},
         {{3, 1, 1}, {3, 2, 0}},
         {{3, 1, false}, {3, 2, true}}},
    };
    // SCOPED_TRACE puts the case's title on every failure inside this iteration.
    for (const TRuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new config and TMults for each case, so no booking carries into the next one.
        TContestConfig config;
        config.MultRule = std::uint8_t(c.multRule);
        config.ContestMode = std::uint8_t(c.contestMode);
        config.RttyAsCw = c.rttyAsCw;
        // Only 160 m is left in the band set, which makes it a single-band contest.
        if (c.singleBand) {
            config.BandSet.reset();
            config.BandSet.set(bc160m);
        }
        // The lists are rebuilt from the finished config before TMults is made from it.
        RebuildContestLists(config);
        TMults mults(config);
        mults.SetValidMults({"OH", "OK", "OR"});
        // Reset after the valid list is set, so every needed list starts with all three names; the
        // "OK" checks below depend on that.
        mults.ResetNeededLists();
        ASSERT_TRUE(mults.IsNewMult("OH", c.bookBand, c.bookMode));
        mults.MarkMult("OH", c.bookBand, c.bookMode, TMults::maBook);
        EXPECT_FALSE(mults.IsNewMult("OH", c.bookBand, c.bookMode));
        // A booking is per name: "OK" on the same band and mode is untouched.
        EXPECT_TRUE(mults.IsNewMult("OK", c.bookBand, c.bookMode));
        for (const TNewCheck& n : c.isNew)
            EXPECT_EQ(mults.IsNewMult("OH", n.band, n.mode), n.isNew) << "band " << n.band << " mode " << n.mode;
        for (const TCountCheck& n : c.counts)
            EXPECT_EQ(mults.CountMults(n.slot, n.group), n.count) << "slot " << n.slot << " group " << n.group;
        for (const TNeededCheck& n : c.needed) {
            const QStringList* needed = mults.GetNeededList(n.slot, n.group);
            // The list is dereferenced below, so a null pointer must stop this case first.
            ASSERT_NE(needed, nullptr);
            EXPECT_EQ(needed->contains("OH"), n.needed) << "slot " << n.slot << " group " << n.group;
            EXPECT_TRUE(needed->contains("OK"));
        }
        // Releasing takes it off at once.
        mults.MarkMult("OH", c.bookBand, c.bookMode, TMults::maRelease);
        // Releasing on the booking's own band and mode undoes all of it, and every needed list
        // checked before gets "OH" back.
        EXPECT_TRUE(mults.IsNewMult("OH", c.bookBand, c.bookMode));
        for (const TNeededCheck& n : c.needed)
            EXPECT_TRUE(mults.GetNeededList(n.slot, n.group)->contains("OH"));
    }
}

TEST(Mults, ValidListAndNames)
{
    TContestConfig config;
    config.MultRule = 2;
    RebuildContestLists(config);
    TMults mults(config);
    // The result is sorted and the second "AL" is dropped.
    mults.SetValidMults({"WY", "AL", "CT", "AL"});
    EXPECT_EQ(mults.ValidMults(), (QStringList{"AL", "CT", "WY"})) << "sorted, duplicates ignored";
    mults.AddValidMult("DC");
    mults.RemoveValidMult("CT");
    // Removing a name that is not in the list leaves the list as it was.
    mults.RemoveValidMult("XX");
    EXPECT_EQ(mults.ValidMults(), (QStringList{"AL", "DC", "WY"}));
    // Reset after the edits, so the needed lists hold AL, DC and WY.
    mults.ResetNeededLists();

    EXPECT_FALSE(mults.IsNewMult("", bc20m, mdCW)) << "an empty name is never new";
    // A name that is no valid multiplier is booked but never touches the needed lists.
    mults.MarkMult("Germany", bc20m, mdCW, TMults::maBook);
    EXPECT_FALSE(mults.IsNewMult("Germany", bc20m, mdCW));
    // Under rule 2 the 20 m CW booking counts in slot 3, group 4.
    EXPECT_EQ(mults.CountMults(3, 4), 1);
    EXPECT_EQ(*mults.GetNeededList(3, 4), (QStringList{"AL", "DC", "WY"}));
    mults.MarkMult("Germany", bc20m, mdCW, TMults::maRelease);
    // Releasing the invalid name leaves the needed list as it was, just as booking it did.
    EXPECT_EQ(*mults.GetNeededList(3, 4), (QStringList{"AL", "DC", "WY"}));
    // Worked twice, released once: gone (names, not counts).
    mults.MarkMult("AL", bc20m, mdCW, TMults::maBook);
    mults.MarkMult("AL", bc20m, mdCW, TMults::maBook);
    // An action of 7 comes between the bookings and the release; after the single release AL is
    // new again, so bookings are not counted up.
    mults.MarkMult("AL", bc20m, mdCW, 7);
    mults.MarkMult("AL", bc20m, mdCW, TMults::maRelease);
    EXPECT_TRUE(mults.IsNewMult("AL", bc20m, mdCW));
    EXPECT_EQ(mults.CountMults(3, 4), 0);
    // Slot 18 counts nothing and has no needed list: GetNeededList returns null for it.
    EXPECT_EQ(mults.CountMults(18, 4), 0);
    EXPECT_EQ(mults.GetNeededList(18, 1), nullptr);

    // Short forms are mapped to the list's names: "EM" to "EMA", "NLD" to "NL"; a name already in
    // its long form, such as "MDC", comes back unchanged.
    EXPECT_EQ(TMults::NormalizeSection("EM"), "EMA");
    EXPECT_EQ(TMults::NormalizeSection("WM"), "WMA");
    EXPECT_EQ(TMults::NormalizeSection("MD"), "MDC");
    EXPECT_EQ(TMults::NormalizeSection("NLD"), "NL");
    EXPECT_EQ(TMults::NormalizeSection("MDC"), "MDC");
}

TEST(Mults, ValidListFromTheSectionFileWithoutRegardToCase)
{
    TContestConfig config;
    TMults mults(config);
    mults.SetValidMults({"KEEP"});
    {
        ScriptedMessages messages;
        // A missing file returns false, shows the message with the name as asked, and keeps the
        // earlier list.
        EXPECT_FALSE(mults.LoadValidMults("Section.lst"));
        EXPECT_EQ(messages.LastText(), "File Section.lst not found");
        EXPECT_EQ(mults.ValidMults(), QStringList{"KEEP"}) << "a missing file leaves the list";
    }
    // The file is written in upper case while "Section.lst" is asked for, so the load must find it
    // without regard to case.
    QFile file(QDir(ProgramDir()).filePath("SECTION.LST"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // CR LF line ends and an empty line; the loaded list holds only the three names, sorted.
    file.write("WMA\r\nCT\r\n\r\nEMA\r\n");
    file.close();
    EXPECT_TRUE(mults.LoadValidMults("Section.lst"));
    EXPECT_EQ(mults.ValidMults(), (QStringList{"CT", "EMA", "WMA"}));
}

class MultsZones : public TContestLogFixture {
protected:
    void SetUp() override
    {
        TContestLogFixture::SetUp();
        // Forty zones give the multiplier table forty rows; the tests below only ever change the
        // rule.
        config.ZoneCount = 40;
        config.ZoneMapTitle = "CQ Zones";
    }
};

TEST_F(MultsZones, ZonesAreNumbersAndTheirMarksFollowTheRule)
{
    config.MultRule = 3;
    ASSERT_TRUE(mults.CreateMultTable(LogPath()));
    // The table's file is the log's file name with "Mult_" in front.
    EXPECT_EQ(QFileInfo(mults.Table().FilePath()).fileName(), "Mult_Test_C8.db");
    EXPECT_EQ(mults.Table().RecordCount(), 40);

    EXPECT_TRUE(mults.IsNewZone("07", bc20m, mdCW));
    mults.MarkZone("07", bc20m, mdCW, TMults::maBook);
    EXPECT_EQ(mults.CountZones(3), 1);
    // Zones are compared as numbers, so the leading zero does not make a second zone.
    EXPECT_FALSE(mults.IsNewZone("7", bc20m, mdCW)) << "\"07\" and \"7\" are one zone";
    EXPECT_FALSE(mults.IsNewZone("07", bc20m, mdCW));
    EXPECT_TRUE(mults.IsNewZone("7", bc20m, mdSSB)) << "per mode under rule 3";
    // Mode 0 asks the any-mode mark, which a CW booking sets along with the CW mark.
    EXPECT_FALSE(mults.IsNewZone("7", bc20m, 0)) << "the any-mode mark is set too";
    EXPECT_TRUE(mults.IsNewZone("7", bc40m, mdCW));
    mults.MarkZone("7", bc20m, mdCW, TMults::maBook);
    // Booking a zone again does not raise the count.
    EXPECT_EQ(mults.CountZones(3), 1);

    // Outside the range, or a band without a mark: neither new nor booked.
    EXPECT_FALSE(mults.IsNewZone("41", bc20m, mdCW));
    // Zones run from 1 to ZoneCount, so "0", "41" and a non-number are neither new nor booked.
    EXPECT_FALSE(mults.IsNewZone("0", bc20m, mdCW));
    EXPECT_FALSE(mults.IsNewZone("x", bc20m, mdCW));
    EXPECT_FALSE(mults.IsNewZone("7", bc2m, mdCW));
    EXPECT_FALSE(mults.IsNewZone("7", bc20m, mdRTTY)) << "no digital marks";
    mults.MarkZone("41", bc20m, mdCW, TMults::maBook);
    EXPECT_EQ(mults.CountZones(3), 1);
    // 2 m is counted in its own slot 7 but has no column in the table.
    mults.MarkZone("5", bc2m, mdCW, TMults::maBook);
    EXPECT_EQ(mults.CountZones(7), 1) << "booked in its slot, no table mark";

    // The table on disk holds the marks the grid shows.
    ASSERT_TRUE(mults.FindMultRow("7"));
    // The band column "20" and the band-mode column "20CW" are set, "20SSB" is not; a set mark
    // shows as "X".
    EXPECT_TRUE(mults.Table().FieldByName("20").AsBoolean());
    EXPECT_TRUE(mults.Table().FieldByName("20CW").AsBoolean());
    EXPECT_FALSE(mults.Table().FieldByName("20SSB").AsBoolean());
    EXPECT_EQ(mults.Table().FieldByName("20").DisplayText(), "X");
    // Rows are keyed by the plain number, so "07" finds none.
    EXPECT_FALSE(mults.FindMultRow("07"));

    // No row: nothing changes.
    const auto before = mults.RowMarks("7");
    // "99" has no row, so the update changes nothing; row 7's marks serve as the witness.
    mults.UpdateMultRow("99", bc20m, mdCW, TMults::maBook);
    EXPECT_EQ(mults.RowMarks("7"), before);

    mults.MarkZone("7", bc20m, mdCW, TMults::maRelease);
    EXPECT_TRUE(mults.IsNewZone("7", bc20m, mdCW));
    EXPECT_EQ(mults.CountZones(3), 0);
}

// Under rule 2 an SSB booking also marks the band's any-mode column, so CW on 15 m is taken while
// 10 m is still new.
TEST_F(MultsZones, PerBandRuleLooksAtTheAnyModeMark)
{
    config.MultRule = 2;
    ASSERT_TRUE(mults.CreateMultTable(LogPath()));
    mults.MarkZone("14", bc15m, mdSSB, TMults::maBook);
    EXPECT_FALSE(mults.IsNewZone("14", bc15m, mdCW));
    EXPECT_TRUE(mults.IsNewZone("14", bc10m, mdSSB));
}

TEST_F(MultsZones, LoadingTheTableClearsItsMarksAndAsksForAMissingOne)
{
    config.MultRule = 2;
    ASSERT_TRUE(mults.CreateMultTable(LogPath()));
    mults.MarkZone("3", bc80m, mdCW, TMults::maBook);
    // Loading the same log's table again clears every mark and the zone count.
    ASSERT_TRUE(mults.LoadMultTable(LogPath()));
    EXPECT_TRUE(mults.IsNewZone("3", bc80m, mdCW));
    ASSERT_TRUE(mults.FindMultRow("3"));
    EXPECT_FALSE(mults.Table().FieldByName("80").AsBoolean());
    EXPECT_EQ(mults.CountZones(1), 0);

    ScriptedMessages messages;
    // The scripted answer to the "create" question decides: No leaves no table open and returns
    // false, Yes creates "Mult_Other_C8.db".
    messages.Answer(mrNo);
    EXPECT_FALSE(mults.LoadMultTable(LogPath("Other_C8.db")));
    EXPECT_EQ(messages.LastText(), "Cannot open multiplier table. Create a new one?");
    EXPECT_FALSE(mults.IsTableOpen());
    messages.Answer(mrYes);
    EXPECT_TRUE(mults.LoadMultTable(LogPath("Other_C8.db")));
    EXPECT_TRUE(QFile::exists(LogPath("Mult_Other_C8.db")));
    // A name that already starts with "mult_", in any case, is taken as the table's name as it
    // stands.
    EXPECT_EQ(TMults::MultTableName(LogPath("mult_Other_C8.db")), LogPath("mult_Other_C8.db"));
}

TEST_F(MultsZones, ValidMultipliersMakeTheRowsWithoutZones)
{
    // With no zones the table's rows come from the valid multipliers, one for each name.
    config.ZoneCount = 0;
    config.ZoneMapTitle = "Sections";
    config.MultRule = 1;
    mults.SetValidMults({"CT", "EMA"});
    ASSERT_TRUE(mults.CreateMultTable(LogPath()));
    EXPECT_EQ(mults.Table().RecordCount(), 2);
    mults.ResetNeededLists();
    mults.MarkMult("EMA", bc40m, mdCW, TMults::maBook);
    // Once per contest books on slot 17, which has no mark.
    EXPECT_FALSE(mults.RowMarks("EMA").any());
    // TMults reads the config as it stands, so the changed rule already applies to the next
    // booking: CT gets mark 2 and the "40" column.
    config.MultRule = 2;
    mults.MarkMult("CT", bc40m, mdCW, TMults::maBook);
    EXPECT_TRUE(mults.RowMarks("CT").test(2));
    ASSERT_TRUE(mults.FindMultRow("CT"));
    EXPECT_TRUE(mults.Table().FieldByName("40").AsBoolean());
}

}  // namespace
}  // namespace vexta::test
