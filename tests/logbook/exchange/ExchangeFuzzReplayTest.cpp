// Replays the fuzz seeds (the exchange fixtures, the sample QRZ replies) and every saved crash input through
// every fuzz body.
#include "tests/logbook/exchange/fuzz/ExchangeFuzz.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

TEST(ExchangeFuzzReplay, SeedsAndSavedCrashInputsKeepTheReadersPromises)
{
    int inputs = 0;
    for (const char* folder :
         {"logbook/exchange/fixtures", "logbook/exchange/samples/qrz", "logbook/exchange/fuzz/regressions"}) {
        const QDir dir(vexta::test::TestHome::Fixture(folder));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
            vexta::test::FuzzAdifReader(data, size_t(bytes.size()));
            vexta::test::FuzzQrzReply(data, size_t(bytes.size()));
            for (const QByteArray& line : bytes.split('\n'))
                vexta::test::FuzzBackupParser(reinterpret_cast<const std::uint8_t*>(line.constData()),
                                              size_t(line.size()));
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 11);
}
