#include "station/cat/Kenwood.h"

#include "core/Modes.h"

namespace vexta {

TCatResult TKenwoodProtocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    if (frame.size() < 32)
        return result;
    switch (frame[29]) {
    case '0': data.Mode = 0; break;
    case '1': data.Mode = 5; break;
    case '2': data.Mode = 6; break;
    case '3': data.Mode = 1; break;
    case '4': data.Mode = 8; break;
    case '5': data.Mode = 7; break;
    case '6': data.Mode = 3; break;
    case '7': data.Mode = 1; break;
    case '8': data.Mode = 0; break;
    case '9': data.Mode = 3; break;
    default: break;
    }
    vfoB_ = frame[30] == '1';
    result.ReportReady = CompleteReading(QString::fromLatin1(frame.mid(2, 11)), data);
    return result;
}

QByteArray TKenwoodProtocol::ModeCommand(int mode) const
{
    QByteArray command;
    switch (mode) {
    case 1: command = "MD3;"; break;
    case 3: command = "MD6;"; break;
    case 5: command = "MD1;"; break;
    case 6: command = "MD2;"; break;
    case 7: command = "MD5;"; break;
    case 8: command = "MD4;"; break;
    default:
        if (!IsDataMode(mode))
            return {};
        dataOn_ = true;
        return "MD2;DA1;";
    }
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
