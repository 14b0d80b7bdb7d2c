// What the logging windows ask of the station control windows: the radio hub tunes and reports the
// current radio, the rotor control window points the antenna. Each window implements its interface next
// to IBusWindow and is found in the window registry (TWindowId::RadioControl, TWindowId::RotorControl);
// while a slot holds a stand-in the callers do without.
#pragma once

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

}  // namespace vexta
