#include "core/DBGridOD.h"

#include "platform/Table.h"
#include "platform/TableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QWheelEvent>

#include <exception>

namespace vexta {

namespace {

// The record numbers down the left, as wide as the last one (the table model numbers its rows 1, 2 ...).
// Qt's own size hint measures the texts of up to 200 rows again after every insert, which gives each
// new row of a log some milliseconds of text layout.
class TRecordNumberHeader : public QHeaderView {
public:
    explicit TRecordNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

    QSize sizeHint() const override
    {
        const int rows = count();
        if (rows == 0)
            return QHeaderView::sizeHint();
        const int digits = int(QString::number(rows).size());
        if (digits != digits_) {
            hint_ = sectionSizeFromContents(rows - 1);
            digits_ = digits;
        }
        return hint_;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            digits_ = 0;
        return QHeaderView::event(e);
    }

private:
    mutable int digits_ = 0;
    mutable QSize hint_;
};

}  // namespace

TDBGridOD::TDBGridOD(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalHeader(new TRecordNumberHeader(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void TDBGridOD::SetTableModel(TTableModel* model)
{
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    setModel(model);
    if (!model)
        return;
    connect(model, &TTableModel::CurrentRowChanged, this, &TDBGridOD::FollowTable);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { FollowTable(model_->CurrentRow()); });
    FollowTable(model->CurrentRow());
}

void TDBGridOD::setModel(QAbstractItemModel* shown)
{
    QTableView::setModel(shown);
    if (!shown || !selectionModel())
        return;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (model_ && !following_ && current.isValid() && current.row() != model_->CurrentRow()) {
            try {
                model_->SetCurrentRow(current.row());
            } catch (const std::exception&) {
                FollowTable(model_->CurrentRow());  // the table refused to move (a bad pending edit)
            }
        }
    });
}

void TDBGridOD::FollowTable(int row)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    following_ = true;
    const int column = std::max(0, currentIndex().column());
    if (!model())
        return;
    const QModelIndex index = model()->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    following_ = false;
}

void TDBGridOD::MoveTable(int distance)
{
    if (!model_ || !model_->Table())
        return;
    TTable* table = model_->Table();
    try {
        if (!table->Active())
            return;
        if (distance > 0)
            table->Next();
        else
            table->Prior();
    } catch (...) {
        // A move the table refuses (say, a pending edit that does not post) simply does not happen.
    }
}

bool TDBGridOD::DoMouseWheelDown(Qt::KeyboardModifiers modifiers, const QPoint& pos)
{
    if (wheelDown_)
        wheelDown_(modifiers, pos);
    else
        MoveTable(1);
    return true;
}

bool TDBGridOD::DoMouseWheelUp(Qt::KeyboardModifiers modifiers, const QPoint& pos)
{
    if (wheelUp_)
        wheelUp_(modifiers, pos);
    else
        MoveTable(-1);
    return true;
}

void TDBGridOD::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    const QPoint pos = event->position().toPoint();
    if (dy < 0)
        DoMouseWheelDown(event->modifiers(), pos);
    else if (dy > 0)
        DoMouseWheelUp(event->modifiers(), pos);
    event->accept();
}

}  // namespace vexta
