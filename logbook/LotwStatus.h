// The "Uploading LoTW File" window: the step an upload (or a report download) has reached, a progress bar
// and a Close button, and while a download runs its Cancel. It stays until the user closes it.
#pragma once

#include "core/WindowRegistry.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vexta {

class TLotwStatus : public QWidget, public IBusWindow {
    Q_OBJECT
public:
    explicit TLotwStatus(QWidget* parent = nullptr);

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

    void SetMessage(const QString& text);
    void SetProgress(int max, int position);
    // A bar that moves without an end: how much will come is not known.
    void SetBusy();
    // Shows Cancel, which emits Cancelled, while a job that can be ended runs.
    void SetCancelable(bool cancelable);

    QLabel* MessageLabel() const { return message_; }
    QProgressBar* Bar() const { return bar_; }
    QPushButton* CancelButton() const { return cancel_; }

signals:
    void Cancelled();

private:
    QLabel* message_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace vexta
