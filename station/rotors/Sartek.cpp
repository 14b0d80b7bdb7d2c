#include "station/rotors/RotorTypes.h"

#include <algorithm>

namespace vexta {

QByteArray TSartekRotor::Command(int h) const
{
    const int limited = std::clamp(h, 2, 358);
    QByteArray once;
    once.append('P').append(char(limited * 255 / 360)).append('\r');
    return once + once;
}

QByteArray TSartekRotor::Poll(bool) const { return "AI1;\r"; }

std::optional<int> TSartekRotor::Receive(char byte, QByteArray& buffer)
{
    return CollectToCr(byte, buffer, [](const QByteArray& reply) { return WholeNumber(reply); });
}

}  // namespace vexta
