// What the logging windows (logbook, contest window, DX-pedition entry, message bar) ask of the
// transmitting windows of the station: the CW keyer (TWindowId::Keyer), the voice keyer (VoiceKeyer) and
// the digital terminals (MRTTY, PSK). Each window implements its interface next to IBusWindow and is
// found in the window registry with As<>(); while a slot holds a stand-in the callers do without.
#pragma once

#include <QString>

class QObject;

namespace vexta {

class IKeyerLink {
public:
    virtual ~IKeyerLink() = default;
    // PTT reasons: the PTT line is on while any is set.
    static constexpr int kPttCw = 1, kPttDigital = 2, kPttVoice = 4, kPttLeadIn = 8;

    // Sends text as CW through the active keyer configuration; sender is the window that asks.
    virtual void SendCw(QObject* sender, const QString& text) = 0;
    // Stops sending; true only for direct keying that was busy. With keepSerial a serial keyer goes on.
    virtual bool AbortCw(bool keepSerial) = 0;
    virtual void SetPttFlag(int reason, bool on) = 0;
    // General CW message n (1..10) with every "@" replaced by call.
    virtual void SendCwMessage(int n, const QString& call) = 0;
    virtual int CwSpeed() = 0;
    virtual int GetRepeatDelay() = 0;  // units of 250 ms
    virtual bool IsSending() = 0;
    // 0 faster, 1 slower, any other value re-applies the speed.
    virtual void StepSpeed(int direction) = 0;
    virtual void StepRepeatDelay(int up) = 0;
};

class IVoiceKeyerLink {
public:
    virtual ~IVoiceKeyerLink() = default;
    // A missing file does nothing.
    virtual void PlayMessage(const QString& fileName) = 0;
    virtual void RecordMessage(const QString& fileName) = 0;
    virtual void StopMessage() = 0;
    virtual bool IsPlaying() = 0;
};

class IDigitalTerminalLink {
public:
    virtual ~IDigitalTerminalLink() = default;
    // Transmits a text (a function-key message) with the terminal's transmit sequence.
    virtual void TransmitText(const QString& text) = 0;
    // Characters still waiting to go out; 0 when the terminal is receiving.
    virtual int TxBufferCount() = 0;
    virtual bool IsTransmitting() = 0;
    virtual void AbortTransmit() = 0;
};

}  // namespace vexta
