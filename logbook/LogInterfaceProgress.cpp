#include "logbook/LogInterfaceProgress.h"

#include "core/AppState.h"
#include "core/Progress.h"

#include <QApplication>
#include <QPointer>

namespace vexta {

namespace {

class TDialogProgress : public IProgress {
public:
    explicit TDialogProgress(QWidget* parent) : dialog_(parent), parent_(parent) {}
    ~TDialogProgress() override { Close(); }
    void Start(const QString& message, int total, bool canCancel) override
    {
        if (!dialog_.isVisible())
            before_ = QApplication::activeWindow();
        dialog_.Start(message, total, canCancel);
    }
    void StepIt() override { dialog_.StepIt(); }
    bool Cancelled() const override { return ProgressCancelled; }
    void Close() override
    {
        const bool shown = dialog_.isVisible();
        dialog_.close();
        // The window the job was started from (or the owner, while an activation is still on its way)
        // gets the keyboard back.
        QWidget* back = before_ ? before_.data() : parent_ ? parent_->window() : nullptr;
        if (shown && parent_ && back && back->isVisible())
            back->activateWindow();
    }

private:
    TProgress dialog_;
    QWidget* parent_;
    QPointer<QWidget> before_;
};

}  // namespace

std::unique_ptr<IProgress> TLogInterfaceProgress::Create()
{
    return std::make_unique<TDialogProgress>(parent_);
}

}  // namespace vexta
