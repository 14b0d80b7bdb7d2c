#include "contest/ContestQsoValues.h"

#include "contest/ContestLogFields.h"
#include "core/Bands.h"

namespace vexta {

QStringList SharedQsoValues(const TContestData& d)
{
    const QString yes = QStringLiteral("Y"), no = QStringLiteral("N");
    return {BandCodeToNumberText(d.Band),
            ContestModeText(d.Mode),
            d.Sent,
            d.Rcvd,
            d.Prefix,
            d.Country,
            QString::number(d.DxccNumber),
            d.NewZone ? yes : no,
            d.NewMult ? yes : no,
            QString::number(d.Points),
            QString::number(d.Radio),
            d.Frequency,
            d.Operator,
            d.Sync,
            d.Field1,
            d.Field2,
            d.Field3,
            d.Field4,
            d.Multiplier1,
            d.Multiplier2,
            d.Notes,
            QString::number(d.Number),
            d.Zone,
            d.UserInfo};
}

bool ReadSharedQsoValues(const QStringList& v, TContestData& d, QString& why)
{
    struct TNumber {
        int at;
        int bits;
        int* value;
        const char* name;
    };
    const TNumber numbers[] = {{10, 32, &d.DxccNumber, "DXCC number"},
                               {13, 16, &d.Points, "points"},
                               {14, 32, &d.Radio, "radio"},
                               {25, 16, &d.Number, "number"}};
    for (const TNumber& n : numbers) {
        if (!ReadFieldNumber(v[n.at].trimmed(), n.bits, *n.value)) {
            why = QStringLiteral("the %1 %2 is out of range").arg(QLatin1String(n.name), v[n.at].left(40));
            return false;
        }
    }
    d.Band = std::uint8_t(BandTextToCode(v[4]));
    d.Mode = std::uint8_t(ContestModeCode(v[5]));
    d.Sent = v[6];
    d.Rcvd = v[7];
    d.Prefix = v[8];
    d.Country = v[9];
    d.NewZone = v[11] == u"Y";
    d.NewMult = v[12] == u"Y";
    d.Frequency = v[15];
    d.Operator = v[16];
    d.Sync = v[17];
    d.Field1 = v[18];
    d.Field2 = v[19];
    d.Field3 = v[20];
    d.Field4 = v[21];
    d.Multiplier1 = v[22];
    d.Multiplier2 = v[23];
    d.Notes = v[24];
    d.Zone = v[26];
    d.UserInfo = v[27];
    return true;
}

}  // namespace vexta
