#include "cluster/SpotViewLinks.h"

#include "cluster/ClusterUi.h"
#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/ShowCountryInfo.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "logbook/Logbook2Links.h"

namespace vexta {

TSpotViewLinks ProgramSpotViewLinks()
{
    TSpotViewLinks links;
    links.Radio = [] { return Windows().As<IRadioLink>(TWindowId::RadioControl); };
    links.Rotor = [] { return Windows().As<IRotorLink>(TWindowId::RotorControl); };
    links.RouteCall = [](const TCallBandMode& call, int radio) { RouteCallToLog(call, radio); };
    links.ShowCountry = [](TCountryData& data) {
        if (ShowCountryInfo)
            ShowCountryInfo->ShowCountryData(data);
    };
    links.LocateDxcc = [](const QString& country) {
        if (CountryInfo && CountryInfo->LocateInTracker)
            CountryInfo->LocateInTracker(0, country);
    };
    links.EnableDxccControls = [] {
        if (auto* trackers = Windows().As<IEntryTrackers>(TWindowId::Trackers))
            trackers->SetControlsEnabled(0, true);
    };
    links.StationHeading = []() -> std::optional<QString> {
        if (ShowCountryInfo && ShowCountryInfo->HasHeading())
            return ShowCountryInfo->GetHeading();
        return std::nullopt;
    };
    return links;
}

}  // namespace vexta
