// The QRZ online client against a loopback HTTP server that answers like the service: session keys,
// lookups, errors, an expired session, a wrong password and a service that never answers.
#include "logbook/exchange/QrzClient.h"

#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

using namespace vexta;
using test::LoopbackHttpServer;
using test::WaitFor;

namespace {

QByteArray Session(const QString& key, const QString& error = {})
{
    QByteArray s = "<Session>";
    if (!key.isEmpty())
        s += "<Key>" + key.toUtf8() + "</Key>";
    if (!error.isEmpty())
        s += "<Error>" + error.toUtf8() + "</Error>";
    return s + "</Session>";
}

QByteArray Record(const QString& call, const QString& country = "USA")
{
    return "<Callsign><call>" + call.toUtf8() + "</call><fname>Hiram</fname><name>Maxim</name>"
           "<addr1>225 Main St</addr1><addr2>Newington</addr2><state>CT</state><zip>06111</zip>"
           "<country>" + country.toUtf8() + "</country><grid>FN31pr</grid></Callsign>";
}

QByteArray Reply(const QByteArray& inner)
{
    return "<?xml version=\"1.0\"?>\n<QRZDatabase version=\"1.34\">\n" + inner + "\n</QRZDatabase>\n";
}

// The service: "secret" is the password; keys are numbered; a lookup with an old key has expired.
struct FakeService {
    int keys = 0;
    bool expireFirstLookup = false;
    QString KeyNow() const { return "key" + QString::number(keys); }
    LoopbackHttpServer::Reply Answer(const LoopbackHttpServer::Request& r)
    {
        if (!r.Url().path().endsWith("/bin/xml"))
            return {404, "not here"};
        if (!r.Query("username", ';').isEmpty()) {
            if (r.Query("password", ';') != "s3cr;t&=")
                return {200, Reply(Session({}, "Username/password incorrect"))};
            ++keys;
            return {200, Reply(Session(KeyNow()))};
        }
        if (r.Query("s", ';') != KeyNow() || std::exchange(expireFirstLookup, false))
            return {200, Reply(Session({}, "Session Timeout"))};
        const QString call = r.Query("callsign", ';');
        if (call == "SILENT")
            return {200, {}, {}, true};
        if (call == "NOBODY")
            return {200, Reply(Session(KeyNow(), "Not found: NOBODY"))};
        if (call == "OTHER")
            return {200, Reply(Record("W9ZZZ") + Session(KeyNow()))};
        if (call == "BROKEN")
            return {200, "<QRZDatabase><Callsign><call>BROKEN"};
        return {200, Reply(Record(call, call.startsWith("DL") ? "Germany" : "USA") + Session(KeyNow()))};
    }
};

struct QrzClient : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(server.Listening());
        client.SetAccount({server.BaseUrl(), "k1me", "s3cr;t&="});
        client.SetTimeouts(400, 2000);
    }
    bool LogIn()
    {
        client.Login();
        return WaitFor([&] { return !client.SessionKey().isEmpty() || client.LoginRefused(); });
    }
    struct Answer {
        bool done = false, found = false;
        TAddressData data;
    };
    IOnlineCallbook::TResult Ask(const QString& call, Answer& a)
    {
        TAddressData now;
        const auto r = client.LookupCall(call, now, [&a](bool found, const TAddressData& d) {
            a = {true, found, d};
        });
        if (r == IOnlineCallbook::orFound)
            a = {true, true, now};
        return r;
    }
    FakeService service;
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) { return service.Answer(r); }};
    TQrzClient client;
};

}  // namespace

TEST_F(QrzClient, LogsInLooksUpAndAnswersTheSameCallFromItsCache)
{
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(client.SessionKey(), "key1");
    EXPECT_EQ(client.Status(), TQrzClient::stReady);
    // The password went encoded and is nowhere in the trace.
    EXPECT_TRUE(server.Requests()[0].Target.contains("password=s3cr%3Bt%26%3D;")) << server.Requests()[0].Target.constData();
    EXPECT_FALSE(client.Trace().join(' ').contains("s3cr"));

    Answer a;
    ASSERT_EQ(Ask("W1AW", a), IOnlineCallbook::orAsked);
    EXPECT_EQ(Ask("K1ABC", a), IOnlineCallbook::orBusy) << "one lookup at a time";
    ASSERT_TRUE(WaitFor([&] { return a.done; }));
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a.data.Call, "W1AW");
    EXPECT_EQ(a.data.Lines[0], "Hiram Maxim");
    EXPECT_EQ(a.data.Lines[2], "Newington CT 06111");
    EXPECT_EQ(a.data.City, "Newington");
    EXPECT_EQ(a.data.LineCount, 4);

    const qsizetype requests = server.Requests().size();
    Answer cached;
    EXPECT_EQ(Ask("W1AW", cached), IOnlineCallbook::orFound);
    EXPECT_EQ(cached.data.Grid, "FN31pr");
    EXPECT_EQ(server.Requests().size(), requests) << "a cached call costs no request";

    Answer dl;
    Ask("DL1ABC", dl);
    ASSERT_TRUE(WaitFor([&] { return dl.done; }));
    EXPECT_EQ(dl.data.Lines[3], "CT 06111") << "outside the USA state and zip make line 4";
    EXPECT_TRUE(dl.data.City.isEmpty());
}

TEST_F(QrzClient, AnExpiredSessionIsRenewedAndTheLookupAskedAgain)
{
    ASSERT_TRUE(LogIn());
    service.expireFirstLookup = true;
    Answer a;
    Ask("W1AW", a);
    ASSERT_TRUE(WaitFor([&] { return a.done; }));
    EXPECT_TRUE(a.found);
    EXPECT_EQ(client.SessionKey(), "key2");
    QStringList kinds;
    for (const auto& r : server.Requests())
        kinds << (r.Target.contains("username=") ? "login" : "lookup");
    EXPECT_EQ(kinds, QStringList({"login", "lookup", "login", "lookup"}));
}

TEST_F(QrzClient, ErrorRepliesAnswerNothingAndAreNotCached)
{
    ASSERT_TRUE(LogIn());
    for (const char* call : {"NOBODY", "OTHER", "BROKEN"}) {
        Answer a;
        ASSERT_EQ(Ask(call, a), IOnlineCallbook::orAsked) << call;
        ASSERT_TRUE(WaitFor([&] { return a.done; })) << call;
        EXPECT_FALSE(a.found) << call;
        EXPECT_FALSE(client.Cache().Contains(call)) << call;
    }
    EXPECT_EQ(client.Status(), TQrzClient::stError) << "the broken reply was the last";
    EXPECT_EQ(client.Cache().Count(), 0);
}

TEST_F(QrzClient, ADeadServiceTimesOutWithoutHoldingTheCaller)
{
    ASSERT_TRUE(LogIn());
    Answer a;
    ASSERT_EQ(Ask("SILENT", a), IOnlineCallbook::orAsked);  // returns at once
    EXPECT_FALSE(a.done);
    EXPECT_EQ(client.Status(), TQrzClient::stRequesting);
    ASSERT_TRUE(WaitFor([&] { return a.done; }, 3000));
    EXPECT_FALSE(a.found);
    EXPECT_EQ(client.Status(), TQrzClient::stRequestFailed);
    EXPECT_EQ(client.StatusText(), "Request failed");
    EXPECT_FALSE(client.LookupPending());
}

TEST_F(QrzClient, AWrongPasswordStopsTheLoginsUntilTheAccountChanges)
{
    client.SetAccount({server.BaseUrl(), "k1me", "wrong"});
    ASSERT_TRUE(LogIn());
    EXPECT_TRUE(client.LoginRefused());
    EXPECT_EQ(client.Status(), TQrzClient::stRefused);
    for (int second = 0; second < 40; ++second)
        client.Tick();
    WaitFor([] { return false; }, 100);
    EXPECT_EQ(server.Requests().size(), 1) << "no login every 10 s for ever";
    Answer a;
    EXPECT_EQ(Ask("W1AW", a), IOnlineCallbook::orNoConnection);

    client.SetAccount({server.BaseUrl(), "k1me", "s3cr;t&="});
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(client.SessionKey(), "key1");
}

TEST_F(QrzClient, ThePasswordGoesOnlyOverHttpsOrToTheLoopback)
{
    client.SetAccount({"http://qrz.example.org", "k1me", "s3cr;t&="});
    client.Login();
    EXPECT_EQ(client.Status(), TQrzClient::stError);
    EXPECT_TRUE(client.StatusText().contains("HTTPS"));
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(QrzClient, LogsInOnlyWhenItIsTheAddressSourceAndNotBeforeItsCountdown)
{
    bool online = false;
    client.SourceCheck = [&] { return online; };
    client.Login();
    EXPECT_EQ(client.Countdown(), 20);
    for (int second = 0; second < 25; ++second)
        client.Tick();
    EXPECT_TRUE(server.Requests().isEmpty());
    online = true;
    for (int second = 0; second < 25 && server.Requests().isEmpty(); ++second)
        client.Tick();
    ASSERT_TRUE(WaitFor([&] { return !client.SessionKey().isEmpty(); }));
}
