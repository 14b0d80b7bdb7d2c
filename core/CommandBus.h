// The command bus: every command-carrying control keeps its code in a "tag" property; code-only senders
// put the code into a carrier and hand it to the main window (the control panel), which acts on its own
// codes and then broadcasts the code to the other windows.
//
// Codes: 0 nothing; 1..9999 local to one window; 999 and 20000 end the program; 10001..10999 help buttons
// (never on the bus); 20001..60510 program-wide commands and notifications. Each has its name in
// core/CommandCodes.h.
#pragma once

class QAction;
class QObject;

namespace vexta {

inline constexpr const char* kTagProperty = "tag";

// The carrier of a code on its way through the bus.
struct TCommandAction {
    int Tag = 0;
};

// Whatever receives codes: the control panel and every window on the broadcast.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // Acts on the codes it knows and ignores the rest; always false (a code is never consumed).
    virtual bool ExecuteAction(TCommandAction& action) = 0;
};

// The code of a clicked action or widget; 0 for anything else or one without a code.
int TagOf(const QObject* sender);
void SetTag(QObject* object, int tag);
// The action under a menu (or any object) that carries the code; nullptr when none does.
QAction* TaggedAction(const QObject* parent, int code);

// The shared carrier of SendMsg.
TCommandAction& CommandAction();

// The main window that SendMsg and the forwarding senders reach; nullptr drops every code.
void SetMainWindow(ICommandTarget* main);
ICommandTarget* MainWindow();

// Puts the code into CommandAction and hands it to the main window; always false.
bool SendMsg(int code);

}  // namespace vexta
