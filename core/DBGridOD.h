// The data grid of the contest logs, the country table and the tracker tables: a table view over the
// table layer's model that follows the table's cursor, where the mouse wheel moves the table one record
// instead of scrolling the view.
#pragma once

#include <QTableView>

#include <functional>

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

private:
    void MoveTable(int distance);
    void FollowTable(int row);

    TTableModel* model_ = nullptr;
    TWheelHandler wheelDown_, wheelUp_;
    bool following_ = false;
};

}  // namespace vexta
