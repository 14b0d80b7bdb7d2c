#include "cluster/ClusterTerminal.h"

#include "core/WindowUtils.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace vexta {

TClusterTerminal::TClusterTerminal(QWidget* parent) : QPlainTextEdit(parent), flush_(new QTimer(this))
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(kScrollBack);
    UseFixedFontWhenShown(this);
    flush_->setSingleShot(true);
    flush_->setInterval(kFlushMs);
    connect(flush_, &QTimer::timeout, this, &TClusterTerminal::Flush);
}

void TClusterTerminal::Append(const QString& text)
{
    pending_ += text;
    if (pending_.size() > kMaxPending)
        TrimPending();
    if (!flush_->isActive())
        flush_->start();
}

void TClusterTerminal::TrimPending()
{
    // Only the last kScrollBack lines would stay on screen; the line still open counts as one.
    qsizetype from = pending_.size();
    const int ends = kScrollBack + (pending_.endsWith(u'\n') ? 1 : 0);
    for (int found = 0; found < ends && from > 0; ++found)
        from = pending_.lastIndexOf(u'\n', from - 1);
    from = std::max<qsizetype>(from + 1, pending_.size() - kMaxPending);
    if (from > 0)
        pending_.remove(0, from);
}

void TClusterTerminal::Flush()
{
    flush_->stop();
    if (pending_.isEmpty())
        return;
    TrimPending();
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();  // one layout pass for the whole burst
    cursor.insertText(pending_);
    cursor.endEditBlock();
    pending_.clear();
    if (atEnd)
        bar->setValue(bar->maximum());
}

void TClusterTerminal::SetColors(const QColor& background, const QColor& text)
{
    QPalette p = palette();
    if (background.isValid())
        p.setColor(QPalette::Base, background);
    if (text.isValid())
        p.setColor(QPalette::Text, text);
    setPalette(p);
}

QColor TClusterTerminal::Background() const
{
    return palette().color(QPalette::Base);
}

QColor TClusterTerminal::TextColor() const
{
    return palette().color(QPalette::Text);
}

QSize TClusterTerminal::sizeHint() const
{
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return {metrics.horizontalAdvance(QString(70, u'M')) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
            metrics.lineSpacing() * 20 + 2 * frameWidth()};
}

}  // namespace vexta
