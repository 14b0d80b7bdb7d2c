/*
 * Specialises the tracker frame for US counties, keyed by county name plus a two-letter state. The
 * table is indexed on Country;State, filled from a county list, and shown one state at a time
 * through a table filter. SelectState maps an abbreviation to a state name. ChooseState stores
 * that name, and ApplyState converts it back to an abbreviation, sets the column title and filters
 * the open table.
 */
#include "trackers/TrackerCounty.h"

#include "core/UsStates.h"
#include "platform/MessageService.h"

namespace vexta {

void TCountyTrackerFrame::InitTracker(int index, const QString& name)
{
    // Set before the base InitTracker, which builds the table's index from indexFields_.
    indexFields_ = QStringLiteral("Country;State");
    TTrackerFrame::InitTracker(index, name);
    // The first state name in the list is the starting choice.
    stateName_ = UsStateNames().value(0);
    title_ = QStringLiteral("US Counties");
    emit TitleChanged(title_);
    if (IsOpen())
        ApplyState();
}

bool TCountyTrackerFrame::FillEntities()
{
    std::vector<TFillRow> rows;
    // Each list line "county, state" becomes a row with the state as its second field.
    if (!ReadPairList(EntityListName(), QStringLiteral("File Counties.Lst not found"), rows))
        return false;
    TFillPlan plan;
    plan.ResetError = QStringLiteral("Cannot reset County Tracker");
    plan.ProgressText = QStringLiteral("Creating County Database");
    plan.CanCancel = true;
    plan.RowError = QStringLiteral("Cannot initilize county list");
    plan.RowErrorNamesKey = false;
    try {
        // Any table error from lifting the filter is ignored, because FillTable closes and reopens
        // the table anyway.
        table_.SetFiltered(false);
    } catch (const ETableError&) {
    }
    const bool filled = FillTable(rows, plan);
    // The refill reopens the table unfiltered, so the chosen state's filter is applied again.
    ApplyState();
    return filled;
}

bool TCountyTrackerFrame::CheckLocateKey(QString& key, QString& key2) const
{
    // key must hold more than whitespace, which is stricter than the base check, and key2 must be
    // exactly two characters.
    return !key.trimmed().isEmpty() && key2.size() == 2;
}

std::uint8_t TCountyTrackerFrame::GetStatus(const QString& key, const QString& key2, int band, int mode, int flags)
{
    // A row whose second key is not a US state abbreviation is never tracked, before any table
    // look-up.
    if (key.isEmpty() || key2.isEmpty() || !IsUsState(key2))
        return tsNotTracked;
    return TTrackerFrame::GetStatus(key, key2, band, mode, flags);
}

void TCountyTrackerFrame::SelectState(const QString& abbrev)
{
    const QString name = StateAbbrevToName(abbrev);
    if (name.isEmpty())
        return;
    // The filter is skipped only when this state is already chosen and the filter is on. Otherwise
    // the filter is reapplied, for example after a refill left it off.
    if (name == stateName_ && table_.Filtered())
        return;  // already shown
    ChooseState(name);
}

void TCountyTrackerFrame::ChooseState(const QString& stateName)
{
    stateName_ = stateName;
    ApplyState();
    emit StateChosen(stateName_);
}

void TCountyTrackerFrame::ApplyState()
{
    const QString abbrev = StateNameToAbbrev(stateName_);
    if (!IsUsState(abbrev))
        return;
    title_ = abbrev + " Counties";
    emit TitleChanged(title_);
    if (!IsOpen())
        return;
    try {
        // The abbreviation is placed inside quotes in the filter expression, so only rows of that
        // state show.
        table_.SetFilter("State = '" + abbrev + "'");
        table_.SetFiltered(true);
        table_.Refresh();
    } catch (const ETableError& e) {
        ShowError(e.Message());
    }
}

}  // namespace vexta
