// The real contest window offscreen with the plain serial-number module, over a contest log file of
// the test's program folder and the supplied country table, wired to recording doubles of the radio,
// the rotor and the CW keyer.
#pragma once

#include "contest/ContestDefaults.h"
#include "contest/ContestForm.h"
#include "contest/EntryFrame.h"
#include "contest/SerialContestRules.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CountryInfo.h"
#include "core/KeyingLinks.h"
#include "core/Modes.h"
#include "core/StationLinks.h"
#include "core/SuppliedData.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "tests/support/FullDisk.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vexta::test {

// Runs act on the next modal dialog of type T once it is up (the caller then enters its exec).
template <class T>
void OnModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

struct TRecordingKeyer : IKeyerLink {
    QStringList sent;
    bool sending = false;
    void SendCw(QObject*, const QString& text) override { sent << text; }
    bool AbortCw(bool) override { return false; }
    void SetPttFlag(int, bool) override {}
    void SendCwMessage(int, const QString&) override {}
    int CwSpeed() override { return 28; }
    int GetRepeatDelay() override { return 8; }
    bool IsSending() override { return sending; }
    void StepSpeed(int) override {}
    void StepRepeatDelay(int) override {}
};

// The voice keyer and the digital terminal: what they were asked to play, record and transmit.
struct TRecordingVoice : IVoiceKeyerLink {
    QStringList played, recorded;
    bool playing = false;
    void PlayMessage(const QString& fileName) override { played << fileName; }
    void RecordMessage(const QString& fileName) override { recorded << fileName; }
    void StopMessage() override { playing = false; }
    bool IsPlaying() override { return playing; }
};

struct TRecordingDigital : IDigitalTerminalLink {
    QStringList sent;
    bool transmitting = false;
    int buffered = 0;
    void TransmitText(const QString& text) override { sent << text; }
    int TxBufferCount() override { return buffered; }
    bool IsTransmitting() override { return transmitting; }
    void AbortTransmit() override { transmitting = false; }
};

// Two radios as the radio hub answers for them: records per radio, tuning recorded as
// "<radio>:<Hz>", the band routing of TuneBandRadio (the radio already on the band is tuned and
// becomes current).
struct TRadioDouble : IRadioLink {
    QStringList tuned;  // typed frequencies (TuneToText)
    QStringList tunedSpots;
    TRadioData radio1, radio2;
    int current = 1;
    int CurrentRadio() override { return current; }
    void CurrentRadioData(TRadioData& data) override { GetRadioData(current, data); }
    void GetRadioData(int which, TRadioData& data) override
    {
        if (which == 3)
            which = current;
        if (which == 1)
            data = radio1;
        else if (which == 2)
            data = radio2;
    }
    void TuneRadio(const TCallBandMode& request, int which) override
    {
        tunedSpots << QString::number(which == 3 ? current : which) + ":" + request.FreqHz;
    }
    int TuneBandRadio(const TCallBandMode& request, bool autoRoute) override
    {
        if (autoRoute) {
            for (int n : {1, 2}) {
                const TRadioData& r = n == 1 ? radio1 : radio2;
                if (r.Connected && r.Band == request.Band && request.Band != 0) {
                    TuneRadio(request, n);
                    current = n;
                    return n;
                }
            }
        }
        TuneRadio(request, 3);
        return 3;
    }
    bool TuneToText(const QString& text, int) override
    {
        tuned << text;
        return true;
    }
    // A connected radio's record as the hub keeps it.
    static TRadioData Report(int number, const QString& hz, int mode)
    {
        TRadioData data;
        data.RadioNumber = number;
        data.Connected = true;
        data.FreqHz = hz;
        data.FreqKHz = QString::number(hz.toLongLong() / 1000);
        data.DisplayFreq = QString::number(hz.toDouble() / 1000.0, 'f', 1);
        data.Mode = std::uint8_t(mode);
        data.Band = std::uint8_t(KHzToBandCode(hz.toDouble() / 1000.0));
        return data;
    }
};

struct TRotorDouble : IRotorLink {
    QStringList pointed;
    std::vector<int> followed;  // the bands the rotor was told to follow
    void PointRotor(const QString& heading, int band) override { pointed << heading + "@" + QString::number(band); }
    void FollowBand(int band) override { followed.push_back(band); }
};

// What surrounds a contest window: the program folders, the supplied country table and the doubles.
// The own station the window tests work from: DL1ABC in Germany, CQ zone 14, ITU zone 28.
inline TContestDefaults GermanStationDefaults()
{
    TContestDefaults defaults;
    defaults.Call = defaults.Station = "DL1ABC";
    defaults.CqZone = "14";
    defaults.ItuZone = "28";
    defaults.Country = "Fed. Rep. of Germany";
    defaults.State = defaults.Section = "DX";
    return defaults;
}

class TContestStationFixture : public ::testing::Test {
protected:
    ScriptedMessages messages;
    TRecordingKeyer keyer;
    TRecordingVoice voice;
    TRecordingDigital digital;
    TRadioDouble radio;
    TRotorDouble rotor;
    std::unique_ptr<TCountryInfo> countries;
    std::vector<int> panelCodes;

    void SetUp() override
    {
        ASSERT_TRUE(InitDataFolders());
        ASSERT_TRUE(InstallSuppliedFile("CountryList.db"));
        ASSERT_TRUE(InstallSuppliedFile("Section.lst"));
        countries = std::make_unique<TCountryInfo>();
        ASSERT_TRUE(countries->OpenTable("CountryList.db"));
        CountryInfo = countries.get();
    }
    void TearDown() override { CountryInfo = nullptr; }
    virtual TContestLinks Links()
    {
        TContestLinks links;
        links.Radio = &radio;
        links.Rotor = &rotor;
        links.Keyer = &keyer;
        links.Voice = &voice;
        links.Digital = &digital;
        links.ControlPanel = [this](int code) { panelCodes.push_back(code); };
        return links;
    }
};

// A module's own window, freed before its surroundings.
class TModuleWindowFixture : public TContestStationFixture {
protected:
    TContestConfig config;
    std::unique_ptr<TContestForm> form;
    void TearDown() override
    {
        form.reset();
        TContestStationFixture::TearDown();
    }
    // The own station (ownCall in its country; a US or Canadian one in Connecticut), the module's window,
    // active, and a new log of that name.
    void OpenModule(const TContestForm::TRulesCreator& creator, const QString& logName, const QString& ownCall)
    {
        TContestDefaults defaults;
        defaults.Call = defaults.Station = ownCall;
        TCountryData country;
        ASSERT_EQ(CountryInfo->LookupCall(ownCall, country), 1);
        defaults.Country = country.Country;
        defaults.CqZone = country.CqZone;
        defaults.ItuZone = country.ItuZone;
        defaults.State = defaults.Section = country.IsUsaOrCanada ? "CT" : "DX";
        ASSERT_TRUE(defaults.Save());
        ASSERT_TRUE(creator);
        form = std::make_unique<TContestForm>(config, creator, Links());
        // A last log of an earlier test in this program folder stays closed.
        TIniFile(SettingsFileName()).EraseSection(form->Identity().ContestName);
        form->StartModule();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath(logName)))
            << messages.LastText().toStdString();
    }
};

// A QSO typed into an entry line: the call, Space, the exchange boxes from 1, Enter. The log is keyed by
// date, time and call, so each QSO waits for a second of its own.
inline void TypeQso(TEntryFrame& line, const QString& call, const QStringList& boxes)
{
    const QTime start = QTime::currentTime();
    while (start.second() == QTime::currentTime().second())
        QTest::qWait(20);
    line.CallBox()->setFocus();
    QTest::keyClicks(line.CallBox(), call);
    QTest::keyClick(line.CallBox(), Qt::Key_Space);
    for (int n = 0; n < boxes.size(); ++n)
        line.ExchangeBox(n + 1)->setText(boxes[n]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

class TContestWindowFixture : public TContestStationFixture {
protected:
    TContestConfig config;
    std::unique_ptr<TContestForm> form;

    void SetUp() override
    {
        TContestStationFixture::SetUp();
        Open();
    }
    void TearDown() override
    {
        fullDisk_.reset();
        form.reset();
        TContestStationFixture::TearDown();
    }
    static QString LogPath() { return QDir(Folders.ContestLogsDir).filePath("CQWPX_CW_2024_C8.db"); }

    // The window of the plain module with its log; a second call reopens it as a new window.
    void Open(bool create = true)
    {
        form.reset();
        form = std::make_unique<TContestForm>(
            config,
            [](TContestForm& f) -> std::unique_ptr<IContestRules> {
                return std::make_unique<TSerialContestRules>(f, "CQ WPX");
            },
            Links());
        form->StartModule();
        if (create && !form->IsLogOpen()) {
            ASSERT_TRUE(form->NewContestLog(LogPath())) << messages.LastText().toStdString();
        }
        TContestMessages& m = form->Messages();
        m.SetMessage(1, "CQ TEST DL1XX");
        m.SetMessage(2, "@ 5NN #");
        m.SetMessage(3, "TU DL1XX");
        m.SetMessage(4, "DL1XX");
        m.SetRole(TContestMessages::rlCq, 1);
        m.SetRole(TContestMessages::rlExchange, 2);
        m.SetRole(TContestMessages::rlTu, 3);
        m.SetRole(TContestMessages::rlCall, 4);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        SelectBand("20");
        Line().CallBox()->setFocus();
    }
    TEntryFrame& Line() { return *form->ActiveEntry(); }
    void SelectBand(const QString& band)
    {
        Line().BandBox()->setCurrentIndex(Line().BandBox()->findText(band));
    }
    QWidget* Focus() { return QApplication::focusWidget(); }
    void Type(const QString& text) { QTest::keyClicks(Focus(), text); }
    void Key(Qt::Key key) { QTest::keyClick(Focus(), key); }
    // One whole QSO in manual operation: call, Space to the reports, two Spaces to the number, Enter.
    void LogQso(const QString& call, const QString& number)
    {
        Line().CallBox()->setFocus();
        Type(call);
        for (int i = 0; i < 3; ++i)
            Type(" ");
        Type(number);
        Key(Qt::Key_Return);
    }
    TContestData Row(int recNo)
    {
        TContestData d;
        form->LogFrame().ReadContestRecord(recNo, d);
        return d;
    }
    // The disk under the log is full from now on (until LetWritesThrough): every write of a QSO fails.
    void FailWrites() { fullDisk_ = std::make_unique<TFullDisk>(); }
    void LetWritesThrough() { fullDisk_.reset(); }
    // The QSO of a network position, written straight into the log.
    void Insert(const QString& call, const QTime& time, const QString& mult = "DL")
    {
        TContestData d;
        d.Date = QDate::currentDate().addDays(-1);
        d.Time = time;
        d.Call = call;
        d.Band = bc20m;
        d.Mode = mdCW;
        d.Sent = d.Rcvd = "599";
        d.Points = 1;
        d.Field1 = "7";
        d.Multiplier1 = mult;
        d.Sync = "2-" + call;
        ASSERT_TRUE(form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, d))
            << form->LogFrame().LastError().toStdString();
    }

private:
    std::unique_ptr<TFullDisk> fullDisk_;
};

}  // namespace vexta::test
