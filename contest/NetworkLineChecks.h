// What a position checks in another position's line before anything of it is stored: the QSO text
// field by field (each value one the contest log holds as it came), the Sync that names the QSO, the
// call. A line that fails is refused whole, never stored in part or cut to fit.
#pragma once

#include "contest/ContestData.h"

#include <QString>

namespace vexta {

// A Sync as positions make it: the position (1..positions), "-", and a day number with up to eight
// decimals ("2-46000.51234567"); at most the 20 characters of its field.
bool IsNetworkSync(const QString& sync, int positions);
// The position a Sync names; 0 when it names none.
int SyncPosition(const QString& sync);
// Three to twelve letters, digits and "/", with a digit and a letter.
bool IsNetworkCall(const QString& call);
// The QSO text of a line read into data and checked; false with the reason in why.
bool CheckNetworkQso(const QString& line, int positions, TContestData& data, QString& why);

}  // namespace vexta
