// The CW keyer's rules without a window: sending text by the active configuration (direct keying through
// the keying thread, a serial keyer's byte protocol, a LAN keyer through the radio link), the PTT reasons
// and the PTT line, the speed, the two CW ports and what happens when a radio takes its lines away.
//
// Only radio 1's configuration is ever active (a copy made at start and by Apply); radio 2's opens its
// port and gets the speed and weighting bytes. Every way out of a transmission drops the key and PTT:
// an abort, a port that closes under the keyer, an exception while sending, and shutdown.
#pragma once

#include "core/KeyingLinks.h"
#include "station/KeyerSettings.h"
#include "station/KeyerThread.h"
#include "station/Sidetone.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vexta {

class TRadioHub;
class TSerialDevice;
class TWindowRegistry;

class TKeyerCore : public QObject, public IKeyerPtt {
    Q_OBJECT
public:
    static constexpr int kOutputMs = 2;  // the serial keyers' byte pace

    explicit TKeyerCore(TWindowRegistry& windows, QObject* parent = nullptr);
    ~TKeyerCore() override;

    // The radio hub; without one the keyer looks it up in the Radio Control window.
    void SetHub(TRadioHub* hub);
    // The bus sender of the keyer (its speed and repeat delay changed); without one codes go to SendMsg.
    void SetSender(std::function<void(int)> send) { send_ = std::move(send); }

    // Creation: settings read, ports opened, PTT cleared, the keying thread started (real-time when
    // asked and allowed), sidetone and paddles applied, the speed applied. Nothing is keyed.
    void Init(bool realTime = true);
    void Shutdown();

    const TKeyerSettings& Settings() const { return settings_; }
    const TKeyerConfig& Active() const { return active_; }
    // "Apply": writes [Keyer], reopens the CW ports, makes radio 1's configuration active again.
    void Apply(const TKeyerSettings& settings);

    void SendCw(const QString& text);
    bool AbortCw(bool keepSerial);
    void SetPttFlag(int reason, bool on) override;
    int PttReasons() const { return reasons_; }
    void SendCwMessage(int n, const QString& call);
    int CwSpeed() const { return settings_.Speed; }
    int GetRepeatDelay() const { return settings_.Repeat; }
    bool IsSending() const { return engine_.IsBusy(); }
    void StepSpeed(int direction);
    void StepRepeatDelay(int up);
    // The weighting track bar moved: the byte to each serial keyer.
    void SetWeighting(int weighting);
    void RadioDtrTaken(int radio);
    void RadioRtsTaken(int radio);

    // Key type of a configuration's port: 0 none, 1 COM DTR, 2 printer port, 3 / 4 radio 1's / 2's DTR.
    int KeyType(int radio) const { return keyType_[radio == 2 ? 1 : 0]; }
    TSerialDevice& CwPort(int radio) { return *cwPorts_[radio == 2 ? 1 : 0]; }
    TKeyerThread& Engine() { return engine_; }
    TSidetone& Sidetone() { return sidetone_; }
    // Bytes waiting for the serial keyer and the position of the next one (1-based).
    const QByteArray& SerialBuffer() const { return buffer_; }
    int SendPosition() const { return sendPos_; }
    bool OutputRunning() const { return output_.isActive(); }
    // One step of the 2 ms output timer (tests step it by hand).
    void OutputTick();

signals:
    // A message for the operator: an error box, or with warning a warning box.
    void Message(const QString& text, bool warning);
    // The configurations changed by the keyer itself (a port that fell back to "Disable").
    void SettingsChanged();
    void SpeedChanged(int wpm);

private:
    TRadioHub* Hub() const;
    void OpenCwPort(int radio);
    void OpenPorts();
    bool OpenSerial(int radio, bool report);
    void FallBack(int radio, const QString& message);
    void ApplySidetone();
    void ApplyPaddles();
    // Picks the key and PTT lines of the active configuration and watches the ports behind them.
    void SelectLines();
    TSerialDevice* LinePort(bool forPtt) const;
    void PortClosing(TSerialDevice* device);
    void DropCw();
    void Send(int code);
    void Warn(const QString& text) { emit Message(text, true); }
    void Error(const QString& text) { emit Message(text, false); }

    TWindowRegistry& windows_;
    TRadioHub* hub_ = nullptr;
    bool hubSet_ = false;
    std::function<void(int)> send_;
    TKeyerSettings settings_;
    TKeyerConfig active_;
    std::array<std::unique_ptr<TSerialDevice>, 2> cwPorts_;
    std::array<int, 2> keyType_{0, 0};
    std::atomic<int> reasons_{0};
    TKeyerThread engine_;
    TSidetone sidetone_;
    QByteArray buffer_;
    int sendPos_ = 1;
    QTimer output_;
    std::thread::id guiThread_;
    std::vector<QMetaObject::Connection> watched_;
    bool started_ = false;
};

}  // namespace vexta
