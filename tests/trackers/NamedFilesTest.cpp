// The trackers' files that the user edits or drops in the program folder (tracker lists, a log's tracker
// assignment): a FIFO or a folder in such a file's place is never opened, and reads as a file that is not
// there.
#include "core/AppState.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "trackers/AssignTrackers.h"
#include "trackers/TrackerFrame.h"

#include "tests/support/NotAFile.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace vexta {
namespace {

TEST(TrackerNamedFiles, AFifoOrAFolderInAListsPlaceIsNeverOpened)
{
    ASSERT_TRUE(InitDataFolders());
    ScriptedMessages script;
    const QString log = Folders.LogsDir + "/Log10_Home.db";
    test::ExpectNoReaderTakesANonFile({
        {"a tracker's entity list", ResolveInProgramDir("Iota.lst"),
         [] {
             QStringList lines;
             EXPECT_FALSE(TTrackerFrame::ReadListFile("Iota.lst", lines));
             return QString();
         },
         false},
        {"a log's tracker assignment", Folders.LogsDir + "/Log10_Home.trk",
         [&] {
             TAssignTrackers assign;
             assign.LoadAssignments(log);
             EXPECT_EQ(assign.Box(0)->text(), "None");
             return QString();
         },
         false},
    });
    EXPECT_EQ(script.Count(), 0);
}

}  // namespace
}  // namespace vexta
