// "Partial <Ctrl-P>": the partial-call lists in a window of their own, beside the contest window.
// Created hidden with the contest window; closing only hides it. Position in INI section [Partial].
#pragma once

#include "core/CommandBusSender.h"

#include <QWidget>

class QAction;
class QMenuBar;

namespace vexta {

class IContestWindow;
class TPartialFrame;

class TPartials : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    static constexpr int MaxWidth = 240;

    explicit TPartials(IContestWindow* contest = nullptr, QWidget* parent = nullptr);

    TPartialFrame* Frame() const { return frame_; }
    void SetLogPartials(QStringList calls);
    void SetHistoryPartials(QStringList calls);
    void ShowHistory(bool show);

    // The menu's codes: 1001 and 1003 through the contest window, 20001, 20002 and 20021 to the
    // control panel, 1101 help.
    bool ExecuteAction(TCommandAction& action) override;
    void MenuDispatcher(int code);
    QMenuBar* Menu() const { return menu_; }
    QAction* MenuItem(int code) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ReadPosition();
    void SavePosition();

    IContestWindow* contest_;
    TWindowSender sender_;
    TPartialFrame* frame_ = nullptr;
    QMenuBar* menu_ = nullptr;
};

}  // namespace vexta
