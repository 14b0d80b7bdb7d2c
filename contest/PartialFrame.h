// The two partial-call lists: "CALLS IN LOG" (the calls of the contest log that contain the typed text)
// and "CALL HISTORY" (those of the master database and the super-check-partial list). Shown inside the
// contest window or in the "Partial <Ctrl-P>" window. A click on a call hands it to the owner, which
// shows where it and its multiplier were worked.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QListView;

namespace vexta {

class TCallListModel;

class TPartialFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int WidthWithHistory = 167;
    static constexpr int WidthWithoutHistory = 90;

    explicit TPartialFrame(QWidget* parent = nullptr);

    void SetLogPartials(QStringList calls);
    void SetHistoryPartials(QStringList calls);
    // The history list and its label shown or hidden, and the frame's width with them (wider than its
    // own when the font needs it for the headers).
    void ShowHistory(bool show);
    bool HistoryShown() const { return history_; }

    // A clicked call of either list (never called for an empty list).
    std::function<void(const QString& call)> OnCallClicked;

    QListView* LogList() const { return logList_; }
    QListView* HistoryList() const { return historyList_; }
    QLabel* LogLabel() const { return logLabel_; }
    QLabel* HistoryLabel() const { return historyLabel_; }
    TCallListModel* LogModel() const { return logModel_; }
    TCallListModel* HistoryModel() const { return historyModel_; }

    void ListBox1Click(const QModelIndex& index);
    void ListBox2Click(const QModelIndex& index);

protected:
    void changeEvent(QEvent* event) override;

private:
    QListView* MakeList(TCallListModel* model);
    void FitWidth();

    QLabel *logLabel_ = nullptr, *historyLabel_ = nullptr;
    QListView *logList_ = nullptr, *historyList_ = nullptr;
    TCallListModel *logModel_ = nullptr, *historyModel_ = nullptr;
    bool history_ = true;
};

}  // namespace vexta
