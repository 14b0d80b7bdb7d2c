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
    // A page of the user's own in the program folder goes first, then the page that ships with the
    // program; letter case does not matter (windows name their topics as they always did).
    const QString name = topic + ".html";
    const QString own = FindFileNoCase(ProgramDir() + "/help", name);
    if (QFileInfo::exists(own))
        return own;
    const QString shipped = FindFileNoCase(InstalledDataDir() + "/help", name);
    return QFileInfo::exists(shipped) ? shipped : own;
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
    if (!opened) {
        // The desktop hands the page to the user's web browser; without one nothing can show it.
        ShowError("The help page for the topic \"" + topic + "\" could not be opened: a web browser is needed to "
                  "show the help, and none could be started. Install one (firefox-esr, chromium ...) or open the "
                  "page yourself: " + path);
    }
    return opened;
}

void SetHelpOpener(THelpOpener opener)
{
    HelpOpener() = std::move(opener);
}

}  // namespace vexta
