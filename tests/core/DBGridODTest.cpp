#include "core/DBGridOD.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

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

}  // namespace
}  // namespace vexta
