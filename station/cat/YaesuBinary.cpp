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

// The family's modes: the code of the set-mode command (opcode 0C) on the models it is sent on, and
// the code the status record shows the mode by: table A (the mode byte AND 07) on every model but the
// FT-920, table B on the FT-920 (the mode byte AND 47, whose bit 40 counts only for LSB and USB: see
// Ft920StatusCode). -1: none.
//
// 02 is CW on most (03 is CW-narrow on the FT-1000D and FT-990, CW-N on the FT-840/890 and CW-L on the
// FT-920), 03 is CW on the FT-1000MP; the FT-840 and FT-890 have no RTTY, the FT-920 works RTTY in its
// DATA-LSB mode (08). Packet and the sound-card modes: the FT-920's DATA-USB, the PKT-LSB of the
// FT-1000D and FT-990, the FT-1000MP's RTTY-USB (as hamlib sets them); the FT-840 and FT-890 have none.
// The FT-920's 04..06 all read as RTTY.
struct TBinaryMode {
    int Mode;
    int Set;
    int Status;
    int Ft920Status;
    unsigned SentOn;
};
constexpr unsigned kFt1000Mp = ModelBit(rpFt1000MP);
constexpr unsigned kFt840Ft890 = ModelBit(rpFt840) | ModelBit(rpFt890);
constexpr TBinaryMode kBinaryModes[] = {
    {mdLSB, 0x00, 0, 0x00, kEveryModel},
    {mdUSB, 0x01, 1, 0x40, kEveryModel},
    {mdCW, 0x02, 2, 0x01, ~kFt1000Mp},
    {mdCW, 0x03, -1, -1, kFt1000Mp},
    {mdAM, 0x04, 3, 0x02, kEveryModel},
    {mdFM, 0x06, 4, 0x03, kEveryModel},
    {mdRTTY, 0x08, 5, 0x04, ~kFt840Ft890},
    {mdRTTY, -1, -1, 0x05, kNotSent},
    {mdRTTY, -1, -1, 0x06, kNotSent},
    {mdPKT, 0x0A, 6, -1, ModelBit(rpFt1000D) | ModelBit(rpFt990) | ModelBit(rpFt920)},
    {mdPKT, 0x09, -1, -1, kFt1000Mp},
};

// Table B's code of an FT-920 mode byte: its low three bits, or for 0 (SSB) the sideband bit with them.
int Ft920StatusCode(quint8 byte)
{
    const int m = byte & 0x47;
    return (m & 0x07) != 0 ? m & 0x07 : m;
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
    // A code of no row (7) leaves the mode as it was.
    const quint8 mode = quint8(frame[modeByte - 1]);
    const TBinaryMode* row = Code() == rpFt920 ? RowOfCode(kBinaryModes, &TBinaryMode::Ft920Status, Ft920StatusCode(mode))
                                               : RowOfCode(kBinaryModes, &TBinaryMode::Status, mode & 0x07);
    if (row)
        data.Mode = std::uint8_t(row->Mode);
    result.ReportReady = CompleteReading(QString::number(hz), data);
    return result;
}

QByteArray TYaesuBinaryProtocol::ModeCommand(int mode) const
{
    const TBinaryMode* row = SentRow(kBinaryModes, IsDataMode(mode) ? int(mdPKT) : mode, Code());
    if (!row)
        return {};
    return Bytes({0x00, 0x00, 0x00, row->Set, 0x0C});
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
