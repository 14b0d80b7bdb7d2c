// Web pages opened in the desktop's browser (a call's callbook page). Tests record instead of opening.
#pragma once

#include <QUrl>

#include <functional>

namespace vexta {

// False when the desktop could not open it.
bool OpenInBrowser(const QUrl& url);

// How pages are opened: QDesktopServices unless replaced; nullptr restores it.
using TUrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(TUrlOpener opener);

}  // namespace vexta
