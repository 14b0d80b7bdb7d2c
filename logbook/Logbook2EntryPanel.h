// The QSO entry panel of the logbook: its controls, their lists and the captions the user
// configuration gives them. Every field control is bound to its field of the current page's log
// (BindTo) and carries the field's name as its object name; the unbound call edit takes the call, a
// frequency or a heading of a new QSO. The steps of entering and saving a QSO work on these controls;
// the panel itself only lays them out, keeps their lists and the lime marks of needed entities.
#pragma once

#include "core/ConfigList.h"
#include "logbook/LogServices.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <map>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace vexta {

class TRecordBinder;
class TTable;

class TLogbook2EntryPanel : public QWidget, public ILogbookLists {
    Q_OBJECT
public:
    explicit TLogbook2EntryPanel(QWidget* parent = nullptr);
    ~TLogbook2EntryPanel() override;

    // The band and mode list items as made, the user bands and modes at their default names.
    static const QStringList& DefaultBands();
    static const QStringList& DefaultModes();
    static const QStringList& SatelliteNames();
    static const QStringList& SatelliteModes();
    static const QStringList& PropagationModes();
    static constexpr int FirstUserBandItem = 22;  // "USER1" of the band list

    // The controls show and edit the current record of this table (nullptr: none).
    void BindTo(TTable* table);
    TTable* BoundTable() const { return table_; }
    TRecordBinder* Binder() const { return binder_.get(); }

    // Captions, lists and names from the user configuration.
    void ApplyConfig(const TConfigList& config);
    // Reloads the IOTA list from the file when it exists.
    void LoadIotaList(const QString& fileName);
    void SetDateCaption(const QString& caption);
    void SetEntryEnabled(bool enabled);
    bool EntryEnabled() const { return entryEnabled_; }

    // The call being typed (the unbound call edit).
    QString TypedCall() const;
    QString UserFieldLabel(int n) const;  // 1..5

    // Lime green marks an entity the trackers still need; focus colouring leaves such a field alone.
    void SetLime(QWidget* control, bool lime);
    bool IsLime(const QWidget* control) const;
    void ResetLime();

    // ILogbookLists
    QStringList OptionItems(int list) const override;
    int SelectedOptionIndex(int list) const override;
    QString UserBandName(int code) const;

    // Field controls by field name ("Date", "Sent", "County", "QRcvd", "OptionBox3", ...).
    QWidget* Field(const QString& fieldName) const;
    QLineEdit* Edit(const QString& fieldName) const;     // nullptr unless a line edit
    QComboBox* Combo(const QString& fieldName) const;    // nullptr unless a list
    QCheckBox* Check(const QString& fieldName) const;    // nullptr unless a check box
    QStringList FieldNames() const;

    QLineEdit* CallEdit() const { return call_; }
    QLineEdit* BoundCallEdit() const { return boundCall_; }
    QComboBox* BandList() const { return band_; }
    QComboBox* ModeList() const { return mode_; }
    QComboBox* StateList() const { return state_; }
    QComboBox* IotaList() const { return iota_; }
    QLabel* DateLabel() const { return dateLabel_; }
    QLabel* CallLabel() const { return callLabel_; }
    QLabel* HeadingLabel() const { return heading_; }
    QCheckBox* OptionBox(int n) const { return boxes_[size_t(n - 1)]; }
    QGroupBox* OptionGroup(int g) const { return groups_[size_t(g - 1)]; }
    QComboBox* OptionList(int g) const { return lists_[size_t(g - 1)]; }
    QToolButton* ResetListButton(int g) const { return resets_[size_t(g - 1)]; }
    QLabel* UserLabel(int n) const { return userLabels_[size_t(n - 1)]; }
    QLineEdit* UserEdit(int n) const { return userEdits_[size_t(n - 1)]; }
    QPlainTextEdit* NotesEdit() const { return notes_; }
    QPushButton* EnterButton() const { return enter_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* DatesButton() const { return dates_; }
    QPushButton* CountryButton() const { return countryButton_; }
    QGroupBox* QslDatesGroup() const { return qslDates_; }
    // The county / prefecture list under `County`, its label and its drop-down button.
    QTableView* CountyList() const { return countyList_; }
    QLabel* CountyLabel() const { return countyLabel_; }
    QToolButton* CountyButton() const { return countyButton_; }
    // The fields hidden while the QSL dates show, with their labels.
    QList<QWidget*> DatesHiddenControls() const;
    QLabel* LabelOf(const QString& fieldName) const;

signals:
    // A control's text its field could not take (the field keeps its value), and a text it took.
    void FieldRefused(const QString& fieldName, const QString& reason);
    void FieldStored(const QString& fieldName);

private:
    QLineEdit* AddEdit(QGridLayout* grid, int row, int column, const QString& field, const QString& caption);
    QComboBox* AddCombo(QGridLayout* grid, int row, int column, const QString& field, const QString& caption,
                        const QStringList& items, bool editable);
    QCheckBox* AddCheck(const QString& field, const QString& caption);
    void Register(QWidget* control, const QString& field, QLabel* label);
    void BindAll();

    TTable* table_ = nullptr;
    std::unique_ptr<TRecordBinder> binder_;
    std::map<QString, QWidget*> fields_;
    std::map<QString, QLabel*> labels_;
    QLineEdit *call_ = nullptr, *boundCall_ = nullptr;
    QComboBox *band_ = nullptr, *mode_ = nullptr, *state_ = nullptr, *iota_ = nullptr;
    QLabel *dateLabel_ = nullptr, *callLabel_ = nullptr, *heading_ = nullptr, *countyLabel_ = nullptr;
    std::array<QCheckBox*, 16> boxes_{};
    std::array<QGroupBox*, 3> groups_{};
    std::array<QComboBox*, 3> lists_{};
    std::array<QToolButton*, 3> resets_{};
    std::array<QLabel*, 5> userLabels_{};
    std::array<QLineEdit*, 5> userEdits_{};
    std::array<QString, 5> userBands_;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton *enter_ = nullptr, *cancel_ = nullptr, *dates_ = nullptr, *countryButton_ = nullptr;
    QGroupBox* qslDates_ = nullptr;
    QTableView* countyList_ = nullptr;
    QToolButton* countyButton_ = nullptr;
    QList<QWidget*> entryControls_;
    QList<QWidget*> limes_;
    bool entryEnabled_ = true;
};

}  // namespace vexta
