// A radio or rotor on the far side of a pseudo-terminal: the link under test opens the slave as "Com n"
// through the port registry; the simulator answers on the master side. It records every byte it gets,
// and answers each command it knows with a canned reply (the way pty rig simulators test back-ends).
#pragma once

#include "station/SerialDevice.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace vexta::test {

class TPtySimulator : public QObject {
public:
    TPtySimulator();
    ~TPtySimulator() override;

    QString SlavePath() const { return slavePath_; }
    // Maps Com n to this simulator's device.
    void PlugInto(int com);

    // Whenever the bytes received (since the last answer) contain command, reply goes back.
    void Answer(const QByteArray& command, const QByteArray& reply) { answers_.emplace_back(command, reply); }
    // Or a handler that sees everything pending and returns what to send (it may clear pending).
    std::function<QByteArray(QByteArray& pending)> handler;

    void Send(const QByteArray& bytes);
    const QByteArray& Received() const { return received_; }
    void ClearReceived() { received_.clear(); pending_.clear(); }
    // Waits (running the event loop) until at least count bytes have arrived; false on timeout.
    bool WaitForBytes(qsizetype count, int ms = 3000);
    // The far end goes away, as an unplugged adapter.
    void Unplug();

private:
    void OnReadable();
    int master_ = -1;
    int slaveKeep_ = -1;
    QString slavePath_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray received_, pending_;
    std::vector<std::pair<QByteArray, QByteArray>> answers_;
};

// The control lines of every port, recorded by the device behind the descriptor: pseudo-terminals have
// none. The keying thread sets lines too, so every access is under a lock.
class TRecordingLines : public IControlLines {
public:
    using TSet = std::tuple<QString, TControlLine, bool>;
    TRecordingLines() { TSerialDevice::SetControlLines(this); }
    ~TRecordingLines() override { TSerialDevice::SetControlLines(nullptr); }

    bool SetLine(int fd, TControlLine line, bool on) override;
    bool ReadLine(int fd, TControlLine line) override;

    std::vector<TSet> Sets() const;
    // The last value set on a device's line; nothing when it was never set.
    std::optional<bool> Last(const QString& device, TControlLine line) const;
    void Clear();
    void SetInput(TControlLine line, bool on);

    // Kept for tests that read them on the GUI thread while no other thread keys.
    std::vector<TSet> sets;
    std::set<TControlLine> inputs;

private:
    mutable std::mutex mutex_;
};

}  // namespace vexta::test
