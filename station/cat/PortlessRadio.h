// The two radio types that are not reached through the radio port: the Pegasus software's exchange
// files and the radio-control program (rigctld). The link polls and tunes them through this interface;
// a reading fills the link's record and is announced through the ready callback (at once or later).
#pragma once

#include "core/RadioData.h"

#include <QString>

#include <functional>

namespace vexta {

class TPortlessRadio {
public:
    using TReady = std::function<void()>;

    virtual ~TPortlessRadio() = default;
    void Attach(TRadioData* data, TReady ready)
    {
        data_ = data;
        ready_ = std::move(ready);
    }

    virtual void Poll() = 0;
    virtual void Tune(const QString& freqHz, int mode) = 0;
    // Every link tick (250 ms): queued work.
    virtual void Tick() {}

protected:
    void Ready()
    {
        if (ready_)
            ready_();
    }
    TRadioData* data_ = nullptr;

private:
    TReady ready_;
};

}  // namespace vexta
