// Puts the trackers window, the status colours, the grid matrix, the DX Atlas link and the tracker
// assignment dialog into the window registry in place of their stand-ins.
#pragma once

namespace vexta {

class TWindowRegistry;

void RegisterTrackers(TWindowRegistry& windows);

}  // namespace vexta
