// Replays the fuzz seeds and every saved crash input through both fuzz bodies.
#include "tests/cluster/fuzz/ClusterFuzz.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

TEST(ClusterFuzzReplay, SeedsAndSavedCrashInputsKeepTheParserAndLineBufferPromises)
{
    int inputs = 0;
    for (const char* folder : {"cluster/fuzz/seeds", "cluster/fuzz/regressions"}) {
        const QDir dir(vexta::test::TestHome::Fixture(folder));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
            vexta::test::FuzzSpotLine(data, size_t(bytes.size()));
            vexta::test::FuzzLineBuffer(data, size_t(bytes.size()));
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 5);
}
