#include "station/cat/Ft2000.h"

namespace vexta {

TCatResult TFt2000Protocol::ParseReply(const QByteArray& frame, TRadioData& data)
{
    TCatResult result;
    if (frame == "FT1;") {
        result.Answer = "FT0;";
        return result;
    }
    if (frame.size() < 22)
        return result;
    switch (frame[20]) {
    case '1': data.Mode = 5; break;
    case '2': data.Mode = 6; break;
    case '3':
    case '7': data.Mode = 1; break;
    case '4':
    case 'B': data.Mode = 8; break;
    case '5': data.Mode = 7; break;
    case '6':
    case '9': data.Mode = 3; break;
    case '8':
    case 'A':
    case 'C': data.Mode = 9; break;
    default: break;
    }
    result.ReportReady = CompleteReading(QString::fromLatin1(frame.mid(5, 8)), data);
    return result;
}

QByteArray TFt2000Protocol::ModeCommand(int mode) const
{
    switch (mode) {
    case 1: return "MD03;";
    case 3: return "MD06;";
    case 5: return "MD01;";
    case 6: return "MD02;";
    case 7: return "MD05;";
    case 8: return "MD04;";
    default: return IsDataMode(mode) ? "MD0C;" : QByteArray();  // DATA-USB
    }
}

QByteArray TFt2000Protocol::FrequencyCommand(const QString& freqHz) const
{
    return "FT0;FA" + PadDigits(freqHz, 8).toLatin1() + ';';
}

}  // namespace vexta
