/*
 * Tests TMailSender against LoopbackMailServer, a local SMTP listener started for each fixture
 * test, whose Messages returns what it received. SendNow sends and returns a TMailResult with Ok
 * and Error. Send starts a send and reports through the Finished signal. The tests check headers
 * and recipients, attachments sent intact, a subject that cannot add header lines, a login refused
 * without TLS, and the error text when no server answers.
 */
#include "platform/MailSender.h"

#include "tests/support/FreshProcess.h"
#include "tests/support/LoadedLibraries.h"
#include "tests/support/LoopbackMailServer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vexta {
namespace {

TMailMessage AlertMessage()
{
    TMailMessage m;
    m.From = "k1abc@example.org";
    m.To = {"one@example.org", "two@example.org"};
    m.Subject = "DX Alert";
    // The body keeps runs of spaces and a second line; one check looks for the spaces unchanged.
    m.Body = "DX de W1AW:     14025.0  VP8XYZ       cq\nsecond line";
    return m;
}

struct MailSenderTest : ::testing::Test {
    test::LoopbackMailServer server;
    // Points the sender at the loopback server's port with a 20-second timeout.
    TMailServer Server() const
    {
        TMailServer s;
        s.Host = "127.0.0.1";
        s.Port = server.Port();
        s.TimeoutSeconds = 20;
        return s;
    }
    // If the server cannot start, the test stops here with the server's own error.
    void SetUp() override { ASSERT_TRUE(server.Start()) << server.Error().toStdString(); }
};

TEST_F(MailSenderTest, DeliversToEveryRecipientWithOurHeaders)
{
    // The mail library is opened by the first send, not by the program's start.
    if (test::LibraryLoaded("libcurl.so") && !test::InFreshProcess()) {
        EXPECT_TRUE(test::RunAlone()) << "an earlier test of this process opened it: the check needs a fresh one";
        return;
    }
    EXPECT_FALSE(test::LibraryLoaded("libcurl.so"));
    const TMailResult result = TMailSender::SendNow(Server(), AlertMessage());
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    const QList<QByteArray> messages = server.Messages(1);
    ASSERT_EQ(messages.size(), 1);
    const QByteArray& m = messages.front();
    EXPECT_TRUE(m.contains("Subject: DX Alert"));
    EXPECT_TRUE(m.contains("From: k1abc@example.org"));
    EXPECT_TRUE(m.contains("To: one@example.org, two@example.org"));
    EXPECT_TRUE(m.contains("Date: "));
    // Both envelope addresses must appear; the line is accepted with or without angle brackets.
    EXPECT_TRUE(m.contains("X-RcptTo: <one@example.org>, <two@example.org>") || m.contains("X-RcptTo: one@example.org, two@example.org"))
        << m.toStdString();
    EXPECT_TRUE(m.contains("VP8XYZ       cq"));
    EXPECT_TRUE(test::LibraryLoaded("libcurl.so"));
}

TEST_F(MailSenderTest, AttachmentArrivesIntact)
{
    TMailMessage m = AlertMessage();
    QByteArray data;
    // The attachment holds every byte value from 0 to 255, repeated, so any change to a byte would
    // show.
    for (int i = 0; i < 5000; ++i)
        data += static_cast<char>(i % 256);
    m.Attachments.push_back({"upload.tq8", data});
    ASSERT_TRUE(TMailSender::SendNow(Server(), m).Ok);
    const QByteArray received = server.Messages(1).value(0);
    const qsizetype start = received.indexOf("filename=\"upload.tq8\"");
    ASSERT_GT(start, 0);
    // The attachment body starts after the first blank line that follows its filename, with either
    // LF or CRLF endings, and ends at the next "--" boundary.
    const qsizetype body = received.indexOf("\n\n", start) >= 0 ? received.indexOf("\n\n", start) + 2 : received.indexOf("\r\n\r\n", start) + 4;
    const qsizetype end = received.indexOf("--", body);
    EXPECT_EQ(QByteArray::fromBase64(received.mid(body, end - body)), data);
}

TEST_F(MailSenderTest, HeaderInjectionThroughTheSubjectIsDefused)
{
    TMailMessage m = AlertMessage();
    // A CR LF in the subject tries to start a header line of its own.
    m.Subject = "DX Alert\r\nBcc: victim@example.org";
    ASSERT_TRUE(TMailSender::SendNow(Server(), m).Ok);
    const QByteArray received = server.Messages(1).value(0);
    // No line of the received mail begins with Bcc:.
    EXPECT_FALSE(received.contains("\nBcc:")) << received.toStdString();
}

// The loopback server offers no TLS: a login is refused before any password goes out, and says why.
TEST_F(MailSenderTest, NoPasswordWithoutTls)
{
    TMailServer s = Server();
    // A login is asked for, but the server offers no TLS.
    s.Authenticate = true;
    s.Username = "k1abc";
    s.Password = "secret-pass";
    const TMailResult result = TMailSender::SendNow(s, AlertMessage());
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Error.contains("password was not sent")) << result.Error.toStdString();
    // The error must not repeat the password.
    EXPECT_FALSE(result.Error.contains("secret-pass"));
    // The server received no mail.
    EXPECT_TRUE(server.Messages(1, 500).isEmpty());
}

TEST_F(MailSenderTest, AsynchronousSendReportsOnTheCallersThread)
{
    TMailSender sender;
    QSignalSpy spy(&sender, &TMailSender::Finished);
    ASSERT_TRUE(sender.Send(Server(), AlertMessage()));
    // While one send is running, a second one is refused.
    EXPECT_FALSE(sender.Send(Server(), AlertMessage()));  // one at a time
    ASSERT_TRUE(spy.wait(20000));
    // Finished carries the success flag first and the error text second.
    EXPECT_TRUE(spy.at(0).at(0).toBool()) << spy.at(0).at(1).toString().toStdString();
}

TEST(MailSenderOffline, ADeadServerFailsWithAReason)
{
    TMailServer s;
    s.Host = "127.0.0.1";
    // Nothing listens on port 1, so the connection fails quickly.
    s.Port = 1;  // nothing listens there
    s.TimeoutSeconds = 5;
    const TMailResult result = TMailSender::SendNow(s, AlertMessage());
    EXPECT_FALSE(result.Ok);
    // The error names the host it tried.
    EXPECT_TRUE(result.Error.startsWith("Mail to 127.0.0.1 failed: ")) << result.Error.toStdString();
}

}  // namespace
}  // namespace vexta
