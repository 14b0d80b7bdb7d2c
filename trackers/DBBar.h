// The status lamp: a small rectangle that shows one tracker field of the current row in its status
// colour (N needed, W worked, C confirmed by QSL, L by LoTW, B by both; anything else the button face).
// It follows the table's cursor and changes; a left click is offered to whoever wants it (manual entry).
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace vexta {

class TTable;

class TDBBar : public QWidget {
    Q_OBJECT
public:
    explicit TDBBar(QWidget* parent = nullptr);

    void SetDataSource(TTable* table);
    void SetDataField(const QString& fieldName);
    const QString& DataField() const { return field_; }
    // Reads the bound field again and repaints.
    void UpdateColor();
    QColor Color() const { return color_; }

    // The colour of a field's whole text; invalid (the button face) for anything but the five letters.
    static QColor ColorOfText(const QString& text);

    QSize sizeHint() const override { return {40, 20}; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<TTable> table_;
    QString field_;
    QColor color_;
};

}  // namespace vexta
