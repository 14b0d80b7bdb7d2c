// Fetching the LoTW report from a loopback HTTP server that answers as the LoTW site does: the report
// for the right account, a web page for a wrong one.
#include "logbook/exchange/LotwConfig.h"
#include "logbook/exchange/LotwReportFetch.h"
#include "platform/ProgramDir.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vexta;
using test::LoopbackHttpServer;

namespace {

QByteArray Report()
{
    QFile f(test::TestHome::Fixture("logbook/exchange/samples/lotwreport.adi"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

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
