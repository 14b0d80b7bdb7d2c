// Replays the contest fuzz seeds and every saved crash input through the fuzz bodies: the readers whole
// and line by line, the network's dispatchers with each file as what a peer sends.
#include "tests/contest/fuzz/ContestFuzz.h"
#include "tests/contest/fuzz/NetworkFuzz.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

TEST(ContestFuzzReplay, SeedsAndSavedCrashInputsKeepTheReadersPromises)
{
    int inputs = 0;
    for (const char* folder : {"contest/fuzz/seeds", "contest/fuzz/regressions"}) {
        const QDir dir(vexta::test::TestHome::Fixture(folder));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QList<QByteArray> pieces = bytes.split('\n');
            pieces << bytes;
            for (const QByteArray& piece : std::as_const(pieces)) {
                const auto* data = reinterpret_cast<const std::uint8_t*>(piece.constData());
                vexta::test::FuzzBackupLine(data, size_t(piece.size()));
                vexta::test::FuzzNetworkQso(data, size_t(piece.size()));
            }
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 3);
}

TEST(ContestFuzzReplay, SeedsAndSavedCrashInputsKeepTheDispatchersPromises)
{
    int inputs = 0;
    for (const char* folder : {"contest/fuzz/seeds", "contest/fuzz/regressions"}) {
        const QDir dir(vexta::test::TestHome::Fixture(folder));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            vexta::test::FuzzNetworkDispatch(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                             size_t(bytes.size()));
            ++inputs;
        }
    }
    QDir(vexta::test::FuzzFolder("network")).removeRecursively();
    EXPECT_GE(inputs, 5);
}
