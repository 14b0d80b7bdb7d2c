// The spot pipeline: every spot line a connection receives, a replay feeds or an outgoing spot echoes
// goes through ProcessSpot. It drops the line at the first test that fails (source filter, a parsable
// spot with a numeric frequency, a known country), hands every surviving spot to the contest, then
// applies the band/mode, country and call filters, looks up the DXCC tracker status, applies the status
// filter and delivers the spot to the band map, the DX monitor and paging.
//
// The contest gets the spot at once; the later steps are queued and run from the event loop in arrival
// order, so window events are handled between them without any step running inside another.
#pragma once

#include "core/CallBandMode.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace vexta {

class IContestLink;
class IEntryTrackers;
class TCountryInfo;
class TSpotFilters;

// The band map and the DX monitor.
class ISpotView {
public:
    virtual ~ISpotView() = default;
    virtual void AddSpot(const TCallBandMode& spot, int status, const QString& line) = 0;
};

// Spot paging.
class ISpotPager {
public:
    virtual ~ISpotPager() = default;
    virtual void PageSpot(const QString& call, const QString& line, int status) = 0;
};

// Where the pipeline finds its partners, asked anew for every spot; a missing one is left out (no
// filters: everything passes; no trackers: "not tracked").
struct TSpotPipelineLinks {
    std::function<const TSpotFilters*()> Filters;
    std::function<const TCountryInfo*()> Countries;  // the program's country service when empty
    std::function<IContestLink*()> Contest;
    std::function<IEntryTrackers*()> Trackers;
    std::function<ISpotView*()> BandMap;
    std::function<ISpotView*()> Monitor;
    std::function<ISpotPager*()> Paging;
};

// The program's partners: the filters window, the contest facade, the trackers, the general band map, the
// DX monitor and paging, each from its slot in the window registry.
TSpotPipelineLinks ProgramPipelineLinks();

class TSpotPipeline : public QObject {
public:
    explicit TSpotPipeline(TSpotPipelineLinks links, QObject* parent = nullptr);

    void ProcessSpot(const QString& line);
    // Runs the queued later steps now (the event loop does it by itself).
    void Drain();
    int Pending() const { return int(queue_.size()); }

private:
    struct TJob {
        TCallBandMode Spot;
        QString Country;
        QString Line;
    };
    void Deliver(const TJob& job);

    TSpotPipelineLinks links_;
    std::deque<TJob> queue_;
    bool scheduled_ = false;
};

}  // namespace vexta
