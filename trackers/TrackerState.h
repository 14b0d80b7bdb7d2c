// The US state tracker: one row per state, keyed by the state's full name.
#pragma once

#include "trackers/TrackerFrame.h"

namespace vexta {

class TStateTrackerFrame : public TTrackerFrame {
    Q_OBJECT
public:
    using TTrackerFrame::TTrackerFrame;

    bool FillEntities() override;
    // The key is a state abbreviation; the row is the state's name.
    std::uint8_t GetStatus(const QString& key, const QString& key2, int band, int mode, int flags) override;
    void ShowEntityInfo() override;
    QString KeyColumnTitle() const override { return QStringLiteral("States"); }
    QString NotFoundText(const QString& key, const QString&) const override { return "State not found: " + key; }
};

}  // namespace vexta
