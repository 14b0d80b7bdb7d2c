#include "platform/Help.h"

#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace vexta {

namespace {

THelpOpener& HelpOpener()
{
    static THelpOpener opener;
    return opener;
}

bool ValidTopic(const QString& topic)
{
    // Topics come from our own tables; still, a name must never walk out of the help folder.
    return !topic.isEmpty() && !topic.contains('/') && !topic.contains("..");
}

}  // namespace

QString HelpPagePath(const QString& topic)
{
    return ProgramDir() + "/help/" + topic + ".html";
}

bool ShowHelpTopic(const QString& topic)
{
    const QString path = HelpPagePath(topic);
    if (!ValidTopic(topic) || !QFileInfo::exists(path)) {
        ShowError("No help page for the topic \"" + topic + "\" (" + path + ").");
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = HelpOpener() ? HelpOpener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowError("The help page for the topic \"" + topic + "\" could not be opened (" + path + ").");
    return opened;
}

void SetHelpOpener(THelpOpener opener)
{
    HelpOpener() = std::move(opener);
}

}  // namespace vexta
