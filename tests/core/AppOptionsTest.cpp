#include "core/AppOptions.h"
#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "platform/IniFile.h"
#include "tests/support/RecordingPanel.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace vexta {
namespace {

class AppOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(SettingsFileName());
        panel.codes = &sent;
        SetMainWindow(&panel);
    }
    void TearDown() override { SetMainWindow(nullptr); }
    std::vector<int> sent;
    TRecordingPanel panel;
};

TEST_F(AppOptionsTest, CreationReadsTheDefaultsAndAnnouncesPanelAndSkins)
{
    TAppOptions options;
    EXPECT_EQ(options.windowTitle(), "Vexta Options");
    EXPECT_EQ(sent, (std::vector<int>{cmd::PanelNotOnTop, cmd::SkinOff}));
    EXPECT_EQ(HighlightColor, QColor(0xC0, 0xC0, 0xF1));  // 15843520
    EXPECT_TRUE(DoHighlighting);
    EXPECT_FALSE(DualMonitors);
    EXPECT_EQ(options.GetDateFormat(), "mm/dd/yy");
    EXPECT_EQ(options.GetQtDateFormat(), "MM/dd/yy");
}

TEST_F(AppOptionsTest, StoredOptionsAreInForceOnceCreated)
{
    TIniFile ini(SettingsFileName());
    ini.WriteBool("Options", "StayOnTop", true);
    ini.WriteBool("Options", "UseSkins", true);
    ini.WriteBool("Options", "DualMonitors", true);
    ini.WriteBool("Options", "DoHighlighting", false);
    ini.WriteInteger("Options", "DateFormat", 9);
    ini.WriteInteger("Options", "Highlight", 0x0000FF);
    TAppOptions options;
    EXPECT_EQ(sent, (std::vector<int>{cmd::PanelOnTop, cmd::SkinOn}));
    EXPECT_EQ(options.GetDateFormat(), "dd-mmm-yyyy");
    EXPECT_EQ(HighlightColor, QColor(255, 0, 0));
    EXPECT_FALSE(DoHighlighting);
    EXPECT_TRUE(DualMonitors);

    ini.WriteInteger("Options", "DateFormat", 42);  // out of range: unselected, shown as the first
    options.LoadOptions();
    EXPECT_EQ(options.DateFormats()->checkedId(), -1);
    EXPECT_EQ(options.GetDateFormat(), "mm/dd/yy");
}

TEST_F(AppOptionsTest, TheControlsAreMadeAtTheFirstShowingAndShowWhatWasRead)
{
    TIniFile ini(SettingsFileName());
    ini.WriteBool("Options", "UseSkins", true);
    ini.WriteBool("Options", "DoHighlighting", false);
    ini.WriteInteger("Options", "DateFormat", 9);
    TAppOptions options;
    EXPECT_EQ(options.findChild<QCheckBox*>(), nullptr) << "made before the dialog shows";
    EXPECT_EQ(options.GetDateFormat(), "dd-mmm-yyyy");
    sent.clear();
    options.show();
    ASSERT_NE(options.findChild<QCheckBox*>(), nullptr);
    EXPECT_TRUE(options.UseSkinsBox()->isChecked());
    EXPECT_FALSE(options.DoHighlightingBox()->isChecked());
    EXPECT_EQ(options.DateFormats()->checkedId(), 9);
    EXPECT_GT(options.Drives()->count(), 0);
    EXPECT_EQ(options.GetDateFormat(), "dd-mmm-yyyy");
    EXPECT_TRUE(sent.empty()) << "showing announces nothing";
    options.DateFormats()->button(0)->click();
    EXPECT_EQ(options.GetDateFormat(), "mm/dd/yy");  // an open dialog answers with its choice
    options.reject();
    EXPECT_EQ(options.GetDateFormat(), "dd-mmm-yyyy");

    // A stored format with no button ticks none, and reads as the first.
    ini.WriteInteger("Options", "DateFormat", 99);
    TAppOptions unknown;
    EXPECT_EQ(unknown.GetDateFormat(), "mm/dd/yy");
    EXPECT_EQ(unknown.DateFormats()->checkedId(), -1);
}

TEST_F(AppOptionsTest, ClicksSendAtOnceAndOkWritesTheSixKeys)
{
    TAppOptions options;
    options.SetColorPicker([](const QColor&) { return QColor(1, 2, 3); });
    sent.clear();
    QTest::mouseClick(options.StayOnTopBox(), Qt::LeftButton);
    QTest::mouseClick(options.UseSkinsBox(), Qt::LeftButton);
    EXPECT_EQ(sent, (std::vector<int>{cmd::PanelOnTop, cmd::SkinOn}));
    QTest::mouseClick(options.HighlightSample(), Qt::LeftButton);
    EXPECT_EQ(HighlightColor, QColor(1, 2, 3));  // at once, before OK
    options.DateFormats()->button(7)->setChecked(true);
    options.DualMonitorsBox()->setChecked(true);

    sent.clear();
    options.accept();
    EXPECT_EQ(sent.back(), cmd::DateFormatChanged);
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("Options", "Highlight", 0), 0x030201);
    EXPECT_TRUE(ini.ReadBool("Options", "StayOnTop", false));
    EXPECT_TRUE(ini.ReadBool("Options", "UseSkins", false));
    EXPECT_TRUE(ini.ReadBool("Options", "DualMonitors", false));
    EXPECT_TRUE(ini.ReadBool("Options", "DoHighlighting", false));
    EXPECT_EQ(ini.ReadInteger("Options", "DateFormat", 0), 7);
    EXPECT_EQ(options.GetDateFormat(), "yyyy-mm-dd");
}

TEST_F(AppOptionsTest, CancelPutsEverythingBack)
{
    TAppOptions options;
    options.SetColorPicker([](const QColor&) { return QColor(9, 9, 9); });
    QTest::mouseClick(options.HighlightSample(), Qt::LeftButton);
    options.StayOnTopBox()->setChecked(true);
    options.DateFormats()->button(3)->setChecked(true);
    sent.clear();
    options.reject();
    EXPECT_EQ(sent, (std::vector<int>{cmd::PanelNotOnTop, cmd::SkinOff}));
    EXPECT_FALSE(options.StayOnTopBox()->isChecked());
    EXPECT_EQ(options.GetDateFormat(), "mm/dd/yy");
    EXPECT_EQ(HighlightColor, QColor(0xC0, 0xC0, 0xF1));
    EXPECT_FALSE(QFile::exists(SettingsFileName()));
}

TEST_F(AppOptionsTest, PickingASkinNeedsSkinsEnabled)
{
    const QString folder = ProgramDir() + "/Skins";
    QDir().mkpath(folder);
    QFile(folder + "/Blue.skn").open(QIODevice::WriteOnly);
    QFile(folder + "/notes.txt").open(QIODevice::WriteOnly);
    TAppOptions options;
    options.ShowSkinFolder(folder);
    ASSERT_EQ(options.SkinFiles()->count(), 1);
    QListWidgetItem* item = options.SkinFiles()->item(0);
    const QRect rect = options.SkinFiles()->visualItemRect(item);
    sent.clear();

    QTest::mouseClick(options.SkinFiles()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_TRUE(options.GetSkinFile().isEmpty());
    EXPECT_TRUE(sent.empty());

    options.UseSkinsBox()->setChecked(true);
    QTest::mouseClick(options.SkinFiles()->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(options.GetSkinFile(), QDir(folder).absoluteFilePath("Blue.skn"));
    EXPECT_EQ(sent, (std::vector<int>{cmd::ApplySkin}));
}

}  // namespace
}  // namespace vexta
