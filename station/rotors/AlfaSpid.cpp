#include "station/rotors/RotorTypes.h"

namespace vexta {

namespace {
// The controller's four heading digits: (degrees + 360) in its steps per degree, as ASCII digits.
QByteArray Digits(int degrees, int steps)
{
    return QByteArray::number((degrees + 360) * steps).rightJustified(4, '0');
}
}  // namespace

QByteArray TAlfaSpidRotor::Command(int h) const
{
    // The 13-byte Rot2Prog packet: "W", azimuth digits, its resolution, elevation digits (elevation 0),
    // its resolution, the set command "/" and the end byte.
    QByteArray cmd = "W" + Digits(h, steps_);
    cmd.append(char(steps_)).append(Digits(0, steps_)).append(char(steps_)).append("/ ");
    return cmd;
}

QByteArray TAlfaSpidRotor::Poll(bool) const
{
    QByteArray poll = "W0000000000";
    poll.append(char(0x1F)).append(char(0x20));
    return poll;
}

std::optional<int> TAlfaSpidRotor::Receive(char byte, QByteArray& buffer)
{
    if (byte == ' ' && buffer.size() > 3) {
        // The reply "W", the heading in degrees + 360 as four values (hundreds, tens, units, tenths),
        // the controller's steps per degree, the elevation the same way, then the space.
        const qsizetype w = buffer.lastIndexOf('W');
        const qsizetype at = w >= 0 && buffer.size() - w > 3 ? w : 0;
        const int heading = 100 * quint8(buffer[at + 1]) + 10 * quint8(buffer[at + 2]) + quint8(buffer[at + 3]) - 360;
        if (at + 5 < buffer.size()) {
            // Any resolution whose command digits still fit four places (719 degrees x steps).
            const int steps = quint8(buffer[at + 5]);
            if (steps >= 1 && 719 * steps <= 9999)
                steps_ = steps;
        }
        buffer.clear();
        return heading;
    }
    if (buffer.size() >= 64)
        buffer.clear();
    buffer.append(byte);
    return std::nullopt;
}

}  // namespace vexta
