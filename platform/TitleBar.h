// Room for a window's title in its title bar.
#pragma once

class QString;
class QWidget;

namespace vexta {

// The width a title bar needs to show the title whole, beside the window's icon and buttons.
int TitleBarWidth(const QString& title);
// A window at least that wide for its present title: a narrow dialog's caption is not cut in the middle.
void KeepTitleInSight(QWidget* window);

}  // namespace vexta
