#include "contest/ContestRowReader.h"

#include "contest/ContestData.h"
#include "contest/ContestLogFields.h"
#include "core/Bands.h"

#include <charconv>

namespace vexta {

namespace {

enum TLoadColumn {
    lcDate, lcTime, lcCall, lcQso, lcBand, lcMode, lcPoints, lcSync, lcMult1, lcMult2, lcZone, lcNewMult,
    lcNewZone, lcField1, lcField2, lcField3, lcField4
};

// Puts UTF-8 text into a string in place: ASCII into the room the string has (no allocation once it
// held a text as long), anything else decoded anew.
void SetUtf8(QString& target, std::string_view text)
{
    const qsizetype n = qsizetype(text.size());
    if (n == 0) {
        if (!target.isEmpty())
            target.resize(0);  // an empty string without room would make room at every row
        return;
    }
    qsizetype i = 0;
    while (i < n && static_cast<unsigned char>(text[size_t(i)]) < 0x80)
        ++i;
    if (i < n) {
        target = QString::fromUtf8(text.data(), n);
        return;
    }
    target.resize(n);
    QChar* out = target.data();
    for (qsizetype k = 0; k < n; ++k)
        out[k] = QChar(char16_t(text[size_t(k)]));
}

}  // namespace

int TContestRowReader::CodeOf(TCodes& codes, std::string_view text, int (*code)(const QString&))
{
    for (const auto& [known, value] : codes)
        if (known == text)
            return value;
    const int value = code(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // A foreign file may hold anything: only so many texts are kept.
    if (codes.size() < 64)
        codes.emplace_back(text, value);
    return value;
}

const QStringList& TContestRowReader::Columns()
{
    static const QStringList columns{"Date",        "Time",        "Call", "Qso",     "Band",    "Mode",
                                     "Points",      "Sync",        "Multiplier1",     "Multiplier2", "Zone",
                                     "NewMult",     "NewZone",     "Field1", "Field2", "Field3", "Field4"};
    return columns;
}

void TContestRowReader::Read(const TTable::TRecordValues& values, TContestData& data)
{
    // What the rules may have set on the row before: back to an empty record's values.
    for (QString* unread : {&data.Sent, &data.Rcvd, &data.Prefix, &data.Country, &data.Frequency, &data.Operator,
                            &data.Aux1Text, &data.Aux2Text, &data.UserInfo, &data.Notes})
        if (!unread->isEmpty())
            unread->clear();
    data.DxccNumber = data.Radio = data.Number = data.Mult1Field = data.Mult2Field = 0;
    data.Aux1Code = 8;
    data.Aux2Code = 9;
    data.Aux1Flag = data.Aux2Flag = data.Mult1Kind = data.Mult2Kind = 0;

    data.Date = values.Date(lcDate);
    data.Time = values.Time(lcTime);
    SetUtf8(data.Call, values.Text(lcCall));
    data.Qso = values.Integer(lcQso);
    data.Band = std::uint8_t(CodeOf(bands_, values.Text(lcBand), BandTextToCode));
    data.Mode = std::uint8_t(CodeOf(modes_, values.Text(lcMode), ContestModeCode));
    data.Points = values.Integer(lcPoints);
    SetUtf8(data.Sync, values.Text(lcSync));
    SetUtf8(data.Multiplier1, values.Text(lcMult1));
    SetUtf8(data.Multiplier2, values.Text(lcMult2));
    if (values.IsNull(lcZone)) {
        SetUtf8(data.Zone, {});
    } else {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, values.Integer(lcZone)).ptr;
        SetUtf8(data.Zone, std::string_view(digits, size_t(end - digits)));
    }
    data.NewMult = values.Boolean(lcNewMult);
    data.NewZone = values.Boolean(lcNewZone);
    SetUtf8(data.Field1, values.Text(lcField1));
    SetUtf8(data.Field2, values.Text(lcField2));
    SetUtf8(data.Field3, values.Text(lcField3));
    SetUtf8(data.Field4, values.Text(lcField4));
}

}  // namespace vexta
