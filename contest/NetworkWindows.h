// The windows of the contest network, made by the contest window and freed with it: "Position Data"
// (each position's frequency, mode and CQ state), the "Messenger" (talk messages between positions),
// the "NetMonitor" trace of the lines, and on a master one "Contest Server <n>" window per position.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <vector>

class QGroupBox;
class QLCDNumber;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTimer;
class QAction;

namespace vexta {

class TNetworkServer;
class TTraceMemo;

// "Position Data": a box per position with its frequency and mode; lime while it calls CQ, else
// yellow. A position silent for 30 seconds goes blank, the own never does. [Positions] Top, Left,
// Horizontal, ShowMode.
class TPositionDisplay : public QMainWindow {
    Q_OBJECT
public:
    explicit TPositionDisplay(QWidget* parent = nullptr);
    ~TPositionDisplay() override;

    void SetOwnPosition(int n) { own_ = n; }
    void SetPositionCount(int count);
    int PositionCount() const { return int(boxes_.size()); }
    void ShowPosition(int n, const QString& frequency, bool cq, const QString& mode);
    void StopTimer();
    // The 1 s step of the ages, for the tests.
    void AgeStep();
    bool Horizontal() const { return horizontal_; }
    bool ShowMode() const { return showMode_; }
    void SetLayout(bool horizontal, bool showMode);
    // Clicking a position's box: the messenger addressed to it.
    std::function<void(int)> OnPositionClicked;

    QLCDNumber* FrequencyLed(int n) const;
    QLabel* ModeLed(int n) const;
    QGroupBox* Box(int n) const;
    void SaveSettings();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TBox {
        QGroupBox* Box = nullptr;
        QLCDNumber* Frequency = nullptr;
        QLabel* Mode = nullptr;
        int Age = 0;
    };
    void Rebuild();
    void Colour(TBox& box, bool cq);
    std::vector<TBox> boxes_;
    QWidget* host_ = nullptr;
    QTimer* timer_ = nullptr;
    QAction *vertical_ = nullptr, *horizontalItem_ = nullptr, *showModeItem_ = nullptr;
    int own_ = 0;
    bool horizontal_ = false, showMode_ = true;
};

// "Messenger": incoming talk messages, and an outgoing one for a position (0 = all). [Messenger] Top, Left.
class TMessenger : public QDialog {
    Q_OBJECT
public:
    explicit TMessenger(QWidget* parent = nullptr);
    ~TMessenger() override;

    void SetPositionCount(int count);
    void SetOwnPosition(int n);
    void AutoSend(int destination);
    // A message from a position: "de Position <n> - <text>", two beeps, the window shown.
    void ShowIncoming(int from, const QString& text);
    // Send: the destination and the text.
    std::function<void(int, const QString&)> OnSend;

    QPlainTextEdit* Incoming() const { return incoming_; }
    QLineEdit* Outgoing() const { return outgoing_; }
    QSpinBox* Destination() const { return dest_; }
    void Send();
    void SaveSettings();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPlainTextEdit* incoming_ = nullptr;
    QLineEdit* outgoing_ = nullptr;
    QSpinBox* dest_ = nullptr;
};

// "NetMonitor": every line the position sends, and received ones with "> " in front.
class TNetMonitor : public QMainWindow {
    Q_OBJECT
public:
    explicit TNetMonitor(QWidget* parent = nullptr);
    void AddLine(const QString& text);
    QPlainTextEdit* Memo() const;  // with every line added so far

private:
    TTraceMemo* memo_ = nullptr;
};

// "Contest Server <n>": the trace of one position's server and the bytes waiting for it; closing
// only hides it.
class TServerWindow : public QMainWindow {
    Q_OBJECT
public:
    TServerWindow(TNetworkServer& server, QWidget* parent = nullptr);
    ~TServerWindow() override;
    QPlainTextEdit* Memo() const;  // with every line of the trace so far
    void Refresh();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TNetworkServer& server_;
    TTraceMemo* memo_ = nullptr;
    QLabel *waiting_ = nullptr, *limit_ = nullptr;
};

// Two short beeps through the sound layer (silent without an output device).
void PlayTalkBeeps();

}  // namespace vexta
