// Replays the platform's fuzz seeds and every saved crash input through the settings file and XML-RPC
// fuzz bodies.
#include "tests/platform/fuzz/PlatformFuzz.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

TEST(PlatformFuzzReplay, SeedsAndSavedCrashInputsKeepTheSettingsAndXmlRpcPromises)
{
    int inputs = 0;
    for (const char* folder : {"platform/fuzz/seeds", "platform/fuzz/regressions"}) {
        const QDir dir(vexta::test::TestHome::Fixture(folder));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
            vexta::test::FuzzSettingsFile(data, size_t(bytes.size()));
            vexta::test::FuzzXmlRpc(data, size_t(bytes.size()));
            ++inputs;
        }
    }
    QDir(vexta::test::FuzzFolder("settings")).removeRecursively();
    EXPECT_GE(inputs, 6);
}
