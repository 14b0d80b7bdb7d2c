/*
 * Tests the message service. ScriptedMessages becomes the service Messages() returns while it
 * lives; it answers boxes and input prompts from queues and logs every message. QtMessageService
 * shows real Qt dialogs. Compile-time checks keep TModalResult and TMsgDlgButtons apart. Runtime
 * tests cover unscripted defaults, nested scripts, which answers each set of buttons allows, and a
 * scripted answer that no button could give.
 */
#include "platform/MessageService.h"

#include "platform/TitleBar.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <type_traits>

using namespace vexta;

namespace {

// True when a value of A can be compared with a value of B using ==.
template <class A, class B>
concept ComparableMessageTypes = requires(A a, B b) { a == b; };

// An answer is never compared with, nor taken for, a button flag.
static_assert(!ComparableMessageTypes<TModalResult, TMsgDlgButtons>);
// Neither type compares with the other or converts to it, a result does not become an int, and
// Answer does not accept a set of buttons.
static_assert(!ComparableMessageTypes<TMsgDlgButtons, TModalResult>);
static_assert(!std::is_convertible_v<TMsgDlgButtons, TModalResult>);
static_assert(!std::is_convertible_v<TModalResult, int>);
static_assert(!std::is_invocable_v<decltype(&ScriptedMessages::Answer), ScriptedMessages&, TMsgDlgButtons>);

}  // namespace

TEST(MessageService, ScriptAnswersAndRecords)
{
    ScriptedMessages script;
    script.Answer(mrYes);
    EXPECT_EQ(ShowMessageBox("Delete?", mtConfirmation, mbYesNo), mrYes);
    // The scripted mrYes was used by the first box, so this one gets the unscripted answer for
    // Yes/No.
    EXPECT_EQ(ShowMessageBox("Again?", mtConfirmation, mbYesNo), mrNo);  // unscripted: No
    ShowError("Broken");
    EXPECT_EQ(script.Count(), 3);
    EXPECT_EQ(script.LastText(), "Broken");
    // Entry 2 is the ShowError call, logged as an error.
    EXPECT_EQ(script.Log()[2].dlgType, mtError);
    // An unscripted OK/Cancel box answers OK.
    EXPECT_EQ(ShowMessageBox("Go on?", mtWarning, mbOKCancel), mrOk);

    // The input queue holds a typed value and then a cancel (nullopt).
    script.Input(QString("K1ABC"));
    script.Input(std::nullopt);
    EXPECT_EQ(InputBox("Call", "Enter call", "X"), "K1ABC");
    QString v = "keep";
    // The cancel makes InputQuery return false and leaves v as it was.
    EXPECT_FALSE(InputQuery("Call", "Enter call", v));
    EXPECT_EQ(v, "keep");
}

// The real input box: the caption is not cut above a short prompt, OK gives what was typed, Cancel
// keeps the value.
TEST(MessageService, TheRealInputBoxShowsItsCaptionWholeAndAnswersAsItIsLeft)
{
    QtMessageService real;
    const QString caption = QStringLiteral("Auto-Create Files");
    int widthShown = 0;
    QString valueShown;
    auto answer = [&](bool ok) {
        // The zero-delay timer fires inside the dialog's own event loop, once the box is the
        // active modal widget. It records the width and the value shown, types K1ABC, then accepts
        // or rejects.
        QTimer::singleShot(0, [&, ok] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            widthShown = box->width();
            valueShown = box->textValue();
            box->setTextValue(QStringLiteral("K1ABC"));
            ok ? box->accept() : box->reject();
        });
    };
    QString value = QStringLiteral("old");
    answer(true);
    EXPECT_TRUE(real.InputQuery(caption, QStringLiteral("Name"), value));
    EXPECT_EQ(value, "K1ABC");
    EXPECT_EQ(valueShown, "old");
    // The box is at least as wide as the caption's title bar needs.
    EXPECT_GE(widthShown, TitleBarWidth(caption));
    answer(false);
    EXPECT_FALSE(real.InputQuery(caption, QStringLiteral("Name"), value));
    // After Cancel, the value stays at K1ABC from the earlier accept, even though the box was
    // given new text.
    EXPECT_EQ(value, "K1ABC");
}

TEST(MessageService, NestedScriptsRestoreTheOuterOne)
{
    ScriptedMessages outer;
    {
        ScriptedMessages inner;
        ShowError("inner");
        EXPECT_EQ(inner.Count(), 1);
    }
    ShowError("outer");
    EXPECT_EQ(outer.Count(), 1);
    // Destroying the inner script makes the outer one the service again.
    EXPECT_EQ(&Messages(), static_cast<IMessageService*>(&outer));
}

TEST(MessageService, ABoxAnswersOnlyWithItsOwnButtons)
{
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult answer;
        bool possible;
    };
    const Case cases[] = {
        {mbYesNo, mrYes, true},        {mbYesNo, mrNo, true},     {mbYesNo, mrOk, false},
        {mbYesNo, mrCancel, false},    {mbOK, mrOk, true},        {mbOK, mrYes, false},
        {mbOKCancel, mrCancel, true},  {mbOKCancel, mrNo, false}, {mbYesNoCancel, mrCancel, true},
        {TMsgDlgButtons(), mrOk, true}, {TMsgDlgButtons(), mrYes, false},
    };
    // Each case checks whether the answer is one its buttons could give; an empty set of buttons
    // allows only OK.
    for (const Case& c : cases)
        EXPECT_EQ(IsAnswerOf(c.answer, c.buttons), c.possible) << c.buttons.Bits() << " " << int(c.answer);
}

TEST(MessageServiceDeathTest, AScriptedAnswerNoButtonCouldGiveStopsTheTest)
{
    // The process must die with a message that quotes the box's text.
    EXPECT_DEATH(
        {
            ScriptedMessages script;
            script.Answer(mrOk);
            ShowMessageBox("Are you sure?", mtConfirmation, mbYesNo);
        },
        "none of the buttons of the box \"Are you sure");
}
