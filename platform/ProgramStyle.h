// The program's widget style: the desktop's own style, with the icons of the tool-bar and menu-bar
// extension buttons made once for the process. Every menu bar and tool bar makes such a button and asks
// for its icon, and each ask read and decoded the icon's images again: some forty times at start, for
// buttons that show only when a bar runs out of room.
#pragma once

#include <QProxyStyle>

#include <map>
#include <utility>

namespace vexta {

class TProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    TProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable std::map<std::pair<int, bool>, QIcon> icons_;  // (icon, right to left)
};

// Puts TProgramStyle in as the application's style, once; nothing while no QApplication exists.
void InstallProgramStyle();

}  // namespace vexta
