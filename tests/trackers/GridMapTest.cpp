// The grid matrix over the grid tracker: where each square lies, moving the block, drawing a band and
// mode, and a click that shows the square in the grid tracker.
#include "tests/trackers/TrackerFixture.h"

#include "trackers/GridMap.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace vexta::test {
namespace {

using GridMap = TrackerFixture;

TEST_F(GridMap, SquarePositionsAndBlockMoves)
{
    // Square n lies in column n/10 and in row n%10, counted from the bottom. For 42 that is column
    // 4 and row 2, so left = 24 + 4*32 = 152 and top = 204 - 2*20 = 164.
    const struct {
        int n, left, top;
    } squares[] = {{0, 24, 204}, {9, 24, 24}, {42, 152, 164}, {90, 312, 204}, {99, 312, 24}};
    for (const auto& s : squares)
        EXPECT_EQ(TGridMap::SquarePosition(s.n), QPoint(s.left, s.top)) << s.n;
    const struct {
        const char* block;
        TGridMap::TMove move;
        const char* moved;
    } moves[] = {{"EM", TGridMap::mvLeft, "DM"}, {"EM", TGridMap::mvRight, "FM"}, {"EM", TGridMap::mvDown, "EL"},
                 {"EM", TGridMap::mvUp, "EN"},   {"AA", TGridMap::mvLeft, "AA"},  {"AA", TGridMap::mvDown, "AA"},
                 {"RR", TGridMap::mvRight, "RR"}, {"RR", TGridMap::mvUp, "RR"}};
    for (const auto& m : moves)
        EXPECT_EQ(TGridMap::MovedBlock(m.block, m.move), m.moved) << m.block << " " << m.move;
    TGridMap map;
    EXPECT_EQ(map.findChild<QPushButton*>(), nullptr) << "its squares wait for its showing";
    EXPECT_EQ(map.size(), QSize(520, 290));
    EXPECT_EQ(map.BlockEdit()->text(), "EM");
    EXPECT_EQ(map.BandChoice()->currentText(), "50");
    EXPECT_EQ(map.ModeChoice()->currentText(), "ALL");
    // Squares are 33 wide on a 32-pixel column pitch.
    EXPECT_EQ(map.Square(42)->geometry(), QRect(152, 164, 33, 20));
    EXPECT_EQ(map.Square(42)->text(), "42");
}

TEST_F(GridMap, DrawsTheGridTrackersStatusesAndShowsAClickedSquare)
{
    TTrackers trackers;
    trackers.SetProgressFactory(&progress);
    files.Answer(TrackerPath("Grid"));
    // The save dialog is answered with the proposed path, so the grid tracker's table is created.
    ASSERT_TRUE(trackers.NewTrackerFile(tiGrid, "Test"));
    TTrackerFrame& grid = *trackers.Frame(tiGrid);
    // FN42 gets a W and an L under two different modes and FN31 a W only; the letters read back
    // below show how modes combine.
    grid.UpdateQso("FN42", {}, 13, 1, 'W', 1);
    grid.UpdateQso("FN42", {}, 13, 2, 'L', 1);
    grid.UpdateQso("FN31", {}, 13, 2, 'W', 1);
    TGridMap map;
    map.SetTrackers(&trackers);
    map.BlockEdit()->setText("FN");
    map.Refresh();
    EXPECT_EQ(map.BlockName()->text(), "FN");
    EXPECT_EQ(map.SquareLetter(42), "C");  // all modes: any confirmation is a card
    EXPECT_EQ(map.SquareLetter(31), "W");
    // FN00 has no QSO, so it shows N.
    EXPECT_EQ(map.SquareLetter(0), "N");
    EXPECT_EQ(map.Square(42)->palette().color(QPalette::Button), StatusColorQsl);
    map.ModeChoice()->setCurrentText("SSB");  // redraws
    EXPECT_EQ(map.SquareLetter(42), "L");
    EXPECT_EQ(map.Square(42)->palette().color(QPalette::Button), StatusColorLotw);
    map.ModeChoice()->setCurrentText("CW");
    EXPECT_EQ(map.SquareLetter(42), "W");
    map.BandChoice()->setCurrentText("20");
    // On band 20, FN42 shows N, since its QSOs were logged on another band.
    EXPECT_EQ(map.SquareLetter(42), "N");

    // Clicking square 42 of block FN shows FN42 on the grid tracker's page.
    trackers.ShowTrackerPage(tiZone);
    QTest::mouseClick(map.Square(42), Qt::LeftButton);
    EXPECT_EQ(grid.Table().FieldByName("Country").AsString(), "FN42");
    EXPECT_EQ(trackers.Tabs()->currentIndex(), TTrackers::PageOfTracker(tiGrid));

    // The arrows move the block and redraw; at the edge the block stays.
    map.MoveBlock(TGridMap::mvDown);
    EXPECT_EQ(map.BlockName()->text(), "FM");
    // AA is the lower-left corner: moving left keeps it, and the edit is rewritten to match.
    map.BlockEdit()->setText("AA");
    map.MoveBlock(TGridMap::mvLeft);
    EXPECT_EQ(map.BlockEdit()->text(), "AA");
    EXPECT_EQ(map.BlockName()->text(), "AA");
    map.BlockEdit()->clear();
    map.MoveBlock(TGridMap::mvUp);
    EXPECT_EQ(script.LastText(), "No grid block entered");
    map.BlockEdit()->setText("F");
    // A single letter is not a block, so Refresh reports it and draws nothing.
    map.Refresh();
    EXPECT_EQ(script.LastText(), "Invalid block");
    // A block missing from the tracker.
    grid.Table().Locate("Country", "GG00");
    grid.Table().Delete();
    const QString gridFile = grid.TableName();
    grid.CloseTracker();
    grid.OpenTrackerFile(gridFile);
    map.BlockEdit()->setText("GG");
    map.Refresh();
    EXPECT_EQ(script.LastText(), "Cannot retrieve data for block GG");
    EXPECT_EQ(map.BlockName()->text(), "AA");
}

TEST_F(GridMap, WithTheGridTrackerClosedTheMatrixStaysAsItWas)
{
    TTrackers trackers;
    TGridMap map;
    map.SetTrackers(&trackers);
    map.BlockEdit()->setText("FN");
    map.BandChoice()->setCurrentText("20");
    map.ModeChoice()->setCurrentText("CW");
    map.Refresh();
    // With the grid tracker not open, nothing is drawn and no message appears.
    EXPECT_EQ(map.BlockName()->text(), "");
    EXPECT_EQ(map.SquareLetter(42), "");
    EXPECT_EQ(script.Count(), 0);
}

}  // namespace
}  // namespace vexta::test
