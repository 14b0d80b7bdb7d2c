// "Country Information": the editor of the country table, over the country service's table.
#pragma once

#include "core/CountryTable.h"

#include <QMainWindow>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace vexta {

class TCountryInfo;
class TCountryTableModel;

class TCountryInfoForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TCountryInfoForm(TCountryInfo& countryInfo, QWidget* parent = nullptr);
    ~TCountryInfoForm() override;

    // Start-up: opens the table named by [CountryInfo] Filename (copying the supplied one into the
    // program folder first when it is missing there). An unreadable table shows "Error reading " + name
    // and the open dialog once; a cancel leaves the service closed.
    void Start();

    // "Open Country Data File": asks for a table until one opens or the user cancels.
    void OpenCountryDataFile();
    // The open dialog (replaceable for tests); returns the chosen file, empty on Cancel.
    std::function<QString()> AskTableFile;
    // The country picker ("Select Country"); returns the picked name, empty on Cancel.
    std::function<QString()> PickCountry;

    void Add();
    // Posts the edited record; false (the edit kept, the reason shown) when it cannot be posted.
    bool Save();
    void CancelEdit();
    bool Editing() const { return editing_; }

    QTableView* Grid() const { return grid_; }
    QLineEdit* Edit(const char* field) const;  // by field name: "PREFIX", "COUNTRY", ...
    QPlainTextEdit* PrefixListEdit() const { return prefixList_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* AddButton() const { return add_; }
    QString StatusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRecord();
    void BeginEdit();
    void SetButtons(bool editing);
    bool ReadEdits(TCountryRecord& record, QString& error) const;
    void UpdateStatus();

    TCountryInfo& countryInfo_;
    TCountryTableModel* model_;
    QTableView* grid_;
    QLineEdit *prefix_, *country_, *latitude_, *longitude_, *cq_, *itu_, *id_, *before_, *after_,
        *newPrefix_, *oldPrefix_;
    QButtonGroup* continent_;
    QCheckBox *deleted_, *fieldCheck_, *outgoingQsl_, *thirdParty_;
    QPlainTextEdit* prefixList_;
    QPushButton *select_, *reload_, *add_, *save_, *cancel_;
    QLabel* status_;
    bool editing_ = false;
    bool adding_ = false;
    bool showing_ = false;
};

}  // namespace vexta
