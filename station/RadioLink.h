// One radio link: the connection to one transceiver and the rules of polling it, without a window.
//
// It opens the radio port (a serial port, a LAN unit over TCP, or none for the Pegasus files and the
// radio-control program), polls on a 250 ms tick, cuts the replies into frames for the CAT protocol of
// the chosen model, reports each complete reading, declares the radio silent after 15 s without one,
// tunes and keys the radio, and passes the radio's traffic to and from the link port so that another
// program can share the radio (polling pauses while that program talks).
#pragma once

#include "core/RadioData.h"
#include "station/RadioSettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpSocket;

namespace vexta {

class TCatProtocol;
class TPortlessRadio;
class TSerialDevice;

// The "Connected" lamp: silent, poll sent and unanswered, a reading, a reading while the link port talks.
enum class TLamp { Red, Yellow, Lime, Aqua };

class TRadioLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kSilenceTicks = 60;  // 15 s
    static constexpr int kInitialHold = 20;   // no polling in the first 5 s
    static constexpr int kLinkHold = 60;      // 15 s after the link port's last byte
    static constexpr int kMaxBuffer = 2048;   // no family's frame is longer
    static constexpr int kFrameGapMs = 150;   // a quiet spell this long ends whatever frame was arriving

    explicit TRadioLink(int number, QObject* parent = nullptr);
    ~TRadioLink() override;

    using TReport = std::function<void(const TRadioData&)>;
    void SetReportSink(TReport sink) { report_ = std::move(sink); }
    // Tests tick by hand: the timer is then only marked as running.
    void SetManualTicks(bool manual) { manualTicks_ = manual; }

    // The link's start: the first 5 s hold, the link port when one is set, then OpenRadio. A radio port
    // that cannot be opened at start keeps its setting and is tried again every 2 s.
    void Init();
    // Loads the settings and (re)opens the ports. A port the user chose that is missing or in use falls
    // back to "Disable" and the settings are saved.
    void OpenRadio() { Open(false); }
    void CloseRadio();
    // The 250 ms tick (only while AppRunning).
    void Tick();

    void SetFrequency(const QString& freqHz, int mode);
    void SetTransmit(bool on);
    void RestorePrevious();
    void PollRadio();
    void SendKeyerBytes(const QByteArray& bytes);
    // The keyer keys CW or PTT on the radio port's lines: only while that line's choice is "Auto" and
    // the radio port is one of Com 1 .. Com 8.
    void SetDtr(bool on);
    void SetRts(bool on);

    int Number() const { return number_; }
    int Protocol() const { return protocol_; }
    int UnitNumber() const { return settings_.Unit; }
    int ComNumber() const;
    int DtrMode() const { return settings_.Dtr; }
    int RtsMode() const { return settings_.Rts; }
    TSerialDevice* RadioPortObject() const { return radioPort_.get(); }
    const TRadioSettings& Settings() const { return settings_; }
    const TRadioData& Data() const { return data_; }
    // The ticks between two polls at the interval of the settings (a poll interval of 0: every other).
    int PollPeriod() const { return interval_ > 0 ? interval_ * 4 : 2; }
    TLamp Lamp() const { return lamp_; }
    bool TimerRunning() const { return timerOn_; }
    bool RadioPortOpen() const;
    const QString& PreviousFreq() const { return previousFreq_; }
    int PreviousMode() const { return previousMode_; }
    TPortlessRadio* Portless() const { return portless_.get(); }

signals:
    void LampChanged(vexta::TLamp lamp);
    // The three displays: frequency (DisplayFreq), mode text, band number text; all empty when silent.
    void DisplayChanged(const QString& freq, const QString& mode, const QString& band);
    // A message for the user (open failures, a lost port).
    void Message(const QString& text);
    // The settings were changed by the link itself (a fall-back to "Disable").
    void SettingsSaved();
    // The program behind a portless radio (rigctld) came or went; text says what the link is now.
    void LinkStateChanged(const QString& text, bool up);

private:
    // User: the operator's choice, which falls back to "Disable" when it cannot be opened; Start and
    // Retry keep the setting and try again, Start telling the operator, Retry silently.
    enum class TOpenMode { User, Start, Retry };
    void Open(bool atStart);
    void OpenSerial(TOpenMode mode);
    void OpenLan();
    void OpenLinkPort();
    void StartTimer();
    void StopTimer();
    void OnRadioBytes(const QByteArray& bytes);
    // The receive buffer is a frame: parsed, and what it asks of the link done. False when the frame
    // came out of step (nothing more is read until the radio falls quiet or is polled).
    bool TakeFrame();
    void OnLinkBytes(const QByteArray& bytes);
    void OnPortLost(const QString& reason);
    void Write(const QByteArray& bytes);
    void SetMode(int mode);
    void SendFrequency(const QString& freqHz);
    void SetLamp(TLamp lamp);
    void GoSilent();
    // The protocol's closing command (CAT off), handed to the driver before anything closes the port;
    // false when the protocol has none.
    bool SendCatOff();
    void FallBack(const QString& message);

    int number_;
    TRadioSettings settings_;
    int protocol_ = 0;
    int portChosen_ = 0;
    std::unique_ptr<TCatProtocol> cat_;
    std::unique_ptr<TPortlessRadio> portless_;
    std::unique_ptr<TSerialDevice> radioPort_;
    std::unique_ptr<TSerialDevice> linkPort_;
    std::unique_ptr<QTcpSocket> radioSocket_;
    std::unique_ptr<QTcpSocket> keyerSocket_;
    QTimer timer_;
    QTimer quiet_;  // a reply complete once the radio falls quiet
    bool manualTicks_ = false;
    bool timerOn_ = false;
    TReport report_;

    TRadioData data_;
    QByteArray buffer_;
    int ticks_ = 0;          // ticks since the link started, for the age of the last byte
    int lastByteTick_ = -100;
    bool reportReady_ = false;
    QElapsedTimer sinceLastByte_;
    bool outOfStep_ = false;  // a frame did not parse: bytes are dropped until the radio falls quiet
    int pollCount_ = 0;
    int silenceCount_ = kSilenceTicks;
    int holdCount_ = kInitialHold;
    int interval_ = 1;
    TLamp lamp_ = TLamp::Red;
    QString previousFreq_;
    int previousMode_ = 0;
    bool retryOpen_ = false;  // the radio port is to be opened again (missing at start, or lost)
    bool lostReported_ = false;
};

}  // namespace vexta
