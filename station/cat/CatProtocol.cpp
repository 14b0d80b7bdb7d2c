#include "station/cat/CatProtocol.h"

#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "station/cat/Ft2000.h"
#include "station/cat/Icom.h"
#include "station/cat/Kenwood.h"
#include "station/cat/Orion.h"
#include "station/cat/YaesuBcd.h"
#include "station/cat/YaesuBinary.h"

#include <QStringList>

namespace vexta {

int ProtocolOfModel(int modelIndex)
{
    static constexpr int codes[] = {0, 1, 2, 3, 4, 7, 10, 8, 11, 9, 12, 5, 6, 13, 14};
    return modelIndex >= 0 && modelIndex < int(std::size(codes)) ? codes[modelIndex] : 0;
}

const QStringList& RadioModelNames()
{
    static const QStringList names = {"Disable (None)", "Icom", "Kenwood", "Orion", "Peagsus", "FT-840",
                                      "FT-847", "FT-890", "FT-897", "FT-920", "FT-990", "FT-1000D",
                                      "FT-1000MP", "FT-2000", "rigctld"};
    return names;
}

std::unique_ptr<TCatProtocol> MakeCatProtocol(int code, const QString& icomAddress)
{
    switch (code) {
    case rpIcom: return std::make_unique<TIcomProtocol>(HexToByte(icomAddress.trimmed().toUpper()));
    case rpKenwood: return std::make_unique<TKenwoodProtocol>();
    case rpOrion: return std::make_unique<TOrionProtocol>();
    case rpFt1000D:
    case rpFt1000MP:
    case rpFt840:
    case rpFt890:
    case rpFt920:
    case rpFt990: return std::make_unique<TYaesuBinaryProtocol>(code);
    case rpFt847:
    case rpFt897: return std::make_unique<TYaesuBcdProtocol>(code);
    case rpFt2000: return std::make_unique<TFt2000Protocol>();
    default: return nullptr;
    }
}

QString BandNameOf(int bandCode)
{
    static const char* names[] = {"160", "80",  "60",   "40",   "30",   "20",   "17",   "15",   "12", "10", "50",
                                  "144", "222", "432", "902", "1296", "2304", "3456", "5760", "10G", "24G"};
    return bandCode >= 3 && bandCode <= 23 ? QString::fromLatin1(names[bandCode - 3]) : QString();
}

QString DisplayFreqOfHz(qint64 hz)
{
    const qint64 tenths = (hz + 50) / 100;
    return QString::number(tenths / 10) + '.' + QString::number(tenths % 10);
}

bool CompleteReading(const QString& freq, TRadioData& data)
{
    // Eighteen digits still fit a 64-bit count of Hz.
    if (!IsInteger(freq) || freq.size() > 18)
        return false;
    const qint64 hz = freq.toLongLong();
    if (hz <= 0)
        return false;
    data.FreqHz = freq;
    data.FreqKHz = QString::number(hz / 1000);
    data.DisplayFreq = DisplayFreqOfHz(hz);
    data.Band = std::uint8_t(KHzToBandCode(double(hz / 1000)));
    data.BandName = BandNameOf(data.Band);
    data.Connected = true;
    return true;
}

bool IsDataMode(int mode)
{
    return mode != mdRTTY && IsDigitalMode(mode);
}

QString PadDigits(const QString& digits, int len)
{
    // A record may carry leading zeros of another family (eleven digits from a Kenwood): they are
    // dropped first, so every family packs the same value.
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == '0')
        ++first;
    const QString value = digits.mid(first);
    return value.size() >= len ? value : QString(len - value.size(), '0') + value;
}

char BcdPair(const QString& digits, int i)
{
    auto nibble = [&](int pos) { return pos >= 1 && pos <= digits.size() ? digits[pos - 1].unicode() & 0x0F : 0; };
    return char((nibble(i) << 4) | nibble(i + 1));
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

}  // namespace vexta
