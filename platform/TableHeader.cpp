/*
 * Header view that caches each section's measured size by caption. After a model reset it skips
 * measuring captions it has already seen under the same font, style and sort-indicator setting.
 */
#include "platform/TableHeader.h"

#include <QTableView>

namespace vexta {

TTableHeader::TTableHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

void TTableHeader::InstallOn(QTableView* view)
{
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        // Parented to the view; the view's setters then make each header its own.
        auto* header = new TTableHeader(orientation, view);
        // As the table view sets up the headers it makes itself.
        header->setSectionsClickable(true);
        header->setHighlightSections(true);
        if (orientation == Qt::Horizontal)
            view->setHorizontalHeader(header);
        else
            view->setVerticalHeader(header);
    }
}

QSize TTableHeader::sectionSizeFromContents(int logicalIndex) const
{
    QAbstractItemModel* source = model();
    if (!source)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // A model-supplied size hint, font or icon could size two equal captions differently, so such
    // sections bypass the cache and always count as measured.
    if (source->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid()
        || source->headerData(logicalIndex, orientation(), Qt::FontRole).isValid()
        || source->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid()) {
        ++measured_;
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    }
    ensurePolished();
    const QString fontKey = font().key();
    // A change of font or style invalidates every cached size.
    if (fontKey != fontKey_ || style() != style_) {
        sizes_.clear();
        fontKey_ = fontKey;
        style_ = style();
    }
    const QString caption = source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // The sort-indicator flag is prefixed to the caption, so Name is cached separately as 1Name
    // and 0Name.
    const QString key = (isSortIndicatorShown() ? QStringLiteral("1") : QStringLiteral("0")) + caption;
    auto it = sizes_.constFind(key);
    if (it != sizes_.constEnd())
        return *it;
    ++measured_;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    sizes_.insert(key, size);
    return size;
}

}  // namespace vexta
