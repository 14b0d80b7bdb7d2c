#include "core/DBGridOD.h"

#include "platform/Table.h"
#include "platform/TableModel.h"

#include <QAccessible>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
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

// The column titles. With whole rows selected one at a time, every title meets the selection before the
// current row moves and after it (and no column is selected whole while other rows are not): the titles
// show as they did, where the item view would paint them all again for each move.
class TColumnTitles : public QHeaderView {
public:
    explicit TColumnTitles(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        if (!OneWholeRow(selected) || !OneWholeRow(deselected) || !model() || model()->rowCount(rootIndex()) < 2)
            QHeaderView::selectionChanged(selected, deselected);
    }

private:
    bool OneWholeRow(const QItemSelection& selection) const
    {
        return selection.size() == 1 && selection.front().top() == selection.front().bottom() &&
               selection.front().left() == 0 && model() &&
               selection.front().right() == model()->columnCount(rootIndex()) - 1;
    }
};

// A scroll bar painted again only when what it shows changes. Each record of a growing log moves the
// range, and the grid follows to the new end: the slider, long at its shortest there, stays where it
// was, and the bar painted anew for each record would be the largest part of the grid's paint. What a
// change shows is looked at once the changes of the moment are over (before the window's next paint).
class TGridScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderOrientationChange || isSliderDown()) {
            QScrollBar::sliderChange(change);
            return;
        }
        if (std::exchange(lookDue_, true))
            return;
        QMetaObject::invokeMethod(this, [this] {
            lookDue_ = false;
            if (Look() != painted_)
                update();
        }, Qt::QueuedConnection);
    }
    void paintEvent(QPaintEvent* event) override
    {
        painted_ = Look();
        QScrollBar::paintEvent(event);
    }

private:
    struct TLook {
        QRect Slider;
        bool AtMinimum = false, AtMaximum = false;
        bool operator==(const TLook&) const = default;
    };
    TLook Look() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }

    TLook painted_;
    bool lookDue_ = false;
};

}  // namespace

TDBGridOD::TDBGridOD(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalHeader(new TRecordNumberHeader(this));
    auto* titles = new TColumnTitles(this);
    titles->setSectionsClickable(horizontalHeader()->sectionsClickable());
    titles->setHighlightSections(horizontalHeader()->highlightSections());
    setHorizontalHeader(titles);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The item view's own links to its bars are made once, to the bars it was made with.
    setVerticalScrollBar(new TGridScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new TGridScrollBar(Qt::Horizontal, this));
    connect(verticalScrollBar(), SIGNAL(actionTriggered(int)), this, SLOT(verticalScrollbarAction(int)), Qt::UniqueConnection);
    connect(verticalScrollBar(), SIGNAL(valueChanged(int)), this, SLOT(verticalScrollbarValueChanged(int)), Qt::UniqueConnection);
    connect(horizontalScrollBar(), SIGNAL(actionTriggered(int)), this, SLOT(horizontalScrollbarAction(int)), Qt::UniqueConnection);
    connect(horizontalScrollBar(), SIGNAL(valueChanged(int)), this, SLOT(horizontalScrollbarValueChanged(int)), Qt::UniqueConnection);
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
        connect(shown, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
            if (parent.isValid())
                return;
            insertedFrom_ = insertedFrom_ < 0 ? first : std::min(insertedFrom_, first);
            homeColumn_ = true;
            ShiftRowsBelow(first, last);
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

void TDBGridOD::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Editors and assistive tools are served by the table view's own handling.
    if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid() || topLeft.parent().isValid() ||
        !model_ || !isVisible() || state() == EditingState || QAccessible::isActive() ||
        verticalHeader()->sectionsMoved() || model()->rowCount() != model_->rowCount()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const int rowsNow = model()->rowCount();
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rowsNow - 1;
    last = std::min(last, bottomRight.row());
    const bool refresh = bottomRight.row() > topLeft.row();
    QRegion changed;
    for (int row = std::max(topLeft.row(), std::max(0, rowAt(0))); row <= last; ++row)
        if (!refresh || model_->RowTextsChanged(row))
            changed += QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    viewport()->update(changed);
}

void TDBGridOD::ShiftRowsBelow(int first, int last)
{
    // The rows from the new ones down move down by the new rows' height, pixels and all: only the new
    // rows are painted. Rows inserted elsewhere (above the view, below it) leave that to the layout.
    const QRect area = viewport()->rect();
    const int top = rowViewportPosition(first);
    int height = 0;
    for (int row = first; row <= last; ++row)
        height += rowHeight(row);
    if (!isVisible() || alternatingRowColors() || reshaped_ || height <= 0 || top < area.top() ||
        top > area.bottom()) {
        unshifted_ = true;
        return;
    }
    viewport()->scroll(0, height, QRect(area.left(), top, area.width(), area.bottom() - top + 1));
}

void TDBGridOD::doItemsLayout()
{
    const int from = insertedFrom_;
    const bool insertedOnly = from >= 0 && !reshaped_;
    const bool shifted = !std::exchange(unshifted_, false);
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
    if (shifted)
        return;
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
