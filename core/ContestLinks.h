// What the other subsystems ask of the contest facade (TWindowId::Contest) beyond the control panel's
// calls (IContestFacade): radio, rotor, wattmeter and heading reports for the open contest window, cluster
// spots and received digital text for its module. The facade implements it next to IBusWindow and drops
// every call while no contest is active; while its slot holds a stand-in the callers do without.
#pragma once

#include "core/CallBandMode.h"

#include <QString>

#include <cstdint>

namespace vexta {

class IContestLink {
public:
    virtual ~IContestLink() = default;
    // Each entry line whose band source is that radio takes the radio's band and mode.
    virtual void UpdateFromRadio(int radioNumber) = 0;
    // A cluster spot (the parsed spot and the whole line) for the module's classification and relay.
    virtual void ForwardSpot(const TCallBandMode& spot, const QString& line) = 0;
    // A word received by the RTTY or PSK terminal; used only while the active line's mode is 3.
    virtual void ForwardDigitalText(const QString& word) = 0;
    // The ModeCode of the active entry line; 0 without a contest.
    virtual std::uint8_t GetContestMode() = 0;
    virtual void ShowPowerSwr(const QString& power, const QString& swr) = 0;
    virtual void ShowPowerBar(int maximum, int value) = 0;
    virtual void ShowRotorHeading(const QString& heading) = 0;
    virtual void ShowBeamHeading(const QString& heading) = 0;
};

}  // namespace vexta
