// A program we start whose servers ignore the address they are told to listen on is kept to loopback:
// our module platform/modules/LoopbackListen is preloaded into it.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace vexta {

// The module's file; empty when it was not built beside the program.
QString LoopbackListenModule();
// The environment with the module preloaded (before whatever LD_PRELOAD already held); false, and the
// environment as it was, when the module is missing.
bool KeepListenersOnLoopback(QProcessEnvironment& environment);

}  // namespace vexta
