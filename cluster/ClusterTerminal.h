// A connection's terminal: a fixed-pitch text view of 70 columns and 20 rows with a bounded scroll-back.
// Text arriving in bursts is gathered and shown at most every kFlushMs, and the view follows the newest
// line unless the operator scrolled back. What is gathered keeps only the lines the scroll-back could
// show, so a flood of lines costs neither memory nor a long layout.
#pragma once

#include <QPlainTextEdit>

class QTimer;

namespace vexta {

class TClusterTerminal : public QPlainTextEdit {
public:
    static constexpr int kScrollBack = 2000;  // lines
    static constexpr int kFlushMs = 50;
    static constexpr qsizetype kMaxPending = 256 * 1024;  // characters gathered before the oldest go

    const QString& Pending() const { return pending_; }

    explicit TClusterTerminal(QWidget* parent = nullptr);

    void Append(const QString& text);
    // Shows what is gathered now.
    void Flush();
    void SetColors(const QColor& background, const QColor& text);
    QColor Background() const;
    QColor TextColor() const;

    QSize sizeHint() const override;

private:
    void TrimPending();

    QString pending_;
    QTimer* flush_;
};

}  // namespace vexta
