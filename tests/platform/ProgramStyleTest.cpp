// The program's style: the bars' extension buttons share one icon, the desktop style's own.
#include "platform/ProgramStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace vexta {
namespace {

QIcon ExtensionIcon(const QWidget& bar, const char* name)
{
    const auto* button = bar.findChild<QToolButton*>(QLatin1String(name));
    return button ? button->icon() : QIcon();
}

TEST(ProgramStyle, EveryBarsExtensionButtonShowsTheOneIconOfTheDesktopStyle)
{
    const QString desktopStyle = QApplication::style()->name();
    InstallProgramStyle();
    ASSERT_NE(qobject_cast<TProgramStyle*>(QApplication::style()), nullptr);
    InstallProgramStyle();  // a second start in the same process keeps it
    ASSERT_NE(qobject_cast<TProgramStyle*>(QApplication::style()), nullptr);

    QMainWindow first, second;
    first.menuBar();
    second.menuBar();
    first.addToolBar("Tools");
    second.addToolBar("Tools");
    const QIcon menuIcon = ExtensionIcon(*first.menuBar(), "qt_menubar_ext_button");
    ASSERT_FALSE(menuIcon.isNull());
    EXPECT_EQ(ExtensionIcon(*second.menuBar(), "qt_menubar_ext_button").cacheKey(), menuIcon.cacheKey());
    const QIcon toolIcon = ExtensionIcon(*first.findChild<QToolBar*>(), "qt_toolbar_ext_button");
    ASSERT_FALSE(toolIcon.isNull());
    EXPECT_EQ(ExtensionIcon(*second.findChild<QToolBar*>(), "qt_toolbar_ext_button").cacheKey(), toolIcon.cacheKey());

    // The images are those the desktop style draws, in either layout direction.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(desktopStyle));
    ASSERT_TRUE(plain);
    const QIcon expected = plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    for (const int size : {8, 16, 32}) {
        EXPECT_EQ(menuIcon.pixmap(size).toImage(), expected.pixmap(size).toImage()) << size;
        EXPECT_EQ(toolIcon.pixmap(size).toImage(), expected.pixmap(size).toImage()) << size;
    }
    QStyleOption option;
    option.initFrom(&first);
    option.direction = Qt::RightToLeft;
    const QIcon rightToLeft = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    EXPECT_NE(rightToLeft.cacheKey(), menuIcon.cacheKey());
    EXPECT_EQ(rightToLeft.pixmap(16).toImage(),
              plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option).pixmap(16).toImage());
    EXPECT_NE(rightToLeft.pixmap(16).toImage(), expected.pixmap(16).toImage());

    QApplication::setStyle(QStyleFactory::create(desktopStyle));
}

}  // namespace
}  // namespace vexta
