// The contest log over a real table file: writes, the index in key order, the dupe rules, partials,
// the score table, rates and operating time, loading and its failures.
#include "tests/contest/ContestTestSupport.h"

#include "contest/ContestLogFields.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableField.h"

#include <QFile>

#include <sqlite3.h>

namespace vexta::test {
namespace {

using ContestLog = TContestLogFixture;

// Whole-second times for the QSOs below; the seconds default to 0.
QTime T(int h, int m, int s = 0)
{
    return QTime(h, m, s);
}

TEST_F(ContestLog, AQsoWrittenReadsBackFieldForField)
{
    Create();
    // Extremes of a record: 10 GHz, RTTY, and a time with milliseconds that the table does not
    // keep.
    TContestData d = Qso("K1ABC", bc10G, mdRTTY, QTime(12, 34, 56, 789), 3, "MA");
    d.Qso = 17;
    d.Prefix = "K1";
    d.Country = "United States";
    d.DxccNumber = 291;
    d.NewMult = true;
    d.Radio = 2;
    d.Frequency = "10368100.0";
    d.Operator = "W1XX";
    d.Field1 = "MA";
    d.Field4 = "4";
    d.Multiplier2 = "FN42";
    d.Notes = "note";
    d.Number = 9;
    d.Zone = "05";
    d.UserInfo = "ME";
    Add(d);
    TContestData back;
    ASSERT_TRUE(frame.ReadContestRecord(1, back));
    TContestData expected = d;
    expected.Time = QTime(12, 34, 56);  // to the second
    expected.Zone = "5";                // the Zone column is a number
    EXPECT_EQ(back, expected);
    EXPECT_EQ(frame.Log().FieldByName("Band").AsString(), "10000") << "10 GHz fits the band field";
    EXPECT_EQ(frame.Log().FieldByName("NewMult").DisplayText(), "X");
    // A read past the last record fails and leaves the target empty rather than holding the
    // previous QSO.
    EXPECT_FALSE(frame.ReadContestRecord(2, back));
    EXPECT_TRUE(back.Call.isEmpty());
    EXPECT_EQ(frame.GetQsoCount(), 1);
    EXPECT_EQ(frame.GetRecordCount(), 1);
}

TEST_F(ContestLog, AQsoThatSortsBeforeTheLastLandsAtItsPlace)
{
    Create();
    Add(Qso("K1AAA", bc20m, mdCW, T(12, 0)));
    Add(Qso("K2BBB", bc20m, mdCW, T(12, 10)));
    TContestData late = Qso("K3CCC", bc40m, mdCW, T(12, 20));
    late.Qso = 3;
    Add(late);
    // A network QSO from a position whose clock is behind.
    TContestData early = Qso("K4DDD", bc20m, mdSSB, T(12, 5));
    early.Qso = 9;
    Add(early);
    // K4DDD at 12:05 lands between K1AAA (12:00) and K2BBB (12:10), although it was added last.
    // Every index list and the times move with it.
    EXPECT_EQ(List(ikCalls), (QStringList{"K1AAA", "K4DDD", "K2BBB", "K3CCC"}));
    EXPECT_EQ(List(ikModes), (QStringList{"CW", "SSB", "CW", "CW"}));
    EXPECT_EQ(List(ikSyncs)[1], early.Sync);
    ASSERT_EQ(frame.Index().Times().size(), 4u);
    EXPECT_LT(frame.Index().Times()[1], frame.Index().Times()[2]) << "the times follow the rows";
    EXPECT_EQ(frame.GetLastQsoOnBand(bc20m), 0) << "the last 20 m QSO in the log is K2BBB (Qso 0), not the late K4DDD";
    EXPECT_EQ(frame.GetLastQsoOnBand(bc40m), 3);
    EXPECT_EQ(frame.GetLastQsoOnBand(0), -1);
    EXPECT_EQ(frame.Index().HighestLastQsoOfTheSlots(), 3) << "the bands' last QSOs, not the highest serial (9)";
    EXPECT_TRUE(frame.IsDupe("K4DDD", bc20m, true, mdSSB));
    // FindLastQso gives the record number: K2BBB moved from record 2 to record 3 when K4DDD was
    // inserted before it.
    EXPECT_EQ(frame.FindLastQso("K2BBB"), 3);

    // An edit that changes the key moves the entry with its row.
    TContestData moved = early;
    moved.Time = T(12, 30);
    moved.Call = "K4DDD";
    // Record 2 is K4DDD. Its new time of 12:30 sorts after K3CCC (12:20), so the edit moves the
    // row and its entry to the end.
    ASSERT_TRUE(frame.WriteContestRecord(2, TContestLogFrame::waEdit, moved)) << frame.LastError().toStdString();
    EXPECT_EQ(List(ikCalls), (QStringList{"K1AAA", "K2BBB", "K3CCC", "K4DDD"}));
    EXPECT_EQ(List(ikSyncs)[3], early.Sync) << "an edit never changes the sync";

    // The rebuilt index agrees with the one kept in step.
    const auto kept = frame.GetIndexLists();
    // LoadContestLog builds the index again from the file. It must match the one that was updated
    // step by step.
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_EQ(frame.GetIndexLists(), kept);
}

TEST_F(ContestLog, EditsFindTheirEntryWhateverTheRowIdsOfTheFile)
{
    // Row ids beyond 32 bits, as another program may leave them, all alike in their lower 32 bits.
    Create();
    Add(Qso("K1AAA", bc20m, mdCW, T(12, 0)));
    Add(Qso("K2BBB", bc40m, mdCW, T(12, 10)));
    Add(Qso("K3CCC", bc20m, mdSSB, T(12, 20)));
    frame.CloseContestLog();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(LogPath()).constData(), &db), SQLITE_OK);
    // The ids 1, 2 and 3 become n * 2^32 + 7, so all three have 7 as their lower 32 bits. An entry
    // matched on those bits alone would find the wrong row.
    const int rc = sqlite3_exec(db, "UPDATE data SET id = id * 4294967296 + 7", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
    ASSERT_TRUE(frame.OpenLogTable(LogPath(), QString()));
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_EQ(frame.Log().RowIdAt(2), 2 * 4294967296LL + 7);

    // Kept in place, then moved to the front.
    TContestData second;
    ASSERT_TRUE(frame.ReadContestRecord(2, second));
    // A band change keeps the key, so the row stays at record 2.
    second.Band = bc15m;
    ASSERT_TRUE(frame.WriteContestRecord(2, TContestLogFrame::waEdit, second)) << frame.LastError().toStdString();
    TContestData third;
    ASSERT_TRUE(frame.ReadContestRecord(3, third));
    // At 11:00 the third row sorts before 12:00, so it moves to the front (K3CCC, K1AAA, K2BBB).
    third.Time = T(11, 0);
    ASSERT_TRUE(frame.WriteContestRecord(3, TContestLogFrame::waEdit, third)) << frame.LastError().toStdString();
    EXPECT_EQ(frame.GetQsoCount(), 3);
    EXPECT_EQ(List(ikCalls), (QStringList{"K3CCC", "K1AAA", "K2BBB"}));
    // The dupe check sees the edited band (15 m) and no longer the old one (40 m).
    EXPECT_TRUE(frame.IsDupe("K2BBB", bc15m, true, mdCW));
    EXPECT_FALSE(frame.IsDupe("K2BBB", bc40m, true, mdCW));
    const auto kept = frame.GetIndexLists();
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_EQ(frame.GetIndexLists(), kept);
}

TEST_F(ContestLog, AFailedPostIsReportedAndLosesNothing)
{
    Create();
    const TContestData first = Qso("K1ABC", bc20m, mdCW, T(12, 0), 1);
    Add(first);
    // The same call twice in one second: the key refuses it.
    TContestData again = Qso("K1ABC", bc20m, mdCW, T(12, 0), 0);
    again.Notes = "dupe";
    EXPECT_FALSE(frame.WriteContestRecord(0, TContestLogFrame::waInsert, again));
    // After the refused insert there is still one row, and record 1 keeps the first QSO's notes,
    // not "dupe".
    EXPECT_TRUE(frame.LastError().contains("Key violation")) << frame.LastError().toStdString();
    EXPECT_EQ(frame.GetRecordCount(), 1);
    EXPECT_EQ(frame.GetQsoCount(), 1);
    TContestData back;
    ASSERT_TRUE(frame.ReadContestRecord(1, back));
    EXPECT_EQ(back.Notes, first.Notes);

    TContestData big = Qso("K2XYZ", bc20m, mdCW, T(12, 1));
    big.Qso = 70000;
    EXPECT_FALSE(frame.WriteContestRecord(0, TContestLogFrame::waInsert, big)) << "a value the field cannot hold";
    EXPECT_FALSE(frame.LastError().isEmpty());
    EXPECT_EQ(frame.GetQsoCount(), 1);
    // After the failed post the table is back in browse state, not left half inserted.
    EXPECT_EQ(frame.Log().State(), dsBrowse);

    // A record number past the end is refused in the same way.
    EXPECT_FALSE(frame.WriteContestRecord(5, TContestLogFrame::waEdit, first));
    EXPECT_FALSE(frame.WriteContestRecord(0, 1, first)) << "no such action";
    frame.CloseContestLog();
    // Once the log is closed, every write fails with this error text.
    EXPECT_FALSE(frame.WriteContestRecord(0, TContestLogFrame::waInsert, big));
    EXPECT_EQ(frame.LastError(), "No log file open");
}

// One check: rule is the DupeRule value to set, then the call, band and mode to test, and whether
// a dupe is expected.
struct TDupeCase {
    int rule;
    bool rttyAsCw;
    const char* call;
    int band, mode;
    bool dupe;
};

TEST_F(ContestLog, DupeRules)
{
    Create();
    Add(Qso("K1ABC/P", bc20m, mdCW, T(10, 0)));
    Add(Qso("W1/K2DEF", bc40m, mdRTTY, T(10, 1)));
    Add(Qso("N3GHI", bc10G, mdSSB, T(10, 2)));
    Add(Qso("VOID", bc20m, mdCW, T(10, 3), -1));
    // The four logged QSOs are K1ABC/P 20 CW, W1/K2DEF 40 RTTY, N3GHI 10G SSB and the voided VOID.
    // Rule 1 matches the call anywhere. Rule 2 matches on the same band, rule 3 on the same mode,
    // and rule 4 needs both. A /P or /M suffix matches the bare call, but bare K2DEF does not
    // match W1/K2DEF. RttyAsCw lets RTTY and CW match each other. Voided QSOs never match, and
    // rules 0 and 5 find no dupes.
    const TDupeCase cases[] = {
        {1, false, "K1ABC", bc80m, mdSSB, true},    {1, false, "K1ABC/M", bc10m, mdCW, true},
        {2, false, "K1ABC", bc20m, mdSSB, true},    {2, false, "K1ABC", bc40m, mdCW, false},
        {3, false, "K1ABC", bc40m, mdCW, true},     {3, false, "K1ABC", bc20m, mdSSB, false},
        {4, false, "K1ABC", bc20m, mdCW, true},     {4, false, "K1ABC", bc20m, mdSSB, false},
        {4, false, "K1ABC", bc40m, mdCW, false},    {2, false, "K2DEF", bc40m, mdCW, false},
        {1, false, "W1/K2DEF", bc20m, mdCW, true},  {3, false, "W1/K2DEF", bc40m, mdCW, false},
        {3, true, "W1/K2DEF", bc40m, mdCW, true},   {3, true, "W1/K2DEF", bc40m, mdRTTY, true},
        {4, true, "K1ABC", bc20m, mdRTTY, true},    {4, false, "K1ABC", bc20m, mdRTTY, false},
        {2, false, "N3GHI", bc10G, mdCW, true},     {2, false, "N3GHI", bc24G, mdSSB, false},
        {1, false, "VOID", bc20m, mdCW, false},     {0, false, "K1ABC", bc20m, mdCW, false},
        {5, false, "K1ABC", bc20m, mdCW, false},
    };
    for (const TDupeCase& c : cases) {
        config.DupeRule = std::uint8_t(c.rule);
        config.RttyAsCw = c.rttyAsCw;
        EXPECT_EQ(frame.IsDupe(c.call, c.band, true, c.mode), c.dupe)
            << "rule " << c.rule << (c.rttyAsCw ? " RTTY as CW " : " ") << c.call << " band " << c.band << " mode " << c.mode;
    }
    // A dupe moves the log to the earlier QSO unless told not to.
    config.DupeRule = 1;
    frame.LastQso();
    EXPECT_TRUE(frame.IsDupe("K1ABC", bc80m, true, mdCW));
    EXPECT_EQ(frame.GetRecordNumber(), 4);
    EXPECT_TRUE(frame.IsDupe("K1ABC", bc80m, false, mdCW));
    EXPECT_EQ(frame.GetRecordNumber(), 1);
}

TEST_F(ContestLog, PartialsListEachLoggedCallOnce)
{
    Create();
    Add(Qso("K1ABC", bc20m, mdCW, T(9, 0)));
    Add(Qso("W1K1Z", bc20m, mdCW, T(9, 1)));
    Add(Qso("K1ABC", bc40m, mdCW, T(9, 2)));
    Add(Qso("K1VOID", bc40m, mdCW, T(9, 3), -1));
    Add(Qso("N2XX", bc40m, mdCW, T(9, 4)));
    // The target starts with W1K1Z, so the search appends only K1ABC. K1ABC is listed once
    // although it is logged twice, and voided K1VOID is left out.
    QStringList target{"W1K1Z"};
    frame.FindPartials("K1", target);
    EXPECT_EQ(target, (QStringList{"W1K1Z", "K1ABC"}));
    // Positions here count from 0: 0 and 2 are the two K1ABC entries.
    frame.VoidIndexEntry(0);
    frame.VoidIndexEntry(2);
    QStringList after;
    frame.FindPartials("K1", after);
    EXPECT_EQ(after, QStringList{"W1K1Z"}) << "voided entries match nothing";
    // A voided entry shows -1 as its points.
    EXPECT_EQ(List(ikPoints)[0], "-1");
    EXPECT_EQ(frame.FindIndexEntry(ikCalls, "N2XX"), 4);
    EXPECT_EQ(frame.FindIndexEntry(ikCalls, "K1ABC"), -1);
    // A voided entry keeps its sync: K1VOID's sync is still found at position 3.
    EXPECT_EQ(frame.FindIndexEntry(ikSyncs, List(ikSyncs)[3]), 3);
    // Positions out of range give an empty text, not an error.
    EXPECT_EQ(frame.GetIndexEntry(ikCalls, 5), "");
    EXPECT_EQ(frame.GetIndexEntry(ikCalls, -1), "");
}

TEST_F(ContestLog, EditToNoPointsLeavesTheCallsAtOnceButALoadKeepsIt)
{
    Create();
    TContestData d = Qso("K1ABC", bc20m, mdCW, T(9, 0), 2, "MA");
    Add(d);
    EXPECT_EQ(List(ikMult1s)[0], "MA");
    EXPECT_EQ(List(ikMult2s)[0], " ") << "an empty multiplier is a blank entry";
    d.Points = 0;
    ASSERT_TRUE(frame.WriteContestRecord(1, TContestLogFrame::waEdit, d));
    // After the edit, points 0 blank the call entry at once, while the mult and sync entries stay.
    EXPECT_EQ(List(ikCalls)[0], " ");
    EXPECT_EQ(List(ikPoints)[0], "0");
    EXPECT_EQ(List(ikSyncs)[0], d.Sync);
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_EQ(List(ikCalls)[0], "K1ABC") << "only negative points blank a row on load";
}

TEST_F(ContestLog, ScoreTableByBandAndModeGroup)
{
    config.MultRule = 2;
    Create();
    mults.ResetNeededLists();
    // In these rows, band row 3 is 20 m, row 2 is 40 m and row 15 is 10 GHz. Group 0 is all modes,
    // 1 CW, 2 SSB and 11 digital. A TBandScore reads QSOs, mults, a third value and points.
    Add(Qso("K1A", bc20m, mdCW, T(8, 0), 3, "MA"));
    mults.MarkMult("MA", bc20m, mdCW, TMults::maBook);
    Add(Qso("K1B", bc20m, mdSSB, T(8, 1), 2));
    Add(Qso("K1C", bc20m, mdRTTY, T(8, 2), 1));
    Add(Qso("K1D", bc40m, mdCW, T(8, 3), 0));  // a dupe logged: a QSO without points
    Add(Qso("K1E", bc40m, mdCW, T(8, 4), -1));  // voided
    Add(Qso("K1F", bc10G, mdPSK31, T(8, 5), 5));
    frame.ComputeScoreTable();
    TBandScoreRows all, cw, ssb, digital;
    frame.GetBandTotals(0, all);
    frame.GetBandTotals(1, cw);
    frame.GetBandTotals(2, ssb);
    frame.GetBandTotals(11, digital);
    // 20 m: three QSOs with 3 + 2 + 1 = 6 points and the one booked MA mult.
    EXPECT_EQ(all[3], (TBandScore{3, 1, 0, 6}));
    EXPECT_EQ(cw[3], (TBandScore{1, 1, 0, 3}));
    EXPECT_EQ(ssb[3], (TBandScore{1, 0, 0, 2}));
    EXPECT_EQ(digital[3], (TBandScore{1, 0, 0, 1}));
    // On 40 m the dupe counts as a QSO without points, and the voided K1E does not count at all.
    EXPECT_EQ(all[2], (TBandScore{1, 0, 0, 0}));
    EXPECT_EQ(all[15], (TBandScore{1, 0, 0, 5})) << "10 GHz has its column";
    EXPECT_EQ(digital[15].Qsos, 0) << "PSK31 is no digital group mode here";

    config.RttyAsCw = true;
    frame.ComputeScoreTable();
    frame.GetBandTotals(1, cw);
    // With RTTY counted as CW, K1C's RTTY QSO joins the CW group: 2 QSOs on 20 m.
    EXPECT_EQ(cw[3].Qsos, 2);

    config.BandSet.reset();
    config.BandSet.set(bc20m);
    RebuildContestLists(config);
    frame.ComputeScoreTable();
    frame.GetBandTotals(4, all);
    // Five QSOs: all six except voided K1E, whatever their band.
    EXPECT_EQ(all[17].Qsos, 5) << "a single-band contest counts every QSO in row 17";
    EXPECT_EQ(all[3].Qsos, 0);

    config.ContestMode = mdCW;
    frame.ComputeScoreTable();
    frame.GetBandTotals(1, cw);
    EXPECT_EQ(cw[17].Qsos, 0) << "a fixed mode counts in all modes only";
}

TEST_F(ContestLog, RatesAndTheirThresholds)
{
    Create();
    for (int i = 0; i < 10; ++i)
        Add(Qso(QString("K%1AA").arg(i), bc20m, mdCW, T(10, 0).addSecs(i * 20)));
    int hour = -1, ten = -1;
    // The first ten QSOs run from 10:00:00 to 10:03:00, 20 s apart. With only ten logged, no rate
    // is shown.
    EXPECT_FALSE(frame.ComputeRates(10, hour, ten)) << "ten QSOs show nothing";
    Add(Qso("K0ZZ", bc20m, mdCW, T(10, 4)));
    ASSERT_TRUE(frame.ComputeRates(11, hour, ten));
    EXPECT_EQ(hour, 11);
    EXPECT_EQ(ten, 11);
    // A count larger than the QSOs logged, or zero, shows nothing.
    EXPECT_FALSE(frame.ComputeRates(12, hour, ten));
    EXPECT_FALSE(frame.ComputeRates(0, hour, ten));

    std::vector<double> times;
    // Times are in days, as doubles, so a minute is 1/1440 of a day.
    const double base = 45000;
    for (double minutes : {0.0, 5.0, 9.0, 11.0, 50.0, 59.0, 59.9, 60.0, 60.1, 61.0, 65.0, 70.0})
        times.push_back(base + minutes / 1440.0);
    ASSERT_TRUE(ComputeRates(times, 12, hour, ten));
    // Reference 70: 61 and 65 and 70 within ten minutes (9 < 10); 60.1 is 9.9 minutes away.
    EXPECT_EQ(ten, 4);
    // 60 is exactly ten minutes away: the hour only. 11 is 59 minutes away; 9 is 61 and stops the walk.
    EXPECT_EQ(hour, 9);
}

TEST_F(ContestLog, OperatingTimeNeverShrinks)
{
    // Gaps of 30 minutes or more are off time and add nothing to the operating time.
    frame.SetOffTime(30);
    Create();
    Add(Qso("K1A", bc20m, mdCW, T(10, 0)));
    Add(Qso("K1B", bc20m, mdCW, T(10, 10)));
    EXPECT_NEAR(frame.GetOperatingTime() * 1440, 10, 1e-6);
    Add(Qso("K1C", bc20m, mdCW, T(11, 0)));  // 50 minutes: off time
    EXPECT_NEAR(frame.GetOperatingTime() * 1440, 10, 1e-6);
    Add(Qso("K1D", bc20m, mdCW, T(10, 30)));  // older than the reference: adds nothing
    EXPECT_NEAR(frame.GetOperatingTime() * 1440, 10, 1e-6);
    Add(Qso("K1E", bc40m, mdCW, T(11, 5)));
    EXPECT_NEAR(frame.GetOperatingTime() * 1440, 15, 1e-6) << "the reference stayed at 11:00";
    EXPECT_EQ(frame.CurrentBand(), bc40m);
    // The band changed to 40 m with K1E just now, so the time on the band is under a minute.
    EXPECT_GE(frame.GetTimeOnBand(), 0);
    EXPECT_LT(frame.GetTimeOnBand(), 1.0 / 1440);

    frame.SetOffTime(0);
    ASSERT_TRUE(frame.LoadContestLog());
    // On load the times are taken in order: 10:00, 10:10, 10:30, 11:00, 11:05. The gaps are 10 +
    // 20 + 30 + 5 = 65 minutes.
    EXPECT_NEAR(frame.GetOperatingTime() * 1440, 65, 1e-6) << "threshold 0 counts every gap";
}

// A module that books Multiplier1 and watches what the log lets it do while loading.
struct TLoadingRules : TContestRules {
    // Set by the test so the override can try to write while the log loads.
    TContestLogFrame* frame = nullptr;
    int rescored = 0;
    int refusedWrites = 0;
    using TContestRules::TContestRules;
    void RescoreLoadedQso(TContestData& data) override
    {
        ++rescored;
        TContestRules::RescoreLoadedQso(data);
        // One insert is tried for each rescored QSO, and each one must be refused while the index
        // is being built.
        if (!frame->WriteContestRecord(0, TContestLogFrame::waInsert, Qso("NET1", bc20m, mdCW, QTime(1, 0))))
            ++refusedWrites;
    }
};

TEST_F(ContestLog, LoadingRescoresWritesTheFlagsAndRefusesWritesMeanwhile)
{
    config.MultRule = 2;
    config.ZoneCount = 40;
    Create();
    TContestData a = Qso("K1A", bc20m, mdCW, T(8, 0), 1, "MA");
    a.Zone = "05";
    a.NewMult = false;  // wrong: recomputed on load
    Add(a);
    // Same mult on the same band as K1A, so not new, whatever the stored flag says.
    TContestData b = Qso("K1B", bc20m, mdSSB, T(8, 1), 1, "MA");
    b.NewMult = true;  // wrong too
    Add(b);
    Add(Qso("K1C", bc40m, mdCW, T(8, 2), -1, "CT"));
    Add(Qso("K1D", bc40m, mdCW, T(8, 3), 1, "CT"));

    TLoadingRules rules(config, mults);
    rules.frame = &frame;
    frame.SetRules(&rules);
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_EQ(rules.rescored, 3) << "voided QSOs are not rescored";
    EXPECT_EQ(rules.refusedWrites, 3) << "no write goes to a half-built index";
    EXPECT_FALSE(frame.IsBusy());
    EXPECT_EQ(frame.GetRecordCount(), 4);
    EXPECT_EQ(progress.messages.last(), "Loading contest log");
    EXPECT_EQ(progress.totals.back(), 4);

    // The flags on disk are the recomputed ones.
    TTable reopened;
    reopened.SetTableName(LogPath());
    reopened.Open();
    std::vector<bool> flags;
    for (reopened.First(); !reopened.Eof(); reopened.Next())
        flags.push_back(reopened.FieldByName("NewMult").AsBoolean());
    // K1A is the first MA on 20 m (new). K1B repeats MA on 20 m (not new). K1C is voided (false).
    // K1D is the first CT that counts, because the voided K1C did not book it (new).
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false, true}));
    EXPECT_FALSE(mults.IsNewMult("MA", bc20m, mdSSB));
    // MA is booked for 20 m only, so it is still new on 40 m.
    EXPECT_TRUE(mults.IsNewMult("MA", bc40m, mdCW));

    frame.ComputeScoreTable();
    TBandScoreRows all;
    frame.GetBandTotals(4, all);
    EXPECT_EQ(all[3].Mults, 1);
    EXPECT_EQ(all[2].Mults, 1);
    // 40 m has one mult and one QSO: K1D. The voided K1C adds nothing.
    EXPECT_EQ(all[2].Qsos, 1);
}

// Records the QSO a load hands it, and sets fields a load does not read, as a module might.
struct TRecordingRules : TContestRules {
    using TContestRules::TContestRules;
    std::vector<TContestData> seen;
    void RescoreLoadedQso(TContestData& data) override
    {
        // A copy taken before the base rescore, so it shows exactly what the load handed in.
        seen.push_back(data);
        TContestRules::RescoreLoadedQso(data);
        // Set after the copy, so a later row that shows these values would prove fields carry over
        // between rows.
        data.Country = "set by the rules";
        data.DxccNumber = 291;
        data.Notes = "a note";
    }
};

// A load reads only what the index keeps and the rules rescore by: the index it builds is the one the
// QSOs built as they were logged, whatever the texts (non-ASCII, longer than most, empty), and the
// rules see each QSO's own values, never a field left over from the row before.
TEST_F(ContestLog, ALoadBuildsTheIndexTheLoggedQsosBuilt)
{
    config.ZoneCount = 40;
    Create();
    // 30 characters, longer than the other mults here.
    const QString longMult = QString(30, u'M');
    std::vector<TContestData> qsos = {
        Qso("K1ABC", bc20m, mdCW, T(8, 0), 1, "MA"),
        Qso(QString::fromUtf8("ÖH2ÄÄ"), bc40m, mdSSB, T(8, 1), 3, QString::fromUtf8("Zürich")),
        Qso("K1ABC/P", bc20m, mdRTTY, T(8, 2), 0, "MA"),
        Qso("W1AW", bc15m, 11, T(8, 3), -1, "CT"),
        Qso("DL1XYZ", bc10m, mdCW, T(8, 4), 2, QString(23, u'A')),
        Qso("VK2ABC", bc10m, mdCW, T(8, 5), 2, longMult),
        Qso("G4ABC", bc160m, mdCW, T(8, 6), 1),
    };
    // Written as the Zone column gives it back ("5", not "05"), so the logged index and the loaded
    // one can match.
    qsos[0].Zone = "5";
    qsos[1].Multiplier2 = "FN42";
    qsos[1].Field4 = "EU";
    qsos[4].Field1 = QString::fromUtf8("äöü");
    qsos[5].Qso = 7;
    for (const TContestData& q : qsos)
        Add(q);
    const TContestLogIndex::TLists logged = frame.GetIndexLists();

    TRecordingRules rules(config, mults);
    frame.SetRules(&rules);
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_EQ(frame.GetIndexLists(), logged);
    for (int kind : {ikCalls, ikMult1s})
        EXPECT_EQ(frame.FindIndexEntry(kind, kind == ikCalls ? qsos[1].Call : longMult), kind == ikCalls ? 1 : 5);
    EXPECT_TRUE(frame.IsDupe(QString::fromUtf8("ÖH2ÄÄ"), bc40m, true, mdSSB));
    EXPECT_TRUE(frame.IsDupe("K1ABC", bc20m, true, mdRTTY)) << "a QSO without points stays in the calls on load";

    ASSERT_EQ(rules.seen.size(), 6u) << "the voided QSO is not rescored";
    for (const TContestData& seen : rules.seen) {
        // Matched by Sync, because the rules see the QSOs in key order, not in the order they were
        // added.
        const auto logged = std::find_if(qsos.begin(), qsos.end(), [&](const TContestData& q) { return q.Sync == seen.Sync; });
        ASSERT_NE(logged, qsos.end());
        EXPECT_EQ(seen.Call, logged->Call);
        EXPECT_EQ(seen.Date, logged->Date);
        EXPECT_EQ(seen.Time, logged->Time);
        EXPECT_EQ(seen.Band, logged->Band);
        EXPECT_EQ(seen.Mode, logged->Mode);
        EXPECT_EQ(seen.Points, logged->Points);
        EXPECT_EQ(seen.Qso, logged->Qso);
        EXPECT_EQ(seen.Multiplier1, logged->Multiplier1);
        EXPECT_EQ(seen.Multiplier2, logged->Multiplier2);
        EXPECT_EQ(seen.Zone, logged->Zone);
        EXPECT_EQ(seen.Field1, logged->Field1);
        EXPECT_EQ(seen.Field4, logged->Field4);
        EXPECT_TRUE(seen.Country.isEmpty() && seen.Notes.isEmpty() && seen.DxccNumber == 0)
            << "what the rules set on the row before is not handed on";
    }
    // The load booked both mults, so neither is new any longer on its band and mode.
    EXPECT_FALSE(mults.IsNewMult(QString::fromUtf8("Zürich"), bc40m, mdSSB));
    EXPECT_FALSE(mults.IsNewMult(longMult, bc10m, mdCW));
}

TEST_F(ContestLog, ARowThatDoesNotReadKeepsItsPlace)
{
    Create();
    Add(Qso("K1A", bc20m, mdCW, T(8, 0)));
    Add(Qso("K1B", bc40m, mdCW, T(8, 1)));
    {
        // Written past the log, as another program or a damaged file leaves it: no date, no time.
        TTable raw;
        raw.SetTableName(LogPath());
        raw.Open();
        raw.Append();
        // Only Call and Band are set on this row.
        raw.FieldByName("Call").SetAsString("BROKEN");
        raw.FieldByName("Band").SetAsString("20");
        raw.Post();
    }
    ScriptedMessages messages;
    ASSERT_TRUE(frame.LoadContestLog());
    ASSERT_EQ(frame.GetQsoCount(), 3);
    // The unreadable row sorts first and stays as a blank entry, so index positions still match
    // record numbers.
    EXPECT_EQ(List(ikCalls), (QStringList{" ", "K1A", "K1B"})) << "record numbers still match their rows";
    EXPECT_TRUE(frame.IsDupe("K1B", bc40m, false, mdCW));
    // With false, IsDupe moves to K1B's row, record 3, which counts the unread row before it.
    EXPECT_EQ(frame.GetRecordNumber(), 3);
    EXPECT_EQ(messages.LastText(), "1 QSOs of " + LogPath() + " could not be read and were left out of the counts "
                                   "(row 1: it has no date or time)");
}

TEST_F(ContestLog, ALogFileCutShortIsReportedNotLoaded)
{
    Create();
    // Three hundred QSOs make the file large enough that cutting it in half damages its data.
    for (int i = 0; i < 300; ++i)
        Add(Qso(QString("K%1X").arg(i), bc20m, mdCW, QTime(0, 0).addSecs(i * 20)));
    frame.CloseContestLog();
    QFile file(LogPath());
    const qint64 size = file.size();
    ASSERT_TRUE(file.resize(size / 2));
    ScriptedMessages messages;
    const bool opened = frame.OpenLogTable(LogPath(), QString());
    // Either step may fail on the damaged file; the load is tried only if the open succeeded.
    const bool loaded = opened && frame.LoadContestLog();
    EXPECT_FALSE(loaded);
    // Whichever step failed, the user gets a "Cannot open" message for the file.
    EXPECT_TRUE(messages.LastText().startsWith("Cannot open " + LogPath())) << messages.LastText().toStdString();
    EXPECT_FALSE(frame.IsBusy());
}

TEST_F(ContestLog, OpeningByFieldCount)
{
    Create();
    Add(Qso("K1A", bc20m, mdCW, T(8, 0)));
    frame.CloseContestLog();
    EXPECT_FALSE(frame.IsLogOpen());
    EXPECT_EQ(frame.GetQsoCount(), 0);
    // Closing clears the count and the file name.
    EXPECT_TRUE(frame.GetLogFileName().isEmpty());

    ASSERT_TRUE(frame.OpenLogTable(LogPath(), QString()));
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_EQ(List(ikCalls), QStringList{"K1A"});

    TTable other;
    other.SetTableName(LogPath("Other.db"));
    // A table with two fields, neither the old layout nor the current one.
    other.SetFieldDefs({{"Call", ftString, 12}, {"Band", ftString, 4}});
    other.CreateTable();
    ScriptedMessages messages;
    EXPECT_FALSE(frame.OpenLogTable(LogPath("Other.db"), QString()));
    EXPECT_FALSE(frame.IsLogOpen());
    EXPECT_EQ(messages.Count(), 0) << "the window reports a file of another layout";

    QFile junk(LogPath("Junk_C8.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Bytes that are not a table file at all: here the frame reports the failure itself.
    junk.write("not a table");
    junk.close();
    EXPECT_FALSE(frame.OpenLogTable(LogPath("Junk_C8.db"), QString()));
    EXPECT_TRUE(messages.LastText().startsWith("Cannot open " + LogPath("Junk_C8.db")));
}

TEST_F(ContestLog, BrowsingTellsTheWindowButWalksDoNot)
{
    TContestWindowDouble window;
    frame.SetWindow(&window);
    Create();
    Add(Qso("K1A", bc20m, mdCW, T(8, 0)));
    Add(Qso("K1B", bc20m, mdCW, T(8, 1)));
    window.calls.clear();
    frame.FirstQso();
    // A browse step tells the window once, to scroll.
    EXPECT_EQ(window.calls, std::vector<QString>{"scroll"});
    window.calls.clear();
    frame.SetLogControlsEnabled(false);
    frame.SetLogControlsEnabled(false);
    frame.NextQso();
    frame.SetLogControlsEnabled(true);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_FALSE(frame.Log().ControlsDisabled()) << "every level undone";
    ASSERT_TRUE(frame.LoadContestLog());
    EXPECT_TRUE(window.calls.empty()) << "a load tells nothing";

    frame.FirstQso();
    // Position saved on record 1.
    frame.SaveLogPosition();
    frame.LastQso();
    EXPECT_EQ(frame.GetRecordNumber(), 2);
    frame.RestoreLogPosition();
    EXPECT_EQ(frame.GetRecordNumber(), 1);
    frame.LastQso();
    // With two records, 3 restores nothing and leaves the position on record 2, while 2 restores
    // record 1.
    EXPECT_FALSE(frame.RestoreLogPositionIfWithin(3));
    EXPECT_EQ(frame.GetRecordNumber(), 2);
    EXPECT_TRUE(frame.RestoreLogPositionIfWithin(2));
    EXPECT_EQ(frame.GetRecordNumber(), 1);
}

}  // namespace
}  // namespace vexta::test
