// The contest facade: nothing reaches a contest window while none is active, the module's window is
// known alive only while it is open, it is freed deferred, the selection refuses invalid defaults and
// starts the chosen line's module, and the window reopens with its layout.
#include "tests/contest/ContestWindowSupport.h"

#include "contest/Contest.h"
#include "contest/ContestDefaults.h"
#include "contest/PickContest.h"
#include "core/CommandCodes.h"
#include "core/SuppliedData.h"

#include <QGroupBox>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

namespace vexta::test {
namespace {

// Exercises TContest, the facade between the rest of the program and the contest module window.
// Commands, power readings and digital text reach that window only while a contest is active and
// its window is open. StartContest checks the saved defaults, shows Select Contest and builds the
// chosen module; a closed window is no longer addressed, and FreeContest deletes it through
// deferred deletion. The fixture builds the facade on the station fixture's Links and clears the
// global ContestActive at both ends. TGetModeYear is also tested: it builds a contest log file
// name from a prefix, the modes a contest names its logs with, and a year or month.
class ContestFacade : public TContestStationFixture {
protected:
    std::unique_ptr<TContest> contest;

    void SetUp() override
    {
        TContestStationFixture::SetUp();
        ASSERT_TRUE(InstallSuppliedFile("Section.lst"));
        contest = std::make_unique<TContest>(Links());
        ContestActive = false;
    }
    void TearDown() override
    {
        // The facade goes before the base teardown, since it was built on the base fixture's
        // links.
        contest.reset();
        ContestActive = false;
        TContestStationFixture::TearDown();
    }
    void ValidDefaults()
    {
        // Loading first keeps the other saved keys; this object uses the program's own country
        // lookup, so the full German name must resolve.
        TContestDefaults defaults;
        defaults.Load();
        defaults.Call = "DL1XX";
        defaults.Station = "DL1XX";
        defaults.CqZone = "14";
        defaults.ItuZone = "28";
        ASSERT_TRUE(defaults.SetCountry("Fed. Rep. of Germany"));
        ASSERT_TRUE(defaults.Save());
    }
    // Answers the Select Contest dialog when it shows: it comes with its first line chosen, also after
    // another contest ran.
    void ChooseLine(int index)
    {
        // A zero-delay timer fires once the modal dialog's loop is running. An ASSERT inside it
        // returns only from the lambda.
        QTimer::singleShot(0, [index] {
            auto* pick = qobject_cast<TPickContest*>(QApplication::activeModalWidget());
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->Selection()->currentText(), "7QP");
            pick->Selection()->setCurrentIndex(index);
            pick->accept();
        });
    }
};

TEST_F(ContestFacade, NothingReachesAWindowWhileNoContestIsActive)
{
    TCommandAction action{cmd::contest::CqMode};
    contest->ExecuteAction(action);
    contest->ShowPowerBar(100, 50);
    contest->ForwardDigitalText("K1ABC");
    EXPECT_FALSE(contest->IsWindowAlive());
    EXPECT_FALSE(contest->IsContestActive());
    EXPECT_EQ(contest->GetContestMode(), 0);
    EXPECT_EQ(contest->ModuleWindow(), nullptr);
}

TEST_F(ContestFacade, InvalidDefaultsStartNoContest)
{
    // The fixture leaves no valid defaults saved, so the start is refused before any dialog shows.
    contest->StartContest();
    EXPECT_EQ(messages.LastText(), "You must configure the Contest Defaults before starting a contest");
    EXPECT_FALSE(contest->IsContestActive());
    EXPECT_EQ(contest->Module(), nullptr);
}

TEST_F(ContestFacade, TheChosenContestStartsAndAClosedWindowIsDroppedThenFreed)
{
    ValidDefaults();
    ChooseLine(11);
    contest->StartContest();
    ASSERT_TRUE(contest->IsContestActive()) << messages.LastText().toStdString();
    TContestForm* form = contest->Module();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Identity().ContestName, "CQ WPX");
    EXPECT_EQ(form->windowTitle(), "CQ WPX - No Log Open <Ctrl-O>");
    // The title follows the log: "No Log Open" before it, the log's mode name after.
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWPX_SSB_2024_C8.db")));
    EXPECT_EQ(form->windowTitle(), "CQ WPX - Phone <Ctrl-O>");
    // This size is expected back when the window reopens.
    form->resize(1180, 700);

    // Commands reach the window while it is active.
    TCommandAction cq{cmd::contest::CqMode};
    contest->ExecuteAction(cq);
    EXPECT_EQ(form->ActiveEntry()->OpMode(), TEntryFrame::omCq);
    TCommandAction fromPanel{cmd::ShowContest};
    // A control-panel code passed into ExecuteAction is not sent back to the panel, so panelCodes
    // stays empty.
    contest->ExecuteAction(fromPanel);
    EXPECT_TRUE(panelCodes.empty()) << "a control-panel code of the broadcast does not go back to it";
    contest->ShowPowerBar(200, 120);
    EXPECT_EQ(form->PowerGauge()->value(), 120);

    QPointer<TContestForm> guard(form);
    // Closing makes the window not alive and clears ContestActive at once, so the power reading
    // after it never reaches the gauge.
    form->close();
    EXPECT_FALSE(contest->IsWindowAlive()) << "a closed window is never addressed";
    EXPECT_FALSE(ContestActive);
    contest->ShowPowerBar(200, 10);
    EXPECT_EQ(form->PowerGauge()->value(), 120);
    // FreeContest only schedules the delete; the object lives until deferred-delete events are
    // dispatched.
    contest->FreeContest();
    EXPECT_TRUE(guard) << "freed deferred, never inside its own handlers";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);

    // The window reopens with its layout and its log.
    ChooseLine(11);
    // Reopening the same contest restores the saved 1180 by 700 size and opens the log again.
    contest->StartContest();
    ASSERT_TRUE(contest->IsContestActive());
    EXPECT_EQ(contest->Module()->size(), QSize(1180, 700));
    EXPECT_TRUE(contest->Module()->IsLogOpen());
}

TEST_F(ContestFacade, LinesFollowTheirRadioAndDigitalTextWaitsForRtty)
{
    radio.radio1.Connected = true;
    radio.radio1.Band = bc40m;
    radio.radio1.Mode = mdUSB;
    radio.radio1.FreqHz = "7055000";
    radio.radio1.FreqKHz = "7055";
    radio.radio1.DisplayFreq = "7055.0";
    // StartModule(9) builds the module directly, without the Select Contest dialog.
    TContestForm* form = contest->StartModule(9);
    ASSERT_TRUE(contest->IsContestActive());
    EXPECT_EQ(form->Identity().ContestName, "CQ Worldwide");
    TEntryFrame* line1 = form->EntryLine(1);
    EXPECT_EQ(line1->BandSourceBox()->currentText(), "Radio 1") << "radio 1 is connected";
    EXPECT_EQ(form->EntryLine(2)->BandSourceBox()->currentText(), "Manual");
    contest->UpdateFromRadio(1);
    EXPECT_EQ(line1->BandBox()->currentText(), "40");
    // USB from the radio shows as SSB, and the contest mode becomes mdSSB.
    EXPECT_EQ(line1->ModeBox()->currentText(), "SSB");
    EXPECT_EQ(line1->Frequency(), "7055.0");
    EXPECT_EQ(contest->GetContestMode(), mdSSB);
    // Digital text is dropped while the mode is SSB, leaving the call box empty.
    contest->ForwardDigitalText("K1ABC");
    EXPECT_TRUE(line1->CallBox()->text().isEmpty());
}

TEST_F(ContestFacade, CancelInSelectContestChangesNothing)
{
    ValidDefaults();
    // Rejecting the selection returns before any module is built.
    QTimer::singleShot(0, [] {
        if (auto* pick = qobject_cast<TPickContest*>(QApplication::activeModalWidget()))
            pick->reject();
    });
    contest->StartContest();
    EXPECT_FALSE(contest->IsContestActive());
    EXPECT_EQ(contest->Module(), nullptr);
}

TEST(CreateContestDatabase, TheNameFollowsTheChoices)
{
    ScriptedMessages messages;
    TGetModeYear dialog;
    TModeSet modes;
    modes.set(1);
    modes.set(2);
    // With modes 1 and 2 the month is hidden and the lowest mode, CW, is checked, giving prefix,
    // mode, year and the _C8.db suffix.
    dialog.SetChoices(modes);
    EXPECT_TRUE(dialog.Month()->isHidden());
    EXPECT_TRUE(dialog.ModeButton(1)->isChecked());
    dialog.Year()->setText("2004");
    QString error;
    EXPECT_EQ(dialog.BuildName("CQWW_", modes, error), "CQWW_CW_2004_C8.db");
    // A two-digit year makes no name and sets an error.
    dialog.Year()->setText("04");
    EXPECT_TRUE(dialog.BuildName("CQWW_", modes, error).isEmpty());
    EXPECT_EQ(error, "Year must be 4 digits (0-9)");
    // Mode 15 shows the month box; with no month chosen the name fails.
    modes.set(15);
    dialog.SetChoices(modes);
    EXPECT_FALSE(dialog.Month()->isHidden());
    dialog.BuildName("NAQP_", modes, error);
    EXPECT_EQ(error, "No month selected");
    // With a month, the name takes the current year rather than the "04" still in the box.
    dialog.Month()->setCurrentIndex(0);
    EXPECT_EQ(dialog.BuildName("NAQP_", modes, error), QString("NAQP_CW_Jan_%1_C8.db").arg(QDate::currentDate().year()));
    TModeSet none;
    // A set holding only mode 0 puts no mode part in the name.
    none.set(0);
    dialog.Year()->setText("2024");
    EXPECT_EQ(dialog.BuildName("FD_", none, error), "FD_2024_C8.db");
}

TEST(CreateContestDatabase, OnlyTheModesOfTheLogNameAreOffered)
{
    ScriptedMessages messages;
    struct TCase {
        std::vector<int> modes;
        bool cw, ssb, rtty;
        int chosen;  // 0: no Mode group
    };
    // Bits 1 to 3 show the CW, SSB and RTTY buttons, the lowest shown one is checked, and bit 0
    // hides the Mode group.
    const TCase cases[] = {
        {{1, 2}, true, true, false, 1},     // JIDX, CQ WPX
        {{1, 2, 3}, true, true, true, 1},   // CQ WW
        {{2, 3}, false, true, true, 2},
        {{0}, false, false, false, 0},       // no mode in the log name
        {{0, 15}, false, false, false, 0},
    };
    TGetModeYear dialog;
    for (const TCase& c : cases) {
        TModeSet modes;
        for (int m : c.modes)
            modes.set(size_t(m));
        dialog.SetChoices(modes);
        SCOPED_TRACE(c.modes.front());
        EXPECT_EQ(!dialog.ModeButton(1)->isHidden(), c.cw);
        EXPECT_EQ(!dialog.ModeButton(2)->isHidden(), c.ssb);
        EXPECT_EQ(!dialog.ModeButton(3)->isHidden(), c.rtty);
        EXPECT_EQ(!dialog.ModeBox()->isHidden(), c.chosen != 0);
        if (c.chosen != 0) {
            EXPECT_TRUE(dialog.ModeButton(c.chosen)->isChecked());
        }
    }
    // A mode the contest does not name its logs with makes no name.
    TModeSet jidx;
    jidx.set(1);
    jidx.set(2);
    dialog.SetChoices(jidx);
    // RTTY is not among the JIDX modes, so checking its hidden button makes no name and reports no
    // mode selected.
    dialog.ModeButton(3)->setChecked(true);
    QString error;
    EXPECT_TRUE(dialog.BuildName("JIDX_", jidx, error).isEmpty());
    EXPECT_EQ(error, "No mode selected");
}

}  // namespace
}  // namespace vexta::test
