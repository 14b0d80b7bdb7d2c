// The contest window driven with keys offscreen: frequency and heading entry, the manual, CQ and S&P
// Enter sequences with what the keyer receives, the serial number, dupes and prefill, a failed save,
// voiding and editing with their recount, the real-time backup, the score grid and the caption.
#include "tests/contest/ContestWindowSupport.h"

#include "contest/CallListModel.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestQsoText.h"
#include "contest/MultStatusFrame.h"
#include "contest/PartialFrame.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "platform/FileDialogs.h"
#include "platform/TableModel.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace vexta::test {
namespace {

using ContestWindow = TContestWindowFixture;

TEST_F(ContestWindow, ANumberInTheCallBoxTunesTheRadioOrTurnsTheRotor)
{
    Type("14025");
    EXPECT_EQ(form->EnterButton()->text(), "Freq");
    Type(" ");
    EXPECT_EQ(radio.tuned, QStringList{"14025"});
    EXPECT_TRUE(Line().CallBox()->text().isEmpty());
    EXPECT_EQ(Focus(), Line().CallBox());
    Type("270");
    EXPECT_EQ(form->EnterButton()->text(), "Rotor");
    Key(Qt::Key_Return);
    EXPECT_EQ(rotor.pointed, (QStringList{"14025@8", "270@8"}));
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 0);
    EXPECT_EQ(messages.Count(), 0);
}

// The real-time backup, the serial number, the saved row, the score grid and the stored serial
// after reopening are all checked around one manual QSO; manual operation is expected to send
// nothing to the keyer.
TEST_F(ContestWindow, ManualQsoIsSavedWithSerialScoreAndRealTimeBackup)
{
    // Ticking real-time backup without a backup file asks for one.
    ScriptedFileDialogs dialogs;
    // The answer is queued before the action is triggered, so the file dialog the RealTimeBackup
    // action opens gets this path; the same path is read back further down to check that the
    // backup was written.
    dialogs.Answer(QDir(Folders.ContestBackupsDir).filePath("CQWPX_CW_2024_C8.CBU"));
    form->Action(cmd::contest::RealTimeBackup)->trigger();
    // A fresh log shows serial 1. It becomes 2 once the QSO is booked, which is checked after the
    // save.
    EXPECT_EQ(form->SerialLabel()->text(), "1");
    LogQso("DL1ABC", "12");
    // ASSERT stops the test if nothing was booked. The last message is streamed so that a refused
    // save explains itself instead of failing on the row reads below.
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1) << messages.LastText().toStdString();
    const TContestData d = Row(1);
    EXPECT_EQ(d.Call, "DL1ABC");
    EXPECT_EQ(d.Band, bc20m);
    EXPECT_EQ(d.Mode, mdCW);
    EXPECT_EQ(d.Sent, "599");
    EXPECT_EQ(d.Rcvd, "599");
    EXPECT_EQ(d.Field1, "12");
    // The first QSO gets serial 1 and one point. Its multiplier "DL" is new, because nothing was
    // booked on 20 m CW before it.
    EXPECT_EQ(d.Qso, 1);
    EXPECT_EQ(d.Points, 1);
    EXPECT_EQ(d.Multiplier1, "DL");
    EXPECT_EQ(d.Country, "Fed. Rep. of Germany");
    EXPECT_TRUE(d.NewMult);
    // Only the "1-" start of the sync key is checked; the rest of it is left unpinned here.
    EXPECT_TRUE(d.Sync.startsWith("1-"));
    EXPECT_EQ(form->SerialLabel()->text(), "2");
    EXPECT_TRUE(keyer.sent.isEmpty()) << "manual operation sends nothing";
    EXPECT_TRUE(Line().CallBox()->text().isEmpty());
    EXPECT_EQ(Focus(), Line().CallBox());
    // Once it is saved, the multiplier counts as worked for this band and mode, so a second DL on
    // 20 m CW would not be new.
    EXPECT_FALSE(form->Mults().IsNewMult("DL", bc20m, mdCW));

    // The score grid: the band rows and Total, QSOs, Mults and Pnts.
    QTableWidget* grid = form->ScoreGrid();
    // Seven rows, with the 20 m band at row index 3 and the last row (index 6) as Total. The
    // columns are QSOs, Mults and Pnts. One QSO with one multiplier puts 1 in the 20 m QSO and
    // Mults cells and 1 in the total points.
    ASSERT_EQ(grid->rowCount(), 7);
    EXPECT_EQ(grid->verticalHeaderItem(3)->text(), "20");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Pnts");
    EXPECT_EQ(grid->item(3, 0)->text(), "1");
    EXPECT_EQ(grid->item(3, 1)->text(), "1");
    EXPECT_EQ(grid->item(6, 2)->text(), "1");
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 1");

    // The backup must exist at the path given to the dialog. A failure shows both the last message
    // and the path that was tried.
    QFile backup(QDir(Folders.ContestBackupsDir).filePath("CQWPX_CW_2024_C8.CBU"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly)) << messages.LastText().toStdString() << " " << backup.fileName().toStdString();
    const QByteArray text = backup.readAll();
    EXPECT_TRUE(text.contains("DL1ABC")) << text.toStdString();
    // Only the last record's line ending is checked: the file must end in CR LF.
    EXPECT_TRUE(text.endsWith("\r\n"));

    // The number goes on from the stored serial after the window reopens.
    form->close();
    // Open(false) rebuilds the window on the stored settings. The serial label must go on at 2
    // rather than restart at 1, which shows the number is read back with the log.
    Open(false);
    EXPECT_TRUE(form->IsLogOpen()) << "the last log opens again";
    EXPECT_EQ(form->SerialLabel()->text(), "2");
}

// The full CQ cycle: empty Enter calls CQ, Enter after a call sends the call, report and serial,
// and Enter with the exchange filled saves and sends the thanks.
TEST_F(ContestWindow, CqOperationSendsCqExchangeAndThanks)
{
    form->ExecuteAction(cmd::contest::CqMode);
    EXPECT_EQ(Line().OpModeLabel()->text(), "CQ");
    Key(Qt::Key_Return);
    EXPECT_EQ(keyer.sent, QStringList{"CQ TEST DL1XX"}) << "Enter in the empty call box calls CQ";
    Type("K1ABC");
    Key(Qt::Key_Return);
    // The exchange message is the call, "5NN" and serial 1. The focus then moves to the sent
    // report, so the next keys go to the exchange and not to the call.
    EXPECT_EQ(keyer.sent.value(1), "K1ABC 5NN 1");
    EXPECT_EQ(Focus(), Line().SentBox()) << "Enter left the call box";
    EXPECT_EQ(Line().CountryBox()->text(), "United States");
    // Two spaces step from the sent box to the box of the received number. The "5" typed there is
    // saved as Field1 in the row checked below.
    Type(" ");
    Type(" ");
    Type("5");
    Key(Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1) << messages.LastText().toStdString();
    EXPECT_EQ(keyer.sent.value(2), "TU DL1XX");
    // Exactly three messages are sent, CQ, exchange and thanks, and the thanks comes only after
    // the row is written.
    EXPECT_EQ(keyer.sent.size(), 3);
    EXPECT_EQ(Row(1).Field1, "5");
    EXPECT_EQ(Line().OpMode(), TEntryFrame::omCq) << "the line stays in CQ operation";

    // CQ chosen again goes on in S&P (manual while S&P is not enabled).
    form->ExecuteAction(cmd::contest::CqMode);
    EXPECT_EQ(Line().OpMode(), TEntryFrame::omManual);
}

// In S&P, Enter on a call sends only the own call. Space marks the call as left. The first Enter
// after the exchange sends "TU" with the exchange but does not save, and the second Enter saves
// without a further message.
TEST_F(ContestWindow, SearchAndPounceSendsCallThenThanksAndExchangeThenSaves)
{
    form->Action(cmd::contest::EnableSearchAndPounce)->setChecked(true);
    form->ExecuteAction(cmd::contest::SearchAndPounceMode);
    EXPECT_EQ(Line().OpModeLabel()->text(), "S&P");
    Type("JA1XYZ");
    Key(Qt::Key_Return);
    // The own call alone is sent, and the focus stays in the call box so the exchange can still be
    // edited.
    EXPECT_EQ(keyer.sent, QStringList{"DL1XX"});
    EXPECT_EQ(Focus(), Line().CallBox());
    Type(" ");
    EXPECT_TRUE(Line().CallLeftInSp());
    Type(" ");
    Type(" ");
    Type("33");
    Key(Qt::Key_Return);
    // "TU" runs straight into the call with no blank between them, and the serial is still 1
    // because nothing has been saved yet.
    EXPECT_EQ(keyer.sent.value(1), "TUJA1XYZ 5NN 1") << "TU joined to the exchange message";
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 0);
    Key(Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1) << messages.LastText().toStdString();
    EXPECT_EQ(keyer.sent.size(), 2) << "no TU message after an S&P QSO";

    // A dupe gets no call message.
    Type("JA1XYZ");
    // Typing a call that was already booked on this band shows the dupe at once. The Enter that
    // follows adds nothing to the keyer, so the count stays at 2.
    EXPECT_TRUE(Line().IsDupeShown());
    Key(Qt::Key_Return);
    EXPECT_EQ(keyer.sent.size(), 2);
}

// Dupe and prefill colouring: a repeat on the same band turns the call box red on white and moves
// the grid to the earlier QSO; the same call on another band turns it cyan and prefills the
// number.
TEST_F(ContestWindow, DupeTurnsRedAndMovesTheGridWhilePrefillTurnsAqua)
{
    Insert("K1ABC", QTime(10, 0));
    Insert("W2XYZ", QTime(11, 0), "K");
    // The grid starts on the last row, so the move to row 0 below can only come from the dupe
    // lookup.
    form->LogFrame().LastQso();
    Type("K1ABC");
    EXPECT_TRUE(Line().IsDupeShown());
    EXPECT_EQ(Line().CallBox()->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(Line().CallBox()->palette().color(QPalette::Text), QColor(Qt::white));
    // K1ABC was inserted at 10:00, before W2XYZ at 11:00, so row 0 is the earlier contact the grid
    // jumps to.
    EXPECT_EQ(form->QsoModel()->CurrentRow(), 0) << "the grid shows the earlier QSO";
    EXPECT_EQ(form->MultStatus()->Caption(TMultStatusFrame::bxStation), "K1ABC");
    EXPECT_TRUE(form->MultStatus()->IsWorked(TMultStatusFrame::bxStation, TMultStatusFrame::rwCw, 3));

    // The same call on 40 m is no dupe: it was worked before, so it turns aqua and fills the number.
    Key(Qt::Key_Escape);
    SelectBand("40");
    Line().CallBox()->setFocus();
    Type("K1ABC");
    EXPECT_FALSE(Line().IsDupeShown());
    EXPECT_EQ(Line().CallBox()->palette().color(QPalette::Base), QColor(Qt::cyan));
    // The box is emptied first, so the "7" that appears after Space can only come from the
    // prefill. Rows made by Insert carry that number, as the edit test also shows.
    Line().ExchangeBox(1)->setText("");
    Type(" ");
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "7");

    // A dupe saved anyway has no points.
    Key(Qt::Key_Escape);
    SelectBand("20");
    // W2XYZ on 20 m repeats the inserted row, so the third row is stored even though it is a dupe,
    // with 0 points.
    LogQso("W2XYZ", "9");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 3);
    EXPECT_EQ(Row(3).Points, 0);
}

// With the band box at index -1 the first letter is refused with a message and the focus goes to
// the band box. After that, Shift-typed letters must update the record and the partials just like
// plain ones.
TEST_F(ContestWindow, ATypedCallNeedsABandAndALetterTypedWithShiftIsLookedUp)
{
    Line().BandBox()->setCurrentIndex(-1);
    Type("K");
    EXPECT_EQ(messages.LastText(), "No band selected");
    EXPECT_TRUE(Line().CallBox()->text().isEmpty());
    EXPECT_EQ(Focus(), Line().BandBox());
    SelectBand("20");
    LogQso("DL1ABC", "1");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    form->Action(cmd::contest::PartialsInMainWindow)->trigger();  // the partial calls in the window
    Line().CallBox()->setFocus();
    Type("DL1A");
    // Events are flushed so the partials list reflects "DL1A" before the shifted key arrives.
    QApplication::processEvents();
    // The last letter of the call typed with Shift held: looked up like any other.
    QTest::keyClick(Line().CallBox(), Qt::Key_B, Qt::ShiftModifier, 0);
    QApplication::processEvents();
    EXPECT_EQ(Line().CallBox()->text(), "DL1AB");
    EXPECT_EQ(Line().Record().Call, "DL1AB");
    EXPECT_EQ(form->PartialFrame()->LogModel()->Calls(), QStringList{"DL1ABC"});
    QTest::keyClick(Line().CallBox(), Qt::Key_X, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Line().Record().Call, "DL1ABX");
    // "DL1ABX" matches no logged call, so the partials list empties.
    EXPECT_TRUE(form->PartialFrame()->LogModel()->Calls().isEmpty());

    // Shift let go before the letter (a typist's roll, and how X11 delivers a capital a tool types):
    // the letter's own release looks the call up.
    auto rolledCapital = [&](Qt::Key key) {
        // The key is pressed with Shift held, but Shift is released first, so the key's own
        // release arrives without the modifier; the lookup must still take place on it.
        QLineEdit* box = Line().CallBox();
        QTest::keyPress(box, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyPress(box, key, Qt::ShiftModifier);
        QTest::keyRelease(box, Qt::Key_Shift);
        QTest::keyRelease(box, key);
        QApplication::processEvents();
    };
    // Two backspaces remove X and B, taking the box back to "DL1A" for the rolled version of the
    // same two letters.
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    QApplication::processEvents();
    ASSERT_EQ(Line().CallBox()->text(), "DL1A");
    rolledCapital(Qt::Key_B);
    EXPECT_EQ(Line().CallBox()->text(), "DL1AB");
    EXPECT_EQ(Line().Record().Call, "DL1AB");
    EXPECT_EQ(form->PartialFrame()->LogModel()->Calls(), QStringList{"DL1ABC"});
    rolledCapital(Qt::Key_X);
    EXPECT_EQ(Line().Record().Call, "DL1ABX");
    EXPECT_TRUE(form->PartialFrame()->LogModel()->Calls().isEmpty());
}

// A call the country table cannot place leaves the country box empty, shows only the placeholder
// text and raises no message box. Escape clears that placeholder, and the next call is looked up
// normally.
TEST_F(ContestWindow, ACallOfNoCountryIsSaidInTheCountryBoxWithoutAMessage)
{
    Type("QQ1ABC");
    Type(" ");
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    EXPECT_TRUE(Line().CountryBox()->text().isEmpty());
    EXPECT_EQ(Line().CountryBox()->placeholderText(), "Cannot determine country");
    Line().CallBox()->setFocus();
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Line().CountryBox()->placeholderText().isEmpty()) << "a cleared line says nothing";
    LogQso("DL2XYZ", "1");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    EXPECT_EQ(Row(1).Country, "Fed. Rep. of Germany");
}

// A report edited on a QSO that was then refused must not carry over to the next QSO. A report on
// a QSO that was saved does carry over.
TEST_F(ContestWindow, ARefusedQsoLeavesTheSentReportOfTheNextAlone)
{
    Type("DL1ABC");
    Type(" ");
    ASSERT_EQ(Focus(), Line().SentBox());
    // end(false) moves the cursor to the end without selecting, so "22" is appended and the report
    // becomes "59922".
    Line().SentBox()->end(false);
    Type("22");
    ASSERT_EQ(Line().SentBox()->text(), "59922");
    Line().ExchangeBox(1)->setFocus();
    Key(Qt::Key_Return);
    // With the received-number box empty the save is refused, and the QSO count stays 0.
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 0) << "refused: no serial number received";
    Key(Qt::Key_Escape);
    LogQso("K1ABC", "5");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1) << messages.LastText().toStdString();
    // After Escape and a fresh QSO, the sent report is back at "599" and not "59922".
    EXPECT_EQ(Row(1).Sent, "599");
    // A saved QSO's report is the next one's.
    Type("G4ABC");
    Type(" ");
    // Setting the report to "579" replaces it outright. Once this QSO is saved, the next call's
    // sent box shows 579.
    Line().SentBox()->setText("579");
    Type(" ");
    Type(" ");
    Type("6");
    Key(Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 2) << messages.LastText().toStdString();
    Type("F5ABC");
    Type(" ");
    EXPECT_EQ(Line().SentBox()->text(), "579");
}

// "/" is sent as a raw key event with no modifier, with Shift, and with the keypad modifier. Each
// way must put "/" in the call, still resolve the country to Finland, and end in a saved QSO.
TEST_F(ContestWindow, AStrokeInTheCallArrivesAsEveryKeyboardSendsItAndTheQsoIsSaved)
{
    // "/" is its own key on some layouts, Shift+7 on others, and on the keypad.
    const Qt::KeyboardModifiers ways[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::KeypadModifier};
    int saved = 0;
    for (Qt::KeyboardModifiers way : ways) {
        // saved+2 gives OH2ABC/4, OH3ABC/4 and OH4ABC/4, one distinct call per pass, so no pass is
        // a dupe of an earlier one.
        const QString call = QString("OH%1ABC/4").arg(saved + 2);
        Line().CallBox()->setFocus();
        // left(6) types the part before the stroke, e.g. "OH2ABC", so only the slash goes through
        // the raw events.
        Type(call.left(6));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Slash, way, "/");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Slash, way, "/");
        // sendEvent delivers the press and release directly to the call box with the text "/",
        // without going through the QTest helpers.
        QApplication::sendEvent(Line().CallBox(), &press);
        QApplication::sendEvent(Line().CallBox(), &release);
        Type("4");
        EXPECT_EQ(Line().CallBox()->text(), call) << int(way);
        EXPECT_EQ(Line().CountryBox()->text(), "Finland") << int(way);
        // Three spaces step from the call past the reports to the received number, where the "7"
        // is typed.
        for (int i = 0; i < 3; ++i)
            Type(" ");
        Type("7");
        Key(Qt::Key_Return);
        ASSERT_EQ(form->LogFrame().GetQsoCount(), ++saved) << messages.LastText().toStdString();
        EXPECT_TRUE(Line().CallBox()->text().isEmpty());
    }
    // Every stored call still ends in "ABC/4", so the stroke is kept in the log whichever key sent
    // it.
    for (int recNo = 1; recNo <= saved; ++recNo)
        EXPECT_TRUE(Row(recNo).Call.endsWith("ABC/4")) << Row(recNo).Call.toStdString();
}

TEST_F(ContestWindow, LeavingTheCallBoxAfterASpaceStillProcessesTheCall)
{
    // The first call is processed by Space. The box is then cleared and "G4ABC" typed without a
    // Space, so the lookup must come from losing focus alone.
    Type("DL1ABC");
    Type(" ");
    EXPECT_EQ(Focus(), Line().SentBox());
    Line().CallBox()->setFocus();
    Line().CallBox()->setText("");
    Type("G4ABC");
    // The country is cleared before leaving, so "England" can only come from processing done on
    // focus loss.
    Line().CountryBox()->setText("");
    Line().SentBox()->setFocus();  // leaving with the mouse or Tab
    EXPECT_EQ(Line().CountryBox()->text(), "England");
    EXPECT_EQ(Line().Record().Multiplier1, "G");
}

// A write that fails must change nothing: the count stays 0, a message is shown, the line keeps
// its text, no thanks is sent, the serial stays 1 and DL stays a new multiplier.
TEST_F(ContestWindow, AFailedWriteKeepsTheLineAndBooksNothing)
{
    form->ExecuteAction(cmd::contest::CqMode);
    Type("DL1ABC");
    Key(Qt::Key_Return);
    // The keyer record is emptied after the exchange message, so only what the failed save sends
    // is checked.
    keyer.sent.clear();
    Type(" ");
    Type(" ");
    Type("12");
    // Writes fail only for this one Return and are let through again at once, so the checks and
    // anything after them see a working log.
    FailWrites();
    Key(Qt::Key_Return);
    LetWritesThrough();
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 0);
    EXPECT_TRUE(messages.LastText().startsWith("The Qso was not saved: ")) << messages.LastText().toStdString();
    EXPECT_EQ(Line().CallBox()->text(), "DL1ABC");
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "12");
    EXPECT_TRUE(keyer.sent.isEmpty()) << "no TU for a QSO that was not written";
    EXPECT_EQ(form->SerialLabel()->text(), "1");
    EXPECT_TRUE(form->Mults().IsNewMult("DL", bc20m, mdCW));
}

// A one-digit sent report is refused with "Invalid Sent RST" and the focus returns to that box.
// After the report is fixed, a letter in the number box is refused with its own message, and
// nothing is booked.
TEST_F(ContestWindow, InvalidReportOrExchangeKeepsTheQsoUnsaved)
{
    Type("DL1ABC");
    Type(" ");
    Line().SentBox()->setText("5");
    Type(" ");
    Type(" ");
    Type("1");
    Key(Qt::Key_Return);
    EXPECT_EQ(messages.LastText(), "Invalid Sent RST");
    EXPECT_EQ(Focus(), Line().SentBox());
    Line().SentBox()->setText("599");
    Line().ExchangeBox(1)->setText("X");
    Line().ExchangeBox(1)->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(messages.LastText(), "Invalid serial number received");
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 0);
}

// Voiding marks a row with -1 points, and the multiplier flag moves to the next live QSO that has
// it. Voiding the only F frees F, and a second void is refused. The live totals must equal those
// of a full reload.
TEST_F(ContestWindow, VoidingRecountsTheMultiplierFromTheLiveRows)
{
    LogQso("DL1ABC", "1");
    LogQso("DL2XYZ", "2");
    LogQso("F5ABC", "3");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 3);
    EXPECT_TRUE(Row(1).NewMult);
    EXPECT_FALSE(Row(2).NewMult);

    // Row 0 is selected and the grid focused, so the Delete key acts on DL1ABC. The queued mrYes
    // answers the confirmation.
    form->QsoModel()->SetCurrentRow(0);
    form->QsoGrid()->setFocus();
    messages.Answer(mrYes);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Row(1).Points, -1);
    EXPECT_FALSE(Row(1).NewMult);
    EXPECT_TRUE(Row(2).NewMult) << "the second DL QSO holds the multiplier now";
    EXPECT_FALSE(form->Mults().IsNewMult("DL", bc20m, mdCW));

    // Row index 2 is F5ABC, the only F contact, so voiding it leaves F unworked.
    form->QsoModel()->SetCurrentRow(2);
    form->VoidContestQso(true);
    EXPECT_TRUE(form->Mults().IsNewMult("F", bc20m, mdCW)) << "no live QSO holds F";

    form->QsoModel()->SetCurrentRow(0);
    form->VoidContestQso(true);
    EXPECT_EQ(messages.LastText(), "This Qso has already been voided");

    // The score after the voids equals the score of the reloaded log.
    TBandScoreRows live, reloaded;
    // The totals and the Pnts cell are read before the reload. Only DL2XYZ is still live, so the
    // cell reads "1".
    form->LogFrame().GetBandTotals(0, live);
    const QString pointsText = form->ScoreGrid()->item(6, 2)->text();
    // Reloading rebuilds the totals from the stored rows. Equal results show that the recount done
    // during the voids matches a full recount.
    ASSERT_TRUE(form->LogFrame().LoadContestLog());
    form->LogFrame().GetBandTotals(0, reloaded);
    EXPECT_EQ(live, reloaded);
    EXPECT_EQ(pointsText, "1");
    EXPECT_TRUE(Row(2).NewMult);
}

// What the frame shows follows the log at once, not at the next key: a void through the grid, and a
// QSO of another position added and voided while a call is being entered.
TEST_F(ContestWindow, TheMultiplierStatusFrameFollowsAVoidAtOnce)
{
    LogQso("DL1ABC", "1");
    LogQso("F5ABC", "2");
    ASSERT_EQ(Row(1).Band, bc20m);
    using F = TMultStatusFrame;
    const TMultStatusFrame& frame = *form->MultStatus();
    // The column is found from the frame's own band list instead of being a fixed index.
    const int column = int(frame.Bands().indexOf("20"));
    form->QsoModel()->SetCurrentRow(0);
    form->QsoGrid()->setFocus();
    ASSERT_EQ(frame.Caption(F::bxStation), "DL1ABC");
    ASSERT_TRUE(frame.IsWorked(F::bxStation, F::rwCw, column));
    ASSERT_TRUE(frame.IsWorked(F::bxMult, F::rwCw, column));
    messages.Answer(mrYes);
    Key(Qt::Key_Delete);
    ASSERT_EQ(Row(1).Points, -1);
    // The frame keeps captioning the selected station, but its CW marks on 20 m clear as soon as
    // the void happens.
    EXPECT_EQ(frame.Caption(F::bxStation), "DL1ABC") << "still the station shown";
    EXPECT_FALSE(frame.IsWorked(F::bxStation, F::rwCw, column)) << "its only QSO is void";
    EXPECT_FALSE(frame.IsWorked(F::bxMult, F::rwCw, column)) << "so is the only QSO of its multiplier";

    Line().CallBox()->setFocus();
    Type("K1ABC");
    ASSERT_EQ(frame.Caption(F::bxStation), "K1ABC");
    ASSERT_FALSE(frame.IsWorked(F::bxStation, F::rwCw, column));
    // A network QSO is copied from row 2 with the call, multiplier and sync key changed, and it is
    // timed one minute before that row.
    TContestData other = Row(2);
    other.Call = "K1ABC";
    other.Multiplier1 = "K";
    other.Time = other.Time.addSecs(-60);
    other.Sync = "2-K1ABC";
    ASSERT_TRUE(form->ApplyNetworkQso(ContestQsoText(other)));
    EXPECT_TRUE(frame.IsWorked(F::bxStation, F::rwCw, column)) << "worked by another position";
    // Removing it by the same sync key clears the mark again, without any key being pressed on the
    // line.
    ASSERT_TRUE(form->RemoveNetworkQso("2-K1ABC"));
    EXPECT_FALSE(frame.IsWorked(F::bxStation, F::rwCw, column)) << "voided by another position";
}

// Enter in the grid opens row 1 for editing. A QSO inserted earlier in time while the edit is open
// shifts the row, but the save must still rewrite K1ABC, now row 3, and keep its number 2 and the
// multiplier.
TEST_F(ContestWindow, AnEditRewritesItsQsoEvenAfterAnotherWasInsertedBeforeIt)
{
    LogQso("DL1ABC", "1");
    LogQso("K1ABC", "2");
    form->QsoModel()->SetCurrentRow(1);
    form->QsoGrid()->setFocus();
    Key(Qt::Key_Return);
    ASSERT_TRUE(Line().IsEditing());
    EXPECT_EQ(Line().CallBox()->text(), "K1ABC");
    EXPECT_EQ(Focus(), Line().CallBox());

    // A network QSO from a slow clock lands before both.
    Insert("JA1AAA", QTime(1, 0), "JA");
    Line().ExchangeBox(1)->setText("99");
    Line().ExchangeBox(1)->setFocus();
    Key(Qt::Key_Return);
    EXPECT_FALSE(Line().IsEditing());
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 3);
    EXPECT_EQ(Row(1).Call, "JA1AAA");
    EXPECT_EQ(Row(1).Field1, "7") << "the inserted QSO is not overwritten";
    EXPECT_EQ(Row(3).Call, "K1ABC");
    EXPECT_EQ(Row(3).Field1, "99");
    EXPECT_EQ(Row(3).Qso, 2) << "the edit keeps its number";
    EXPECT_TRUE(Row(3).NewMult) << "the multiplier released for the edit is booked again";
    EXPECT_FALSE(form->Mults().IsNewMult("K", bc20m, mdCW));
    // Two QSOs were typed on the line, so the number shown is 3, and saving the edit leaves it
    // there.
    EXPECT_EQ(form->SerialLabel()->text(), "3") << "an edit does not advance the number";

    // Voiding refuses while a line edits.
    form->QsoModel()->SetCurrentRow(0);
    // Row 0, JA1AAA, is opened for editing, so the void that follows must be refused while the
    // line is in edit.
    form->EditSelectedQso();
    form->VoidContestQso(true);
    EXPECT_EQ(messages.LastText(), "Cannot delete Qso while edit in progress");
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Line().IsEditing());
    EXPECT_FALSE(form->Mults().IsNewMult("JA", bc20m, mdCW)) << "Escape recounts the marks of the edited QSO";
}

// Timer ticks only redraw. The serial stays at the stored 1, no message is raised, and status
// field 2 shows the elapsed time.
TEST_F(ContestWindow, TheTimerShowsTheStoredNumberAndNeverAsks)
{
    form->TimerTick();
    form->TimerTick();
    EXPECT_EQ(form->SerialLabel()->text(), "1");
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_TRUE(form->StatusText(2).startsWith("  Elapsed: "));
}

TEST_F(ContestWindow, CommaInTheGridSwitchesRadiosThroughTheControlPanel)
{
    form->QsoGrid()->setFocus();
    Type(",");
    EXPECT_EQ(panelCodes, std::vector<int>{cmd::ToggleRadios});
    form->ExecuteAction(cmd::Radio2Current);
    EXPECT_EQ(form->ActiveEntry(), form->EntryLine(2));
    EXPECT_FALSE(form->EntryLine(1)->isEnabled());
}

TEST(ContestWindowTexts, CaptionsScoreGridTitlesAndSafeNames)
{
    // Each case lists the log path, network setting, position and server count, followed by the
    // expected caption. The mode is taken from the file name: an empty path means no log, and a
    // "CW" folder with no mode in the file name gives no mode.
    struct {
        QString log;
        int network, position, count;
        QString caption;
    } captions[] = {
        {"", 0, 0, 0, "CQ WPX - No Log Open <Ctrl-O>"},
        {"/logs/CQWPX_CW_2024_C8.db", 0, 0, 0, "CQ WPX - CW <Ctrl-O>"},
        {"/logs/CQWPX_SSB_2024_C8.db", 1, 3, 4, "CQ WPX - Phone <Ctrl-O> - Position 3"},
        {"/logs/CQWPX_RTTY_2024_C8.db", 2, 1, 4, "CQ WPX - RTTY <Ctrl-O> - Position 1 - Servers running: 4"},
        {"/CW/CQWPX_2024_C8.db", 0, 0, 0, "CQ WPX <Ctrl-O>"},
    };
    for (const auto& c : captions)
        EXPECT_EQ(ContestCaption("CQ WPX", c.log, c.network, c.position, c.count), c.caption) << c.log.toStdString();

    // bits builds a 16-bit set from a list of indices. The cases below give the indices out of
    // order to show the output order does not depend on it.
    auto bits = [](std::initializer_list<int> list) {
        std::bitset<16> b;
        for (int i : list)
            b.set(size_t(i));
        return b;
    };
    EXPECT_EQ(ScoreGridRows(bits({1, 2}), {}), (QStringList{"CW", "SSB"}));
    EXPECT_EQ(ScoreGridRows(bits({2}), {}), QStringList{"SSB"});
    // With bits 7, 6, 4 and 0 and the bands "160" and "80", the rows are the two bands followed by
    // QSOs, Total and Mults.
    EXPECT_EQ(ScoreGridRows(bits({7, 6, 4, 0}), {"160", "80"}), (QStringList{"160", "80", "QSOs", "Total", "Mults"}));
    EXPECT_EQ(ScoreGridColumns(bits({5, 9, 8, 4, 3, 2, 1, 0})),
              (QStringList{"QSOs", "CW", "SSB", "DIG", "Mults", "Ctrys", "Zones", "Pnts"}));

    EXPECT_EQ(SafeContestName("CQ WPX"), "CQ WPX");
    // A name with path parts and a bracket comes out as "__a_b_c_d", with no separator and no ".."
    // left. A plain name with a space is kept as it is.
    EXPECT_EQ(SafeContestName("../a/b\\c]d"), "__a_b_c_d");
}

}  // namespace
}  // namespace vexta::test
