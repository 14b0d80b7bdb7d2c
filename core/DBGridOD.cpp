#include "core/DBGridOD.h"

#include "platform/Table.h"
#include "platform/TableModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <utility>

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
    // The scroll area lays its scroll bars out again at every change of a bar's range, and each layout
    // raises both bars' frames, which repaints both bars whole: for a log that grows a row at a time,
    // the widest thing the grid paints for each new record. The vertical bar's range changes with every
    // record; its frames are laid out when the bar comes or goes. (Without that hook in the scroll area,
    // the disconnect does nothing and every change lays the bars out as before.)
    if (disconnect(verticalScrollBar(), SIGNAL(rangeChanged(int,int)), this, SLOT(_q_showOrHideScrollBars())))
        connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TDBGridOD::ShowOrHideVerticalBarWhenDue);
}

void TDBGridOD::ShowOrHideVerticalBarWhenDue(int minimum, int maximum)
{
    const bool needed = maximum > minimum;
    if (needed == verticalBarNeeded_)
        return;
    verticalBarNeeded_ = needed;
    QMetaObject::invokeMethod(this, "_q_showOrHideScrollBars", Qt::QueuedConnection);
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
    for (const QMetaObject::Connection& watch : std::exchange(shownWatches_, {}))
        disconnect(watch);
    QTableView::setModel(shown);
    reshaped_ = true;
    insertedFrom_ = -1;
    if (shown)
        WatchShownModel(shown);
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

void TDBGridOD::WatchShownModel(QAbstractItemModel* shown)
{
    shownWatches_.push_back(
        connect(shown, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first) {
            if (parent.isValid())
                return;
            insertedFrom_ = insertedFrom_ < 0 ? first : std::min(insertedFrom_, first);
            homeColumn_ = true;
        }));
    auto reshaped = [this] { reshaped_ = true; };
    for (auto signal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::columnsInserted,
                        &QAbstractItemModel::columnsRemoved})
        shownWatches_.push_back(connect(shown, signal, this, reshaped));
    for (auto signal : {&QAbstractItemModel::rowsMoved, &QAbstractItemModel::columnsMoved})
        shownWatches_.push_back(connect(shown, signal, this, reshaped));
    shownWatches_.push_back(connect(shown, &QAbstractItemModel::modelReset, this, reshaped));
    shownWatches_.push_back(connect(shown, &QAbstractItemModel::layoutChanged, this, reshaped));
}

void TDBGridOD::doItemsLayout()
{
    const int from = insertedFrom_;
    const bool insertedOnly = from >= 0 && !reshaped_;
    insertedFrom_ = -1;
    reshaped_ = false;
    if (!insertedOnly) {
        QTableView::doItemsLayout();
        return;
    }
    // The view's offsets and the viewport stay in the common case: a view scrolled to its end whose
    // height holds whole rows. Otherwise (the last row aligned at the bottom leaves the top row cut, the
    // scroll bar appears, the record numbers grow a digit) every row shows elsewhere now.
    const int verticalOffset = verticalHeader()->offset(), horizontalOffset = horizontalHeader()->offset();
    const QRect viewportBefore = viewport()->geometry();
    if (!LayOutNewRows())
        updateGeometries();
    const QRect area = viewport()->rect();
    if (verticalHeader()->offset() != verticalOffset || horizontalHeader()->offset() != horizontalOffset ||
        viewport()->geometry() != viewportBefore) {
        viewport()->update();
        return;
    }
    const int top = std::max(area.top(), rowViewportPosition(from));
    if (top <= area.bottom())
        viewport()->update(QRect(area.left(), top, area.width(), area.bottom() - top + 1));
}

bool TDBGridOD::LayOutNewRows()
{
    // The part of the table view's layout that rows change, as the table view computes it; the rest
    // (the margins and the headers' places, which lay the scroll bars out again) stays.
    QHeaderView* rows = verticalHeader();
    QScrollBar* bar = verticalScrollBar();
    if (verticalScrollMode() != ScrollPerItem || rows->isHidden() || horizontalHeader()->isHidden() ||
        bar->maximum() <= bar->minimum())
        return false;
    const int width = std::min(std::max(rows->minimumWidth(), rows->sizeHint().width()), rows->maximumWidth());
    const QSize most = maximumViewportSize();
    if (width != rows->width() || (most.width() >= horizontalHeader()->length() && most.height() >= rows->length()))
        return false;
    const int height = viewport()->height();
    int inSight = 0;
    for (int shown = 0, row = rows->count() - 1; row >= 0; --row) {
        const int logical = rows->logicalIndex(row);
        if (rows->isSectionHidden(logical))
            continue;
        shown += rows->sectionSize(logical);
        if (shown > height)
            break;
        ++inSight;
    }
    inSight = std::max(inSight, 1);
    const int visible = rows->count() - rows->hiddenSectionCount();
    if (visible - inSight <= 0)
        return false;  // the bar goes
    bar->setRange(0, visible - inSight);
    bar->setPageStep(inSight);
    bar->setSingleStep(1);
    if (bar->value() == bar->maximum())
        rows->setOffsetToLastSection();
    else
        rows->setOffsetToSectionPosition(bar->value());
    QAbstractItemView::updateGeometries();
    return true;
}

void TDBGridOD::FollowTable(int row)
{
    const bool home = std::exchange(homeColumn_, false);
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    following_ = true;
    const int column = home ? 0 : std::max(0, currentIndex().column());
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
