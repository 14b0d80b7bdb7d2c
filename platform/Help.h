// The program's help: one HTML page per topic, ProgramDir/help/<topic>.html, opened in the desktop
// browser.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace vexta {

QString HelpPagePath(const QString& topic);

// Opens the topic's page; a missing page shows an error box naming the topic. False when nothing opened.
bool ShowHelpTopic(const QString& topic);

// How a page is opened: QDesktopServices unless replaced (tests record instead); nullptr restores it.
using THelpOpener = std::function<bool(const QUrl&)>;
void SetHelpOpener(THelpOpener opener);

}  // namespace vexta
