// The about box: the splash at start (3 s, not modal) and command 60000 (modal). Tag 99: never skinned.
#pragma once

#include "core/WindowRegistry.h"

#include <QDialog>
#include <QTimer>

namespace vexta {

class TAboutBox : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Shows the box without making it modal; the timer's first tick closes it.
    void ShowSplash();
    // Command 60000: the same box, modal, the timer left off.
    int ShowModalBox();
    QTimer& SplashTimer() { return timer_; }

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

private:
    QTimer timer_;
};

}  // namespace vexta
