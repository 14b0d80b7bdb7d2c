#include "station/rotors/RotorTypes.h"

namespace vexta {

QByteArray TBigBoyRotor::Command(int h) const { return QByteArray::number(h) + '\r'; }

QByteArray TBigBoyRotor::Poll(bool headingShown) const { return headingShown ? QByteArray() : QByteArray("\r"); }

std::optional<int> TBigBoyRotor::Receive(char byte, QByteArray& buffer)
{
    return CollectToCr(byte, buffer, [](const QByteArray& reply) -> std::optional<int> {
        const std::optional<int> value = WholeNumber(reply);
        return value ? NormalizeHeading(*value + 110) : -1;
    });
}

}  // namespace vexta
