// The tracker assignment dialog and its ".trk" file.
#include "core/AppState.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "trackers/AssignTrackers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace vexta {
namespace {

// The test log and the assignment file the dialog is expected to derive from it: same folder and
// base name, with the extension ".trk".
class AssignTrackersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitDataFolders());
        log = Folders.LogsDir + "/Log10_Home.db";
        trk = Folders.LogsDir + "/Log10_Home.trk";
    }
    // Writes raw bytes so a test picks the line endings the loader must accept: CRLF in one test,
    // bare LF in the other.
    void Write(const QByteArray& bytes)
    {
        QFile file(trk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList Lines()
    {
        QFile file(trk);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // The split is on "\n" only, so a saved file that ends in a newline yields a trailing
        // empty entry; the expected list in the first test includes it.
        return QString::fromUtf8(file.readAll()).split('\n');
    }
    ScriptedMessages script;
    ScriptedFileDialogs files;
    QString log, trk;
};

TEST_F(AssignTrackersTest, LoadsTheNineLinesAndKeepsTheStationLineOnSave)
{
    // Nine CRLF lines: box 0 holds a Windows path, box 2 a Unix path, box 8 the station line that
    // saving must keep, and the rest "None".
    Write("C:\\Vexta\\Trackers\\Dx6_Home.db\r\nNone\r\n/t/Grid6_Home.db\r\nNone\r\nNone\r\nNone\r\nNone\r\nNone\r\n"
          "C:\\Station.db\r\n");
    TAssignTrackers dialog;
    dialog.LoadAssignments(log);
    EXPECT_EQ(dialog.AssignmentFileName(), trk);
    EXPECT_EQ(dialog.BoxText(0), "C:\\Vexta\\Trackers\\Dx6_Home.db");
    EXPECT_EQ(dialog.BoxText(2), "/t/Grid6_Home.db");
    EXPECT_EQ(dialog.BoxText(8), "C:\\Station.db");
    // A box clicked: the chosen table, or "None" on Cancel.
    files.Answer(Folders.TrackersDir + "/Zone6_Home.db");
    QTest::mouseClick(dialog.Box(3), Qt::LeftButton);
    EXPECT_EQ(dialog.BoxText(3), Folders.TrackersDir + "/Zone6_Home.db");
    ASSERT_EQ(files.Log().size(), 1u);
    EXPECT_EQ(files.Log()[0].caption, "Select Tracker File");
    files.Answer(std::nullopt);
    dialog.ChooseFile(0);
    EXPECT_EQ(dialog.BoxText(0), "None");
    dialog.SaveAssignments();
    EXPECT_EQ(Lines(), (QStringList{"None", "None", "/t/Grid6_Home.db", Folders.TrackersDir + "/Zone6_Home.db", "None",
                                    "None", "None", "None", "C:\\Station.db", ""}));
}

TEST_F(AssignTrackersTest, AShortOrMissingFileLeavesTheRestNone)
{
    // Only two lines, with LF endings; the seven missing lines must come out as "None".
    Write("/t/Dx6_Home.db\n/t/State6_Home.db\n");
    TAssignTrackers dialog;
    dialog.LoadAssignments(log);
    EXPECT_EQ(dialog.BoxText(1), "/t/State6_Home.db");
    for (int n = 2; n < TAssignTrackers::LineCount; ++n)
        EXPECT_EQ(dialog.BoxText(n), "None") << n;
    // Loading again with the file gone resets every box, and neither short nor missing input
    // raises a message box.
    QFile::remove(trk);
    dialog.LoadAssignments(log);
    for (int n = 0; n < TAssignTrackers::LineCount; ++n)
        EXPECT_EQ(dialog.BoxText(n), "None") << n;
    EXPECT_EQ(script.Count(), 0);
}

}  // namespace
}  // namespace vexta
