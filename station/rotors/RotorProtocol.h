// The command and reply formats of the rotator types. A rotor frame holds one protocol object made from
// its type; the frame owns the port, the timing and the offsets, the protocol only builds commands and
// reads replies. One type (or a family of types sharing a format) per file in this folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vexta {

// Rotor types as the type list numbers them.
enum TRotorType : int {
    rtNone = 0, rtBigBoy, rtCorvaneTornel, rtDcu1, rtM2_2800, rtRotorEz, rtSartek, rtYaesu, rtTicRing,
    rtGreenHeron, rtAlfaSpid, rtTouchScreen, rtDemo,
};
const QStringList& RotorTypeNames();

// Brings any heading into 0..359 (negative ones too).
int NormalizeHeading(int heading);

class TRotorProtocol {
public:
    virtual ~TRotorProtocol() = default;
    // The command that turns the rotor to h (0..359, offset already applied).
    virtual QByteArray Command(int h) const = 0;
    // The poll; headingShown tells whether the frame shows a heading now.
    virtual QByteArray Poll(bool headingShown) const = 0;
    // Types whose polls start a fresh reply.
    virtual bool ClearBeforePoll() const { return true; }
    // One received byte; a completed reply gives its heading (outside 0..359: no heading to show).
    virtual std::optional<int> Receive(char byte, QByteArray& buffer) = 0;
};

// The protocol of a type that is reached through a port; nullptr for None, TouchScreen and Demo.
std::unique_ptr<TRotorProtocol> MakeRotorProtocol(int type);

// Shared reply readers.
// A whole number (digits only) or nothing.
std::optional<int> WholeNumber(const QByteArray& text);
// A reply ended by CR, collecting printable bytes only; the completed text is handed to read.
template <class TRead>
std::optional<int> CollectToCr(char byte, QByteArray& buffer, TRead read)
{
    if (byte == '\r') {
        const QByteArray reply = buffer;
        buffer.clear();
        return read(reply);
    }
    if (quint8(byte) >= 0x20 && buffer.size() < 64)
        buffer.append(byte);
    return std::nullopt;
}

}  // namespace vexta
