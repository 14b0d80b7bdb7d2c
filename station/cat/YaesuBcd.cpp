#include "station/cat/YaesuBcd.h"

#include "core/Modes.h"
#include "core/TextUtils.h"

namespace vexta {

TCatResult TYaesuBcdProtocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    if (frame.size() < 5)
        return result;
    // The FT-897 also reports WFM (06), DIG (0A, read as RTTY as the logbook reads "DIG") and PKT (0C).
    switch (quint8(frame[4]) & 0x0F) {
    case 0x0: data.Mode = 5; break;
    case 0x1: data.Mode = 6; break;
    case 0x2:
    case 0x3: data.Mode = 1; break;
    case 0x4: data.Mode = 7; break;
    case 0x6:
    case 0x8: data.Mode = 8; break;
    case 0xA: data.Mode = 3; break;
    case 0xC: data.Mode = 9; break;
    default: break;
    }
    // The radio gives tens of Hz. A nibble above 9 is no frequency: no reading (not a reading of 0 Hz).
    QString digits = QString::fromLatin1(frame.left(4).toHex());
    if (!IsInteger(digits))
        return result;
    result.ReportReady = CompleteReading(QString::number(digits.toLongLong() * 10), data);
    return result;
}

QByteArray TYaesuBcdProtocol::OpenCommand() const
{
    return Code() == rpFt847 ? Bytes({0x00, 0x00, 0x00, 0x00, 0x00}) : QByteArray();
}

QByteArray TYaesuBcdProtocol::CloseCommand() const
{
    return Code() == rpFt847 ? Bytes({0x00, 0x00, 0x00, 0x00, 0x80}) : QByteArray();
}

QByteArray TYaesuBcdProtocol::ModeCommand(int mode) const
{
    switch (mode) {
    case 1: return Bytes({0x02, 0x00, 0x00, 0x02, 0x07});
    case 5: return Bytes({0x00, 0x00, 0x00, 0x00, 0x07});
    case 6: return Bytes({0x01, 0x00, 0x00, 0x01, 0x07});
    case 7: return Bytes({0x04, 0x00, 0x00, 0x04, 0x07});
    case 8: return Bytes({0x08, 0x00, 0x00, 0x08, 0x07});
    default: break;
    }
    // The FT-897 (and FT-817) works RTTY and the sound-card modes in DIG, packet in PKT; the FT-847 has
    // neither.
    if (Code() != rpFt897)
        return {};
    if (mode == mdPKT)
        return Bytes({0x0C, 0x00, 0x00, 0x00, 0x07});
    if (mode == mdRTTY || IsDataMode(mode))
        return Bytes({0x0A, 0x00, 0x00, 0x00, 0x07});
    return {};
}

QByteArray TYaesuBcdProtocol::SplitOffCommand() const
{
    // The FT-847 has no split command.
    return Code() == rpFt897 ? Bytes({0x00, 0x00, 0x00, 0x00, 0x82}) : QByteArray();
}

QByteArray TYaesuBcdProtocol::FrequencyCommand(const QString& freqHz) const
{
    const QString d = PadDigits(freqHz, 9);
    QByteArray cmd;
    cmd.append(BcdPair(d, 1)).append(BcdPair(d, 3)).append(BcdPair(d, 5)).append(BcdPair(d, 7)).append(char(0x01));
    return cmd;
}

QByteArray TYaesuBcdProtocol::PttCommand(bool on) const
{
    return Bytes({0x00, 0x00, 0x00, 0x00, on ? 0x08 : 0x88});
}

}  // namespace vexta
