// The "QSLing" window: the work list of QSOs to send a QSL card for (the QSL list, QSL.db), filled by the
// logbook when a QSO is marked QSL sent, printed as QSL labels, address labels or picture cards, and given
// addresses from the address lookup. The list is open from the start; the window's controls, menus and
// card picture are made as it first shows (or a caller needs them).
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "logbook/QslListLink.h"
#include "logbook/exchange/QslList.h"
#include "logbook/exchange/QslPrint.h"
#include "platform/DeferredWindow.h"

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

class TQSLing : public TDeferredWindow<QMainWindow>, public IBusWindow, public IQslList {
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

    QLineEdit* CommentEdit() const { return Built(comment_); }
    QCheckBox* NotesLineBox() const { return Built(notesLine_); }
    QTabWidget* Pages() const { return Built(pages_); }
    QTableView* QslGrid() const { return Built(qslGrid_); }
    QTableView* AddressGrid() const { return Built(addressGrid_); }
    QLabel* ImagePanel() const { return Built(imagePanel_); }
    QLabel* ImageStatus() const { return Built(imageStatus_); }
    QLabel* TotalStatus() const { return Built(totalStatus_); }
    QPushButton* ClearButton() const { return Built(clear_); }
    QPushButton* DeleteButton() const { return Built(delete_); }
    QPushButton* LookupButton() const { return Built(lookupButton_); }
    QAction* IncludeRcvdAction() const { return Built(includeRcvd_); }
    QAction* IncludePseTnxAction() const { return Built(includePseTnx_); }
    bool LookupRunning() const { return lookupRow_ > 0; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls() override;
    void ShowTicks();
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
    QLineEdit* comment_ = nullptr;
    QCheckBox* notesLine_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* qslGrid_ = nullptr;
    QTableView* addressGrid_ = nullptr;
    QLabel* imagePanel_ = nullptr;
    QLabel* imageStatus_ = nullptr;
    QLabel* totalStatus_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* lookupButton_ = nullptr;
    QAction* includeRcvd_ = nullptr;
    QAction* includePseTnx_ = nullptr;
    // Read from the settings, changed by the controls as the user ticks and types.
    struct TTicks {
        bool NotesLine = false, IncludeRcvd = false, IncludePseTnx = true;
    } ticks_;
    QString commentText_;
    QString imageFile_;
    QImage picture_;
    QString datePattern_;  // classic pattern of the program options; empty: the layouts' own
    TAddressLookup* lookup_ = nullptr;
    std::unique_ptr<TProgress> lookupProgress_;
    int lookupRow_ = 0;  // the row being looked up, 0 when none
};

}  // namespace vexta
