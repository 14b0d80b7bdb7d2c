/*
 * Checks how a help topic becomes a page. ShowHelpTopic looks up the topic's HTML file, hands its
 * local-file URL to the opener set with SetHelpOpener, and reports through the message service
 * when there is no page or the opener fails. In these tests the opener is a lambda that records
 * URLs and answers true or false. ScriptedMessages collects the messages instead of showing boxes.
 * Each test resets the opener to nullptr before checking what was recorded.
 */
#include "platform/Help.h"

#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace vexta {
namespace {

TEST(HelpTest, ATopicOpensItsPageAndAMissingPageNamesTheTopic)
{
    // No shipped pages here: only what the program folder holds.
    QDir().mkpath(ProgramDir() + "/nodata");
    // The old value is kept so it can be put back at the end of the test.
    const QByteArray data = qgetenv("VEXTA_DATA");
    qputenv("VEXTA_DATA", (ProgramDir() + "/nodata").toUtf8());
    ScriptedMessages script;
    QList<QUrl> opened;
    // The comma operator records the URL and then returns true, as an opener that succeeded would.
    SetHelpOpener([&](const QUrl& url) { return opened << url, true; });
    QDir().mkpath(ProgramDir() + "/help");
    // An empty file is enough here: the test expects the page to open as long as the file exists.
    QFile page(ProgramDir() + "/help/ControlPanel.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    EXPECT_TRUE(ShowHelpTopic("ControlPanel"));
    // The data folder is empty, so RotorSetup has no page here. In the last test, where VEXTA_DATA
    // is not redirected, it does have one.
    EXPECT_FALSE(ShowHelpTopic("RotorSetup"));
    // A topic that steps out of the help folder is refused. It opens nothing and adds the second
    // message.
    EXPECT_FALSE(ShowHelpTopic("../ControlPanel"));
    SetHelpOpener(nullptr);

    // Only ControlPanel reached the opener, so neither the missing topic nor the one with "../"
    // was opened.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(ProgramDir() + "/help/ControlPanel.html"));
    ASSERT_EQ(script.Count(), 2);
    // The first message quotes the missing topic and is shown as an error.
    EXPECT_TRUE(script.Texts()[0].contains("\"RotorSetup\""));
    EXPECT_EQ(script.Log()[0].dlgType, mtError);
    qputenv("VEXTA_DATA", data);
}

TEST(HelpTest, APageNoBrowserCanOpenSaysABrowserIsNeededAndWhereThePageIs)
{
    ScriptedMessages script;
    // The page exists, but the opener fails.
    SetHelpOpener([](const QUrl&) { return false; });  // as the desktop answers without a browser
    EXPECT_FALSE(ShowHelpTopic("ControlPanel"));
    SetHelpOpener(nullptr);
    ASSERT_EQ(script.Count(), 1);
    EXPECT_TRUE(script.LastText().contains("a web browser is needed")) << script.LastText().toStdString();
    // The message ends with the page's path, so the user can open the page by hand.
    EXPECT_TRUE(script.LastText().endsWith(HelpPagePath("ControlPanel"))) << script.LastText().toStdString();
}

TEST(HelpTest, EveryTopicTheProgramOpensHasAPageThatShipsWithIt)
{
    // The topics of the Help buttons, menus and F1 keys of every window (the control panel's table, the
    // contest and terminal windows' tables and the dialogs' own), as the windows name them.
    const char* topics[] = {
        "ControlPanel", "AutoCreate", "Logbook", "AddQso", "EditQso", "CreateLogFile", "OpenLogFile",
        "ImportAdif", "BackupRestore", "LogUserOptions", "CustomAdifFields", "MergeLog", "LogbookOfTheWorld",
        "NewBandModes", "PrintingLogs", "CheckingInQsls", "SendingQsls", "SendingQSLs", "LogbookOptions",
        "LogSearch", "SendQsoAsDxSpot", "ChangeCountryName", "DetermineCountryFromCall", "UnknownCountries",
        "UpdateDxccID", "DxAtlas", "AddressDatabase", "LookupAddress", "LookupCountryInfo",
        "CountryInformation", "CwKeyerSetup2", "ComPortAssignments", "VextaOptions", "RadioControl",
        "RadioFunctions1", "RadioOptions", "Wattmeters", "RotorSetup", "RotorControl", "StationCoords",
        "Paging", "EmailSettings", "GridMatrix", "SunriseSunset", "Subbands", "SubBands",
        "GeneralCwMessages", "ColumnEditor", "DxCluster", "ClusterConnection", "CaptureFiles", "EditMacros",
        "Filters", "ShowHistory", "DxMonitor", "GeneralBandMap", "Trackers", "CreateTrackerFile",
        "OpenTrackerFile", "ResetTrackerFile", "UpdateTrackerFile", "ManualEntry", "TrackerReports", "Rtty",
        "CaptureFiles2", "RttyMacros2", "RttyOptions", "RttyReceiving", "PskReceiving", "RttyTransmitting",
        "Contesting", "BandMap", "MakeLogs", "ContestDefaults", "CQSPModes", "ContestMessages",
        "ImportOptions", "FrequencyAndHeadingEntry", "MasterDatabase", "NewContestLog", "OperatingOptions",
        "ContestSpots", "PartialCalls", "PositionData", "RateGraph", "RefreshFromServer", "Refresh",
        "MultiplierStationStatus", "Talk", "NeededZones", "SuperCheckPartial",
    };
    ScriptedMessages script;
    QList<QUrl> opened;
    // The opener always succeeds here, so any message can only come from a missing page.
    SetHelpOpener([&](const QUrl& url) { return opened << url, true; });
    for (const char* topic : topics) {
        SCOPED_TRACE(topic);
        EXPECT_TRUE(ShowHelpTopic(QString::fromLatin1(topic)));
        // Each page must open, be readable, and hold a heading and at least one paragraph.
        QFile page(HelpPagePath(QString::fromLatin1(topic)));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray text = page.readAll();
        EXPECT_TRUE(text.contains("<h1>")) << text.left(80).constData();
        EXPECT_GT(text.count("<p>"), 0);
    }
    SetHelpOpener(nullptr);
    // No message at all means every topic found its page.
    EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
    // One URL per topic: spellings that differ only in case, such as SubBands and Subbands, each
    // count as a topic of their own.
    EXPECT_EQ(opened.size(), qsizetype(std::size(topics)));
}

}  // namespace
}  // namespace vexta
