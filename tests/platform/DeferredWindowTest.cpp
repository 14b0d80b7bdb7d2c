/*
 * Checks that a deferred window creates its controls once, at its first showing or at the first
 * request for a control, whichever comes first. TDeferredSample keeps its values in plain fields.
 * BuildControls creates the controls, shows those values through ShowingValues and registers a
 * write-back that copies both controls into the fields on any change. Before the build, Name and
 * Tick answer from the fields alone; after it, SetValues pushes values to the controls and edits
 * flow back into the fields.
 */
#include "platform/DeferredWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>

#include <functional>

namespace vexta {
namespace {

// A deferred window over a Qt window class, holding a text and a tick the controls show and write back.
template <class TWindow>
class TDeferredSample : public TDeferredWindow<TWindow> {
public:
    // Built also creates the controls when they are missing: the "asked first" run expects this
    // call to return a non-null edit from a window never shown.
    QLineEdit* NameEdit() const { return this->Built(name_); }
    QCheckBox* TickBox() const { return this->Built(tick_); }
    // Before the build only the fields change, because there are no controls to show the values
    // on. BuildControls shows them later.
    void SetValues(const QString& name, bool tick)
    {
        nameValue_ = name;
        tickValue_ = tick;
        if (this->IsBuilt())
            ShowValues();
    }
    QString Name() const { return nameValue_; }
    bool Tick() const { return tickValue_; }
    int builds = 0;

private:
    // The builds counter counts calls to this method, so the tests can prove there was exactly one
    // build.
    void BuildControls() override
    {
        ++builds;
        name_ = new QLineEdit(this);
        tick_ = new QCheckBox(this);
        ShowValues();
        // The write-back reads both controls together, so a change to either control overwrites
        // both fields. This is why ShowValues must not let it run between its two setters.
        this->WriteBackOnChange([this] {
            nameValue_ = name_->text();
            tickValue_ = tick_->isChecked();
        });
    }
    void ShowValues()
    {
        // ShowingValues wraps the two setters. The last test expects that setting the name does
        // not copy the still old tick back into tickValue_.
        this->ShowingValues([this] {
            name_->setText(nameValue_);
            tick_->setChecked(tickValue_);
        });
    }

    QLineEdit* name_ = nullptr;
    QCheckBox* tick_ = nullptr;
    // A non-empty start value lets the tests tell a shown value apart from an empty edit.
    QString nameValue_ = QStringLiteral("EM");
    bool tickValue_ = false;
};

// When showFirst is set, show() must build at once; otherwise NameEdit must build. In both orders,
// later shows, hides and calls reuse the same controls, so builds stays at 1.
template <class TWindow>
void BuiltOnceWhicheverComesFirst(bool showFirst)
{
    SCOPED_TRACE(showFirst ? "shown first" : "asked first");
    TDeferredSample<TWindow> window;
    EXPECT_EQ(window.builds, 0);
    // No QLineEdit child exists yet, which proves that constructing the window created no
    // controls.
    EXPECT_EQ(window.template findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(window.Name(), "EM") << "a value answers without the controls";
    EXPECT_EQ(window.builds, 0);
    if (showFirst) {
        window.show();
        EXPECT_EQ(window.builds, 1);
    }
    QLineEdit* edit = window.NameEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "EM");
    window.show();
    window.hide();
    window.show();
    EXPECT_EQ(window.NameEdit(), edit);
    EXPECT_EQ(window.builds, 1);
}

TEST(DeferredWindow, IsBuiltOnceAtTheFirstShowingOrTheFirstCallerWhicheverComesFirst)
{
    // Each window class is run in both orders: shown first and asked first.
    for (bool showFirst : {true, false}) {
        BuiltOnceWhicheverComesFirst<QDialog>(showFirst);
        BuiltOnceWhicheverComesFirst<QMainWindow>(showFirst);
        BuiltOnceWhicheverComesFirst<QWidget>(showFirst);
    }
}

TEST(DeferredWindow, AWindowNeverShownNeverBuildsAndItsValuesHold)
{
    TDeferredSample<QDialog> window;
    window.SetValues("FN", true);
    // Hiding a window that was never shown must not build it either.
    window.hide();
    EXPECT_EQ(window.builds, 0);
    EXPECT_TRUE(window.findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(window.Name(), "FN");
    EXPECT_TRUE(window.Tick());
}

TEST(DeferredWindow, ValuesSurviveTheBuildAndFollowTheControlsAfterIt)
{
    TDeferredSample<QDialog> window;
    window.SetValues("JO", true);
    window.show();
    EXPECT_EQ(window.NameEdit()->text(), "JO");
    EXPECT_TRUE(window.TickBox()->isChecked());
    EXPECT_EQ(window.Name(), "JO");
    EXPECT_TRUE(window.Tick());

    // After the build, edits made in the controls reach the fields through the write-back.
    window.NameEdit()->setText("IO");
    window.TickBox()->setChecked(false);
    EXPECT_EQ(window.Name(), "IO");
    EXPECT_FALSE(window.Tick());

    // Showing new values sets one control after the other: none may be taken back from a control that
    // still shows the old ones.
    window.SetValues("KP", true);
    EXPECT_EQ(window.Name(), "KP");
    EXPECT_TRUE(window.Tick());
    EXPECT_EQ(window.NameEdit()->text(), "KP");
    EXPECT_TRUE(window.TickBox()->isChecked());
}

}  // namespace
}  // namespace vexta
