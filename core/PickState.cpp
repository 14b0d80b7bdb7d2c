#include "core/PickState.h"

#include "core/PickCountry.h"
#include "core/UsStates.h"
#include "core/WindowUtils.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace vexta {

TPickState::TPickState(QWidget* parent) : QDialog(parent)
{
    setObjectName("PickState");
    setWindowTitle("Pick State");
    edit_ = new QLineEdit(this);
    list_ = new QListWidget(this);
    list_->addItems(UsStateNames());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(240, 360);
    RouteIncrementalSearch(edit_, list_);
    RouteFocusColouring(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPickState::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPickState::reject);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { edit_->setText(item->text()); });
}

QString TPickState::GetStateName() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TPickState::showEvent(QShowEvent* event)
{
    edit_->clear();
    edit_->setFocus();
    QDialog::showEvent(event);
}

}  // namespace vexta
