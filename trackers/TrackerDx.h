// The DXCC tracker: one row per country of the country table.
#pragma once

#include "trackers/TrackerFrame.h"

namespace vexta {

class TDxTrackerFrame : public TTrackerFrame {
    Q_OBJECT
public:
    using TTrackerFrame::TTrackerFrame;

    bool FillEntities() override;
    void ShowEntityInfo() override;
    QString KeyColumnTitle() const override { return QStringLiteral("Countries"); }
    QString ReportEntityHeading() const override { return QStringLiteral("Country"); }
    QString NotFoundText(const QString& key, const QString&) const override { return "Country not found: " + key; }

    // "by Prefix": asks for a call or prefix and moves to its country.
    void FindByPrefix();
    // Moves to the country of a call or prefix; false when it resolves to none or the row is missing.
    bool LocateByPrefix(const QString& text);
    // "Show Info": the country window shows the row's country.
    void ShowInfo();
};

}  // namespace vexta
