// What Linux tells of this process in /proc/self: its resident and peak resident memory.
#pragma once

#include <QtGlobal>

namespace vexta {

// A figure of /proc/self/status in KiB, by its key ("VmRSS:", "VmHWM:"); -1 where Linux does not tell.
qint64 ProcessStatusKiB(const char* key);

// The peak resident size ("VmHWM:") starts again from the resident size now; false where Linux does not
// let it.
bool ResetPeakResident();

}  // namespace vexta
