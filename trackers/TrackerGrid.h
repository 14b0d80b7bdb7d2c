// The grid square tracker: the 32,400 squares AA00 .. RR99, keyed by the first four characters of a
// locator. It also answers the grid matrix with the squares of one field.
#pragma once

#include "trackers/TrackerFrame.h"

namespace vexta {

class TGridTrackerFrame : public TTrackerFrame {
    Q_OBJECT
public:
    using TTrackerFrame::TTrackerFrame;

    bool FillEntities() override;
    std::uint8_t GetStatus(const QString& key, const QString& key2, int band, int mode, int flags) override;
    void ShowEntityInfo() override;
    QString KeyColumnTitle() const override { return QStringLiteral("Grids"); }
    QString NotFoundText(const QString& key, const QString&) const override { return "Grid not found: " + key; }

    // "Find Grid": asks for a square and moves to it.
    void FindGrid();
    void FindGrid(const QString& text);

    // The hundred squares of a two-letter field ("EM") on one band ("160" .. "5760", "50" for 6 m,
    // "10GHz", "Sat", any letter case), as four 100-letter texts: the CW, SSB and DIG letters, and a
    // combined letter per square (C when any class is confirmed, W when any is worked, else N). False
    // when a square of the field is missing or the band is none of the columns.
    bool GridInfo(const QString& field, const QString& bandSuffix, QString& combined, QString& dig, QString& ssb,
                  QString& cw);
    // The band column a grid matrix band text reads; 0 for none.
    static int ColumnOfBandText(const QString& bandSuffix);

protected:
    bool CheckLocateKey(QString& key, QString& key2) const override;
};

}  // namespace vexta
