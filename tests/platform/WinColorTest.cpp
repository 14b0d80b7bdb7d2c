#include "platform/WinColor.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace vexta {
namespace {

TEST(WinColorTest, PlainColoursAreBlueGreenRed)
{
    struct Case {
        int win;
        QColor color;
    };
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},     {0x00FF00, QColor(0, 255, 0)},
        {0xFF0000, QColor(0, 0, 255)},     {15843520, QColor(0xC0, 0xC0, 0xF1)},
        {0x123456, QColor(0x56, 0x34, 0x12)}, {0, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinColorToQColor(c.win), c.color) << c.win;
        EXPECT_EQ(QColorToWinColor(c.color), c.win) << c.win;
    }
}

TEST(WinColorTest, SystemColoursFollowThePalette)
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::Highlight, QColor(7, 8, 9));
    palette.setColor(QPalette::Text, QColor(10, 11, 12));
    EXPECT_EQ(WinColorToQColor(clWindow, palette), QColor(1, 2, 3));
    EXPECT_EQ(WinColorToQColor(-2147483643, palette), QColor(1, 2, 3));  // clWindow as the file reads it
    EXPECT_EQ(WinColorToQColor(clBtnFace, palette), QColor(4, 5, 6));
    EXPECT_EQ(WinColorToQColor(clHighlight, palette), QColor(7, 8, 9));
    EXPECT_EQ(WinColorToQColor(clWindowText, palette), QColor(10, 11, 12));
    EXPECT_FALSE(SystemColorRole(0x0000FF).has_value());
    EXPECT_FALSE(WinColorToQColor(clNone).isValid());
    EXPECT_FALSE(WinColorToQColor(clDefault).isValid());
    EXPECT_EQ(QColorToWinColor(QColor()), clNone);
}

}  // namespace
}  // namespace vexta
