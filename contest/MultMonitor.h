// "Contest Spots  <Ctrl-D>": the running list of the DX spots the open contest classified as worth
// something, each line in the colour of its class (new multiplier, new station, worked, not classified).
// The last 100 lines are kept; a line whose first 39 characters are already listed is not listed again.
// From a line the operator tunes a radio, starts a QSO or turns the antenna. Created with the contest
// window and freed with it; position, size and the contest spot colours in INI section [MultMonitor].
#pragma once

#include "contest/ContestSpotColors.h"
#include "contest/ContestViews.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QTableView;

namespace vexta {

class TMultMonitorModel;

class TMultMonitor : public QMainWindow, public IContestSpotsView {
    Q_OBJECT
public:
    static constexpr int RowLimit = 100;
    static constexpr int KeyLength = 39;
    static constexpr int MaxWidth = 600;

    // colors is the contest window's set, which the window reads at creation and writes when changed.
    TMultMonitor(TContestSpotColors& colors, QWidget* parent = nullptr);
    ~TMultMonitor() override;

    void SetLinks(TContestViewLinks links) { links_ = std::move(links); }
    // After a colour changed (the band maps show them too).
    void SetColorsChanged(std::function<void()> changed) { colorsChanged_ = std::move(changed); }
    // The program's colour dialog unless replaced.
    void SetColorPicker(std::function<QColor(const QColor&)> pick) { pickColor_ = std::move(pick); }

    // --- IContestSpotsView ----------------------------------------------------------------------------
    void AddSpot(int kind, const QString& line, int activeBand) override;
    void MarkWorked(const QString& call, const QString& frequency) override;
    void ShowView() override;
    void CloseView() override { close(); }

    // The menu's and pop-up's codes: below 10000 the window's own, from 10000 up the control panel's.
    void MenuDispatcher(int code);
    QAction* MenuItem(int code) const;
    bool Ticked(int code) const;
    // The station of the selected line; false (and "Invalid Dx Spot data" with report) when the line
    // is not a spot, false without a word on an empty selection.
    bool GetSelectedSpot(TCallBandMode& spot, bool report) const;
    void SaveSettings() const;

    QTableView* Grid() const { return grid_; }
    QMenu* PopupMenu() const { return popup_; }
    int RowCount() const;
    QString RowText(int row) const;
    QChar RowClass(int row) const;
    QColor RowTextColor(int row) const;
    QColor RowBackground(int row) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const QString& caption, int code, bool checkable = false);
    void Tune(int radio);
    void StartQso(int radio);
    void RotateAntenna();
    void PickColor(int index);
    void ApplyBackground();
    void RowClicked();

    TContestSpotColors& colors_;
    TMultMonitorModel* model_;
    QTableView* grid_;
    QMenu* popup_;
    TContestViewLinks links_;
    std::function<void()> colorsChanged_;
    std::function<QColor(const QColor&)> pickColor_;
    std::map<int, QAction*> items_;
};

}  // namespace vexta
