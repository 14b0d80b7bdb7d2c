/*
 * Turns a TRadioMenuStyle into the radio menu's items, each caption paired with its bus code; the
 * style supplies the captions and keys, and its two flags pick one of three fixed orders.
 */
#include "core/CommandMenus.h"

#include "core/CommandCodes.h"

namespace vexta {

std::vector<TCommandItem> RadioMenuItems(const TRadioMenuStyle& style)
{
    // Set Frequency and Restore keep their Ctrl keys whatever the style; the other keys come from
    // the style.
    const TCommandItem set{"Set &Frequency", cmd::SetFrequency, "Ctrl+F"};
    const TCommandItem select1{"Select Radio &1", cmd::SelectRadio1, style.Radio1Key};
    const TCommandItem select2{"Select Radio &2", cmd::SelectRadio2, style.Radio2Key};
    const TCommandItem flip{style.FlipCaption, cmd::FlipRadios, ""};
    const TCommandItem toggle{style.ToggleCaption, cmd::ToggleRadios, style.ToggleKey};
    const TCommandItem restore{style.RestoreCaption, cmd::RestoreFrequency, "Ctrl+R"};
    // Checked before SetFrequencyApart, so when both flags are set no separator appears.
    if (style.SelectionsFirst)
        return {select1, select2, toggle, set, flip, restore};
    // The separator is an item with a null caption and code 0.
    if (style.SetFrequencyApart)
        return {set, {nullptr, 0, ""}, select1, select2, flip, toggle, restore};
    return {set, select1, select2, flip, toggle, restore};
}

}  // namespace vexta
