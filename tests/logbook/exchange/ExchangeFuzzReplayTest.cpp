// Replays the fuzz seeds (the exchange fixtures, the sample QRZ replies) and every saved crash input through
// every fuzz body.
#include "tests/logbook/exchange/fuzz/ExchangeFuzz.h"
#include "tests/support/FuzzReplay.h"

TEST(ExchangeFuzzReplay, SeedsAndSavedCrashInputsKeepTheReadersPromises)
{
    using namespace vexta::test;
    const int inputs = ReplayFuzzInputs(
        {"logbook/exchange/fixtures", "logbook/exchange/samples/qrz", "logbook/exchange/fuzz/regressions"},
        [](const QByteArray& bytes) {
            FuzzAdifReader(FuzzData(bytes), size_t(bytes.size()));
            FuzzQrzReply(FuzzData(bytes), size_t(bytes.size()));
            for (const QByteArray& line : bytes.split('\n'))
                FuzzBackupParser(FuzzData(line), size_t(line.size()));
        });
    EXPECT_GE(inputs, 11);
}
