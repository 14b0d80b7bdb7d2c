#include "contest/ContestRulesDocument.h"

#include "core/RtfViewer.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextEdit>

#include <map>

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
    ShowContestRules("Rules\\NoSuchContest.rtf");
    EXPECT_EQ(messages.LastText(), "Cannot find " + QDir(ProgramDir()).filePath("rules/NoSuchContest.rtf"));
}

// The documents the contest modules name, read from their sources (a module added later is checked
// too), with the module that names each.
std::map<QString, QString> NamedRulesDocuments()
{
    std::map<QString, QString> named;
    const QString folder = QDir::cleanPath(TestHome::Fixture(QStringLiteral("../contest/rules")));
    const QRegularExpression literal(QStringLiteral(R"re("(Rules\\\\[A-Za-z0-9_]+\.(?:rtf|txt))")re"));
    for (QDirIterator it(folder, {"*.cpp"}, QDir::Files); it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();)
            named.emplace(m.next().captured(1).replace(QStringLiteral("\\\\"), QStringLiteral("\\")),
                          QFileInfo(file).fileName());
    }
    return named;
}

TEST(ContestRulesDocument, EveryModulesDocumentShipsAndNamesWhereTheSponsorPublishesTheRules)
{
    ScriptedMessages messages;
    const std::map<QString, QString> named = NamedRulesDocuments();
    ASSERT_GE(named.size(), 20u) << "the contest modules' sources were not found";
    EXPECT_TRUE(named.count("Rules\\Sweepstakes.rtf"));
    EXPECT_TRUE(named.count("Rules\\AllAsian.txt"));

    TRtfViewer viewer;
    for (const auto& [document, module] : named) {
        SCOPED_TRACE((document + " (" + module + ")").toStdString());
        const QString path = RulesDocumentPath(document);
        EXPECT_TRUE(path.startsWith(InstalledDataDir())) << path.toStdString();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no document";
            continue;
        }
        QString shown;
        if (document.endsWith(".txt")) {
            shown = QString::fromUtf8(file.readAll());
        } else {
            viewer.ShowFile(path);  // what the user reads, not the RTF source
            shown = viewer.View()->toPlainText();
        }
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("https://[a-z0-9.]+\\.[a-z]+"))))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains('\\')) << "RTF that the viewer did not read";
    }
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
}

}  // namespace
}  // namespace vexta::test
