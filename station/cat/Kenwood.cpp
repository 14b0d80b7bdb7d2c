#include "station/cat/Kenwood.h"

#include "core/Modes.h"

namespace vexta {

namespace {
// The mode characters of "MD" and of the "IF" reply. 7 is CW-R and 9 FSK-R, the other sideband of CW
// and RTTY; 0 and 8 stand for no mode.
constexpr TCatMode<char> kKenwoodModes[] = {
    {mdNone, '0', kNotSent},
    {mdLSB, '1'},
    {mdUSB, '2'},
    {mdCW, '3'},
    {mdFM, '4'},
    {mdAM, '5'},
    {mdRTTY, '6'},
    {mdCW, '7', kNotSent},
    {mdNone, '8', kNotSent},
    {mdRTTY, '9', kNotSent},
};
}  // namespace

TCatResult TKenwoodProtocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    if (frame.size() < 32)
        return result;
    if (const TCatMode<char>* row = RowOfCode(kKenwoodModes, frame[29]))
        data.Mode = std::uint8_t(row->Mode);
    vfoB_ = frame[30] == '1';
    result.ReportReady = CompleteReading(QString::fromLatin1(frame.mid(2, 11)), data);
    return result;
}

QByteArray TKenwoodProtocol::ModeCommand(int mode) const
{
    const TCatMode<char>* row = SentRow(kKenwoodModes, mode, Code());
    if (!row) {
        if (!IsDataMode(mode))
            return {};
        dataOn_ = true;
        return "MD" + QByteArray(1, SentRow(kKenwoodModes, mdUSB, Code())->Code) + ";DA1;";
    }
    QByteArray command = "MD" + QByteArray(1, row->Code) + ';';
    if (dataOn_) {
        dataOn_ = false;
        command += "DA0;";
    }
    return command;
}

QByteArray TKenwoodProtocol::FrequencyCommand(const QString& freqHz) const
{
    return (vfoB_ ? "FB" : "FA") + PadDigits(freqHz, 11).toLatin1() + ';';
}

}  // namespace vexta
