#include "platform/WinColor.h"

#include <QApplication>

namespace vexta {

std::optional<QPalette::ColorRole> SystemColorRole(int winColor)
{
    const auto value = quint32(winColor);
    if ((value & 0xFF000000u) != 0x80000000u)
        return std::nullopt;
    switch (value & 0xFFu) {
    case 0:   // scroll bar
    case 15:  // button face
    case 4:   // menu
    case 30:  // menu bar
    case 10:  // active border
    case 11:  // inactive border
        return QPalette::Button;
    case 1:   // desktop
    case 12:  // application work space
        return QPalette::Window;
    case 2:   // active caption
    case 27:
    case 13:  // highlight
    case 29:  // menu highlight
        return QPalette::Highlight;
    case 3:   // inactive caption
    case 28:
        return QPalette::Mid;
    case 5:  // window background
        return QPalette::Base;
    case 6:  // window frame
    case 21:  // 3-D dark shadow
        return QPalette::Shadow;
    case 7:   // menu text
    case 8:   // window text
        return QPalette::Text;
    case 9:   // caption text
    case 14:  // highlight text
        return QPalette::HighlightedText;
    case 16:  // button shadow
        return QPalette::Dark;
    case 17:  // grey text
    case 19:  // inactive caption text
        return QPalette::PlaceholderText;
    case 18:  // button text
        return QPalette::ButtonText;
    case 20:  // button highlight
        return QPalette::Light;
    case 22:  // 3-D light
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 26:  // hot-tracked item
        return QPalette::Link;
    default:
        return QPalette::Window;
    }
}

QColor WinColorToQColor(int winColor, const QPalette& palette)
{
    if (winColor == clNone || winColor == clDefault)
        return {};
    if (auto role = SystemColorRole(winColor))
        return palette.color(QPalette::Active, *role);
    const auto value = quint32(winColor);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor WinColorToQColor(int winColor)
{
    return WinColorToQColor(winColor, QApplication::palette());
}

int QColorToWinColor(const QColor& color)
{
    if (!color.isValid())
        return clNone;
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

}  // namespace vexta
