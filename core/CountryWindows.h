// Plugs the country service and its windows (the station info, the country and state pickers, the
// sub-band table, sunrise/sunset and the country table editor) into the program's window registry.
#pragma once

namespace vexta {

class TWindowRegistry;

// The first of these windows to be created builds the country service, opens the country table and makes
// it the program's service; the service lives until the last of them is freed.
void RegisterCountryWindows(TWindowRegistry& windows);

}  // namespace vexta
