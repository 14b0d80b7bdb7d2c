// Every help topic the program opens has a page that ships with it. The topics are read from the
// program's own sources, so a Help button, key or menu item added later is checked too: the topics
// its windows name (ShowHelpTopic, the topic tables, the input dialogs' and option dialogs' topics) and
// the help codes they send to the control panel, each of which must lead to a topic.
#include "core/LaunchHub.h"
#include "platform/Help.h"
#include "platform/MessageService.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <set>

namespace vexta::test {
namespace {

struct TProgramSources {
    std::map<QString, QString> files;  // path relative to the source tree -> text

    TProgramSources()
    {
        const QString root = QDir::cleanPath(TestHome::Fixture(QStringLiteral("..")));
        for (const char* folder : {"app", "core", "platform", "logbook", "trackers", "cluster", "contest", "station"}) {
            QDirIterator it(root + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly))
                    files[QDir(root).relativeFilePath(file.fileName())] = QString::fromUtf8(file.readAll());
            }
        }
    }

    // Every first capture of the pattern, with the file it was found in.
    std::map<QString, QString> Captures(const QString& pattern) const
    {
        std::map<QString, QString> found;
        const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
        for (const auto& [path, text] : files) {
            for (auto m = re.globalMatch(text); m.hasNext();)
                found.emplace(m.next().captured(1), path);
        }
        return found;
    }
};

// The topics the windows name themselves.
std::map<QString, QString> NamedTopics(const TProgramSources& sources)
{
    std::map<QString, QString> topics;
    const QString word = QStringLiteral("\"([A-Za-z0-9]+)\"");
    for (const QString& pattern : {
             "ShowHelpTopic\\(\\s*(?:QStringLiteral\\()?" + word,         // a Help button or item
             "SetPrompt\\([^;]*?,\\s*(?:QStringLiteral\\()?" + word + "\\)?\\)\\s*;",  // the input dialog
             "Buttons\\(this,\\s*" + word + "\\)",                      // the radio option dialogs
             "ConnectHelpKey\\([^,]+,\\s*" + word + "\\)",              // F1 of a window
         }) {
        topics.merge(sources.Captures(pattern));
    }
    // The topic tables: every plain word among their texts is a topic (captions carry "&" or blanks).
    const QRegularExpression table("kHelpTopics\\[\\]\\s*=\\s*\\{(.*?)\\};", QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression literal(word);
    for (const auto& [path, text] : sources.files) {
        for (auto t = table.globalMatch(text); t.hasNext();) {
            const QString body = t.next().captured(1);
            for (auto m = literal.globalMatch(body); m.hasNext();)
                topics.emplace(m.next().captured(1), path);
        }
    }
    return topics;
}

TEST(HelpTopics, EveryTopicTheProgramOpensHasAShippedPageAndEveryHelpCodeATopic)
{
    const TProgramSources sources;
    ASSERT_GT(sources.files.size(), 300u) << "the program's sources were not found";
    std::map<QString, QString> topics = NamedTopics(sources);

    // The help codes the windows send to the control panel, named in core/CommandCodes.h (60000 is the about box).
    for (const auto& [code, path] : sources.Captures("\\b(60[0-9]{3})\\b")) {
        if (path == "core/LaunchHub.cpp" || code == "60000")
            continue;
        const QString topic = TLaunchHub::HelpTopic(code.toInt());
        EXPECT_FALSE(topic.isEmpty()) << "help code " << code.toStdString() << " of " << path.toStdString()
                                      << " opens no topic";
        if (!topic.isEmpty())
            topics.emplace(topic, path);
    }
    // Some that must be among them: the scan finds the forms they are written in.
    for (const char* known : {"ControlPanel", "DxpeditionQsoEntry", "NetList", "RadioOptions", "CreateLogFile",
                              "SunriseSunset", "Contesting", "Rtty", "GeneralBandMap", "UpdateTrackerFile"})
        EXPECT_TRUE(topics.count(QString::fromLatin1(known))) << known;
    EXPECT_GT(topics.size(), 90u);

    ScriptedMessages script;
    QList<QUrl> opened;
    SetHelpOpener([&](const QUrl& url) { return opened << url, true; });
    for (const auto& [topic, path] : topics) {
        SCOPED_TRACE((topic + " (" + path + ")").toStdString());
        EXPECT_TRUE(ShowHelpTopic(topic));
        QFile page(HelpPagePath(topic));
        if (!page.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no page";
            continue;  // every topic without a page is named, not only the first
        }
        const QByteArray text = page.readAll();
        EXPECT_TRUE(text.contains("<h1>"));
        EXPECT_GT(text.count("<p>"), 0);
    }
    SetHelpOpener(nullptr);
    EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
}

}  // namespace
}  // namespace vexta::test
