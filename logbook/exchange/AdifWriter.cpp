/*
 * Builds ADIF export text: a fixed header, then one line per logged QSO in which each field is
 * written as <NAME:LENGTH>DATA, LENGTH being the byte count of the UTF-8 data. QsoLine appends its
 * fields in a fixed order into one reserved buffer through the Put helpers. Empty texts and
 * non-positive numbers are left out, and each line ends with <EOR>. User fields go under the tag
 * names given at construction, paired by index with the row's User values.
 */
#include "logbook/exchange/AdifWriter.h"

#include "logbook/exchange/AdifCodes.h"

#include <charconv>
#include <cstdlib>

namespace vexta {

TAdifWriter::TAdifWriter(std::array<QString, 5> userFieldNames)
    : userFieldNames_(std::move(userFieldNames))
{
}

const QByteArray& TAdifWriter::Header()
{
    // The "4" of adif_ver is the byte count of "2.00"; the text before the first tag is free
    // header text.
    static const QByteArray header = "Vexta ADIF export file <adif_ver:4>2.00<eoh>";
    return header;
}

QByteArray TAdifWriter::FormatAdifField(const QString& name, const QString& value)
{
    // The length counts UTF-8 bytes, not characters: "Zoë" is written as <NAME:4>Zoë.
    const QByteArray data = value.toUtf8();
    return '<' + name.toLatin1() + ':' + QByteArray::number(data.size()) + '>' + data;
}

void TAdifWriter::AppendAdifField(QByteArray& line, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        line += FormatAdifField(name, value);
}

// A positive freq is taken as kHz as it stands; a negative one is divided by ten with rounding.
// For example, -140745 gives (140745 + 5) / 10 = 14075, which is written as "14.075".
QString TAdifWriter::FreqToMHz(int freq)
{
    // Whole kHz in integers, so no binary fraction decides a rounding.
    const long long kHz = freq > 0 ? freq : (std::llabs(static_cast<long long>(freq)) + 5) / 10;
    // The remainder is padded to three digits: 7050 gives "7" + "." + "050", which is "7.050".
    return QString::number(kHz / 1000) + '.' + QString::number(kHz % 1000).rightJustified(3, '0');
}

namespace {

// The line is built in place: a QSO line is written for every record of an export.
void Put(QByteArray& line, const char* name, QByteArrayView data)
{
    char digits[24];
    // 24 characters hold any 64-bit byte count.
    const auto end = std::to_chars(digits, digits + sizeof digits, data.size()).ptr;
    line += '<';
    line += name;
    line += ':';
    line.append(digits, end - digits);
    line += '>';
    line += data;
}

void Put(QByteArray& line, const char* name, const QString& value)
{
    Put(line, name, QByteArrayView(value.toUtf8()));
}

void PutIfAny(QByteArray& line, const char* name, const QString& value)
{
    if (!value.isEmpty())
        Put(line, name, value);
}

void PutNumber(QByteArray& line, const char* name, int value)
{
    // 16 characters hold any int, sign included.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Put(line, name, QByteArrayView(digits, end - digits));
}

// Fixed-width decimal digits; false when the number does not fit.
bool Digits(char* out, int width, int value)
{
    if (value < 0)
        return false;
    // Digits are filled from the right; anything left of value means it needed more room.
    // Digits(out, 2, 7) gives "07" and true, while a year of 12345 in four places leaves 1 and
    // returns false.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    return value == 0;
}

void PutDate(QByteArray& line, const char* name, const QDate& date)
{
    char text[8];
    // When any part does not fit, for example a negative year, the date's own yyyyMMdd formatting
    // is written instead.
    if (date.isValid() && Digits(text, 4, date.year()) && Digits(text + 4, 2, date.month()) &&
        Digits(text + 6, 2, date.day()))
        Put(line, name, QByteArrayView(text, 8));
    else
        Put(line, name, date.toString("yyyyMMdd"));
}

void PutTime(QByteArray& line, const char* name, const QTime& time)
{
    char text[4];
    if (time.isValid() && Digits(text, 2, time.hour()) && Digits(text + 2, 2, time.minute()))
        Put(line, name, QByteArrayView(text, 4));
    else
        Put(line, name, time.toString("HHmm"));
}

}  // namespace

QByteArray TAdifWriter::QsoLine(const TAdifLogRow& row) const
{
    QByteArray line;
    line.reserve(320);
    PutIfAny(line, "CALL", row.Call);
    PutDate(line, "QSO_DATE", row.Date);
    PutTime(line, "TIME_ON", row.Time);
    PutIfAny(line, "BAND", BandCodeToAdifBand(row.Band));
    PutIfAny(line, "MODE", row.Mode);
    PutIfAny(line, "RST_SENT", row.Sent);
    PutIfAny(line, "RST_RCVD", row.Rcvd);
    if (row.DxccNumber > 0)
        PutNumber(line, "DXCC", row.DxccNumber);
    if (row.CQ_Zone > 0)
        PutNumber(line, "CQZ", row.CQ_Zone);
    if (row.ITU_Zone > 0)
        PutNumber(line, "ITUZ", row.ITU_Zone);
    PutIfAny(line, "NAME", row.Name);
    PutIfAny(line, "QTH", row.Qth);
    if (!row.State.isEmpty()) {
        Put(line, "STATE", row.State);
        // ADIF's CNTY is "state,county"; a state alone is no county.
        if (!row.County.isEmpty())
            Put(line, "CNTY", row.State + ',' + row.County);
    }
    // Only a text containing a dash, such as "EU-005", is written as IOTA.
    if (row.IOTA.contains('-'))
        Put(line, "IOTA", row.IOTA);
    PutIfAny(line, "GRIDSQUARE", row.Grid);
    // A power that is present is written even when it is 0; only an absent one is left out.
    if (row.Power)
        PutNumber(line, "TX_PWR", *row.Power);
    PutIfAny(line, "QSL_VIA", row.Route);
    PutIfAny(line, "PFX", row.WPX);
    PutIfAny(line, "OPERATOR", row.Operator);
    if (row.Freq != 0)
        Put(line, "FREQ", FreqToMHz(row.Freq));
    // Both QSL flags are always written, as Y or N.
    Put(line, "QSL_SENT", QByteArrayView(row.QSent ? "Y" : "N", 1));
    Put(line, "QSL_RCVD", QByteArrayView(row.QRcvd ? "Y" : "N", 1));
    if (row.QslRcvdDate.isValid())
        PutDate(line, "QSLRDATE", row.QslRcvdDate);
    if (row.QslSentDate.isValid())
        PutDate(line, "QSLSDATE", row.QslSentDate);
    PutIfAny(line, "SAT_NAME", row.SatName);
    PutIfAny(line, "SAT_MODE", row.SatMode);
    PutIfAny(line, "PROP_MODE", row.PropMode);
    // A user field is written only when it has both a tag name and a value.
    for (size_t i = 0; i < userFieldNames_.size(); ++i)
        if (!userFieldNames_[i].isEmpty())
            AppendAdifField(line, userFieldNames_[i], row.User[i]);
    line += "<EOR>";
    return line;
}

}  // namespace vexta
