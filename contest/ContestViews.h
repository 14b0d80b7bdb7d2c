// The contest's views beside the entry lines: the contest spots window and the contest band map (as a
// window and as a frame inside the contest window). The contest window reaches them only through these
// interfaces, and they reach the contest window and the station through TContestViewLinks. Tests hand
// recording doubles with TContestForm::SetViews (built on the stand-ins below, which drop everything).
#pragma once

#include "cluster/SpotViewLinks.h"
#include "contest/ContestData.h"
#include "core/CallBandMode.h"

#include <QFrame>
#include <QString>

#include <functional>

class QListWidget;

namespace vexta {

struct TRadioData;

// What the views reach: the radios, the rotors, Station Info and, as its RouteCall, the contest window's
// StartQsoFromSpot (Station); and the contest window.
struct TContestViewLinks {
    TSpotViewLinks Station;
    // A code of the contest window's own (1301 band map, 1304 contest spots, 1309 partials) or, from
    // 10000 up, of the control panel.
    std::function<void(int code)> Command;
    // The call of a clicked spot for the RTTY or PSK terminal in use (nothing while none is).
    std::function<void(const QString& call)> DigitalCall;
    // UTC now in milliseconds and the spot time-out in minutes (the clock and the settings store's).
    std::function<qint64()> NowMs;
    std::function<int()> TimeoutMinutes;
};

// Contest status codes of a classified spot.
enum TContestSpotKind : int {
    skNewMult = 1,
    skNewStation = 2,
    skNotClassified = 3,
    skInvalid = 4,  // dropped before the views
    skWorked = 5,
    skOwnQso = 6,
};

// The contest spots window.
class IContestSpotsView {
public:
    virtual ~IContestSpotsView() = default;
    virtual void AddSpot(int kind, const QString& line, int activeBand) = 0;
    // Every row holding both the call and the frequency turns to the worked colour.
    virtual void MarkWorked(const QString& call, const QString& frequency) = 0;
    virtual void ShowView() = 0;
    virtual void CloseView() = 0;
};

// The contest band map, window or frame.
class IContestBandMap {
public:
    virtual ~IContestBandMap() = default;
    // bandIndex: the spot band's ContestBandIndex.
    virtual void AddSpot(const TCallBandMode& spot, int kind, int bandIndex) = 0;
    virtual void LearnQso(const TContestData& data) = 0;
    virtual void SetRadioBand(int radio, int bandIndex) = 0;
    // The current radio (1 or 2): the band the view "current radio" shows.
    virtual void SetBandMapRadio(int radio) = 0;
    // A radio report, for the radio markers.
    virtual void SetRadioFrequency(const TRadioData& data) = 0;
    // The Band Map menu's ticks changed.
    virtual void Refresh() = 0;
    virtual void ClearDisplay() = 0;
    // Enter in the frame's grid: work the selected spot.
    virtual void WorkSelectedSpot() = 0;
    virtual void ShowView() = 0;
    virtual void CloseView() = 0;
    // The frame's widget inside the contest window and the control that gets the focus; nullptr for the
    // window.
    virtual QWidget* FrameWidget() = 0;
    virtual QWidget* FocusTarget() = 0;
};

struct TContestViews {
    IContestSpotsView* Spots = nullptr;
    IContestBandMap* BandMapWindow = nullptr;
    IContestBandMap* BandMapFrame = nullptr;
};

// Views that drop every call: the base of the tests' recording views.
class TStandInViewWindow : public IContestSpotsView, public IContestBandMap {
public:
    void AddSpot(int, const QString&, int) override {}
    void MarkWorked(const QString&, const QString&) override {}
    void AddSpot(const TCallBandMode&, int, int) override {}
    void LearnQso(const TContestData&) override {}
    void SetRadioBand(int, int) override {}
    void SetBandMapRadio(int) override {}
    void SetRadioFrequency(const TRadioData&) override {}
    void Refresh() override {}
    void ClearDisplay() override {}
    void WorkSelectedSpot() override {}
    void ShowView() override {}
    void CloseView() override {}
    QWidget* FrameWidget() override { return nullptr; }
    QWidget* FocusTarget() override { return nullptr; }
};

// A frame beside the QSO grid that shows nothing: a titled, empty list.
class TStandInFrame : public QFrame, public TStandInViewWindow {
    Q_OBJECT
public:
    TStandInFrame(const QString& title, QWidget* parent = nullptr);

    void ShowView() override { show(); }
    void CloseView() override { hide(); }
    QWidget* FrameWidget() override { return this; }
    QWidget* FocusTarget() override;

private:
    QListWidget* list_ = nullptr;
};

}  // namespace vexta
