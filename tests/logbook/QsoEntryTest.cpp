// The QSO entry driven through the logbook window offscreen: typed calls, frequencies and headings,
// saving, the next QSO's defaults, hand-overs and the ways a save can fail.
#include "tests/logbook/LogbookFixture.h"

#include "core/CallBandMode.h"
#include "core/CommandCodes.h"
#include "logbook/EntryHelpers.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/Logbook2Status.h"
#include "logbook/QsoEntry.h"
#include "platform/Table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sqlite3.h>

namespace vexta::test {
namespace {

using Opt = TLogbook2Pages;

// Radio link that answers from its public fields: every radio number gets the same `data`,
// `current` names the current radio, and each text passed to TuneToText is recorded and reported
// as tuned.
struct TFakeRadio : IRadioLink {
    TRadioData data;
    int current = 1;
    QStringList tuned;
    int CurrentRadio() override { return current; }
    void CurrentRadioData(TRadioData& d) override { d = data; }
    void GetRadioData(int, TRadioData& d) override { d = data; }
    void TuneRadio(const TCallBandMode&, int) override {}
    // Always reports radio 3, whatever band or flag is passed.
    int TuneBandRadio(const TCallBandMode&, bool) override { return 3; }
    bool TuneToText(const QString& text, int) override
    {
        tuned << text;
        return true;
    }
};

// Rotor link that records each PointRotor call as "heading@band" and each FollowBand band in call
// order; the first test expects "270@8" with a 20 m QSO current.
struct TFakeRotor : IRotorLink {
    QStringList pointed;  // "heading@band"
    std::vector<int> followed;
    void PointRotor(const QString& heading, int band) override { pointed << heading + "@" + QString::number(band); }
    void FollowBand(int band) override { followed.push_back(band); }
};

// Tracker link that answers GetStatus from `status` and records each UpdateQso as one colon-joined
// string, so tests can look for exact updates such as "0:UNKNOWN::8:1:B:1" (tracker 0, key
// UNKNOWN, empty key2, band 8, mode 1, letter B, flags 1).
struct TFakeEntryTrackers : IEntryTrackers {
    std::map<std::pair<int, QString>, std::uint8_t> status;  // (tracker, key) -> status
    QStringList updates;  // "tracker:key:key2:band:mode:letter:flags"
    std::uint8_t GetStatus(int tracker, const QString& key, const QString&, int, int, int) override
    {
        const auto it = status.find({tracker, key});
        // Any (tracker, key) pair not set by the test gets status 3; the lime test stores
        // IEntryTrackers::Needed for one pair to change that.
        return it == status.end() ? 3 : it->second;
    }
    void UpdateQso(int tracker, const QString& key, const QString& key2, int band, int mode, QChar letter,
                   int flags) override
    {
        // The two-argument arg call fills %2 and %3 together, so an empty key2 leaves two colons
        // side by side.
        updates << QStringLiteral("%1:%2:%3:%4:%5:%6:%7").arg(tracker).arg(key, key2).arg(band).arg(mode).arg(letter).arg(flags);
    }
    void SetControlsEnabled(int, bool) override {}
    void SelectCountyState(int, const QString&) override {}
    TTable* TrackerTable(int) override { return nullptr; }
};

// Net list link that records each logged call with ":rcvd" or ":worked", depending on the QSL
// flag.
struct TFakeNetList : INetListLink {
    QStringList logged;
    void UpdateLoggedCall(const QString& call, bool qslRcvd, const QTime&, const QDate&) override
    {
        logged << call + (qslRcvd ? ":rcvd" : ":worked");
    }
};

class QsoEntryTest : public LogbookFixture {
protected:
    // Builds the logbook, hooks in the links held by this fixture, opens a new log and turns every
    // page option off, so each test starts with no automation and turns on only the options it
    // needs, such as DefaultReports or AutoBand.
    TLogbook2& Open()
    {
        TLogbook2& lb = Make();
        lb.SetEntryLinks({.Radio = &radio, .Rotor = &rotor, .Trackers = &trackers, .NetList = &net});
        NewLog("ENTRY");
        for (int o = 0; o < Opt::OptionCount; ++o)
            lb.Pages().SetOption(o, false);
        // Showing and activating the window is needed for the hasFocus checks in the tests; an
        // inactive window would report no focused widget.
        lb.show();
        lb.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&lb));
        return lb;
    }
    TLogbook2EntryPanel& Panel() { return *logbook->EntryPanel(); }
    TTable& Log() { return logbook->CurrentFrame().Log(); }
    // Returns what a field displays, from a line edit or a combo box; any other widget, or a field
    // name the panel does not know, yields an empty string.
    QString Shown(const char* field)
    {
        QWidget* w = Panel().Field(QString::fromLatin1(field));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentText();
        return {};
    }
    // Types a call into the call edit and leaves it with Tab, as the operator does.
    void TypeCall(const QString& call)
    {
        QLineEdit* edit = Panel().CallEdit();
        ASSERT_TRUE(edit->isVisible());
        edit->setFocus();
        QTest::keyClicks(edit, call);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // Selecting all before typing makes the keys replace the field's text, so typing "14025" after
    // "7025" leaves 14025 rather than appending to it.
    void Type(const char* field, const QString& text)
    {
        auto* edit = Panel().Edit(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to reach the
    // handlers a user's pick would reach; an item that is not in the list fails the test.
    void Choose(QComboBox* list, const QString& item)
    {
        const int index = list->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Clicks the panel's Enter button, which the first test expects to read "Save Qso" once a new
    // QSO has started.
    void Save() { QTest::mouseClick(Panel().EnterButton(), Qt::LeftButton); }

    // The links live as long as the fixture, so the logbook keeps valid pointers to them for the
    // whole test.
    TFakeRadio radio;
    TFakeRotor rotor;
    TFakeEntryTrackers trackers;
    TFakeNetList net;
};

TEST_F(QsoEntryTest, TheCallFieldTakesAFrequencyOrAHeading)
{
    TLogbook2& lb = Open();
    // The band the entry shows before a call is taken: the current QSO's (20 m).
    ASSERT_TRUE(lb.AddQsoRecord(MakeQso("K1ABC", QDate(2024, 1, 10))));
    lb.ExecuteCode(cmd::logbook::AddQso);
    QLineEdit* call = Panel().CallEdit();
    ASSERT_TRUE(call->hasFocus());
    EXPECT_EQ(Panel().EnterButton()->text(), "Save Qso");

    // Five digits followed by Return are taken as a frequency: the radio is tuned to it, the call
    // field is cleared and saving stays disabled.
    QTest::keyClicks(call, "14025");
    QTest::keyClick(call, Qt::Key_Return);
    EXPECT_EQ(radio.tuned, QStringList{"14025"});
    EXPECT_TRUE(rotor.pointed.isEmpty());  // no heading
    EXPECT_EQ(call->text(), "");
    EXPECT_FALSE(Panel().EnterButton()->isEnabled());

    // Three characters are taken as a heading instead; the rotor gets it together with the current
    // QSO's band.
    QTest::keyClicks(call, "270");
    QTest::keyClick(call, Qt::Key_Return);
    EXPECT_EQ(radio.tuned.size(), 1);  // three characters do not tune
    EXPECT_EQ(rotor.pointed, QStringList{"270@8"});
    EXPECT_EQ(Log().State(), dsBrowse);  // neither started a QSO
}

TEST_F(QsoEntryTest, APortableCallGetsItsStateABlankQthAndTheHomeWpx)
{
    TLogbook2& lb = Open();
    lb.ExecuteCode(cmd::logbook::AddQso);
    // Lower-case input is upper-cased, and the trailing /NH supplies the state, whose zones then
    // fill CQ 5 and ITU 8.
    TypeCall("k1abc/m/nh");
    ASSERT_EQ(Log().State(), dsInsert);
    EXPECT_EQ(Shown("Call"), "K1ABC/M/NH");
    EXPECT_EQ(Shown("State"), "NH");
    // Qth holds a single space, not an empty string.
    EXPECT_EQ(Log().FieldByName("Qth").AsString(), " ");
    EXPECT_EQ(Shown("WPX"), "K1");
    EXPECT_EQ(Shown("CQ_Zone"), "5");  // the state's zones
    EXPECT_EQ(Shown("ITU_Zone"), "8");
    EXPECT_TRUE(Panel().Field("Date")->hasFocus());  // nothing automated: the date comes first
}

TEST_F(QsoEntryTest, SavingNeedsABandAndAModeAndThenStoresTheQsoItsIndexAndTrackerLetters)
{
    TLogbook2& lb = Open();
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W1AW");
    // Save checks the band before the mode, and moves focus to the band list on the first failure.
    Save();
    EXPECT_EQ(script.LastText(), "No band selected");
    EXPECT_TRUE(Panel().BandList()->hasFocus());
    Choose(Panel().BandList(), "20");
    Save();
    EXPECT_EQ(script.LastText(), "No mode selected");
    Choose(Panel().ModeList(), "CW");
    Type("Sent", "579");
    Type("Grid", "fn31pr");
    QTest::mouseClick(Panel().Check("QRcvd"), Qt::LeftButton);
    QTest::mouseClick(Panel().Check("LotwRcvd"), Qt::LeftButton);
    // A 40 m frequency on a 20 m QSO: the operator is asked, and No keeps the entry to mend it.
    Type("Freq", "7025");
    // The scripted answer is used for the next question the logbook asks.
    script.Answer(mrNo);
    Save();
    EXPECT_EQ(script.LastText(), "The frequency 7025 kHz is not in the 20 m band. Save the QSO anyway?");
    EXPECT_EQ(Log().RecordCount(), 0);
    EXPECT_TRUE(Panel().Field("Freq")->hasFocus());
    // Typing alone saves nothing; only Save posts.
    Type("Freq", "14025");
    ASSERT_EQ(Log().RecordCount(), 0);
    // Clearing the script lets the next check prove that this Save asked no question at all.
    script.Clear();
    Save();
    EXPECT_TRUE(script.Texts().empty()) << script.LastText().toStdString();

    ASSERT_EQ(Log().RecordCount(), 1);
    Log().Last();
    EXPECT_EQ(Log().FieldByName("Call").AsString(), "W1AW");
    EXPECT_EQ(Log().FieldByName("Freq").AsInteger(), 14025);
    EXPECT_EQ(Log().FieldByName("Band").AsInteger(), 20);
    EXPECT_EQ(Log().FieldByName("Mode").AsString(), "CW");
    EXPECT_EQ(Log().FieldByName("Sent").AsString(), "579");
    // The grid was typed as "fn31pr" and is stored with its first four characters upper-cased and
    // the rest as typed.
    EXPECT_EQ(Log().FieldByName("Grid").AsString(), "FN31pr");
    EXPECT_EQ(lb.CurrentFrame().CallIndex().Count(), 1);
    // Tracker 0 is keyed UNKNOWN, tracker 5 by grid and tracker 3 by WPX prefix, with flags 4 on
    // the WPX update; letter B appears here with both received boxes ticked, and W in the later
    // search test with neither ticked.
    EXPECT_TRUE(trackers.updates.contains("0:UNKNOWN::8:1:B:1"));
    EXPECT_TRUE(trackers.updates.contains("5:FN31pr::8:1:B:1"));
    EXPECT_TRUE(trackers.updates.contains("3:W1::8:1:B:4"));
    // Ready for the next call at once.
    EXPECT_TRUE(Panel().CallEdit()->isVisible());
    EXPECT_TRUE(Panel().CallEdit()->hasFocus());
    EXPECT_EQ(Panel().CallEdit()->text(), "");
}

TEST_F(QsoEntryTest, ACallTypedWhileBrowsingStartsANewQsoAndTheFirstQsoOfAnEmptyLogSaves)
{
    TLogbook2& lb = Open();
    // The bound call edit is the one that shows the current record's call while browsing.
    QLineEdit* bound = Panel().BoundCallEdit();
    // A call typed into the call box while browsing starts a new QSO with it, as F8 does, and stays
    // there on Tab; the QSO shown is never edited. Cancel ends the new QSO.
    auto typeWhileBrowsing = [&](const char* where) {
        ASSERT_TRUE(bound->isVisible()) << where;
        EXPECT_EQ(Log().State(), dsBrowse) << where;
        bound->setFocus();
        QTest::keyClicks(bound, "K1XYZ");
        // The first typed key swaps in the entry's call edit with the text carried over, so all
        // five characters land in the new QSO.
        ASSERT_TRUE(Panel().CallEdit()->isVisible()) << where;
        EXPECT_EQ(Panel().CallEdit()->text(), "K1XYZ") << where;
        QTest::keyClick(Panel().CallEdit(), Qt::Key_Tab);
        EXPECT_EQ(Log().State(), dsInsert) << where;
        EXPECT_EQ(Log().FieldByName("Call").AsString(), "K1XYZ") << where;
        QTest::mouseClick(Panel().CancelButton(), Qt::LeftButton);
        EXPECT_EQ(Log().State(), dsBrowse) << where;
        EXPECT_EQ(lb.Status()->PanelText(TLogbook2Status::State), "Browse") << where;
    };
    // Run against an empty log first: the cancelled QSO must leave zero records.
    typeWhileBrowsing("empty log");
    EXPECT_EQ(Log().RecordCount(), 0);

    // The first QSO saves, although the call field was typed into before.
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W1AW");
    Choose(Panel().BandList(), "20");
    Choose(Panel().ModeList(), "CW");
    Save();
    ASSERT_EQ(Log().RecordCount(), 1);
    EXPECT_EQ(lb.CurrentFrame().CallIndex().Lines(), QStringList{"W1AW"});

    // Browsing the saved QSO: its call stays as saved.
    QTest::mouseClick(Panel().CancelButton(), Qt::LeftButton);
    typeWhileBrowsing("one QSO");
    // The saved record's call is still W1AW, although K1XYZ was typed in the bound edit and then
    // cancelled.
    EXPECT_EQ(bound->text(), "W1AW");
    Log().First();
    EXPECT_EQ(Log().FieldByName("Call").AsString(), "W1AW");
    EXPECT_EQ(lb.CurrentFrame().CallIndex().Lines(), QStringList{"W1AW"});

    // Edit Qso opens the call for typing.
    lb.ExecuteCode(cmd::logbook::EditQso);
    EXPECT_FALSE(bound->isReadOnly());
    // No selectAll here, so "/P" is appended to the existing W1AW.
    QTest::keyClicks(bound, "/P");
    Save();
    Log().First();
    EXPECT_EQ(Log().FieldByName("Call").AsString(), "W1AW/P");
    // After the edit is posted, the bound edit is read-only again.
    EXPECT_TRUE(bound->isReadOnly());
}

TEST_F(QsoEntryTest, TheNextQsoTakesThePreviousDateTimeBandModeAndReportsWithoutAutoUpdate)
{
    TLogbook2& lb = Open();
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W1AW");
    Type("Date", "2024-03-01");
    Type("Time", "1234");
    // SWL is a band-list item that is saved under band number 10007, as checked below.
    Choose(Panel().BandList(), "SWL");
    Choose(Panel().ModeList(), "SSB");
    Type("Sent", "57");
    Type("Rcvd", "55");
    Save();
    ASSERT_EQ(Log().RecordCount(), 1) << script.LastText().toStdString();
    Log().Last();
    EXPECT_EQ(Log().FieldByName("Band").AsInteger(), 10007);  // SWL keeps its band number
    const QDate firstDate = Log().FieldByName("Date").AsDate();
    const QTime firstTime = Log().FieldByName("Time").AsTime();

    // The entry stays open after Save, so the next call can be typed at once.
    TypeCall("K2XX");
    ASSERT_EQ(Log().State(), dsInsert);
    EXPECT_EQ(Log().FieldByName("Date").AsDate(), firstDate);
    EXPECT_EQ(Log().FieldByName("Time").AsTime(), firstTime);
    EXPECT_EQ(Shown("Band"), "SWL");
    EXPECT_EQ(Shown("Mode"), "SSB");
    EXPECT_EQ(Shown("Sent"), "57");
    EXPECT_EQ(Shown("Rcvd"), "55");
}

TEST_F(QsoEntryTest, AHandedOverSpotChoosesBandModeAndDefaultReports)
{
    TLogbook2& lb = Open();
    // DefaultReports makes the hand-over fill both reports from the mode: 59 for SSB, and 599 for
    // mode 1 below.
    lb.Pages().SetOption(Opt::DefaultReports, true);
    ASSERT_TRUE(lb.AddQsoRecord(MakeQso("OLD1", QDate(2024, 1, 1))));
    TCallBandMode spot;
    spot.Call = "DL1ABC";
    spot.FreqText = "14025.5";
    spot.Band = 8;
    spot.Mode = 2;
    // Clearing the bus makes front() the first code the hand-over sends.
    bus.codes.clear();
    lb.ReceiveCallBandMode(cmd::ShowDigitalTerminal, spot, 2);
    ASSERT_EQ(Log().State(), dsInsert);
    EXPECT_EQ(bus.codes.front(), cmd::SelectRadio2);  // radio 2 selected
    EXPECT_EQ(Shown("Call"), "DL1ABC");
    // A frequency taken from a spot is stored as -140255, that is "14025.5" kHz times ten,
    // negated; a typed 14025 is stored as 14025.
    EXPECT_EQ(Log().FieldByName("Freq").AsInteger(), -140255);
    EXPECT_EQ(Shown("Band"), "20");
    EXPECT_EQ(Shown("Mode"), "SSB");
    EXPECT_EQ(Shown("Sent"), "59");
    EXPECT_EQ(Shown("Rcvd"), "59");
    // KeepMode is set while a hand-over is pending, and is cleared once the entry is cancelled
    // below.
    EXPECT_TRUE(lb.Entry().KeepMode());
    EXPECT_TRUE(Panel().Field("Date")->hasFocus());

    // Band code 29 is the satellite item; 36 (SWL) leaves the band as it is.
    spot.Band = 29;
    spot.Mode = 1;
    lb.ReceiveCallBandMode(cmd::ShowDigitalTerminal, spot, 3);
    EXPECT_EQ(Shown("Band"), "SAT");
    EXPECT_EQ(Shown("Sent"), "599");
    EXPECT_TRUE(lb.Entry().KeepMode());  // the hand-over ended the last entry without dropping it
    spot.Band = 36;
    const int otherOrigin = cmd::ShowStationLocation;  // a window that is no digital terminal
    lb.ReceiveCallBandMode(otherOrigin, spot, 3);
    EXPECT_EQ(Shown("Band"), "");
    // A new hand-over replaces the one pending: the terminal is not called back meanwhile.
    EXPECT_EQ(std::count(bus.codes.begin(), bus.codes.end(), cmd::ShowDigitalTerminal), 0);
    QTest::mouseClick(Panel().CancelButton(), Qt::LeftButton);
    // Cancel hands back only to the origin of the latest hand-over.
    EXPECT_EQ(bus.codes.back(), otherOrigin);
    EXPECT_FALSE(lb.Entry().KeepMode());
}

TEST_F(QsoEntryTest, ANetStationIsReportedToTheNetListAndHandedBackOnce)
{
    TLogbook2& lb = Open();
    // A connected radio supplies the mode (shown as SSB) and the band to the net QSO.
    radio.data.Connected = true;
    radio.data.Mode = 6;
    radio.data.Band = 6;
    radio.data.DisplayFreq = "7255.0";
    TCallBandMode spot;
    spot.Call = "N1NET";
    TNetSelection selection{1, 0, "Maine Net"};
    // The "me" argument shows up as state ME, and "bob" as the name.
    lb.ReceiveNetQso(cmd::ShowNetList, spot, selection, "me", "bob");
    ASSERT_EQ(Log().State(), dsInsert);
    EXPECT_EQ(Shown("Name"), "bob");
    EXPECT_EQ(Shown("State"), "ME");
    EXPECT_EQ(Shown("Mode"), "SSB");
    Choose(Panel().BandList(), "40");
    bus.codes.clear();
    Save();
    ASSERT_EQ(Log().RecordCount(), 1) << script.LastText().toStdString();
    EXPECT_EQ(net.logged, QStringList{"N1NET:worked"});
    // After Save the net list gets exactly one ShowNetList code, and HandBackCode is reset to 0,
    // so there is no second hand-back.
    EXPECT_EQ(std::count(bus.codes.begin(), bus.codes.end(), cmd::ShowNetList), 1);
    EXPECT_EQ(lb.Entry().HandBackCode(), 0);
    EXPECT_FALSE(Panel().CallEdit()->isVisible());  // the entry ended
}

TEST_F(QsoEntryTest, AFailedSaveSaysWhyAndKeepsTheEntry)
{
    TLogbook2& lb = Open();
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W1AW");
    Choose(Panel().BandList(), "20");
    Choose(Panel().ModeList(), "CW");
    Type("Name", "hiram");

    // A power the field cannot hold is refused, not stored as something else.
    Type("Power", "40000");
    Save();
    EXPECT_TRUE(script.LastText().contains("32767")) << script.LastText().toStdString();
    EXPECT_EQ(Log().RecordCount(), 0);
    Type("Power", "100");

    // Another program holding the log's write lock makes the post fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Log().FilePath().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Save();
    EXPECT_TRUE(script.LastText().startsWith("The QSO could not be saved: ")) << script.LastText().toStdString();
    EXPECT_EQ(Log().State(), dsInsert);
    // The name typed as "hiram" is shown as "Hiram", and the entry keeps it through the failed
    // post.
    EXPECT_EQ(Shown("Name"), "Hiram");
    EXPECT_EQ(Shown("Call"), "W1AW");
    // Rolling back and closing releases the lock, so the same entry then saves unchanged.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    Save();
    ASSERT_EQ(Log().RecordCount(), 1);
    Log().Last();
    EXPECT_EQ(Log().FieldByName("Name").AsString(), "Hiram");
    EXPECT_EQ(Log().FieldByName("Power").AsInteger(), 100);
}

TEST_F(QsoEntryTest, EditingAndCancelling)
{
    TLogbook2& lb = Open();
    ASSERT_TRUE(lb.AddQsoRecord(MakeQso("K1ABC", QDate(2024, 1, 10))));
    // EditQso puts the current record into edit state with focus on the bound call edit.
    lb.ExecuteCode(cmd::logbook::EditQso);
    ASSERT_EQ(Log().State(), dsEdit);
    EXPECT_TRUE(lb.Entry().Editing());
    EXPECT_TRUE(Panel().BoundCallEdit()->hasFocus());
    Type("Name", "joe");
    Save();
    EXPECT_EQ(Log().State(), dsBrowse);
    EXPECT_EQ(Log().FieldByName("Name").AsString(), "Joe");
    EXPECT_EQ(Log().RecordCount(), 1);
    // After an edit is saved the entry panel is disabled, unlike after adding a QSO.
    EXPECT_FALSE(Panel().EntryEnabled());

    // Cancel drops what the entry typed.
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W9ZZ");
    ASSERT_EQ(Log().State(), dsInsert);
    QTest::mouseClick(Panel().CancelButton(), Qt::LeftButton);
    EXPECT_EQ(Log().State(), dsBrowse);
    EXPECT_EQ(Log().RecordCount(), 1);
    // Cancelling returns focus to the grid.
    EXPECT_TRUE(lb.Grid()->hasFocus());
}

TEST_F(QsoEntryTest, ALongValueShowsFromItsStartAndWholeInItsTip)
{
    Open();
    QLineEdit* country = Panel().Edit("Country");
    // Narrowing the field to 60 pixels makes this country name wider than the field.
    country->resize(60, country->height());
    country->setText("Fed. Rep. of Germany");
    // A cursor at 0 keeps the start of the text in view, and the tooltip holds the whole text; a
    // short value clears the tooltip.
    EXPECT_EQ(country->cursorPosition(), 0);
    EXPECT_EQ(country->toolTip(), "Fed. Rep. of Germany");
    country->setText("Japan");
    EXPECT_EQ(country->toolTip(), "");
}

TEST_F(QsoEntryTest, NeededEntitiesAreLimeOnlyWithAutoBandOrMode)
{
    TLogbook2& lb = Open();
    // Country is tracker 0 with key UNKNOWN, matching the tracker update seen when W1AW was saved.
    trackers.status[{0, "UNKNOWN"}] = IEntryTrackers::Needed;
    radio.data.Connected = true;
    radio.data.Mode = 1;
    radio.data.Band = 8;
    radio.data.DisplayFreq = "14025.0";
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W1AW");
    // Even with the radio connected and the entity needed, Country is not lime while both auto
    // options are off.
    EXPECT_FALSE(Panel().IsLime(Panel().Field("Country")));
    lb.Entry().CancelButtonClick();

    lb.Pages().SetOption(Opt::AutoBand, true);
    lb.Pages().SetOption(Opt::AutoMode, true);
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W1AW");
    EXPECT_EQ(Shown("Band"), "20");
    EXPECT_EQ(Shown("Mode"), "CW");
    // With AutoBand and AutoMode on, the radio's "14025.0" gives band 20, mode CW and Freq
    // -140250.
    EXPECT_EQ(Log().FieldByName("Freq").AsInteger(), -140250);
    EXPECT_TRUE(Panel().IsLime(Panel().Field("Country")));

    // The radio moves to 40 m SSB before the QSO is saved: the open QSO follows it, and what is saved
    // is where the QSO was made.
    radio.data.Mode = 5;
    radio.data.Band = 6;
    radio.data.DisplayFreq = "7090.0";
    // A radio change reaches the open QSO: "7090.0" is stored as -70900, with band 40 and mode
    // SSB.
    lb.ShowRadio("7090.0", "LSB");
    EXPECT_EQ(Shown("Band"), "40");
    EXPECT_EQ(Shown("Mode"), "SSB");
    EXPECT_EQ(Log().FieldByName("Freq").AsInteger(), -70900);
    // A QSO shown while browsing is never changed by the radio.
    lb.Entry().CancelButtonClick();
    radio.data.DisplayFreq = "3525.0";
    radio.data.Band = 4;
    lb.ShowRadio("3525.0", "CW");
    EXPECT_NE(Log().State(), dsInsert);
}

}  // namespace
}  // namespace vexta::test

namespace vexta::test {
namespace {

// An address source that answers later, as the online callbook does: the answers wait until the test
// gives them.
struct TLaterAddresses : IAddressLookup {
    // Holds one pending callback per call; a second request for the same call replaces the first.
    std::map<QString, TLaterAddress> waiting;
    // Never answers at once, so each lookup goes through LookupAddressOrLater.
    bool LookupAddress(const QString&, Address&) override { return false; }
    bool LookupAddressOrLater(const QString& call, Address&, TLaterAddress later) override
    {
        waiting[call] = std::move(later);
        return false;
    }
    // Delivers the answer for one call: the callback is moved out and its map entry erased before
    // it runs; at() throws if no request for that call is pending.
    void Answer(const QString& call, const QString& name, const QString& state)
    {
        Address a;
        a.FirstName = name;
        a.City = "Somewhere";
        a.State = state;
        auto later = std::move(waiting.at(call));
        waiting.erase(call);
        later(a);
    }
};

TEST_F(QsoEntryTest, AnAddressThatComesLaterFillsOnlyTheEntryThatAskedForIt)
{
    TLaterAddresses addresses;
    TLogbook2& lb = Open();
    // Links are set again to add the address source; the radio, rotor, trackers and net list are
    // passed again alongside it.
    lb.SetEntryLinks({.Radio = &radio, .Rotor = &rotor, .Trackers = &trackers, .NetList = &net, .Address = &addresses});
    lb.Pages().SetOption(Opt::AutoLookup, true);
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("K1XYZ");
    // AutoLookup asked once for K1XYZ, and the Name field stays empty until the answer arrives.
    ASSERT_EQ(addresses.waiting.count("K1XYZ"), 1u);
    EXPECT_EQ(Log().FieldByName("Name").AsString(), "");
    addresses.Answer("K1XYZ", "Hiram", "CT");
    EXPECT_EQ(Log().FieldByName("Name").AsString(), "Hiram");
    // The City of the answer fills Qth.
    EXPECT_EQ(Log().FieldByName("Qth").AsString(), "Somewhere");

    lb.CancelEntry();
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W2ABC");
    lb.CancelEntry();
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("N3DEF");
    // W2ABC's entry was cancelled before this answer, so it must not fill the N3DEF entry that is
    // open now.
    addresses.Answer("W2ABC", "Late", "NY");
    EXPECT_EQ(Log().FieldByName("Call").AsString(), "N3DEF");
    EXPECT_EQ(Log().FieldByName("Name").AsString(), "") << "the answer for W2ABC came after its entry ended";
    addresses.Answer("N3DEF", "Nick", "PA");
    // The answer for the open entry still fills it, even after a stale answer arrived.
    EXPECT_EQ(Log().FieldByName("Name").AsString(), "Nick");
}

// A search that does not show the QSO being saved leaves the cursor on another record after the post.
TEST_F(QsoEntryTest, AQsoSavedUnderASearchThatHidesItIsTheOneTheTrackersAndTheNextQsoTake)
{
    TLogbook2& lb = Open();
    ASSERT_TRUE(lb.AddQsoRecord(MakeQso("JA1XYZ", QDate(2024, 1, 1), "PM95")));
    // The search shows only JA1XYZ, so the W1AW QSO saved below is hidden by it.
    lb.SearchField("Call", "JA1XYZ");
    ASSERT_EQ(Log().RecordCount(), 1);
    lb.ExecuteCode(cmd::logbook::AddQso);
    TypeCall("W1AW");
    Type("Date", "2024-03-01");
    Type("Time", "2222");
    Type("Grid", "FN31");
    Choose(Panel().BandList(), "40");
    Choose(Panel().ModeList(), "SSB");
    trackers.updates.clear();
    Save();
    ASSERT_TRUE(script.Texts().empty()) << script.LastText().toStdString();
    ASSERT_EQ(Log().RecordCount(), 2);
    const std::string updates = trackers.updates.join(' ').toStdString();
    // The updates use the saved QSO's grid FN31, band 6 and mode 2, not JA1XYZ's grid PM95.
    EXPECT_TRUE(trackers.updates.contains(QStringLiteral("5:FN31::6:2:W:1"))) << updates;
    EXPECT_TRUE(trackers.updates.contains(QStringLiteral("3:W1::6:2:W:4"))) << updates;

    TCallBandMode spot;
    spot.Call = "F5ABC";
    spot.FreqText = "14195.0";
    spot.Band = 8;
    spot.Mode = 2;
    // Origin 0 with radio 3: the new QSO's date and time must come from the QSO just saved,
    // 2024-03-01 22:22, not from JA1XYZ's 2024-01-01.
    lb.ReceiveCallBandMode(0, spot, 3);
    ASSERT_EQ(Log().State(), dsInsert);
    EXPECT_EQ(Log().FieldByName("Date").AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(Log().FieldByName("Time").AsTime(), QTime(22, 22));
}

}  // namespace
}  // namespace vexta::test
