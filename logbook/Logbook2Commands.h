// The logbook window's command table: every menu item, popup item and tool button with the command code
// it carries (core/CommandCodes.h), its caption and short cut. Codes below 10000 are the window's own; the
// others go to the control panel. Items whose work belongs to parts of the logbook not yet in the program
// are marked so: the window tells the user that nothing happens until a handler for the code is installed.
#pragma once

#include <QString>

#include <vector>

namespace vexta {

struct TLogbookCommand {
    const char* Menu;      // top-level menu caption
    const char* Caption;   // "&" marks the accelerator, "&&" one ampersand
    int Code;              // 0: an item with a handler of its own (Assign Tracker Files, the options)
    const char* Shortcut;  // portable text of QKeySequence, empty for none
    unsigned Flags;
};

class TLogbook2Commands {
public:
    enum : unsigned {
        cfLater = 1,         // the work is done by a handler a later part installs
        cfCheckable = 2,
        cfSeparator = 4,     // a separator before the item
        cfZoneGroup = 8,     // one of the exclusive Dx Atlas zone items
        cfOption = 16,       // one of the [Logbook] option Booleans (Code: its 21201.. toggle code)
    };

    static const std::vector<TLogbookCommand>& MenuItems();
    // Popup and tool bar: codes in order, 0 for a separator.
    static const std::vector<int>& PopupCodes();
    static const std::vector<int>& ToolBarCodes();
    static const char* const* MenuOrder();  // the top-level menus, null-terminated

    static const TLogbookCommand* Find(int code);
    static bool IsLater(int code);
    // The caption without accelerators, for messages.
    static QString PlainCaption(int code);
};

}  // namespace vexta
