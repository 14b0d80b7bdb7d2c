#include "core/Progress.h"

#include "core/AppState.h"
#include "core/CommandBus.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TProgress::TProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton("Cancel", this))
{
    setWindowTitle("Processing.....");
    SetTag(this, 99);  // never skinned
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(label_);
    bar_->setMinimumWidth(300);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cancel_, &QPushButton::clicked, this, [] { ProgressCancelled = true; });
}

TProgress::~TProgress()
{
    Finish();
}

bool TProgress::JobRunning()
{
    return ProgressJobs > 0;
}

void TProgress::Finish()
{
    if (running_) {
        running_ = false;
        --ProgressJobs;
    }
}

void TProgress::Start(const QString& msg, int total, bool canCancel)
{
    cancel_->setVisible(canCancel);
    ProgressCancelled = false;
    total_ = std::max(0, total);
    step_ = total_ / 100;
    sinceMove_ = done_ = refreshes_ = 0;
    bar_->setRange(0, std::max(total_, 1));
    bar_->setValue(0);
    label_->setText(msg);
    if (!running_) {
        running_ = true;
        ++ProgressJobs;
    }
    show();
    repaint();
}

void TProgress::StepIt()
{
    ++done_;
    if (++sinceMove_ > step_) {
        bar_->setValue(std::min(done_, bar_->maximum()));
        ++refreshes_;
        QCoreApplication::processEvents();
        sinceMove_ = 0;
    }
}

int TProgress::Position() const
{
    return bar_->value();
}

void TProgress::closeEvent(QCloseEvent* event)
{
    // The user's close button means Cancel when the job allows it; the caller ends the job itself.
    if (event->spontaneous()) {
        if (cancel_->isVisible())
            ProgressCancelled = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TProgress::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        Finish();
    QDialog::hideEvent(event);
}

void TProgress::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (cancel_->isVisible())
            ProgressCancelled = true;
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace vexta
