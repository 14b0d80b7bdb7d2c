// The logbook's LoTW menu driven through the window: an upload received by a loopback mail server,
// missing settings sending the user to the dialog that completes them, and a report merged into the
// current log.
#include "tests/logbook/LogbookFixture.h"

#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "logbook/LotwCommands.h"
#include "logbook/LotwStatus.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LotwConfig.h"
#include "logbook/exchange/LotwReportFetch.h"
#include "logbook/exchange/LotwUpload.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackMailServer.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace vexta::test {
namespace {

class LotwCommands : public LogbookFixture {
protected:
    void SetUp() override
    {
        LogbookFixture::SetUp();
        Windows().Adopt(TWindowId::Settings, &settings);
        Windows().Adopt(TWindowId::LotwStatus, &status);
        TSettings::SetDialogOpener(TSettings::dlgEmail, [this](TSettings&) { ++emailDialogs; });
        Make();
        commands = &InstallLotwCommands(*logbook);
        NewLog("Lotw");
    }
    void TearDown() override
    {
        TSettings::SetDialogOpener(TSettings::dlgEmail, nullptr);
        Windows().Adopt(TWindowId::LotwStatus, nullptr);
        Windows().Adopt(TWindowId::Settings, nullptr);
        LogbookFixture::TearDown();
    }
    TSettings settings;
    TLotwStatus status;
    TLotwCommands* commands = nullptr;
    int emailDialogs = 0;
};

}  // namespace

TEST_F(LotwCommands, UploadsTheChosenSignedFileThroughTheMailSettings)
{
    LoopbackMailServer server;
    ASSERT_TRUE(server.Start()) << qPrintable(server.Error());

    logbook->ExecuteCode(cmd::logbook::UploadToLotw);
    EXPECT_EQ(script.LastText(), "No mail server specified");
    EXPECT_EQ(emailDialogs, 1);

    ASSERT_TRUE(settings.SaveEmailSettings({"127.0.0.1:" + QString::number(server.Port()), "k1me@example.org", "", "", false}));
    TLotwConfig config = TLotwConfig::Load();
    EXPECT_EQ(config.Address, TLotwConfig::DefaultAddress());
    config.Address = "lotw-uploads@example.org";
    ASSERT_TRUE(config.Save(nullptr));

    // Cancelling the file dialog sends nothing and shows no status window.
    files.Answer(std::nullopt);
    logbook->ExecuteCode(cmd::logbook::UploadToLotw);
    EXPECT_FALSE(status.isVisible());

    const QString file = LotwFolder() + "/june.tq8";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("signed");
    f.close();
    files.Answer(file);
    logbook->ExecuteCode(cmd::logbook::UploadToLotw);
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(files.Log().back().caption, "Open LOTW File");
    ASSERT_TRUE(WaitFor([&] { return status.MessageLabel()->text() == "Upload successful"; }, 20000))
        << qPrintable(status.MessageLabel()->text());
    const QByteArray m = server.Messages(1).value(0);
    EXPECT_TRUE(m.contains("Subject: LoTW file: june.tq8"));
    EXPECT_TRUE(m.contains("lotw-uploads@example.org"));
}

// Downloading the report from a site that drips its reply: the window says what is under way and how
// long a silence it waits through, shows what came, and its Cancel ends the fetch; left alone, a drip
// is given up after that time, and the window says why.
TEST_F(LotwCommands, ADripFromTheLotwSiteShowsProgressWithCancelAndIsGivenUp)
{
    QFile report(TestHome::Fixture("logbook/exchange/samples/lotwreport.adi"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    LoopbackHttpServer site([body = report.readAll()](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Reply reply{200, body, "application/x-arrl-adif"};
        reply.DripMs = 20;
        return reply;
    });
    TLotwConfig config = TLotwConfig::Load();
    config.UserName = "k1me";
    config.Password = "secret";
    config.Site = site.BaseUrl();
    ASSERT_TRUE(config.Save(nullptr));
    commands->Fetch().SetTimeout(1000);
    const QString saved = TLotwReportFetch::DefaultFileName();
    QFile::remove(saved);

    logbook->ExecuteCode(cmd::logbook::DownloadFromLotw);
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.windowTitle(), "Downloading LoTW Report");
    EXPECT_EQ(status.MessageLabel()->text(), "Requesting the LoTW report (given up if less than 1 KB comes in 1 second)");
    // Wrapped, the message still shows whole.
    EXPECT_GE(status.MessageLabel()->height(), status.MessageLabel()->heightForWidth(status.MessageLabel()->width()));
    EXPECT_TRUE(status.CancelButton()->isVisible());
    ASSERT_TRUE(WaitFor([&] { return status.MessageLabel()->text().startsWith("Receiving the LoTW report: "); }, 10000))
        << status.MessageLabel()->text().toStdString();
    status.CancelButton()->click();
    ASSERT_TRUE(WaitFor([&] { return !commands->Fetch().Busy(); }, 10000));
    EXPECT_EQ(status.MessageLabel()->text(), "The LoTW report fetch was cancelled");
    EXPECT_FALSE(status.CancelButton()->isVisible());
    EXPECT_FALSE(QFile::exists(saved));

    // Left alone: 50 bytes a second are less than 1 KB in the second it waits.
    logbook->ExecuteCode(cmd::logbook::DownloadFromLotw);
    ASSERT_TRUE(WaitFor([&] { return !commands->Fetch().Busy(); }, 20000));
    EXPECT_EQ(status.MessageLabel()->text(), "The LoTW report fetch was given up: LoTW sent less than 1 KB in 1 second");
    EXPECT_FALSE(status.CancelButton()->isVisible());
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_EQ(site.Requests().size(), 2);
}

TEST_F(LotwCommands, MergesAReportIntoTheCurrentLog)
{
    TQsoData q = MakeQso("DL1AB", QDate(2024, 5, 1));
    q.Time = QTime(12, 34);
    ASSERT_TRUE(logbook->AddQsoRecord(q));
    files.Answer(TestHome::Fixture("logbook/exchange/samples/lotwreport.adi"));
    logbook->ExecuteCode(cmd::logbook::UpdateLotwQslsReceived);
    EXPECT_EQ(script.LastText(), "1 LoTW Qsls added to log");
    TTable& log = logbook->CurrentFrame().Log();
    log.First();
    EXPECT_TRUE(log.FieldByName("LotwRcvd").AsBoolean());
    EXPECT_EQ(log.FieldByName("LotwRcvdDate").AsDate(), QDate(2024, 5, 10));

    files.Answer(LotwFolder() + "/missing.adi");
    logbook->ExecuteCode(cmd::logbook::UpdateLotwQslsReceived);
    EXPECT_EQ(script.LastText(), LotwFolder() + "/missing.adi not found");
}

}  // namespace vexta::test
