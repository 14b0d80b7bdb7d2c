// The program as a whole: start-up, the control panel and shutdown.
#pragma once

class QApplication;

namespace vexta {

// Starts the program and runs its message loop; returns the exit code.
int RunProgram(QApplication& app);

}  // namespace vexta
