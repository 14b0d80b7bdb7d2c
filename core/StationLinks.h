// What the logging windows ask of the station control windows: the radio hub tunes and reports the
// radios, the rotor control window points the antenna. Each window implements its interface next to
// IBusWindow and is found in the window registry (TWindowId::RadioControl, TWindowId::RotorControl);
// while a slot holds a stand-in the callers do without.
//
// The other way round, the radio hub and the rotors tell the windows that follow the radios through the
// follower interfaces below, which those windows implement and the hub finds in the registry.
#pragma once

#include "core/CallBandMode.h"
#include "core/RadioData.h"

#include <QString>

namespace vexta {

class IRadioLink {
public:
    virtual ~IRadioLink() = default;
    // 0 none, 1 or 2.
    virtual int CurrentRadio() = 0;
    // A copy of the current radio's record; data is left as it is when no radio is current.
    virtual void CurrentRadioData(TRadioData& data) = 0;
    // A copy of radio 1's, radio 2's or (which 3) the current radio's record.
    virtual void GetRadioData(int which, TRadioData& data) = 0;
    // Tunes radio 1, radio 2 or (which 3) the current radio to the request's FreqHz and Mode.
    virtual void TuneRadio(const TCallBandMode& request, int which) = 0;
    // With autoRoute the radio already on the request's band is tuned, selected and returned (1 or 2);
    // otherwise, or when neither is on that band, the current radio is tuned and 3 returned.
    virtual int TuneBandRadio(const TCallBandMode& request, bool autoRoute) = 0;
    // Tunes the current radio to a typed frequency in kHz; false when no radio is current or the text
    // is not a frequency.
    virtual bool TuneToText(const QString& text, int mode) = 0;
};

class IRotorLink {
public:
    virtual ~IRotorLink() = default;
    // Turns the antenna of that band to the heading; anything but a whole number 0..359 does nothing.
    virtual void PointRotor(const QString& headingText, int band) = 0;
    // The rotor window follows the band the operator works on.
    virtual void FollowBand(int band) = 0;
};

// The general band map (TWindowId::GenBandMap): every radio report, for the radio markers.
class IBandMapRadioFollower {
public:
    virtual ~IBandMapRadioFollower() = default;
    virtual void SetRadioFrequency(const TRadioData& data) = 0;
};

// The logbook (TWindowId::Logbook2) and the digital terminals (MRTTY, PSK): the current radio's
// frequency and mode texts as the hub displays them (both empty when the radio fell silent).
class IRadioDisplayFollower {
public:
    virtual ~IRadioDisplayFollower() = default;
    virtual void ShowRadio(const QString& freqText, const QString& modeText) = 0;
};

// The logbook and the digital terminals: the heading of the rotor in use, published once a second by
// the rotor control window (empty while no heading is known).
class IRotorHeadingFollower {
public:
    virtual ~IRotorHeadingFollower() = default;
    virtual void ShowRotorHeading(const QString& heading) = 0;
};

// The DX-pedition entry (TWindowId::Dxpedition): the current radio's displays and band.
class IDxpeditionRadioFollower {
public:
    virtual ~IDxpeditionRadioFollower() = default;
    virtual void UpdateFromRadio(const QString& freqText, const QString& modeText, int band) = 0;
};

// The message buttons (TWindowId::MessageBtns): the current radio's mode.
class IRadioModeFollower {
public:
    virtual ~IRadioModeFollower() = default;
    virtual void FollowMode(int mode) = 0;
};

}  // namespace vexta
