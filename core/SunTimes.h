// "Sunrise / Sunset": sunrise and sunset in UTC at the station and at a picked country on a chosen day,
// drawn as day and night bars on a 24-hour UTC scale.
#pragma once

#include "core/SunTimesCalc.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexta {

class TCountryInfo;

class TSunTimes : public QWidget {
    Q_OBJECT
public:
    explicit TSunTimes(TCountryInfo& countryInfo, QWidget* parent = nullptr);
    ~TSunTimes() override;

    // The station's position in degrees, north and west positive. Without one, the station position
    // the settings store gave CalcHeadings; without that, the default station at 39 N 95 W.
    std::function<void(double& latitude, double& longitude)> StationPosition;
    // The country picker, modal; returns the picked country's name, empty on Cancel.
    std::function<QString()> PickCountry;

    // Sets the DX position from a country name; false when the country is unknown.
    bool SetDxCountry(const QString& name);
    bool SetDate(const QDate& date);  // selects the date in the boxes and recomputes
    void Recompute();

    QComboBox* DayBox() const { return day_; }
    QComboBox* MonthBox() const { return month_; }
    QComboBox* YearBox() const { return year_; }
    QLineEdit* StationRise() const { return meRise_; }
    QLineEdit* StationSet() const { return meSet_; }
    QLineEdit* DxRise() const { return dxRise_; }
    QLineEdit* DxSet() const { return dxSet_; }
    QLabel* DxName() const { return dxName_; }
    QPushButton* PickButton() const { return pick_; }
    QWidget* Plot() const;
    const TSunRiseSet& StationTimes() const { return me_; }
    const TSunRiseSet& DxTimes() const { return dx_; }
    bool HasDx() const { return dxLatitude_ != 0 || dxLongitude_ != 0; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class PlotWidget;
    void OnPickCountry();
    void OnDateChanged();
    bool SelectedDate(QDate& date) const;
    static void Fill(const TSunRiseSet& times, QLineEdit* rise, QLineEdit* set);

    TCountryInfo& countryInfo_;
    QComboBox *day_, *month_, *year_;
    QLineEdit *meRise_, *meSet_, *dxRise_, *dxSet_;
    QLabel* dxName_;
    QPushButton* pick_;
    PlotWidget* plot_;
    TSunRiseSet me_, dx_;
    double dxLatitude_ = 0, dxLongitude_ = 0;
    bool updating_ = false;
};

}  // namespace vexta
