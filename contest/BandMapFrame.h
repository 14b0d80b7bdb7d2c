// The contest band map's list: the stations spotted on each contest band in frequency order, coloured
// by what they are worth to the contest, with a marker where each radio is tuned; a row is tuned, worked,
// pointed at or deleted from the keyboard, a double click or the pop-up menu. One class serves both the
// frame inside the contest window and the "Contest Band Map <Ctrl-A>" window; the rules live in
// TContestBandMapSlots.
//
// Spots can come by the thousand a minute: filing one builds the grid's rows again (pointers into the
// slots) and marks the grid for a repaint, done once for all spots of the next RedrawMs.
#pragma once

#include "contest/ContestBandMapSlots.h"
#include "contest/ContestSpotColors.h"
#include "contest/ContestViews.h"

#include <QFrame>

#include <functional>
#include <vector>

class QMenu;
class QTableView;
class QTimer;

namespace vexta {

class TContestBandMapModel;

// The options of the frame's holder: the view choice (TBandMapView, bvNone: the display is not
// rebuilt) and what a logged QSO and a QSO start do.
struct TBandMapOptions {
    int View = bvAllBands;
    bool DeleteAsWorked = false;
    bool AddOwnQsos = false;
    bool AutoRoute = true;
};

class TBandMapFrame : public QFrame, public IContestBandMap {
    Q_OBJECT
public:
    static constexpr int AgeOutMs = 5000;
    static constexpr int RedrawMs = 50;
    static constexpr int FrameWidth = 200;

    // The pop-up menu's codes.
    enum TCommand : int {
        bmStartQso = 9001, bmStartQso1, bmStartQso2, bmTune1, bmTune2, bmTuneCurrent, bmRotate,
        bmRestoreFrequency, bmDeleteSpot
    };

    TBandMapFrame(const TContestSpotColors& colors, QWidget* parent = nullptr);
    ~TBandMapFrame() override;

    void SetLinks(TContestViewLinks links) { links_ = std::move(links); }
    void SetOptions(std::function<TBandMapOptions()> options) { options_ = std::move(options); }

    // --- IContestBandMap --------------------------------------------------------------------------------
    void AddSpot(const TCallBandMode& spot, int kind, int bandIndex) override;
    void LearnQso(const TContestData& data) override;
    void SetRadioBand(int radio, int bandIndex) override;
    void SetBandMapRadio(int radio) override;
    void SetRadioFrequency(const TRadioData& data) override;
    void Refresh() override { Redisplay(); }
    void ClearDisplay() override;
    void WorkSelectedSpot() override { StartQso(3); }
    void ShowView() override { show(); }
    void CloseView() override { hide(); }
    QWidget* FrameWidget() override { return this; }
    QWidget* FocusTarget() override;

    // The grid rebuilt from the slots of the view choice now (otherwise a pending redraw does it).
    void Redisplay();
    bool RedisplayPending() const;
    void Recolour();
    // The station of the grid's current row; false on an empty row or without one.
    bool GetSelectedSpot(TCallBandMode& spot) const;
    void TuneToSpot(int radio);
    // Radio 3: the radio already on the spot's band when the holder routes automatically.
    void StartQso(int radio);
    void DeleteSelectedSpot();
    void PointAntenna();
    void MenuDispatcher(int code);
    // One pass of the age-out timer.
    void AgeOut();
    void StopTimer();

    const TContestBandMapSlots& Slots() const { return slots_; }
    // The rows shown, the grid and the radio markers' rows (-1 none).
    const TContestBandMapSlots::TRows& Rows() const;
    QTableView* Grid() const { return grid_; }
    QMenu* PopupMenu() const { return popup_; }
    int MarkerRow(int radio) const;
    QTimer* AgeOutTimer() const { return ageTimer_; }
    int RadioSlot(int radio) const { return radio == 2 ? radio2Slot_ : radio1Slot_; }
    int CurrentSlot() const { return currentSlot_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScheduleRedisplay();
    // The grid's rows from the slots, after every change of them (the repaint may wait).
    void Rebuild();
    void UpdateMarkers();
    void RowClicked();
    qint64 NowMs() const;
    TBandMapOptions Options() const;

    const TContestSpotColors& colors_;
    TContestBandMapSlots slots_;
    TContestBandMapModel* model_;
    QTableView* grid_;
    QMenu* popup_;
    QTimer* redrawTimer_;
    QTimer* ageTimer_;
    TContestViewLinks links_;
    std::function<TBandMapOptions()> options_;
    int radio1Slot_ = -1, radio2Slot_ = -1, currentSlot_ = -1, currentRadio_ = 0;
    double radio1KHz_ = 0, radio2KHz_ = 0;
    int shownView_ = bvNone;  // the view of the last display
    int view_ = bvNone;       // the view the rows were built for
};

}  // namespace vexta
