#include "core/ShowStatus.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TShowStatus::TShowStatus(QWidget* parent)
    : QDialog(parent), label_(new QLabel(this)), close_(new QPushButton("Close", this))
{
    auto* layout = new QVBoxLayout(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    layout->addWidget(label_);
    layout->addWidget(close_, 0, Qt::AlignHCenter);
    connect(close_, &QPushButton::clicked, this, &TShowStatus::close);
}

void TShowStatus::ShowText(const QString& caption, const QString& text)
{
    setWindowTitle(caption);
    label_->setText(text);
    show();
    raise();
}

}  // namespace vexta
