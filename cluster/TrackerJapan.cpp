#include "cluster/TrackerJapan.h"

#include "platform/MessageService.h"

namespace vexta {

bool TJapanTrackerFrame::FillEntities()
{
    QStringList lines;
    ReadListFile(QStringLiteral("Prefecture.lst"), lines);
    if (lines.isEmpty()) {
        ShowError(QStringLiteral("File Prefecture.Lst not found"));
        return false;
    }
    std::vector<TFillRow> rows;
    for (const QString& line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        rows.push_back({line.left(comma).trimmed(), comma < 0 ? QString() : line.mid(comma + 1).trimmed()});
    }
    TFillPlan plan;
    plan.ResetError = QStringLiteral("Cannot reset Prefecture Tracker");
    plan.ProgressText = QStringLiteral("Creating Prefecture Database");
    plan.RowError = QStringLiteral("Cannot initilize Prefecture list");
    plan.RowErrorNamesKey = false;
    return FillTable(rows, plan);
}

}  // namespace vexta
