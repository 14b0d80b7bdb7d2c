#include "station/cat/YaesuBcd.h"

#include "core/Modes.h"
#include "core/TextUtils.h"

namespace vexta {

namespace {
// The mode codes of the set-mode command (07) and of the frequency-and-mode reply. The FT-897 (and
// FT-817) also has WFM (06), DIG (0A: RTTY and the sound-card modes, read as RTTY as the logbook reads
// "DIG") and PKT (0C); the FT-847 has none of them.
constexpr unsigned kFt897Only = ModelBit(rpFt897);
constexpr TCatMode<quint8> kBcdModes[] = {
    {mdLSB, 0x0},
    {mdUSB, 0x1},
    {mdCW, 0x2},
    {mdCW, 0x3, kNotSent},
    {mdAM, 0x4},
    {mdFM, 0x6, kNotSent},
    {mdFM, 0x8},
    {mdRTTY, 0xA, kFt897Only},
    {mdPKT, 0xC, kFt897Only},
};
}  // namespace

TCatResult TYaesuBcdProtocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    if (frame.size() < 5)
        return result;
    // The low nibble: the high one marks the narrow filter (82 CW-N, 88 FM-N).
    if (const TCatMode<quint8>* row = RowOfCode(kBcdModes, quint8(frame[4]) & 0x0F))
        data.Mode = std::uint8_t(row->Mode);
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
    // The sound-card modes go in DIG with RTTY.
    const TCatMode<quint8>* row = SentRow(kBcdModes, mode != mdPKT && IsDataMode(mode) ? int(mdRTTY) : mode, Code());
    if (!row)
        return {};
    // The modes of both radios carry their code in P1 and P4, the FT-847's form; the FT-897's own leave
    // P4 at 0, as hamlib sends them.
    const int p4 = (row->SentOn & ModelBit(rpFt847)) != 0 ? row->Code : 0x00;
    return Bytes({row->Code, 0x00, 0x00, p4, 0x07});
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
