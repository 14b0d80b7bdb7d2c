#include "platform/Skin.h"

#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

namespace vexta {
namespace {

void WriteSkin(const QString& name, const QByteArray& sheet)
{
    QFile file(ProgramDir() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sheet);
}

TEST(SkinTest, AnActiveSkinStylesEveryWindowButTag99OnesAlsoThoseShownLater)
{
    WriteSkin("Blue.skn", "QPushButton { background-color: #123456; } QWidget { color: #fefefe; }");
    QWidget panel, about;
    about.setProperty("tag", 99);
    panel.show();
    about.show();

    TSkin skin;
    int changes = 0;
    QObject::connect(&skin, &TSkin::SkinChanged, [&] { ++changes; });
    skin.SetSkinFile("Blue.skn");
    ASSERT_TRUE(skin.SetActive(true));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(panel.styleSheet().contains("#123456"));
    EXPECT_TRUE(about.styleSheet().isEmpty());
    EXPECT_EQ(skin.SkinColor(), QColor("#123456"));

    QWidget later;
    later.show();
    EXPECT_FALSE(later.styleSheet().isEmpty());

    ASSERT_TRUE(skin.SetActive(false));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(panel.styleSheet().isEmpty());
    EXPECT_TRUE(later.styleSheet().isEmpty());
    EXPECT_FALSE(skin.SkinColor().isValid());
}

TEST(SkinTest, ASkinFileThatCannotBeReadLeavesTheSkinOff)
{
    QWidget panel;
    panel.show();
    TSkin skin;
    skin.SetSkinFile("Missing.skn");
    EXPECT_FALSE(skin.SetActive(true));
    EXPECT_FALSE(skin.Active());
    EXPECT_TRUE(panel.styleSheet().isEmpty());
}

}  // namespace
}  // namespace vexta
