#include "core/PickState.h"

#include "core/PickCountry.h"
#include "core/UsStates.h"
#include "core/WindowUtils.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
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
    edit_->installEventFilter(this);
    list_->installEventFilter(this);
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

bool TPickState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        HighlightControl(qobject_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut)
        UnhighlightControl(qobject_cast<QWidget*>(watched));
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            list_->setFocus();
            return true;
        }
    }
    if (watched == edit_ && event->type() == QEvent::KeyRelease) {
        const int row = FindTypedItem(UsStateNames(), edit_->text());
        if (row >= 0)
            list_->setCurrentRow(row);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vexta
