// The "Station Location" dialog: the station's latitude and longitude in degrees, minutes, seconds.
#pragma once

#include "core/Headings.h"

#include <QDialog>

class QButtonGroup;
class QRadioButton;
class QSpinBox;

namespace vexta {

class TSettings;

// Degrees, minutes and seconds of a decimal value (the fraction split by sixties, seconds rounded;
// a rounding up to 60 carries into the next unit).
TDms DecimalDegreesToDms(double value);
// Minutes and seconds of decimal minutes (Degrees stays 0).
TDms DecimalMinutesToMs(double value);

class TSetCoordinates : public QDialog {
    Q_OBJECT
public:
    explicit TSetCoordinates(TSettings& settings, QWidget* parent = nullptr);

    QSpinBox* LatDegrees() const { return spins_[0]; }
    QSpinBox* LatMinutes() const { return spins_[1]; }
    QSpinBox* LatSeconds() const { return spins_[2]; }
    QSpinBox* LongDegrees() const { return spins_[3]; }
    QSpinBox* LongMinutes() const { return spins_[4]; }
    QSpinBox* LongSeconds() const { return spins_[5]; }
    QRadioButton* North() const { return north_; }
    QRadioButton* South() const { return south_; }
    QRadioButton* East() const { return east_; }
    QRadioButton* West() const { return west_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DecimalEntry(int spin);

    TSettings& settings_;
    QSpinBox* spins_[6] = {};
    QRadioButton *north_ = nullptr, *south_ = nullptr, *east_ = nullptr, *west_ = nullptr;
    QButtonGroup *latGroup_ = nullptr, *longGroup_ = nullptr;
};

}  // namespace vexta
