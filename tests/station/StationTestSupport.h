// What the station tests share: waiting on the event loop, and settings of a radio written in one call.
#pragma once

#include "core/AppState.h"
#include "station/RadioSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace vexta::test {

inline bool WaitUntil(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Lets queued events run for a while (replies in flight).
inline void Settle(int ms = 100)
{
    WaitUntil([] { return false; }, ms);
}

// Radio n with a model and a port, everything else as given.
inline void ConfigureRadio(int n, int model, int port, const std::function<void(TRadioSettings&)>& more = {})
{
    TRadioSettings s;
    s.Model = model;
    s.Port = port;
    if (more)
        more(s);
    s.Save(n);
}

}  // namespace vexta::test
