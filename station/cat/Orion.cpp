#include "station/cat/Orion.h"

#include "core/Modes.h"

namespace vexta {

namespace {
// The mode characters of "*RMM" and "@RMM". CW goes out as 2, upper-sideband CW, the radio's CW (3 is CW
// on the lower sideband).
constexpr TCatMode<char> kOrionModes[] = {
    {mdUSB, '0'},
    {mdLSB, '1'},
    {mdCW, '2'},
    {mdCW, '3', kNotSent},
    {mdAM, '4'},
    {mdFM, '5'},
    {mdRTTY, '6'},
};
}  // namespace

TCatResult TOrionProtocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    if (frame.size() < 5)
        return result;
    if (frame.startsWith("@AF")) {
        QString digits;
        for (qsizetype i = 3; i < frame.size(); ++i) {
            if (frame[i] >= '0' && frame[i] <= '9')
                digits += QChar(frame[i]);
        }
        result.ReportReady = CompleteReading(digits, data);
        result.Answer = "?RMM\r";
    } else if (frame.startsWith("@RMM")) {
        const TCatMode<char>* row = RowOfCode(kOrionModes, frame[4]);
        data.Mode = std::uint8_t(row ? row->Mode : mdNone);
    }
    return result;
}

QByteArray TOrionProtocol::ModeCommand(int mode) const
{
    const TCatMode<char>* row = SentRow(kOrionModes, mode, Code());
    if (!row)
        return {};
    return "*RMM" + QByteArray(1, row->Code) + '\r';
}

QByteArray TOrionProtocol::FrequencyCommand(const QString& freqHz) const
{
    return "*KVAAA\r*AF" + freqHz.toLatin1() + '\r';
}

}  // namespace vexta
