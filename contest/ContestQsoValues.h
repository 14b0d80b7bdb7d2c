// Values 5 to 28 of a QSO as both the backup (".CBU") and the network QSO text carry them, in this order:
// band ("20", "10000"), mode, sent, received, prefix, country, DXCC number, new zone and new multiplier
// ("Y"/"N"), points, radio, frequency, operator, sync, Field1..Field4, Multiplier1, Multiplier2, notes,
// Number, zone, own exchange. The two formats differ only in their first four values.
#pragma once

#include "contest/ContestData.h"

#include <QStringList>

namespace vexta {

constexpr int QsoValueCount = 28;
constexpr int SharedQsoValuesFrom = 4;  // 0-based position of the band

// The 24 texts.
QStringList SharedQsoValues(const TContestData& data);
// Reads positions 4..27 of a list of 28 values into data: numbers that are no whole number read as 0.
// False, with the number's name and text in why, when a number is beyond its log field.
bool ReadSharedQsoValues(const QStringList& values, TContestData& data, QString& why);

}  // namespace vexta
