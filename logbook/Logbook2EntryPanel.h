// The QSO entry panel of the logbook: its controls, their lists and the captions the user
// configuration gives them. The steps of entering and saving a QSO work on these controls; the panel
// itself only lays them out and keeps their lists.
#pragma once

#include "core/ConfigList.h"
#include "logbook/LogServices.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vexta {

class TLogbook2EntryPanel : public QWidget, public ILogbookLists {
    Q_OBJECT
public:
    explicit TLogbook2EntryPanel(QWidget* parent = nullptr);

    // The band and mode list items as made, the user bands and modes at their default names.
    static const QStringList& DefaultBands();
    static const QStringList& DefaultModes();
    static constexpr int FirstUserBandItem = 22;  // "USER1" of the band list

    // Captions, lists and names from the user configuration.
    void ApplyConfig(const TConfigList& config);
    // Reloads the IOTA list from the file when it exists.
    void LoadIotaList(const QString& fileName);
    void SetDateCaption(const QString& caption);
    void SetEntryEnabled(bool enabled);

    // The call being typed (the unbound call edit).
    QString TypedCall() const;
    QString UserFieldLabel(int n) const;  // 1..5

    // ILogbookLists
    QStringList OptionItems(int list) const override;
    int SelectedOptionIndex(int list) const override;
    QString UserBandName(int code) const;

    QLineEdit* CallEdit() const { return call_; }
    QLineEdit* BoundCallEdit() const { return boundCall_; }
    QComboBox* BandList() const { return band_; }
    QComboBox* ModeList() const { return mode_; }
    QComboBox* StateList() const { return state_; }
    QComboBox* IotaList() const { return iota_; }
    QLabel* DateLabel() const { return dateLabel_; }
    QCheckBox* OptionBox(int n) const { return boxes_[size_t(n - 1)]; }
    QGroupBox* OptionGroup(int g) const { return groups_[size_t(g - 1)]; }
    QComboBox* OptionList(int g) const { return lists_[size_t(g - 1)]; }
    QLabel* UserLabel(int n) const { return userLabels_[size_t(n - 1)]; }
    QLineEdit* UserEdit(int n) const { return userEdits_[size_t(n - 1)]; }
    QPlainTextEdit* NotesEdit() const { return notes_; }

private:
    QLineEdit* AddEdit(class QGridLayout* grid, int row, int column, const QString& caption, QLabel** label = nullptr);

    QLineEdit *call_, *boundCall_ = nullptr;
    QComboBox *band_, *mode_, *state_, *iota_;
    QLabel* dateLabel_ = nullptr;
    std::array<QCheckBox*, 16> boxes_{};
    std::array<QGroupBox*, 3> groups_{};
    std::array<QComboBox*, 3> lists_{};
    std::array<QLabel*, 5> userLabels_{};
    std::array<QLineEdit*, 5> userEdits_{};
    std::array<QString, 5> userBands_;
    QPlainTextEdit* notes_;
    QList<QWidget*> entryControls_;
};

}  // namespace vexta
