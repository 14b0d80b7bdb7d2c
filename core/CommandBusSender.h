// A window's own sender with its own carrier.
//
// A forwarding sender hands every code to the main window. A local sender keeps codes below 10000 in
// its own window (program options, multiplier monitor, cluster, contest window, multiplier tables,
// advanced search, radio control, logbook, trackers window) and forwards the rest.
#pragma once

#include "core/CommandBus.h"

class QObject;

namespace vexta {

enum class TSenderKind { Forwarding, Local };

class TWindowSender {
public:
    // owner receives the local codes of a local sender; a forwarding sender needs none.
    explicit TWindowSender(TSenderKind kind = TSenderKind::Forwarding, ICommandTarget* owner = nullptr);

    // Always false. A handler that fails shows its error box here; nothing reaches the event loop.
    bool SendMsg(int code);
    // The click handler of every command-carrying control: the control's code, when above 0, is sent.
    void ActionDispatcher(QObject* sender);

    TCommandAction& Action() { return action_; }
    TSenderKind Kind() const { return kind_; }

private:
    TSenderKind kind_;
    ICommandTarget* owner_;
    TCommandAction action_;
};

}  // namespace vexta
