/*
 * Implements the US state tracker. It seeds the table with one row per name from UsStateNames,
 * each with an empty second key. Look-ups take a state abbreviation, reject anything IsUsState
 * refuses, and turn the rest into the full name used as the row key. The entity info shows the
 * heading and distance that the country data gives for the current row's state.
 */
#include "trackers/TrackerState.h"

#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/UsStates.h"

namespace vexta {

bool TStateTrackerFrame::FillEntities()
{
    std::vector<TFillRow> rows;
    for (const QString& name : UsStateNames())
        rows.push_back({name, QString()});
    TFillPlan plan;
    plan.ProgressText = QStringLiteral("Creating State Database");
    plan.RowError = QStringLiteral("Cannot initilize state list");
    plan.RowErrorNamesKey = false;
    return FillTable(rows, plan);
}

std::uint8_t TStateTrackerFrame::GetStatus(const QString& key, const QString& key2, int band, int mode, int flags)
{
    // An unknown abbreviation reports tsNotTracked without touching the table.
    if (!IsUsState(key))
        return tsNotTracked;
    return TTrackerFrame::GetStatus(StateAbbrevToName(key), key2, band, mode, flags);
}

void TStateTrackerFrame::ShowEntityInfo()
{
    const TEntity* row = CurrentEntity();
    if (!AppRunning || !CountryInfo || !row)
        return;
    TCountryData data;
    // Nothing is emitted when the country data has no entry for the state.
    if (CountryInfo->LookupUsState(row->Key, data))
        emit EntityInfoShown(data.Heading, data.Distance);
}

}  // namespace vexta
