#include "core/AppOptions.h"
#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/Settings.h"
#include "core/SettingsWindows.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace vexta {
namespace {

TEST(SettingsWindowsTest, TheRegistryReachesTheWindowsThroughTheirFacades)
{
    QFile::remove(SettingsFileName());
    TWindowRegistry windows;
    RegisterSettingsWindows(windows);
    for (TWindowId id : {TWindowId::AppOptions, TWindowId::UserConfig, TWindowId::Settings, TWindowId::RtfViewer,
                         TWindowId::Editor, TWindowId::UtcClock})
        windows.Create(id);
    for (TWindowId id : {TWindowId::AppOptions, TWindowId::UserConfig, TWindowId::Settings, TWindowId::RtfViewer,
                         TWindowId::Editor, TWindowId::UtcClock}) {
        EXPECT_FALSE(windows.IsStandIn(id)) << WindowName(id).toStdString();
        EXPECT_NE(windows.Form(id), nullptr) << WindowName(id).toStdString();
    }
    EXPECT_NE(windows.As<ISettingsFacade>(TWindowId::Settings), nullptr);
    EXPECT_NE(windows.As<IAppOptionsFacade>(TWindowId::AppOptions), nullptr);
    EXPECT_NE(windows.As<IEditorFacade>(TWindowId::Editor), nullptr);
    EXPECT_EQ(windows.Form(TWindowId::Settings)->windowTitle(), "Settings");

    // The options' highlight sample uses the settings store's colour dialog.
    auto* options = dynamic_cast<TAppOptions*>(windows.Get(TWindowId::AppOptions));
    ASSERT_NE(options, nullptr);
    QWidget* settingsForm = windows.Form(TWindowId::Settings);
    QTimer::singleShot(0, [settingsForm] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parent(), settingsForm);
        dialog->setCurrentColor(QColor(200, 100, 50));
        dialog->accept();
    });
    QTest::mouseClick(options->HighlightSample(), Qt::LeftButton);
    EXPECT_EQ(HighlightColor, QColor(200, 100, 50));
    windows.DestroyAll();
}

}  // namespace
}  // namespace vexta
