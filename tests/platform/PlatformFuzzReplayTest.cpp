// Replays the platform's fuzz seeds and every saved crash input through the settings file and XML-RPC
// fuzz bodies.
#include "tests/platform/fuzz/PlatformFuzz.h"
#include "tests/support/FuzzReplay.h"

TEST(PlatformFuzzReplay, SeedsAndSavedCrashInputsKeepTheSettingsAndXmlRpcPromises)
{
    using namespace vexta::test;
    const int inputs = ReplayFuzzInputs({"platform/fuzz/seeds", "platform/fuzz/regressions"}, [](const QByteArray& bytes) {
        FuzzSettingsFile(FuzzData(bytes), size_t(bytes.size()));
        FuzzXmlRpc(FuzzData(bytes), size_t(bytes.size()));
    });
    QDir(FuzzFolder("settings")).removeRecursively();
    EXPECT_GE(inputs, 6);
}
