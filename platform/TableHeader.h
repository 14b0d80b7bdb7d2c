// A grid's column header that keeps the size it measured for each caption. Qt measures every section's
// caption again whenever the grid's model is reset (a table opened, a filter or date format changed):
// some sixty captions shaped anew each time for the logbook. The size depends only on the caption, the
// header's font and style and whether a sort mark is shown, so those are the key; a model that gives a
// section its own size, font or icon is measured as Qt does.
#pragma once

#include <QHash>
#include <QHeaderView>

class QTableView;

namespace vexta {

class TTableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TTableHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Puts headers of this kind on both edges of the view, set up as the view's own (clickable,
    // highlighted sections). The row header measures its numbers too: Qt measures a hundred from each
    // end of the view at every reset.
    static void InstallOn(QTableView* view);

    int MeasuredCount() const { return measured_; }  // sizes measured, not taken from the cache

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    mutable QHash<QString, QSize> sizes_;
    mutable QString fontKey_;
    mutable const QStyle* style_ = nullptr;
    mutable int measured_ = 0;
};

}  // namespace vexta
