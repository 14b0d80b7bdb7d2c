#include "core/Bands.h"

#include "core/AppState.h"
#include "core/TextUtils.h"

#include <array>
#include <limits>

namespace vexta {

namespace {

struct TBandRow {
    int code;
    int number;
    const char* text;
    int contestIndex;
    double lowKHz, highKHz;  // inclusive; 0/0 for bands without a range
};

// In the order KHzToBandCode tests the ranges.
constexpr std::array<TBandRow, 22> BandTable{{
    {3, 160, "160", 0, 1800, 2000},
    {4, 80, "80", 1, 3500, 4000},
    {5, 60, "60", 17, 5325, 5425},
    {6, 40, "40", 2, 7000, 7300},
    {7, 30, "30", 17, 10000, 11000},
    {8, 20, "20", 3, 14000, 14350},
    {9, 17, "17", 17, 18068, 18168},
    {10, 15, "15", 4, 21000, 21450},
    {11, 12, "12", 17, 24890, 24990},
    {12, 10, "10", 5, 28000, 30000},
    {13, 50, "50", 6, 50000, 54000},
    {14, 144, "144", 7, 144000, 148000},
    {15, 222, "222", 8, 222000, 225000},
    {16, 432, "432", 9, 420000, 450000},
    {17, 902, "902", 10, 902000, 928000},
    {18, 1296, "1296", 11, 1240000, 1300000},
    {19, 2304, "2304", 12, 0, 0},
    {20, 3456, "3456", 13, 0, 0},
    {21, 5760, "5760", 14, 0, 0},
    {22, 10000, "10GHz", 15, 0, 0},
    {23, 24000, "24GHz", 16, 0, 0},
    {29, 10001, "SAT", 17, 0, 0},
}};

const TBandRow* FindByCode(int code)
{
    for (const TBandRow& row : BandTable)
        if (row.code == code)
            return &row;
    return nullptr;
}

int WithoutBit7(int code)
{
    return code & 0x7F;
}

}  // namespace

TUserBandHooks& UserBandHooks()
{
    static TUserBandHooks hooks;
    return hooks;
}

int BandCodeToNumber(int code)
{
    code = WithoutBit7(code);
    if (code >= bcUser1 && code <= bcUser5)
        return bnUser1 + code - bcUser1;
    const TBandRow* row = FindByCode(code);
    return row ? row->number : 0;
}

QString BandCodeToNumberText(int code)
{
    return QString::number(BandCodeToNumber(code));
}

int BandNumberToCode(int number)
{
    // 6 and 1000 are how older logs stored 6 m and 10 GHz.
    if (number == 6)
        return bc6m;
    if (number == 1000)
        return bc10G;
    if (number >= bnUser1 && number < bnUser1 + 5)
        return bcUser1 + number - bnUser1;
    for (const TBandRow& row : BandTable)
        if (row.number == number)
            return row.code;
    return bcNone;
}

QString BandNumberToText(int number)
{
    if (number < 10000)
        return QString::number(number);
    switch (number) {
    case 10000: return QStringLiteral("10GHz");
    case 10001: return QStringLiteral("SAT");
    case 10007: return QStringLiteral("SWL");
    case 24000: return QStringLiteral("24GHz");
    default: break;
    }
    if (number >= bnUser1 && number < bnUser1 + 5) {
        const auto& name = UserBandHooks().UserBandName;
        return name ? name(bcUser1 + number - bnUser1) : QString();
    }
    return QStringLiteral("XXX");
}

int BandTextToCode(const QString& text)
{
    if (IsWholeNumber(text)) {
        const int64_t value = text.toLongLong();
        return value <= std::numeric_limits<int>::max() ? BandNumberToCode(int(value)) : bcNone;
    }
    if (text == u"10G" || text == u"10GHz")
        return bc10G;
    if (text == u"24G" || text == u"24GHz")
        return bc24G;
    if (text == u"SAT")
        return bcSat;
    if (text == u"SWL")
        return bcSwl;
    // The user configuration is not there before start-up has finished.
    const auto& userCode = UserBandHooks().UserBandCode;
    if (!AppRunning || !userCode)
        return bcNone;
    return userCode(text);
}

int BandCodeToContestIndex(int code)
{
    const TBandRow* row = FindByCode(WithoutBit7(code));
    return row ? row->contestIndex : 17;
}

int KHzToBandCode(double kHz)
{
    if (!(kHz > 0))
        return bcNone;
    for (const TBandRow& row : BandTable)
        if (row.highKHz > 0 && kHz >= row.lowKHz && kHz <= row.highKHz)
            return row.code;
    return bcSwl;
}

int SubBandToBandCode(int subBand)
{
    if (subBand < 1 || subBand > 30)
        return bcNone;
    const int band = (subBand - 1) % 10;  // 0 = 160 m .. 9 = 10 m
    return band == 2 ? bcNone : bc160m + band;
}

int SubBandToModeCode(int subBand)
{
    if (subBand < 1 || subBand > 30 || (subBand - 1) % 10 == 2)
        return 0;
    return (subBand - 1) / 10 + 1;
}

int FreqTextToLogFreq(const QString& text)
{
    if (!IsDecimal(text))
        return 0;
    double kHz = 0;
    TryStrToFloat(text, kHz);
    // A point means tenths of kHz, stored negative; a value the field cannot hold is no frequency.
    const int64_t value = text.contains(u'.') ? -RoundHalfEven(kHz * 10.0) : RoundHalfEven(kHz);
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return int(value);
}

}  // namespace vexta
