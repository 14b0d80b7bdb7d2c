// "Sub-Band Configuration": the editor of the sub-band table, with New Table and Open Table.
#pragma once

#include "platform/DeferredWindow.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace vexta {

class TSubBand;

class TSubBandForm : public TDeferredWindow<QDialog> {
    Q_OBJECT
public:
    explicit TSubBandForm(TSubBand& subBand, QWidget* parent = nullptr);

    // Start-up: opens the table named by [SubBands] Tablename (the supplied one copied into the
    // program folder when missing there). A table that cannot be opened is reported once, with its
    // name, and the open dialog follows.
    void Start();

    void OpenTable();
    void NewTable();
    // Posts the edits; false ("Invalid Frequency" shown, the window stays open) when one is not a number
    // or the table refused them.
    bool PostEdits();

    // File dialogs (replaceable for tests): the chosen file, empty on Cancel.
    std::function<QString()> AskOpenFile;
    std::function<QString(const QString& proposed)> AskSaveFile;

    QLineEdit* FieldEdit(int field);

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The 52 edits, made as the window first shows (or a caller needs one).
    void BuildControls() override;
    void ShowPlan();
    void UpdateCaption();

    TSubBand& subBand_;
    QVBoxLayout* layout_ = nullptr;
    std::array<QLineEdit*, 52> edits_{};
};

}  // namespace vexta
