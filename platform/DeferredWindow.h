// A window made at start-up whose controls wait: BuildControls runs once, at the first showing or when a
// caller first needs a control, so a window that stays hidden costs the start nothing but its values.
// The window's values are the truth: BuildControls shows them in the controls it makes, and the window
// writes the controls back into them (on OK or Apply, or as the user changes them where the window has
// no OK); a getter of a value never asks whether the controls exist.
#pragma once

#include <functional>

class QWidget;

namespace vexta {

// Calls changed at every change of a control under root: an edit's text, a list's or box's choice, a
// tick, a spin box's value, a list's selection.
void CallOnControlChange(QWidget* root, std::function<void()> changed);

template <class TWindow>
class TDeferredWindow : public TWindow {
public:
    using TWindow::TWindow;

    void setVisible(bool visible) override
    {
        // Made before the window is laid out and sized.
        if (visible)
            EnsureBuilt();
        TWindow::setVisible(visible);
    }

    bool IsBuilt() const { return built_; }

    // Makes the controls unless they are made.
    void EnsureBuilt()
    {
        if (built_)
            return;
        built_ = true;  // a call back from BuildControls finds them made
        BuildControls();
    }

protected:
    // Makes the controls and shows the window's values in them.
    virtual void BuildControls() = 0;

    // For a window whose getters answer with what an open window shows (no OK, or values read while it
    // is open): take writes the controls into the values at each change, except while ShowingValues shows
    // them. Called at the end of BuildControls.
    void WriteBackOnChange(std::function<void()> take)
    {
        take();
        CallOnControlChange(this, [this, take = std::move(take)] {
            if (!showing_)
                take();
        });
    }
    template <class F>
    void ShowingValues(F&& show)
    {
        const bool was = showing_;
        showing_ = true;
        show();
        showing_ = was;
    }

    // A control member (or an array of them), the controls made first: for the getters of controls.
    template <class T>
    const T& Built(const T& member) const
    {
        const_cast<TDeferredWindow*>(this)->EnsureBuilt();
        return member;
    }

private:
    bool built_ = false;
    bool showing_ = false;
};

}  // namespace vexta
