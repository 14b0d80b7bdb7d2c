#include "station/cat/Ft2000.h"

#include "core/Modes.h"

namespace vexta {

namespace {
// The mode characters of "MD0" and of the "IF" reply: 7 CW-R, 8 PKT-L, 9 RTTY-U, A PKT-FM, B FM-N and
// C PKT-U read as their modes. Packet and the sound-card modes go out in DATA-USB (C).
constexpr TCatMode<char> kFt2000Modes[] = {
    {mdLSB, '1'},
    {mdUSB, '2'},
    {mdCW, '3'},
    {mdFM, '4'},
    {mdAM, '5'},
    {mdRTTY, '6'},
    {mdCW, '7', kNotSent},
    {mdPKT, '8', kNotSent},
    {mdRTTY, '9', kNotSent},
    {mdPKT, 'A', kNotSent},
    {mdFM, 'B', kNotSent},
    {mdPKT, 'C'},
};
}  // namespace

TCatResult TFt2000Protocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    if (frame == "FT1;") {
        result.Answer = "FT0;";
        return result;
    }
    if (frame.size() < 22)
        return result;
    if (const TCatMode<char>* row = RowOfCode(kFt2000Modes, frame[20]))
        data.Mode = std::uint8_t(row->Mode);
    result.ReportReady = CompleteReading(QString::fromLatin1(frame.mid(5, 8)), data);
    return result;
}

QByteArray TFt2000Protocol::ModeCommand(int mode) const
{
    const TCatMode<char>* row = SentRow(kFt2000Modes, IsDataMode(mode) ? int(mdPKT) : mode, Code());
    if (!row)
        return {};
    return "MD0" + QByteArray(1, row->Code) + ';';
}

QByteArray TFt2000Protocol::FrequencyCommand(const QString& freqHz) const
{
    return "FT0;FA" + PadDigits(freqHz, 8).toLatin1() + ';';
}

}  // namespace vexta
