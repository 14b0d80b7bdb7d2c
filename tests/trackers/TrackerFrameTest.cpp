// The tracker base on real tables: creating and filling, look-ups per band and mode class, merging, the
// rebuild from the log's lists with its error list, cancelling, manual entry, resets and write failures.
#include "tests/trackers/TrackerFixture.h"

#include "platform/TableTransaction.h"

#include <QFile>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace vexta::test {
namespace {

using TrackerFrame = TrackerFixture;

// Band numbers as the tracker takes them. kSat is the satellite band, which the look-ups below
// keep apart from the VHF bands.
constexpr int k20m = 8, k2m = 14, kSat = 29;
// Mode numbers: kCw falls in the CW class, kSsb and kFm in the SSB class, and kRtty in the digital
// class, as TrackerStatusTest's class table shows.
constexpr int kCw = 1, kSsb = 2, kFm = 8, kRtty = 3;

// Reads the raw stored letter of one named status field, bypassing GetStatus's band and class
// rules. It searches field numbers 1..StatusFieldCount for the name, then asks the entity for its
// letter at that number. A null QChar means no field has that name, no entity has that key, or the
// letter is zero, so a test can tell an unset field from an 'N'.
QChar LetterIn(const TTrackerFrame& frame, const QString& key, const QString& field)
{
    for (int n = 1; n <= StatusFieldCount; ++n) {
        if (StatusFieldName(n) == field) {
            const TTrackerFrame::TEntity* e = frame.FindEntity(key);
            return e && e->Letter(n) ? QChar(e->Letter(n)) : QChar();
        }
    }
    return QChar();
}

TEST_F(TrackerFrame, ANewTableHoldsEveryEntityNeededAndKeepsWhatIsMerged)
{
    auto zone = NewTracker(tiZone, "Zone");
    // NewTracker must raise exactly one save dialog, captioned for the kind and preset to the
    // tracker path.
    ASSERT_EQ(files.Log().size(), 1u);
    EXPECT_EQ(files.Log()[0].caption, "Save Zone Tracker File");
    EXPECT_EQ(files.Log()[0].preset, TrackerPath("Zone"));
    ASSERT_TRUE(zone->IsOpen());
    // One row per CQ zone, and the in-memory entity list must match the table row for row.
    EXPECT_EQ(zone->Table().RecordCount(), 40);
    EXPECT_EQ(zone->Entities().size(), 40u);
    // One key field plus one field per band column and mode class.
    EXPECT_EQ(zone->Table().FieldCount(), 1 + StatusFieldCount);

    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kCw, 0), tsNeeded);
    EXPECT_EQ(zone->UpdateQso("14", {}, k20m, kCw, 'W', 1), TTrackerFrame::uqMerged);
    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kCw, 0), tsWorked);
    // After W comes C, then W again, which cannot lower the C, then L. L merged into C gives B, so
    // the field ends confirmed both.
    EXPECT_EQ(zone->UpdateQso("14", {}, k20m, kCw, 'C', 1), TTrackerFrame::uqMerged);
    EXPECT_EQ(zone->UpdateQso("14", {}, k20m, kCw, 'W', 1), TTrackerFrame::uqMerged);
    EXPECT_EQ(zone->UpdateQso("14", {}, k20m, kCw, 'L', 1), TTrackerFrame::uqMerged);
    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kCw, 0), tsConfirmedBoth);
    // Only that field changed.
    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kSsb, 0), tsNeeded);
    EXPECT_EQ(zone->GetStatus("15", {}, k20m, kCw, 0), tsNeeded);

    // Reopening reads the file back, so the letters must have been written and not only cached.
    // The untouched SSB20 field still holds its initial 'N'.
    auto again = Reopen(*zone);
    EXPECT_EQ(again->GetStatus("14", {}, k20m, kCw, 0), tsConfirmedBoth);
    EXPECT_EQ(LetterIn(*again, "14", "CW20"), QChar('B'));
    EXPECT_EQ(LetterIn(*again, "14", "SSB20"), QChar('N'));
}

// GetStatus picks the field from band and mode. On VHF it takes the best letter of any class; on
// HF and satellite it takes only the class's own field. A band outside the columns, a mode in no
// class, or a key with no row gives tsNotTracked.
TEST_F(TrackerFrame, StatusLookUpsPerBandAndModeClass)
{
    auto zone = NewTracker(tiZone, "Zone");
    zone->UpdateQso("3", {}, k2m, kCw, 'C', 1);       // CW144 C, SSB144 N
    zone->UpdateQso("3", {}, k20m, kCw, 'W', 1);      // CW20 W, SSB20 N
    zone->UpdateQso("4", {}, k2m, kRtty, 'W', 1);     // DIG144 W
    // FM is an SSB-class mode, so this sets SSBSAT.
    zone->UpdateQso("5", {}, kSat, kFm, 'L', 1);      // SSBSAT L
    const struct {
        const char* key;
        int band, mode;
        int status;
    } cases[] = {
        {"3", k2m, kSsb, tsConfirmedQsl},    // above 50 MHz the best class counts
        {"3", k2m, kRtty, tsConfirmedQsl},
        {"4", k2m, kCw, tsWorked},
        {"6", k2m, kCw, tsNeeded},
        {"3", k20m, kSsb, tsNeeded},         // on HF the class's own field
        {"3", k20m, kCw, tsWorked},
        {"5", kSat, kSsb, tsConfirmedLotw},  // satellite is no VHF band
        {"5", kSat, kCw, tsNeeded},
        {"3", 36, kCw, tsNotTracked},        // a frequency outside every band
        {"3", 0, kCw, tsNotTracked},
        {"3", k20m, 25, tsNotTracked},       // a mode in no class
        {"41", k20m, kCw, tsNotTracked},
        {"0", k20m, kCw, tsNotTracked},
        {"05", k20m, kCw, tsNotTracked},     // passes the check, matches no row
        {"", k20m, kCw, tsNotTracked},
    };
    // The streamed key, band and mode name the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(zone->GetStatus(c.key, {}, c.band, c.mode, 0), c.status) << c.key << " " << c.band << " " << c.mode;
    // Bands 36 and 0 map to no column and mode 25 to no class, so UpdateQso refuses them instead
    // of writing anywhere.
    EXPECT_EQ(zone->UpdateQso("3", {}, 36, kCw, 'W', 1), TTrackerFrame::uqNotMerged);
    EXPECT_EQ(zone->UpdateQso("3", {}, 0, kCw, 'W', 1), TTrackerFrame::uqNotMerged);
    EXPECT_EQ(zone->UpdateQso("3", {}, k20m, 25, 'W', 1), TTrackerFrame::uqNotMerged);

    // A look-up brings the band page of a needed, worked or card-confirmed status forward.
    zone->SetBandPage(bpHf);
    zone->GetStatus("6", {}, k2m, kCw, 0);
    EXPECT_EQ(zone->BandPage(), bpVhf);
}

TEST_F(TrackerFrame, AMissingEntityLeavesTheRowWhereItWas)
{
    auto zone = NewTracker(tiZone, "Zone");
    // LocateEntity moves the table's current row to zone 14. Everything below must leave the
    // cursor on that row, because ManualEntry acts on the current row.
    ASSERT_TRUE(zone->LocateEntity("14", {}, 0));
    const std::int64_t row = zone->Table().CurrentRowId();
    EXPECT_EQ(zone->GetStatus("41", {}, k20m, kCw, 0), tsNotTracked);
    EXPECT_FALSE(zone->LocateEntity("41", {}, 0));
    EXPECT_EQ(zone->UpdateQso("41", {}, k20m, kCw, 'W', 1), TTrackerFrame::uqNotMerged);
    EXPECT_EQ(zone->Table().CurrentRowId(), row);
    // Look-ups never move the table.
    zone->GetStatus("30", {}, k20m, kCw, 0);
    EXPECT_EQ(zone->Table().CurrentRowId(), row);
    EXPECT_EQ(zone->Table().FieldByName("Country").AsString(), "14");
}

TEST_F(TrackerFrame, WithoutATableNothingIsTrackedOrMerged)
{
    // InitTracker without opening a file leaves the frame without a table. Look-ups answer
    // tsNotTracked, merges uqNoTable, and AddEntity, ResetTracker and UpdateFromLog all fail, the
    // first two with a message naming the tracker.
    auto zone = MakeTrackerFrame(tiZone);
    zone->InitTracker(tiZone, "Zone");
    EXPECT_FALSE(zone->IsOpen());
    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kCw, 0), tsNotTracked);
    EXPECT_EQ(zone->UpdateQso("14", {}, k20m, kCw, 'W', 1), TTrackerFrame::uqNoTable);
    zone->AddEntity("14");
    EXPECT_EQ(script.LastText(), "No Zone Table open");
    EXPECT_FALSE(zone->ResetTracker());
    EXPECT_EQ(script.LastText(), "Zone Tracker: No tracker file open");
    QStringList errors;
    TTrackerLogLists lists;
    AddQso(lists, "14", "20", "CW", "W");
    EXPECT_FALSE(zone->UpdateFromLog(errors, &lists));
}

// AddQso takes key, band text, mode text and letter. Only the unknown zone 99 is reported. The
// empty key, the mode in no class and the SWL band are dropped without an error line.
TEST_F(TrackerFrame, RebuildMergesTheLogsListsAndListsMissingEntities)
{
    auto zone = NewTracker(tiZone, "Zone");
    TTrackerLogLists lists;
    AddQso(lists, "14", "20", "CW", "W");
    AddQso(lists, "14", "20", "CW", "C");
    AddQso(lists, "14", "20", "CW", "W");     // never lowers the C
    AddQso(lists, "99", "20", "CW", "W");     // no such zone
    AddQso(lists, "", "20", "CW", "W");       // no key, no line
    AddQso(lists, "5", "144", "FM", "L");
    AddQso(lists, "6", "10001", "PSK31", "B");  // the satellite band number
    AddQso(lists, "7", "20", "FSK441", "W");  // a mode no class holds: not tracked, no error
    AddQso(lists, "8", "10007", "CW", "W");   // SWL has no column
    QStringList errors;
    // With a lists pointer, UpdateFromLog merges those lists instead of asking the log reader. It
    // still returns true when a key fails, and names that key in errors.
    EXPECT_TRUE(zone->UpdateFromLog(errors, &lists));
    EXPECT_EQ(errors, QStringList{"Zone not found: 99"});
    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kCw, 0), tsConfirmedQsl);
    // FM is an SSB-class mode, so zone 5's L lands in SSB144. The VHF look-up takes the best
    // class, so CW on 2 m also reads confirmed by LoTW.
    EXPECT_EQ(zone->GetStatus("5", {}, k2m, kCw, 0), tsConfirmedLotw);
    EXPECT_EQ(LetterIn(*zone, "5", "SSB144"), QChar('L'));
    EXPECT_EQ(LetterIn(*zone, "6", "DIGSAT"), QChar('B'));
    // Zone 7's FSK441 QSO touched no field, so CW20 keeps its 'N'.
    EXPECT_EQ(LetterIn(*zone, "7", "CW20"), QChar('N'));
    // Written to the file.
    auto again = Reopen(*zone);
    EXPECT_EQ(LetterIn(*again, "14", "CW20"), QChar('C'));
    EXPECT_EQ(LetterIn(*again, "6", "DIGSAT"), QChar('B'));
}

TEST_F(TrackerFrame, RebuildReadsTheLogThroughItsReader)
{
    auto zone = NewTracker(tiZone, "Zone");
    int asked = -1;
    // Without lists, UpdateFromLog calls the installed reader with the tracker kind and merges
    // whatever the reader adds. Band text "40" is then looked up here as band 6.
    zone->SetLogReader([&](int kind, TTrackerLogLists& lists) {
        asked = kind;
        AddQso(lists, "33", "40", "SSB", "W");
        return true;
    });
    QStringList errors;
    EXPECT_TRUE(zone->UpdateFromLog(errors));
    EXPECT_EQ(asked, tiZone);
    EXPECT_EQ(zone->GetStatus("33", {}, 6, kSsb, 0), tsWorked);
    // A reader that returns false makes the whole rebuild fail.
    zone->SetLogReader([](int, TTrackerLogLists&) { return false; });
    EXPECT_FALSE(zone->UpdateFromLog(errors));
}

TEST_F(TrackerFrame, ACancelledRebuildKeepsWhatItMergedAndSaysWhatItLeft)
{
    auto zone = NewTracker(tiZone, "Zone");
    THookedProgress hooked;
    // The hooked progress cancels after two steps. The rebuild returns false, and its message
    // counts the QSOs done against the total. Zones 1 and 2, merged before the cancel, survive a
    // reopen; zone 3 was never merged.
    hooked.cancelAfter = 2;
    zone->SetProgressFactory(&hooked);
    TTrackerLogLists lists;
    for (const char* key : {"1", "2", "3", "4"})
        AddQso(lists, key, "20", "CW", "W");
    QStringList errors;
    EXPECT_FALSE(zone->UpdateFromLog(errors, &lists));
    EXPECT_TRUE(script.LastText().contains("after 2 of 4 QSOs")) << script.LastText().toStdString();
    auto again = Reopen(*zone);
    EXPECT_EQ(again->GetStatus("1", {}, k20m, kCw, 0), tsWorked);
    EXPECT_EQ(again->GetStatus("2", {}, k20m, kCw, 0), tsWorked);
    EXPECT_EQ(again->GetStatus("3", {}, k20m, kCw, 0), tsNeeded);
}

TEST_F(TrackerFrame, ALookUpDuringARebuildLeavesItsControlsHeld)
{
    auto zone = NewTracker(tiZone, "Zone");
    THookedProgress hooked;
    int heldDuringSpot = 0;
    // What the spot pipeline does around every look-up while the progress window lets events through.
    hooked.onStep = [&] {
        zone->SetControlsEnabled(false);
        zone->GetStatus("14", {}, k20m, kCw, 0);
        zone->SetControlsEnabled(true);
        heldDuringSpot += zone->Table().ControlsDisabled() ? 1 : 0;
    };
    zone->SetProgressFactory(&hooked);
    TTrackerLogLists lists;
    AddQso(lists, "14", "20", "CW", "W");
    AddQso(lists, "15", "20", "CW", "W");
    QStringList errors;
    ASSERT_TRUE(zone->UpdateFromLog(errors, &lists));
    EXPECT_EQ(heldDuringSpot, 2);
    EXPECT_FALSE(zone->Table().ControlsDisabled());
    // Outside a long operation every level goes.
    zone->SetControlsEnabled(false);
    zone->SetControlsEnabled(false);
    zone->SetControlsEnabled(true);
    EXPECT_FALSE(zone->Table().ControlsDisabled());
}

TEST_F(TrackerFrame, WpxRebuildAddsEachNewPrefixAndFindsALongKeyAgain)
{
    // A Wpx table starts empty, and the rebuild adds a row for each new prefix: K1, DL2 and the
    // 45-character key make three. The long key is stored cut to the key field's 40 characters.
    // Its second QSO and the later UpdateQso must find that cut row instead of adding another.
    auto wpx = NewTracker(tiWpx, "Wpx");
    EXPECT_EQ(wpx->Table().RecordCount(), 0);
    const QString longKey = QString(45, 'X');
    TTrackerLogLists lists;
    AddQso(lists, "K1", "20", "CW", "W");
    AddQso(lists, "DL2", "20", "SSB", "C");
    AddQso(lists, "K1", "40", "CW", "W");
    AddQso(lists, longKey, "20", "CW", "W");
    AddQso(lists, longKey, "20", "CW", "C");
    QStringList errors;
    EXPECT_TRUE(wpx->UpdateFromLog(errors, &lists));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(wpx->Table().RecordCount(), 3);
    EXPECT_EQ(wpx->GetStatus("K1", {}, 6, kCw, 0), tsWorked);
    EXPECT_EQ(wpx->GetStatus("K1", {}, k20m, kSsb, 0), tsNeeded);  // added with every field needed
    EXPECT_EQ(wpx->GetStatus("DL2", {}, k20m, kSsb, 0), tsConfirmedQsl);
    EXPECT_EQ(wpx->GetStatus(longKey, {}, k20m, kCw, 0), tsConfirmedQsl);
    // The logbook's save of one more QSO with that key: found, no second row, no key violation.
    EXPECT_EQ(wpx->UpdateQso(longKey, {}, k20m, kSsb, 'W', TTrackerFrame::flAddMissing), TTrackerFrame::uqMerged);
    EXPECT_EQ(wpx->UpdateQso("VK9", {}, k20m, kSsb, 'W', TTrackerFrame::flAddMissing), TTrackerFrame::uqMerged);
    EXPECT_EQ(wpx->Table().RecordCount(), 4);
    EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
    auto again = Reopen(*wpx);
    EXPECT_EQ(again->GetStatus(longKey, {}, k20m, kSsb, 0), tsWorked);
    EXPECT_EQ(again->GetStatus("VK9", {}, k20m, kSsb, 0), tsWorked);
    // A reset empties it again.
    EXPECT_TRUE(again->ResetTracker());
    EXPECT_EQ(again->Table().RecordCount(), 0);
}

TEST_F(TrackerFrame, ARebuildChangesOnlyTheStatusesItMerged)
{
    auto zone = NewTracker(tiZone, "Zone");
    // Another program left texts no letter shows in two fields of zone 14, and nulled one of zone 15.
    zone->CloseTracker();
    const QString path = TrackerPath("Zone");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ResolveInProgramDir(path)).constData(), &db), SQLITE_OK);
    // Zone 14 gets a text that is no status letter and an empty text, and zone 15 a null, all in
    // fields that no QSO below touches.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE data SET CW40 = 'é', SSB40 = '' WHERE Country = '14';"
                           "UPDATE data SET CW40 = NULL WHERE Country = '15'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    zone->OpenTrackerFile(path);
    TTrackerLogLists lists;
    AddQso(lists, "14", "20", "CW", "W");
    AddQso(lists, "15", "20", "CW", "C");
    QStringList errors;
    ASSERT_TRUE(zone->UpdateFromLog(errors, &lists));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // A separate TTable reads the file directly, so the checks see stored texts and nulls rather
    // than the frame's letters.
    TTable file;
    file.SetTableName(path);
    file.Open();
    const struct {
        const char* zone;
        const char* field;
        const char* text;  // nullptr: null
    } expected[] = {
        {"14", "CW20", "W"}, {"14", "CW40", "é"}, {"14", "SSB40", ""}, {"14", "DIG40", "N"},
        {"15", "CW20", "C"}, {"15", "CW40", nullptr}, {"15", "SSB40", "N"}, {"16", "CW20", "N"},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(file.Locate("Country", QString::fromLatin1(e.zone)));
        const TField& f = file.FieldByName(e.field);
        EXPECT_EQ(f.IsNull(), e.text == nullptr) << e.zone << " " << e.field;
        if (e.text) {
            EXPECT_EQ(f.AsString(), QString::fromUtf8(e.text)) << e.zone << " " << e.field;
        }
    }
}

TEST_F(TrackerFrame, ManualEntryStepsTheLetterOfTheCurrentRow)
{
    auto zone = NewTracker(tiZone, "Zone");
    ASSERT_TRUE(zone->LocateEntity("5", {}, 0));
    // Field number from the report column of 20 m and the CW class.
    const int field = StatusFieldNumber(BandColumnOfBand(k20m), TrackerClassCw);
    QString seen;
    // Each press steps the current row's CW20 letter N→W→L→C→B→N. Five presses from N give
    // "WLCBN", a sixth gives W again, and the reopen shows it was written.
    for (int i = 0; i < 5; ++i) {
        zone->ManualEntry(field);
        seen += zone->Table().FieldByName("CW20").AsString();
    }
    EXPECT_EQ(seen, "WLCBN");
    zone->ManualEntry(field);
    EXPECT_EQ(Reopen(*zone)->GetStatus("5", {}, k20m, kCw, 0), tsWorked);
}

TEST_F(TrackerFrame, ResetRefillsEveryEntityNeeded)
{
    auto zone = NewTracker(tiZone, "Zone");
    // After a B on zone 14, the reset must refill all 40 zones as needed, both in memory and in
    // the file.
    zone->UpdateQso("14", {}, k20m, kCw, 'B', 1);
    ASSERT_TRUE(zone->ResetTracker());
    EXPECT_EQ(zone->Table().RecordCount(), 40);
    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kCw, 0), tsNeeded);
    EXPECT_EQ(Reopen(*zone)->GetStatus("14", {}, k20m, kCw, 0), tsNeeded);
}

TEST_F(TrackerFrame, AResetKilledHalfWayLeavesTheTableAsItWas)
{
    auto zone = NewTracker(tiZone, "Zone");
    zone->UpdateQso("14", {}, k20m, kCw, 'B', 1);
    const QString file = zone->TableName();
    // The parent's frame is released before forking, so the child does not inherit an open
    // tracker.
    zone.reset();
    // Each child opens the file, resets it, and exits with 0 from inside the progress callback
    // after killAt refill steps, skipping destructors. The parent expects the old 40 rows and zone
    // 14's B. So the reset's delete and refill may reach the file only all at once.
    for (int killAt : {1, 20, 40}) {
        SCOPED_TRACE(killAt);
        const pid_t pid = fork();
        if (pid == 0) {
            // The child resets the tracker and dies (as a SIGKILL would: no destructor runs) after that
            // many rows of the refill.
            THookedProgress dying;
            dying.onStep = [&] {
                if (dying.steps == killAt)
                    _exit(0);
            };
            auto frame = MakeTrackerFrame(tiZone);
            frame->InitTracker(tiZone, "Zone");
            frame->SetProgressFactory(&dying);
            frame->OpenTrackerFile(file);
            frame->ResetTracker();
            // Exit code 1 marks a reset that finished without reaching killAt. The parent requires
            // 0.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        auto after = MakeTrackerFrame(tiZone);
        after->InitTracker(tiZone, "Zone");
        after->OpenTrackerFile(file);
        ASSERT_TRUE(after->IsOpen());
        EXPECT_EQ(after->Table().RecordCount(), 40);
        EXPECT_EQ(after->GetStatus("14", {}, k20m, kCw, 0), tsConfirmedBoth);
    }
}

TEST_F(TrackerFrame, ARowThatCannotBeWrittenIsAFailure)
{
    auto zone = NewTracker(tiZone, "Zone");
    // Another program takes two rows away behind the tracker's back.
    {
        // A second TTable deletes zones 14 and 15 from the file. The rebuild then fails for 15
        // with an "Error writing 15" line, still merges 16, and returns true. Afterwards 15 is not
        // tracked, so the frame's entity list was reread from the file.
        TTable other;
        other.SetTableName(zone->TableName());
        other.Open();
        for (const char* key : {"14", "15"}) {
            ASSERT_TRUE(other.Locate("Country", QString::fromLatin1(key)));
            other.Delete();
        }
    }
    // The logbook's merge of one QSO no longer finds the row.
    EXPECT_EQ(zone->UpdateQso("14", {}, k20m, kCw, 'W', 1), TTrackerFrame::uqNotMerged);

    TTrackerLogLists lists;
    AddQso(lists, "15", "20", "CW", "W");
    AddQso(lists, "16", "20", "CW", "W");
    QStringList errors;
    EXPECT_TRUE(zone->UpdateFromLog(errors, &lists));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Error writing 15")) << errors[0].toStdString();
    EXPECT_EQ(zone->GetStatus("15", {}, k20m, kCw, 0), tsNotTracked);  // memory follows the file again
    EXPECT_EQ(Reopen(*zone)->GetStatus("16", {}, k20m, kCw, 0), tsWorked);
}

TEST_F(TrackerFrame, CreatingOverAnExistingFileAsksFirst)
{
    auto zone = NewTracker(tiZone, "Zone");
    zone->UpdateQso("14", {}, k20m, kCw, 'W', 1);
    // files.Answer sets the path the next file dialog returns, and script.Answer the reply to the
    // next question. No keeps the old file with its W; Yes recreates it with every zone needed.
    files.Answer(TrackerPath("Zone"));
    script.Answer(mrNo);
    EXPECT_FALSE(zone->NewTrackerFile("Test"));
    EXPECT_EQ(script.LastText(), "File " + TrackerPath("Zone") + " already exists. OVERWRITE?");
    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kCw, 0), tsWorked);
    files.Answer(TrackerPath("Zone"));
    script.Answer(mrYes);
    EXPECT_TRUE(zone->NewTrackerFile("Test"));
    EXPECT_EQ(zone->GetStatus("14", {}, k20m, kCw, 0), tsNeeded);
    // A cancelled dialog makes NewTrackerFile fail.
    files.Answer(std::nullopt);
    EXPECT_FALSE(zone->NewTrackerFile("Other"));
}

TEST_F(TrackerFrame, OpeningNamesTheFileAndForeignTablesAreRefused)
{
    auto zone = NewTracker(tiZone, "Zone");
    const QString path = zone->TableName();
    zone->CloseTracker();
    EXPECT_FALSE(zone->IsOpen());
    // "None" and a missing path leave the tracker closed without any message. Only a file of
    // another layout shows an error naming it.
    zone->OpenTrackerFile("None");
    EXPECT_FALSE(zone->IsOpen());
    zone->OpenTrackerFile(Folders.TrackersDir + "/Missing.db");
    EXPECT_FALSE(zone->IsOpen());
    EXPECT_EQ(script.Count(), 0);
    zone->OpenTrackerFile(path);
    EXPECT_TRUE(zone->IsOpen());
    EXPECT_EQ(zone->Table().RecordCount(), 40);
    // A table of another layout is no tracker.
    const QString foreign = Folders.TrackersDir + "/Zone6_Foreign.db";
    {
        TTable table;
        table.SetTableName(foreign);
        // A key field like a tracker's but no status fields, so the layout check refuses it.
        table.SetFieldDefs({{"Country", ftString, 40}, {"Call", ftString, 10}});
        table.CreateTable();
    }
    zone->OpenTrackerFile(foreign);
    EXPECT_FALSE(zone->IsOpen());
    EXPECT_TRUE(script.LastText().startsWith("Error opening " + foreign)) << script.LastText().toStdString();
}

}  // namespace
}  // namespace vexta::test
