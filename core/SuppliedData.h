// The supplied data files (the country and sub-band tables) and their first-start copy.
#pragma once

#include <QString>

namespace vexta {

// When a bare file name is missing in the program folder, copies the installed file of that name
// (looked up without regard to case) there. True when the file is in the program folder afterwards.
bool InstallSuppliedFile(const QString& name);

}  // namespace vexta
