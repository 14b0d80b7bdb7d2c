/*
 * Specializes the tracker frame for IOTA references. It fills the table with one row per line of
 * the list file, with an empty second key. It treats only six-character keys as references, both
 * when scoring status and when the user types one to find.
 */
#include "trackers/TrackerIota.h"

#include "platform/MessageService.h"

namespace vexta {

bool TIotaTrackerFrame::FillEntities()
{
    QStringList lines;
    // An unreadable list is reported and returns false before FillTable runs, so the existing
    // table is left alone.
    if (!ReadListFile(EntityListName(), lines)) {
        ShowError(QStringLiteral("Cannot read IOTA.LST"));
        return false;
    }
    std::vector<TFillRow> rows;
    for (const QString& line : lines)
        rows.push_back({line, QString()});
    TFillPlan plan;
    plan.ResetError = QStringLiteral("Cannot reset Iota Tracker");
    plan.ProgressText = QStringLiteral("Creating IOTA Database");
    plan.CanCancel = true;
    plan.RowError = QStringLiteral("Cannot initialize IOTA list - ");
    return FillTable(rows, plan);
}

std::uint8_t TIotaTrackerFrame::GetStatus(const QString& key, const QString& key2, int band, int mode, int flags)
{
    // Any key other than six characters, such as a five-character typo of "EU-005", scores as not
    // tracked instead of reaching the base lookup.
    if (key.size() != 6)
        return tsNotTracked;
    return TTrackerFrame::GetStatus(key, key2, band, mode, flags);
}

void TIotaTrackerFrame::FindIota()
{
    QString text;
    if (InputQuery(QStringLiteral("Input"), QStringLiteral("IOTA Number to find:"), text))
        FindIota(text);
}

void TIotaTrackerFrame::FindIota(const QString& text)
{
    if (text.isEmpty())
        return;
    // Length is checked before uppercasing, so "eu-005" is accepted and located as "EU-005".
    if (text.size() != 6) {
        ShowError(QStringLiteral("Invalid IOTA Number"));
        return;
    }
    const QString reference = text.toUpper();
    if (!LocateEntity(reference, QString(), 0))
        ShowError("IOTA Number " + reference + " not found");
}

}  // namespace vexta
