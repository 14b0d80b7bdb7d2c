// The station's port registry: which part of the program holds each serial port "Com 1".."Com 32", the
// device each "Com n" stands for, and the I/O bases of the two printer ports. The "Port Assignments"
// window shows and edits it; every opener of a serial port records itself here and names the holder in
// its " in use by " message. The registry is informative: it does not stop anyone opening a port.
//
// "Com n" is the design's name of a port; here it maps to a device path the user chooses in the window
// ([ComPorts] Device<n>), so every setting that stores a COM number keeps working.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace vexta {

class TPortRegistry {
public:
    static constexpr int kComCount = 32;

    // Record the owner of Com 1..32 (other numbers are ignored); an empty owner frees the entry.
    void AssignPort(int com, const QString& owner);
    // Free every entry whose owner is exactly this text.
    void ReleasePort(const QString& owner);
    // The owner of Com 1..32; empty for a free entry or another number.
    QString PortOwner(int com) const;

    // The device Com n stands for ([ComPorts] Device<n>); empty when none is set or n is out of range.
    QString DevicePath(int com) const;
    // Stores the device of Com n; false with the reason when the settings file cannot be written.
    bool SetDevicePath(int com, const QString& device, QString* error = nullptr);

    // The serial devices the system reports (QSerialPortInfo), sorted, plus /dev/ttyUSBn and /dev/ttySn
    // offered for the first few n.
    static QStringList AvailableDevices();

    // The printer port bases (LPT1 and LPT2), read from [ComPorts] Address9 / Address10 as hexadecimal
    // digits (defaults 378 and 278). Data = base, status = base + 1, control = base + 2.
    void LoadAddresses();
    std::uint16_t LptBase(int lpt) const;  // 1 or 2; 0 otherwise
    std::uint16_t LptData(int lpt) const { return LptBase(lpt); }
    std::uint16_t LptStatus(int lpt) const { return LptBase(lpt) ? LptBase(lpt) + 1 : 0; }
    std::uint16_t LptControl(int lpt) const { return LptBase(lpt) ? LptBase(lpt) + 2 : 0; }

private:
    std::array<QString, kComCount + 1> owners_;
    std::array<std::uint16_t, 3> lptBase_{0, 0x378, 0x278};
};

// The program's registry, owned by the Port Assignments window; it exists from the first call.
TPortRegistry& PortRegistry();

}  // namespace vexta
