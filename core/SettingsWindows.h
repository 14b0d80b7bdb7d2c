// Plugs the settings store, the program options, the user configuration, the editor, the RTF viewer and
// the UTC clock into the program's window registry.
#pragma once

namespace vexta {

class TWindowRegistry;

void RegisterSettingsWindows(TWindowRegistry& windows);

}  // namespace vexta
