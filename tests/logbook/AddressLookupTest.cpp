// The address lookup window offscreen: interactive lookups from the own database and from the QRZ
// window against a loopback server, the QRZ web page, the configuration and its hidden database tools.
#include "logbook/AddressLookup.h"
#include "logbook/Qrz.h"
#include "logbook/ShowAddress.h"
#include "platform/DesktopUrl.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vexta;
using test::LoopbackHttpServer;

namespace {

struct AddressLookup : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(window.Fcc().Create());
        ASSERT_TRUE(window.Fcc().Load(test::TestHome::Fixture("logbook/exchange/samples/EN.dat")).Ok);
    }
    void Configure(int source)
    {
        window.SourceBox()->setCurrentIndex(source);
        window.FccFirstBox()->setChecked(true);
        ASSERT_TRUE(window.SaveSettings());
    }
    ScriptedMessages messages;
    TAddressLookup window;
};

}  // namespace

TEST_F(AddressLookup, ShowsTheAddressOfATypedCall)
{
    Configure(0);
    window.AskCall = [] { return std::optional<QString>("k1abc"); };
    window.ShowAddressOfCall("");
    ASSERT_NE(window.AddressWindow(), nullptr);
    EXPECT_TRUE(window.AddressWindow()->isVisible());
    EXPECT_EQ(window.AddressWindow()->windowTitle(), "K1ABC");
    EXPECT_EQ(window.AddressWindow()->Line(1)->text(), "John Smith   K1ABC");
    EXPECT_EQ(window.AddressWindow()->Line(3)->text(), "Hartford, CT  06103");
    EXPECT_EQ(window.AddressWindow()->Line(4)->text(), "");

    IAddressLookup& service = window;
    IAddressLookup::Address a;
    ASSERT_TRUE(service.LookupAddress("K1ABC/P", a));
    EXPECT_EQ(a.FirstName, "John");
    EXPECT_EQ(a.City, "Hartford");
    EXPECT_EQ(a.State, "CT");
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(AddressLookup, TellsWhatIsMissingOnlyWhenAsked)
{
    window.SourceBox()->setCurrentIndex(-1);
    ASSERT_TRUE(window.SaveSettings());
    window.ShowAddressOfCall("DL1XYZ");
    EXPECT_EQ(messages.LastText(), "No Database type selected");
    EXPECT_TRUE(window.isVisible()) << "the configuration opens";

    messages.Clear();
    IAddressLookup::Address a;
    EXPECT_FALSE(static_cast<IAddressLookup&>(window).LookupAddress("DL1XYZ", a));
    EXPECT_EQ(messages.Count(), 0) << "a silent lookup shows nothing";

    window.AskCall = [] { return std::optional<QString>(); };
    window.ShowAddressOfCall("");
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(AddressLookup, SaysWhichSourcesThisSystemLacks)
{
    for (int source = 0; source < 6; ++source) {
        window.SourceBox()->setCurrentIndex(source);
        EXPECT_EQ(window.AvailabilityLabel()->text().contains("not available"), source >= 1 && source <= 3) << source;
    }
    Configure(2);
    const TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("Logbook", "CD Type", -1), 2);
    window.ShowAddressOfCall("DL1XYZ");
    EXPECT_EQ(messages.LastText(), "Callbook: DL1XYZ not found");
}

TEST_F(AddressLookup, OpensTheQrzPageWithTheCallEncoded)
{
    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    window.OpenQrzWebPage("dl/k1abc");
    messages.Input(QStringLiteral("W1AW?x=1"));
    window.OpenQrzWebPage("");
    SetUrlOpener(nullptr);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded), "https://www.qrz.com/callsign/DL%2FK1ABC");
    EXPECT_EQ(opened[1].toString(QUrl::FullyEncoded), "https://www.qrz.com/callsign/W1AW%3FX%3D1");
    EXPECT_TRUE(opened[1].query().isEmpty());
}

TEST_F(AddressLookup, CtrlDInThePathShowsTheDatabaseTools)
{
    window.show();
    EXPECT_FALSE(window.CreateButton()->isVisible());
    QTest::keyClick(window.PathEdit(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(window.CreateButton()->isVisible());
    EXPECT_EQ(window.width(), 580);
    QTest::keyClick(window.PathEdit(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(window.CreateButton()->isVisible());

    // Loading through the tools: the counter ends at the lines read.
    ASSERT_TRUE(window.LoadFccFile(test::TestHome::Fixture("logbook/exchange/samples/EN.dat")));
    EXPECT_EQ(window.ProgressLabel()->text(), "Processing record 8");
    EXPECT_TRUE(messages.LastText().startsWith("2 address records")) << qPrintable(messages.LastText());
    EXPECT_TRUE(window.LoadButton()->isEnabled());
}

TEST_F(AddressLookup, AnInteractiveQrzLookupShowsItsAnswerWhenItComes)
{
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) -> LoopbackHttpServer::Reply {
        if (!r.Query("username", ';').isEmpty())
            return {200, "<QRZDatabase><Session><Key>k</Key></Session></QRZDatabase>"};
        return {200, "<QRZDatabase><Callsign><call>" + r.Query("callsign", ';').toUtf8() +
                         "</call><fname>Hiram</fname><name>Maxim</name><country>USA</country></Callsign>"
                         "<Session><Key>k</Key></Session></QRZDatabase>"};
    });
    TIniFile ini(SettingsFileName());
    ini.WriteString("Qrz", "Host", server.BaseUrl());
    TQrz qrz;
    window.SetOnline(&qrz);
    Configure(TAddressSearch::srcQrzOnline);
    qrz.UserEdit()->setText("k1me");
    qrz.PasswordEdit()->setText("s3cret");
    ASSERT_TRUE(qrz.SaveSettings());
    EXPECT_FALSE(ini.ReadString("Qrz", "Password", "").contains("s3cret")) << "stored protected";
    ASSERT_TRUE(test::WaitFor([&] { return !qrz.Client().SessionKey().isEmpty(); }));
    EXPECT_EQ(qrz.StatusPanel()->text(), "Ready");

    window.ShowAddressOfCall("W9XYZ");
    EXPECT_EQ(window.AddressWindow(), nullptr) << "nothing to show until the answer is in";
    ASSERT_TRUE(test::WaitFor([&] { return window.AddressWindow() && window.AddressWindow()->isVisible(); }));
    EXPECT_EQ(window.AddressWindow()->Line(1)->text(), "Hiram Maxim");
    EXPECT_EQ(messages.Count(), 0);
}
