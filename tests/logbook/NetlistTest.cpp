/*
 * Drives the net list window against a real logbook and checks the following: calls entered at a
 * prompt and coloured by their status in the selected net, rescans after a net is deleted, the Del
 * key in the grid, the last-row limit, the net file format, working a station from a row, and the
 * net picker dialog. The fixture links the net and the logbook both ways, logs three QSOs and then
 * selects list 1, item 0. Each test then calls a net method and reads back cells and colours
 * through Cell and Background.
 */
#include "tests/logbook/LogbookFixture.h"

#include "core/AppState.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/Netlist.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vexta::test {
namespace {

// Each test starts with a fresh log named NET holding three QSOs, with "Morning Net" already
// selected and the message script emptied.
class NetlistTest : public LogbookFixture {
protected:
    void SetUp() override
    {
        LogbookFixture::SetUp();
        Make();
        net = std::make_unique<TNetlist>();
        // The logbook gets the net as its NetList link, so that a QSO entered in the logbook
        // reaches the net's rows, as AWorkedStationComesBackToEveryRowOfItsCall checks.
        logbook->SetEntryLinks({.NetList = net.get()});
        TNetlist::TLinks links;
        links.Logbook = logbook.get();
        // Opening QRZ only records the call here, so a test can check which calls were sent and in
        // what order.
        links.OpenQrz = [this](const QString& call) { qrz << call; };
        net->SetLinks(links);
        NewLog("NET");
        // Worked in "Morning Net" (list 1, item 0): K1ABC with a card, W2XYZ without; JA1AAA in another net.
        TQsoData a = MakeQso("K1ABC", QDate(2024, 1, 10));
        // OptionButtons[0] equal to 0 matches ItemIndex 0 of the selection made below, so this QSO
        // counts for the net. JA1AAA, with 1, ends up Needed.
        a.OptionButtons[0] = 0;
        // The received flag and its date give K1ABC the QSL colour and fill its RcvdDate cell with
        // "02/01/2024".
        a.QRcvd = true;
        a.QslRcvdDate = QDate(2024, 2, 1);
        TQsoData b = MakeQso("W2XYZ", QDate(2024, 1, 12));
        b.OptionButtons[0] = 0;
        // The time 19:05 shows in the grid as "1905", with no separator.
        b.Time = QTime(19, 5);
        b.Name = "Walt";
        TQsoData c = MakeQso("JA1AAA", QDate(2024, 2, 1));
        c.OptionButtons[0] = 1;
        for (const TQsoData& q : {a, b, c})
            ASSERT_TRUE(logbook->AddQsoRecord(q));
        net->SetNet(1, TNetSelection{1, 0, "Morning Net"});
        // Clearing the script leaves only each test's own prompts and messages to be counted.
        script.Clear();
    }
    void TearDown() override
    {
        net.reset();
        LogbookFixture::TearDown();
    }
    // Rows are counted from 1 as in Cell, while the grid's items are 0-based; the colour is read
    // from the call cell.
    QColor Background(int row) { return net->Grid()->item(row - 1, TNetlist::cCall)->background().color(); }

    std::unique_ptr<TNetlist> net;
    QStringList qrz;
};

TEST_F(NetlistTest, StationsCheckInWithTheirStatusFromTheLog)
{
    EXPECT_EQ(net->windowTitle(), "Net Operation - Morning Net");
    EXPECT_EQ(net->NetEdit(1)->text(), "Morning Net");
    // AddEntry asks for calls until it gets an empty answer. The calls are stored upper-cased, and
    // a "/MA" suffix fills the State cell with "MA".
    for (const char* call : {"k1abc", "w2xyz", "ja1aaa", "w1xx/ma", ""})
        script.Input(QString::fromLatin1(call));
    // With the QRZ button on, each added call goes through OpenQrz in the order it was added.
    net->QrzButton()->setChecked(true);
    net->AddEntry();
    struct Row {
        QString call, date, time, name, state, qth, qr;
        QColor colour;
    };
    const std::vector<Row> rows = {
        {"K1ABC", "01/10/2024", "1200", "", "", "", "X", StatusColorQsl},
        {"W2XYZ", "01/12/2024", "1905", "Walt", "", "", "", StatusColorWorked},
        {"JA1AAA", "", "", "", "", "", "", StatusColorNeeded},  // worked, but in another net
        {"W1XX/MA", "", "", "", "MA", "", "", StatusColorNeeded},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        EXPECT_EQ(net->Cell(r, TNetlist::cCall), rows[i].call);
        EXPECT_EQ(net->Cell(r, TNetlist::cDate), rows[i].date) << r;
        EXPECT_EQ(net->Cell(r, TNetlist::cTime), rows[i].time) << r;
        EXPECT_EQ(net->Cell(r, TNetlist::cName), rows[i].name) << r;
        EXPECT_EQ(net->Cell(r, TNetlist::cState), rows[i].state) << r;
        EXPECT_EQ(net->Cell(r, TNetlist::cQr), rows[i].qr) << r;
        EXPECT_EQ(Background(r), rows[i].colour) << r;
    }
    EXPECT_EQ(net->Cell(1, TNetlist::cRcvdDate), "02/01/2024");
    EXPECT_EQ(script.Log()[0].text, "Enter Call:");
    EXPECT_EQ(qrz, (QStringList{"K1ABC", "W2XYZ", "JA1AAA", "W1XX/MA"}));
    // The cursor ends on 0-based row 4, which is the row after the four calls in 1-based rows 1 to
    // 4.
    EXPECT_EQ(net->Grid()->currentRow(), 4);

    // "Delete Net 1": the rows keep their status until the next rescan.
    net->DeleteNet(1);
    EXPECT_EQ(Background(1), StatusColorQsl);
    EXPECT_EQ(net->RescanEntries(), 4);
    EXPECT_EQ(script.LastText(), "Finished updating net list");
    // Once net 1 is deleted, a rescan finds no QSO in any net, so K1ABC drops from QSL to Needed.
    EXPECT_EQ(Background(1), StatusColorNeeded);
}

TEST_F(NetlistTest, DelInTheGridClearsTheRowAfterAskingButNotTheCellBeingEdited)
{
    script.Input("k1abc");
    script.Input("");
    net->AddEntry();
    net->show();
    net->activateWindow();
    // Key clicks only reach the grid while its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(net.get()));
    QTableWidget* grid = net->Grid();
    grid->setCurrentCell(0, TNetlist::cCall);
    grid->setFocus();
    script.Clear();
    // The first question is answered No, so the row must stay as it is.
    script.Answer(mrNo);
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.LastText(), "Delete entry for K1ABC?");
    EXPECT_EQ(net->Cell(1, TNetlist::cCall), "K1ABC");
    script.Answer(mrYes);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(net->Cell(1, TNetlist::cCall), "");
    // Typing into a cell: Del is the editor's.
    grid->setCurrentCell(1, TNetlist::cNotes);
    grid->editItem(grid->currentItem());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "late");
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    // Del inside the cell editor asks nothing, so the count stays at 2.
    EXPECT_EQ(script.Count(), 2);
    // Home followed by Del removes the first letter of "late".
    EXPECT_EQ(editor->text(), "ate");
}

TEST_F(NetlistTest, AddingStopsAtTheLastRow)
{
    // The 0-based row RowCount - 2 is 1-based row RowCount - 1, so only two rows are left to fill.
    net->Grid()->setCurrentCell(TNetlist::RowCount - 2, TNetlist::cCall);
    for (const char* call : {"a1a", "b2b", "c3c", "d4d"})
        script.Input(QString::fromLatin1(call));
    net->AddEntry();
    EXPECT_EQ(net->Cell(TNetlist::RowCount - 1, TNetlist::cCall), "A1A");
    EXPECT_EQ(net->Cell(TNetlist::RowCount, TNetlist::cCall), "B2B");
    // Once the last row is filled, AddEntry stops prompting, so the third and fourth calls are
    // never asked for.
    EXPECT_EQ(script.Count(), 2);  // no box asks for a row 150
}

TEST_F(NetlistTest, FilesHoldOneCallOrXPerRow)
{
    // An empty list: 149 lines of "X"; the net's name makes the default name, without separators.
    net->SetNet(2, TNetSelection{2, 3, "Club/Net"});
    const QDate today = QDate::currentDate();
    // The date parts are plain integers in month-day-year order with no zero padding, and "/" in
    // the net name becomes "_".
    const QString expectedName = QString("Club_Net_%1-%2-%3.net").arg(today.month()).arg(today.day()).arg(today.year());
    EXPECT_EQ(net->DefaultFileName(), expectedName);
    const QString file = Folders.NetDir + "/empty.net";
    files.Answer(file);
    ASSERT_TRUE(net->SaveToFile());
    // The save dialog is offered the default name inside the folder it opens.
    EXPECT_TRUE(files.Log().back().preset.endsWith("/" + expectedName));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Each saved row is a line ending in CRLF, and an empty row is written as "X".
    const QStringList lines = QString::fromUtf8(saved.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList(TNetlist::RowCount, "X"));
    saved.close();

    // Loaded calls are upper-cased; "X" leaves a row empty; lines beyond the last row are ignored.
    QFile in(Folders.NetDir + "/morning.net");
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    // Lines ending in a bare LF are read too.
    QByteArray text = "k1abc\nX\nw2xyz\n";
    // Rows 4 to RowCount take N0A onward. With 149 rows, the last row gets N(149 - 4)A, that is
    // N145A, and the remaining lines are dropped.
    for (int n = 0; n < 200; ++n)
        text += "N" + QByteArray::number(n) + "A\n";
    in.write(text);
    in.close();
    files.Answer(in.fileName());
    ASSERT_TRUE(net->LoadFromFile());
    EXPECT_EQ(net->Cell(1, TNetlist::cCall), "K1ABC");
    EXPECT_EQ(net->Cell(2, TNetlist::cCall), "");
    EXPECT_EQ(net->Cell(3, TNetlist::cCall), "W2XYZ");
    EXPECT_EQ(net->Cell(TNetlist::RowCount, TNetlist::cCall), "N145A");
    // Loading ends with a rescan, which gives K1ABC its log status; the empty row 2 stays white.
    EXPECT_EQ(Background(1), StatusColorQsl);
    EXPECT_EQ(Background(2), QColor(Qt::white));
    EXPECT_EQ(script.LastText(), "Finished updating net list");
    files.Answer(file);
    ASSERT_TRUE(net->SaveToFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("K1ABC\r\nX\r\nW2XYZ\r\nN0A\r\n"));
}

TEST_F(NetlistTest, AWorkedStationComesBackToEveryRowOfItsCall)
{
    // N1NEW is entered twice, in rows 1 and 3, so one QSO has to update both rows.
    for (const char* call : {"n1new", "k1abc", "n1new", ""})
        script.Input(QString::fromLatin1(call));
    net->AddEntry();
    EXPECT_EQ(Background(1), StatusColorNeeded);
    net->Grid()->setCurrentCell(0, TNetlist::cCall);
    // WorkStation takes the call from the current row and opens an insert in the logbook's entry
    // panel.
    net->WorkStation();
    TTable& log = logbook->CurrentFrame().Log();
    ASSERT_EQ(log.State(), dsInsert);
    EXPECT_EQ(logbook->GetEntryCall(), "N1NEW");
    QComboBox* band = logbook->EntryPanel()->BandList();
    band->setCurrentIndex(band->findText("40"));
    // Setting the index does not emit activated, so the signal is sent by hand to make the panel
    // take the band; the mode below is handled the same way.
    emit band->activated(band->currentIndex());
    QComboBox* mode = logbook->EntryPanel()->ModeList();
    mode->setCurrentIndex(mode->findText("CW"));
    emit mode->activated(mode->currentIndex());
    logbook->EntryPanel()->EnterButton()->click();
    // Browse state means that Enter posted the record. On failure the last message explains why.
    ASSERT_EQ(log.State(), dsBrowse) << script.LastText().toStdString();
    for (int row : {1, 3}) {
        EXPECT_EQ(Background(row), StatusColorWorked) << row;
        EXPECT_FALSE(net->Cell(row, TNetlist::cDate).isEmpty());
        EXPECT_EQ(net->Cell(row, TNetlist::cTime).size(), 4);
    }
    EXPECT_EQ(Background(2), StatusColorQsl);
    // The new QSO is in the net: a rescan keeps it worked.
    net->RescanEntries();
    EXPECT_EQ(Background(1), StatusColorWorked);
}

TEST(SelectNetTest, TheListClickedLastGivesTheNet)
{
    TSelectNet dialog;
    // The third list is empty. Lists are numbered from 1 and items from 0.
    dialog.SetLists({QStringList{"Morning Net", "Evening Net"}, QStringList{"Club", "Traffic", "Emergency"}, {}});
    dialog.show();
    auto press = [&](int list, int row) {
        QListWidget* w = dialog.List(list);
        const QRect at = w->visualItemRect(w->item(row));
        // Clicking the middle of the item on the viewport selects it just as a user's click would.
        QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, at.center());
    };
    press(1, 1);
    press(2, 2);
    const TNetSelection chosen = dialog.GetSelection();
    EXPECT_EQ(chosen.ListNo, 2);
    EXPECT_EQ(chosen.ItemIndex, 2);
    EXPECT_EQ(chosen.ItemText, "Emergency");
    // A click in one list clears the selection made in the other, so only the last list clicked
    // counts.
    EXPECT_TRUE(dialog.List(1)->selectedItems().isEmpty());
}

}  // namespace
}  // namespace vexta::test
