// The IOTA tracker: one row per reference of "IOTA.lst".
#pragma once

#include "trackers/TrackerFrame.h"

namespace vexta {

class TIotaTrackerFrame : public TTrackerFrame {
    Q_OBJECT
public:
    using TTrackerFrame::TTrackerFrame;

    bool FillEntities() override;
    QString EntityListName() const override { return QStringLiteral("IOTA.lst"); }
    std::uint8_t GetStatus(const QString& key, const QString& key2, int band, int mode, int flags) override;
    QString KeyColumnTitle() const override { return QStringLiteral("Iota Numbers"); }
    QString NotFoundText(const QString& key, const QString&) const override { return "IOTA not found: " + key; }

    // "Find IOTA": asks for a reference and moves to it.
    void FindIota();
    void FindIota(const QString& text);
};

}  // namespace vexta
