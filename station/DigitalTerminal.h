// The rules of the keyboard-mode terminals (RTTY and PSK) without a window: the transmit/receive state
// machine and its character queue, the macros, the received lines and their history, picking words out of
// the receive display (click-to-work), and capture files.
//
// The engine-specific steps are virtual; the RTTY and PSK terminals override them and reach their engine
// through IDigitalEngine. The window shows what the rules say through the signals and takes the
// operator's input.
#pragma once

#include "core/CallBandMode.h"

#include <QColor>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>

namespace vexta {

class IDigitalEngine;
class TIniFile;
class TWindowRegistry;

class TDigitalTerminal : public QObject {
    Q_OBJECT
public:
    enum TState { Receive = 0, Draining = 1, Transmitting = 2 };
    enum TStartMode { NoStart = 0, Manual = 1, Timed = 2 };
    static constexpr int kTickMs = 200;
    static constexpr int kStartTicks = 7;   // a timed start drains 1.4 s after the text was queued
    static constexpr int kReturnTicks = 4;  // PTT drops 600 ms after the buffer ran empty
    // After a CW identification the engine's return to receive is waited for, but no longer than this.
    static constexpr int kCwIdWaitTicks = 150;  // 30 s
    static constexpr int kMacros = 8;
    static constexpr int kMaxHistory = 2000;
    static constexpr int kMaxLine = 1000;
    static constexpr QChar kBackspace = QChar(8);

    struct TMacro {
        QString Caption;
        QStringList Lines;
    };

    // kind: 3 the RTTY terminal, 10 the PSK terminal (the DigitalMode codes).
    TDigitalTerminal(int kind, IDigitalEngine& engine, TWindowRegistry& windows, QObject* parent = nullptr);
    ~TDigitalTerminal() override;

    int Kind() const { return kind_; }
    // "RTTY" or "PSK": the settings section and the captions.
    QString Section() const { return kind_ == 3 ? "RTTY" : "PSK"; }
    IDigitalEngine& Engine() { return engine_; }

    // The fields of the window.
    QString Call, Name, MyCall, Exchange;
    // The own call: also the one the engine's CW identification sends.
    void SetMyCall(const QString& call);
    bool ClickToWork = false, AutoLookup = false, ClearAfterTx = false, Scrollback = false;
    bool CwIdDown = false;  // "Append Cw ID"

    // --- macros ---
    QString MacroFileName(int n) const;
    void LoadMacros();
    const TMacro& Macro(int n) const { return macros_[size_t(std::clamp(n, 1, kMacros) - 1)]; }
    // Writes the macro file and takes the macro; false with "Unable to write to " + the file.
    bool SaveMacro(int n, const TMacro& macro, QString* error);
    QString ExpandMacroLine(const QString& line) const;
    // A left click on macro button n; with shift the text only joins the outgoing window.
    void MacroClicked(int n, bool shift);

    // --- transmitting ---
    void TransmitText(const QString& text);
    void ToggleTx();  // "Tx F8"
    void KeyTyped(QChar c);
    void BeginKeyboardTx();
    void EndKeyboardTx();
    void QueueChar(QChar c) { queue_.push_back(c); }
    void ClearQueue() { queue_.clear(); }
    void CallStation();
    // The 200 ms timer.
    void Tick();
    TState State() const { return state_; }
    TStartMode StartMode() const { return startMode_; }
    int StartCountdown() const { return startCountdown_; }
    int ReturnCountdown() const { return returnCountdown_; }
    QString Queue() const
    {
        QString text;
        for (QChar c : queue_)
            text += c;
        return text;
    }
    void SetSquelch(int level);
    int Squelch() const { return squelch_; }

    // --- receiving ---
    void ReceiveChar(QChar c);
    const std::deque<QString>& History() const { return history_; }
    const QString& CurrentLine() const { return line_; }
    // The history with the current line joined to it ("Show Incoming History").
    QStringList TakeHistory();
    // The run of letters, digits and "/" around a 1-based column, upper-cased; empty outside the line.
    static QString PickWord(const QString& line, int column);
    void WordClicked(const QString& word);
    void WordDoubleClicked(const QString& word);

    // --- capture ---
    bool StartCapture(const QString& fileName, QString* error);
    void CloseCapture();
    bool Capturing() const { return capture_.isOpen(); }
    QString CaptureFileName() const { return capture_.fileName(); }

    // The options of the terminal's section (AutoLookup, ClearAfterTx, Scrollback, ClickToWork).
    void LoadOptions();
    // The station info, the options, the terminal's own settings and the window's place, in one write.
    void SaveSettings(int top, int left);
    // [RTTY] MyCall and Exchange, shared by both terminals.
    void LoadStationInfo();
    void SaveStationInfo();
    // Program exit: back to receive, PTT off, capture closed.
    virtual void Shutdown();
    // Shown: the engine gets the terminal's set-up (once it answers), polling starts.
    void Show();
    // Closed: a transmission is broken off, polling stops.
    void Close();
    // The engine's signal quality as the terminal shows it; -1 while the engine hears no audio at all.
    int SignalLevel() const { return signal_; }
    int SquelchLevel() const { return squelchBar_; }

    // Tests route the double-clicked call here instead of the control panel.
    using TCallRouter = std::function<void(int origin, const TCallBandMode& call, int radio)>;
    void SetCallRouter(TCallRouter router) { router_ = std::move(router); }

    // --- the engine's part ---
    int TxBufferCount();
    virtual void ApplySquelch() {}
    virtual void EndTransmit();
    void SendText(const QString& text);
    virtual void StartTransmit();
    virtual void UpdateReceiveLed() {}
    // "Append Cw ID": the engine's CW identification, once per transmission; the engine then goes back
    // to receive after it, and PTT drops once it has.
    virtual void SendCwId();
    // The engine is to return to receive once what it was given (and the identification) has gone.
    virtual void ReceiveAfterBuffer() {}
    virtual void AbortTransmit();
    // The settings only this kind of terminal has (written with the others by SaveSettings).
    virtual void SaveOwnSettings(TIniFile&) const {}
    // Whether a transmission may start now (checked before the radio is keyed).
    virtual bool CanTransmit() { return true; }
    // The mode code of a double-clicked call.
    virtual int CallMode() const { return 3; }
    // What the engine is to be set to: sent when the terminal is shown and the engine answers, and again
    // whenever the engine answers anew (an fldigi started by us answers seconds after its start).
    virtual void SendSetup() {}
    bool Shown() const { return shown_; }
    // The engine's report that it transmits or no longer does (while the terminal is shown).
    virtual void OnTransmitState(bool) {}
    // The engine's signal quality (-1: no audio) as SignalLevel shows it.
    virtual int ShownSignal(int level) const { return level; }

signals:
    // Text for the receive display; a line end is "\n".
    void ReceivedText(const QString& text);
    void OutgoingCleared();
    void OutgoingAppended(const QString& line);
    // State, buffer count or lamp changed: the window shows State() and TxBufferCount().
    void DisplayChanged();
    void FieldsChanged();
    void CwIdReleased();
    void LedChanged(const QColor& color);
    void Message(const QString& text);
    // A word about the engine for the window's status (not a box): e.g. what it cannot be asked for.
    void EngineNote(const QString& text);

protected:
    void RadioTransmit(bool on);
    // PTT on through the radio and the engine keyed: the operator types from here.
    void StartTyping();
    void SetDigitalPtt(bool on);
    void EndOfTransmission();
    // The engine reports it is back in receive: a transmission waiting for its CW identification ends.
    void EngineInReceive();
    bool AwaitingCwId() const { return cwIdWait_ > 0; }
    void FlushQueue();
    void Lookup(const QString& call);
    void WriteCapture(const QString& text);

    int kind_;
    IDigitalEngine& engine_;
    TWindowRegistry& windows_;
    TState state_ = Receive;
    TStartMode startMode_ = NoStart;
    int startCountdown_ = 0;
    int returnCountdown_ = 0;
    std::deque<QChar> queue_;
    std::array<TMacro, kMacros> macros_;
    std::deque<QString> history_;
    QString line_;
    QChar lastChar_;
    QFile capture_;
    QString captureLine_;
    int squelch_ = 25;
    int signal_ = 0, squelchBar_ = 0;  // the engine's last levels
    bool catTransmit_ = false;
    bool shown_ = false;
    bool cwIdSent_ = false;  // the CW identification of this transmission has been asked for
    int cwIdWait_ = 0;       // ticks left to wait for the engine's end after the identification
    TCallRouter router_;
};

}  // namespace vexta
