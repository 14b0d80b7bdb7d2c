// "Pick State": a modal picker over the US state names, in the state table's order.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace vexta {

class TPickState : public QDialog {
    Q_OBJECT
public:
    explicit TPickState(QWidget* parent = nullptr);

    // The state name selected in the list; empty when none is selected.
    QString GetStateName() const;

    QLineEdit* NameEdit() const { return edit_; }
    QListWidget* List() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edit_;
    QListWidget* list_;
};

}  // namespace vexta
