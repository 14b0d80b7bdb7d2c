// The Japanese prefecture tracker: one row per prefecture of "Prefecture.lst", with its number.
#pragma once

#include "trackers/TrackerFrame.h"

namespace vexta {

class TJapanTrackerFrame : public TTrackerFrame {
    Q_OBJECT
public:
    using TTrackerFrame::TTrackerFrame;

    bool FillEntities() override;
    QString EntityListName() const override { return QStringLiteral("Prefecture.lst"); }
    QString KeyColumnTitle() const override { return QStringLiteral("JA Prefectures"); }
    QString NotFoundText(const QString& key, const QString&) const override { return "Prefecture not found: " + key; }

protected:
    QString SecondFieldName() const override { return QStringLiteral("Number"); }
};

}  // namespace vexta
