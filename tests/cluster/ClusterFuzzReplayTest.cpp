// Replays the fuzz seeds and every saved crash input through both fuzz bodies.
#include "tests/cluster/fuzz/ClusterFuzz.h"
#include "tests/support/FuzzReplay.h"

TEST(ClusterFuzzReplay, SeedsAndSavedCrashInputsKeepTheParserAndLineBufferPromises)
{
    using namespace vexta::test;
    const int inputs = ReplayFuzzInputs({"cluster/fuzz/seeds", "cluster/fuzz/regressions"}, [](const QByteArray& bytes) {
        FuzzSpotLine(FuzzData(bytes), size_t(bytes.size()));
        FuzzLineBuffer(FuzzData(bytes), size_t(bytes.size()));
    });
    EXPECT_GE(inputs, 5);
}
