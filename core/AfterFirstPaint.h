// Work that start-up leaves until the windows shown at start (the control panel, the logbook...) have
// painted once, so that they show sooner: queued while the program starts, run from the event loop
// after those first paints. Whoever queues work must not depend on it having run: a reader that needs
// its result runs it itself.
#pragma once

#include <QObject>

#include <functional>

namespace vexta {

// True from the start of start-up until those first paints.
bool HoldingUntilFirstPaint();
// Queues work while holding (dropped when context is gone by then); otherwise queues it on the event
// loop at once.
void RunAfterFirstPaint(QObject* context, std::function<void()> work);

// For the start-up: hold from here ...
void HoldUntilFirstPaint();
// ... until those first paints: the queued work is handed to the event loop, in order.
void ReleaseAfterFirstPaint();
// Shutdown before the first paint: the queued work is dropped.
void DropAfterFirstPaint();

}  // namespace vexta
