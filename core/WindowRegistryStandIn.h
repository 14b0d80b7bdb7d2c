// The stand-in that holds the slot of a window not yet built: it is on the bus, knows no code and has no
// form, so every call into it is dropped.
#pragma once

#include "core/WindowRegistry.h"

namespace vexta {

class TStandInWindow : public IBusWindow {
public:
    explicit TStandInWindow(TWindowId id) : id_(id) {}
    TWindowId Id() const { return id_; }
    bool ExecuteAction(TCommandAction&) override { return false; }

private:
    TWindowId id_;
};

}  // namespace vexta
