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

// The longest call a spot may carry: what a log's Call field holds.
constexpr int kMaxSpotCallLength = 15;

// Whether a parsed spot can be a station of the amateur service: a call of at most kMaxSpotCallLength
// characters on a frequency up to 30 MHz (short-wave listeners' spots included) or inside an amateur
// allocation above it, up to 250 GHz. Cluster nodes that send anything else are not believed.
bool IsPlausibleSpot(const TCallBandMode& spot);

}  // namespace vexta
