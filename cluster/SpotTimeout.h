// "Band Map Spot Timeout": how many minutes (1..60) the band maps keep a spot. Made for one use by the
// settings store's ShowSpotTimeout; OK stores the value, which the band maps use at their next pass.
#pragma once

#include <QDialog>

class QSpinBox;

namespace vexta {

class TSettings;

class TSpotTimeout : public QDialog {
    Q_OBJECT
public:
    explicit TSpotTimeout(TSettings& settings, QWidget* parent = nullptr);

    QSpinBox* Minutes() const { return minutes_; }
    void accept() override;

    // Makes the settings store open this dialog for its spot time-out.
    static void Install();

private:
    TSettings& settings_;
    QSpinBox* minutes_;
};

}  // namespace vexta
