// The program's help: one HTML page per topic, opened in the desktop browser: ProgramDir/help/<topic>.html
// when the user put one there, else the page that ships with the program (installed data, help/).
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
