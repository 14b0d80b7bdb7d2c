/*
 * Specialises the tracker frame for countries. Rows come from the country table's names, and row
 * information, prefix look-ups and the country window all go through CountryInfo, which may be
 * absent.
 */
#include "trackers/TrackerDx.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "platform/MessageService.h"

#include <QSet>

namespace vexta {

bool TDxTrackerFrame::FillEntities()
{
    std::vector<TFillRow> rows;
    // With no country table loaded, the list is empty and the tracker is filled with no rows.
    const QStringList names = CountryInfo ? CountryInfo->GetCountryNames() : QStringList();
    QSet<QString> seen;
    for (const QString& name : names) {
        // Two records of one name would be one row: the table keys its rows by name.
        if (!name.isEmpty() && !seen.contains(TrackerKeyText(name))) {
            seen.insert(TrackerKeyText(name));
            rows.push_back({name, QString()});
        }
    }
    TFillPlan plan;
    plan.ProgressText = QStringLiteral("Creating Country Database");
    plan.RowError = QStringLiteral("Cannot initialize country list: ");
    const bool filled = FillTable(rows, plan);
    // An empty list still counts as filled, but the user is told that no country list was loaded.
    if (filled && rows.empty())
        ShowError(QStringLiteral("No country list loaded"));
    SendMsg(cmd::CountryDisplayOn);  // the country table's controls come back
    return filled;
}

void TDxTrackerFrame::ShowEntityInfo()
{
    const TEntity* row = CurrentEntity();
    // Nothing is emitted before the program is running, without a country table, or when no row is
    // current.
    if (!AppRunning || !CountryInfo || !row)
        return;
    TCountryData data;
    if (CountryInfo->LookupCountryName(row->Key, data))
        emit EntityInfoShown(data.Heading, data.Distance);
}

void TDxTrackerFrame::FindByPrefix()
{
    QString text;
    if (!InputQuery(QStringLiteral("Find by Prefix"), QStringLiteral("Enter Call or Prefix"), text) || text.isEmpty())
        return;
    LocateByPrefix(text);
}

bool TDxTrackerFrame::LocateByPrefix(const QString& text)
{
    if (!CountryInfo)
        return false;
    TCountryData data;
    // Only a look-up that returns exactly 1 counts as a match. Its country is then located without
    // adding a missing row (flags 0).
    if (CountryInfo->LookupCall(text.toUpper(), data) != 1)
        return false;
    return LocateEntity(data.Country, QString(), 0);
}

void TDxTrackerFrame::ShowInfo()
{
    // Does nothing when no row is current or no country table exists.
    if (const TEntity* row = CurrentEntity(); row && CountryInfo)
        CountryInfo->ShowCountry(row->Key);
}

}  // namespace vexta
