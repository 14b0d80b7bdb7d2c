/*
 * Tests a dxpedition entry window against a real logbook, using recording doubles for the CW keyer
 * and the voice keyer and an address lookup that knows one call. SetUp hands the window its links.
 * Each test then tunes the window as the radio would through UpdateFromRadio, types a call and
 * presses Enter. It checks the record that was logged, what the keyers were asked to send, and the
 * last message left in the fixture's script. Enter returns true only when a QSO was written, and
 * nothing goes out by CW unless the save succeeded.
 */
#include "tests/logbook/LogbookFixture.h"

#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/KeyingLinks.h"
#include "logbook/Dxpedition.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/QsoEntry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <sqlite3.h>

namespace vexta::test {
namespace {

// The keyer as the entry sees it: what it was asked to send, in order.
class TRecordingKeyer : public IKeyerLink {
public:
    // Each text is appended as given, so a test can compare the whole ordered list of what was
    // keyed.
    void SendCw(QObject*, const QString& text) override { sent << text; }
    // Only counts the calls and always reports false, so tests can check that an abort reached the
    // CW keyer.
    bool AbortCw(bool) override
    {
        ++aborts;
        return false;
    }
    void SetPttFlag(int, bool) override {}
    // A stored message is recorded as "#n call", so SendCwMessage(2, "DL1AA") appears as "#2
    // DL1AA" in the same list as plain sends.
    void SendCwMessage(int n, const QString& call) override { sent << QString("#%1 %2").arg(n).arg(call); }
    int CwSpeed() override { return 28; }
    int GetRepeatDelay() override { return 0; }
    bool IsSending() override { return false; }
    void StepSpeed(int) override {}
    void StepRepeatDelay(int) override {}
    QStringList sent;
    int aborts = 0;
};

// Records the file names it was asked to play or record, and counts stops, so tests can see which
// voice message was chosen and whether an abort reached it.
class TRecordingVoice : public IVoiceKeyerLink {
public:
    void PlayMessage(const QString& fileName) override { played << fileName; }
    void RecordMessage(const QString& fileName) override { recorded << fileName; }
    void StopMessage() override { ++stops; }
    bool IsPlaying() override { return false; }
    QStringList played, recorded;
    int stops = 0;
};

// Answers only for W1AW. Any other call returns false and leaves the address untouched, so only
// that QSO can pick up lookup fields.
class TOneAddress : public IAddressLookup {
public:
    bool LookupAddress(const QString& call, Address& address) override
    {
        if (call != "W1AW")
            return false;
        address.FirstName = "Hiram";
        address.City = "Newington";
        address.State = "CT";
        address.Grid = "FN31pr";
        return true;
    }
};

class DxpeditionTest : public LogbookFixture {
protected:
    // Make must run before the links are filled, because links.Logbook takes logbook.get(). The
    // Power callback's "100" is what ends up in each record's Power field.
    void SetUp() override
    {
        LogbookFixture::SetUp();
        Make();
        window = std::make_unique<TDxpedition>();
        TDxpedition::TLinks links;
        links.Logbook = logbook.get();
        links.Keyer = &keyer;
        links.Voice = &voice;
        links.Address = &address;
        links.Power = [] { return QString("100"); };
        window->SetLinks(links);
    }
    void TearDown() override
    {
        // The window holds raw pointers to the logbook and the doubles, so it is destroyed before
        // the fixture tears the logbook down.
        window.reset();
        LogbookFixture::TearDown();
    }
    void Tune(const QString& freq, const QString& mode, int band) { window->UpdateFromRadio(freq, mode, band); }
    // The result is EnterBtnClick's own, and it is true only when the QSO was logged.
    bool Enter(const QString& call)
    {
        window->CallEdit()->setText(call);
        return window->EnterBtnClick();
    }
    // This is the current frame's table. Tests call Last() before Field when they need the newest
    // record.
    TTable& Log() { return logbook->CurrentFrame().Log(); }
    QString Field(const char* name) { return Log().FieldByName(name).AsString(); }

    TRecordingKeyer keyer;
    TRecordingVoice voice;
    TOneAddress address;
    std::unique_ptr<TDxpedition> window;
};

// Each case leaves one check failing. The checks run in the order call, band, mode, open log, and
// since no log is opened the last case reaches "No log open".
TEST_F(DxpeditionTest, EnterChecksBeforeAnythingGoesOut)
{
    struct Case {
        const char* call;
        const char* band;  // the radio's band text, empty: none
        const char* mode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"", "20", "CW", "No callsign entered"},
        {"K1ABC", "", "CW", "No band selected"},
        {"K1ABC", "20", "", "No mode selected"},
        {"K1ABC", "20", "CW", "No log open"},
    };
    for (const Case& c : cases) {
        script.Clear();
        // findText("") finds no entry and returns -1, so an empty band or mode text clears the
        // choice.
        window->BandList()->setCurrentIndex(window->BandList()->findText(c.band));
        window->ModeList()->setCurrentIndex(window->ModeList()->findText(c.mode));
        EXPECT_FALSE(Enter(c.call));
        EXPECT_EQ(script.LastText(), c.message);
    }
    // No check failed silently into sending: nothing was keyed, and the call from the last case
    // stays in the edit.
    EXPECT_TRUE(keyer.sent.isEmpty());
    EXPECT_EQ(window->CallEdit()->text(), "K1ABC");
}

TEST_F(DxpeditionTest, QsosTakeTheRadiosBandModeReportsAndNotes)
{
    NewLog("DXP");
    bus.codes.clear();
    // The radio leads by default, so tuning sets both the band and the mode lists.
    Tune("14025.0", "CW", bc20m);
    window->OperationNotes()->setText("IOTA EU-001");
    ASSERT_TRUE(Enter("K1ABC"));
    EXPECT_EQ(keyer.sent, QStringList{"5NN"});
    EXPECT_EQ(Log().RecordCount(), 1);
    EXPECT_EQ(Field("Call"), "K1ABC");
    EXPECT_EQ(Field("Mode"), "CW");
    EXPECT_EQ(Field("Sent"), "599");
    EXPECT_EQ(Field("Rcvd"), "599");
    EXPECT_EQ(Field("Power"), "100");
    // 14025.0 kHz is stored as 140250 tenths of kHz with its sign negated, giving -140250.
    EXPECT_EQ(Log().FieldByName("Freq").Value().toInt(), -140250);  // tenths of kHz
    EXPECT_EQ(Field("Notes"), "IOTA EU-001\n");  // one line
    EXPECT_TRUE(window->CallEdit()->text().isEmpty());
    EXPECT_EQ(std::count(bus.codes.begin(), bus.codes.end(), cmd::DxpeditionQsoLogged), 1);

    // On phone: "59" both ways and nothing by CW, Space included.
    Tune("14250.0", "USB", bc20m);
    // The radio's USB is shown as SSB in the mode list.
    EXPECT_EQ(window->ModeList()->currentText(), "SSB");
    window->CallEdit()->setText("G3ABC");
    // On phone, Space in the call edit keys nothing, so keyer.sent still holds only the first
    // QSO's "5NN".
    QTest::keyClick(window->CallEdit(), Qt::Key_Space);
    window->QsoNotes()->setText("good signal");
    ASSERT_TRUE(window->EnterBtnClick());
    EXPECT_EQ(keyer.sent, QStringList{"5NN"});
    Log().Last();
    EXPECT_EQ(Field("Sent"), "59");
    EXPECT_EQ(Field("Rcvd"), "59");
    // The operation notes come first and the QSO notes follow, each ending in a newline. The QSO
    // notes are then cleared, while the operation notes stay for the next QSO.
    EXPECT_EQ(Field("Notes"), "IOTA EU-001\ngood signal\n");
    EXPECT_TRUE(window->QsoNotes()->text().isEmpty());
    EXPECT_EQ(window->OperationNotes()->text(), "IOTA EU-001");

    // Space on CW sends the call and the exchange, and puts no space in the call.
    Tune("7010.0", "CW", bc40m);
    // The exchange is sent after the call with one space between them, which gives "JA1AAA 5NN
    // 14".
    window->ExchangeEdit()->setText("5NN 14");
    window->CallEdit()->setText("JA1AAA");
    QTest::keyClick(window->CallEdit(), Qt::Key_Space);
    EXPECT_EQ(keyer.sent.last(), "JA1AAA 5NN 14");
    EXPECT_EQ(window->CallEdit()->text(), "JA1AAA");

    // A band the list does not hold leaves none chosen.
    Tune("10368100.0", "CW", bc10G);
    // The 10 GHz band has no entry in the list, so the index becomes -1 and Enter fails for want
    // of a band.
    EXPECT_EQ(window->BandList()->currentIndex(), -1);
    EXPECT_FALSE(window->EnterBtnClick());
    EXPECT_EQ(script.LastText(), "No band selected");
}

TEST_F(DxpeditionTest, TheWindowsKeysWorkFromEveryEdit)
{
    // Window shortcuts only fire in an active window, so the test waits until it is active.
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Ctrl+C is the call's key, not the edit's copy.
    for (QLineEdit* edit : {window->QsoNotes(), window->FreqEdit(), window->TuEdit()}) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(window->CallEdit()->hasFocus()) << edit->objectName().toStdString();
    }
}

// While the automatic band and mode box is checked, NextBand and NextMode are ignored. Once it is
// unchecked, the radio no longer moves the lists, and NextMode steps CW to SSB.
TEST_F(DxpeditionTest, ManualBandsUserBandsAndLookup)
{
    NewLog("DXP");
    Tune("14025.0", "CW", bc20m);
    // While the radio leads, the keys change nothing.
    window->NextBand();
    window->NextMode();
    EXPECT_EQ(window->BandList()->currentText(), "20");
    EXPECT_EQ(window->ModeList()->currentText(), "CW");
    window->AutoBandMode()->setChecked(false);
    Tune("7010.0", "SSB", bc40m);
    EXPECT_EQ(window->BandList()->currentText(), "20");
    window->NextMode();
    EXPECT_EQ(window->ModeList()->currentText(), "SSB");
    window->BandList()->setCurrentText("USER2");
    ASSERT_TRUE(Enter("VK2XX"));
    // USER2 is stored as the band number of bcUser1 + 1.
    EXPECT_EQ(Log().FieldByName("Band").Value().toInt(), BandCodeToNumber(bcUser1 + 1));

    window->BandList()->setCurrentIndex(window->BandList()->count() - 1);
    // NextBand wraps from the last entry back to index 0.
    window->NextBand();
    EXPECT_EQ(window->BandList()->currentIndex(), 0);

    // With lookup on, W1AW's address fills Name, Qth and State, the grid is stored upper-cased
    // ("FN31pr" becomes "FN31PR"), and the zones are filled too.
    window->AutoLookupAction()->trigger();
    EXPECT_TRUE(window->AutoLookupAction()->isChecked());
    ASSERT_TRUE(Enter("W1AW"));
    Log().Last();
    EXPECT_EQ(Field("Name"), "Hiram");
    EXPECT_EQ(Field("Qth"), "Newington");
    EXPECT_EQ(Field("State"), "CT");
    EXPECT_EQ(Field("Grid"), "FN31PR");
    EXPECT_EQ(Field("CQ_Zone"), "5");
    EXPECT_EQ(Field("ITU_Zone"), "8");
    // The choice is kept for the next start.
    TDxpedition again;
    // A freshly built window reads the lookup choice back, so the setting outlives the window.
    EXPECT_TRUE(again.AutoLookupAction()->isChecked());

    // Messages: voice by number, abort stops both keyers.
    TCommandAction play{cmd::dxpedition::PlayVoiceMessage(3)}, abort{cmd::dxpedition::AbortMessage},
        cw{cmd::dxpedition::SendCwMessage(2)};
    window->CallEdit()->setText("DL1AA");
    window->ExecuteAction(play);
    window->ExecuteAction(abort);
    window->ExecuteAction(cw);
    EXPECT_EQ(voice.played, QStringList{"VoiceMessage_3.wav"});
    EXPECT_EQ(voice.stops, 1);
    EXPECT_EQ(keyer.aborts, 1);
    EXPECT_EQ(keyer.sent.last(), "#2 DL1AA");
}

TEST_F(DxpeditionTest, AFailedSaveKeepsTheCallAndSendsNothing)
{
    const QString path = NewLog("DXP");
    Tune("14025.0", "CW", bc20m);
    // The file refuses every new record from now on, as a full disk does.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // After this trigger, every insert into the data table aborts with a disk-full text, so the
    // logbook's save fails the way it would on a full disk.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON data BEGIN SELECT RAISE(ABORT, 'database or disk "
                           "is full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The failure leaves the call in the edit and keys nothing, which shows the CW goes out only
    // after a successful save. The error text begins with "Error writing qso" and carries the
    // database's message.
    EXPECT_FALSE(Enter("K1ABC"));
    EXPECT_TRUE(script.LastText().startsWith("Error writing qso")) << script.LastText().toStdString();
    EXPECT_TRUE(script.LastText().contains("full")) << script.LastText().toStdString();
    EXPECT_EQ(window->CallEdit()->text(), "K1ABC");
    EXPECT_TRUE(keyer.sent.isEmpty());
    EXPECT_EQ(Log().RecordCount(), 0);

    // A QSO pending in the logbook is left as it is.
    script.Clear();
    // A QSO already being entered in the logbook makes Enter fail without posting or cancelling
    // that pending insert.
    logbook->StartNewQso();
    logbook->EntryPanel()->CallEdit()->setText("N1NEW");
    logbook->Entry().AcceptCall();
    ASSERT_EQ(Log().State(), dsInsert);
    EXPECT_FALSE(window->EnterBtnClick());
    EXPECT_EQ(Log().State(), dsInsert);
    EXPECT_TRUE(keyer.sent.isEmpty());
}

}  // namespace
}  // namespace vexta::test
