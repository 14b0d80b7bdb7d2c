#include "cluster/SpotViewLinks.h"

#include "cluster/ClusterUi.h"
#include "core/AppState.h"
#include "core/CallBandMode.h"
#include "core/CountryInfo.h"
#include "core/ShowCountryInfo.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "logbook/Logbook2Links.h"
#include "platform/MessageService.h"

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

void TuneToStation(const TSpotViewLinks& links, const TCallBandMode& station, int radio)
{
    if (IRadioLink* link = links.Radio ? links.Radio() : nullptr)
        link->TuneRadio(station, radio);
}

int TuneForQso(const TSpotViewLinks& links, const TCallBandMode& station, int radio, bool autoRoute)
{
    IRadioLink* link = links.Radio ? links.Radio() : nullptr;
    if (!link)
        return radio;
    if (radio == 3)
        return link->TuneBandRadio(station, autoRoute);
    link->TuneRadio(station, radio);
    return radio;
}

void StartQsoWithStation(const TSpotViewLinks& links, const TCallBandMode& station, int radio, bool autoRoute)
{
    const int tuned = TuneForQso(links, station, radio, autoRoute);
    if (links.RouteCall)
        links.RouteCall(station, links.RouteTunedRadio ? tuned : radio);
}

void PointAntennaAt(const TSpotViewLinks& links, const std::optional<QString>& heading, int band)
{
    if (!heading) {
        ShowError("No heading determined");
        return;
    }
    if (IRotorLink* rotor = links.Rotor ? links.Rotor() : nullptr)
        rotor->PointRotor(*heading, band);
}

void PointAntennaAtStation(const TSpotViewLinks& links, const TCallBandMode& station)
{
    PointAntennaAt(links, links.StationHeading ? links.StationHeading() : std::nullopt, station.Band);
}

void ShowStationCountry(const TSpotViewLinks& links, const QString& call)
{
    if (!CountryInfo)
        return;
    TCountryData data;
    CountryInfo->LookupCall(call, data);
    if (links.ShowCountry)
        links.ShowCountry(data);
    if (links.LocateDxcc)
        links.LocateDxcc(data.Country);
}

}  // namespace vexta
