#include "platform/ProgramStyle.h"

#include <QApplication>
#include <QStyleOption>

namespace vexta {

TProgramStyle::TProgramStyle() = default;

QIcon TProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                  const QWidget* widget) const
{
    // The base style's extension icons are files chosen by the layout direction alone (the option's, else
    // the application's), so one copy of each serves every bar.
    const bool shared = (!option || option->type == QStyleOption::SO_Default)
        && (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton);
    if (!shared)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    const std::pair<int, bool> key{int(standardIcon), rightToLeft};
    auto it = icons_.find(key);
    if (it == icons_.end())
        it = icons_.emplace(key, QProxyStyle::standardIcon(standardIcon, option, widget)).first;
    return it->second;
}

void InstallProgramStyle()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!qobject_cast<TProgramStyle*>(QApplication::style()))
        QApplication::setStyle(new TProgramStyle);
}

}  // namespace vexta
