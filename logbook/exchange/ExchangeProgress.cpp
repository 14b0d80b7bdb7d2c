/*
 * Wraps an optional IProgress that the factory makes, and keeps the message, total and step count
 * itself so Resume can rebuild the dialog at the same step. Every call also works when the factory
 * is null or makes nothing.
 */
#include "logbook/exchange/ExchangeProgress.h"

namespace vexta {

TExchangeProgress::TExchangeProgress(IProgressFactory* factory) : factory_(factory) {}

TExchangeProgress::~TExchangeProgress()
{
    Close();
}

void TExchangeProgress::Start(const QString& message, int total, bool canCancel)
{
    // Closing first makes a second Start replace the earlier dialog instead of leaving it open.
    Close();
    message_ = message;
    total_ = total;
    canCancel_ = canCancel;
    done_ = 0;
    if (factory_)
        progress_ = factory_->Create();
    if (progress_)
        progress_->Start(message, total, canCancel);
}

void TExchangeProgress::StepIt(int steps)
{
    for (int i = 0; i < steps; ++i) {
        ++done_;
        if (progress_)
            progress_->StepIt();
    }
}

bool TExchangeProgress::Cancelled() const
{
    // Without a dialog the run can never be cancelled.
    return progress_ && progress_->Cancelled();
}

void TExchangeProgress::Resume()
{
    // done is saved because Start resets done_ to 0; replaying the steps moves a fresh dialog of,
    // for example, 40 done out of 100 back to 40.
    const int done = done_;
    Start(message_, total_, canCancel_);
    if (progress_)
        for (int i = 0; i < done; ++i)
            progress_->StepIt();
    done_ = done;
}

void TExchangeProgress::Close()
{
    if (progress_) {
        progress_->Close();
        progress_.reset();
    }
}

}  // namespace vexta
