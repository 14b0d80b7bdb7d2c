#include "logbook/LogInterfaceProgress.h"

#include "core/AppState.h"
#include "core/Progress.h"

namespace vexta {

namespace {

class TDialogProgress : public IProgress {
public:
    void Start(const QString& message, int total, bool canCancel) override { dialog_.Start(message, total, canCancel); }
    void StepIt() override { dialog_.StepIt(); }
    bool Cancelled() const override { return ProgressCancelled; }
    void Close() override { dialog_.close(); }

private:
    TProgress dialog_;
};

}  // namespace

std::unique_ptr<IProgress> TLogInterfaceProgress::Create()
{
    return std::make_unique<TDialogProgress>();
}

}  // namespace vexta
