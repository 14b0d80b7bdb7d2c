// File names of the tracker tables and their dialogs: filters that match whatever the letter case
// (tables copied from another system are named "DX6_..." as often as "Dx6_..."), and assignment lines
// written on another system ("C:\...\Trackers\Dx6_Log.db") found in the Trackers folder.
#pragma once

#include <QString>

namespace vexta {

// "Dx Tracking Files ([Dd][Xx]*.[Dd][Bb])": the open and save dialogs' filter for a pattern.
QString TrackerFileFilter(const QString& description, const QString& pattern);

// The file a tracker path names: the path itself when it exists; else, for a path written with
// backslashes or a drive letter or one that is simply missing, the file of that name (any letter case)
// in the Trackers folder when it is there. The path unchanged when nothing is found.
QString ResolveTrackerPath(const QString& path);

}  // namespace vexta
