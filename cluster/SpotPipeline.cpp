#include "cluster/SpotPipeline.h"

#include "cluster/Filters.h"
#include "cluster/SpotFilters.h"
#include "cluster/SpotStatus.h"
#include "core/AppState.h"
#include "core/ContestLinks.h"
#include "core/CountryInfo.h"
#include "core/SpotLine.h"
#include "core/SubBand.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "logbook/Logbook2Links.h"

#include <QTimer>

namespace vexta {

namespace {

constexpr int kDxccTracker = 0;

template <class T>
T* Ask(const std::function<T*()>& link)
{
    return link ? link() : nullptr;
}

}  // namespace

TSpotPipelineLinks ProgramPipelineLinks()
{
    TSpotPipelineLinks links;
    links.Filters = []() -> const TSpotFilters* {
        auto* filters = dynamic_cast<TFilters*>(Windows().Get(TWindowId::Filters));
        return filters ? &filters->Logic() : nullptr;
    };
    links.Contest = [] { return Windows().As<IContestLink>(TWindowId::Contest); };
    links.Trackers = [] { return Windows().As<IEntryTrackers>(TWindowId::Trackers); };
    links.BandMap = [] { return Windows().As<ISpotView>(TWindowId::GenBandMap); };
    links.Monitor = [] { return Windows().As<ISpotView>(TWindowId::DxMonitor); };
    links.Paging = [] { return Windows().As<ISpotPager>(TWindowId::Paging); };
    return links;
}

TSpotPipeline::TSpotPipeline(TSpotPipelineLinks links, QObject* parent) : QObject(parent), links_(std::move(links)) {}

void TSpotPipeline::ProcessSpot(const QString& line)
{
    const TSpotFilters* filters = Ask(links_.Filters);
    if (filters && !filters->PassesSourceFilter(line))
        return;
    TJob job;
    if (!ParseSpotLine(line, job.Spot) || !IsFloat(job.Spot.FreqText) || !IsPlausibleSpot(job.Spot))
        return;
    const TCountryInfo* countries = links_.Countries ? links_.Countries() : CountryInfo;
    TCountryData country;
    if (!countries || countries->LookupCall(job.Spot.Call, country) != 1)
        return;
    // The contest classifies every spot of a known country, whatever the user's filters say.
    if (IContestLink* contest = Ask(links_.Contest))
        contest->ForwardSpot(job.Spot, line);

    job.Country = country.Country;
    job.Line = line;
    queue_.push_back(std::move(job));
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            Drain();
        });
    }
}

void TSpotPipeline::Drain()
{
    while (!queue_.empty()) {
        TJob job = std::move(queue_.front());
        queue_.pop_front();
        Deliver(job);
    }
}

void TSpotPipeline::Deliver(const TJob& job)
{
    const TSpotFilters* filters = Ask(links_.Filters);
    if (filters && (!filters->PassesBandModeFilter(job.Spot) || !filters->PassesCountryFilter(job.Country) ||
                    !filters->PassesCallFilter(job.Spot.Call)))
        return;

    int status = spot_status::NotTracked;
    if (IEntryTrackers* trackers = Ask(links_.Trackers)) {
        // The DXCC tracker's grid must not follow a look-up made for a spot.
        trackers->SetControlsEnabled(kDxccTracker, false);
        status = trackers->GetStatus(kDxccTracker, job.Country, QString(), job.Spot.Band, job.Spot.Mode, 0);
        trackers->SetControlsEnabled(kDxccTracker, true);
    }
    if (filters && !filters->PassesStatusFilter(status))
        return;

    if (ISpotView* bandMap = Ask(links_.BandMap))
        bandMap->AddSpot(job.Spot, status, job.Line);
    if (ISpotView* monitor = Ask(links_.Monitor))
        monitor->AddSpot(job.Spot, status, job.Line);
    if (ISpotPager* paging = Ask(links_.Paging))
        paging->PageSpot(job.Spot.Call, job.Line, status);
}

}  // namespace vexta
