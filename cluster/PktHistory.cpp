/*
 * Shows a copy of a line history in a non-modal window. The constructor builds an unwrapped
 * fixed-font view with a Copy and Close context menu. Each ShowHistory call refills the view,
 * recolours it and brings the window forward.
 */
#include "cluster/PktHistory.h"

#include "core/WindowUtils.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexta {

TPktHistory::TPktHistory(QWidget* parent) : QDialog(parent), memo_(new QPlainTextEdit(this))
{
    setWindowTitle("Packet History");
    UseFixedFontWhenShown(memo_);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
    resize(640, 400);

    auto* popup = new QMenu(this);
    QAction* copy = popup->addAction("Copy", memo_, &QPlainTextEdit::copy);
    copy->setShortcut(QKeySequence::Copy);
    popup->addAction("Close", this, &QDialog::close);
    // The requested point is in viewport coordinates, so it is mapped from the viewport, not the
    // view, to open the menu under the pointer.
    connect(memo_, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint& at) { popup->exec(memo_->viewport()->mapToGlobal(at)); });
}

void TPktHistory::ShowHistory(const QStringList& lines, const QColor& background, const QColor& text,
                              const QString& title)
{
    // Replaces whatever an earlier call showed.
    memo_->setPlainText(lines.join(u'\n'));
    QPalette p = memo_->palette();
    // An invalid colour leaves that palette role as it was.
    if (background.isValid())
        p.setColor(QPalette::Base, background);
    if (text.isValid())
        p.setColor(QPalette::Text, text);
    memo_->setPalette(p);
    setWindowTitle(title + " History");
    show();
    raise();
}

}  // namespace vexta
