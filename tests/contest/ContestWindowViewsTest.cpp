// The contest window's parts around the entry lines, driven offscreen with keys where the operator
// would use them: the multiplier pick list, the country picker and Station Info on the line, the
// automatic spot, stations handed over from spots, the spot classification for the contest views, the
// frames beside the QSO grid, the grid's saved layout, colours, voice recording and help topics.
#include "tests/contest/ContestWindowSupport.h"

#include "cluster/SendDxSpot.h"
#include "contest/ContestColors.h"
#include "contest/PartialFrame.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "core/PeerLink.h"
#include "core/PickCountry.h"
#include "core/ShowCountryInfo.h"
#include "core/TextUtils.h"
#include "logbook/ColumnEditor.h"
#include "logbook/GridColumns.h"
#include "logbook/Logbook2Links.h"
#include "logbook/QsoData.h"
#include "platform/Help.h"
#include "platform/ProgramDir.h"
#include "platform/IniFile.h"
#include "platform/TableModel.h"
#include "platform/WinColor.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace vexta::test {
namespace {

// Only the text of each spot is kept, which is what the cluster checks compare.
struct TRecordingSpotSender : ISpotSender {
    QStringList texts;
    void SendSpot(const TSpotData& spot) override { texts << spot.Text; }
};

// Played and recorded file names are collected. IsPlaying always reports false, so nothing waits
// on playback.
struct TRecordingVoice : IVoiceKeyerLink {
    QStringList played, recorded;
    void PlayMessage(const QString& file) override { played << file; }
    void RecordMessage(const QString& file) override { recorded << file; }
    void StopMessage() override {}
    bool IsPlaying() override { return false; }
};

// The views' windows: what reached them.
struct TRecordingViews : TStandInViewWindow {
    QStringList spots, bandMap, worked, learned;
    // Spot lines are stored as "kind line", worked stations as "call@freq" and band-map entries as
    // "kind call", so a single list comparison checks both the kind and the station.
    void AddSpot(int kind, const QString& line, int) override { spots << QString::number(kind) + " " + line; }
    void MarkWorked(const QString& call, const QString& freq) override { worked << call + "@" + freq; }
    void AddSpot(const TCallBandMode& spot, int kind, int) override { bandMap << QString::number(kind) + " " + spot.Call; }
    void LearnQso(const TContestData& data) override { learned << data.Call; }
};

// A band-map frame in the window.
struct TRecordingFrame : TStandInFrame {
    // The frame is captioned "Band Map". worked counts each WorkSelectedSpot call the window
    // makes.
    TRecordingFrame() : TStandInFrame("Band Map") {}
    QStringList spots;
    int worked = 0;
    void AddSpot(const TCallBandMode& spot, int kind, int) override { spots << QString::number(kind) + " " + spot.Call; }
    void WorkSelectedSpot() override { ++worked; }
};

class ContestWindowViews : public TContestWindowFixture {
protected:
    TRecordingSpotSender cluster;
    TRecordingVoice voice;
    TRecordingViews views;

    // The base links are kept, and only the spot sender and voice keyer are replaced by the
    // recording ones.
    TContestLinks Links() override
    {
        TContestLinks links = TContestWindowFixture::Links();
        links.Spots = &cluster;
        links.Voice = &voice;
        return links;
    }
    // The window again, with the views of this test.
    void Reopen()
    {
        Open(false);
        // The recording views fill the first two slots. The third stays empty here, and later
        // tests pass a frame in that slot.
        form->SetViews({&views, &views, nullptr});
    }
    // A whole QSO typed on the line, with the frequency the line knows.
    void LogWithFrequency(const QString& call, const QString& freq)
    {
        Line().CallBox()->setFocus();
        Type(call);
        // The frequency is set after the call is typed, so it is what the line holds when the QSO
        // is saved. An empty string leaves the QSO without a frequency.
        Line().SetFrequency(freq);
        for (int i = 0; i < 3; ++i)
            Type(" ");
        Type("5");
        Key(Qt::Key_Return);
    }
    // Builds a CW spot. Band bc20m gets 14025, and every other band, bc60m included, gets 7010.
    static TCallBandMode Spot(const QString& call, int band, const QString& comment = {})
    {
        TCallBandMode spot;
        spot.Call = call;
        spot.Band = band;
        spot.Mode = mdCW;
        spot.FreqText = band == bc20m ? "14025.0" : "7010.0";
        spot.FreqKHz = band == bc20m ? 14025 : 7010;
        spot.Comment = comment;
        return spot;
    }
};

// The pick list opens under the exchange box on Down or Up, but only once it has items. Enter
// picks and closes it without saving. A click fills the box and keeps the list open, and Escape
// closes it without clearing anything.
TEST_F(ContestWindowViews, ThePickListFillsTheMultiplierBoxFromTheKeyboard)
{
    TEntryFrame& line = Line();
    line.ExchangeBox(1)->setFocus();
    Key(Qt::Key_Down);
    EXPECT_FALSE(form->PickList()->isVisible()) << "an empty pick list never shows";

    // The picked entry goes to the box of MultFieldId, which is Field1 here, i.e. exchange box 1.
    form->Config().MultFieldId = fcField1;
    form->AddPickItem("Alameda", "ALAM");
    form->AddPickItem("Alpine", "ALPI");
    form->AddPickItem("Amador", "AMAD");
    Key(Qt::Key_Down);
    ASSERT_TRUE(form->PickList()->isVisible());
    EXPECT_EQ(Focus(), form->PickList());
    EXPECT_GE(form->PickList()->y(), line.ExchangeBox(1)->mapTo(form->PickList()->parentWidget(), QPoint(0, 0)).y())
        << "the list opens under its box";
    // The Down that opened the list and one more Down lead to the second item, ALPI.
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(line.ExchangeBox(1)->text(), "ALPI");
    EXPECT_FALSE(form->PickList()->isVisible());
    EXPECT_EQ(Focus(), line.ExchangeBox(1));
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 0) << "Enter in the list picks, it does not save";

    // A click puts the entry in and keeps the list; Escape closes it and returns to the box.
    Key(Qt::Key_Up);
    ASSERT_TRUE(form->PickList()->isVisible());
    QListWidget* list = form->PickList();
    // The click goes to the viewport at the centre of item 2, AMAD.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(line.ExchangeBox(1)->text(), "AMAD");
    EXPECT_TRUE(list->isVisible());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Focus(), line.ExchangeBox(1));
    EXPECT_EQ(line.CallBox()->text(), QString());
    EXPECT_EQ(line.ExchangeBox(1)->text(), "AMAD") << "Escape in the list clears nothing";
}

// Ctrl+Z opens the country picker only once the line has a country. The chosen country and its
// prefix are then saved with the QSO, and a click on the country box opens the picker too.
TEST_F(ContestWindowViews, TheCountryPickerChangesTheCountryTheQsoIsSavedWith)
{
    TEntryFrame& line = Line();
    QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no picker without a country";

    Type("DL1ABC ");
    ASSERT_FALSE(line.CountryBox()->text().isEmpty());
    const QString looked = line.CountryBox()->text();
    QString picked, pickedPrefix;
    // The handler picks the first row that differs from the looked-up country, then reads the
    // prefix after accept, so the saved prefix can be compared below.
    OnModal<TPickCountry>([&](TPickCountry* picker) {
        QListWidget* list = picker->List();
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text() != looked) {
                list->setCurrentRow(i);
                picked = list->item(i)->text();
                break;
            }
        }
        picker->accept();
        pickedPrefix = picker->GetPrefix();
    });
    QTest::keyClick(Focus(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(line.CountryBox()->text(), picked);
    EXPECT_EQ(line.CountryData().Country, picked);

    form->activateWindow();  // back from the dialog
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    line.ExchangeBox(1)->setFocus();
    Type("1");
    Key(Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1) << messages.LastText().toStdString();
    EXPECT_EQ(Row(1).Country, picked);
    EXPECT_EQ(Row(1).Prefix, pickedPrefix);

    // A click on the country box opens the picker too; Cancel keeps the country.
    Type("DL1ABC ");
    // Rejecting the picker leaves the looked-up country in the box.
    OnModal<TPickCountry>([](TPickCountry* picker) { picker->reject(); });
    QTest::mouseClick(line.CountryBox(), Qt::LeftButton);
    EXPECT_EQ(line.CountryBox()->text(), looked);
}

TEST_F(ContestWindowViews, StationInfoShowsTheTypedStationAndPublishesItsHeading)
{
    // The info window is a local object, so the global pointer is cleared at the end of the test.
    // Otherwise it would still point at the destroyed window.
    TShowCountryInfo info(*countries);
    ShowCountryInfo = &info;
    QStringList headings;
    info.ContestHeading = [&headings](const QString& h) { headings << h; };
    // Reopen builds the window after the pointer is set, so the window finds this info window.
    Reopen();
    EXPECT_TRUE(info.isVisible()) << "the contest shows the Station Info window";
    Type("JA1ABC");
    EXPECT_EQ(info.Text(TShowCountryInfo::Call), "JA1ABC");
    EXPECT_EQ(info.Text(TShowCountryInfo::Country), Line().CountryBox()->text());
    ASSERT_FALSE(headings.isEmpty());
    // The most recent heading published is the one the line computed for JA1ABC.
    EXPECT_EQ(headings.last(), Line().CountryData().Heading);
    Key(Qt::Key_Escape);
    ShowCountryInfo = nullptr;
}

// A spot goes out only for a QSO that is written, has a frequency, and is logged while Auto
// Spotting is on. Its comment is taken from the field that AutoSpotField names.
TEST_F(ContestWindowViews, TheAutomaticSpotFollowsAWrittenNewQsoOnly)
{
    Reopen();
    form->Config().AutoSpotField = 20;
    form->Config().AutoSpotPrefix = "WPX";
    form->Action(cmd::contest::AutoSpotting)->trigger();
    ASSERT_TRUE(form->Action(cmd::contest::AutoSpotting)->isChecked());
    LogWithFrequency("DL1ABC", "14025.0");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    // The auto spot carries the prefix and the multiplier "DL". The views are also told the
    // station was worked at that frequency and learn the QSO.
    EXPECT_EQ(cluster.texts, QStringList{"DX DL1ABC 14025.0   WPX - DL"});
    EXPECT_EQ(views.worked, QStringList{"DL1ABC@14025.0"});
    EXPECT_EQ(views.learned, QStringList{"DL1ABC"});

    LogWithFrequency("K1ABC", "");
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 2);
    EXPECT_EQ(cluster.texts.size(), 1) << "no frequency, no spot";

    form->Action(cmd::contest::AutoSpotting)->trigger();
    LogWithFrequency("G4ABC", "14026.0");
    EXPECT_EQ(cluster.texts.size(), 1) << "Auto Spotting off";

    // A write that fails sends nothing.
    form->Action(cmd::contest::AutoSpotting)->trigger();
    FailWrites();
    LogWithFrequency("F5ABC", "14027.0");
    LetWritesThrough();
    EXPECT_TRUE(messages.LastText().startsWith("The Qso was not saved")) << messages.LastText().toStdString();
    EXPECT_EQ(cluster.texts.size(), 1);

    // The comment by the configured field.
    TContestData data;
    data.Multiplier1 = "DL";
    data.Multiplier2 = "14";
    data.Field1 = "001";
    data.Field4 = "NY";
    // As traced by the data: 20 gives Multiplier1, 21 gives Field1, 24 gives Field4 and 25 gives
    // Multiplier2. 0 and 26 give no comment at all, not even the prefix.
    const std::vector<std::pair<int, QString>> cases{
        {20, "WPX - DL"}, {21, "WPX - 001"}, {24, "WPX - NY"}, {25, "WPX - 14"}, {0, ""}, {26, ""}};
    for (const auto& [field, comment] : cases) {
        form->Config().AutoSpotField = field;
        EXPECT_EQ(form->AutoSpotComment(data), comment) << field;
    }
}

// F12 spots the selected QSO from the call box or the grid, skipping a QSO with no frequency.
// Shift+F12 sends what the dialog holds unless it is cancelled or the call is refused. With the
// log closed, F12 reports that no log is active.
TEST_F(ContestWindowViews, F12SpotsTheSelectedQsoAndShiftF12TheSpotTypedInTheDialog)
{
    Reopen();
    form->Config().AutoSpotPrefix = "WPX";
    LogWithFrequency("OH2ABC/4", "14025.0");
    LogWithFrequency("K1ABC", "");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 2) << messages.LastText().toStdString();
    // The row order is not assumed: the row holding the stroked call is found first.
    const int stroked = Row(1).Call == "K1ABC" ? 2 : 1;
    ASSERT_EQ(Row(stroked).Call, "OH2ABC/4") << "a call with a stroke is saved as typed";
    EXPECT_TRUE(cluster.texts.isEmpty()) << "Auto Spotting is off";

    form->QsoModel()->SetCurrentRow(stroked - 1);
    Line().CallBox()->setFocus();
    Key(Qt::Key_F12);
    // Unlike the auto spot, this text has a single blank before the prefix.
    EXPECT_EQ(cluster.texts, QStringList{"DX OH2ABC/4 14025.0 WPX"});
    form->QsoGrid()->setFocus();
    Key(Qt::Key_F12);
    EXPECT_EQ(cluster.texts.size(), 2) << "from the grid as well";
    cluster.texts.removeLast();
    Line().CallBox()->setFocus();
    form->QsoModel()->SetCurrentRow(2 - stroked);
    Key(Qt::Key_F12);
    EXPECT_EQ(cluster.texts.size(), 1) << "a QSO without a frequency is no spot";

    // The dialog takes the radio's frequency; its text ends in the prefix, one blank after a comment.
    radio.radio1.Connected = true;
    radio.radio1.DisplayFreq = "7012.5";
    struct Case {
        QString call, notes;
        bool ok;
        QString sent;
    };
    const Case cases[] = {
        {"DL1ABC", "UP 2", true, "DX DL1ABC 7012.5 UP 2 WPX"},
        {"DL1ABC", "", true, "DX DL1ABC 7012.5 WPX"},
        {"DL1ABC", "UP 2", false, ""},  // cancelled
        {"D", "", true, ""},            // refused: "Invalid call"
    };
    for (const Case& c : cases) {
        cluster.texts.clear();
        OnModal<TSendDxSpot>([c](TSendDxSpot* dialog) {
            EXPECT_EQ(dialog->FreqEdit()->text(), "7012.5");
            QTest::keyClicks(dialog->CallEdit(), c.call);
            dialog->NotesEdit()->setText(c.notes);
            c.ok ? dialog->accept() : dialog->reject();
        });
        QTest::keyClick(Focus(), Qt::Key_F12, Qt::ShiftModifier);
        // Waiting for the window to become active again makes the next keyClick reach the contest
        // window and not the closed dialog.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get())) << "the window has the keyboard again";
        ASSERT_EQ(Focus(), Line().CallBox());
        EXPECT_EQ(cluster.texts, c.sent.isEmpty() ? QStringList{} : QStringList{c.sent}) << c.call.toStdString();
    }
    EXPECT_EQ(messages.LastText(), "Invalid call");

    form->ExecuteAction(cmd::contest::CloseLog);
    Key(Qt::Key_F12);
    EXPECT_EQ(messages.LastText(), "No log active");
    EXPECT_TRUE(cluster.texts.isEmpty());
}

// F10 posts nothing until the peer link has learned the station program. After that, seven presses
// with different modifiers and current radios produce the four posts in the expected list, each
// carrying the heading h taken from the line.
TEST_F(ContestWindowViews, AntennaKeysAskTheStationProgramForTheHeadingShown)
{
    struct TRecordingTransport : IPeerTransport {
        std::vector<std::pair<qint32, qint64>> posts;
        void Broadcast(qint32, qint64, bool) override {}
        void Post(qint64, qint32 w, qint64 l) override { posts.push_back({w, l}); }
        qint64 AppWindowHandle() const override { return 4242; }
    } transport;
    TPeerLink peer(&transport);
    SetActivePeerLink(&peer);
    Type("JA1ABC");
    const QString heading = Line().CountryData().Heading;
    // The heading is parsed to a number for the post values, so it must be an integer.
    ASSERT_TRUE(IsInteger(heading)) << heading.toStdString();
    EXPECT_EQ(form->HeadingLabel()->text(), "Hdg: " + heading);
    Key(Qt::Key_F10);
    EXPECT_TRUE(transport.posts.empty()) << "no station program known yet";

    // The peer link handles one message here. The F10 presses that follow are the first ones that
    // post.
    peer.HandleMessage(2, 777, {});
    Key(Qt::Key_F10);
    QTest::keyClick(Focus(), Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(Focus(), Qt::Key_F10, Qt::ControlModifier);
    radio.current = 2;
    Key(Qt::Key_F10);
    radio.current = 0;
    Key(Qt::Key_F10);
    radio.current = 1;
    for (const char* shown : {"", "12.5"}) {
        form->SetHeadingText(shown);
        Key(Qt::Key_F10);
    }
    const qint64 h = heading.toLongLong();
    using P = std::pair<qint32, qint64>;
    EXPECT_EQ(transport.posts, (std::vector<P>{{8, h}, {10, h}, {12, h}, {9, h}}));
    EXPECT_EQ(Line().CallBox()->text(), "JA1ABC") << "the keys change no box";
    // The peer link is local to the test, so the active link is cleared before it is destroyed.
    SetActivePeerLink(nullptr);
}

TEST_F(ContestWindowViews, AStationFromASpotLandsInTheLineOfItsRadio)
{
    Reopen();
    form->SelectEntryLine(2);
    form->EntryLine(1)->BandSourceBox()->setCurrentIndex(2);
    panelCodes.clear();
    form->StartQsoFromSpot(0, Spot("dl1abc", bc40m), 2);
    EXPECT_EQ(panelCodes, (std::vector<int>{cmd::SelectRadio2, cmd::ShowContest}));
    ASSERT_EQ(form->ActiveEntry(), form->EntryLine(1)) << "line 1 follows radio 2";
    TEntryFrame& line = Line();
    EXPECT_EQ(line.CallBox()->text(), "DL1ABC");
    EXPECT_EQ(line.BandBox()->currentText(), "40");
    EXPECT_EQ(line.ModeBox()->currentText(), "CW");
    EXPECT_EQ(line.Frequency(), "7010.0");
    EXPECT_FALSE(line.CountryBox()->text().isEmpty()) << "the call was processed";
    EXPECT_EQ(line.SentBox()->text(), "599");
    EXPECT_EQ(Focus(), line.SentBox());

    // A band the contest does not have leaves the band box; radio 3 keeps the active line.
    TCallBandMode sixty = Spot("G4ABC", bc60m);
    sixty.Mode = mdSSB;
    form->StartQsoFromSpot(0, sixty, 3);
    EXPECT_EQ(form->ActiveEntry(), form->EntryLine(1));
    EXPECT_EQ(line.CallBox()->text(), "G4ABC");
    EXPECT_EQ(line.BandBox()->currentText(), "40");
    EXPECT_EQ(line.ModeBox()->currentText(), "SSB");
    // The SSB spot gives the two-digit report "59" in place of CW's "599".
    EXPECT_EQ(line.SentBox()->text(), "59");
}

// Spots are classified against the log. The views receive a kind number with each spot, and spots
// on 60 m, with mode 9, or with band and mode 99 reach no view. The frame's menu filters which
// kinds it shows.
TEST_F(ContestWindowViews, SpotsAreClassifiedForTheContestViews)
{
    Reopen();
    LogQso("DL1ABC", "5");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    IContestRules& rules = form->Rules();
    rules.ClassifySpot(Spot("DL1ABC", bc20m), "DX de X: 14025.0 DL1ABC");
    rules.ClassifySpot(Spot("DL2XYZ", bc20m), "DX de X: 14025.0 DL2XYZ");
    rules.ClassifySpot(Spot("K1ABC", bc20m), "DX de X: 14025.0 K1ABC");
    rules.ClassifySpot(Spot("K1ABC", bc60m), "DX de X: 5357.0 K1ABC");
    TCallBandMode phone = Spot("K2ABC", bc20m);
    phone.Mode = 9;  // a mode outside the contest
    rules.ClassifySpot(phone, "DX de X: 14080.0 K2ABC");
    TCallBandMode odd = Spot("K3ABC", 99);  // codes beyond every set are dropped, not looked up
    odd.Mode = 99;
    rules.ClassifySpot(odd, "DX de X: 99.0 K3ABC");
    EXPECT_EQ(views.spots, (QStringList{"5 DX de X: 14025.0 DL1ABC", "2 DX de X: 14025.0 DL2XYZ",
                                        "1 DX de X: 14025.0 K1ABC"}));
    EXPECT_EQ(views.bandMap, (QStringList{"5 DL1ABC", "2 DL2XYZ", "1 K1ABC"})) << "the window while no frame shows";

    // With the band map in the window, the frame takes the spots its Band Map menu lets through.
    auto& frame = *new TRecordingFrame;  // the window takes it
    form->SetViews({nullptr, nullptr, &frame});
    form->Action(cmd::contest::BandMapInMainWindow)->trigger();
    ASSERT_TRUE(frame.isVisible());
    views.bandMap.clear();
    auto classifyAll = [&] {
        frame.spots.clear();
        for (const char* call : {"DL1ABC", "DL2XYZ", "K1ABC"})
            rules.ClassifySpot(Spot(call, bc20m), QString("DX de X: 14025.0 ") + call);
        return frame.spots;
    };
    // At start the frame drops kind 5, DL1ABC, which is already logged. With New Mults Only, only
    // kind 1, K1ABC, passes.
    EXPECT_EQ(classifyAll(), (QStringList{"2 DL2XYZ", "1 K1ABC"})) << "New Stations Only at start";
    form->Action(cmd::contest::AllStations)->trigger();
    EXPECT_EQ(classifyAll(), (QStringList{"5 DL1ABC", "2 DL2XYZ", "1 K1ABC"}));
    form->Action(cmd::contest::NewMultsOnly)->trigger();
    EXPECT_EQ(classifyAll(), QStringList{"1 K1ABC"});
    EXPECT_FALSE(form->Action(cmd::contest::AllStations)->isChecked());
    // Once the frame shows, the window's band-map view gets none of these spots.
    EXPECT_TRUE(views.bandMap.isEmpty());
}

// The frames sit left of the grid in the order partials, band map, then grid. Focus keys jump into
// them and Escape returns to the call box. Closing or unticking a frame hides it, and the
// multiplier window comes back after a reopen.
TEST_F(ContestWindowViews, FramesTakeTheirPlacesAndEscapeReturnsTheFocus)
{
    Reopen();
    auto& bandMap = *new TRecordingFrame;  // the window takes it
    form->SetViews({nullptr, nullptr, &bandMap});
    QWidget* partials = form->PartialFrame();
    ASSERT_NE(partials, nullptr);
    EXPECT_FALSE(partials->isVisible());

    form->Action(cmd::contest::PartialsInMainWindow)->trigger();  // Show Partial Calls in Main Window
    ASSERT_TRUE(partials->isVisible());
    form->Action(cmd::contest::BandMapInMainWindow)->trigger();
    ASSERT_TRUE(bandMap.isVisible());
    // Layout is settled by processing events before the widgets' positions are read.
    QApplication::processEvents();
    const int gridLeft = form->QsoGrid()->mapTo(form.get(), QPoint(0, 0)).x();
    const int partialsLeft = partials->mapTo(form.get(), QPoint(0, 0)).x();
    const int bandMapLeft = bandMap.mapTo(form.get(), QPoint(0, 0)).x();
    EXPECT_LT(partialsLeft, bandMapLeft) << "partials, band map, then the grid";
    EXPECT_LT(bandMapLeft, gridLeft);

    // Ctrl+P into the partials list and Escape back to the call box.
    Line().CallBox()->setFocus();
    QTest::keyClick(Focus(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Focus(), form->PartialFrame()->LogList());
    Key(Qt::Key_Escape);
    EXPECT_EQ(Focus(), Line().CallBox());

    // A half-typed call stays unprocessed when Ctrl+A moves to the band map; Enter there works its spot.
    Type("DL1");
    // Ctrl+A leaves "DL1" unprocessed, so no message is raised and the reports are not reached.
    QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Focus(), bandMap.FocusTarget()) << "processing the call would have moved on to the reports";
    EXPECT_EQ(messages.Count(), 0);
    // Enter in the band map works its selected spot once and books nothing.
    Key(Qt::Key_Return);
    EXPECT_EQ(bandMap.worked, 1);
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 0);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Focus(), Line().CallBox());
    EXPECT_EQ(Line().CallBox()->text(), "DL1");

    // Closing a frame gives its room back; unticking the item hides the frame too.
    form->ExecuteAction(cmd::contest::ClosePartialsFrame);
    EXPECT_FALSE(partials->isVisible());
    form->Action(cmd::contest::BandMapInMainWindow)->trigger();
    EXPECT_FALSE(bandMap.isVisible());
    form->ExecuteAction(cmd::contest::ExpandWindow);
    // ExpandWindow sizes the window to 1024 by 720, or to the minimum size hint if that is larger.
    // The height must still come out as 720.
    EXPECT_EQ(form->size(), QSize(1024, 720).expandedTo(form->minimumSizeHint()));
    EXPECT_EQ(form->height(), 720);

    // "Zone/Multiplier Map" shows the multiplier window, and it is back when the window reopens.
    auto multsWindow = [] {
        // The multiplier window is found among the top-level widgets by its object name, and only
        // while it is visible.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Mults" && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    form->ExecuteAction(cmd::contest::MultiplierMap);
    ASSERT_NE(multsWindow(), nullptr);
    form->close();
    Open(false);
    QApplication::processEvents();
    EXPECT_NE(multsWindow(), nullptr);
}

// Hiding Notes and retitling Call in the column editor changes the grid at once, and the change
// survives a reopen. With the log closed, the editor refuses with a message.
TEST_F(ContestWindowViews, TheColumnEditorChangesTheGridAndTheLayoutComesBackWithTheWindow)
{
    LogQso("DL1ABC", "5");
    form->Action(cmd::contest::ColumnEditor)->trigger();
    TColumnEditor* editor = form->ColumnEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    TGridColumns* columns = form->GridColumns();
    // notes and call are column indexes from the grid's column list, and the editor's field list
    // uses the same indexes.
    const int notes = columns->IndexOfField("Notes"), call = columns->IndexOfField("Call");
    ASSERT_EQ(editor->FieldList()->item(call)->text(), "Call");
    editor->FieldList()->setCurrentRow(notes);
    editor->VisibleBox()->setChecked(false);
    editor->FieldList()->setCurrentRow(call);
    // The title is selected first, so the typed "Callsign" replaces it instead of being appended.
    editor->TitleEdit()->selectAll();
    QTest::keyClicks(editor->TitleEdit(), "Callsign");
    auto expectChanged = [&](const char* when) {
        QAbstractItemModel* shown = form->QsoGrid()->model();
        EXPECT_TRUE(form->QsoGrid()->isColumnHidden(notes)) << when;
        EXPECT_EQ(shown->headerData(call, Qt::Horizontal).toString(), "Callsign") << when;
        EXPECT_EQ(shown->data(shown->index(0, call)).toString(), "DL1ABC") << when;
    };
    expectChanged("in the editor");
    form->close();
    Open(false);
    ASSERT_NE(form->GridColumns(), nullptr);
    expectChanged("after the window reopened");

    form->ExecuteAction(cmd::contest::CloseLog);
    form->ExecuteAction(cmd::contest::ColumnEditor);
    EXPECT_EQ(messages.LastText(), "No contest log file open");
}

// The layout file is named after the contest with ".clm". Closing the window writes it, and
// reopening restores the order and visibility. Deleting it needs a Yes, and once deleted it is not
// written back on close.
TEST_F(ContestWindowViews, TheGridLayoutIsKeptUntilItIsDeleted)
{
    const QString file = form->ColumnFile();
    EXPECT_EQ(QFileInfo(file).fileName(), "CQ WPX.clm");
    TGridColumns* columns = form->GridColumns();
    ASSERT_NE(columns, nullptr);
    const int notes = columns->IndexOfField("Notes");
    EXPECT_TRUE(columns->Column(notes).Visible);
    // The defaults checked here are Notes shown, DxccNumber hidden and Points titled "Pts".
    EXPECT_FALSE(columns->Column(columns->IndexOfField("DxccNumber")).Visible) << "a hidden design column";
    EXPECT_EQ(columns->Column(columns->IndexOfField("Points")).Title, "Pts");
    columns->SetVisible(notes, false);
    columns->Move(columns->IndexOfField("Call"), 0);
    form->close();
    ASSERT_TRUE(QFileInfo::exists(file));

    Open(false);
    columns = form->GridColumns();
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->Column(0).FieldName, "Call");
    EXPECT_FALSE(columns->Column(columns->IndexOfField("Notes")).Visible);
    EXPECT_EQ(form->QsoModel()->ColumnField(0), "Call") << "the grid shows the saved order";

    // The mrNo answer refuses the deletion. Then mrYes confirms it and mrOk closes the restart
    // notice, in the order the two boxes appear.
    messages.Answer(mrNo);
    form->ExecuteAction(cmd::contest::DeleteColumnFormat);
    EXPECT_TRUE(QFileInfo::exists(file));
    messages.Answer(mrYes);
    messages.Answer(mrOk);
    form->ExecuteAction(cmd::contest::DeleteColumnFormat);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(messages.LastText(), "You must close and restart the contest module for changes to take effect");
    form->close();
    EXPECT_FALSE(QFileInfo::exists(file)) << "a deleted layout is not written back";
    Open(false);
    EXPECT_EQ(form->GridColumns()->Column(0).FieldName, "Qso");
}

// The background and panel colours come from the settings file. The panel colour goes to the
// active line only, and the colours dialog changes and stores it. A skin's panel colour then
// reaches the inactive line.
TEST_F(ContestWindowViews, ColoursComeFromTheSettingsAndTheColorsDialog)
{
    {
        // The block ends the settings object's life before the window reopens and reads the file.
        TIniFile ini(SettingsFileName());
        ini.WriteInteger("Contesting", "Background", QColorToWinColor(QColor(255, 255, 224)));
        ini.WriteInteger("Contesting", "PanelColor", QColorToWinColor(QColor(0, 128, 128)));
    }
    Reopen();
    EXPECT_EQ(form->QsoGrid()->palette().color(QPalette::Base), QColor(255, 255, 224));
    EXPECT_EQ(form->EntryLine(1)->palette().color(QPalette::Window), QColor(0, 128, 128));
    EXPECT_NE(form->EntryLine(2)->palette().color(QPalette::Window), QColor(0, 128, 128));
    form->SelectEntryLine(2);
    EXPECT_EQ(form->EntryLine(2)->palette().color(QPalette::Window), QColor(0, 128, 128)) << "the active line";

    // The colour dialog handler is set up inside the contest colours handler, before the panel
    // colour button is clicked, so it is ready when that button opens the dialog.
    OnModal<TContestColors>([](TContestColors* dialog) {
        OnModal<QColorDialog>([](QColorDialog* colors) {
            colors->setCurrentColor(QColor(128, 0, 128));
            colors->accept();
        });
        dialog->PanelColorButton()->click();
        dialog->accept();
    });
    form->ExecuteAction(cmd::contest::Colors);
    EXPECT_EQ(form->EntryPanelColor(), QColor(128, 0, 128));
    EXPECT_EQ(form->EntryLine(2)->palette().color(QPalette::Window), QColor(128, 0, 128));
    EXPECT_EQ(WinColorToQColor(TIniFile(SettingsFileName()).ReadInteger("Contesting", "PanelColor", 0)),
              QColor(128, 0, 128));

    // A skin's panel colour reaches the inactive line and the status frame.
    PanelColor = QColor(10, 20, 30);
    form->ApplyPanelColors();
    EXPECT_EQ(form->EntryLine(1)->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(form->EntryLine(2)->palette().color(QPalette::Window), QColor(128, 0, 128));
    // The global colour is reset so later tests start without a skin colour.
    PanelColor = QColor();
}

// Message 3 is recorded as "CQWPX_Msg3.Wav" in the wave folder, and F3 in SSB plays that same
// path. For message 4, a file already on disk named with ".wav" is played from that exact name.
TEST_F(ContestWindowViews, VoiceMessagesAreRecordedUnderTheNamesTheyArePlayedFrom)
{
    Reopen();
    form->ExecuteAction(cmd::contest::RecordVoiceMessage(3));
    ASSERT_EQ(voice.recorded.size(), 1);
    EXPECT_EQ(QFileInfo(voice.recorded[0]).fileName(), "CQWPX_Msg3.Wav");
    EXPECT_EQ(QFileInfo(voice.recorded[0]).absolutePath(), QFileInfo(Folders.WaveDir).absoluteFilePath());
    Line().ModeBox()->setCurrentText("SSB");
    Line().CallBox()->setFocus();
    QTest::keyClick(Focus(), Qt::Key_F3);
    EXPECT_EQ(voice.played, voice.recorded);
    // A message on disk under another spelling of its name plays from that file.
    QFile older(QDir(Folders.WaveDir).filePath("CQWPX_Msg4.wav"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    QTest::keyClick(Focus(), Qt::Key_F4);
    ASSERT_EQ(voice.played.size(), 2);
    EXPECT_EQ(voice.played[1], older.fileName());
}

TEST_F(ContestWindowViews, HelpTopicsOpenTheirPagesInsteadOfReachingTheControlPanel)
{
    // The opener records each URL and reports success, so no page is opened for real.
    QList<QUrl> opened;
    SetHelpOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Pages of the program folder alone: the shipped ones are left out here.
    QDir().mkpath(ProgramDir() + "/nodata");
    // The old value is kept and restored at the end. Pointing the variable at an empty folder
    // means only pages in the program folder are found.
    const QByteArray data = qgetenv("VEXTA_DATA");
    qputenv("VEXTA_DATA", (ProgramDir() + "/nodata").toUtf8());
    QDir().mkpath(ProgramDir() + "/help");
    // An empty page is enough: only the file's presence is tested.
    QFile page(ProgramDir() + "/help/CQSPModes.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    panelCodes.clear();
    form->Action(cmd::contest::help::CqAndSpModes)->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).fileName(), "CQSPModes.html");
    form->Action(cmd::contest::help::SuperCheckPartials)->trigger();
    EXPECT_TRUE(messages.LastText().contains("SuperCheckPartial")) << "a missing page names its topic";
    // Neither help action reaches the control panel, whether its page exists or not.
    EXPECT_TRUE(panelCodes.empty());
    SetHelpOpener(nullptr);
    qputenv("VEXTA_DATA", data);
}

}  // namespace
}  // namespace vexta::test
