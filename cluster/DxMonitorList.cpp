/*
 * Keeps at most kRows spot lines in arrival order and rejects a line whose first kKeyLength
 * characters match a row still held.
 */
#include "cluster/DxMonitorList.h"

namespace vexta {

bool TDxMonitorList::AddSpot(const QString& line, int status)
{
    const QString key = line.left(kKeyLength);
    if (seen_.contains(key))
        return false;
    if (int(rows_.size()) >= kRows) {
        // Removing the oldest row also frees its key, so that line can be accepted again later.
        seen_.remove(rows_.front().Line.left(kKeyLength));
        rows_.pop_front();
    }
    seen_.insert(key);
    rows_.push_back({line, status});
    return true;
}

void TDxMonitorList::Clear()
{
    rows_.clear();
    seen_.clear();
}

}  // namespace vexta
