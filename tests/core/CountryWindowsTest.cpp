/*
 * Tests the country windows as a group. Registering them and creating the window range gives real
 * forms for six windows. It also writes CountryList.db and SubBand.db into the program folder and
 * sets the global CountryInfo, SubBand and ShowCountryInfo pointers, which DestroyAll sets back to
 * null. The lookup test drives a command broadcast with a scripted input answer. The help test
 * puts a recorder in place of the help opener, so each topic that opens is collected by name
 * instead of being shown.
 */
#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/CountryWindows.h"
#include "core/ShowCountryInfo.h"
#include "core/SubBand.h"
#include "core/SubBandForm.h"
#include "core/SunTimes.h"
#include "core/WindowRegistry.h"
#include "platform/Help.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

namespace vexta {
namespace {

TEST(CountryWindowsTest, StartInstallsTheCountryServiceOverTheSuppliedTables)
{
    // The table file must be absent at the start, so its presence after CreateRange proves the
    // window creation made it.
    ASSERT_FALSE(QFileInfo::exists(QDir(ProgramDir()).filePath("CountryList.db")));
    TWindowRegistry windows;
    RegisterCountryWindows(windows);
    windows.CreateRange(TWindowId::AppOptions, TWindowId::GridMap);

    for (TWindowId id : {TWindowId::ShowCountryInfo, TWindowId::PickCountry, TWindowId::SubBand,
                         TWindowId::PickState, TWindowId::SunTimes, TWindowId::CountryInfo}) {
        EXPECT_FALSE(windows.IsStandIn(id)) << WindowName(id).toStdString();
        EXPECT_NE(windows.Form(id), nullptr) << WindowName(id).toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(ProgramDir()).filePath("CountryList.db")));
    EXPECT_TRUE(QFileInfo::exists(QDir(ProgramDir()).filePath("SubBand.db")));

    ASSERT_NE(CountryInfo, nullptr);
    ASSERT_TRUE(CountryInfo->IsOpen());
    TCountryData data;
    // The lookup is expected to return 1 for a known German call, and the filled country name is
    // kept as the reference for the broadcast check below.
    EXPECT_EQ(CountryInfo->LookupCall("DL1ABC", data), 1);
    EXPECT_TRUE(data.Country.contains("Germany")) << data.Country.toStdString();
    ASSERT_NE(SubBand, nullptr);
    EXPECT_TRUE(SubBand->IsOpen());

    // The lookup command reaches the service through the broadcast and lands in "Station Info".
    ScriptedMessages script;
    // The queued answer is lowercase, while the station window is expected to show it as DL1ABC.
    script.Input(QString("dl1abc"));
    TCommandAction action{cmd::ShowCountryGridInfo};
    windows.Broadcast(action);
    ASSERT_NE(ShowCountryInfo, nullptr);
    EXPECT_EQ(ShowCountryInfo->Text(TShowCountryInfo::Country), data.Country);
    EXPECT_EQ(ShowCountryInfo->Text(TShowCountryInfo::Call), "DL1ABC");

    // Each global pointer is expected to be null afterwards, so no later test finds a pointer to a
    // destroyed service.
    windows.DestroyAll();
    EXPECT_EQ(CountryInfo, nullptr);
    EXPECT_EQ(SubBand, nullptr);
    EXPECT_EQ(ShowCountryInfo, nullptr);
}

TEST(CountryWindowsTest, HelpOfTheCountryWindowsOpensTheirTopics)
{
    QStringList opened;
    // Only the base name of the opened file is kept, so the expected list holds bare topic names
    // in the order they were asked for.
    SetHelpOpener([&opened](const QUrl& url) {
        opened << QFileInfo(url.toLocalFile()).completeBaseName();
        return true;
    });
    // Each topic gets an empty page under help in the program folder, so it has a file to open.
    QDir().mkpath(ProgramDir() + "/help");
    for (const char* topic : {"Subbands", "SunriseSunset", "CountryInformation"}) {
        QFile page(ProgramDir() + "/help/" + topic + ".html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    TWindowRegistry windows;
    RegisterCountryWindows(windows);
    windows.CreateRange(TWindowId::AppOptions, TWindowId::GridMap);

    auto* subBand = qobject_cast<TSubBandForm*>(windows.Form(TWindowId::SubBand));
    ASSERT_NE(subBand, nullptr);
    // The sub-band form is asked through its button box's Help button, and the other two forms
    // through F1.
    QTest::mouseClick(subBand->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help), Qt::LeftButton);
    for (TWindowId id : {TWindowId::SunTimes, TWindowId::CountryInfo}) {
        QWidget* form = windows.Form(id);
        form->show();
        form->activateWindow();
        // The form must be active before F1 is sent, or the key would not reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QTest::keyClick(form, Qt::Key_F1);
        form->close();
    }
    EXPECT_EQ(opened, QStringList({"Subbands", "SunriseSunset", "CountryInformation"}));
    // Resetting the opener keeps this test's recorder, which captures a local list, out of later
    // tests.
    SetHelpOpener(nullptr);
    windows.DestroyAll();
}

}  // namespace
}  // namespace vexta
