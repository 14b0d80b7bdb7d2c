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
    // The link to the program behind the radio: whether it is up, and a line for the operator.
    struct TLinkState {
        bool Up = true;
        QString Text;
    };
    using TStateChanged = std::function<void(const TLinkState&)>;

    virtual ~TPortlessRadio() = default;
    void Attach(TRadioData* data, TReady ready, TStateChanged changed = {})
    {
        data_ = data;
        ready_ = std::move(ready);
        changed_ = std::move(changed);
    }

    virtual void Poll() = 0;
    virtual void Tune(const QString& freqHz, int mode) = 0;
    // Every link tick (250 ms): queued work.
    virtual void Tick() {}
    const TLinkState& LinkState() const { return state_; }

protected:
    void Ready()
    {
        if (ready_)
            ready_();
    }
    // Told once per change of the state or of its text.
    void SetLinkState(bool up, const QString& text)
    {
        if (state_.Up == up && state_.Text == text)
            return;
        state_ = {up, text};
        if (changed_)
            changed_(state_);
    }
    TRadioData* data_ = nullptr;

private:
    TReady ready_;
    TStateChanged changed_;
    TLinkState state_;
};

}  // namespace vexta
