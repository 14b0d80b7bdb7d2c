// The contest's views beside the entry lines: the contest spots window and the contest band map (as a
// window and as a frame inside the contest window). The contest window reaches them only through these
// interfaces; until their windows exist it holds stand-ins
// (TContestViewStandIns) that keep the frames' places in the window and drop everything else. Tests hand
// recording doubles with TContestForm::SetViews.
#pragma once

#include "contest/ContestData.h"
#include "core/CallBandMode.h"

#include <QFrame>
#include <QString>

class QListWidget;

namespace vexta {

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
    virtual void SetBandMapRadio(int radio) = 0;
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

// The views' windows while they do not exist: every call is dropped.
class TStandInViewWindow : public IContestSpotsView, public IContestBandMap {
public:
    void AddSpot(int, const QString&, int) override {}
    void MarkWorked(const QString&, const QString&) override {}
    void AddSpot(const TCallBandMode&, int, int) override {}
    void LearnQso(const TContestData&) override {}
    void SetRadioBand(int, int) override {}
    void SetBandMapRadio(int) override {}
    void Refresh() override {}
    void ClearDisplay() override {}
    void WorkSelectedSpot() override {}
    void ShowView() override {}
    void CloseView() override {}
    QWidget* FrameWidget() override { return nullptr; }
    QWidget* FocusTarget() override { return nullptr; }
};

// A frame's place in the contest window while the real frame does not exist: a titled, empty list.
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
