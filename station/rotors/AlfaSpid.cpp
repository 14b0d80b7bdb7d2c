#include "station/rotors/RotorTypes.h"

namespace vexta {

QByteArray TAlfaSpidRotor::Command(int h) const
{
    QByteArray cmd = "W" + QByteArray::number(h + 360) + "0";
    cmd.append(char(0x01)).append("0000/ ");
    return cmd;
}

QByteArray TAlfaSpidRotor::Poll(bool) const
{
    QByteArray poll = "W0000000000";
    poll.append(char(0x1F)).append(char(0x20));
    return poll;
}

std::optional<int> TAlfaSpidRotor::Receive(char byte, QByteArray& buffer) const
{
    if (byte == ' ' && buffer.size() > 3) {
        const int heading = 100 * quint8(buffer[1]) + 10 * quint8(buffer[2]) + quint8(buffer[3]) - 360;
        buffer.clear();
        return heading;
    }
    if (buffer.size() >= 64)
        buffer.clear();
    buffer.append(byte);
    return std::nullopt;
}

}  // namespace vexta
