#include "station/cat/Orion.h"

namespace vexta {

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
        static constexpr std::uint8_t modes[] = {6, 5, 1, 1, 7, 8, 3};
        const int m = frame[4] - '0';
        data.Mode = m >= 0 && m < int(std::size(modes)) ? modes[m] : 0;
    }
    return result;
}

QByteArray TOrionProtocol::ModeCommand(int mode) const
{
    switch (mode) {
    case 1: return "*RMM2\r";  // upper-sideband CW, the radio's CW (3 is CW on the lower sideband)
    case 3: return "*RMM6\r";
    case 5: return "*RMM1\r";
    case 6: return "*RMM0\r";
    case 7: return "*RMM4\r";
    case 8: return "*RMM5\r";
    default: return {};
    }
}

QByteArray TOrionProtocol::FrequencyCommand(const QString& freqHz) const
{
    return "*KVAAA\r*AF" + freqHz.toLatin1() + '\r';
}

}  // namespace vexta
