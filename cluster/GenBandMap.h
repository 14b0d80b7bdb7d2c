// The "General Band Map <Ctrl-A>" window: every spot that passed the pipeline in frequency order,
// coloured by its DXCC tracker status, with the radio markers and the age-out; from a row the operator
// tunes a radio, starts a QSO, turns the antenna or deletes the spot. The rules live in TBandMapList.
//
// Spots can arrive by the thousand a minute: the grid is redrawn from a snapshot at most every
// kRedrawMs, however many spots came in between.
#pragma once

#include "cluster/BandMapList.h"
#include "cluster/SpotPipeline.h"
#include "cluster/SpotViewLinks.h"
#include "core/CommandBusSender.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QTableView;
class QTimer;

namespace vexta {

class TBandMapModel;

class TGenBandMap : public QMainWindow,
                    public IBusWindow,
                    public IGenBandMapFacade,
                    public IBandMapRadioFollower,
                    public ISpotView {
    Q_OBJECT
public:
    static constexpr int kRedrawMs = 100;
    static constexpr int kAgeOutMs = 10000;

    explicit TGenBandMap(QWidget* parent = nullptr);
    // Whether the window shows itself when it is made at start (it was open at the last exit).
    static bool ShownAtStart();
    ~TGenBandMap() override;

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction& action) override;
    void StopTimer() override;
    void SetRadioFrequency(const TRadioData& data) override;
    void AddSpot(const TCallBandMode& spot, int status, const QString& line) override;

    // The snapshot is taken and the grid filled now (otherwise a pending redraw does it).
    void Redraw();
    bool RedrawPending() const;
    // One pass of the age-out timer.
    void AgeOut();
    // The station of the grid's current row; false on an empty row.
    bool GetSelectedSpot(TCallBandMode& spot) const;

    const TBandMapList& List() const { return list_; }
    TBandMapModel* Model() const { return model_; }
    QTableView* Grid() const { return grid_; }
    QTimer* AgeOutTimer() const { return ageTimer_; }
    bool AutoRoute() const { return autoRoute_; }
    double RadioKHz(int radio) const { return radio == 1 ? radio1KHz_ : radio2KHz_; }

    void SetLinks(TSpotViewLinks links) { links_ = std::move(links); }
    void SetNow(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }
    // The band-map time-out in minutes (the settings store's unless replaced).
    void SetTimeoutSource(std::function<int()> minutes) { timeoutMinutes_ = std::move(minutes); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void UpdateMarkers();
    void ScheduleRedraw();
    void Tune(int radio);
    void StartQso(int radio);
    void RotateAntenna();
    void DeleteSelected();
    void RowClicked();

    TBandMapList list_;
    TBandMapModel* model_;
    QTableView* grid_;
    QTimer* redrawTimer_;
    QTimer* ageTimer_;
    QAction* autoRouteItem_ = nullptr;
    bool autoRoute_ = true;
    double radio1KHz_ = 0, radio2KHz_ = 0;
    TSpotViewLinks links_;
    std::function<qint64()> nowMs_;
    std::function<int()> timeoutMinutes_;
    TWindowSender sender_{TSenderKind::Forwarding};
};

}  // namespace vexta
