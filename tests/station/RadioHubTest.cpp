// The radio hub: the fan-out of reports to the windows that follow the radios, selection, tuning by
// request and by typed text, and the band-data and SO2R outputs on a recorded printer port.
#include "core/CommandCodes.h"
#include "core/ContestLinks.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "station/ParallelPort.h"
#include "station/RadioHub.h"
#include "station/RadioLink.h"
#include "tests/station/PtySimulator.h"
#include "tests/station/StationTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>

namespace vexta {
namespace {

using namespace test;

// One double for every follower slot: it records each call.
struct TFollower : IBusWindow,
                   IRadioDisplayFollower,
                   IBandMapRadioFollower,
                   IContestLink,
                   IRotorLink,
                   IDxpeditionRadioFollower,
                   IRadioModeFollower {
    // Every follower shares one log, so a test can check both which windows were called and in
    // what order.
    TFollower(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    bool ExecuteAction(TCommandAction&) override { return false; }
    void ShowRadio(const QString& f, const QString& m) override { Log("ShowRadio " + f + " " + m); }
    void SetRadioFrequency(const TRadioData& d) override { Log("SetRadioFrequency " + d.DisplayFreq); }
    void UpdateFromRadio(int n) override { Log("UpdateFromRadio " + QString::number(n)); }
    void ForwardSpot(const TCallBandMode&, const QString&) override {}
    void ForwardDigitalText(const QString&) override {}
    std::uint8_t GetContestMode() override { return 0; }
    void ShowPowerSwr(const QString&, const QString&) override {}
    void ShowPowerBar(int, int) override {}
    void ShowRotorHeading(const QString&) override {}
    void ShowBeamHeading(const QString&) override {}
    void PointRotor(const QString&, int) override {}
    void FollowBand(int band) override { Log("FollowBand " + QString::number(band)); }
    void UpdateFromRadio(const QString& f, const QString& m, int band) override
    {
        Log("Dxpedition " + f + " " + m + " " + QString::number(band));
    }
    void FollowMode(int mode) override { Log("FollowMode " + QString::number(mode)); }
    // Entries read "name: text", for example "Contest: UpdateFromRadio 2".
    void Log(const QString& text) { log_ << name_ + ": " + text; }
    QString name_;
    QStringList& log_;
};

// A printer port whose register writes are recorded.
struct TRecordedPort : IParallelDevice {
    explicit TRecordedPort(QStringList& log, QString path) : log_(log), path_(std::move(path)) {}
    bool WriteData(std::uint8_t v) override { return Log("data", v); }
    bool ReadControl(std::uint8_t& v) override
    {
        // The control register always reads back as 0x04 (bit 2 set), so tests can check that
        // later writes keep that bit.
        v = 0x04;
        return Log("read control", v);
    }
    bool WriteControl(std::uint8_t v) override { return Log("control", v); }
    // Status reads succeed without being logged, so they never show up in expected logs.
    bool ReadStatus(std::uint8_t& v) override
    {
        v = 0;
        return true;
    }
    bool Log(const char* what, std::uint8_t v)
    {
        // Entries read path, action and a two-digit hex value, for example "/dev/parport0 data
        // 41".
        log_ << path_ + " " + what + " " + QString::asprintf("%02X", v);
        return true;
    }
    QStringList& log_;
    QString path_;
};

// Builds a connected reading. The kHz figure is integer division of the Hz string, so "14195000"
// gives FreqKHz "14195" and DisplayFreq "14195.0". The default mode 6 shows as "USB" in the
// expected logs.
TRadioData Reading(int n, const char* hz, int band, int mode = 6)
{
    TRadioData d;
    d.RadioNumber = n;
    d.FreqHz = hz;
    d.FreqKHz = QString::number(QString(hz).toLongLong() / 1000);
    d.DisplayFreq = QString::number(QString(hz).toLongLong() / 1000) + ".0";
    d.Band = std::uint8_t(band);
    d.Mode = std::uint8_t(mode);
    d.Connected = true;
    return d;
}

struct RadioHubTest : ::testing::Test {
    void SetUp() override
    {
        // SelectRadio only takes effect while AppRunning is set, as the selection test shows.
        AppRunning = true;
        // Each window gets a creator that builds a TFollower named after it, and is created at
        // once so the hub finds every follower slot filled.
        for (TWindowId id : {TWindowId::Logbook2, TWindowId::GenBandMap, TWindowId::Contest, TWindowId::RotorControl,
                             TWindowId::Dxpedition, TWindowId::MessageBtns, TWindowId::MRTTY}) {
            windows.SetCreator(id, [this, id] { return std::make_unique<TFollower>(WindowName(id), log); });
            windows.Create(id);
        }
        // Printer ports are replaced by recorded ones, so band-data and SO2R writes end up in
        // ports rather than on real hardware.
        SetParallelOpener([this](const QString& path, QString*) { return std::make_unique<TRecordedPort>(ports, path); });
        // Command codes the hub announces are collected in sent.
        hub.SetSender([this](int code) { sent.push_back(code); });
    }
    void TearDown() override
    {
        // The opener and the globals are reset so the next test starts from defaults.
        SetParallelOpener({});
        AppRunning = false;
        DigitalMode = 0;
    }
    // In the recorded log, port n appears as /dev/parport(n-1), so RadioOptions(1, 2) puts band
    // data on /dev/parport0 and SO2R on /dev/parport1.
    void RadioOptions(int bandPort, int so2rPort)
    {
        TIniFile ini(SettingsFileName());
        ini.WriteInteger("RadioOptions", "BandPort", bandPort);
        ini.WriteInteger("RadioOptions", "SO2RPort", so2rPort);
    }

    QStringList log, ports;
    std::vector<int> sent;
    TWindowRegistry windows;
    // The hub is declared after windows, so it is built after the registry it holds and destroyed
    // before it.
    TRadioHub hub{windows};
};

TEST_F(RadioHubTest, AReportReachesEveryFollowerAndTheCurrentRadiosOwnOnlyForIt)
{
    hub.SelectRadio(1);
    // Clearing the log drops whatever the selection itself produced, so only the reports' output
    // is compared.
    log.clear();
    DigitalMode = 3;
    // Radio 2 is not current, so only the band map, contest and MRTTY windows hear about it.
    hub.RadioDataChanged(Reading(2, "21025000", 10, 1));
    EXPECT_EQ(log, QStringList({"GenBandMap: SetRadioFrequency 21025.0", "Contest: UpdateFromRadio 2",
                                "MRTTY: ShowRadio 21025.0 CW"}));
    log.clear();
    hub.RadioDataChanged(Reading(1, "14195000", 8));
    EXPECT_EQ(log, QStringList({"GenBandMap: SetRadioFrequency 14195.0", "Contest: UpdateFromRadio 1",
                                "MRTTY: ShowRadio 14195.0 USB", "Logbook2: ShowRadio 14195.0 USB",
                                "Dxpedition: Dxpedition 14195.0 USB 8", "RotorControl: FollowBand 8",
                                "MessageBtns: FollowMode 6"}));
    // The current radio's display is green; the other radio's stays grey (192, 192, 192).
    EXPECT_EQ(hub.Panel(1).FreqColor, QColor(Qt::green));
    EXPECT_EQ(hub.Panel(2).FreqColor, QColor(192, 192, 192));

    // A silent current radio only clears the logbook's display; the others keep what they had.
    log.clear();
    TRadioData silent;
    silent.RadioNumber = 1;
    hub.RadioDataChanged(silent);
    // Frequency and mode are both empty, which is why the entry ends in two spaces.
    EXPECT_EQ(log, QStringList({"Logbook2: ShowRadio  "}));
    EXPECT_EQ(hub.Panel(1).FreqColor, QColor(Qt::red));
    EXPECT_TRUE(hub.Panel(1).FreqText.isEmpty());
    TRadioData copy;
    // The current radio's copy reads as disconnected with FreqHz "0", not as an empty string.
    hub.CurrentRadioData(copy);
    EXPECT_FALSE(copy.Connected);
    EXPECT_EQ(copy.FreqHz, "0");

    // Outside every band the current radio's display turns yellow.
    hub.RadioDataChanged(Reading(1, "4410000", 36));
    EXPECT_EQ(hub.Panel(1).FreqColor, QColor(Qt::yellow));
    // Reports of another radio number are ignored.
    log.clear();
    // Only radio numbers 1 and 2 are handled, so this report leaves the log untouched.
    hub.RadioDataChanged(Reading(3, "7000000", 6));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(RadioHubTest, SelectingARadioAnnouncesItOnlyWhileTheProgramRuns)
{
    // Before the program runs, a selection is neither taken nor announced.
    AppRunning = false;
    hub.SelectRadio(2);
    EXPECT_EQ(hub.CurrentRadio(), 0);
    EXPECT_TRUE(sent.empty());
    AppRunning = true;
    // The reading arrives before the selection, so the logbook and rotor can follow radio 2 the
    // moment it is chosen.
    hub.RadioDataChanged(Reading(2, "7050000", 6, 5));
    log.clear();
    hub.SelectRadio(2);
    EXPECT_EQ(hub.CurrentRadio(), 2);
    EXPECT_EQ(sent, std::vector<int>{cmd::Radio2Current});
    EXPECT_EQ(log, QStringList({"Logbook2: ShowRadio 7050.0 LSB", "RotorControl: FollowBand 6"}));
    // Toggling from radio 2 goes to radio 1 and announces it.
    hub.ToggleRadio();
    EXPECT_EQ(hub.CurrentRadio(), 1);
    EXPECT_EQ(sent.back(), cmd::Radio1Current);
}

TEST_F(RadioHubTest, TypedFrequenciesInKHz)
{
    const struct {
        const char* text;
        const char* hz;
    } cases[] = {
        {"7050", "7050000"},         {"14195.5", "14195500"}, {"14.195", "14195"},
        {"14195.1234", "14195123"},  // four decimals: the typed frequency, not ten times it
        {"14195,5", ""},             {"14.195.5", ""},        {"705", ""},
        {"-7050", ""},               {"7050a", ""},
    };
    // Streaming the input text names the failing case. "14.195" is read as kHz, giving 14195 Hz,
    // while a comma, a second dot, too few digits, a sign or a letter all give an empty result.
    for (const auto& c : cases)
        EXPECT_EQ(TRadioHub::TypedKHzToHz(c.text), c.hz) << c.text;
}

TEST_F(RadioHubTest, TuningReachesTheRadioOnItsPortWithSsbResolvedByBand)
{
    // Each simulated radio is plugged into the COM port with its own number.
    TPtySimulator radio1, radio2;
    radio1.PlugInto(1);
    radio2.PlugInto(2);
    ConfigureRadio(1, 2, 1);
    ConfigureRadio(2, 2, 2);
    TRadioLink link1(1), link2(2);
    // Manual ticks keep timer polls off the wire, so only the tuning bytes arrive.
    link1.SetManualTicks(true);
    link2.SetManualTicks(true);
    link1.OpenRadio();
    link2.OpenRadio();
    hub.SetLink(1, &link1);
    hub.SetLink(2, &link2);

    EXPECT_FALSE(hub.TuneToText("7050", 2));  // no radio current
    hub.SelectRadio(1);
    EXPECT_TRUE(hub.TuneToText("7050", 2));
    // The rejected text sends nothing, so the 18 bytes awaited are exactly "MD1;" (4) plus
    // "FA00007050000;" (14).
    EXPECT_FALSE(hub.TuneToText("14195,5", 2));
    ASSERT_TRUE(radio1.WaitForBytes(18));
    EXPECT_EQ(radio1.Received(), "MD1;FA00007050000;");  // SSB on 40 m is LSB

    // Auto routing finds the radio already on the band; both on it: radio 1 first.
    hub.RadioDataChanged(Reading(1, "14020000", 8, 1));
    hub.RadioDataChanged(Reading(2, "14250000", 8, 6));
    TCallBandMode spot;
    spot.FreqHz = "14025000";
    spot.Band = 8;
    spot.Mode = 2;
    radio1.ClearReceived();
    EXPECT_EQ(hub.TuneBandRadio(spot, true), 1);
    ASSERT_TRUE(radio1.WaitForBytes(18));
    EXPECT_EQ(radio1.Received(), "MD2;FA00014025000;");
    // Radio 1 moves to band 10, which leaves radio 2 as the only radio on band 8; tuning there
    // also makes it current.
    hub.RadioDataChanged(Reading(1, "21020000", 10, 1));
    EXPECT_EQ(hub.TuneBandRadio(spot, true), 2);
    EXPECT_EQ(hub.CurrentRadio(), 2);
    ASSERT_TRUE(radio2.WaitForBytes(18));

    // Flipping with a silent radio does nothing; with two readings each takes the other's.
    radio1.ClearReceived();
    radio2.ClearReceived();
    TRadioData silent;
    silent.RadioNumber = 2;
    hub.RadioDataChanged(silent);
    hub.FlipRadios();
    hub.RestoreFrequency();  // radio 2 has no previous frequency it could go back to
    // Waiting gives any stray bytes time to reach the simulators before both are checked as empty.
    Settle(100);
    EXPECT_TRUE(radio1.Received().isEmpty());
    EXPECT_TRUE(radio2.Received().isEmpty());
    // With two readings, the flip sends radio 1 radio 2's 7010000 and radio 2 radio 1's 21020000.
    hub.RadioDataChanged(Reading(2, "7010000", 6, 1));
    hub.FlipRadios();
    ASSERT_TRUE(radio1.WaitForBytes(18));
    ASSERT_TRUE(radio2.WaitForBytes(18));
    EXPECT_EQ(radio1.Received(), "MD3;FA00007010000;");
    EXPECT_EQ(radio2.Received(), "MD3;FA00021020000;");
    // The record takes the other radio's frequency but keeps its own radio number.
    EXPECT_EQ(hub.Record(1).FreqHz, "7010000");
    EXPECT_EQ(hub.Record(1).RadioNumber, 1);
}

TEST_F(RadioHubTest, BandDataForTwoRadiosAndSo2rOnTheirPrinterPorts)
{
    RadioOptions(1, 2);
    hub.RadioDataChanged(Reading(1, "14195000", 8));   // 20 m: index 5 = 0101 -> bits 0 and 6
    hub.RadioDataChanged(Reading(2, "28400000", 12));  // 10 m: index 9 = 1001 -> bits 1 and 4
    hub.RadioDataChanged(Reading(1, "5357000", 5));    // 60 m: index 0
    // The control register is read once, on first use, and each report then writes one data byte.
    EXPECT_EQ(ports, QStringList({"/dev/parport0 read control 04", "/dev/parport0 data 41",
                                  "/dev/parport0 data 53", "/dev/parport0 data 12"}));
    ports.clear();
    // Selecting radio 2 sets 0x02 on top of the 0x04 read back, giving 06; selecting radio 1
    // clears it again, giving 04.
    hub.SelectRadio(2);
    hub.SelectRadio(1);
    // Only LPT2's control register, its other bits kept.
    EXPECT_EQ(ports, QStringList({"/dev/parport1 read control 04", "/dev/parport1 control 06",
                                  "/dev/parport1 control 04"}));
    EXPECT_EQ(TRadioHub::BandDataIndex(13), 10);
    EXPECT_EQ(TRadioHub::BandDataIndex(14), 0);
}

TEST_F(RadioHubTest, AMissingPrinterPortIsReportedOnce)
{
    SetParallelOpener([](const QString&, QString* error) {
        *error = "No such file or directory";
        return std::unique_ptr<IParallelDevice>();
    });
    // Band data goes to LPT2, which is /dev/parport1, and no SO2R port is set.
    RadioOptions(2, 0);
    QStringList messages;
    QObject::connect(&hub, &TRadioHub::Message, [&](const QString& m) { messages << m; });
    hub.RadioDataChanged(Reading(1, "14195000", 8));
    // The same report a second time does not repeat the error message.
    hub.RadioDataChanged(Reading(1, "14195000", 8));
    EXPECT_EQ(messages, QStringList{"Band data: LPT2 (/dev/parport1): No such file or directory"});
}

TEST(ParallelPort, KeyingAndSo2rFromTwoThreadsNeverUndoEachOther)
{
    QStringList log;
    SetParallelOpener([&](const QString& path, QString*) { return std::make_unique<TRecordedPort>(log, path); });
    // Both threads write through the same port object, so each call has to keep the other thread's
    // bits.
    TParallelPort& port = ParallelPort(1);
    // The keyer toggles 0x08 on each pass; the last pass (i = 1999) is odd, so it ends set.
    std::thread keyer([&] {
        for (int i = 0; i < 2000; ++i)
            port.SetControlBits(0x08, (i & 1) ? 0x08 : 0);
    });
    for (int i = 0; i < 2000; ++i)
        port.SetControlBits(0x02, 0x02);
    keyer.join();
    // The key ends up, SO2R stays set, the register's own bit 2 was never lost.
    EXPECT_EQ(port.Control(), 0x0E);
    SetParallelOpener({});
}

}  // namespace
}  // namespace vexta
