// The logbook's companion windows: advanced search, search results, DX-pedition entry and net list.
#pragma once

namespace vexta {

class TWindowRegistry;

void RegisterLogbookTools(TWindowRegistry& windows);

}  // namespace vexta
