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

// A record posted into a keyed table in a window: the grid follows it to its row in the first column and
// paints only what moved, yet what the window shows is what painting it all anew shows, wherever the
// record sorts and whether or not the view holds whole rows.
TEST(DBGridODInsert, ANewRecordPaintsWhatMovedAndShowsAsAFullRepaint)
{
    ScriptedMessages script;
    TTable table;
    table.SetTableName("GridInsert.db");
    table.SetFieldDefs({{"Call", ftString, 12}, {"Band", ftSmallint, 0}});
    table.SetIndexDefs({{"", "Call", true}});
    table.CreateTable();
    table.Open();
    int added = 0;
    auto add = [&](const QString& call) {
        table.Append();
        table.FieldByName("Call").SetAsString(call);
        table.FieldByName("Band").SetAsInteger(++added);
        table.Post();
    };
    for (int i = 100; i < 140; ++i)
        add("K" + QString::number(i));
    table.Last();
    TTableModel model(&table);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new TDBGridOD(&window);
    layout->addWidget(grid);
    grid->SetTableModel(&model);
    window.resize(320, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    auto shown = [&] { return window.windowHandle()->screen()->grabWindow(window.windowHandle()->winId()).toImage(); };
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
        settle();
        grid->setCurrentIndex(model.index(model.CurrentRow(), 1));
        settle();
        viewport.painted = QRegion();
        add(c.call);
        settle();
        EXPECT_EQ(grid->currentIndex().row(), table.RecNo() - 1) << c.call;
        EXPECT_EQ(grid->currentIndex().column(), 0) << c.call << ": a new record comes into the first column";
        EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()))) << c.call;
        if (c.wholeRows && QString(c.call) == "K201") {
            EXPECT_LE(viewport.painted.boundingRect().height(), 2 * rowHeight) << "a record after the last one";
        }
        const QImage painted = shown();
        grid->viewport()->update();
        grid->verticalHeader()->viewport()->update();
        settle();
        EXPECT_TRUE(painted == shown()) << c.call << (c.wholeRows ? " (whole rows)" : " (the top row cut)");
    }
    grid->SetTableModel(nullptr);
    table.Close();
    TTable::DeleteTable("GridInsert.db");
}

// A record of another source coming into the rows in sight while the table's cursor stays where it was
// (a network QSO): the rows below the new one move down as they were painted, so the grid paints the new
// row and the current row's mark, and shows what painting it all anew shows.
TEST(DBGridODInsert, ARecordAmongTheRowsInSightPaintsItsRowOnly)
{
    ScriptedMessages script;
    TTable table;
    table.SetTableName("GridShift.db");
    table.SetFieldDefs({{"Call", ftString, 12}, {"Band", ftSmallint, 0}});
    table.SetIndexDefs({{"", "Call", true}});
    table.CreateTable();
    table.Open();
    auto add = [&](const QString& call) {
        table.Append();
        table.FieldByName("Call").SetAsString(call);
        table.FieldByName("Band").SetAsInteger(20);
        table.Post();
    };
    for (int i = 100; i < 140; i += 2)
        add("K" + QString::number(i));
    table.Last();
    TTableModel model(&table);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new TDBGridOD(&window);
    layout->addWidget(grid);
    grid->SetTableModel(&model);
    window.resize(320, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    auto shown = [&] { return window.windowHandle()->screen()->grabWindow(window.windowHandle()->winId()).toImage(); };
    TPaintedRegions viewport;
    grid->viewport()->installEventFilter(&viewport);
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    bool first = true;  // the grid's first layout after it was shown paints it all
    for (const char* call : {"K135", "K133", "K137", "K131"}) {
        const int current = table.RecNo();
        viewport.painted = QRegion();
        add(call);
        table.SetRecNo(current);
        settle();
        qint64 area = 0;
        for (const QRect& r : viewport.painted)
            area += qint64(r.width()) * r.height();
        if (!std::exchange(first, false)) {
            EXPECT_LE(area, qint64(3) * rowHeight * grid->viewport()->width()) << call << ": the new row and the current one";
        }
        EXPECT_EQ(grid->currentIndex().row(), table.RecNo() - 1) << call;
        const QImage painted = shown();
        grid->viewport()->update();
        grid->verticalHeader()->viewport()->update();
        settle();
        EXPECT_TRUE(painted == shown()) << call;
    }
    grid->SetTableModel(nullptr);
    table.Close();
    TTable::DeleteTable("GridShift.db");
}

// Records changed in place, one edited or several rewritten while the table's controls were disabled (a
// recount): the grid paints the rows whose texts changed where they show, not its whole viewport, and
// shows what painting it all anew shows.
TEST(DBGridODInsert, RecordsChangedInPlacePaintTheirRows)
{
    ScriptedMessages script;
    TTable table;
    table.SetTableName("GridInPlace.db");
    table.SetFieldDefs({{"Call", ftString, 12}, {"Band", ftSmallint, 0}});
    table.SetIndexDefs({{"", "Call", true}});
    table.CreateTable();
    table.Open();
    for (int i = 100; i < 140; ++i) {
        table.Append();
        table.FieldByName("Call").SetAsString("K" + QString::number(i));
        table.FieldByName("Band").SetAsInteger(20);
        table.Post();
    }
    auto setBand = [&](int recNo, int band) {
        table.SetRecNo(recNo);
        table.Edit();
        table.FieldByName("Band").SetAsInteger(band);
        table.Post();
    };
    table.Last();
    TTableModel model(&table);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new TDBGridOD(&window);
    layout->addWidget(grid);
    grid->SetTableModel(&model);
    window.resize(320, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    auto shown = [&] { return window.windowHandle()->screen()->grabWindow(window.windowHandle()->winId()).toImage(); };
    TPaintedRegions viewport;
    grid->viewport()->installEventFilter(&viewport);
    const qint64 row = qint64(grid->verticalHeader()->defaultSectionSize()) * grid->viewport()->width();
    auto paintedArea = [&] {
        qint64 area = 0;
        for (const QRect& r : viewport.painted)
            area += qint64(r.width()) * r.height();
        return area;
    };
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
        settle();
        EXPECT_GT(paintedArea(), 0) << c.what;
        EXPECT_LE(paintedArea(), c.rows * row) << c.what;
        const QImage painted = shown();
        grid->viewport()->update();
        settle();
        EXPECT_TRUE(painted == shown()) << c.what;
    }
    grid->SetTableModel(nullptr);
    table.Close();
    TTable::DeleteTable("GridInPlace.db");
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
TEST(DBGridODInsert, ANewRecordLeavesTheScrollBarsAndTitlesThatDoNotChange)
{
    ScriptedMessages script;
    TTable table;
    table.SetTableName("GridBars.db");
    std::vector<TFieldDef> fields{{"Call", ftString, 12}};
    for (int i = 1; i <= 8; ++i)
        fields.push_back({"Field" + QString::number(i), ftString, 12});
    table.SetFieldDefs(fields);
    table.SetIndexDefs({{"", "Call", true}});
    table.CreateTable();
    table.Open();
    auto add = [&](const QString& call) {
        table.Append();
        table.FieldByName("Call").SetAsString(call);
        table.Post();
    };
    add("K100");
    TTableModel model(&table);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new TDBGridOD(&window);
    layout->addWidget(grid);
    grid->SetTableModel(&model);
    window.resize(300, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    ASSERT_TRUE(grid->horizontalScrollBar()->isVisible());
    ASSERT_FALSE(grid->verticalScrollBar()->isVisible());
    for (int i = 101; i < 130 && !grid->verticalScrollBar()->isVisible(); ++i) {
        add("K" + QString::number(i));
        settle();
    }
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible()) << "the records came past the grid's height";
    for (int i = 130; i < 160; ++i)
        add("K" + QString::number(i));
    settle();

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
        add(call);
        settle();
        paintsOfNewRecords += horizontal.paints;
        titlePaintsOfNewRecords += titles.paints;
        const QList<int> kept = layoutNow();
        const QImage shown = window.grab().toImage();
        QMetaObject::invokeMethod(grid, "updateGeometries");
        settle();
        EXPECT_EQ(kept, layoutNow()) << call << ": the layout of the table view's own";
        grid->viewport()->update();
        grid->verticalHeader()->viewport()->update();
        settle();
        EXPECT_TRUE(shown == window.grab().toImage()) << call;
        EXPECT_EQ(grid->currentIndex().row(), table.RecNo() - 1) << call;
    }
    EXPECT_EQ(paintsOfNewRecords, 0) << "the horizontal bar did not change";
    EXPECT_EQ(titlePaintsOfNewRecords, 0) << "the column titles did not change";
    grid->SetTableModel(nullptr);
    table.Close();
    TTable::DeleteTable("GridBars.db");
}

// A log long enough that the vertical bar's slider is at its shortest: a record added at the end moves
// the bar's range, not its slider, and the bar (painted as before) is not painted again; a move to the
// first record moves the slider and paints it.
TEST(DBGridODInsert, TheVerticalBarIsPaintedAgainOnlyWhenItsSliderMoves)
{
    ScriptedMessages script;
    TTable table;
    table.SetTableName("GridLongLog.db");
    table.SetFieldDefs({{"Call", ftString, 12}});
    table.SetIndexDefs({{"", "Call", true}});
    table.CreateTable();
    table.Open();
    auto add = [&](const QString& call) {
        table.Append();
        table.FieldByName("Call").SetAsString(call);
        table.Post();
    };
    {
        TTableTransaction walk(table);
        for (int i = 0; i < 1500; ++i)
            add("K" + QString::number(10000 + i));
        walk.Commit();
    }
    TTableModel model(&table);
    TDBGridOD grid;
    grid.SetTableModel(&model);
    grid.resize(300, 220);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_EQ(bar->value(), bar->maximum());
    TPaintCount paints;
    bar->installEventFilter(&paints);
    for (int i = 0; i < 5; ++i) {
        add("W" + QString::number(i));
        settle();
    }
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(paints.paints, 0) << "the slider stayed where it was";
    const QImage shown = bar->grab().toImage();
    bar->update();
    settle();
    EXPECT_TRUE(shown == bar->grab().toImage()) << "the bar shows what a paint of its own shows";
    table.First();
    settle();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_GT(paints.paints, 0);
    grid.SetTableModel(nullptr);
    table.Close();
    TTable::DeleteTable("GridLongLog.db");
}

}  // namespace
}  // namespace vexta
