/*
 * Checks spot paging in layers. TPagingRules decides whether a spot pages, PageMessage turns a
 * spot line into a mail, and TPaging sends pages to a local mail server one at a time, queuing the
 * rest. TPaging also shows its progress and failures on two lamps, switches itself off when no
 * server or sender is set, and saves its rules to settings. Mail settings are read through a
 * lambda at send time, so each test sets the port just before paging.
 */
#include "tests/cluster/ClusterTestSupport.h"
#include "tests/support/LoopbackMailServer.h"

#include "cluster/ClusterUi.h"
#include "cluster/Paging.h"
#include "cluster/PagingRules.h"
#include "core/Settings.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTest>

using namespace vexta;
using namespace vexta::test;

namespace {

// Laid out as nodes send it: the call at column 27, "cq up 2" at column 40, the time at column 71.
const QString kNeededSpot =
    "DX de K1TTT:     14025.0  JA1XYZ       cq up 2                        1200Z";

}  // namespace

TEST(PagingRules, TheFirstRuleThatHoldsPagesTheSpot)
{
    TCountryServices services;
    struct Case {
        const char* what;
        TPagingRules rules;
        const char* call;
        int status;
        bool pages;
    };
    // A country matches regardless of case ("japan" pages), but a call must match exactly. Status
    // 8 is the cases' worked status, which only the always-paged lists override.
    const Case cases[] = {
        {"all needed, in no list", {true, {}, {}, {}}, "JA1XYZ", 7, true},
        {"all needed, worked", {true, {}, {}, {}}, "JA1XYZ", 8, false},
        {"needed country listed", {false, {"japan"}, {}, {}}, "JA1XYZ", 7, true},
        {"listed as needed but worked", {false, {"Japan"}, {}, {}}, "JA1XYZ", 8, false},
        {"always paged country, worked", {false, {}, {"Japan"}, {}}, "JA1XYZ", 8, true},
        {"always paged call", {false, {}, {}, {"JA1XYZ"}}, "JA1XYZ", 13, true},
        {"calls compare exactly", {false, {}, {}, {"JA1XYZ"}}, "JA1XYZ/P", 13, false},
        {"nothing holds", {false, {"Spain"}, {"Spain"}, {"EA1AA"}}, "JA1XYZ", 7, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rules.ShouldPage(c.call, c.status, &services.Info()), c.pages) << c.what;
}

TEST(PagingRules, APageIsADxAlertWithOneBodyLineToEachAddress)
{
    // The addresses split on commas and semicolons, with blanks trimmed.
    const TMailMessage m = PageMessage("me@example.org", "a@example.org, b@example.org;c@example.org", kNeededSpot);
    EXPECT_EQ(m.From, "me@example.org");
    EXPECT_EQ(m.To, (QStringList{"a@example.org", "b@example.org", "c@example.org"}));
    EXPECT_EQ(m.Subject, "DX Alert");
    EXPECT_EQ(m.Body, "Dx  JA1XYZ  14025.0  cq up 2");
    // A line that does not parse leaves call, frequency and comment empty: "Dx" plus three pairs
    // of spaces.
    EXPECT_EQ(PageMessage("me@example.org", "a@example.org", "no spot").Body, "Dx      ");
}

namespace {

class PagingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        paging = std::make_unique<TPaging>();
        // The lambda returns mail as it is at call time, so fields set after SetUp still count.
        paging->SetMailSettings([this] { return mail; });
        paging->SetMailDialog([this] { ++mailDialogs; });
        paging->SetClusterLamp([this](const QColor& color) { clusterLamp = color; });
        paging->RecipientEdit()->setText("ops@example.org, second@example.org");
        paging->AllNeededBox()->setChecked(true);
        paging->SetEnabled(true);
        mail.Host = "127.0.0.1";
        mail.Address = "n0call@example.org";
    }

    TCountryServices services;
    ScriptedMessages script;
    TEmailData mail;
    int mailDialogs = 0;
    QColor clusterLamp;
    std::unique_ptr<TPaging> paging;
};

}  // namespace

TEST_F(PagingTest, ANeededSpotIsMailedToTheLoopbackServerAndQueuedPagesGoOutInOrder)
{
    LoopbackMailServer server;
    ASSERT_TRUE(server.Start()) << qPrintable(server.Error());
    mail.Port = server.Port();
    // The first page starts sending at once. VK2AA waits in the queue, and the worked DL1ABC spot
    // is never queued, so Queued() is 1.
    paging->PageSpot("JA1XYZ", kNeededSpot, 7);
    const QString second = "DX de W3LPL:      7005.5  VK2AA        tnx                            1201Z";
    paging->PageSpot("VK2AA", second, 7);
    paging->PageSpot("DL1ABC", "DX de K1TTT: 14010.0  DL1ABC", 8);  // worked: not paged
    EXPECT_EQ(LampColor(paging->ServerLamp()), QColor(Qt::yellow));
    EXPECT_EQ(clusterLamp, QColor(Qt::yellow));
    EXPECT_EQ(paging->Queued(), 1);

    // Waits until the server has received two messages.
    const QList<QByteArray> messages = server.Messages(2);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains("Subject: DX Alert"));
    EXPECT_TRUE(messages[0].contains("From: n0call@example.org"));
    EXPECT_TRUE(messages[0].contains("ops@example.org"));
    EXPECT_TRUE(messages[0].contains("Dx  JA1XYZ  14025.0  cq up 2"));
    EXPECT_TRUE(messages[1].contains("Dx  VK2AA  7005.5  tnx"));
    // Back to the window colour once the last page went out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return LampColor(paging->ServerLamp()) != QColor(Qt::yellow); }, 10000));
    EXPECT_NE(LampColor(paging->ServerLamp()), QColor(Qt::red));
    EXPECT_FALSE(paging->Sending());
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(PagingTest, AFailedPageShowsRedAndIsReportedOnceUntilAPageGoesOut)
{
    // The port is bound and then closed, so connecting to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    mail.Port = closed.serverPort();
    closed.close();  // nobody listens there now
    paging->PageSpot("JA1XYZ", kNeededSpot, 7);
    // Both pages fail, but only one failure message appears, and paging stays enabled.
    paging->PageSpot("JA1XYZ", kNeededSpot, 7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.Count() > 0 && paging->Queued() == 0 && !paging->Sending(); }, 20000));
    // The pause lets a second report show up before the count is checked.
    QTest::qWait(100);  // the second failure's answer
    EXPECT_EQ(LampColor(paging->ServerLamp()), QColor(Qt::red));
    EXPECT_EQ(clusterLamp, QColor(Qt::red));
    ASSERT_EQ(script.Count(), 1);
    EXPECT_TRUE(script.LastText().startsWith("Spot paging failed: "));
    EXPECT_TRUE(paging->Enabled());
}

TEST_F(PagingTest, WithoutAServerOrSenderPagingSwitchesItselfOffAndSaysSoOnce)
{
    const std::pair<TEmailData, const char*> cases[] = {
        {{"", "n0call@example.org"}, "No mail server entered. Spot paging will be disabled"},
        {{"127.0.0.1", ""}, "No sender address entered. Spot paging will be disabled"},
    };
    for (const auto& [settings, text] : cases) {
        script.Clear();
        mailDialogs = 0;
        mail = settings;
        paging->SetEnabled(true);
        // The missing setting is caught even for a worked spot, so the second call finds paging
        // already off.
        paging->PageSpot("DL1ABC", "DX de K1TTT: 14010.0  DL1ABC", 8);  // before any rule is tried
        paging->PageSpot("JA1XYZ", kNeededSpot, 7);
        EXPECT_FALSE(paging->Enabled());
        EXPECT_EQ(script.Count(), 0);  // not inside the pipeline
        QCoreApplication::processEvents();
        // The message and the mail dialog come only from the event loop, and each appears once.
        EXPECT_EQ(script.Texts(), std::vector<QString>{text});
        EXPECT_EQ(mailDialogs, 1);
        EXPECT_EQ(paging->Queued(), 0);
    }
}

TEST_F(PagingTest, SaveKeepsTheRulesAndTheCallsTypedInLowerCaseMatchUpperCase)
{
    paging->NeededList()->addItem("Japan");
    paging->PageCountryList()->addItem("Fed. Rep. of Germany");
    paging->CallMemo()->setPlainText("ja1xyz\nvk2aa");
    // The call memo turns typed calls to upper case.
    EXPECT_EQ(paging->CallMemo()->toPlainText(), "JA1XYZ\nVK2AA");
    paging->CarbonCopyMemo()->setPlainText("cc@example.org");
    ASSERT_TRUE(paging->SaveSettings());

    // A new TPaging reads the saved settings, including SetUp's recipients and All Needed switch.
    TPaging loaded;
    EXPECT_EQ(loaded.RecipientEdit()->text(), "ops@example.org, second@example.org");
    EXPECT_TRUE(loaded.Enabled());
    EXPECT_TRUE(loaded.AllNeededBox()->isChecked());
    const TPagingRules rules = loaded.Rules();
    EXPECT_EQ(rules.NeededCountries, QStringList{"Japan"});
    EXPECT_EQ(rules.PageCountries, QStringList{"Fed. Rep. of Germany"});
    EXPECT_EQ(rules.PageCalls, (QStringList{"JA1XYZ", "VK2AA"}));
    EXPECT_EQ(loaded.CarbonCopyMemo()->toPlainText(), "cc@example.org");
    // VK2AA pages through the saved call list whatever its status.
    EXPECT_TRUE(rules.ShouldPage("VK2AA", 3, &services.Info()));
}
