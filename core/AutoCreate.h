// Auto Create (command 22011): a new logbook and its eight tracker files under one name.
#pragma once

namespace vexta {

class ILogbookFacade;
class ITrackersFacade;

// Asks for the name and makes the files; an absent logbook or trackers window counts as a failure to
// create. Returns true when it ran to "Auto Create completed".
bool AutoCreateFiles(ILogbookFacade* logbook, ITrackersFacade* trackers);

}  // namespace vexta
