// The two printer ports of the station (band data, SO2R switching, and for the keyer CW key, PTT and
// paddles), reached through Linux ppdev. "LPT 1" and "LPT 2" map to the /dev/parportN whose base address
// is the one set in the port registry (378, 278 ...), else to /dev/parport0 and /dev/parport1.
//
// ppdev's claim is exclusive, so each port is opened and claimed once and the handle is shared by the
// radio hub and the keying thread. The control register is written only through one shadow copy under a
// lock: key, PTT and SO2R changes from two threads never undo each other.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace vexta {

// Register access of one claimed port.
class IParallelDevice {
public:
    virtual ~IParallelDevice() = default;
    virtual bool WriteData(std::uint8_t value) = 0;
    virtual bool ReadControl(std::uint8_t& value) = 0;
    virtual bool WriteControl(std::uint8_t value) = 0;
    virtual bool ReadStatus(std::uint8_t& value) = 0;
};

class TParallelPort {
public:
    explicit TParallelPort(int lpt) : lpt_(lpt) {}

    // Opens and claims the port on first use; false with the reason (kept for Error()) when it cannot.
    bool Open();
    bool IsOpen() const;
    void Close();
    const QString& Error() const { return error_; }
    QString DevicePath() const;

    bool WriteData(std::uint8_t value);
    // Changes only the masked bits of the control register.
    bool SetControlBits(std::uint8_t mask, std::uint8_t value);
    std::uint8_t Control() const;
    bool ReadStatus(std::uint8_t& value);

private:
    int lpt_;
    mutable std::mutex mutex_;
    std::unique_ptr<IParallelDevice> device_;
    std::uint8_t shadow_ = 0;
    QString error_;
};

// LPT1 or LPT2; any other number gives a stand-in that never opens.
TParallelPort& ParallelPort(int lpt);

// How a port's device is opened: ppdev unless tests put a recording fake in its place.
using TParallelOpener = std::function<std::unique_ptr<IParallelDevice>(const QString& path, QString* error)>;
void SetParallelOpener(TParallelOpener opener);  // empty restores ppdev
// Closes both ports (tests, and the opener change).
void CloseParallelPorts();

}  // namespace vexta
