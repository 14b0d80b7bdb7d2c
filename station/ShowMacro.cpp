#include "station/ShowMacro.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexta {

TShowMacro::TShowMacro(const QString& title, std::function<bool(QChar)> allowed, QWidget* parent)
    : QDialog(parent), allowed_(std::move(allowed)), caption_(new QLineEdit), text_(new QPlainTextEdit)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("Button Label:", caption_);
    form->addRow("Macro Text:", text_);
    layout->addLayout(form);
    layout->addWidget(new QLabel("@ = Their Call    | = Their Name    \\ = MyCall     % = Exchange"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    text_->installEventFilter(this);
}

void TShowMacro::SetMacro(const QString& caption, const QStringList& lines)
{
    caption_->setText(caption);
    text_->setPlainText(lines.join('\n'));
}

QString TShowMacro::Caption() const
{
    return caption_->text();
}

QStringList TShowMacro::Lines() const
{
    QStringList lines = text_->toPlainText().split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool TShowMacro::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text_ && event->type() == QEvent::KeyPress && allowed_) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter || (key->modifiers() & Qt::ControlModifier))
            return false;
        const QChar c = typed.at(0).toUpper();
        if (allowed_(c))
            text_->insertPlainText(QString(c));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vexta
