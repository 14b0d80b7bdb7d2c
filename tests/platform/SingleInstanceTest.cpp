#include "platform/SingleInstance.h"

#include "platform/LocalTransport.h"
#include "platform/ProgramDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vexta {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(ProgramDir() + "/run");
        qputenv("XDG_RUNTIME_DIR", (ProgramDir() + "/run").toUtf8());
    }
};

TEST_F(SingleInstanceTest, ASecondCopyAsksTheFirstToShowItselfOverTheLocalSocket)
{
    TSingleInstance first;
    int shows = 0;
    QObject::connect(&first, &TSingleInstance::ShowRequested, [&] { ++shows; });
    ASSERT_TRUE(first.Acquire());

    TSingleInstance second;
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.SignalRunningCopy());
    ASSERT_TRUE(test::WaitFor([&] { return shows == 1; })) << "shows " << shows;

    const QFileInfo socket(TLocalTransport::EndpointPath(first.EndpointName()));
    EXPECT_EQ(socket.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    EXPECT_EQ(QFileInfo(TLocalTransport::RuntimeDir()).permissions() & (QFile::ExeOther | QFile::ReadOther), 
              QFile::Permissions());
}

TEST_F(SingleInstanceTest, ALockHeldByAnotherProcessKeepsUsOutUntilItEnds)
{
    TSingleInstance probe;
    const QString lock = probe.LockPath();
    ASSERT_FALSE(lock.isEmpty());
    QProcess holder;
    // The shell holds the locked file open in the process that then becomes sleep.
    holder.start("sh", {"-c", "exec 9>\"$0\"; flock -n 9 && echo locked && exec sleep 30", lock});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    ASSERT_TRUE(holder.readAllStandardOutput().contains("locked"));

    EXPECT_FALSE(probe.Acquire());
    holder.kill();  // the way a copy that crashed ends: the kernel drops its lock
    holder.waitForFinished();
    EXPECT_TRUE(probe.Acquire());
}

TEST_F(SingleInstanceTest, StaleLockAndSocketFilesOfACrashedCopyAreTakenOver)
{
    const QString socketPath = TLocalTransport::EndpointPath(TSingleInstance().EndpointName());
    {
        QFile lock(TSingleInstance().LockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("999999\n");
    }
    {
        // A socket file nobody listens on any more, as a killed copy leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        ASSERT_LT(size_t(path.size()), sizeof addr.sun_path);
        memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(socketPath));

    TSingleInstance first;
    int shows = 0;
    QObject::connect(&first, &TSingleInstance::ShowRequested, [&] { ++shows; });
    ASSERT_TRUE(first.Acquire());
    TSingleInstance second;
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.SignalRunningCopy());
    ASSERT_TRUE(test::WaitFor([&] { return shows == 1; })) << "shows " << shows;
}

TEST_F(SingleInstanceTest, ACopyWithAnotherRuntimeFolderOrNoneIsKeptOutAndFindsTheRunningOne)
{
    TSingleInstance first;
    int shows = 0;
    QObject::connect(&first, &TSingleInstance::ShowRequested, [&] { ++shows; });
    ASSERT_TRUE(first.Acquire());
    EXPECT_EQ(QFileInfo(first.LockPath()).absolutePath(), QFileInfo(ProgramDir()).canonicalFilePath());

    // Another login's runtime folder, then none at all (the temporary folder's stand-in).
    QDir().mkpath(ProgramDir() + "/run2");
    for (const char* runtime : {"/run2", ""}) {
        SCOPED_TRACE(runtime);
        if (*runtime)
            qputenv("XDG_RUNTIME_DIR", (ProgramDir() + runtime).toUtf8());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        TSingleInstance second;
        EXPECT_FALSE(second.Acquire());
        EXPECT_TRUE(second.SignalRunningCopy());
    }
    ASSERT_TRUE(test::WaitFor([&] { return shows == 2; })) << "shows " << shows;
}

TEST_F(SingleInstanceTest, EachProgramFolderHasACopyOfItsOwn)
{
    const QString a = ProgramDir() + "/station";
    const QString b = ProgramDir() + "/position2";
    QDir().mkpath(a);
    QDir().mkpath(b);
    QFile::link(a, ProgramDir() + "/link");
    TSingleInstance first("Vexta", a);
    ASSERT_TRUE(first.Acquire());
    TSingleInstance beside("Vexta", b);
    EXPECT_TRUE(beside.Acquire());
    EXPECT_NE(first.EndpointName(), beside.EndpointName());
    // The same folder by another path, or with a trailing separator, is the same copy.
    for (const QString& same : {a + "/", ProgramDir() + "/link", a + "/../station"}) {
        TSingleInstance second("Vexta", same);
        EXPECT_EQ(second.Folder(), first.Folder()) << same.toStdString();
        EXPECT_FALSE(second.Acquire()) << same.toStdString();
    }
    // A long folder name still makes a socket path that fits.
    const QString deep = ProgramDir() + "/" + QString(200, 'd');
    QDir().mkpath(deep);
    TSingleInstance far("Vexta", deep);
    EXPECT_TRUE(far.Acquire());
    int shows = 0;
    QObject::connect(&far, &TSingleInstance::ShowRequested, [&] { ++shows; });
    EXPECT_TRUE(TSingleInstance("Vexta", deep).SignalRunningCopy());
    ASSERT_TRUE(test::WaitFor([&] { return shows == 1; })) << "shows " << shows;
}

TEST_F(SingleInstanceTest, FramesCrossTheTransportBothWays)
{
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(server.listen(TLocalTransport::EndpointPath("Echo")));
    TLocalTransport client;
    EXPECT_FALSE(client.Send(1, 1));
    ASSERT_TRUE(client.ConnectTo("Echo"));
    ASSERT_TRUE(test::WaitFor([&] { return server.hasPendingConnections(); }));
    TLocalTransport accepted(server.nextPendingConnection(), nullptr);

    std::vector<std::pair<qint32, qint64>> atServer, atClient;
    QObject::connect(&accepted, &TLocalTransport::MessageReceived,
                     [&](qint32 w, qint64 l) { atServer.emplace_back(w, l); });
    QObject::connect(&client, &TLocalTransport::MessageReceived,
                     [&](qint32 w, qint64 l) { atClient.emplace_back(w, l); });
    EXPECT_TRUE(client.Send(97, -1, true));
    EXPECT_TRUE(client.Send(2, 0x123456789AB));
    EXPECT_TRUE(accepted.Send(-5, 359));
    ASSERT_TRUE(test::WaitFor([&] { return atServer.size() == size_t(2); })) << "at server " << atServer.size();
    ASSERT_TRUE(test::WaitFor([&] { return atClient.size() == size_t(1); })) << "at client " << atClient.size();
    EXPECT_EQ(atServer[0], std::make_pair(qint32(97), qint64(-1)));
    EXPECT_EQ(atServer[1], std::make_pair(qint32(2), qint64(0x123456789AB)));
    EXPECT_EQ(atClient[0], std::make_pair(qint32(-5), qint64(359)));

    EXPECT_FALSE(TLocalTransport().ConnectTo("Nobody", 100));
}

}  // namespace
}  // namespace vexta
