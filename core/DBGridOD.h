// The data grid of the contest logs, the country table and the tracker tables: a table view over the
// table layer's model that follows the table's cursor, where the mouse wheel moves the table one record
// instead of scrolling the view.
#pragma once

#include <QTableView>

#include <functional>
#include <vector>

namespace vexta {

class TTableModel;

class TDBGridOD : public QTableView {
    Q_OBJECT
public:
    // A window's own wheel handler (modifiers, position in the grid).
    using TWheelHandler = std::function<void(Qt::KeyboardModifiers modifiers, const QPoint& pos)>;

    explicit TDBGridOD(QWidget* parent = nullptr);

    void SetTableModel(TTableModel* model);
    // The grid may show the table model through an identity proxy (titles, column layout): rows are the
    // table model's rows.
    void setModel(QAbstractItemModel* shown) override;
    TTableModel* TableModel() const { return model_; }

    void SetOnMouseWheelDown(TWheelHandler handler) { wheelDown_ = std::move(handler); }
    void SetOnMouseWheelUp(TWheelHandler handler) { wheelUp_ = std::move(handler); }

    // The window's handler when one is assigned, else the table moves one record forward (down) or back
    // (up), a failing move ignored. Always true: the wheel never scrolls the view itself.
    bool DoMouseWheelDown(Qt::KeyboardModifiers modifiers, const QPoint& pos);
    bool DoMouseWheelUp(Qt::KeyboardModifiers modifiers, const QPoint& pos);

protected:
    void wheelEvent(QWheelEvent* event) override;
    // The table view paints its whole viewport for any change but one cell's: the rows of the change in
    // sight are painted, and of a refresh in place only those whose texts changed.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles = {}) override;
    // After rows were only inserted, the rows above the first of them are painted as they are: the grid
    // paints from that row down (and what a scroll uncovers), not the whole view, for each new record.
    void doItemsLayout() override;
    // What a new record changes of the grid's layout when the scroll bars stay as they are: the vertical
    // bar's range and the record numbers' offset. False where the whole layout is due (a scroll bar comes
    // or goes, the record numbers grow a digit, another scroll mode).
    bool LayOutNewRows();
    // New rows inside the view: what is below them moves down with its pixels.
    void ShiftRowsBelow(int first, int last);

private:
    void MoveTable(int distance);
    void FollowTable(int row);
    void WatchShownModel(QAbstractItemModel* shown);
    void ShowOrHideVerticalBarWhenDue(int minimum, int maximum);

    TTableModel* model_ = nullptr;
    TWheelHandler wheelDown_, wheelUp_;
    bool following_ = false;
    // Since the last layout: the first row inserted (-1: none), and whether the rows changed otherwise.
    int insertedFrom_ = -1;
    bool reshaped_ = false;
    // A new record comes into the first column, as the grid did when it read every row anew for it.
    bool homeColumn_ = false;
    bool unshifted_ = false;  // rows came that the layout paints from their place down
    bool verticalBarNeeded_ = false;
    std::vector<QMetaObject::Connection> shownWatches_;
};

}  // namespace vexta
