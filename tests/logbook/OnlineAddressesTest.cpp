// The whole-log address tools with QRZ online as the address source, over the real address lookup (the
// own database loaded from a ULS sample) and the real QRZ window against a loopback server that answers
// like the service: the own database first, the rest one request at a time with a gap between them, and
// what finishing, a Cancel, a lost connection and records changed meanwhile leave in the log. The net
// list likewise; the pin lists ask no one.
#include "tests/logbook/LogbookFixture.h"

#include "logbook/AddressLookup.h"
#include "logbook/LogInterface.h"
#include "logbook/LogUtilities.h"
#include "logbook/Netlist.h"
#include "logbook/Qrz.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include "tests/support/LogRows.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestHome.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

namespace vexta::test {
namespace {

constexpr int kTestGapMs = 250;

// The service: a session key for any login; a lookup finds every call but NOBODY. Each lookup is noted
// with the time it came in.
struct TCallbookService {
    QElapsedTimer clock;
    QStringList lookups;
    QList<qint64> times;
    LoopbackHttpServer::Reply Answer(const LoopbackHttpServer::Request& r)
    {
        if (!r.Query("username", ';').isEmpty())
            return {200, "<QRZDatabase><Session><Key>k1</Key></Session></QRZDatabase>"};
        const QByteArray call = r.Query("callsign", ';').toUtf8();
        lookups << QString::fromUtf8(call);
        times << clock.elapsed();
        if (call == "NOBODY")
            return {200, "<QRZDatabase><Session><Key>k1</Key><Error>Not found: NOBODY</Error></Session></QRZDatabase>"};
        return {200, "<QRZDatabase><Callsign><call>" + call + "</call><fname>Fn" + call +
                         "</fname><name>Ln</name><addr2>City" + call +
                         "</addr2><state>ME</state><country>USA</country><grid>FN54ab</grid></Callsign>"
                         "<Session><Key>k1</Key></Session></QRZDatabase>"};
    }
};

// A progress that reports Cancel once the online queue has counted cancelAt calls; the walks go on.
class TQueueCancel : public IProgress {
public:
    explicit TQueueCancel(int cancelAt) : cancelAt_(cancelAt) {}
    void Start(const QString& message, int, bool) override { queue_ = message.contains("QRZ online"); }
    void StepIt() override { ++steps_; }
    bool Cancelled() const override { return queue_ && cancelAt_ >= 0 && steps_ >= cancelAt_; }
    void Close() override {}

private:
    int cancelAt_, steps_ = 0;
    bool queue_ = false;
};

class TQueueCancelFactory : public IProgressFactory {
public:
    int cancelAt = -1;
    std::unique_ptr<IProgress> Create() override { return std::make_unique<TQueueCancel>(cancelAt); }
};

class OnlineAddresses : public LogbookFixture {
protected:
    void SetUp() override
    {
        LogbookFixture::SetUp();
        ASSERT_TRUE(server.Listening());
        service.clock.start();
        TIniFile(SettingsFileName()).WriteString("Qrz", "Host", server.BaseUrl());
        lookup = std::make_unique<TAddressLookup>();
        ASSERT_TRUE(lookup->Fcc().Create());
        ASSERT_TRUE(lookup->Fcc().Load(TestHome::Fixture("logbook/exchange/samples/EN.dat")).Ok);
        qrz = std::make_unique<TQrz>();
        lookup->SetOnline(qrz.get());
        lookup->SourceBox()->setCurrentIndex(TAddressSearch::srcQrzOnline);
        lookup->FccFirstBox()->setChecked(true);
        ASSERT_TRUE(lookup->SaveSettings());
        Make();
        NewLog("ONLINE");
        TLogServices services = logbook->CurrentFrame().Services();
        services.Progress = &progress;
        logbook->CurrentFrame().SetServices(services);
        tools = &InstallLogUtilities(*logbook);
        tools->SetAddressLookup(lookup.get());
        tools->SetRequestGap(kTestGapMs);
        script.Clear();
    }
    void TearDown() override
    {
        LogbookFixture::TearDown();
        qrz.reset();
        lookup.reset();
    }
    void LogIn()
    {
        qrz->UserEdit()->setText("k1me");
        qrz->PasswordEdit()->setText("pw");
        ASSERT_TRUE(qrz->SaveSettings());
        ASSERT_TRUE(WaitFor([&] { return !qrz->Client().SessionKey().isEmpty(); }));
    }
    void Add(const QStringList& calls)
    {
        for (const QString& call : calls)
            ASSERT_TRUE(logbook->AddQsoRecord(MakeQso(call, QDate(2024, 5, 1))));
    }
    TTable& Log() { return logbook->CurrentFrame().Log(); }
    QStringList Column(const char* field) { return Log().FieldTexts(field); }
    // Runs the update and waits until the answers are written.
    void Update()
    {
        ASSERT_TRUE(tools->UpdateFromAddressDatabase());
        ASSERT_TRUE(WaitFor([&] { return !tools->OnlineLookupRunning(); }, 20000));
    }

    TCallbookService service;
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& r) { return service.Answer(r); }};
    std::unique_ptr<TAddressLookup> lookup;
    std::unique_ptr<TQrz> qrz;
    TQueueCancelFactory progress;
    TLogUtilities* tools = nullptr;
};

}  // namespace

TEST_F(OnlineAddresses, TheOwnDatabaseFirstThenOneRequestPerCallWithAGapBetween)
{
    LogIn();
    Add({"K1ABC", "W1AW", "N1XX", "W1AW/P", "NOBODY", "W1AW"});
    ASSERT_TRUE(tools->UpdateFromAddressDatabase());
    // The walk has written what the own database knows; the rest waits for its answers.
    EXPECT_EQ(Column("Name"), (QStringList{"John", "", "", "", "", ""}));
    EXPECT_TRUE(tools->OnlineLookupRunning());
    ASSERT_TRUE(WaitFor([&] { return !tools->OnlineLookupRunning(); }, 20000));

    EXPECT_EQ(Column("Name"), (QStringList{"John", "FnW1AW", "FnN1XX", "FnW1AW", "", "FnW1AW"}));
    EXPECT_EQ(Column("Qth"), (QStringList{"Hartford", "CityW1AW", "CityN1XX", "CityW1AW", "", "CityW1AW"}));
    EXPECT_EQ(Column("Grid"), (QStringList{"", "FN54AB", "FN54AB", "FN54AB", "", "FN54AB"}));
    // Maine's zones come with the state.
    EXPECT_EQ(Column("CQ_Zone"), (QStringList{"5", "5", "5", "5", "", "5"}));
    EXPECT_EQ(Column("ITU_Zone"), (QStringList{"8", "8", "8", "8", "", "8"}));
    // One request per station: the own database's call and the portable form of a call already answered
    // cost none.
    EXPECT_EQ(service.lookups, (QStringList{"W1AW", "N1XX", "NOBODY"}));
    for (qsizetype k = 1; k < service.times.size(); ++k)
        EXPECT_GE(service.times[k] - service.times[k - 1], kTestGapMs * 4 / 5) << k;
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(OnlineAddresses, ACancelWritesTheAnswersThatCameAndNothingElse)
{
    LogIn();
    Add({"W1AA", "W1BB", "W1CC", "W1DD"});
    const LogRows before(logbook->CurrentFrame());
    progress.cancelAt = 2;
    Update();
    EXPECT_EQ(service.lookups, (QStringList{"W1AA", "W1BB"})) << "nothing is asked after the Cancel";
    EXPECT_EQ(Column("Name"), (QStringList{"FnW1AA", "FnW1BB", "", ""}));
    const LogRows after(logbook->CurrentFrame());
    EXPECT_EQ(after.rows[2], before.rows[2]);
    EXPECT_EQ(after.rows[3], before.rows[3]);
}

TEST_F(OnlineAddresses, AnswersGoOnlyIntoTheRecordsStillHoldingTheirCall)
{
    LogIn();
    Add({"W1AA", "W1BB", "W1CC"});
    ASSERT_TRUE(tools->UpdateFromAddressDatabase());
    // While the answers are on their way, one record gets another call and one is deleted.
    {
        THandlersOff off(logbook->CurrentFrame());
        Log().SetRecNo(2);
        Log().Edit();
        Log().FieldByName("Call").SetAsString("W1ZZ");
        Log().Post();
        Log().SetRecNo(3);
        Log().Delete();
    }
    ASSERT_TRUE(WaitFor([&] { return !tools->OnlineLookupRunning(); }, 20000));
    EXPECT_EQ(Column("Call"), (QStringList{"W1AA", "W1ZZ"}));
    EXPECT_EQ(Column("Name"), (QStringList{"FnW1AA", ""}));
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(OnlineAddresses, WithoutASessionTheOwnDatabaseAloneIsWrittenAndTheUserTold)
{
    Add({"K1ABC", "W1AA"});
    Update();
    EXPECT_EQ(script.LastText(), "Connection to QRZ database not available");
    EXPECT_EQ(Column("Name"), (QStringList{"John", ""}));
    EXPECT_TRUE(service.lookups.isEmpty());
}

TEST_F(OnlineAddresses, ThePinListsAskNoOne)
{
    LogIn();
    Add({"K1ABC", "W1AA"});
    ASSERT_TRUE(tools->BuildPinLists());
    QFile pins(TLogUtilities::PinFileName(Log(), ".wkd"));
    ASSERT_TRUE(pins.open(QIODevice::ReadOnly));
    EXPECT_EQ(pins.readAll().count('\n'), 4);
    EXPECT_TRUE(service.lookups.isEmpty()) << "an online answer has no position to give";
}

TEST_F(OnlineAddresses, TheNetListFillsItsRowsAsTheAnswersCome)
{
    LogIn();
    TNetlist net;
    TNetlist::TLinks links;
    links.Logbook = logbook.get();
    links.Address = lookup.get();
    links.Progress = &progress;
    links.RequestGapMs = kTestGapMs;
    net.SetLinks(links);
    script.Input(QStringLiteral("k1abc"));
    script.Input(QStringLiteral("w1aa"));
    script.Input(QString());
    net.AddEntry();
    // A station added by hand gets its answer when it comes.
    EXPECT_EQ(net.Cell(1, TNetlist::cQth), "Hartford");
    ASSERT_TRUE(WaitFor([&] { return net.Cell(2, TNetlist::cQth) == "CityW1AA"; }));
    EXPECT_EQ(net.Cell(2, TNetlist::cName), "FnW1AA");

    // A rescan: the own database and what QRZ online holds at once, the two new calls by request.
    net.Grid()->item(2, TNetlist::cCall)->setText("W1CC");
    net.Grid()->item(3, TNetlist::cCall)->setText("W1DD");
    for (int row = 1; row <= 2; ++row)
        net.Grid()->item(row - 1, TNetlist::cQth)->setText(QString());
    service.lookups.clear();
    script.Clear();
    EXPECT_EQ(net.RescanEntries(), 4);
    EXPECT_EQ(net.Cell(1, TNetlist::cQth), "Hartford");
    EXPECT_EQ(net.Cell(2, TNetlist::cQth), "CityW1AA");
    EXPECT_EQ(net.Cell(3, TNetlist::cQth), "");
    EXPECT_EQ(script.Count(), 0) << "finished only when the answers are in";
    ASSERT_TRUE(WaitFor([&] { return !net.OnlineLookupRunning(); }, 20000));
    EXPECT_EQ(service.lookups, (QStringList{"W1CC", "W1DD"}));
    EXPECT_EQ(net.Cell(3, TNetlist::cQth), "CityW1CC");
    EXPECT_EQ(net.Cell(4, TNetlist::cName), "FnW1DD");
    EXPECT_EQ(net.Cell(4, TNetlist::cState), "ME");
    EXPECT_EQ(script.Texts(), std::vector<QString>{"Finished updating net list"});
}

}  // namespace vexta::test
