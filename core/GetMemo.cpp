#include "core/GetMemo.h"

#include "core/WindowUtils.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexta {

TGetMemo::TGetMemo(QWidget* parent) : QDialog(parent), memo_(new QPlainTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TGetMemo::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TGetMemo::reject);
    layout->addWidget(buttons);
    RouteFocusColouring(this);
}

void TGetMemo::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    memo_->clear();
    memo_->setFocus();
}

void TGetMemo::accept()
{
    lines_.clear();
    const QString text = memo_->toPlainText();
    if (!text.isEmpty())
        lines_ = text.split('\n');
    QDialog::accept();
}

}  // namespace vexta
