// The progress dialog of every long operation, "Processing.....".
//
// The caller creates it for one job, calls Start, StepIt once per item and tests ProgressCancelled once
// per item, then frees it. While it is open it is application-modal without blocking its caller: the
// events it lets through reach only this dialog, so the user cannot start a second whole-log job or
// close a table under the running one; ProgressJobs tells code-driven commands to wait or refuse.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vexta {

class TProgress : public QDialog {
    Q_OBJECT
public:
    explicit TProgress(QWidget* parent = nullptr);
    ~TProgress() override;

    void Start(const QString& msg, int total, bool canCancel);
    void StepIt();

    int Total() const { return total_; }
    int Step() const { return step_; }           // Total div 100
    int Done() const { return done_; }           // steps counted since Start
    int Position() const;                        // the bar's position
    int Refreshes() const { return refreshes_; }  // times the bar moved and events were processed
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* Message() const { return label_; }

    // True while any job's progress dialog is open.
    static bool JobRunning();

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish();

    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    int total_ = 0, step_ = 0, sinceMove_ = 0, done_ = 0, refreshes_ = 0;
    bool running_ = false;
};

}  // namespace vexta
