#include "core/DBGridOD.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableModel.h"
#include "platform/TableTransaction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <utility>

namespace vexta {
namespace {

class DBGridODTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.SetTableName("GridTest.db");
        table.SetFieldDefs({{"Call", ftString, 12}, {"Band", ftSmallint, 0}});
        table.CreateTable();
        table.Open();
        for (int i = 1; i <= 40; ++i) {
            table.Append();
            table.FieldByName("Call").SetAsString("VX" + QString::number(i) + "A");
            table.FieldByName("Band").SetAsInteger(20);
            table.Post();
        }
        table.First();
        model = std::make_unique<TTableModel>(&table);
        grid.SetTableModel(model.get());
        grid.resize(300, 200);
        grid.show();
    }
    void TearDown() override
    {
        grid.SetTableModel(nullptr);
        model.reset();
        table.Close();
        TTable::DeleteTable("GridTest.db");
    }
    void Wheel(int steps)
    {
        const QPointF pos(grid.viewport()->rect().center());
        QWheelEvent event(pos, grid.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, 120 * steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
    }

    TTable table;
    std::unique_ptr<TTableModel> model;
    TDBGridOD grid;
};

TEST_F(DBGridODTest, TheWheelMovesTheTableOneRecordAndTheGridFollows)
{
    ScriptedMessages script;
    ASSERT_EQ(table.RecNo(), 1);
    const int scroll = grid.verticalScrollBar()->value();
    Wheel(-1);  // down
    Wheel(-1);
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.verticalScrollBar()->value(), scroll);  // moved the record, not the view
    Wheel(1);  // up
    EXPECT_EQ(table.RecNo(), 2);

    table.Last();
    Wheel(-1);  // at the last record nothing moves and nothing is reported
    EXPECT_EQ(table.RecNo(), 40);
    table.First();
    Wheel(1);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(script.Count(), 0);

    table.Close();  // a closed table: the wheel is still handled, without error
    Wheel(-1);
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(DBGridODTest, AWindowsOwnHandlerTakesTheWheel)
{
    int downs = 0, ups = 0;
    grid.SetOnMouseWheelDown([&](Qt::KeyboardModifiers, const QPoint&) { ++downs; });
    grid.SetOnMouseWheelUp([&](Qt::KeyboardModifiers, const QPoint&) { ++ups; });
    Wheel(-1);
    Wheel(1);
    Wheel(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_TRUE(grid.DoMouseWheelDown(Qt::NoModifier, QPoint()));

    // Selecting a row in the grid moves the table there.
    grid.setCurrentIndex(model->index(5, 0));
    EXPECT_EQ(table.RecNo(), 6);
}


// The regions the viewport is painted in.
struct TPaintedRegions : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// A keyed table (on Call) shown in a grid inside a window on the screen, for what the grid paints.
class DBGridOnScreen : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (grid)
            grid->SetTableModel(nullptr);
        model.reset();
        table.Close();
        TTable::DeleteTable(name_);
    }
    void MakeTable(const QString& name, std::vector<TFieldDef> fields = {{"Call", ftString, 12}, {"Band", ftSmallint, 0}})
    {
        name_ = name;
        table.SetTableName(name);
        table.SetFieldDefs(fields);
        table.SetIndexDefs({{"", "Call", true}});
        table.CreateTable();
        table.Open();
    }
    void Add(const QString& call, int band = -1)
    {
        table.Append();
        table.FieldByName("Call").SetAsString(call);
        if (band >= 0)
            table.FieldByName("Band").SetAsInteger(band);
        table.Post();
    }
    // The grid in a window of that size, shown and exposed.
    void Show(QSize size)
    {
        model = std::make_unique<TTableModel>(&table);
        auto* layout = new QVBoxLayout(&window);
        grid = new TDBGridOD(&window);
        layout->addWidget(grid);
        grid->SetTableModel(model.get());
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QImage Shown() const { return window.windowHandle()->screen()->grabWindow(window.windowHandle()->winId()).toImage(); }
    // What the window shows now is what painting the grid's rows and row numbers anew shows.
    bool ShowsAsAFullRepaint()
    {
        const QImage painted = Shown();
        grid->viewport()->update();
        grid->verticalHeader()->viewport()->update();
        Settle();
        return painted == Shown();
    }
    qint64 PaintedArea(const TPaintedRegions& regions) const
    {
        qint64 area = 0;
        for (const QRect& r : regions.painted)
            area += qint64(r.width()) * r.height();
        return area;
    }

    ScriptedMessages script;
    TTable table;
    std::unique_ptr<TTableModel> model;
    QWidget window;
    TDBGridOD* grid = nullptr;

private:
    QString name_;
};

// A record posted into a keyed table in a window: the grid follows it to its row in the first column and
// paints only what moved, yet what the window shows is what painting it all anew shows, wherever the
// record sorts and whether or not the view holds whole rows.
TEST_F(DBGridOnScreen, ANewRecordPaintsWhatMovedAndShowsAsAFullRepaint)
{
    MakeTable("GridInsert.db");
    int added = 0;
    for (int i = 100; i < 140; ++i)
        Add("K" + QString::number(i), ++added);
    table.Last();
    Show({320, 300});
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    TPaintedRegions viewport;
    grid->viewport()->installEventFilter(&viewport);

    const struct {
        const char* call;
        bool wholeRows;  // the viewport holds whole rows
    } cases[] = {{"K200", true}, {"K201", true}, {"K138A", true}, {"K000", true},
                 {"K202", false}, {"K139A", false}, {"K001", false}};
    for (const auto& c : cases) {
        const int frame = grid->height() - grid->viewport()->height();
        grid->setFixedHeight(frame + 8 * rowHeight + (c.wholeRows ? 0 : rowHeight / 2));
        Settle();
        grid->setCurrentIndex(model->index(model->CurrentRow(), 1));
        Settle();
        viewport.painted = QRegion();
        Add(c.call, ++added);
        Settle();
        EXPECT_EQ(grid->currentIndex().row(), table.RecNo() - 1) << c.call;
        EXPECT_EQ(grid->currentIndex().column(), 0) << c.call << ": a new record comes into the first column";
        EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()))) << c.call;
        if (c.wholeRows && QString(c.call) == "K201") {
            EXPECT_LE(viewport.painted.boundingRect().height(), 2 * rowHeight) << "a record after the last one";
        }
        EXPECT_TRUE(ShowsAsAFullRepaint()) << c.call << (c.wholeRows ? " (whole rows)" : " (the top row cut)");
    }
}

// A record of another source coming into the rows in sight while the table's cursor stays where it was
// (a network QSO): the rows below the new one move down as they were painted, so the grid paints the new
// row and the current row's mark, and shows what painting it all anew shows.
TEST_F(DBGridOnScreen, ARecordAmongTheRowsInSightPaintsItsRowOnly)
{
    MakeTable("GridShift.db");
    for (int i = 100; i < 140; i += 2)
        Add("K" + QString::number(i), 20);
    table.Last();
    Show({320, 300});
    Settle();
    TPaintedRegions viewport;
    grid->viewport()->installEventFilter(&viewport);
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    bool first = true;  // the grid's first layout after it was shown paints it all
    for (const char* call : {"K135", "K133", "K137", "K131"}) {
        const int current = table.RecNo();
        viewport.painted = QRegion();
        Add(call, 20);
        table.SetRecNo(current);
        Settle();
        if (!std::exchange(first, false)) {
            EXPECT_LE(PaintedArea(viewport), qint64(3) * rowHeight * grid->viewport()->width())
                << call << ": the new row and the current one";
        }
        EXPECT_EQ(grid->currentIndex().row(), table.RecNo() - 1) << call;
        EXPECT_TRUE(ShowsAsAFullRepaint()) << call;
    }
}

// Records changed in place, one edited or several rewritten while the table's controls were disabled (a
// recount): the grid paints the rows whose texts changed where they show, not its whole viewport, and
// shows what painting it all anew shows.
TEST_F(DBGridOnScreen, RecordsChangedInPlacePaintTheirRows)
{
    MakeTable("GridInPlace.db");
    for (int i = 100; i < 140; ++i)
        Add("K" + QString::number(i), 20);
    auto setBand = [&](int recNo, int band) {
        table.SetRecNo(recNo);
        table.Edit();
        table.FieldByName("Band").SetAsInteger(band);
        table.Post();
    };
    table.Last();
    Show({320, 300});
    Settle();
    TPaintedRegions viewport;
    grid->viewport()->installEventFilter(&viewport);
    const qint64 row = qint64(grid->verticalHeader()->defaultSectionSize()) * grid->viewport()->width();
    const struct {
        const char* what;
        std::function<void()> change;
        qint64 rows;  // painted at most
    } cases[] = {
        {"the current record edited", [&] { setBand(40, 40); }, 1},
        {"a recount's rewrites", [&] {
             table.DisableControls();
             setBand(36, 80);
             setBand(10, 80);  // out of sight
             setBand(40, 80);
             table.EnableControls();
         }, 2},
    };
    for (const auto& c : cases) {
        viewport.painted = QRegion();
        c.change();
        Settle();
        EXPECT_GT(PaintedArea(viewport), 0) << c.what;
        EXPECT_LE(PaintedArea(viewport), c.rows * row) << c.what;
        EXPECT_TRUE(ShowsAsAFullRepaint()) << c.what;
    }
}

// Counts the paint events of a widget.
struct TPaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A grid wider and taller than its window, as a contest log's: a new record moves the vertical bar's
// slider and nothing else of the scroll bars, so the horizontal bar is not painted again, nor are the
// column titles (the selected row moves, and every title meets it before and after); the grid's layout
// is the one the table view's own full layout gives; a record that brings the vertical bar shows it.
TEST_F(DBGridOnScreen, ANewRecordLeavesTheScrollBarsAndTitlesThatDoNotChange)
{
    std::vector<TFieldDef> fields{{"Call", ftString, 12}};
    for (int i = 1; i <= 8; ++i)
        fields.push_back({"Field" + QString::number(i), ftString, 12});
    MakeTable("GridBars.db", fields);
    Add("K100");
    Show({300, 220});
    Settle();
    ASSERT_TRUE(grid->horizontalScrollBar()->isVisible());
    ASSERT_FALSE(grid->verticalScrollBar()->isVisible());
    for (int i = 101; i < 130 && !grid->verticalScrollBar()->isVisible(); ++i) {
        Add("K" + QString::number(i));
        Settle();
    }
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible()) << "the records came past the grid's height";
    for (int i = 130; i < 160; ++i)
        Add("K" + QString::number(i));
    Settle();

    TPaintCount horizontal, titles;
    grid->horizontalScrollBar()->installEventFilter(&horizontal);
    grid->horizontalHeader()->viewport()->installEventFilter(&titles);
    auto layoutNow = [&] {
        const QScrollBar* bar = grid->verticalScrollBar();
        return QList<int>{bar->minimum(), bar->maximum(), bar->pageStep(), bar->value(), grid->verticalHeader()->offset(),
                          grid->horizontalScrollBar()->maximum(), grid->viewport()->geometry().height(),
                          grid->viewport()->geometry().width(), grid->verticalHeader()->width()};
    };
    int paintsOfNewRecords = 0, titlePaintsOfNewRecords = 0;
    for (const char* call : {"K200", "K145A", "K000", "K201"}) {
        horizontal.paints = 0;
        titles.paints = 0;
        Add(call);
        Settle();
        paintsOfNewRecords += horizontal.paints;
        titlePaintsOfNewRecords += titles.paints;
        const QList<int> kept = layoutNow();
        const QImage shown = window.grab().toImage();
        QMetaObject::invokeMethod(grid, "updateGeometries");
        Settle();
        EXPECT_EQ(kept, layoutNow()) << call << ": the layout of the table view's own";
        grid->viewport()->update();
        grid->verticalHeader()->viewport()->update();
        Settle();
        EXPECT_TRUE(shown == window.grab().toImage()) << call;
        EXPECT_EQ(grid->currentIndex().row(), table.RecNo() - 1) << call;
    }
    EXPECT_EQ(paintsOfNewRecords, 0) << "the horizontal bar did not change";
    EXPECT_EQ(titlePaintsOfNewRecords, 0) << "the column titles did not change";
}

// A log long enough that the vertical bar's slider is at its shortest: a record added at the end moves
// the bar's range, not its slider, and the bar (painted as before) is not painted again; a move to the
// first record moves the slider and paints it.
TEST_F(DBGridOnScreen, TheVerticalBarIsPaintedAgainOnlyWhenItsSliderMoves)
{
    MakeTable("GridLongLog.db", {{"Call", ftString, 12}});
    {
        TTableTransaction walk(table);
        for (int i = 0; i < 1500; ++i)
            Add("K" + QString::number(10000 + i));
        walk.Commit();
    }
    Show({300, 220});
    Settle();
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->value(), bar->maximum());
    TPaintCount paints;
    bar->installEventFilter(&paints);
    for (int i = 0; i < 5; ++i) {
        Add("W" + QString::number(i));
        Settle();
    }
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(paints.paints, 0) << "the slider stayed where it was";
    const QImage shown = bar->grab().toImage();
    bar->update();
    Settle();
    EXPECT_TRUE(shown == bar->grab().toImage()) << "the bar shows what a paint of its own shows";
    table.First();
    Settle();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_GT(paints.paints, 0);
}

}  // namespace
}  // namespace vexta
