// Where the Nerovia LAN units are reached. Radio unit n answers at the radio base address + n (TCP port
// 8000, its keyer on 8110); rotor unit u, socket s at the rotor base + u (TCP port 9100 + s). The bases
// and ports are settings ([Nerovia]) whose defaults are the units' factory addresses; nothing dials out
// until a radio or rotor port is set to the LAN entry.
#pragma once

#include <QString>

namespace vexta {

struct TLanUnits {
    QString RadioBase = "192.168.0.144";
    int RadioPort = 8000;
    int KeyerPort = 8110;
    QString RotorBase = "192.168.0.193";
    int RotorPort = 9100;

    static TLanUnits Load();
    bool Save(QString* error = nullptr) const;

    // The address of unit n counted from base (its last part raised by n); empty for a bad base.
    static QString Address(const QString& base, int n);
    QString RadioAddress(int unit) const { return Address(RadioBase, unit); }
    QString RotorAddress(int unitIndex) const { return Address(RotorBase, unitIndex / 4); }
    int RotorSocketPort(int unitIndex) const { return RotorPort + unitIndex % 4; }
};

}  // namespace vexta
