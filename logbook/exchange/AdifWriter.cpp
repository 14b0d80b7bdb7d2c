#include "logbook/exchange/AdifWriter.h"

#include "logbook/exchange/AdifCodes.h"

#include <cstdlib>

namespace vexta {

TAdifWriter::TAdifWriter(std::array<QString, 5> userFieldNames)
    : userFieldNames_(std::move(userFieldNames))
{
}

const QByteArray& TAdifWriter::Header()
{
    static const QByteArray header = "Vexta ADIF export file <adif_ver:4>2.00<eoh>";
    return header;
}

QByteArray TAdifWriter::FormatAdifField(const QString& name, const QString& value)
{
    const QByteArray data = value.toUtf8();
    return '<' + name.toLatin1() + ':' + QByteArray::number(data.size()) + '>' + data;
}

void TAdifWriter::AppendAdifField(QByteArray& line, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        line += FormatAdifField(name, value);
}

QString TAdifWriter::FreqToMHz(int freq)
{
    // Whole kHz in integers, so no binary fraction decides a rounding.
    const long long kHz = freq > 0 ? freq : (std::llabs(static_cast<long long>(freq)) + 5) / 10;
    return QString::number(kHz / 1000) + '.' + QString::number(kHz % 1000).rightJustified(3, '0');
}

QByteArray TAdifWriter::QsoLine(const TAdifLogRow& row) const
{
    QByteArray line;
    line.reserve(256);
    AppendAdifField(line, "CALL", row.Call);
    line += FormatAdifField("QSO_DATE", row.Date.toString("yyyyMMdd"));
    line += FormatAdifField("TIME_ON", row.Time.toString("HHmm"));
    AppendAdifField(line, "BAND", BandCodeToAdifBand(row.Band));
    AppendAdifField(line, "MODE", row.Mode);
    AppendAdifField(line, "RST_SENT", row.Sent);
    AppendAdifField(line, "RST_RCVD", row.Rcvd);
    if (row.DxccNumber > 0)
        line += FormatAdifField("DXCC", QString::number(row.DxccNumber));
    if (row.CQ_Zone > 0)
        line += FormatAdifField("CQZ", QString::number(row.CQ_Zone));
    if (row.ITU_Zone > 0)
        line += FormatAdifField("ITUZ", QString::number(row.ITU_Zone));
    AppendAdifField(line, "NAME", row.Name);
    AppendAdifField(line, "QTH", row.Qth);
    if (!row.State.isEmpty()) {
        line += FormatAdifField("STATE", row.State);
        // ADIF's CNTY is "state,county"; a state alone is no county.
        if (!row.County.isEmpty())
            line += FormatAdifField("CNTY", row.State + ',' + row.County);
    }
    if (row.IOTA.contains('-'))
        line += FormatAdifField("IOTA", row.IOTA);
    AppendAdifField(line, "GRIDSQUARE", row.Grid);
    if (row.Power)
        line += FormatAdifField("TX_PWR", QString::number(*row.Power));
    AppendAdifField(line, "QSL_VIA", row.Route);
    AppendAdifField(line, "PFX", row.WPX);
    AppendAdifField(line, "OPERATOR", row.Operator);
    if (row.Freq != 0)
        line += FormatAdifField("FREQ", FreqToMHz(row.Freq));
    line += FormatAdifField("QSL_SENT", row.QSent ? "Y" : "N");
    line += FormatAdifField("QSL_RCVD", row.QRcvd ? "Y" : "N");
    if (row.QslRcvdDate.isValid())
        line += FormatAdifField("QSLRDATE", row.QslRcvdDate.toString("yyyyMMdd"));
    if (row.QslSentDate.isValid())
        line += FormatAdifField("QSLSDATE", row.QslSentDate.toString("yyyyMMdd"));
    AppendAdifField(line, "SAT_NAME", row.SatName);
    AppendAdifField(line, "SAT_MODE", row.SatMode);
    AppendAdifField(line, "PROP_MODE", row.PropMode);
    for (size_t i = 0; i < userFieldNames_.size(); ++i)
        if (!userFieldNames_[i].isEmpty())
            AppendAdifField(line, userFieldNames_[i], row.User[i]);
    line += "<EOR>";
    return line;
}

}  // namespace vexta
