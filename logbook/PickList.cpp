/*
 * A modal list dialog: SetItems fills the list, OK or a double-click on an item accepts, and
 * GetSelected reads the current item back only while it is still selected.
 */
#include "logbook/PickList.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace vexta {

TPickList::TPickList(QWidget* parent) : QDialog(parent), list_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Choose From List"));
    setModal(true);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TPickList::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* top = new QVBoxLayout(this);
    top->addWidget(list_);
    top->addWidget(box);
}

void TPickList::SetItems(const QStringList& items)
{
    list_->clear();
    list_->addItems(items);
}

QString TPickList::GetSelected() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// Clearing both the selection and the current row makes GetSelected return an empty string after
// Cancel or Escape, even when an item had been picked before.
void TPickList::reject()
{
    list_->clearSelection();
    list_->setCurrentRow(-1);
    QDialog::reject();
}

}  // namespace vexta
