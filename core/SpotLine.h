// The parser of DX-cluster spot lines into a TCallBandMode.
#pragma once

#include "core/CallBandMode.h"

#include <QString>

#include <functional>

namespace vexta {

// Frequency in whole kHz -> SubBandCode (the sub-band table's FreqToSubBand).
using TSubBandClassifier = std::function<int(int kHz)>;

// Fills spot from line; false for a malformed line (spot may then hold partial values).
// Mode and Band are reset to 0 first.
bool ParseSpotLine(const QString& line, TCallBandMode& spot, const TSubBandClassifier& freqToSubBand);

}  // namespace vexta
