#include "core/SpotLine.h"

#include "core/Bands.h"
#include "core/TextUtils.h"

#include <limits>

namespace vexta {

namespace {

constexpr int CommentFirstColumn = 40;  // 1-based
constexpr int CommentLastColumn = 64;

bool IsFreqLead(QChar c)
{
    return c >= u'1' && c <= u'9';
}

// The characters from i up to the next blank or the end of the line; i is left on that blank.
QString TakeToken(const QString& line, qsizetype& i)
{
    const qsizetype start = i;
    while (i < line.size() && line[i] != u' ')
        ++i;
    return line.mid(start, i - start);
}

}  // namespace

bool IsPlausibleSpot(const TCallBandMode& spot)
{
    if (spot.Call.size() > kMaxSpotCallLength)
        return false;
    // The allocations of the three ITU regions together, in kHz.
    struct TRange {
        double low, high;
    };
    static constexpr TRange kAmateurAbove30MHz[] = {
        {50000, 54000},         {69900, 71500},         {144000, 148000},       {219000, 225000},
        {420000, 450000},       {902000, 928000},       {1240000, 1300000},     {2300000, 2450000},
        {3300000, 3500000},     {5650000, 5925000},     {10000000, 10500000},   {24000000, 24250000},
        {47000000, 47200000},   {75500000, 81500000},   {122250000, 123000000}, {134000000, 141000000},
        {241000000, 250000000},
    };
    double kHz = 0;
    if (!TryStrToFloat(spot.FreqText, kHz) || !(kHz > 0))
        return false;
    if (kHz <= 30000)
        return true;
    for (const TRange& r : kAmateurAbove30MHz)
        if (kHz >= r.low && kHz <= r.high)
            return true;
    return false;
}

bool ParseSpotLine(const QString& line, TCallBandMode& spot, const TSubBandClassifier& freqToSubBand)
{
    spot.Mode = 0;
    spot.Band = 0;
    if (line.isEmpty())
        return false;

    // The frequency is the first token after the first double blank that starts with 1..9 (a frequency
    // never starts with "0"); without a double blank the scan starts at the beginning of the line.
    qsizetype i = line.indexOf(QStringLiteral("  "));
    if (i < 0)
        i = 0;
    while (i < line.size() && !IsFreqLead(line[i]))
        ++i;
    if (i >= line.size())
        return false;

    const QString freqText = TakeToken(line, i);
    spot.FreqText = freqText;
    if (!IsDecimal(freqText))
        return false;

    while (i < line.size() && line[i] == u' ')
        ++i;
    spot.Call = TakeToken(line, i);

    double kHz = 0;
    if (!TryStrToFloat(freqText, kHz) || kHz * 1000.0 >= double(std::numeric_limits<int64_t>::max()))
        return false;
    const QString hz = QString::number(RoundHalfEven(kHz * 1000.0));
    if (!IsWholeNumber(hz))
        return false;
    spot.FreqHz = hz;

    const qsizetype point = freqText.indexOf(u'.');
    const QString wholeKHz = point < 0 ? freqText : freqText.left(point);
    if (wholeKHz.isEmpty() || !IsInteger(wholeKHz) || wholeKHz.toLongLong() > std::numeric_limits<int32_t>::max())
        return false;
    spot.FreqKHz = int32_t(wholeKHz.toLongLong());

    spot.SubBand = freqToSubBand ? freqToSubBand(spot.FreqKHz) : 0;
    if (spot.SubBand >= 31 && spot.SubBand <= 36)
        spot.Band = bc6m + spot.SubBand - 31;  // 6 m, 2 m, 222, 432, 902, 1296 MHz
    else
        spot.Band = SubBandToBandCode(spot.SubBand);
    spot.Mode = SubBandToModeCode(spot.SubBand);

    qsizetype last = std::min<qsizetype>(line.size(), CommentLastColumn);
    if (last > CommentFirstColumn)
        while (last > 0 && line[last - 1] == u' ')
            --last;
    if (last <= CommentFirstColumn)
        spot.Comment.clear();
    else
        spot.Comment = line.mid(CommentFirstColumn - 1, last - (CommentFirstColumn - 1));
    return true;
}

}  // namespace vexta
