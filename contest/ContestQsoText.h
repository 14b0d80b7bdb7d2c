// The QSO text: one contest-log row as it travels in the contest network's lines.
//
//   "<" Qso * Date * Time * Call * Band * Mode * Sent * Rcvd * Prefix * Country * DxccNumber * NewZone *
//   NewMult * Points * Radio * Frequency * Operator * Sync * Field1 * Field2 * Field3 * Field4 *
//   Multiplier1 * Multiplier2 * Notes * Number * Zone * UserInfo * ">"
//
// Every value is followed by "*". Band and Mode are the texts the log stores ("20", "CW"), the flags
// "Y" or "N", the date "yyyy-MM-dd" and the time "HH:mm:ss" whatever the user's formats, so positions
// with different regional settings understand each other. A "\", "*" or ">" inside a value is written
// with a "\" before it.
#pragma once

#include "contest/ContestData.h"

#include <QString>

namespace vexta {

QString ContestQsoText(const TContestData& data);

// Reads the QSO text from the line's first "<" on into the 28 fields of data; the other fields keep
// their values. A number that is not a whole number reads as 0, values missing at the end as empty or 0.
// False, with data untouched, when the line holds no "<", its date or time does not convert, or a
// number is beyond what its log field holds (16-bit Qso, Points, Number; 32-bit DxccNumber, Radio).
bool ParseNetworkQso(TContestData& data, const QString& line);

}  // namespace vexta
