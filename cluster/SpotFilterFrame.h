// The controls of the spot filters: source list, band and mode buttons, countries, calls and the status
// choice. Every change is saved at once (while the program runs); the tests themselves are TSpotFilters'.
#pragma once

#include "cluster/SpotFilters.h"

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vexta {

class TSpotFilterFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSpotFilterFrame(QWidget* parent = nullptr);

    // Reads the settings and lists (a list that fails to load is reported and stays empty).
    void LoadConfiguration();
    // Writes everything, only while the program runs; failures are reported one by one.
    void SaveConfiguration();

    const TSpotFilters& Filters() const { return filters_; }

    // The country picker of "Add" (the program's "Select Country" unless replaced).
    void SetCountryPicker(std::function<QString()> picker) { pickCountry_ = std::move(picker); }
    void AddCountry();
    void DeleteCountry();

    QCheckBox* UseSource() const { return useSource_; }
    QPlainTextEdit* SourceMemo() const { return sourceMemo_; }
    QPushButton* BandButton(int i) const { return bands_[size_t(i)]; }
    QPushButton* CwButton() const { return cw_; }
    QPushButton* PhoneButton() const { return phone_; }
    QPushButton* DigitalButton() const { return digital_; }
    QCheckBox* ShowAll() const { return showAll_; }
    QCheckBox* UseCountries() const { return useCountries_; }
    QListWidget* CountryList() const { return countryList_; }
    QCheckBox* UseCalls() const { return useCalls_; }
    QPlainTextEdit* CallMemo() const { return callMemo_; }
    QRadioButton* StatusChoice(int i) const { return status_[size_t(i)]; }

private:
    void ShowSettings();
    void TakeSettings();
    void Changed();

    TSpotFilters filters_;
    QCheckBox* useSource_;
    QPlainTextEdit* sourceMemo_;
    std::array<QPushButton*, kFilterBandCount> bands_{};
    QPushButton *cw_, *phone_, *digital_;
    QCheckBox* showAll_;
    QCheckBox* useCountries_;
    QListWidget* countryList_;
    QCheckBox* useCalls_;
    QPlainTextEdit* callMemo_;
    std::array<QRadioButton*, 3> status_{};
    QButtonGroup* statusGroup_;
    std::function<QString()> pickCountry_;
    bool loading_ = false;
};

}  // namespace vexta
