// The "QSLing" window: the work list of QSOs to send a QSL card for (the QSL list, QSL.db), filled by the
// logbook when a QSO is marked QSL sent, printed as QSL labels, address labels or picture cards, and given
// addresses from the address lookup.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "logbook/QslListLink.h"
#include "logbook/exchange/QslList.h"
#include "logbook/exchange/QslPrint.h"

#include <QImage>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace vexta {

class TAddressLookup;
class TProgress;
class TTableModel;

class TQSLing : public QMainWindow, public IBusWindow, public IQslList {
    Q_OBJECT
public:
    explicit TQSLing(QWidget* parent = nullptr);
    ~TQSLing() override;

    // --- IBusWindow: 21229 applies the program's date pattern -----------------------------------------
    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }

    // --- IQslList -------------------------------------------------------------------------------------
    bool UpdateQslList(const TQSLData& data, int action, QString* error) override;
    bool IsInQslList(const TQSLData& data) override;
    void SetControlsEnabled(bool enabled) override;

    // --- Commands -------------------------------------------------------------------------------------
    enum TPrintCommand { prQslLabels, prAddressLabels, prCard3x5, prCard4x6, prCard425x55, prCard35x55 };
    void PrintQslReport(TPrintCommand command);
    void LookupAddresses();
    void ClearList();
    void DeleteQso();
    void EditMargins();
    bool AddCardImage(const QString& fileName);
    void AddCardImage();
    void RemoveCardImage();
    void ApplyDateFormat(const QString& classicPattern);
    // The print options as the window's controls and settings give them.
    TQslPrintOptions PrintOptions() const;

    TQslList& List() { return list_; }
    // Test hooks: the sheet kind (1001..1003, 0 cancel) and the starting label of a sheet of count labels.
    std::function<int()> AskLabelKind;
    std::function<int(int count)> AskStartLabel;
    // The address lookup used by "Lookup Addresses"; the registry's unless set.
    void SetAddressLookup(TAddressLookup* lookup) { lookup_ = lookup; }

    QLineEdit* CommentEdit() const { return comment_; }
    QCheckBox* NotesLineBox() const { return notesLine_; }
    QTabWidget* Pages() const { return pages_; }
    QTableView* QslGrid() const { return qslGrid_; }
    QTableView* AddressGrid() const { return addressGrid_; }
    QLabel* ImagePanel() const { return imagePanel_; }
    QLabel* ImageStatus() const { return imageStatus_; }
    QLabel* TotalStatus() const { return totalStatus_; }
    QPushButton* ClearButton() const { return clear_; }
    QPushButton* DeleteButton() const { return delete_; }
    QPushButton* LookupButton() const { return lookupButton_; }
    QAction* IncludeRcvdAction() const { return includeRcvd_; }
    QAction* IncludePseTnxAction() const { return includePseTnx_; }
    bool LookupRunning() const { return lookupRow_ > 0; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void LoadSettings();
    void SaveSettings();
    void ShowTotal();
    void PageChanged();
    void ShowPicture();
    TAddressLookup* AddressLookup() const;
    void LookupNextAddress();
    void FinishLookup();

    TQslList list_;
    TWindowSender sender_;
    TTableModel* qslModel_ = nullptr;
    TTableModel* addressModel_ = nullptr;
    QLineEdit* comment_;
    QCheckBox* notesLine_;
    QTabWidget* pages_;
    QTableView* qslGrid_;
    QTableView* addressGrid_;
    QLabel* imagePanel_;
    QLabel* imageStatus_;
    QLabel* totalStatus_;
    QPushButton* clear_;
    QPushButton* delete_;
    QPushButton* lookupButton_;
    QAction* includeRcvd_ = nullptr;
    QAction* includePseTnx_ = nullptr;
    QString imageFile_;
    QImage picture_;
    QString datePattern_;  // classic pattern of the program options; empty: the layouts' own
    TAddressLookup* lookup_ = nullptr;
    std::unique_ptr<TProgress> lookupProgress_;
    int lookupRow_ = 0;  // the row being looked up, 0 when none
};

}  // namespace vexta
