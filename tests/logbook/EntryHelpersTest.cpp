// The entry panel's helpers through a real logbook window over a real log, offscreen.
#include "tests/logbook/LogbookFixture.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/CountryTable.h"
#include "core/PeerLink.h"
#include "core/PickCountry.h"
#include "core/ShowCountryInfo.h"
#include "core/TimeUtils.h"
#include "logbook/EntryHelpers.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/QsoEntry.h"
#include "platform/Table.h"
#include "platform/TableField.h"
#include "platform/TableTransaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace vexta::test {
namespace {

// Radio 0 means no current radio. In that case CurrentRadioData leaves its output untouched, so
// tests set radio to 1 and Connected to true to supply a frequency or band. TuneBandRadio always
// answers 3.
struct TRadioDouble : IRadioLink {
    int radio = 0;
    TRadioData data;
    int CurrentRadio() override { return radio; }
    void CurrentRadioData(TRadioData& out) override
    {
        if (radio != 0)
            out = data;
    }
    bool TuneToText(const QString&, int) override { return false; }
    void GetRadioData(int, TRadioData& d) override { d = data; }
    void TuneRadio(const TCallBandMode&, int) override {}
    int TuneBandRadio(const TCallBandMode&, bool) override { return 3; }
};

// Records each rotor request in order: headings with their band, and bands followed.
struct TRotorDouble : IRotorLink {
    std::vector<std::pair<QString, int>> pointed;
    std::vector<int> followed;
    void PointRotor(const QString& heading, int band) override { pointed.push_back({heading, band}); }
    void FollowBand(int band) override { followed.push_back(band); }
};

struct TSpotDouble : ISpotSender {
    std::vector<TSpotData> spots;
    void SendSpot(const TSpotData& spot) override { spots.push_back(spot); }
};

// Tracker 6 serves the county table and 7 the prefecture table. Every other number returns null.
// Only tracker 6 records the state chosen for it.
struct TTrackersDouble : IEntryTrackers {
    TTable* counties = nullptr;
    TTable* prefectures = nullptr;
    QStringList states;
    std::uint8_t GetStatus(int, const QString&, const QString&, int, int, int) override { return 0; }
    void UpdateQso(int, const QString&, const QString&, int, int, QChar, int) override {}
    void SetControlsEnabled(int, bool) override {}
    void SelectCountyState(int tracker, const QString& state) override
    {
        if (tracker == 6)
            states << state;
    }
    TTable* TrackerTable(int tracker) override
    {
        return tracker == 6 ? counties : tracker == 7 ? prefectures : nullptr;
    }
};

// Posted messages are kept as (message, value) pairs in order. Broadcasts are dropped, and the
// window handle is fixed at 4242.
struct TRecordingTransport : IPeerTransport {
    std::vector<std::pair<qint32, qint64>> posts;
    void Broadcast(qint32, qint64, bool) override {}
    void Post(qint64, qint32 w, qint64 l) override { posts.push_back({w, l}); }
    qint64 AppWindowHandle() const override { return 4242; }
};

// A tracker table as the county list shows it: the entity name in "Country".
void MakeTrackerTable(TTable& table, const QString& fileName, const QStringList& names)
{
    table.SetTableName(fileName);
    table.SetFieldDefs({{"Country", ftString, 40}, {"Worked", ftInteger, 0}});
    table.CreateTable();
    table.Open();
    // All appends run inside one transaction, which is committed before First leaves the cursor on
    // the first name.
    TTableTransaction walk(table);
    for (const QString& name : names) {
        table.Append();
        table.FieldByName("Country").SetAsString(name);
        table.Post();
    }
    walk.Commit();
    table.First();
}

class EntryHelpersTest : public LogbookFixture {
protected:
    // The links go in before the log is opened and AddThree fills it. Per the fixture's data, the
    // first record is K1ABC (NH, DXCC 291), then W2XYZ, and JA1AAA is last.
    TLogbook2& MakeWithLog()
    {
        TLogbook2& lb = Make();
        TEntryLinks links;
        links.Radio = &radio;
        links.Rotor = &rotor;
        links.Cluster = &cluster;
        links.Trackers = &trackers;
        lb.SetEntryLinks(links);
        static int logs = 0;  // one process may run several tests
        // Gives each call its own log name (HELPERS1, HELPERS2, …), so tests sharing a process
        // never reopen an earlier log.
        NewLog("HELPERS" + QString::number(++logs));
        AddThree();
        return lb;
    }
    // Commands that choose by focus, and Qt focus itself, only work in an active window.
    void ShowActive(TLogbook2& lb)
    {
        lb.show();
        lb.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lb));
    }
    TTable& Log() { return logbook->CurrentFrame().Log(); }
    TLogbook2EntryPanel& Panel() { return *logbook->EntryPanel(); }
    // Edits the first record (K1ABC, NH, DXCC 291) with the entry controls enabled.
    void EditFirst()
    {
        Log().First();
        Log().Edit();
        Panel().SetEntryEnabled(true);
    }

    TRadioDouble radio;
    TRotorDouble rotor;
    TSpotDouble cluster;
    TTrackersDouble trackers;
};

TEST_F(EntryHelpersTest, SpotFromTheGridGoesOutOnlyAboveOneThousandKilohertz)
{
    TLogbook2& lb = Make();
    TSpotDouble spots;
    TEntryLinks links;
    links.Cluster = &spots;
    links.Radio = &radio;
    lb.SetEntryLinks(links);
    // With no log open, the command only reports "No log active".
    lb.ExecuteCode(cmd::logbook::SendQsoAsSpot);
    EXPECT_EQ(script.LastText(), "No log active");

    NewLog("SPOTS");
    AddThree();
    ShowActive(lb);
    lb.Grid()->setFocus();
    // Negative values are tenths of kHz and positive ones are kHz. So -140255 is 14025.5 and 14025
    // is shown as "14025.0". Zero, 950 and -5000 (500.0 kHz) fall at or below 1000 kHz and send
    // nothing. The spot text ends in a space.
    const std::pair<int, const char*> cases[] = {
        {0, nullptr}, {950, nullptr}, {-5000, nullptr},  // -5000 is 500.0 kHz
        {-140255, "DX K1ABC 14025.5 "}, {14025, "DX K1ABC 14025.0 "}};
    for (const auto& [freq, text] : cases) {
        spots.spots.clear();
        Log().First();
        Log().Edit();
        Log().FieldByName("Freq").SetAsInteger(freq);
        Log().Post();
        // With the grid focused, the spot is built from the record's own frequency, call and
        // state.
        ASSERT_TRUE(lb.Grid()->hasFocus());
        lb.ExecuteCode(cmd::logbook::SendQsoAsSpot);
        if (!text) {
            EXPECT_TRUE(spots.spots.empty()) << freq;
            continue;
        }
        ASSERT_EQ(spots.spots.size(), 1u) << freq;
        EXPECT_EQ(spots.spots[0].Text, text);
        EXPECT_EQ(spots.spots[0].Call, "K1ABC");
        EXPECT_EQ(spots.spots[0].State, "NH");
    }
    // The entry panel focused while browsing: the call it shows on the radio's frequency, not the one
    // the QSO was logged on; without a radio nothing goes out.
    spots.spots.clear();
    // With the bound call edit focused, the spot takes the radio's display frequency and not the
    // record's -70253. With radio 0, no frequency is given and no spot goes out.
    Log().Next();
    Log().Edit();
    Log().FieldByName("Freq").SetAsInteger(-70253);
    Log().Post();
    Panel().BoundCallEdit()->setFocus();
    lb.ExecuteCode(cmd::logbook::SendQsoAsSpot);
    EXPECT_TRUE(spots.spots.empty());
    radio.radio = 1;
    radio.data.Connected = true;
    radio.data.DisplayFreq = "14012.5";
    lb.ExecuteCode(cmd::logbook::SendQsoAsSpot);
    ASSERT_EQ(spots.spots.size(), 1u);
    EXPECT_EQ(spots.spots[0].Text, "DX W2XYZ 14012.5 ");
}

TEST_F(EntryHelpersTest, SpotFromThePanelTakesTheRadioAndTheStateList)
{
    TLogbook2& lb = MakeWithLog();
    ShowActive(lb);
    Log().First();
    Log().Edit();  // a QSO being entered or edited in the panel
    Panel().BoundCallEdit()->setFocus();
    lb.ExecuteCode(cmd::logbook::SendQsoAsSpot);  // no radio current: no frequency, nothing sent
    EXPECT_TRUE(cluster.spots.empty());

    radio.radio = 1;
    radio.data.Connected = true;
    radio.data.DisplayFreq = "7025.3";
    lb.ExecuteCode(cmd::logbook::SendQsoAsSpot);
    ASSERT_EQ(cluster.spots.size(), 1u);
    EXPECT_EQ(cluster.spots[0].Text, "DX K1ABC 7025.3 ");
    EXPECT_EQ(cluster.spots[0].State, "NH");
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(EntryHelpersTest, AntennaSelectionPostsTheRadiosMessageWithTheHeading)
{
    TLogbook2& lb = MakeWithLog();
    // The transport records what the peer link posts. The active peer link is global, so it is
    // cleared at the end.
    TRecordingTransport transport;
    TPeerLink peer(&transport);
    SetActivePeerLink(&peer);
    radio.radio = 2;
    lb.SetHeadingText("123");

    // Until the peer has sent message 2, the antenna commands post nothing.
    lb.ExecuteCode(cmd::logbook::AutoSelectRxAntenna);  // peer not known yet
    EXPECT_TRUE(transport.posts.empty());

    // Four antenna commands across radios 2, 1 and 0 give three posts. Each post carries the
    // heading text 123 as its value.
    peer.HandleMessage(2, 777, {});
    lb.ExecuteCode(cmd::logbook::AutoSelectRxAntenna);
    lb.ExecuteCode(cmd::logbook::AutoSelectAntennas);
    radio.radio = 1;
    lb.ExecuteCode(cmd::logbook::AutoSelectTxAntenna);
    radio.radio = 0;
    lb.ExecuteCode(cmd::logbook::AutoSelectAntennas);
    using P = std::pair<qint32, qint64>;
    EXPECT_EQ(transport.posts, (std::vector<P>{{13, 123}, {9, 123}, {10, 123}}));

    radio.radio = 2;
    // An empty, fractional or non-numeric heading posts nothing, so the count stays at three.
    for (const char* heading : {"", "12.5", "N"}) {
        lb.SetHeadingText(heading);
        lb.ExecuteCode(cmd::logbook::AutoSelectRxAntenna);
    }
    EXPECT_EQ(transport.posts.size(), 3u);
    SetActivePeerLink(nullptr);
}

TEST_F(EntryHelpersTest, ToolBarDisplaysSendTheirCommandsAndGoPointsTheRotor)
{
    TLogbook2& lb = MakeWithLog();
    TEntryHelpers& helpers = lb.Helpers();
    // Clicking the frequency and rotor displays raises SetFrequency and ShowRotorControl on the
    // bus.
    QTest::mouseClick(helpers.FreqDisplay(), Qt::LeftButton);
    QTest::mouseClick(helpers.RotorDisplay(), Qt::LeftButton);
    EXPECT_NE(std::find(bus.codes.begin(), bus.codes.end(), cmd::SetFrequency), bus.codes.end());
    EXPECT_NE(std::find(bus.codes.begin(), bus.codes.end(), cmd::ShowRotorControl), bus.codes.end());

    lb.SetHeadingText("");
    script.Clear();
    // The Go button raises RotateToHeading. With no heading, that only reports "No heading
    // determined" and points no rotor.
    helpers.GoButton()->click();
    EXPECT_EQ(bus.codes.back(), cmd::RotateToHeading);
    EXPECT_EQ(script.LastText(), "No heading determined");
    EXPECT_TRUE(rotor.pointed.empty());

    lb.SetHeadingText("270");
    EXPECT_EQ(Panel().HeadingLabel()->text(), "270");
    // The rotor's band comes from the current radio's data and is 0 when no radio is current. This
    // yields ("270", 0) and then ("270", 8).
    lb.ExecuteCode(cmd::RotateToHeading);  // no radio, no entry: band 0
    radio.radio = 1;
    radio.data.Connected = true;
    radio.data.Band = 8;
    lb.ExecuteCode(cmd::RotateToHeading);
    using P = std::pair<QString, int>;
    EXPECT_EQ(rotor.pointed, (std::vector<P>{{"270", 0}, {"270", 8}}));
    // Typing another call leaves no heading of the last one behind for the rotor.
    Panel().CallEdit()->setFocus();
    // Typing into the call edit clears the heading label, so a later rotate cannot use the
    // previous call's heading.
    QTest::keyClicks(Panel().CallEdit(), "W1");
    EXPECT_EQ(Panel().HeadingLabel()->text(), "");

    // The radio and rotor reports only set the tool bar displays' texts.
    lb.ShowRadio("14025.0", "CW");
    lb.ShowRotorHeading("271");
    EXPECT_EQ(helpers.FreqDisplay()->text(), "14025.0");
    EXPECT_EQ(helpers.ModeDisplay()->text(), "CW");
    EXPECT_EQ(helpers.RotorDisplay()->text(), "271");
}

TEST_F(EntryHelpersTest, QslBoxesStampTodayOnlyInAnEntryAndResetAndDatesWork)
{
    MakeWithLog();
    Log().First();
    Panel().SetEntryEnabled(true);
    QCheckBox* rcvd = Panel().Check("QRcvd");
    // Browsing: the tick itself starts the edit, and no date is stamped.
    rcvd->click();
    EXPECT_TRUE(Log().FieldByName("QslRcvdDate").IsNull());
    Log().Cancel();

    Log().Edit();
    ASSERT_FALSE(rcvd->isChecked());
    // In an edit, ticking QSL received stamps today's date and leaves the sent flag and date
    // alone. Unticking keeps whatever date is stored.
    rcvd->click();
    EXPECT_EQ(Log().FieldByName("QslRcvdDate").AsDate(), QDate::currentDate());
    EXPECT_TRUE(Log().FieldByName("QSent").IsNull() || !Log().FieldByName("QSent").AsBoolean());
    EXPECT_TRUE(Log().FieldByName("QslSentDate").IsNull());
    Log().FieldByName("QslRcvdDate").SetAsDate(QDate(2020, 1, 2));
    rcvd->click();  // unticking keeps the date
    EXPECT_EQ(Log().FieldByName("QslRcvdDate").AsDate(), QDate(2020, 1, 2));
    Panel().Check("LotwSent")->click();
    EXPECT_EQ(Log().FieldByName("LotwSentDate").AsDate(), QDate::currentDate());

    // Reset button 2 sets OptionButtons2 back to -1.
    Log().FieldByName("OptionButtons2").SetAsInteger(1);
    Panel().ResetListButton(2)->click();
    EXPECT_EQ(Log().FieldByName("OptionButtons2").AsInteger(), -1);

    QWidget* zone = Panel().Field("CQ_Zone");
    // The dates button shows the QSL date group in place of fields such as CQ_Zone and the Route
    // label. Hiding the group brings those fields back, and two clicks return to the plain layout.
    Panel().DatesButton()->click();
    EXPECT_FALSE(Panel().QslDatesGroup()->isHidden());
    EXPECT_TRUE(zone->isHidden());
    EXPECT_TRUE(Panel().LabelOf("Route")->isHidden());
    Panel().QslDatesGroup()->hide();  // as saving or ending an entry does: the fields come back
    EXPECT_FALSE(zone->isHidden());
    Panel().DatesButton()->click();
    Panel().DatesButton()->click();
    EXPECT_TRUE(Panel().QslDatesGroup()->isHidden());
    EXPECT_FALSE(zone->isHidden());
    EXPECT_FALSE(Panel().LabelOf("Route")->isHidden());
}

TEST_F(EntryHelpersTest, LeavingGridAndNameFormatsThemEnteringReportsAndTimeActs)
{
    TLogbook2& lb = MakeWithLog();
    ShowActive(lb);
    EditFirst();
    QLineEdit* grid = Panel().Edit("Grid");
    QLineEdit* name = Panel().Edit("Name");
    // Leaving a six-character grid upper-cases its first four characters ("fn42ab" becomes
    // "FN42ab"). A three-character grid is left as typed.
    const std::pair<const char*, const char*> cases[] = {{"fn42ab", "FN42ab"}, {"fn4", "fn4"}};
    for (const auto& [typed, stored] : cases) {
        grid->setFocus(Qt::TabFocusReason);
        grid->clear();
        QTest::keyClicks(grid, typed);
        name->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Log().FieldByName("Grid").AsString(), stored);
        EXPECT_EQ(grid->text(), stored);
    }
    name->clear();
    // Leaving the name capitalises its first letter, so "smith" is stored as "Smith".
    QTest::keyClicks(name, "smith");
    grid->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Log().FieldByName("Name").AsString(), "Smith");
    // A name longer than the field stops where the field does, in the edit the user types into.
    name->setFocus(Qt::TabFocusReason);
    name->clear();
    // Each character goes in as its own key event carrying its text. The edit stops accepting
    // input at 20 characters, ending at "Fernández".
    for (const QChar c : QString::fromUtf8("Jos\u00e9 Mar\u00eda Fern\u00e1ndez-Gon\u00e7alves M\u00fcller"))
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    EXPECT_EQ(name->text(), QString::fromUtf8("Jos\u00e9 Mar\u00eda Fern\u00e1ndez"));
    grid->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Log().FieldByName("Name").AsString(), QString::fromUtf8("Jos\u00e9 Mar\u00eda Fern\u00e1ndez"));

    EXPECT_FALSE(lb.Entry().ReportsTyped());
    // Entering the received report edit marks the reports as typed.
    Panel().Edit("Rcvd")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(lb.Entry().ReportsTyped());

    // Editing keeps the stored time; a new record takes the UTC clock.
    Panel().Edit("Time")->setFocus(Qt::TabFocusReason);
    // Entering Time in an edit keeps the stored 12:00.
    EXPECT_EQ(Log().FieldByName("Time").AsTime(), QTime(12, 0));
    Log().Post();
    Log().Append();
    Panel().SetEntryEnabled(true);
    grid->setFocus(Qt::TabFocusReason);
    // In a new record, entering Time stamps the UTC clock to the minute, with seconds at zero,
    // within a minute of the time read just before.
    const QTime before = UtcNow().time();
    Panel().Edit("Time")->setFocus(Qt::TabFocusReason);
    const QTime stamped = Log().FieldByName("Time").AsTime();
    EXPECT_TRUE(stamped.isValid());
    EXPECT_EQ(stamped.second(), 0);
    EXPECT_LE(std::abs(stamped.secsTo(QTime(before.hour(), before.minute()))), 60);
    Log().Cancel();
}

TEST_F(EntryHelpersTest, CountyListFollowsTheEntityAndTakesTheChoice)
{
    // Both tracker tables must exist before MakeWithLog, because the trackers double hands them
    // out by number.
    TTable counties, prefectures;
    MakeTrackerTable(counties, "CountyTracker.db", {"HILLSBOROUGH", "MERRIMACK"});
    MakeTrackerTable(prefectures, "PrefTracker.db", {"TOKYO", "OSAKA"});
    trackers.counties = &counties;
    trackers.prefectures = &prefectures;
    TLogbook2& lb = MakeWithLog();
    ShowActive(lb);
    QTableView* list = Panel().CountyList();
    QLabel* label = Panel().CountyLabel();
    QWidget* county = Panel().Field("County");

    // Browsing K1ABC (291): the county tracker's table, the field and its button disabled.
    Log().First();
    // For DXCC 291 the list shows the county tracker's two rows under "US County". While browsing,
    // the County field and its list button stay disabled.
    lb.ExecuteCode(cmd::RefreshCountyList);
    EXPECT_EQ(label->text(), "US County");
    ASSERT_NE(list->model(), nullptr);
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(county->isEnabled());
    EXPECT_FALSE(Panel().CountyButton()->isEnabled());

    // Without a state the US list stays shut and the state list gets the focus.
    EditFirst();
    // With no state set, asking for the US list reports the need for a state, keeps the list
    // hidden and moves focus to the state list.
    Log().FieldByName("State").SetAsString("");
    lb.FillEntityList(291);
    EXPECT_TRUE(county->isEnabled());
    lb.ShowEntityList();
    EXPECT_EQ(script.LastText(), "You must select a state before viewing county list");
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(Panel().StateList()->hasFocus());
    Log().Cancel();

    // JA1AAA (339): no state needed; the Down key in County opens the list, a double click takes a row.
    Log().Last();
    Log().Edit();
    Panel().SetEntryEnabled(true);
    // DXCC 339 takes the prefecture table, labelled "JA Prefecture", and needs no state.
    lb.FillEntityList(339);
    EXPECT_EQ(label->text(), "JA Prefecture");
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "OSAKA");
    county->setFocus(Qt::TabFocusReason);
    // Down in the County field opens the list and gives it focus.
    QTest::keyClick(county, Qt::Key_Down);
    EXPECT_FALSE(list->isHidden());
    EXPECT_TRUE(lb.Helpers().EntityListHasFocus());
    list->setCurrentIndex(list->model()->index(1, 0));
    // A double click writes the row's name into County, hides the list and returns focus to the
    // field.
    emit list->doubleClicked(list->model()->index(1, 0));
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(Log().FieldByName("County").AsString(), "OSAKA");
    EXPECT_TRUE(county->hasFocus());
    // The list button hides a shown list.
    lb.ShowEntityList();
    EXPECT_FALSE(list->isHidden());
    Panel().CountyButton()->click();
    EXPECT_TRUE(list->isHidden());

    // DXCC 177: no label, no source, the field disabled, yet the list opens.
    Log().FieldByName("DxccNumber").SetAsInteger(177);
    lb.FillEntityList(177);
    EXPECT_TRUE(label->text().trimmed().isEmpty());
    EXPECT_EQ(list->model(), nullptr);
    EXPECT_FALSE(county->isEnabled());
    script.Clear();
    lb.ShowEntityList();
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(script.Count(), 0);
    Log().Cancel();
    lb.ExecuteCode(cmd::RefreshCountyList);  // a move hides it
    EXPECT_TRUE(list->isHidden());
}

TEST_F(EntryHelpersTest, StateChoiceSetsZonesAndTheBandChangeMovesTheRotor)
{
    MakeWithLog();
    EditFirst();
    QComboBox* state = Panel().StateList();
    const int ny = state->findText("NY");
    state->setCurrentIndex(ny);
    // Choosing NY writes the state and its zones, 5 and 8, and passes the state on to the county
    // tracker.
    emit state->activated(ny);
    EXPECT_EQ(Log().FieldByName("State").AsString(), "NY");
    EXPECT_EQ(Log().FieldByName("CQ_Zone").AsInteger(), 5);
    EXPECT_EQ(Log().FieldByName("ITU_Zone").AsInteger(), 8);
    EXPECT_EQ(trackers.states, QStringList{"NY"});

    // The band list, not the notes, moves the rotor window to the band.
    Panel().NotesEdit()->setPlainText("band of 20 m");
    EXPECT_TRUE(rotor.followed.empty());
    QComboBox* band = Panel().BandList();
    // Only the band list does: choosing "40" makes exactly one FollowBand call, with 6.
    band->setCurrentIndex(band->findText("40"));
    EXPECT_EQ(rotor.followed, std::vector<int>{6});
    Log().Cancel();
    // Moving to another record while browsing adds no FollowBand call.
    Log().Next();  // browsing moves no rotor
    EXPECT_EQ(rotor.followed.size(), 1u);
}

TEST_F(EntryHelpersTest, ChangeCountryTakesThePickersCountry)
{
    TCountryRecord rec;
    rec.Prefix = "DL";
    rec.Country = "Germany";
    rec.Continent = "EU";
    rec.IdNum = 230;
    rec.CqZone = 14;
    rec.ItuZone = 28;
    rec.PrefixList = "DL";
    QString error;
    // A one-record country table for DL is built, and it is set as the global CountryInfo, which
    // is reset at the end.
    ASSERT_TRUE(TCountryTable::Create("CountryEntry.db", {rec}, &error)) << error.toStdString();
    TCountryInfo info;
    ASSERT_TRUE(info.OpenTable("CountryEntry.db"));
    CountryInfo = &info;
    MakeWithLog();
    EditFirst();
    for (bool ok : {false, true}) {
        // The picker runs modally, so the timer fires inside its event loop to find it. The first
        // pass rejects it and the second types "Germ" and accepts.
        QTimer::singleShot(0, [ok] {
            auto* picker = qobject_cast<TPickCountry*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            if (!ok) {
                picker->reject();
                return;
            }
            QTest::keyClicks(picker->NameEdit(), "Germ");
            picker->accept();
        });
        Panel().CountryButton()->click();
        // A rejected pick leaves Country empty. An accepted one copies the country, prefix, zones
        // and DXCC 230 into the record.
        EXPECT_EQ(Log().FieldByName("Country").AsString(), ok ? "Germany" : "");
    }
    EXPECT_EQ(Log().FieldByName("Prefix").AsString(), "DL");
    EXPECT_EQ(Log().FieldByName("CQ_Zone").AsInteger(), 14);
    EXPECT_EQ(Log().FieldByName("ITU_Zone").AsInteger(), 28);
    EXPECT_EQ(Log().FieldByName("DxccNumber").AsInteger(), 230);
    // DXCC 230 has no entity list, so the county label is emptied.
    EXPECT_TRUE(Panel().CountyLabel()->text().trimmed().isEmpty());
    Log().Cancel();
    CountryInfo = nullptr;
}

TEST_F(EntryHelpersTest, BrowsingTheHeadingBesideTheCallIsThatOfTheQsoShown)
{
    auto country = [](const char* prefix, const char* name, double latitude, double longitude, int dxcc) {
        TCountryRecord rec;
        rec.Prefix = prefix;
        rec.Country = name;
        rec.Latitude = latitude;
        rec.Longitude = longitude;
        rec.IdNum = dxcc;
        rec.PrefixList = prefix;
        return rec;
    };
    QString error;
    ASSERT_TRUE(TCountryTable::Create("CountryBrowse.db",
                                      {country("JA", "Japan", 36, -138, 339), country("PY", "Brazil", -10, 53, 108),
                                       country("G", "England", 52, 1, 223)},
                                      &error))
        << error.toStdString();
    TCountryInfo info;
    ASSERT_TRUE(info.OpenTable("CountryBrowse.db"));
    CountryInfo = &info;
    TShowCountryInfo station(info);
    TLogbook2& lb = Make();
    // The station display hands each heading it works out to the logbook's heading label. The
    // logbook calls the display with each record's country data.
    station.LogbookHeading = [&lb](const QString& heading) { lb.SetHeadingText(heading); };
    TEntryLinks links;
    links.ShowCountryData = [&station](TCountryData& data) { station.ShowCountryData(data); };
    lb.SetEntryLinks(links);
    NewLog("BROWSEHEADING");
    const char* qsos[][2] = {{"JA1AAA", "Japan"}, {"PY2BBB", "Brazil"}, {"G3CCC", "England"}, {"XX9ZZZ", "Atlantis"}};
    for (const auto& [call, name] : qsos) {
        TQsoData qso = MakeQso(call, QDate(2024, 3, 1));
        qso.Country = name;
        ASSERT_TRUE(lb.AddQsoRecord(qso));
    }
    // A stale "57" is seeded here, so any record that failed to set its own heading would show it.
    lb.SetHeadingText("57");  // the station an earlier lookup showed

    TLogInterface& frame = lb.CurrentFrame();
    QStringList headings;
    for (frame.Log().First(); !frame.Log().Eof(); frame.Log().Next()) {
        // AppRunning is global, so it is set only for the two timer ticks and then restored.
        const bool running = AppRunning;
        AppRunning = true;
        frame.Timer1Timer();  // the tick after scrolling stopped, and the one that shows the record
        frame.Timer1Timer();
        AppRunning = running;
        headings << Panel().HeadingLabel()->text();
    }
    CountryInfo = nullptr;
    ASSERT_EQ(headings.size(), 4);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(qsos[n][0]);
        TCountryData data;
        ASSERT_TRUE(info.LookupCountryName(qsos[n][1], data));
        // Each known country's label matches the heading LookupCountryName gives for it, and
        // neighbouring QSOs differ.
        EXPECT_EQ(headings[n], data.Heading) << "the heading to the QSO shown";
    }
    EXPECT_NE(headings[0], headings[1]);
    EXPECT_NE(headings[1], headings[2]);
    // Atlantis is not in the table, so its label is empty rather than keeping the previous
    // heading.
    EXPECT_EQ(headings[3], "") << "a country the table does not know shows no heading, not an earlier one";
}

}  // namespace
}  // namespace vexta::test
