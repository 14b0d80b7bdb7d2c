// The ADIF value conversions shared by the ADIF reader and writer: dates, times and band names.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace vexta {

// "yyyymmdd" (further characters ignored); false when a part is not a number or the date does not exist.
bool AdifDateToDate(const QString& text, QDate& date);
// Exactly "hhmm" or "hhmmss"; false for any other length, a non-number or an impossible time.
bool AdifTimeToTime(const QString& text, QTime& time);
// The `BandCode` of an ADIF band name in any case ("20m" is 8); 0 for a name not in the table.
int AdifBandToCode(const QString& text);
// The ADIF band name of a `BandCode` ("20M"); empty for a band ADIF does not define (satellite, user
// bands, SWL, none).
QString BandCodeToAdifBand(int code);
// "<EOR>" occurs in the text, in any case.
bool AdifHasEor(const QString& text);

}  // namespace vexta
