#include "platform/MessageService.h"

#include <gtest/gtest.h>

using namespace vexta;

TEST(MessageService, ScriptAnswersAndRecords)
{
    ScriptedMessages script;
    script.Answer(mrYes);
    EXPECT_EQ(ShowMessageBox("Delete?", mtConfirmation, mbYesNo), mrYes);
    EXPECT_EQ(ShowMessageBox("Again?", mtConfirmation, mbYesNo), mrNo);  // unscripted: No
    ShowError("Broken");
    EXPECT_EQ(script.Count(), 3);
    EXPECT_EQ(script.LastText(), "Broken");
    EXPECT_EQ(script.Log()[2].dlgType, mtError);
    EXPECT_EQ(ShowMessageBox("Go on?", mtWarning, mbOKCancel), mrOk);

    script.Input(QString("K1ABC"));
    script.Input(std::nullopt);
    EXPECT_EQ(InputBox("Call", "Enter call", "X"), "K1ABC");
    QString v = "keep";
    EXPECT_FALSE(InputQuery("Call", "Enter call", v));
    EXPECT_EQ(v, "keep");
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
    EXPECT_EQ(&Messages(), static_cast<IMessageService*>(&outer));
}
