// Writes ADIF: one header line, then one line per QSO, fields in a fixed order, closed by <EOR>.
//
// Text goes out as UTF-8 and every field's length counts its bytes, so a reader that counts bytes (as
// ADIF says) gets each value whole; numbers are always C-locale.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace vexta {

// The stored values of one log record that an ADIF line carries.
struct TAdifLogRow {
    QDate Date;
    QTime Time;
    QString Call;
    int Band = 0;  // BandCode of the stored band number
    QString Mode;  // as stored
    std::optional<int> Power;  // empty when the field is null
    QString Sent, Rcvd;
    bool QSent = false, QRcvd = false;
    QString Qth, Name, Route, Grid;
    int CQ_Zone = 0, ITU_Zone = 0;  // 0 when null
    QString State, County, IOTA, WPX, Operator;
    int Freq = 0;  // the log's value: kHz, or minus tenths of kHz
    int DxccNumber = 0;
    std::array<QString, 5> User;
    QDate QslSentDate, QslRcvdDate;
    QString SatName, SatMode, PropMode;
};

class TAdifWriter {
public:
    // The tag names of user fields 1..5 ([Adif] Field1..Field5); an empty name writes no field.
    explicit TAdifWriter(std::array<QString, 5> userFieldNames = {});

    static const QByteArray& Header();  // without line end
    static QByteArray LineEnd() { return "\r\n"; }

    // "<NAME:bytes>value", the value in UTF-8.
    static QByteArray FormatAdifField(const QString& name, const QString& value);
    // Appends the field only when the value is not empty.
    static void AppendAdifField(QByteArray& line, const QString& name, const QString& value);
    // "14.025" for 14025 kHz and for -140250; tenths of a kHz are rounded to whole kHz.
    static QString FreqToMHz(int freq);

    // One QSO line, ending in "<EOR>" (without line end).
    QByteArray QsoLine(const TAdifLogRow& row) const;

private:
    std::array<QString, 5> userFieldNames_;
};

}  // namespace vexta
