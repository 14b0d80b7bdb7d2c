// The lookups built on the call index (fast call search, the QSO history of a call, the net check) are
// operations of the log frame (logbook/LogInterface.h); this is the logbook's net status on top.
#pragma once

#include "logbook/QsoData.h"

#include <cstdint>

namespace vexta {

class TLogInterface;

// Net status codes for the net list.
constexpr std::uint8_t NetStatusNotWorked = 7;
constexpr std::uint8_t NetStatusWorked = 8;
constexpr std::uint8_t NetStatusQslReceived = 9;

// The net check of a call on a frame: 7 not yet worked in this net, 9 worked with the QSL received,
// 8 worked. The frame's filter is cleared afterwards. With autoLookup, the frame's address lookup fills
// the still empty `Name`, `Qth` and `State` from the address's first name, city and state.
std::uint8_t GetNetCallStatus(TLogInterface& frame, int listNo, int itemIndex, TQsoData& qso, bool autoLookup);

}  // namespace vexta
