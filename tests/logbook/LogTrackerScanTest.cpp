// The logbook's QSL flags and its side of the trackers, on a real log: the QSL toggles with what they
// report to the trackers and the QSL list, queueing cards for new band/modes, the new band/mode rescan,
// the trackers following the record, and reading the log for a tracker.
#include "tests/logbook/LogbookFixture.h"
#include "tests/logbook/LogTestSupport.h"

#include "core/CommandCodes.h"
#include "logbook/LogTrackerScan.h"
#include "logbook/LogbookQsl.h"
#include "logbook/QslListLink.h"
#include "platform/TableTransaction.h"

#include <map>
#include <set>

namespace vexta::test {
namespace {

// The trackers as the logbook sees them: every call recorded; a rescan copy that answers "needed" for
// what it has not merged yet.
struct TRecordingTrackers : IEntryTrackers, ILogTrackerScans {
    QStringList updates;  // "tracker:key:key2:band:mode:letter:flags"
    QStringList located;  // "tracker:key:key2"
    QStringList states;
    // SavePosition adds one and RestorePosition takes one away, so 0 means every saved position
    // was restored.
    int positions = 0;
    bool rescanAvailable = true;
    bool committed = false;
    std::set<QString> merged;

    // Gives the same status for every query.
    std::uint8_t GetStatus(int, const QString&, const QString&, int, int, int) override { return 3; }
    void UpdateQso(int t, const QString& key, const QString& key2, int band, int mode, QChar letter, int flags) override
    {
        // The two-argument arg fills %2 and %3 with key and key2 in one pass.
        updates << QString("%1:%2:%3:%4:%5:%6:%7").arg(t).arg(key, key2).arg(band).arg(mode).arg(letter).arg(flags);
    }
    void SetControlsEnabled(int, bool) override {}
    void SelectCountyState(int t, const QString& state) override { states << QString::number(t) + ":" + state; }
    TTable* TrackerTable(int) override { return nullptr; }
    bool LocateEntity(int t, const QString& key, const QString& key2, int) override
    {
        located << QString("%1:%2:%3").arg(t).arg(key, key2);
        return true;
    }
    void ResyncStatus(const TTrackerEntry&, const std::vector<TTrackerEntry>&) override {}
    void SavePosition(int) override { ++positions; }
    void RestorePosition(int) override { --positions; }
    QString GetTrackerName(int t) override { return t == 0 ? "Dx" : "Other"; }
    std::unique_ptr<ITrackerRescan> StartRescan(int) override
    {
        // With rescanAvailable false no copy is made, and the reset reports that as an error.
        if (!rescanAvailable)
            return nullptr;
        struct TCopy : ITrackerRescan {
            TRecordingTrackers& owner;
            std::set<QString> seen;
            explicit TCopy(TRecordingTrackers& o) : owner(o) {}
            static QString Key(const QString& k, int band, int mode)
            {
                // Modes 1 and 2 keep their own class and every other mode shares class 11. For
                // example, key K1 on band 8 with mode 6 gives "K1/8/11".
                const int cls = mode == 1 ? 1 : (mode == 2 ? 2 : 11);
                return k + "/" + QString::number(band) + "/" + QString::number(cls);
            }
            std::uint8_t GetStatus(const QString& k, int band, int mode) override
            {
                // Returns 7 for a key not yet passed to UpdateQso and 8 once it has been.
                return seen.count(Key(k, band, mode)) ? 8 : 7;
            }
            void UpdateQso(const QString& k, int band, int mode, QChar) override { seen.insert(Key(k, band, mode)); }
            // Always succeeds. The keys seen reach owner.merged only here, so a cancelled rescan
            // leaves committed false and merged untouched.
            bool Commit(QString*) override
            {
                owner.committed = true;
                owner.merged = seen;
                return true;
            }
        };
        return std::make_unique<TCopy>(*this);
    }
};

struct TRecordingQslList : IQslList {
    QStringList actions;  // "add:call:band:note:auto"
    // When set, every update fails with the locked-file text and records nothing.
    bool fail = false;
    // Disabling adds one and enabling takes one away, so 0 means the controls were given back as
    // often as they were held.
    int holds = 0;
    bool UpdateQslList(const TQSLData& data, int action, QString* error) override
    {
        if (fail) {
            if (error)
                *error = "QSL.db is locked";
            return false;
        }
        // Records the card's Band value, its first notes line and its auto comment.
        actions << QString("%1:%2:%3:%4:%5").arg(action == kAdd ? "add" : "remove", data.Call).arg(data.Band)
                       .arg(data.NotesLine1, data.AutoComment);
        return true;
    }
    bool IsInQslList(const TQSLData&) override { return false; }
    void SetControlsEnabled(bool enabled) override { holds += enabled ? -1 : 1; }
};

class LogTrackerScan : public LogbookFixture {
protected:
    TLogbook2& Open()
    {
        TLogbook2& lb = Make();
        lb.SetEntryLinks({.Trackers = &trackers});
        // The QSL note field setting always answers 2.
        lb.SetSettingsLinks({.QslNoteField = [] { return 2; }});
        qsl = &InstallQslCommands(lb);
        qsl->SetQslList(&list);
        // Each page's services are copied, given the fake progress and set back, so a scan on any
        // page reports into progress.
        for (int n = 1; n <= TLogbook2Pages::PageCount; ++n) {
            TLogServices s = lb.Pages().Frame(n).Services();
            s.Progress = &progress;
            lb.Pages().Frame(n).SetServices(s);
        }
        NewLog("Scan");
        return lb;
    }
    TTable& Log() { return logbook->CurrentFrame().Log(); }
    static TQsoData Us(const QString& call, const QDate& date, int band = 8, int mode = 1)
    {
        // Every tracker field is filled, so one QSO reaches all the US trackers.
        TQsoData q = MakeQso(call, date, "FN42", "NH", 291, "O'BRIEN");
        q.Country = "United States";
        q.Band = std::uint8_t(band);
        q.Mode = std::uint8_t(mode);
        q.CQ_Zone = "5";
        q.WPX = "K1";
        q.IOTA = "NA-001";
        return q;
    }
    std::vector<bool> NewBandModes()
    {
        std::vector<bool> flags;
        // Walks the visible records only, so a filter left in place shortens the result.
        for (Log().First(); !Log().Eof(); Log().Next())
            flags.push_back(Log().FieldByName("NewBandMode").AsBoolean());
        return flags;
    }

    TRecordingTrackers trackers;
    TRecordingQslList list;
    TFakeProgress progress;
    TLogbookQsl* qsl = nullptr;
};

TEST_F(LogTrackerScan, QslReceivedReportsACardToEveryTrackerOfTheRecord)
{
    Open();
    TQsoData q = Us("K1ABC", QDate(2024, 1, 10));
    q.LotwRcvd = true;  // still reported as a card
    ASSERT_TRUE(logbook->AddQsoRecord(q));
    Log().Last();
    trackers.states.clear();
    logbook->ExecuteCode(cmd::ToggleQslReceived);
    EXPECT_TRUE(Log().FieldByName("QRcvd").AsBoolean());
    // The card goes, as letter C, to every tracker with a key in the record, in this order. The
    // county tracker also gets the state as its second key.
    EXPECT_EQ(trackers.updates, (QStringList{"0:United States::8:1:C:0", "1:New Hampshire::8:1:C:0",
                                             "6:O'BRIEN:NH:8:1:C:0", "5:FN42::8:1:C:0", "4:NA-001::8:1:C:0",
                                             "2:5::8:1:C:0", "3:K1::8:1:C:0"}));
    // The county tracker is switched to the record's state.
    EXPECT_EQ(trackers.states, QStringList{"6:NH"});
    // Unticking changes nothing in the trackers.
    trackers.updates.clear();
    logbook->ExecuteCode(cmd::ToggleQslReceived);
    EXPECT_FALSE(Log().FieldByName("QRcvd").AsBoolean());
    EXPECT_TRUE(trackers.updates.isEmpty());
    // A Japanese station goes to the prefecture tracker with its county field.
    TQsoData ja = MakeQso("JA1AAA", QDate(2024, 2, 1), "PM95", "", 339, "Tokyo");
    ja.Country = "Japan";
    ASSERT_TRUE(logbook->AddQsoRecord(ja));
    Log().Last();
    logbook->ExecuteCode(cmd::ToggleQslReceived);
    // Tokyo reaches tracker 7 from the county field. With no state in the record, tracker 1 gets
    // nothing.
    EXPECT_TRUE(trackers.updates.contains("7:Tokyo::8:1:C:0"));
    for (const QString& update : trackers.updates)
        EXPECT_FALSE(update.startsWith("1:")) << update.toStdString();  // no US state
    // No message is shown during the whole test.
    EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
}

TEST_F(LogTrackerScan, QslSentTwiceQueuesTheCardAndTakesItOffAgain)
{
    Open();
    TQsoData q = Us("K1ABC", QDate(2024, 1, 10));
    q.Freq = 14025;
    q.User[1] = "via bureau";
    q.Notes = QStringList{"first line", "second line"};
    ASSERT_TRUE(logbook->AddQsoRecord(q));
    Log().Last();
    logbook->ExecuteCode(cmd::ToggleQslSent);
    EXPECT_TRUE(Log().FieldByName("QSent").AsBoolean());
    logbook->ExecuteCode(cmd::ToggleQslSent);
    EXPECT_FALSE(Log().FieldByName("QSent").AsBoolean());
    // The expected entries carry the frequency 14025 in the band slot, the first notes line, and
    // the user field at index 1 as the auto comment.
    EXPECT_EQ(list.actions, (QStringList{"add:K1ABC:14025:first line:via bureau",
                                         "remove:K1ABC:14025:first line:via bureau"}));
    // The list refuses: the flag goes back and the user is told.
    list.fail = true;
    logbook->ExecuteCode(cmd::ToggleQslSent);
    EXPECT_FALSE(Log().FieldByName("QSent").AsBoolean());
    // The list's own error text follows the logbook's message on a new line.
    EXPECT_EQ(script.LastText(), "Error accessing Qso record\nQSL.db is locked");
}

TEST_F(LogTrackerScan, AToggleThatCannotChangeTheRecordIsAnErrorAndLeavesTheListAlone)
{
    Open();
    logbook->ExecuteCode(cmd::ToggleQslSent);  // an empty log: no record to change
    EXPECT_EQ(script.LastText(), "Error accessing Qso record");
    logbook->ExecuteCode(cmd::ToggleQslReceived);
    // Both toggles fail with the same message, and neither reaches the list or the trackers.
    EXPECT_EQ(script.Count(), 2);
    EXPECT_TRUE(list.actions.isEmpty());
    EXPECT_TRUE(trackers.updates.isEmpty());
}

TEST_F(LogTrackerScan, NewBandModesAreQueuedWhenNeitherSentNorReceived)
{
    Open();
    const struct {
        const char* call;
        bool newBandMode, sent, rcvd;
    } records[] = {{"K1AAA", true, false, false}, {"K1BBB", true, false, true}, {"K1CCC", false, false, false},
                   {"K1DDD", true, true, false},  {"K1EEE", true, false, false}};
    // Only K1AAA and K1EEE are new band/modes with neither flag set. K1BBB is received, K1CCC is
    // not new and K1DDD is already sent.
    for (const auto& r : records) {
        TQsoData q = Us(r.call, QDate(2024, 1, 10));
        q.NewBandMode = r.newBandMode;
        q.QSent = r.sent;
        q.QRcvd = r.rcvd;
        ASSERT_TRUE(logbook->AddQsoRecord(q));
    }
    bus.codes.clear();
    logbook->ExecuteCode(cmd::logbook::NewBandModes);
    ASSERT_EQ(list.actions.size(), 2);
    EXPECT_TRUE(list.actions[0].startsWith("add:K1AAA"));
    EXPECT_TRUE(list.actions[1].startsWith("add:K1EEE"));
    // Every hold on the list's controls during the scan was given back.
    EXPECT_EQ(list.holds, 0);
    EXPECT_EQ(progress.runs.back().message, "Scanning log for new band/modes");
    // The scan asks exactly once for the QSL list to be shown.
    EXPECT_TRUE(std::count(bus.codes.begin(), bus.codes.end(), cmd::ShowQsling) == 1);  // the QSL list shown
    std::vector<bool> sent;
    for (Log().First(); !Log().Eof(); Log().Next())
        sent.push_back(Log().FieldByName("QSent").AsBoolean());
    // The two queued cards are now marked sent; K1DDD already was.
    EXPECT_EQ(sent, (std::vector<bool>{true, false, false, true, true}));
}

TEST_F(LogTrackerScan, NewBandModesUnderAFilterOnQslSentAreEveryOneQueued)
{
    // Each card queued takes its QSO out of the filtered view; the scan still reaches the next one.
    Open();
    for (const char* call : {"K1AAA", "K1BBB", "K1CCC", "K1DDD", "K1EEE", "K1FFF"}) {
        TQsoData q = Us(call, QDate(2024, 1, 10));
        q.NewBandMode = true;
        ASSERT_TRUE(logbook->AddQsoRecord(q));
    }
    TQsoData sent = Us("K1GGG", QDate(2024, 1, 11));
    sent.NewBandMode = true;
    sent.QSent = true;
    ASSERT_TRUE(logbook->AddQsoRecord(sent));
    // The filter shows the six unsent QSOs and hides K1GGG.
    ASSERT_EQ(logbook->ApplyFilter("QSent = 'false'"), 6);

    logbook->ExecuteCode(cmd::logbook::NewBandModes);

    QStringList queued;
    for (const QString& action : list.actions)
        queued << action.section(':', 1, 1);
    EXPECT_EQ(queued, (QStringList{"K1AAA", "K1BBB", "K1CCC", "K1DDD", "K1EEE", "K1FFF"}));
    EXPECT_EQ(Log().RecordCount(), 0);  // the filter stays: every QSO it showed is sent now
    EXPECT_EQ(Log().TotalRecordCount(), 7);
}

TEST_F(LogTrackerScan, TheRescanMarksTheFirstQsoOfEachCountryBandAndModeOnly)
{
    Open();
    const TQsoData records[] = {Us("K1AAA", QDate(2024, 1, 1)), Us("K1BBB", QDate(2024, 1, 2)),
                                Us("K1CCC", QDate(2024, 1, 3), 6), Us("K1DDD", QDate(2024, 1, 4), 8, 2),
                                Us("K1EEE", QDate(2024, 1, 5), 8, 6)};  // USB is phone like SSB
    for (TQsoData q : records) {
        // Inverts the builder's default. The cancelled run below expects every flag true, so each
        // record starts marked and the rescan has to clear the repeats.
        q.NewBandMode = !q.NewBandMode;
        ASSERT_TRUE(logbook->AddQsoRecord(q));
    }
    TQsoData dl = MakeQso("DL1ABC", QDate(2024, 1, 6));
    dl.Country = "Fed. Rep. of Germany";
    dl.NewBandMode = true;
    ASSERT_TRUE(logbook->AddQsoRecord(dl));
    // This filter is left in place; the full run below expects it removed before scanning.
    logbook->ApplyFilter("Call = 'K1AAA'");
    // Cancelled: the log and the tracker as they were.
    progress.cancelAfter = 2;
    logbook->ExecuteCode(cmd::logbook::ResetNewBandModes);
    EXPECT_FALSE(trackers.committed);
    EXPECT_EQ(NewBandModes(), (std::vector<bool>{true, true, true, true, true, true}));
    progress.cancelAfter = -1;
    logbook->ExecuteCode(cmd::logbook::ResetNewBandModes);
    EXPECT_TRUE(trackers.committed);
    EXPECT_EQ(Log().RecordCount(), 6);  // the filter went first
    // K1BBB repeats K1AAA's country, band 8 and mode 1, and K1EEE is phone on band 8 like K1DDD,
    // so both lose the mark. DL1ABC is another country and keeps it.
    EXPECT_EQ(NewBandModes(), (std::vector<bool>{true, false, true, true, false, true}));
    EXPECT_EQ(trackers.positions, 0);
    EXPECT_EQ(progress.runs.back().message, "Scanning Log for New Band/Modes");
    // No copy to scan into: the reset fails and nothing is marked.
    trackers.rescanAvailable = false;
    trackers.committed = false;
    logbook->ExecuteCode(cmd::logbook::ResetNewBandModes);
    EXPECT_EQ(script.LastText(), "Unable to reset Dx Tracker file");
    // A failed reset leaves every flag from the previous run.
    EXPECT_EQ(NewBandModes(), (std::vector<bool>{true, false, true, true, false, true}));
}

TEST_F(LogTrackerScan, ReadingTheLogForEachKindOfTracker)
{
    Open();
    TQsoData us = Us("K1ABC", QDate(2024, 1, 1));
    us.Grid = "fn42";
    us.QRcvd = true;
    TQsoData xx = Us("K2ABC", QDate(2024, 1, 2));
    // These values fail each of their trackers: an unknown state, a three-character grid, a short
    // IOTA and zone 0. Only xx's country and prefix are read.
    xx.State = "XX";
    xx.Grid = "FN4";
    xx.IOTA = "NA-01";
    xx.CQ_Zone = "0";
    xx.LotwRcvd = true;
    TQsoData unknown = MakeQso("ZZ9ZZ", QDate(2024, 1, 3));
    unknown.Country = "UNKNOWN";
    TQsoData ja = MakeQso("JA1AAA", QDate(2024, 1, 4), "PM95", "", 339, "Tokyo");
    ja.Country = "Japan";
    ja.Mode = 3;
    for (const TQsoData& q : {us, xx, unknown, ja})
        ASSERT_TRUE(logbook->AddQsoRecord(q));
    logbook->ApplyFilter("Call = 'JA1AAA'");
    // Expected keys per tracker kind, in log order. UNKNOWN is left out, "fn42" comes back as
    // FN42, and only the US county with a known state counts.
    const struct {
        int kind;
        QStringList keys;
    } cases[] = {
        {0, {"United States", "United States", "Japan"}},
        {1, {"New Hampshire"}},
        {2, {"5"}},
        {3, {"K1", "K1"}},
        {4, {"NA-001"}},
        {5, {"FN42", "PM95"}},
        {6, {"O'BRIEN"}},
        {7, {"Tokyo"}},
    };
    auto keys = [](const TTrackerLogLists& lists) {
        QStringList out;
        for (const TTrackerLogQso& q : lists.Qsos)
            out << lists.KeyOf(q);
        return out;
    };
    for (const auto& c : cases) {
        TTrackerLogLists lists;
        ASSERT_TRUE(qsl->ReadLogForTracker(c.kind, lists));
        EXPECT_EQ(keys(lists), c.keys) << c.kind;
    }
    // All four records are visible afterwards, so the JA1AAA filter is gone.
    EXPECT_EQ(Log().RecordCount(), 4);  // the whole log was read
    TTrackerLogLists dx;
    qsl->ReadLogForTracker(0, dx);
    QString letters;
    std::vector<int> bands, modes;
    for (const TTrackerLogQso& q : dx.Qsos) {
        letters += q.Letter;
        bands.push_back(q.BandNumber);
        modes.push_back(q.Mode);
    }
    // One letter per QSO: C for the card received, L for LoTW received, W for the third, which has
    // neither.
    EXPECT_EQ(letters, "CLW");
    // Band 8 is read back as band number 20.
    EXPECT_EQ(bands, (std::vector<int>{20, 20, 20}));
    EXPECT_EQ(modes, (std::vector<int>{1, 1, 3}));
    TTrackerLogLists county;
    qsl->ReadLogForTracker(6, county);
    ASSERT_EQ(county.Count(), 1);
    // The county list keeps each QSO's state next to its key.
    EXPECT_EQ(county.StateOf(county.Qsos[0]), "NH");
    // The title uses GetTrackerName, which answers "Other" for every tracker but 0.
    EXPECT_EQ(progress.runs.back().message, "Other Tracker: Reading data from logbook");
    // Several kinds in one walk give the same lists.
    std::vector<TTrackerLogLists> all;
    // The lists come back in the order the kinds were asked for.
    ASSERT_TRUE(qsl->ReadLogForTrackers({5, 0}, all));
    EXPECT_EQ(keys(all[0]), (QStringList{"FN42", "PM95"}));
    EXPECT_EQ(keys(all[1]), keys(dx));
}

TEST_F(LogTrackerScan, EachOfManyTextsKeepsItsOwnKey)
{
    Open();
    // More distinct texts than a column's key table starts with, each met twice: found again after the
    // table grew, never another text's key.
    {
        // One transaction wraps all 300 appends and is committed at the end.
        TTableTransaction walk(Log());
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 150; ++i) {
                // Letters from i%18 and i/18 plus the two digits of i%100 give a different grid
                // for each i below 150. For example, i=19 gives "bb19xy", read as BB19.
                const QString grid = QStringLiteral("%1%2%3xy")
                                         .arg(QChar('a' + i % 18))
                                         .arg(QChar('a' + i / 18))
                                         .arg(i % 100, 2, 10, QChar('0'));
                TQsoData q = MakeQso(QStringLiteral("K%1AA").arg(i), QDate(2024, 1, 1 + round), grid);
                // Each QSO in a round gets its own time, and each round its own date.
                q.Time = QTime(0, 0).addSecs(i);
                q.WPX = QStringLiteral("P%1").arg(i);
                logbook->CurrentFrame().AppendQso(q, false);
            }
        }
        walk.Commit();
    }
    QStringList squares, prefixes;
    for (Log().First(); !Log().Eof(); Log().Next()) {
        // The expected grid keys are the first four characters, upper-cased, in log order.
        squares << Log().FieldByName("Grid").AsString().left(4).toUpper();
        prefixes << Log().FieldByName("WPX").AsString();
    }
    ASSERT_EQ(squares.size(), 300);
    std::vector<TTrackerLogLists> lists;
    ASSERT_TRUE(qsl->ReadLogForTrackers({5, 3}, lists));
    QStringList readSquares, readPrefixes;
    for (const TTrackerLogQso& q : lists[0].Qsos)
        readSquares << lists[0].KeyOf(q);
    for (const TTrackerLogQso& q : lists[1].Qsos)
        readPrefixes << lists[1].KeyOf(q);
    // Each sequence is joined into one string, so a mismatch shows the whole order.
    EXPECT_EQ(readSquares.join(' ').toStdString(), squares.join(' ').toStdString());
    EXPECT_EQ(readPrefixes.join(' ').toStdString(), prefixes.join(' ').toStdString());
}

TEST_F(LogTrackerScan, TheTrackersFollowTheRecordUnderTheCursor)
{
    Open();
    TQsoData us = Us("K1ABC", QDate(2024, 1, 1));
    us.Grid = "FN42a";  // five characters: located by its first four, no message
    TQsoData ja = MakeQso("JA1AAA", QDate(2024, 1, 4), "PM95ab", "", 339, "Tokyo");
    ja.Country = "Japan";
    ASSERT_TRUE(logbook->AddQsoRecord(us));
    ASSERT_TRUE(logbook->AddQsoRecord(ja));
    trackers.located.clear();
    Log().First();
    // Moving to the first record locates every tracker with a key in the US QSO, and the county
    // tracker gets the state as second key.
    EXPECT_EQ(trackers.located, (QStringList{"0:United States:", "1:New Hampshire:", "3:K1:", "2:5:", "5:FN42A:",
                                             "4:NA-001:", "6:O'BRIEN:NH"}));
    trackers.located.clear();
    Log().Last();
    // The Japanese QSO reaches only the country, grid and prefecture trackers.
    EXPECT_EQ(trackers.located, (QStringList{"0:Japan:", "5:PM95ab:", "7:Tokyo:"}));
    EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
}

}  // namespace
}  // namespace vexta::test
