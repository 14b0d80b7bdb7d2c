#include "station/cat/Icom.h"

#include "core/Modes.h"
#include "core/TextUtils.h"

namespace vexta {

namespace {
constexpr char kPreamble = char(0xFE);
constexpr char kEnd = char(0xFD);
constexpr char kController = char(0xE0);

QString HexPair(char byte)
{
    return QString::asprintf("%02X", unsigned(quint8(byte)));
}

bool HasFrequency(const TRadioData& data)
{
    return IsInteger(data.FreqHz) && data.FreqHz.toLongLong() > 0;
}

// The mode codes of command 06 (set) and 04 (read). 06 WFM, 07 CW-R, 08 RTTY-R, 12 PSK and 13 PSK-R are
// the same modes on the other sideband or width; DV and the other digital voice modes have no code here.
constexpr TCatMode<quint8> kIcomModes[] = {
    {mdLSB, 0x00},
    {mdUSB, 0x01},
    {mdAM, 0x02},
    {mdCW, 0x03},
    {mdRTTY, 0x04},
    {mdFM, 0x05},
    {mdFM, 0x06, kNotSent},
    {mdCW, 0x07, kNotSent},
    {mdRTTY, 0x08, kNotSent},
    {mdPSK, 0x12, kNotSent},
    {mdPSK, 0x13, kNotSent},
};
}  // namespace

TIcomProtocol::TIcomProtocol(int address)
    : TCatProtocol(rpIcom), address_(char(address)), freqBytes_(DefaultFrequencyBytes(address))
{
}

int TIcomProtocol::DefaultFrequencyBytes(int address)
{
    switch (address) {
    case 0x04:
    case 0x42:
    case 0x4C: return 4;
    default: return 5;
    }
}

QByteArray TIcomProtocol::Frame(const QByteArray& body) const
{
    QByteArray frame;
    frame.append(kPreamble).append(kPreamble).append(address_).append(kController).append(body).append(kEnd);
    return frame;
}

bool TIcomProtocol::FrameComplete(const QByteArray& buffer) const
{
    return !buffer.isEmpty() && buffer.back() == kEnd;
}

QByteArray TIcomProtocol::PollCommand() const { return Frame(Bytes({0x03})); }

TCatResult TIcomProtocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    // Byte 4 is the sender: the echo of our own command (E0) and other units are not ours.
    if (frame.size() < 6 || frame[3] != address_)
        return result;
    const quint8 command = quint8(frame[4]);
    if (command == 0x00 || command == 0x03) {
        if (frame.size() < 10)
            return result;
        QString digits;
        const bool fiveBytes = frame.size() >= 11 && frame[9] != kEnd;
        if (fiveBytes)
            digits += HexPair(frame[9]);
        freqBytes_ = fiveBytes ? 5 : 4;
        for (int i = 8; i >= 5; --i)
            digits += HexPair(frame[i]);
        // BCD bytes with a nibble above 9 are no frequency: the reading is dropped, the mode still asked.
        if (IsInteger(digits))
            CompleteReading(QString::number(digits.toLongLong()), data);
        result.Answer = Frame(Bytes({0x04}));
    } else if (command == 0x04) {
        const TCatMode<quint8>* row = RowOfCode(kIcomModes, quint8(frame[5]));
        data.Mode = std::uint8_t(row ? row->Mode : mdNone);
        // A mode without a frequency read (or with none yet) is no reading: 0 Hz is never reported.
        data.Connected = HasFrequency(data);
        result.ReportReady = data.Connected;
    } else if (command == 0xFB) {
        result.ReportReady = HasFrequency(data);
    }
    return result;
}

QByteArray TIcomProtocol::ModeCommand(int mode) const
{
    const TCatMode<quint8>* row = SentRow(kIcomModes, mode, Code());
    if (!row)
        row = SentRow(kIcomModes, mdCW, Code());  // a mode outside the table switches to CW
    return Frame(Bytes({0x06, row->Code}));
}

QByteArray TIcomProtocol::SplitOffCommand() const { return Frame(Bytes({0x0F, 0x00})); }

QByteArray TIcomProtocol::FrequencyCommand(const QString& freqHz) const
{
    // Least significant first, with every digit down to 1 Hz. Five bytes reach 10 GHz, and above that a
    // sixth carries the 10 GHz digits; four reach 100 MHz (the digits above are the radio's own).
    QByteArray body(1, char(0x05));
    const int length = freqBytes_ == 4 ? 8 : PadDigits(freqHz, 0).size() > 10 ? 12 : 10;
    QString digits = PadDigits(freqHz, length);
    if (digits.size() > length)
        digits = digits.right(length);
    for (int i = digits.size() - 1; i >= 1; i -= 2)
        body.append(BcdPair(digits, i));
    return Frame(body);
}

QByteArray TIcomProtocol::PttCommand(bool on) const { return Frame(Bytes({0x1C, 0x00, on ? 0x01 : 0x00})); }

}  // namespace vexta
