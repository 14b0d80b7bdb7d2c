/*
 * Seeds the WPX table with no rows at all.
 */
#include "trackers/TrackerWpx.h"

namespace vexta {

bool TWpxTrackerFrame::FillEntities()
{
    TFillPlan plan;
    plan.ResetError = QStringLiteral("Cannot reset Wpx Tracker");
    return FillTable({}, plan);
}

}  // namespace vexta
