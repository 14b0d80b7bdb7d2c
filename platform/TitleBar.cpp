#include "platform/TitleBar.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace vexta {

int TitleBarWidth(const QString& title)
{
    // The title bar's text is bold on most desktops; beside it the window's icon, its three buttons and
    // the bar's margins, each about a line of text high and square.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 5 * (metrics.height() + 8);
}

void KeepTitleInSight(QWidget* window)
{
    if (window)
        window->setMinimumWidth(std::max(window->minimumWidth(), TitleBarWidth(window->windowTitle())));
}

}  // namespace vexta
