// The program's start and end: the control panel first, then every long-lived window in its order, the
// first-run offer, the splash, the start commands; when the panel closes, shutdown and the windows freed.
#pragma once

#include "core/Launch.h"
#include "core/WindowRegistry.h"

#include <functional>
#include <memory>

class QApplication;

namespace vexta {

class TLaunchProgram {
public:
    // peer: the transport of the peer link; nullptr for the per-user local one.
    explicit TLaunchProgram(TWindowRegistry& windows, IPeerTransport* peer = nullptr);
    ~TLaunchProgram();

    // Start-up up to the message loop; the panel is shown at the end.
    void Start();
    TLaunch* Panel() const { return launch_.get(); }
    // The single-instance message, honoured at any time.
    void InstanceMessage();
    // Before Start: called at the panel's first paint, and once every window shown at start has painted.
    void SetFirstPaintProbe(std::function<void()> panelPainted, std::function<void()> allPainted);

private:
    class TFirstPaints;
    void ShowPanelFirst();
    // The windows start-up left waiting, one an event-loop turn after the panel's first paint, so that
    // the panel and the windows shown answer in between.
    void MakeWaitingWindows();

    TWindowRegistry& windows_;
    IPeerTransport* peer_;
    std::unique_ptr<TLaunch> launch_;
    TFirstPaints* paints_ = nullptr;  // owned by the panel
    std::function<void()> probePanelPainted_;
    std::function<void()> probeAllPainted_;
};

// Where app/ plugs the windows of the other subsystems into the registry (SetCreator per window).
using TWindowWiring = std::function<void(TWindowRegistry&)>;

// The main block: one copy per user (a second copy asks the first to show itself and ends at once),
// then start-up, the message loop and shutdown. Returns the exit code.
int RunProgram(QApplication& app, const TWindowWiring& wiring = {});

}  // namespace vexta
