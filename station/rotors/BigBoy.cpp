#include "station/rotors/RotorTypes.h"

namespace vexta {

namespace {
constexpr char kStx = 0x02;
}  // namespace

QByteArray TBigBoyRotor::Command(int h) const { return kStx + QByteArray("AG") + QByteArray::number(h) + '\r'; }

QByteArray TBigBoyRotor::Poll(bool) const { return kStx + QByteArray("A?\r"); }

std::optional<int> TBigBoyRotor::Receive(char byte, QByteArray& buffer)
{
    // STX is below the bytes collected: the reply reads "A,?,290,R".
    return CollectToCr(byte, buffer, [](const QByteArray& reply) -> std::optional<int> {
        if (reply.startsWith("A,")) {
            const QList<QByteArray> fields = reply.split(',');
            if (fields.size() < 3 || fields[1] != "?")
                return std::nullopt;  // the answer to a command ("A,G,R"), or an error
            const std::optional<int> value = WholeNumber(fields[2].trimmed());
            return value ? NormalizeHeading(*value) : -1;
        }
        const std::optional<int> value = WholeNumber(reply);
        return value ? NormalizeHeading(*value + 110) : -1;
    });
}

}  // namespace vexta
