// The user configuration, "Custom Log Options Configuration": captions of the logbook's option boxes
// and lists, the lists' items, the names of the user bands, fields and modes, the QSO defaults and the
// QSL note choice. Created at start, shown modally on command 20027; its controls are made as it first
// shows (or a test asks for one). Its answers are its values: read from the settings, following the
// edits of the open dialog, written on OK and read again on Cancel.
#pragma once

#include "core/CommandBusSender.h"
#include "core/ConfigList.h"
#include "core/WindowRegistry.h"
#include "platform/DeferredWindow.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace vexta {

class TUserConfig : public TDeferredWindow<QDialog>, public IBusWindow {
    Q_OBJECT
public:
    explicit TUserConfig(QWidget* parent = nullptr);

    void LoadConfig();
    TConfigList GetConfigList() const;
    QString GetPower() const;
    QString GetOperator() const;
    bool GetNetNameOnQsl() const;
    int GetQslNoteField() const;
    bool SearchInResults() const;
    // 30..34 for an exact match of a user band name; 0 for none and while the program starts.
    int UserBandCode(const QString& name) const;
    QString UserBandName(int code) const;

    void SendMsg(int code);
    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    // The list file of option list g (1..3) in the program folder.
    static QString ListFileName(int g);

    // Widgets, for the tests (made on the first ask).
    QTabWidget* Pages() const { return Built(pages_); }
    QLineEdit* BoxEdit(int n) const { return Built(boxes_)[size_t(n - 1)]; }
    QLineEdit* GroupEdit(int g) const { return Built(groups_)[size_t(g - 1)]; }
    QListWidget* GroupList(int g) const { return Built(lists_)[size_t(g - 1)]; }
    QLineEdit* UserBandEdit(int n) const { return Built(bands_)[size_t(n - 1)]; }
    QLineEdit* UserFieldEdit(int n) const { return Built(fields_)[size_t(n - 1)]; }
    QLineEdit* UserModeEdit(int n) const { return Built(modes_)[size_t(n - 1)]; }
    QLineEdit* PowerEdit() const { return Built(power_); }
    QLineEdit* OperatorEdit() const { return Built(operator_); }
    QComboBox* QslNoteBox() const { return Built(qslNote_); }
    QCheckBox* NetNameBox() const { return Built(netName_); }
    QRadioButton* SearchInResultsButton() const { return Built(searchResults_); }

    // The list page buttons; tag 1..3 selects the list.
    void AddItem(int tag);
    void DeleteItem(int tag);
    void RenameItem(int tag);
    // The list of group tag with an item selected; "No item selected" and nullptr otherwise.
    QListWidget* SelectedList(int tag) const;

    void accept() override;
    void reject() override;

private:
    // The answers: what the settings hold, read by LoadConfig, and the edits of the open dialog.
    struct TValues {
        std::array<QString, 16> Boxes;
        std::array<QString, 3> Groups;
        std::array<QString, 5> UserBands, UserFields, UserModes;
        QString Power, Operator;
        bool NetName = false;
        int QslNote = 0;  // the QSL note box's choice
        bool SearchInResults = false;
    };

    // Makes the controls (once) and shows the values in them.
    void BuildControls() override;
    void ShowValues();
    void TakeControls();
    QWidget* MakeListPage(int g);

    TValues values_;
    QTabWidget* pages_ = nullptr;
    std::array<QLineEdit*, 16> boxes_{};
    std::array<QLineEdit*, 3> groups_{};
    std::array<QListWidget*, 3> lists_{};
    std::array<QLineEdit*, 5> bands_{}, fields_{}, modes_{};
    QLineEdit *power_ = nullptr, *operator_ = nullptr;
    QCheckBox* netName_ = nullptr;
    QComboBox* qslNote_ = nullptr;
    QRadioButton *searchLog_ = nullptr, *searchResults_ = nullptr;
    std::array<QStringList, 3> items_;
    int qslNoteField_ = 0;
    TWindowSender sender_{TSenderKind::Forwarding};
};

}  // namespace vexta
