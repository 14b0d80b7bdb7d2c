// The progress dialog of a log exchange run: works without a progress service, and can take back a
// Cancel the user then declined (the dialog is started afresh at the same step).
#pragma once

#include "logbook/LogServices.h"

#include <QString>

#include <memory>

namespace vexta {

class TExchangeProgress {
public:
    explicit TExchangeProgress(IProgressFactory* factory);
    ~TExchangeProgress();

    void Start(const QString& message, int total, bool canCancel);
    void StepIt(int steps = 1);
    bool Cancelled() const;
    // The user declined to cancel: go on with a dialog that is no longer cancelled.
    void Resume();
    void Close();

private:
    IProgressFactory* factory_;
    std::unique_ptr<IProgress> progress_;
    QString message_;
    int total_ = 0;
    int done_ = 0;
    bool canCancel_ = false;
};

}  // namespace vexta
