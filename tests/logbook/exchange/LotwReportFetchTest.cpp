// Fetching the LoTW report from a loopback HTTP server that answers as the LoTW site does: the report
// for the right account, a web page for a wrong one.
#include "logbook/exchange/LotwConfig.h"
#include "logbook/exchange/LotwReportFetch.h"
#include "platform/ProgramDir.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vexta;
using test::LoopbackHttpServer;

namespace {

QByteArray Report()
{
    QFile f(test::TestHome::Fixture("logbook/exchange/samples/lotwreport.adi"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A site that pours a report out on a thread of its own, as fast as loopback takes it and without end
// (or with a Content-Length it never reaches), until the client closes the connection.
class TPouringSite {
public:
    explicit TPouringSite(qint64 declaredLength = -1)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, declaredLength] {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            QByteArray request;
            char buf[4096];
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(client, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, n);
            }
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/x-arrl-adif\r\n";
            if (declaredLength >= 0)
                head += "Content-Length: " + QByteArray::number(declaredLength) + "\r\n";
            head += "Connection: close\r\n\r\nARRL Logbook of the World Status Report\n<eoh>\n";
            ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
            const QByteArray record = "<CALL:5>DL1AB<BAND:3>20M<MODE:2>CW<QSO_DATE:8>20240101<TIME_ON:4>1200<QSL_RCVD:1>Y<eor>\n";
            QByteArray block;
            while (block.size() < 64 * 1024)
                block += record;
            while (!stop_ && ::send(client, block.constData(), size_t(block.size()), MSG_NOSIGNAL) > 0)
                sent_ += block.size();
            ::close(client);
        });
    }
    ~TPouringSite()
    {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    QString BaseUrl() const { return "http://127.0.0.1:" + QString::number(port_); }
    qint64 Sent() const { return sent_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_ {false};
    std::atomic<qint64> sent_ {0};
    std::thread thread_;
};

struct LotwReportFetch : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        config.UserName = "k1me";
        config.Password = "p&ss=w?rd";
        config.Site = server.BaseUrl();
        file = ProgramDir() + "/lotwreport.adi";
        QObject::connect(&fetch, &TLotwReportFetch::Finished, [this](bool ok, const QString& m) {
            done = true;
            this->ok = ok;
            message = m;
        });
    }
    // The report's temporary files beside it (TSafeFile's ".lotwreport.adi.XXXXXX").
    QStringList Temporaries() const
    {
        return QDir(ProgramDir()).entryList({".lotwreport.adi.*"}, QDir::Files | QDir::Hidden);
    }
    QByteArray Saved() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    LoopbackHttpServer server{[](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        if (r.Url().path() != "/lotwuser/lotwreport.adi")
            return {404, "no"};
        if (r.Query("login") != "k1me" || r.Query("password") != "p&ss=w?rd" || r.Query("qso_query") != "1")
            return {200, "<html><body>Username/password incorrect</body></html>", "text/html"};
        return {200, Report(), "application/x-arrl-adif"};
    }};
    TLotwConfig config;
    TLotwReportFetch fetch;
    QString file;
    bool done = false, ok = false;
    QString message;
};

}  // namespace

TEST_F(LotwReportFetch, SavesTheReportOfTheAccount)
{
    QString why;
    ASSERT_TRUE(fetch.Start(config, file, &why)) << qPrintable(why);
    ASSERT_TRUE(test::WaitFor([&] { return done; }));
    EXPECT_TRUE(ok) << qPrintable(message);
    EXPECT_EQ(message, file);
    EXPECT_EQ(Saved(), Report());
    EXPECT_TRUE(server.Requests()[0].Target.contains("password=p%26ss%3Dw%3Frd")) << server.Requests()[0].Target.constData();
}

TEST_F(LotwReportFetch, AnErrorPageLeavesTheOldReportAndShowsNoPassword)
{
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();
    config.Password = "wrong";
    ASSERT_TRUE(fetch.Start(config, file, nullptr));
    ASSERT_TRUE(test::WaitFor([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "LoTW sent no report: check the LoTW user name and password");
    EXPECT_EQ(Saved(), "old report");

    // A transport error names the site but not the query with the password.
    done = false;
    config.Password = "s3cret";
    config.Site = server.BaseUrl() + "/elsewhere";
    server.SetHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Reply{500, "down"}; });
    ASSERT_TRUE(fetch.Start(config, file, nullptr));
    ASSERT_TRUE(test::WaitFor([&] { return done; }));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(message.contains("s3cret")) << qPrintable(message);
    EXPECT_EQ(Saved(), "old report");
}

TEST_F(LotwReportFetch, RefusesToSendThePasswordInClear)
{
    QString why;
    config.Site = "http://lotw.example.org";
    EXPECT_FALSE(fetch.Start(config, file, &why));
    EXPECT_EQ(why, "The LoTW site must be reached over HTTPS");
    config.Site = server.BaseUrl();
    config.Password.clear();
    EXPECT_FALSE(fetch.Start(config, file, &why));
    EXPECT_EQ(why, "No LoTW user name or password specified");
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(LotwReportFetch, AReplyWithoutEndIsRefusedAndLeavesNeitherTheOldReportChangedNorATemporary)
{
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();
    QFile leftover(ProgramDir() + "/.lotwreport.adi.Ab12Cd");  // of an earlier fetch that a kill ended
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    struct TCase {
        const char* what;
        qint64 declared;    // Content-Length sent, -1 none
        qint64 maxBytes;
        int deadlineMs;
        const char* said;
    };
    const TCase cases[] = {
        {"past the bound", -1, 8 << 20, 600000, "The LoTW reply was refused: it is larger than 8 MB, more than any LoTW report"},
        {"declared past the bound", qint64(40) << 30, 8 << 20, 600000, "The LoTW reply was refused: it is larger than 8 MB"},
        // The deadline fires while the reply pours in: the window's loop is never starved of its timers.
        {"at the deadline", -1, qint64(1) << 40, 300, "LoTW did not answer in time"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TPouringSite site(c.declared);
        config.Site = site.BaseUrl();
        fetch.SetMaxBytes(c.maxBytes);
        fetch.SetDeadline(c.deadlineMs);
        done = false;
        ASSERT_TRUE(fetch.Start(config, file, nullptr));
        EXPECT_TRUE(test::WaitFor([&] { return done; }, 30000));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(message.startsWith(c.said)) << message.toStdString();
        EXPECT_EQ(Saved(), "old report");
        EXPECT_EQ(Temporaries(), QStringList());
    }
}

// A site that answers a byte at a time is no answer: given up once less than 1 KB came in the idle time,
// long before the deadline, and the old report stays.
TEST_F(LotwReportFetch, AReplyThatDripsIsGivenUpAfterTheIdleTime)
{
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();
    server.SetHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply{200, Report() + Report() + Report(), "application/x-arrl-adif"};
        reply.DripMs = 5;
        return reply;
    });
    fetch.SetTimeout(2000);
    ASSERT_TRUE(fetch.Start(config, file, nullptr));
    ASSERT_TRUE(test::WaitFor([&] { return done; }, 20000));
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, "The LoTW report fetch was given up: LoTW sent less than 1 KB in 2 seconds");
    EXPECT_EQ(Saved(), "old report");
    EXPECT_EQ(Temporaries(), QStringList());
}

TEST_F(LotwReportFetch, AFetchEndedByTheProgramsExitRemovesItsTemporary)
{
    TPouringSite site;
    config.Site = site.BaseUrl();
    QFile::remove(file);
    {
        TLotwReportFetch leaving;
        ASSERT_TRUE(leaving.Start(config, file, nullptr));
        ASSERT_TRUE(test::WaitFor([&] { return site.Sent() > (1 << 20); }));
        EXPECT_EQ(Temporaries().size(), 1);
    }
    EXPECT_EQ(Temporaries(), QStringList());
    EXPECT_FALSE(QFile::exists(file));
}
