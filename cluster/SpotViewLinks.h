// What the band map and the DX monitor reach from a spot row: the radio hub to tune, the rotors to turn
// the antenna, the control panel to start a QSO, the Station Info window and the DXCC tracker to show the
// station. The program's links find them in the window registry; tests hand doubles.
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
};

TSpotViewLinks ProgramSpotViewLinks();

}  // namespace vexta
