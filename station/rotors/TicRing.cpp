#include "station/rotors/RotorTypes.h"

namespace vexta {

QByteArray TTicRingRotor::Command(int h) const
{
    const int b = h < 180 ? h + 180 : h - 180;
    QByteArray cmd;
    cmd.append(char(0xFF)).append(char(b >> 8)).append(char(b & 0xFF)).append(char(0xEE));
    return cmd;
}

QByteArray TTicRingRotor::Poll(bool) const { return QByteArray(1, char(0xCC)); }

std::optional<int> TTicRingRotor::Receive(char byte, QByteArray& buffer)
{
    buffer.append(byte);
    if (buffer.size() < 2)
        return std::nullopt;
    const quint8 b1 = quint8(buffer[0]), b2 = quint8(buffer[1]);
    buffer.clear();
    const int c = (b2 >> 1) + ((b1 & 0x10) ? 128 : 0) + ((b1 & 0x20) ? 256 : 0);
    // The ring counts from south: turned back by 180 degrees, into 0..359.
    return NormalizeHeading(c + 180);
}

}  // namespace vexta
