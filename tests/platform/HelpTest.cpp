#include "platform/Help.h"

#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace vexta {
namespace {

TEST(HelpTest, ATopicOpensItsPageAndAMissingPageNamesTheTopic)
{
    ScriptedMessages script;
    QList<QUrl> opened;
    SetHelpOpener([&](const QUrl& url) { return opened << url, true; });
    QDir().mkpath(ProgramDir() + "/help");
    QFile page(ProgramDir() + "/help/ControlPanel.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    EXPECT_TRUE(ShowHelpTopic("ControlPanel"));
    EXPECT_FALSE(ShowHelpTopic("RotorSetup"));
    EXPECT_FALSE(ShowHelpTopic("../ControlPanel"));
    SetHelpOpener(nullptr);

    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(ProgramDir() + "/help/ControlPanel.html"));
    ASSERT_EQ(script.Count(), 2);
    EXPECT_TRUE(script.Texts()[0].contains("\"RotorSetup\""));
    EXPECT_EQ(script.Log()[0].dlgType, mtError);
}

}  // namespace
}  // namespace vexta
