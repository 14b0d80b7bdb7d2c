#include "station/rotors/RotorTypes.h"

namespace vexta {

QByteArray TDcuRotor::Command(int h) const
{
    QByteArray cmd = "AP" + QByteArray::number(h + 1000) + ";AM1;";
    return type_ == rtGreenHeron ? cmd : cmd + '\r';
}

QByteArray TDcuRotor::Poll(bool) const { return type_ == rtGreenHeron ? "AI1;" : "AI1;\r"; }

std::optional<int> TDcuRotor::Receive(char byte, QByteArray& buffer)
{
    if (type_ == rtDcu1)
        return CollectToCr(byte, buffer, [](const QByteArray& reply) { return WholeNumber(reply); });
    if (type_ == rtGreenHeron && byte == ';') {
        if (const std::optional<int> value = WholeNumber(buffer)) {
            buffer.clear();
            return *value >= 1000 ? *value - 1000 : *value;
        }
    }
    if (byte == '\r') {
        buffer.clear();
        return std::nullopt;
    }
    if (buffer.size() >= 64)
        buffer.clear();
    buffer.append(byte);
    // RotorEZ answers ";hhh".
    if (type_ == rtRotorEz && buffer.size() == 4 && buffer[0] == ';') {
        const std::optional<int> value = WholeNumber(buffer.mid(1));
        buffer.clear();
        return value ? *value : 0;
    }
    return std::nullopt;
}

}  // namespace vexta
