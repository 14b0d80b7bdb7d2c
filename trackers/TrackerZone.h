// The CQ zone tracker: zones "1" .. "40".
#pragma once

#include "trackers/TrackerFrame.h"

namespace vexta {

// A tracker frame whose rows are the CQ zones 1 to 40 and whose keys must be non-zero to be
// located.
class TZoneTrackerFrame : public TTrackerFrame {
    Q_OBJECT
public:
    using TTrackerFrame::TTrackerFrame;

    bool FillEntities() override;
    std::uint8_t GetStatus(const QString& key, const QString& key2, int band, int mode, int flags) override;
    void ShowEntityInfo() override;
    QString KeyColumnTitle() const override { return QStringLiteral("CQ Zones"); }
    QString NotFoundText(const QString& key, const QString&) const override { return "Zone not found: " + key; }

protected:
    // Refuses an empty key and "0"; it leaves both keys unchanged.
    bool CheckLocateKey(QString& key, QString& key2) const override;
};

}  // namespace vexta
