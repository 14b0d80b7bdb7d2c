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

// The control lines of every port, recorded: pseudo-terminals have none.
class TRecordingLines : public IControlLines {
public:
    TRecordingLines() { TSerialDevice::SetControlLines(this); }
    ~TRecordingLines() override { TSerialDevice::SetControlLines(nullptr); }

    bool SetLine(QSerialPort& port, TControlLine line, bool on) override
    {
        sets.emplace_back("/dev/" + port.portName(), line, on);  // Qt names /dev/pts/0 "pts/0"
        return true;
    }
    bool ReadLine(QSerialPort&, TControlLine line) override { return inputs.count(line) > 0; }

    std::vector<std::tuple<QString, TControlLine, bool>> sets;
    std::set<TControlLine> inputs;
};

}  // namespace vexta::test
