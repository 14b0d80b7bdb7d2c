// Call-sign helpers.
#pragma once

#include <QString>

namespace vexta {

// Longer than two characters, with at least one digit and one upper-case letter A..Z.
bool LooksLikeCall(const QString& text);
// The part before the first "/" when that "/" lies past the middle of the call; else the call.
QString StripCallSuffix(const QString& call);
// The last digit of the text (the call area); empty when there is none.
QString LastDigit(const QString& text);
// The WPX prefix of a call ("W1AW" -> "W1", "PA/W1AW" -> "PA0", "W1AW/4" -> "W4"); "Unknown" when the
// two parts around "/" are equally long.
QString WpxPrefix(const QString& call);

}  // namespace vexta
