// The sound-card engine behind the RTTY and PSK terminals: one operation for each thing the terminals
// ask of it, and signals for what it reports. The terminals never know which program does the work.
#pragma once

#include <QChar>
#include <QObject>
#include <QString>

namespace vexta {

class IDigitalEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IDigitalEngine() override = default;

    // Starts the engine unless it is already running; the answer comes as Started or Error.
    virtual void Start() = 0;
    // The program is ending: the engine goes back to receive, and a program we started is stopped.
    virtual void Stop() = 0;
    // Whether the engine can run here at all; why not, otherwise.
    virtual bool Available(QString* why) const = 0;
    virtual bool Running() const = 0;
    // The terminal in use polls the engine while it is shown.
    virtual void SetPolling(bool on) = 0;

    // Transmit: key up now (RTTY 3 with 2, PSK 33).
    virtual void Transmit() = 0;
    // Back to receive once what is queued has gone (RTTY 3 with 0, PSK 34).
    virtual void Receive() = 0;
    virtual void EndAfterBuffer() = 0;
    // Stop at once, dropping what is queued (PSK 35).
    virtual void AbortTransmit() = 0;
    // Characters to send (RTTY 4, PSK 40).
    virtual void QueueText(const QString& text) = 0;
    // Characters queued and not yet sent (the RTTY engine's pending count, PSK TXCharsRemaining).
    virtual int TxBufferCount() const = 0;

    // The modem by the engine's name of it (PSK 58, and RTTY).
    virtual void SetModem(const QString& name) = 0;
    // RTTY: mark, shift and baud (8, 9, 10). The mark always reaches the engine; shift and baud only
    // where CanSetRttyShiftAndBaud says so (otherwise they are the engine's own settings).
    virtual void SetRtty(int markHz, int shiftHz, double baud) = 0;
    virtual bool CanSetRttyShiftAndBaud() const = 0;
    // A CW identification where the transmit text stands now; false when the engine cannot be asked
    // for one (it then identifies by its own settings).
    virtual bool SendCwId() = 0;
    // The call the CW identification sends.
    virtual void SetOwnCall(const QString& call) = 0;
    // The audio frequency the modem works on (PSK 57); the last one the engine reported.
    virtual void SetCarrier(int hz) = 0;
    virtual int Carrier() const = 0;
    // Transmit on a fixed audio frequency while the receive frequency moves (PSK LockTX).
    virtual void SetTxLock(bool on) = 0;
    virtual void SetAfc(bool on, int rangeHz) = 0;
    // Squelch level 0..100.
    virtual void SetSquelch(bool on, int level) = 0;
    virtual void SetSquelchLevel(int level) = 0;
    virtual void SetReverse(bool on) = 0;

signals:
    // The engine answers (also when it was found running): the terminal in use sends its set-up.
    void Started();
    // An error text; empty when the engine is well again. Sent once per cause.
    void Error(const QString& text);
    void CharacterReceived(QChar c);
    void TransmitStateChanged(bool transmitting);
    // Signal quality and squelch level, 0..100; a quality of -1 when the engine hears no audio at all.
    void LevelsChanged(int signal, int squelch);
    // The RTTY modem's baud and shift as the engine shows them ("45 /170").
    void RttySettingsShown(const QString& baudAndShift);
    void SwitchesChanged(bool afc, bool squelch, bool reverse);
    // The operator moved the engine's frequency (a click on its waterfall).
    void CarrierMoved(int hz);
};

}  // namespace vexta
