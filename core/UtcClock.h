// The "UTC Clock" window: the UTC time, every second. Created at start; command 20048 shows it.
#pragma once

#include "core/WindowRegistry.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

class QLabel;
class QTimer;

namespace vexta {

class TUtcClock : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TUtcClock(QWidget* parent = nullptr);
    // Whether the window shows itself when it is made at start (it was open at the last exit).
    static bool ShownAtStart();

    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    void Tick();

    QLabel* TimeLabel() const { return label_; }
    QTimer* Timer() const { return timer_; }

    // The clock's time source (UtcNow unless replaced); tests fix it.
    void SetNow(std::function<QDateTime()> now) { now_ = std::move(now); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SavePosition();

    QLabel* label_;
    QTimer* timer_;
    std::function<QDateTime()> now_;
};

}  // namespace vexta
