#include "station/rotors/RotorTypes.h"

#include <cmath>

namespace vexta {

QByteArray TTornelRotor::Command(int h) const { return (m2_ ? "A" : "") + QByteArray::number(h) + '\r'; }

QByteArray TTornelRotor::Poll(bool) const { return m2_ ? QByteArray("A\r") : QByteArray(); }

std::optional<int> TTornelRotor::ReadReply(const QByteArray& reply)
{
    const int equals = reply.indexOf('=');
    if (!reply.startsWith('A') || equals < 1 || reply.mid(1, equals).contains("ERR"))
        return std::nullopt;
    QByteArray number;
    for (qsizetype i = equals + 1; i < reply.size(); ++i) {
        const char c = reply[i];
        if (c == ' ')
            continue;
        if ((c >= '0' && c <= '9') || c == '.')
            number.append(c);
        else
            break;
    }
    if (number.isEmpty())
        return -1;
    bool ok = false;
    const double degrees = number.toDouble(&ok);
    return ok ? int(std::lround(degrees)) : 999;
}

std::optional<int> TTornelRotor::Receive(char byte, QByteArray& buffer)
{
    // Some RC2800s end their lines with LF, others with CR and LF.
    return CollectToCr(byte == '\n' ? '\r' : byte, buffer, &TTornelRotor::ReadReply);
}

}  // namespace vexta
