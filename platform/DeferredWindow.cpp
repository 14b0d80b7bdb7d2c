#include "platform/DeferredWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QWidget>

namespace vexta {

void CallOnControlChange(QWidget* root, std::function<void()> changed)
{
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(edit->parent()) && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
            QObject::connect(edit, &QLineEdit::textChanged, root, changed);
    }
    for (QComboBox* box : root->findChildren<QComboBox*>()) {
        QObject::connect(box, &QComboBox::currentIndexChanged, root, changed);
        if (box->isEditable())
            QObject::connect(box, &QComboBox::editTextChanged, root, changed);
    }
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->isCheckable())
            QObject::connect(button, &QAbstractButton::toggled, root, changed);
    }
    for (QAction* action : root->findChildren<QAction*>()) {
        if (action->isCheckable())
            QObject::connect(action, &QAction::toggled, root, changed);
    }
    for (QSpinBox* spin : root->findChildren<QSpinBox*>())
        QObject::connect(spin, &QSpinBox::valueChanged, root, changed);
    for (QListWidget* list : root->findChildren<QListWidget*>()) {
        QObject::connect(list, &QListWidget::currentRowChanged, root, changed);
        QObject::connect(list, &QListWidget::itemSelectionChanged, root, changed);
    }
}

}  // namespace vexta
