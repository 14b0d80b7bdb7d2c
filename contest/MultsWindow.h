// "Zones Worked": the multiplier table of the open contest log as a read-only grid, one row per zone or
// multiplier and a mark per band. Created hidden by the contest window, shown by its "Zone/Multiplier
// Map" command; closing only hides it. Position in INI section [NeededMults].
#pragma once

#include "core/CommandBusSender.h"

#include <QWidget>

class QAction;
class QMenuBar;

namespace vexta {

class IContestWindow;
class TDBGridOD;
class TMults;
class TTableModel;

class TMultsWindow : public QWidget, public ICommandTarget {
    Q_OBJECT
public:
    explicit TMultsWindow(TMults& mults, IContestWindow* contest = nullptr, QWidget* parent = nullptr);
    ~TMultsWindow() override;

    // Caption: the title + " <Ctrl-V>", or "Zones Worked" without one; the first column shows the
    // title's first 4 characters.
    void SetMapTitle(const QString& title);
    // Attaches the grid to the multiplier table (again, after another log's table was opened).
    void SetGridDataSource();
    void SetTableControlsEnabled(bool enabled);

    // The menu's codes: 1001, 1003, 1004 through the contest window; 1002, 1011, 1012 on the bus as
    // 20021, 20002, 20001; 10320 help.
    bool ExecuteAction(TCommandAction& action) override;
    void MenuDispatcher(int code);

    TDBGridOD* Grid() const { return grid_; }
    QMenuBar* Menu() const { return menu_; }
    QAction* MenuItem(int code) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The width that shows the entry column and all six band columns without a horizontal scroll.
    int GridWidth() const;
    void SizeColumns();
    void ReadPosition();
    void SavePosition();

    TMults& mults_;
    IContestWindow* contest_;
    TWindowSender sender_;
    TDBGridOD* grid_ = nullptr;
    TTableModel* model_ = nullptr;
    QMenuBar* menu_ = nullptr;
};

}  // namespace vexta
