// The WPX prefix tracker: it starts empty and gains a row for every new prefix merged.
#pragma once

#include "trackers/TrackerFrame.h"

namespace vexta {

class TWpxTrackerFrame : public TTrackerFrame {
    Q_OBJECT
public:
    using TTrackerFrame::TTrackerFrame;

    bool FillEntities() override;
    QString KeyColumnTitle() const override { return QStringLiteral("Prefixes"); }
    QString NotFoundText(const QString& key, const QString&) const override { return "Prefix not found: " + key; }
    int RebuildFlags() const override { return flAddMissing; }
};

}  // namespace vexta
