// A connection's terminal: a fixed-pitch text view of 70 columns and 20 rows with a bounded scroll-back.
// Text arriving in bursts is gathered and shown at most every kFlushMs, and the view follows the newest
// line unless the operator scrolled back.
#pragma once

#include <QPlainTextEdit>

class QTimer;

namespace vexta {

class TClusterTerminal : public QPlainTextEdit {
public:
    static constexpr int kScrollBack = 2000;  // lines
    static constexpr int kFlushMs = 50;

    explicit TClusterTerminal(QWidget* parent = nullptr);

    void Append(const QString& text);
    // Shows what is gathered now.
    void Flush();
    void SetColors(const QColor& background, const QColor& text);
    QColor Background() const;
    QColor TextColor() const;

    QSize sizeHint() const override;

private:
    QString pending_;
    QTimer* flush_;
};

}  // namespace vexta
