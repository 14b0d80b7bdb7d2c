/*
 * Implements the CQ zone tracker. Its table holds the keys "1" to "40". Keys that are empty or "0"
 * are refused for locating. Status look-ups also need an integer key. The entity info finds the
 * current zone's line in CqZoneCentres and computes a heading and distance from its second and
 * third comma-separated fields.
 */
#include "trackers/TrackerZone.h"

#include "core/AppState.h"
#include "core/Headings.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"

namespace vexta {

bool TZoneTrackerFrame::FillEntities()
{
    std::vector<TFillRow> rows;
    for (int zone = 1; zone <= 40; ++zone)
        rows.push_back({QString::number(zone), QString()});
    TFillPlan plan;
    plan.ResetError.clear();
    plan.ProgressText = QStringLiteral("Creating Zone Database");
    return FillTable(rows, plan);
}

bool TZoneTrackerFrame::CheckLocateKey(QString& key, QString&) const
{
    // Only empty and "0" are refused here; a non-integer key is let through.
    return !key.isEmpty() && key != QLatin1String("0");
}

std::uint8_t TZoneTrackerFrame::GetStatus(const QString& key, const QString& key2, int band, int mode, int flags)
{
    // A non-integer key such as "A" reports tsNotTracked.
    if (key.isEmpty() || key == QLatin1String("0") || !IsInteger(key))
        return tsNotTracked;
    return TTrackerFrame::GetStatus(key, key2, band, mode, flags);
}

void TZoneTrackerFrame::ShowEntityInfo()
{
    const TEntity* row = CurrentEntity();
    if (!AppRunning || !row || !IsInteger(row->Key))
        return;
    const int zone = StrToIntOrZero(row->Key);
    const QStringList& centres = CqZoneCentres();
    // The zone number indexes the list from 1; a zone beyond the list's length shows nothing.
    if (zone < 1 || zone > centres.size())
        return;
    const QStringList parts = centres[zone - 1].split(QLatin1Char(','));
    // A line with fewer than three fields shows nothing.
    if (parts.size() < 3)
        return;
    THeadings headings;
    CalcHeadings(parts[1], parts[2], QString(), headings);
    emit EntityInfoShown(headings.Heading, headings.Distance);
}

}  // namespace vexta
