/*
 * Builds and drives the status window for LoTW transfers: a centred, wrapping message, a progress
 * bar, and Close and Cancel buttons. Callers set the text, switch the bar between a 0..max range
 * and busy mode, and show Cancel only while a job can be stopped; clicking Cancel re-emits as
 * Cancelled.
 */
#include "logbook/LotwStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TLotwStatus::TLotwStatus(QWidget* parent)
    : QWidget(parent, Qt::Window),
      message_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Uploading LoTW File"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Close only hides the window, so the same window can be shown again for the next transfer.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, &TLotwStatus::Cancelled);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    // The width is fixed at 360 and the height is what the layout needs; SetMessage may grow it
    // later.
    resize(360, sizeHint().height());
}

void TLotwStatus::SetMessage(const QString& text)
{
    message_->setText(text);
    // A message that wraps to more lines than the window has room for makes it taller.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

void TLotwStatus::SetBusy()
{
    // A 0..0 range makes QProgressBar show its busy indicator until SetProgress sets a real range
    // again.
    bar_->setRange(0, 0);
}

void TLotwStatus::SetCancelable(bool cancelable)
{
    cancel_->setVisible(cancelable);
}

void TLotwStatus::SetProgress(int max, int position)
{
    // A max below 1 becomes 1, so the range never collapses to the busy 0..0; e.g. SetProgress(0,
    // 5) gives range 0..1 at value 1.
    bar_->setRange(0, std::max(max, 1));
    bar_->setValue(std::clamp(position, 0, std::max(max, 1)));
}

}  // namespace vexta
