// Plugs the contest engine's long-lived windows into the program's window registry: the Contest
// Defaults (slot Contesting) and the contest messages (slot CWMsgs). The contest facade (slot Contest)
// joins with the contest window.
#pragma once

namespace vexta {

class TWindowRegistry;

void RegisterContestWindows(TWindowRegistry& windows);

}  // namespace vexta
