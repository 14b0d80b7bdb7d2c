// Replays the contest fuzz seeds and every saved crash input through the fuzz bodies: the readers whole
// and line by line, the network's dispatchers with each file as what a peer sends.
#include "tests/contest/fuzz/ContestFuzz.h"
#include "tests/contest/fuzz/NetworkFuzz.h"
#include "tests/support/FuzzReplay.h"

namespace vexta::test {
namespace {

const std::initializer_list<const char*> kContestFuzzInputs = {"contest/fuzz/seeds", "contest/fuzz/regressions"};

TEST(ContestFuzzReplay, SeedsAndSavedCrashInputsKeepTheReadersPromises)
{
    const int inputs = ReplayFuzzInputs(kContestFuzzInputs, [](const QByteArray& bytes) {
        QList<QByteArray> pieces = bytes.split('\n');
        pieces << bytes;
        for (const QByteArray& piece : std::as_const(pieces)) {
            FuzzBackupLine(FuzzData(piece), size_t(piece.size()));
            FuzzNetworkQso(FuzzData(piece), size_t(piece.size()));
        }
    });
    EXPECT_GE(inputs, 3);
}

TEST(ContestFuzzReplay, SeedsAndSavedCrashInputsKeepTheDispatchersPromises)
{
    const int inputs = ReplayFuzzInputs(kContestFuzzInputs, [](const QByteArray& bytes) {
        FuzzNetworkDispatch(FuzzData(bytes), size_t(bytes.size()));
    });
    QDir(FuzzFolder("network")).removeRecursively();
    EXPECT_GE(inputs, 5);
}

}  // namespace
}  // namespace vexta::test
