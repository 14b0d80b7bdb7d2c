// The "DX Monitor" window: the last 100 different spot lines that passed the pipeline, exactly as
// received, each in the colour of its DXCC tracker status. From a row the operator tunes a radio, starts a
// QSO, turns the antenna or looks the station up. The rows live in TDxMonitorList; the grid is refreshed
// at most every kRefreshMs.
#pragma once

#include "cluster/DxMonitorList.h"
#include "cluster/SpotPipeline.h"
#include "cluster/SpotViewLinks.h"
#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"

#include <QMainWindow>

class QAction;
class QListView;
class QTimer;

namespace vexta {

class TDxMonitorModel;

class TDxMonitor : public QMainWindow, public IBusWindow, public ISpotView {
    Q_OBJECT
public:
    static constexpr int kRefreshMs = 100;

    explicit TDxMonitor(QWidget* parent = nullptr);
    // Whether the window shows itself when it is made at start (it was open at the last exit).
    static bool ShownAtStart();
    ~TDxMonitor() override;

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction& action) override;
    void AddSpot(const TCallBandMode& spot, int status, const QString& line) override;

    // The grid shows the list now (otherwise a pending refresh does it).
    void Refresh();
    // The spot of the selected row, parsed; false when it does not parse.
    bool GetSelectedSpot(TCallBandMode& spot) const;

    const TDxMonitorList& List() const { return list_; }
    TDxMonitorModel* Model() const { return model_; }
    QListView* Grid() const { return grid_; }
    bool AutoScroll() const { return autoScroll_; }
    void SetLinks(TSpotViewLinks links) { links_ = std::move(links); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void ScrollToNewest();
    void Tune(int radio);
    void StartQso(int radio);
    void AutoRotate();
    void RowClicked();

    TDxMonitorList list_;
    TDxMonitorModel* model_;
    QListView* grid_;
    QTimer* refreshTimer_;
    QAction* autoScrollItem_ = nullptr;
    bool autoScroll_ = true;
    TSpotViewLinks links_;
    TWindowSender sender_{TSenderKind::Forwarding};
};

}  // namespace vexta
