// The cluster side's files that the user edits or drops in the program folder (filter and paging lists,
// macros, the capture to replay): a FIFO or a folder in such a file's place is never opened, and reads as
// a file that is not there.
#include "cluster/ClusterMacros.h"
#include "cluster/Paging.h"
#include "cluster/SpotFilters.h"
#include "core/AppState.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include "tests/support/NotAFile.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

TEST(ClusterNamedFiles, AFifoOrAFolderInAListsPlaceIsNeverOpened)
{
    ASSERT_TRUE(InitDataFolders());
    ScriptedMessages script;
    test::ExpectNoReaderTakesANonFile({
        {"the call filter list", ResolveInProgramDir("CallFilter.lst"),
         [] {
             TSpotFilters filters;
             filters.Load();
             EXPECT_TRUE(filters.CallList().isEmpty());
             return QString();
         },
         false},
        {"the paging lists", ResolveInProgramDir("CallPage.lst"),
         [] {
             TPaging paging;
             return QString();
         },
         false},
        {"a cluster macro", ResolveInProgramDir(TClusterMacros::FileName(3)),
         [] {
             TClusterMacros macros;
             macros.Load();
             EXPECT_EQ(macros.Macro(3).Label, "Macro 3");
             return QString();
         },
         false},
        {"the capture to replay", ResolveInProgramDir("Packet.cap"),
         [] {
             TClusterReplay replay;
             replay.Load();
             EXPECT_TRUE(replay.Lines().isEmpty());
             return QString();
         },
         false},
    });
    EXPECT_EQ(script.Count(), 0);
}

}  // namespace
}  // namespace vexta
