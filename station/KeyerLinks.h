// What the radio windows tell the keyer (TWindowId::Keyer), which lives in this library too: a radio
// whose DTR or RTS line is set by hand ("Off" / "On") takes that line away from CW and PTT keying.
#pragma once

namespace vexta {

class IRadioLineUser {
public:
    virtual ~IRadioLineUser() = default;
    virtual void RadioDtrTaken(int radio) = 0;
    virtual void RadioRtsTaken(int radio) = 0;
};

}  // namespace vexta
