#include "station/rotors/RotorTypes.h"

#include <cmath>

namespace vexta {

namespace {

// A heading in degrees as these controllers give it: digits, perhaps a tenth ("090.0"), perhaps padded
// with spaces (" 90.0"); rounded to whole degrees.
std::optional<int> Degrees(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    bool point = false;
    for (char c : t) {
        if (c == '.' && !point)
            point = true;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    if (t.front() == '.' || t.back() == '.')
        return std::nullopt;
    return int(std::lround(t.toDouble()));
}

}  // namespace

QByteArray TDcuRotor::Command(int h) const
{
    // Target, then execute, as rotctl sends them to every controller of this command set.
    return "AP" + QByteArray::number(h + 1000) + ";AM1;";
}

QByteArray TDcuRotor::Poll(bool) const { return "AI1;"; }

std::optional<int> TDcuRotor::Receive(char byte, QByteArray& buffer)
{
    // The answers to "AI1;": the DCU-2, DCU-3 and ERC "090;", the RotorEZ ";090", the RT-21 "090;" or
    // "090.0;", a DCU-1 style "090" CR; a heading of 1000 or more carries the rotor number's 1.
    auto heading = [](const QByteArray& reply) -> std::optional<int> {
        const std::optional<int> value = Degrees(reply);
        if (!value)
            return std::nullopt;
        return *value >= 1000 ? *value - 1000 : *value;
    };
    if (byte == ';' && buffer.isEmpty()) {
        buffer.append(byte);  // ";090" begins
        return std::nullopt;
    }
    if (byte == ';' || byte == '\r' || byte == '\n') {
        QByteArray reply = buffer;
        buffer.clear();
        if (reply.startsWith(';'))
            reply.remove(0, 1);
        return heading(reply);
    }
    if (buffer.size() >= 64)
        buffer.clear();
    buffer.append(byte);
    if (buffer.size() == 4 && buffer[0] == ';') {
        // ";090" has no end of its own: three digits complete it (a RotorEZ reply that holds no number
        // reads as 0, as that interface has always been read).
        std::optional<int> value = heading(buffer.mid(1));
        if (!value && type_ == rtRotorEz)
            value = 0;
        if (value) {
            buffer.clear();
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace vexta
