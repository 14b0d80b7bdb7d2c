#include "contest/ContestRulesDocument.h"

#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vexta::test {
namespace {

TEST(ContestRulesDocument, ThePathIsFoundWithoutRegardToCaseAndAMissingOneIsNamed)
{
    ScriptedMessages messages;
    ASSERT_TRUE(QDir(ProgramDir()).mkpath("rules"));
    const QString installed = QDir(ProgramDir()).filePath("rules/CQWW.RTF");
    QFile file(installed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 CQ WW}");
    file.close();
    EXPECT_EQ(RulesDocumentPath("Rules\\Cqww.rtf"), installed);

    ShowContestRules("");
    EXPECT_EQ(messages.Count(), 0) << "a module without a document shows nothing";
    ShowContestRules("Rules\\Jidx.rtf");
    EXPECT_EQ(messages.LastText(), "Cannot find " + QDir(ProgramDir()).filePath("rules/Jidx.rtf"));
}

}  // namespace
}  // namespace vexta::test
