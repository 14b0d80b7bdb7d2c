/*
 * Fills the prefecture tracker from a pair list, so each row gets a key and a number. A missing
 * list is reported by ReadPairList, and the fill then returns false without touching the table.
 */
#include "trackers/TrackerJapan.h"

namespace vexta {

bool TJapanTrackerFrame::FillEntities()
{
    std::vector<TFillRow> rows;
    if (!ReadPairList(EntityListName(), QStringLiteral("File Prefecture.Lst not found"), rows))
        return false;
    TFillPlan plan;
    plan.ResetError = QStringLiteral("Cannot reset Prefecture Tracker");
    plan.ProgressText = QStringLiteral("Creating Prefecture Database");
    plan.RowError = QStringLiteral("Cannot initilize Prefecture list");
    plan.RowErrorNamesKey = false;
    return FillTable(rows, plan);
}

}  // namespace vexta
