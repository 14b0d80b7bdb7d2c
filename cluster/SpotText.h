// The texts of the spot pipeline: the local line that shows an outgoing spot as if a node had sent it,
// and the frequency in Hz that tuning takes from a spot's kHz text.
#pragma once

#include <QDateTime>
#include <QString>

namespace vexta {

// The "DX de LOCAL:" line of an outgoing spot "DX " + call + " " + frequency + " " + comment: the
// frequency right-aligned in columns 17..24 (".0" added when it has no point), the call from column 27,
// the comment's first word from column 40, the UTC time "HHmm" + "Z" from column 71. A field longer than
// its room pushes the later ones to the right.
QString LocalSpotLine(const QString& text, const QDateTime& utc);

// The Hz of a decimal kHz text ("14025.5" -> "14025500", "14025" -> "14025000"), rounded to whole Hz;
// empty when the text is not a positive decimal number.
QString SpotFreqHz(const QString& kHzText);

}  // namespace vexta
