// Menu items that carry a command code, and the Radio menu the windows share: the control panel, the
// logbook, the cluster's windows, the contest window and the digital terminals each carry the radio
// commands (set frequency, select radio 1 and 2, flip, toggle, restore) with captions, keys and an order
// of their own, which the builder takes from what differs.
#pragma once

#include <vector>

namespace vexta {

struct TCommandItem {
    const char* Caption;   // "&" marks the accelerator; nullptr: a separator
    int Code;
    const char* Shortcut;  // portable QKeySequence text, "" for none
};

struct TRadioMenuStyle {
    const char* FlipCaption = "Fli&p Radios";
    const char* ToggleCaption = "&Toggle Radios";
    const char* ToggleKey = "Ins";
    const char* RestoreCaption = "Restore Frequency";
    const char* Radio1Key = "";
    const char* Radio2Key = "";
    bool SetFrequencyApart = false;  // a separator between Set Frequency and the selections
    bool SelectionsFirst = false;    // the selections and the toggle before Set Frequency, flip and restore
};

// The radio commands in the window's order, with a separator item where the style puts one.
std::vector<TCommandItem> RadioMenuItems(const TRadioMenuStyle& style = {});

}  // namespace vexta
