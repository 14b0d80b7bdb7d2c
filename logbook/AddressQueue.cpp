#include "logbook/AddressQueue.h"

#include <QPointer>
#include <QSet>

namespace vexta {

namespace {
constexpr int kQueuePollMs = 50;  // how soon a Cancel or a free request slot is seen
}  // namespace

TAddressQueue::TAddressQueue(IAddressLookup& lookup, const QStringList& calls, std::unique_ptr<IProgress> progress,
                             TFinished finished, QObject* parent)
    : QObject(parent), lookup_(lookup), progress_(std::move(progress)), finished_(std::move(finished))
{
    QSet<QString> seen;
    for (const QString& call : calls) {
        if (!call.isEmpty() && !seen.contains(call)) {
            seen.insert(call);
            calls_ << call;
        }
    }
    timer_.setInterval(kQueuePollMs);
    connect(&timer_, &QTimer::timeout, this, &TAddressQueue::Tick);
}

TAddressQueue::~TAddressQueue()
{
    // An answer that comes after this finds no queue (the callbacks hold a guard).
    if (progress_ && running_)
        progress_->Close();
}

void TAddressQueue::Start(const QString& progressText)
{
    if (running_)
        return;
    running_ = true;
    if (progress_)
        progress_->Start(progressText, Total(), true);
    timer_.start();
    Tick();
}

void TAddressQueue::Tick()
{
    if (!running_ || ticking_)
        return;
    ticking_ = true;
    struct TTickDone {
        bool& flag;
        ~TTickDone() { flag = false; }
    } done{ticking_};
    if (progress_ && progress_->Cancelled()) {
        Finish(TEnd::Cancelled);
        return;
    }
    while (running_ && waitingFor_ < 0) {
        if (next_ >= Total()) {
            Finish(TEnd::Done);
            return;
        }
        if (sinceRequest_.isValid() && sinceRequest_.elapsed() < gapMs_)
            return;
        const int index = next_;
        const QPointer<TAddressQueue> self(this);
        IAddressLookup::Address address;
        // Set before asking: a source may answer inside the call.
        waitingFor_ = index;
        const IAddressLookup::TOnlineAsk result =
            lookup_.AskOnline(calls_[index], address, [self, index](bool found, const IAddressLookup::Address& a) {
                if (self && self->running_ && self->waitingFor_ == index) {
                    // The gap counts from the answer: however slow the service, requests never come
                    // closer together than that.
                    self->sinceRequest_.restart();
                    self->Took(found, a);
                }
            });
        switch (result) {
        case IAddressLookup::olAsked:
            ++asked_;
            sinceRequest_.restart();
            continue;  // waiting, unless the answer is in already
        case IAddressLookup::olFound:
            // Held meanwhile: no request went out, the next call may go at once.
            Took(true, address);
            continue;
        case IAddressLookup::olBusy:
            // Another window's lookup is out: this call is asked again after the gap.
            waitingFor_ = -1;
            sinceRequest_.restart();
            return;
        case IAddressLookup::olNoConnection:
            waitingFor_ = -1;
            Finish(TEnd::NoConnection);
            return;
        }
    }
}

void TAddressQueue::Took(bool found, const IAddressLookup::Address& address)
{
    waitingFor_ = -1;
    if (found)
        found_.insert(calls_[next_], address);
    ++next_;
    if (progress_)
        progress_->StepIt();
}

void TAddressQueue::Finish(TEnd end)
{
    running_ = false;
    waitingFor_ = -1;
    timer_.stop();
    if (progress_)
        progress_->Close();
    if (finished_)
        finished_(end, found_);
}

}  // namespace vexta
