/*
 * Exercises the window helpers on real widgets: a fixed-pitch font for text views, reading and
 * fitting into the screen work area, closing on Escape, and colouring the focused control. The
 * work-area values are globals that ReadWorkArea or the tests themselves set and FitFormToWorkArea
 * reads, so each fitting test sets them first. The colouring helpers read HighlightColor,
 * PanelColor and DoHighlighting when they are called. One test runs this test program again with
 * two offscreen screens to check fitting on the second screen.
 */
#include "core/AppState.h"
#include "core/WindowUtils.h"
#include "tests/support/FixedPitch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace vexta {
namespace {

// A text view of a window shows in a font whose glyphs line up in columns from its first showing on, also a view made
// after its window first showed.
TEST(WindowUtils, AViewShowsInTheFixedFontFromItsFirstShowing)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* early = new QPlainTextEdit(&window);
    layout->addWidget(early);
    // The font is applied at showing, so the call may come before the view is laid out or shown.
    UseFixedFontWhenShown(early);
    window.show();
    EXPECT_TRUE(test::ShowsInColumns(early->font())) << early->font().family().toStdString();
    // This view is made after the window has shown, so it has a first showing of its own and must
    // still get the fixed font.
    auto* later = new QPlainTextEdit(&window);
    UseFixedFontWhenShown(later);
    layout->addWidget(later);
    later->show();
    EXPECT_TRUE(test::ShowsInColumns(later->font()));
}

TEST(WindowUtils, ReadWorkAreaTakesThePrimaryScreen)
{
    ReadWorkArea();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(WorkAreaLeft, area.left());
    EXPECT_EQ(WorkAreaTop, area.top());
    EXPECT_EQ(WorkAreaWidth, area.width());
    EXPECT_EQ(WorkAreaHeight, area.height());
    // Right and bottom are left plus width and top plus height, one past the area's last pixel.
    EXPECT_EQ(WorkAreaRight, WorkAreaLeft + WorkAreaWidth);
    EXPECT_EQ(WorkAreaBottom, WorkAreaTop + WorkAreaHeight);
}

TEST(WindowUtils, FitFormToWorkArea)
{
    // A task bar on the left: the work area starts at x 100.
    WorkAreaLeft = 100;
    WorkAreaTop = 0;
    WorkAreaRight = 1100;
    WorkAreaBottom = 800;
    // The window's frame counts: the platform may give it a border.
    constexpr int Flush = -9999;  // right or bottom edge flush with the work area's
    struct Case {
        QPoint at;
        int left, top;
        QSize size;
    };
    // Each case places the frame's top-left; a form wider than the area ends flush with the right
    // edge, its left edge then lying left of WorkAreaLeft.
    const Case cases[] = {
        {{50, 10}, 100, 10, {200, 100}},       // left of the work area
        {{1000, 10}, Flush, 10, {200, 100}},   // beyond its right edge
        {{300, -20}, 300, 0, {200, 100}},
        {{300, 750}, 300, Flush, {200, 100}},
        {{-50, 900}, 100, Flush, {200, 100}},
        {{300, 300}, 300, 300, {200, 100}},    // inside: untouched
        {{0, 0}, Flush, 0, {1200, 100}},       // wider than the area: the right edge wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        QWidget form;
        form.resize(c.size);
        form.move(c.at);
        form.show();
        // The frame must sit where it was placed before fitting, or the expected positions would
        // not hold.
        ASSERT_EQ(form.frameGeometry().topLeft(), c.at);
        FitFormToWorkArea(&form);
        const QRect frame = form.frameGeometry();
        // A flush case is worked from the frame width after fitting, so any platform border
        // counts: a 200-wide frame gives 1100 − 200 = 900.
        EXPECT_EQ(frame.x(), c.left == Flush ? WorkAreaRight - frame.width() : c.left);
        EXPECT_EQ(frame.y(), c.top == Flush ? WorkAreaBottom - frame.height() : c.top);
    }
    QWidget form;
    form.move(10, 10);
    // With DualMonitors set the form is left where it is; a null form is accepted.
    DualMonitors = true;
    FitFormToWorkArea(&form);
    EXPECT_EQ(form.pos(), QPoint(10, 10));
    DualMonitors = false;
    FitFormToWorkArea(nullptr);
}

TEST(WindowUtils, AWindowIsFittedAgainWhenShownAndWhenItGrows)
{
    WorkAreaLeft = 0;
    WorkAreaTop = 0;
    WorkAreaRight = 1600;
    WorkAreaBottom = 900;
    // Placed in the bottom right corner at its first size, as Station Info is, then given longer texts;
    // like every real window it has its controls before it is fitted.
    QWidget form;
    new QLabel("Call:", &form);
    form.resize(200, 100);
    form.move(1400, 800);
    // The fit is called while the form is hidden and small; it must act again when the form shows
    // larger and when it grows, so the checks wait for the move.
    FitFormToWorkArea(&form);
    form.resize(320, 260);
    form.show();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return form.frameGeometry().right() < WorkAreaRight && form.frameGeometry().bottom() < WorkAreaBottom;
    }));
    // Grown while it is shown (a frame of its own appears): inside again.
    form.resize(320, 400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().bottom() < WorkAreaBottom; }));
    form.hide();
    FitFormToWorkArea(&form);
    // Fitting the same form again adds no second child: the label and one object added by the
    // first fit make two.
    EXPECT_EQ(form.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 2) << "one fit, not two";
    // Placed past the area while hidden, the form is moved back inside when shown.
    form.move(1500, 850);
    form.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().bottom() < WorkAreaBottom; }));
}

// On a desktop of two screens a window is fitted into the screen it is on, not moved to the primary one.
// The screens are the offscreen platform's of a configuration file: this test runs itself again in a
// program of its own with them.
TEST(WindowUtils, AWindowOnTheSecondScreenIsFittedIntoThatScreen)
{
    // Only the child process has this variable set, with the two configured screens; the parent
    // just starts that child.
    if (qEnvironmentVariableIsSet("VEXTA_TEST_TWO_SCREENS")) {
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ReadWorkArea();
        // ReadWorkArea takes the primary, left screen, so the globals end at 1600.
        ASSERT_EQ(WorkAreaRight, 1600);
        QWidget form;
        new QLabel("Call:", &form);
        form.resize(300, 200);
        form.move(2900, 900);  // the second screen spans 1600..3199 x 0..999
        FitFormToWorkArea(&form);
        form.show();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QRect frame = form.frameGeometry();
            return frame.bottom() < 1000 && frame.right() < 3200;
        }));
        // The form must be fitted within the right screen, 1600 to 3199, not moved into the
        // primary's 0 to 1599.
        EXPECT_GE(form.frameGeometry().left(), 1600) << "still on the second screen";
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile config(dir.filePath("screens.json"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "left", "x": 0, "y": 0, "width": 1600, "height": 1000},
                                 {"name": "right", "x": 1600, "y": 0, "width": 1600, "height": 1000}]})");
    config.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform reads its screen layout from this file.
    env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
    env.insert("VEXTA_TEST_TWO_SCREENS", "1");
    child.setProcessEnvironment(env);
    // The child runs only this test, chosen by name, and its output is printed if its exit code is
    // not 0.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=WindowUtils.AWindowOnTheSecondScreenIsFittedIntoThatScreen"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
}

TEST(WindowUtils, EscapeClosesTheWindow)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    // Escape must close the window even while the focus is in a child edit.
    CloseOnEscape(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(WindowUtils, FocusColouring)
{
    const QColor highlight(255, 255, 160);
    HighlightColor = highlight;
    PanelColor = QColor(200, 190, 180);
    DoHighlighting = true;

    struct Case {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
        QPalette::ColorRole role;  // NoRole: not coloured
        // panel: unhighlighting restores PanelColor rather than the application's base colour.
        bool panel;
    };
    auto radioGroup = [](QWidget* parent) {
        auto box = new QGroupBox("Mode", parent);
        auto layout = new QVBoxLayout(box);
        layout->addWidget(new QRadioButton("CW", box));
        return box;
    };
    // Editable controls take the highlight in their Base role; check boxes and groups holding
    // radio buttons take it in Window and go back to PanelColor; buttons and a group box without
    // radio buttons are left alone.
    const Case cases[] = {
        {"line edit", [](QWidget* p) { return new QLineEdit(p); }, QPalette::Base, false},
        {"memo", [](QWidget* p) { return new QTextEdit(p); }, QPalette::Base, false},
        {"plain memo", [](QWidget* p) { return new QPlainTextEdit(p); }, QPalette::Base, false},
        {"spin edit", [](QWidget* p) { return new QSpinBox(p); }, QPalette::Base, false},
        {"combo box", [](QWidget* p) { return new QComboBox(p); }, QPalette::Base, false},
        {"list box", [](QWidget* p) { return new QListWidget(p); }, QPalette::Base, false},
        {"check box", [](QWidget* p) { return new QCheckBox("x", p); }, QPalette::Window, true},
        {"radio group", radioGroup, QPalette::Window, true},
        {"button", [](QWidget* p) { return new QPushButton("x", p); }, QPalette::NoRole, false},
        {"plain group", [](QWidget* p) { return new QGroupBox("x", p); }, QPalette::NoRole, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget dialog;
        QWidget* w = c.make(&dialog);
        const QPalette before = w->palette();

        // HighlightSender colours the widget it is handed as the sender.
        HighlightSender(w);
        if (c.role == QPalette::NoRole) {
            EXPECT_EQ(w->palette(), before);
            UnhighlightControl(w);
            EXPECT_EQ(w->palette(), before);
            continue;
        }
        EXPECT_EQ(w->palette().color(c.role), highlight);
        UnhighlightControl(w);
        EXPECT_EQ(w->palette().color(c.role),
                  c.panel ? PanelColor : QApplication::palette(w).color(QPalette::Base));

        // With DoHighlighting off, HighlightControl leaves the colour alone; the flag is global,
        // so it is set again for the next case.
        DoHighlighting = false;
        HighlightControl(w);
        EXPECT_NE(w->palette().color(c.role), highlight);
        DoHighlighting = true;
    }
    // A sender that is no widget and null controls are accepted and change nothing.
    QObject notAWidget;
    HighlightSender(&notAWidget);
    HighlightControl(nullptr);
    UnhighlightControl(nullptr);
}

TEST(WindowUtils, FocusColouringFollowsTheFocus)
{
    HighlightColor = QColor(255, 255, 160);
    PanelColor = QColor(200, 190, 180);
    DoHighlighting = true;
    QWidget dialog;
    auto layout = new QVBoxLayout(&dialog);
    auto call = new QLineEdit(&dialog);
    auto qsl = new QCheckBox("QSL", &dialog);
    auto ok = new QPushButton("OK", &dialog);
    for (QWidget* w : {static_cast<QWidget*>(call), static_cast<QWidget*>(qsl), static_cast<QWidget*>(ok)})
        layout->addWidget(w);
    const QColor okBefore = ok->palette().color(QPalette::Button);
    // Routing is installed before showing, so every focus change from then on colours the control
    // gaining focus and restores the one losing it.
    RouteFocusColouring(&dialog);
    dialog.show();
    dialog.activateWindow();
    // Focus moves only within an active window, so the test waits for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    call->setFocus();
    QTRY_VERIFY(call->hasFocus());
    EXPECT_EQ(call->palette().color(QPalette::Base), HighlightColor);

    // Tab moves the focus to the check box: the line edit gets the application's base colour back
    // and the check box takes the highlight in its Window role.
    QTest::keyClick(call, Qt::Key_Tab);
    QTRY_VERIFY(qsl->hasFocus());
    EXPECT_EQ(call->palette().color(QPalette::Base), QApplication::palette(call).color(QPalette::Base));
    EXPECT_EQ(qsl->palette().color(QPalette::Window), HighlightColor);

    ok->setFocus();
    QTRY_VERIFY(ok->hasFocus());
    EXPECT_EQ(qsl->palette().color(QPalette::Window), PanelColor);
    // A push button never takes the highlight, so its Button colour is as it was.
    EXPECT_EQ(ok->palette().color(QPalette::Button), okBefore);
}

}  // namespace
}  // namespace vexta
