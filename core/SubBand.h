// The sub-band table in use and the classification of frequencies by it.
//
// The table is a one-record table of 52 integer fields ("SubBand.db" by default, [SubBands] Tablename).
// Its row is read once when opened and again after every save, so a lookup is a few comparisons.
#pragma once

#include "core/CallBandMode.h"
#include "core/SubBandPlan.h"

#include <QObject>
#include <QString>

namespace vexta {

class TSubBand : public QObject {
    Q_OBJECT
public:
    explicit TSubBand(QObject* parent = nullptr);

    bool Open(const QString& fileName);
    void Close();
    bool IsOpen() const { return open_; }
    const QString& FileName() const { return fileName_; }  // as set, bare names in the program folder
    const QString& Error() const { return error_; }

    // Without an open table every segment counts as disabled (60 m and 6 m and up still classify).
    SubBandCode FreqToSubBand(int kHz) const { return vexta::FreqToSubBand(plan_, kHz); }
    const TSubBandPlan& Plan() const { return plan_; }

    // Writes the row to the open table; false with Error() when the table refused it.
    bool Save(const TSubBandPlan& plan);
    // A new table with the 52 fields holding the records of the supplied "SubBand.db".
    bool CreateTable(const QString& fileName);

    static QString ConfiguredFileName();
    static void WriteConfiguredFileName(const QString& fileName);

    // Table file access, shared with the data converter.
    static bool ReadPlan(const QString& fileName, TSubBandPlan& plan, QString* error);
    static bool WritePlan(const QString& fileName, const TSubBandPlan& plan, QString* error);

signals:
    void PlanChanged();

private:
    bool open_ = false;
    QString fileName_;
    QString error_;
    TSubBandPlan plan_;
};

// ParseSpotLine with the program's sub-band table (AppState's SubBand; without one every segment
// counts as disabled).
bool ParseSpotLine(const QString& line, TCallBandMode& spot);

}  // namespace vexta
