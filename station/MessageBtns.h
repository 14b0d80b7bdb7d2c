// The "Messages" button bar: ten message buttons that send the general CW messages or play and record
// the voice messages, the CW/Phone choice (with "Auto", following the current radio's mode), "Abort" and
// the speed buttons. Its position, visibility and "Auto" are kept in [MsgBtns].
#pragma once

#include "core/StationLinks.h"
#include "core/WindowRegistry.h"

#include <QMainWindow>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vexta {

class TMessageBtns : public QMainWindow, public IBusWindow, public IRadioModeFollower {
    Q_OBJECT
public:
    explicit TMessageBtns(TWindowRegistry& windows = Windows(), QWidget* parent = nullptr);
    // Whether the window shows itself when it is made at start (it was open at the last exit).
    static bool ShownAtStart();

    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    void CloseWindow() override { close(); }
    void FollowMode(int mode) override;

    void LoadCaptions();
    // A mouse button went down on message button n (1..10).
    void ButtonPressed(int n, Qt::MouseButton button);
    QPushButton* Button(int n) const { return buttons_[size_t(n - 1)]; }
    QRadioButton* CwChoice() const { return cw_; }
    QRadioButton* PhoneChoice() const { return phone_; }
    QCheckBox* AutoBox() const { return auto_; }
    QLabel* SpeedLabel() const { return speed_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    TWindowRegistry& windows_;
    std::array<QPushButton*, 10> buttons_{};
    QRadioButton *cw_, *phone_;
    QCheckBox* auto_;
    QLabel* speed_;
};

}  // namespace vexta
