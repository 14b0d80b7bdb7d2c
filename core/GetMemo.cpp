#include "core/GetMemo.h"

#include "core/TextUtils.h"
#include "core/WindowUtils.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexta {

TGetMemo::TGetMemo(QWidget* parent) : QDialog(parent), memo_(new QPlainTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    // Tab moves on to the buttons: a memo's lines go into files, where a Tab is no character.
    memo_->setTabChangesFocus(true);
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
        for (const QString& line : text.split('\n'))
            lines_ << StripControlChars(line);  // a pasted Tab or control character is no text
    QDialog::accept();
}

}  // namespace vexta
