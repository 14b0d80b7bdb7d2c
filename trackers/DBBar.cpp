/*
 * Paints a fixed 40 by 20 rectangle in the colour held in color_. SetDataSource binds a table and
 * routes its data, record, scroll and state signals to UpdateColor, which reads the named field of
 * the current record and maps its letter to a colour. The table is held through QPointer, so a
 * deleted table reads as null.
 */
#include "trackers/DBBar.h"

#include "core/AppState.h"
#include "platform/Table.h"

#include <QMouseEvent>
#include <QPainter>

namespace vexta {

TDBBar::TDBBar(QWidget* parent) : QWidget(parent)
{
    setFixedSize(40, 20);
}

QColor TDBBar::ColorOfText(const QString& text)
{
    if (text == u"N")
        return StatusColorNeeded;
    if (text == u"W")
        return StatusColorWorked;
    if (text == u"C")
        return StatusColorQsl;
    if (text == u"L")
        return StatusColorLotw;
    if (text == u"B")
        return StatusColorBoth;
    return QColor();
}

void TDBBar::SetDataSource(TTable* table)
{
    // Drops the old table's connections so its signals stop driving this lamp.
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = table;
    if (table_) {
        connect(table_, &TTable::DataSetChanged, this, &TDBBar::UpdateColor);
        connect(table_, &TTable::RecordInserted, this, &TDBBar::UpdateColor);
        connect(table_, &TTable::RecordChanged, this, &TDBBar::UpdateColor);
        connect(table_, &TTable::Scrolled, this, &TDBBar::UpdateColor);
        connect(table_, &TTable::StateChanged, this, &TDBBar::UpdateColor);
    }
    UpdateColor();
}

void TDBBar::SetDataField(const QString& fieldName)
{
    field_ = fieldName;
    UpdateColor();
}

void TDBBar::UpdateColor()
{
    QColor color;
    // An unset table or field, an inactive or empty table, or a field that is not found all give
    // an invalid colour, painted as the button face.
    if (table_ && !field_.isEmpty() && table_->Active() && !table_->IsEmpty()) {
        if (TField* field = table_->FindField(field_))
            color = ColorOfText(field->AsString());
    }
    // A repaint is requested only when the colour really changes.
    if (color != color_) {
        color_ = color;
        update();
    }
}

void TDBBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor fill = color_.isValid() ? color_ : palette().color(QPalette::Button);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(fill);
    // Shrinking by one keeps the pen's right and bottom edges inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDBBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit Clicked();
    QWidget::mousePressEvent(event);
}

}  // namespace vexta
