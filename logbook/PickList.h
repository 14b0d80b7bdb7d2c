// "Choose From List": one text picked from a list.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace vexta {

class TPickList : public QDialog {
    Q_OBJECT
public:
    explicit TPickList(QWidget* parent = nullptr);

    void SetItems(const QStringList& items);
    // The chosen text; empty when none was chosen or the dialog was cancelled.
    QString GetSelected() const;

    QListWidget* List() const { return list_; }

    void reject() override;

private:
    QListWidget* list_;
};

}  // namespace vexta
