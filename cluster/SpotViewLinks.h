// What the band maps, the DX monitor and the contest's views reach from a spot row: the radio hub to tune,
// the rotors to turn the antenna, the log (or the contest window) to start a QSO, the Station Info window
// and the DXCC tracker to show the station. The program's links find them in the window registry; tests
// hand doubles. What a view does with the station of a row is written here once, for all of them.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vexta {

class IRadioLink;
class IRotorLink;
struct TCallBandMode;
struct TCountryData;

struct TSpotViewLinks {
    std::function<IRadioLink*()> Radio;
    std::function<IRotorLink*()> Rotor;
    std::function<void(const TCallBandMode& call, int radio)> RouteCall;  // 1, 2 or 3 = current
    std::function<void(TCountryData& data)> ShowCountry;                  // Station Info
    std::function<void(const QString& country)> LocateDxcc;               // the DXCC tracker's row
    std::function<void()> EnableDxccControls;                             // its grid follows again
    std::function<std::optional<QString>()> StationHeading;               // Station Info's, when it has one
    // A QSO started on radio 3 goes to RouteCall with the radio it was tuned on (the contest window picks
    // its entry line by it), not with 3.
    bool RouteTunedRadio = false;
};

TSpotViewLinks ProgramSpotViewLinks();

// The station of a row, on radio 1, 2 or 3 (the current one).
// Tunes that radio to the station.
void TuneToStation(const TSpotViewLinks& links, const TCallBandMode& station, int radio);
// Tunes for a QSO: radio 3 is the radio already on the station's band when autoRoute, else the current one.
// Answers the radio tuned (3: the current one).
int TuneForQso(const TSpotViewLinks& links, const TCallBandMode& station, int radio, bool autoRoute);
// Tunes for a QSO and hands the station to RouteCall.
void StartQsoWithStation(const TSpotViewLinks& links, const TCallBandMode& station, int radio, bool autoRoute);
// Turns the antenna of the band to the heading; "No heading determined" without one.
void PointAntennaAt(const TSpotViewLinks& links, const std::optional<QString>& heading, int band);
// The same with the heading Station Info shows.
void PointAntennaAtStation(const TSpotViewLinks& links, const TCallBandMode& station);
// Station Info shows the call's country and the DXCC tracker goes to its row.
void ShowStationCountry(const TSpotViewLinks& links, const QString& call);

}  // namespace vexta
