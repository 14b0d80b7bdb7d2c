// The common window of the RTTY and PSK terminals: the receive display, the outgoing window, eight macro
// buttons, the call, name, own call and exchange fields, the transmit lamp and "Tx F8", capture files, the
// incoming history, click-to-work, and the current radio's and the antenna's displays. The rules are the
// terminal's (TDigitalTerminal and its RTTY and PSK kinds); this window only shows and takes input.
#pragma once

#include "core/CommandBusSender.h"
#include "core/KeyingLinks.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "station/DigitalTerminal.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

class QAction;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;

namespace vexta {

class IDigitalEngine;

class TDigitalForm : public QMainWindow,
                     public IBusWindow,
                     public IDigitalTerminalLink,
                     public IDigitalTerminalFacade,
                     public IRadioDisplayFollower,
                     public IRotorHeadingFollower {
    Q_OBJECT
public:
    ~TDigitalForm() override;

    // --- IBusWindow ---
    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    void CloseWindow() override { close(); }

    // --- IDigitalTerminalLink ---
    void TransmitText(const QString& text) override;
    int TxBufferCount() override { return terminal_->TxBufferCount(); }
    bool IsTransmitting() override { return terminal_->State() != TDigitalTerminal::Receive; }
    void AbortTransmit() override;

    // --- IDigitalTerminalFacade ---
    void SetCall(const QString& call) override;
    void ShowTerminal() override;
    void Shutdown() override;

    // --- followers ---
    void ShowRadio(const QString& freqText, const QString& modeText) override;
    void ShowRotorHeading(const QString& heading) override;
    void SetHeadingText(const QString& heading);

    // The CW/RTTY keyboard's transmission.
    void BeginKeyboardTx();
    void EndKeyboardTx();
    void QueueChar(QChar c);

    TDigitalTerminal& Terminal() { return *terminal_; }
    QPlainTextEdit* ReceiveDisplay() const { return receive_; }
    QPlainTextEdit* OutgoingWindow() const { return outgoing_; }
    QPushButton* MacroButton(int n) const { return macroButtons_[size_t(n - 1)]; }
    QPushButton* TxButton() const { return txButton_; }
    QLabel* Lamp() const { return lamp_; }
    QLabel* StatusPanel(int n) const { return status_[size_t(n)]; }
    // The engine's state in the status bar: its error, or a word about what it cannot be asked for.
    QLabel* EngineStatus() const { return engineStatus_; }
    QPushButton* CwIdToggle() const { return cwId_; }
    QLineEdit* CallField() const { return call_; }
    QLineEdit* NameField() const { return name_; }
    QString FreqDisplay() const;
    // The word under a point of the receive display.
    QString WordAt(const QPoint& viewportPos) const;
    void SetTimerRunning(bool on);

protected:
    // The engine is shared by both terminals; each window keeps it alive as long as its terminal.
    TDigitalForm(std::shared_ptr<IDigitalEngine> engine, std::unique_ptr<TDigitalTerminal> terminal,
                 const QString& caption, TWindowRegistry& windows, QWidget* parent);
    // Where the RTTY and PSK windows put their own controls.
    QBoxLayout* KindArea() const { return kindArea_; }
    QMenu* OptionsMenu() const { return optionsMenu_; }
    QPushButton* CwIdButton() const { return cwId_; }
    // The engine's signal quality, or "No audio" while the engine hears none; the kind places it.
    QProgressBar* SignalBar() const { return signal_; }
    void LoadColors();
    // The kind's part of a key typed in the outgoing window; the base queues it.
    virtual void TypeKey(QChar c) { terminal_->KeyTyped(c); }
    virtual bool MacroCharAllowed(QChar) const { return true; }
    // The terminal's step of the 200 ms timer.
    virtual void TickByKind() { terminal_->Tick(); }
    virtual QString MacroEditTitle(int n) const = 0;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TWindowRegistry& windows_;
    std::shared_ptr<IDigitalEngine> engine_;
    std::unique_ptr<TDigitalTerminal> terminal_;
    TWindowSender sender_;

private:
    void BuildMenus();
    void BuildControls();
    void ShowState();
    void ShowFields();
    void ShowSignal();
    void EditMacro(int n);
    void MacroPressed(int n, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void StartCapture();
    void CloseCapture();
    void ViewCapture();
    void ShowHistory();
    void EditColors();
    void Copy();
    void Paste();
    void TakeFields();
    bool Execute(int code);

    QTimer timer_;
    QPlainTextEdit *receive_ = nullptr, *outgoing_ = nullptr;
    QLineEdit *call_ = nullptr, *name_ = nullptr, *myCall_ = nullptr, *exchange_ = nullptr;
    QPushButton *txButton_ = nullptr, *cwId_ = nullptr;
    QLabel *lamp_ = nullptr, *beamHeading_ = nullptr;
    QToolButton *freq_ = nullptr, *heading_ = nullptr, *clickToWorkButton_ = nullptr;
    QLabel* mode_ = nullptr;
    QSlider* squelch_ = nullptr;
    QProgressBar* squelchBar_ = nullptr;
    QProgressBar* signal_ = nullptr;
    std::array<QPushButton*, TDigitalTerminal::kMacros> macroButtons_{};
    std::array<QLabel*, 5> status_{};
    QAction *clickToWork_ = nullptr, *autoLookup_ = nullptr, *clearAfterTx_ = nullptr, *scrollback_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QBoxLayout* kindArea_ = nullptr;
    QLabel* engineStatus_ = nullptr;
    QString picked_;
};

}  // namespace vexta
