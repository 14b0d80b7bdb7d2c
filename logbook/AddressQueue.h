// The calls of a walk that only the online callbook could answer, asked of it one at a time and no faster
// than one request a second, while the progress dialog shows how many are done and its Cancel ends the
// queue. The answers are held, not written: the one who started the queue gets them all once it ends
// (finished, cancelled or without a connection) and writes them in one go.
//
// Everything runs on the event loop: Start returns at once, the answers come through the address lookup's
// callbacks and the queue moves on from a timer. finished must not delete the queue (deleteLater may).
#pragma once

#include "logbook/LogServices.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace vexta {

class TAddressQueue : public QObject {
    Q_OBJECT
public:
    enum class TEnd { Done, Cancelled, NoConnection };
    using TAnswers = QHash<QString, IAddressLookup::Address>;  // by the call as given
    using TFinished = std::function<void(TEnd end, const TAnswers& found)>;

    // The gap between the answer to one request and the next request.
    static constexpr int kRequestGapMs = 1000;

    // calls: each asked once (repeats are dropped); progress may be null.
    TAddressQueue(IAddressLookup& lookup, const QStringList& calls, std::unique_ptr<IProgress> progress,
                  TFinished finished, QObject* parent = nullptr);
    ~TAddressQueue() override;

    // The progress text; the first request goes out at once.
    void Start(const QString& progressText);
    bool Running() const { return running_; }
    int Asked() const { return asked_; }      // requests sent
    int Answered() const { return next_; }    // calls done
    int Total() const { return int(calls_.size()); }

    void SetRequestGap(int ms) { gapMs_ = ms; }  // tests

private:
    void Tick();
    void Took(bool found, const IAddressLookup::Address& address);
    void Finish(TEnd end);

    IAddressLookup& lookup_;
    QStringList calls_;
    std::unique_ptr<IProgress> progress_;
    TFinished finished_;
    TAnswers found_;
    QTimer timer_;
    QElapsedTimer sinceRequest_;
    int gapMs_ = kRequestGapMs;
    int next_ = 0;
    int asked_ = 0;
    int waitingFor_ = -1;  // the call whose answer is out, or -1
    bool running_ = false;
    bool ticking_ = false;
};

}  // namespace vexta
