// The "Uploading LoTW File" window: the step an upload (or a report download) has reached, a progress bar
// and a Close button. It stays until the user closes it.
#pragma once

#include "core/WindowRegistry.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace vexta {

class TLotwStatus : public QWidget, public IBusWindow {
    Q_OBJECT
public:
    explicit TLotwStatus(QWidget* parent = nullptr);

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

    void SetMessage(const QString& text);
    void SetProgress(int max, int position);

    QLabel* MessageLabel() const { return message_; }
    QProgressBar* Bar() const { return bar_; }

private:
    QLabel* message_;
    QProgressBar* bar_;
};

}  // namespace vexta
