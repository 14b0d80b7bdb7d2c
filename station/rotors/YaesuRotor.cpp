#include "station/rotors/RotorTypes.h"

namespace vexta {

QByteArray TYaesuRotor::Command(int h) const { return 'M' + QByteArray::number(h).rightJustified(3, '0') + '\r'; }

QByteArray TYaesuRotor::Poll(bool) const { return "C\r"; }

std::optional<int> TYaesuRotor::Receive(char byte, QByteArray& buffer)
{
    return CollectToCr(byte, buffer, [](const QByteArray& reply) -> std::optional<int> {
        // "+0123", "-0005" or "123"; the GS-232B's "AZ=123", with "  EL=000" when it has elevation.
        QByteArray digits = reply.trimmed();
        if (digits.startsWith("AZ=")) {
            digits = digits.mid(3);
            const qsizetype end = digits.indexOf(' ');
            if (end >= 0)
                digits.truncate(end);
        }
        int sign = 1;
        if (digits.startsWith('+') || digits.startsWith('-')) {
            sign = digits[0] == '-' ? -1 : 1;
            digits.remove(0, 1);
        }
        const std::optional<int> value = WholeNumber(digits);
        return value ? sign * *value : -1;
    });
}

}  // namespace vexta
