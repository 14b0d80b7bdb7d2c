#include "logbook/LotwStatus.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TLotwStatus::TLotwStatus(QWidget* parent)
    : QWidget(parent, Qt::Window), message_(new QLabel(this)), bar_(new QProgressBar(this))
{
    setWindowTitle(QStringLiteral("Uploading LoTW File"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(bar_);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    resize(360, sizeHint().height());
}

void TLotwStatus::SetMessage(const QString& text)
{
    message_->setText(text);
}

void TLotwStatus::SetProgress(int max, int position)
{
    bar_->setRange(0, std::max(max, 1));
    bar_->setValue(std::clamp(position, 0, std::max(max, 1)));
}

}  // namespace vexta
