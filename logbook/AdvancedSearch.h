// "Advanced Search Parameters": a filter of the current page's log built from many criteria at once
// (call, state, country, grid, county, user fields, power, option lists and boxes, band, mode and the
// QSL and LoTW flags), each used only while its Apply box is ticked.
#pragma once

#include "core/CommandBusSender.h"
#include "core/ConfigList.h"
#include "core/WindowRegistry.h"
#include "platform/DeferredWindow.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vexta {

// What the window's controls hold; also what the expression is made of.
struct TAdvancedCriteria {
    struct TText {
        QString Text;
        bool Apply = false;
    };
    bool NewBandModes = false;
    TText Call, State, Grid, County, Power;
    TText Country;  // the name shown; the term uses CountryDxcc
    int CountryDxcc = 0;
    std::array<TText, 5> User;
    std::array<int, 3> GroupItem{-1, -1, -1};  // the chosen item of option list 1..3, -1 none
    std::array<bool, 3> GroupApply{};
    std::array<bool, 16> Boxes{};
    bool BoxesApply = false;
    QString Band;  // a band item; "All Bands" or empty: any band
    QString Mode;  // "All Modes" or empty: any mode
    // 0 "N/A", 1 "Sent"/"Rcvd", 2 "Unsent"/"Unrcvd"
    int QslSent = 0, QslRcvd = 0, LotwSent = 0, LotwRcvd = 0;
};

// The band items of the "Band:" list after "All Bands", and the modes of "Mode:" after "All Modes".
const QStringList& AdvancedSearchBands();
const QStringList& AdvancedSearchModes();
// The log's stored band number of a band item; 0 for none.
int AdvancedSearchBandNumber(const QString& item);
// The filter expression: terms in the order of the criteria above joined by " and "; empty when
// nothing applies. An Apply of an empty text (call, state, country, grid, county) is taken back.
QString AdvancedSearchExpression(TAdvancedCriteria& criteria);

class TAdvancedSearch : public TDeferredWindow<QDialog>, public IBusWindow {
    Q_OBJECT
public:
    explicit TAdvancedSearch(QWidget* parent = nullptr);

    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    // Codes below 10000 to the window itself, the others to the control panel.
    void SendMsg(int code);

    // The captions and items of the user configuration (the link given, else the window's).
    void LoadUserConfig();
    void SetConfigSource(std::function<TConfigList()> source) { config_ = std::move(source); }
    // The pickers behind the state and country boxes (tests answer them without a modal loop).
    using TStatePicker = std::function<std::optional<QString>()>;  // a state name
    struct TPickedCountry {
        QString Name;
        int Dxcc = 0;
    };
    using TCountryPicker = std::function<std::optional<TPickedCountry>()>;
    void SetPickers(TStatePicker state, TCountryPicker country);

    // The criteria, as the controls show them.
    const TAdvancedCriteria& Criteria() const { return criteria_; }
    void PickState();
    void PickCountry();
    // "Search": the filter goes to the logbook; the count of matching QSOs (0 when none).
    int SearchBtnClick();

    // Controls, for the tests.
    QCheckBox* NewBandModesBox() const { return Built(newBandModes_); }
    QLineEdit* TextEdit(int n) const { return Built(edits_)[size_t(n)]; }
    QCheckBox* ApplyBox(int n) const { return Built(applies_)[size_t(n)]; }
    QLabel* UserLabel(int n) const { return Built(userLabels_)[size_t(n)]; }
    QListWidget* GroupList(int n) const { return Built(groups_)[size_t(n)]; }
    QGroupBox* GroupFrame(int n) const { return Built(groupFrames_)[size_t(n)]; }
    QCheckBox* GroupApply(int n) const { return Built(groupApplies_)[size_t(n)]; }
    QCheckBox* OptionBox(int n) const { return Built(boxes_)[size_t(n)]; }
    QCheckBox* BoxesApply() const { return Built(boxesApply_); }
    QComboBox* BandList() const { return Built(band_); }
    QComboBox* ModeList() const { return Built(mode_); }
    QComboBox* QslList(int n) const { return Built(qsl_)[size_t(n)]; }  // 0 QSL sent, 1 QSL rcvd, 2 LoTW sent, 3 LoTW rcvd
    QPushButton* SearchButton() const { return Built(search_); }

    // The text edits and their Apply boxes, in this order.
    enum TEdit { eCall, eState, eCountry, eGrid, eCounty, eUser1, eUser5 = eUser1 + 4, ePower, EditCount };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls are made as the dialog first shows (or a search or a test needs them).
    void BuildControls() override;
    TWindowSender sender_;
    std::function<TConfigList()> config_;
    TStatePicker statePicker_;
    TCountryPicker countryPicker_;
    void TakeControls();
    TAdvancedCriteria criteria_;

    QCheckBox* newBandModes_ = nullptr;
    std::array<QLineEdit*, EditCount> edits_{};
    std::array<QCheckBox*, EditCount> applies_{};
    std::array<QLabel*, 5> userLabels_{};
    std::array<QGroupBox*, 3> groupFrames_{};
    std::array<QListWidget*, 3> groups_{};
    std::array<QCheckBox*, 3> groupApplies_{};
    QGroupBox* boxesFrame_ = nullptr;
    std::array<QCheckBox*, 16> boxes_{};
    QCheckBox* boxesApply_ = nullptr;
    QComboBox* band_ = nullptr;
    QComboBox* mode_ = nullptr;
    std::array<QComboBox*, 4> qsl_{};
    QPushButton* search_ = nullptr;
};

}  // namespace vexta
