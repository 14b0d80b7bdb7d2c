// Mailing a signed file to the LoTW upload mailbox, received by a loopback mail server (aiosmtpd).
#include "core/Settings.h"
#include "logbook/exchange/LotwUpload.h"
#include "platform/MailSender.h"
#include "platform/ProgramDir.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackMailServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>

using namespace vexta;

namespace {

struct LotwUpload : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << qPrintable(server.Error());
        mail.Host = "127.0.0.1:" + QString::number(server.Port());
        mail.Address = "k1me@example.org";
        file = ProgramDir() + "/may.tq8";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 3000; ++i)
            signedBytes += char(i % 251);
        f.write(signedBytes);
        QObject::connect(&upload, &TLotwUpload::Status, [this](const QString& s) { steps << s; });
        QObject::connect(&upload, &TLotwUpload::Finished, [this](bool ok, const QString& s) {
            finished = true;
            this->ok = ok;
            steps << s;
        });
    }
    test::LoopbackMailServer server;
    TEmailData mail;
    QString file;
    QByteArray signedBytes;
    TLotwUpload upload;
    QStringList steps;
    bool finished = false, ok = false;
};

}  // namespace

TEST_F(LotwUpload, MailsTheSignedFileToTheUploadMailboxOnly)
{
    QString why;
    ASSERT_TRUE(upload.Start(mail, "lotw-logs@example.org", file, &why)) << qPrintable(why);
    EXPECT_FALSE(upload.Start(mail, "lotw-logs@example.org", file, &why)) << "one upload at a time";
    EXPECT_EQ(why, "An upload to LoTW is still under way");
    ASSERT_TRUE(test::WaitFor([&] { return finished; }, 20000));
    EXPECT_TRUE(ok) << qPrintable(steps.join(" / "));
    EXPECT_EQ(steps, QStringList({"Connecting to server", "Sending file", "Upload successful"}));

    const QByteArray m = server.Messages(1).value(0);
    EXPECT_TRUE(m.contains("From: k1me@example.org")) << m.constData();
    EXPECT_TRUE(m.contains("To: lotw-logs@example.org\r\n") || m.contains("To: lotw-logs@example.org\n"));
    EXPECT_TRUE(m.contains("Subject: LoTW file: may.tq8"));
    EXPECT_TRUE(m.contains("LoTW file may.tq8 is attached"));
    const qsizetype part = m.indexOf("filename=\"may.tq8\"");
    ASSERT_GT(part, 0);
    const qsizetype start = m.indexOf("\r\n\r\n", part) >= 0 ? m.indexOf("\r\n\r\n", part) + 4 : m.indexOf("\n\n", part) + 2;
    const qsizetype end = m.indexOf("--", start);
    EXPECT_EQ(QByteArray::fromBase64(m.mid(start, end - start)), signedBytes);
}

TEST_F(LotwUpload, NamesTheMissingSettingAndAnUnreachableServer)
{
    TEmailData none;
    EXPECT_EQ(TLotwUpload::MissingSetting(none, "x@y"), "No mail server specified");
    none.Host = "h";
    EXPECT_EQ(TLotwUpload::MissingSetting(none, "x@y"), "No sender address specified");
    none.Address = "a@b";
    EXPECT_EQ(TLotwUpload::MissingSetting(none, " "), "No LoTW address specified");
    EXPECT_EQ(TLotwUpload::MissingSetting(none, "x@y"), "");

    QString why;
    EXPECT_FALSE(upload.Start(mail, "lotw@example.org", file + ".missing", &why));
    EXPECT_TRUE(why.startsWith("Cannot read"));

    // A port nobody listens on.
    TEmailData dead = mail;
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    dead.Host = "127.0.0.1:" + QString::number(probe.serverPort());
    probe.close();
    ASSERT_TRUE(upload.Start(dead, "lotw@example.org", file, &why));
    ASSERT_TRUE(test::WaitFor([&] { return finished; }, 30000));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(steps.last().startsWith("Unable to connect to mail server")) << qPrintable(steps.last());
}

TEST(MailServerForHost, TakesAPortAfterTheHost)
{
    struct Case {
        const char* text;
        const char* host;
        int port;
    };
    const Case cases[] = {{"mail.example.org", "mail.example.org", 25}, {" mail.example.org:587 ", "mail.example.org", 587},
                          {"[::1]:2525", "[::1]", 2525},                {"::1", "::1", 25},
                          {"host:notaport", "host:notaport", 25}};
    for (const Case& c : cases) {
        const TMailServer s = MailServerForHost(c.text);
        EXPECT_EQ(s.Host, c.host) << c.text;
        EXPECT_EQ(s.Port, c.port) << c.text;
    }
}
