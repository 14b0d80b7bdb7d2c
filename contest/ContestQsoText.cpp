#include "contest/ContestQsoText.h"

#include "core/Bands.h"
#include "core/Modes.h"

#include <QStringList>


namespace vexta {

namespace {

constexpr int kValueCount = 28;
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

void Append(QString& out, const QString& value)
{
    for (QChar c : value) {
        if (c == u'\\' || c == u'*' || c == u'>')
            out += u'\\';
        out += c;
    }
    out += u'*';
}

// The values after the first "<", up to the closing ">" or the end of the line.
QStringList SplitValues(const QString& line, qsizetype start)
{
    QStringList values;
    QString value;
    bool any = false;
    for (qsizetype i = start; i < line.size() && values.size() < kValueCount; ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size()) {
            value += line[++i];
            any = true;
        } else if (c == u'*') {
            values << value;
            value.clear();
            any = false;
        } else if (c == u'>') {
            break;
        } else {
            value += c;
            any = true;
        }
    }
    if (any && values.size() < kValueCount)
        values << value;  // a line cut short keeps its last value
    return values;
}

bool Read16(const QString& text, int& value)
{
    return ReadFieldNumber(text, 16, value);
}

bool Read32(const QString& text, int& value)
{
    return ReadFieldNumber(text, 32, value);
}

}  // namespace

QString ContestQsoText(const TContestData& d)
{
    QString out = QStringLiteral("<");
    Append(out, QString::number(d.Qso));
    Append(out, d.Date.toString(kDateFormat));
    Append(out, d.Time.toString(kTimeFormat));
    Append(out, d.Call);
    Append(out, BandCodeToNumberText(d.Band));
    Append(out, ModeCodeToText(d.Mode));
    Append(out, d.Sent);
    Append(out, d.Rcvd);
    Append(out, d.Prefix);
    Append(out, d.Country);
    Append(out, QString::number(d.DxccNumber));
    Append(out, d.NewZone ? QStringLiteral("Y") : QStringLiteral("N"));
    Append(out, d.NewMult ? QStringLiteral("Y") : QStringLiteral("N"));
    Append(out, QString::number(d.Points));
    Append(out, QString::number(d.Radio));
    Append(out, d.Frequency);
    Append(out, d.Operator);
    Append(out, d.Sync);
    Append(out, d.Field1);
    Append(out, d.Field2);
    Append(out, d.Field3);
    Append(out, d.Field4);
    Append(out, d.Multiplier1);
    Append(out, d.Multiplier2);
    Append(out, d.Notes);
    Append(out, QString::number(d.Number));
    Append(out, d.Zone);
    Append(out, d.UserInfo);
    out += u'>';
    return out;
}

bool ParseNetworkQso(TContestData& data, const QString& line)
{
    const qsizetype open = line.indexOf(u'<');
    if (open < 0)
        return false;
    QStringList v = SplitValues(line, open + 1);
    while (v.size() < kValueCount)
        v << QString();

    TContestData d = data;
    d.Date = QDate::fromString(v[1], kDateFormat);
    d.Time = QTime::fromString(v[2], kTimeFormat);
    if (!d.Date.isValid() || !d.Time.isValid())
        return false;
    if (!Read16(v[0], d.Qso) || !Read32(v[10], d.DxccNumber) || !Read16(v[13], d.Points) ||
        !Read32(v[14], d.Radio) || !Read16(v[25], d.Number))
        return false;
    d.Call = v[3];
    d.Band = std::uint8_t(BandTextToCode(v[4]));
    d.Mode = std::uint8_t(ModeTextToCode(v[5]));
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
    data = std::move(d);
    return true;
}

}  // namespace vexta
