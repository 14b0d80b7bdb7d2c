#include "station/cat/YaesuBinary.h"

#include "core/Modes.h"

namespace vexta {

namespace {
// Big-endian value of bytes first..last (1-based).
quint32 BigEndian(const QByteArray& frame, int first, int last)
{
    quint32 value = 0;
    for (int i = first; i <= last; ++i)
        value = (value << 8) | quint8(frame[i - 1]);
    return value;
}

// Mode table A (byte AND 07); 7 leaves the mode as it was.
void ModeTableA(quint8 byte, TRadioData& data)
{
    static constexpr std::uint8_t modes[] = {5, 6, 1, 7, 8, 3, 9};
    const int m = byte & 0x07;
    if (m < 7)
        data.Mode = modes[m];
}

// Mode table B (byte AND 47) of the FT-920.
void ModeTableB(quint8 byte, TRadioData& data)
{
    const int m = byte & 0x47;
    const int low = m & 0x07;
    if (m == 0x00)
        data.Mode = 5;
    else if (m == 0x40)
        data.Mode = 6;
    else if (low == 1)
        data.Mode = 1;
    else if (low == 2)
        data.Mode = 7;
    else if (low == 3)
        data.Mode = 8;
    else if (low >= 4 && low <= 6)
        data.Mode = 3;
}
}  // namespace

int TYaesuBinaryProtocol::FrameLength() const
{
    // What each radio answers to the status request (opcode 10, P1 = 02), by its manual.
    switch (Code()) {
    case rpFt1000D:
    case rpFt1000MP: return 16;  // the operating data record
    case rpFt920: return 28;      // VFO A and VFO B, 14 bytes each
    case rpFt990:                 // ROM 1.3: the current VFO's record and the other's, 16 bytes each
        return rom_ == TRom::Rom13 ? 32 : kRom12Block;
    default: return 19;           // FT-840, FT-890: memory channel number and the displayed record
    }
}

qint64 TYaesuBinaryProtocol::HighestHz() const
{
    // The top of the radio's receiver; a frame reading above it is out of step.
    return Code() == rpFt920 ? 56000000 : 30000000;
}

bool TYaesuBinaryProtocol::CompleteWhenQuiet(const QByteArray& buffer) const
{
    return Code() == rpFt990 && rom_ == TRom::Unknown && buffer.size() >= 32;
}

QByteArray TYaesuBinaryProtocol::PollCommand() const
{
    // ROM 1.2 is asked for everything, its only answer.
    if (Code() == rpFt990 && rom_ == TRom::Rom12)
        return Bytes({0x00, 0x00, 0x00, 0x00, 0x10});
    return Bytes({0x00, 0x00, 0x00, 0x02, 0x10});
}

TCatResult TYaesuBinaryProtocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    if (Code() == rpFt990 && rom_ == TRom::Unknown) {
        if (frame.size() == 32) {
            rom_ = TRom::Rom13;
        } else if (frame.size() >= kRom12Block) {
            rom_ = TRom::Rom12;
        } else {
            result.OutOfStep = true;  // no length of either ROM
            return result;
        }
    }
    if (frame.size() < FrameLength())
        return result;
    quint64 hz = 0;
    int modeByte = 8;
    switch (Code()) {
    case rpFt1000D: hz = quint64(BigEndian(frame, 2, 4)) * 10; break;
    case rpFt1000MP: hz = quint64(BigEndian(frame, 2, 5) >> 4) * 10; break;
    case rpFt840:
    case rpFt890: hz = quint64(BigEndian(frame, 3, 5)) * 10; break;
    case rpFt920: hz = BigEndian(frame, 2, 5); break;
    case rpFt990:
        if (rom_ == TRom::Rom12) {
            // Three flag bytes and the channel number before the operating record.
            hz = quint64(BigEndian(frame, 6, 8)) * 10;
            modeByte = 12;
        } else {
            hz = quint64(BigEndian(frame, 2, 4)) * 10;
        }
        break;
    default: return result;
    }
    // A frame of the right length that holds no frequency of this radio came out of step.
    if (hz == 0 || qint64(hz) > HighestHz()) {
        result.OutOfStep = true;
        return result;
    }
    const quint8 mode = quint8(frame[modeByte - 1]);
    if (Code() == rpFt920)
        ModeTableB(mode, data);
    else
        ModeTableA(mode, data);
    result.ReportReady = CompleteReading(QString::number(hz), data);
    return result;
}

QByteArray TYaesuBinaryProtocol::ModeCommand(int mode) const
{
    // The mode bytes differ by model: 02 is CW on most (03 is CW-narrow on the FT-1000D and FT-990,
    // CW-N on the FT-840/890 and CW-L on the FT-920), 03 is CW on the FT-1000MP; the FT-840 and FT-890
    // have no RTTY, the FT-920 works RTTY in its DATA-LSB mode (08).
    int code = -1;
    switch (mode) {
    case 1: code = Code() == rpFt1000MP ? 0x03 : 0x02; break;
    case 3: code = Code() == rpFt840 || Code() == rpFt890 ? -1 : 0x08; break;
    case 5: code = 0x00; break;
    case 6: code = 0x01; break;
    case 7: code = 0x04; break;
    case 8: code = 0x06; break;
    default:
        // Packet and the sound-card modes: the FT-920's DATA-USB, the FT-1000MP's RTTY-USB (as hamlib
        // sets them), the PKT-LSB of the FT-1000D and FT-990; the FT-840 and FT-890 have none.
        if (!IsDataMode(mode))
            break;
        if (Code() == rpFt920)
            code = 0x0A;
        else if (Code() == rpFt1000MP)
            code = 0x09;
        else if (Code() == rpFt1000D || Code() == rpFt990)
            code = 0x0A;
        break;
    }
    if (code < 0)
        return {};
    return Bytes({0x00, 0x00, 0x00, code, 0x0C});
}

QByteArray TYaesuBinaryProtocol::SplitOffCommand() const { return Bytes({0x00, 0x00, 0x00, 0x00, 0x01}); }

QByteArray TYaesuBinaryProtocol::FrequencyCommand(const QString& freqHz) const
{
    // Tens of Hz, least significant byte first: the last digit is dropped.
    const QString d = PadDigits(freqHz, 9);
    QByteArray cmd;
    cmd.append(BcdPair(d, 7)).append(BcdPair(d, 5)).append(BcdPair(d, 3)).append(BcdPair(d, 1)).append(char(0x0A));
    return cmd;
}

QByteArray TYaesuBinaryProtocol::PttCommand(bool on) const { return Bytes({0x00, 0x00, 0x00, on ? 1 : 0, 0x0F}); }

}  // namespace vexta
