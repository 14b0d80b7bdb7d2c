// The contest window's real views offscreen with two radio doubles: the contest spots window lists the
// classified spots in their colours, the band map files them by band with the radio markers and ages
// them out, a spot is worked from the band map by Enter, and each entry line follows its own radio.
#include "tests/contest/ContestWindowSupport.h"

#include "contest/BandMap.h"
#include "contest/BandMapFrame.h"
#include "contest/MultMonitor.h"
#include "core/CommandCodes.h"
#include "core/SpotLine.h"
#include "core/SubBand.h"
#include "platform/IniFile.h"
#include "platform/WinColor.h"

#include <QAction>
#include <QHeaderView>
#include <QLCDNumber>
#include <QLabel>
#include <QTableView>

namespace vexta::test {
namespace {

class ContestViews : public TContestWindowFixture {
protected:
    qint64 nowMs = 12 * 3600 * 1000LL;

    TSubBand subBands;

    void SetUp() override
    {
        // Both radios report before the window opens, so each line takes its radio as band source.
        radio.radio1 = TRadioDouble::Report(1, "14025000", mdCW);
        radio.radio2 = TRadioDouble::Report(2, "7010000", mdCW);
        TContestWindowFixture::SetUp();
        // The supplied sub-band plan gives the spots their band and mode, as in the program.
        ASSERT_TRUE(InstallSuppliedFile("SubBand.db"));
        ASSERT_TRUE(subBands.Open("SubBand.db"));
        SubBand = &subBands;
        // The hub's first reports and the window's 250 ms step, which gives the band maps each line's band.
        form->UpdateFromRadio(1);
        form->UpdateFromRadio(2);
        form->TimerStep();
    }
    void TearDown() override
    {
        SubBand = nullptr;
        TContestWindowFixture::TearDown();
    }
    void BackToForm()
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    TContestLinks Links() override
    {
        TContestLinks links = TContestWindowFixture::Links();
        links.ViewClock = [this] { return nowMs; };
        return links;
    }
    // A cluster line as a node sends it, parsed as the spot pipeline parses it, through the contest's
    // hand-off.
    static QString ClusterLine(const QString& call, const QString& kHz)
    {
        return QString("DX de W3LPL:     %1  %2").arg(kHz, 8).arg(call).leftJustified(70) + "1200Z";
    }
    void Spot(const QString& call, const QString& kHz)
    {
        const QString line = ClusterLine(call, kHz);
        TCallBandMode spot;
        ASSERT_TRUE(ParseSpotLine(line, spot, [](int kHz) { return int(SubBand->FreqToSubBand(kHz)); }));
        form->Rules().ClassifySpot(spot, line);
    }
    TBandMapFrame& WindowMap() { return *form->BandMapWindow()->Frame(); }
    static QStringList Calls(const TBandMapFrame& map)
    {
        QStringList calls;
        for (const TContestMapSpot* s : map.Rows())
            calls << s->Call;
        return calls;
    }
    static QString Cell(const TBandMapFrame& map, int row, int column)
    {
        return map.Grid()->model()->index(row, column).data().toString();
    }
    static QColor CellColor(const TBandMapFrame& map, int row, int role)
    {
        return map.Grid()->model()->index(row, 3).data(role).value<QColor>();
    }
};

TEST_F(ContestViews, TheSpotsWindowListsClassifiedSpotsInTheirColours)
{
    LogQso("DL1ABC", "5");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    TMultMonitor& spots = *form->SpotsWindow();
    form->ExecuteAction(cmd::contest::ContestSpots);
    EXPECT_TRUE(spots.isVisible());
    EXPECT_EQ(spots.windowTitle(), "Contest Spots  <Ctrl-D>");
    BackToForm();

    Spot("DL1ABC", "14025.0");  // worked: not listed while New Stations Only is ticked
    Spot("DL2XYZ", "14026.0");  // DL is worked: a new station
    Spot("K1ABC", "14027.0");   // K is not: a new multiplier
    Spot("K1ABC", "14027.0");   // the same line from a second node
    ASSERT_EQ(spots.RowCount(), 2);
    EXPECT_EQ(spots.RowText(0), ClusterLine("DL2XYZ", "14026.0"));
    EXPECT_EQ(spots.RowClass(0), '2');
    EXPECT_EQ(spots.RowTextColor(0), QColor(Qt::blue));
    EXPECT_EQ(spots.RowClass(1), '1');
    EXPECT_EQ(spots.RowTextColor(1), QColor(Qt::red));
    EXPECT_EQ(spots.RowBackground(1), QApplication::palette().color(QPalette::Base));

    // With "All Stations" a worked station is listed too, in green; "New Mults Only" drops new stations.
    spots.MenuItem(cmd::mult_monitor::AllStations)->trigger();
    Spot("DL1ABC", "14025.0");
    ASSERT_EQ(spots.RowCount(), 3);
    EXPECT_EQ(spots.RowClass(2), '3');
    EXPECT_EQ(spots.RowTextColor(2), QColor(0, 128, 0));
    spots.MenuItem(cmd::mult_monitor::NewMultsOnly)->trigger();
    Spot("DL3AAA", "14028.0");
    EXPECT_EQ(spots.RowCount(), 3);

    // A QSO with a listed station on its listed frequency marks that line only: not another call that
    // holds the text, not the station elsewhere.
    spots.MenuItem(cmd::mult_monitor::AllStations)->trigger();
    Spot("K1ABCD", "14027.0");
    Spot("K1ABC", "21027.0");
    ASSERT_EQ(spots.RowCount(), 5);
    Line().CallBox()->setFocus();
    Type("K1ABC");
    Line().SetFrequency("14027");
    for (const char* key : {" ", " ", " ", "5"})
        Type(key);
    Key(Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 2);
    EXPECT_EQ(spots.RowTextColor(1), QColor(0, 128, 0)) << "K1ABC on 14027.0";
    EXPECT_EQ(spots.RowClass(1), '1') << "its class stays";
    EXPECT_EQ(spots.RowTextColor(3), QColor(Qt::red)) << "K1ABCD is another station";
    EXPECT_EQ(spots.RowTextColor(4), QColor(Qt::red)) << "K1ABC on 15 m is not the QSO";

    // The list keeps the last 100 lines.
    for (int n = 0; n < 100; ++n)
        Spot(QString("K%1ZZ").arg(n % 10) + QChar('A' + n / 10), QString::number(14000.0 + n * 0.5, 'f', 1));
    ASSERT_EQ(spots.RowCount(), 100);
    EXPECT_TRUE(spots.RowText(0).contains("K0ZZA")) << "the five older lines went";
    Spot("DL2XYZ", "14026.0");
    EXPECT_EQ(spots.RowCount(), 100);
    EXPECT_TRUE(spots.RowText(99).contains("DL2XYZ")) << "a line that scrolled off is listed again";

    // The colours come from [MultMonitor], all nine written back.
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("MultMonitor", "NewMultColor", 1), clRed);
    EXPECT_EQ(ini.ReadInteger("MultMonitor", "Background", 1), clWindow);
}

TEST_F(ContestViews, TheSpotsWindowWorksTheSelectedSpot)
{
    TMultMonitor& spots = *form->SpotsWindow();
    spots.MenuDispatcher(cmd::mult_monitor::StartQso);
    EXPECT_TRUE(radio.tunedSpots.isEmpty()) << "no spot, no tuning";
    Spot("K1ABC", "14027.0");
    Spot("JA1XYZ", "7012.5");
    spots.Grid()->setCurrentIndex(spots.Grid()->model()->index(1, 0));
    spots.MenuDispatcher(cmd::mult_monitor::StartQso);
    EXPECT_EQ(radio.tunedSpots, QStringList{"2:7012500"}) << "radio 2 is on 40 m";
    EXPECT_EQ(form->ActiveEntry(), form->EntryLine(2));
    EXPECT_EQ(Line().CallBox()->text(), "JA1XYZ");
    EXPECT_EQ(Line().Frequency(), "7012.5");
    spots.MenuDispatcher(cmd::mult_monitor::GotoFreqRadio1);
    EXPECT_EQ(radio.tunedSpots.last(), "1:7012500");
    spots.MenuDispatcher(cmd::mult_monitor::RotateAntenna);
    EXPECT_EQ(messages.LastText(), "No heading determined");
}

TEST_F(ContestViews, TheBandMapWindowFilesSpotsByBandWithMarkersAndForgetsThemAfterTheTimeOut)
{
    TBandMap& window = *form->BandMapWindow();
    form->ExecuteAction(cmd::contest::BandMap);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Contest Band Map <Ctrl-A>");
    BackToForm();
    Spot("K1ABC", "14030.0");
    Spot("DL2XYZ", "14020.0");
    Spot("JA1XYZ", "7012.5");
    Spot("K1ABC", "14033.0");  // the station moved
    EXPECT_TRUE(WindowMap().RedisplayPending()) << "filing only marks the grid";
    WindowMap().Redisplay();
    EXPECT_EQ(Calls(WindowMap()), (QStringList{"JA1XYZ", "DL2XYZ", "K1ABC"})) << "all bands, by frequency";
    EXPECT_EQ(Cell(WindowMap(), 2, 2), "14033.0");
    EXPECT_EQ(CellColor(WindowMap(), 2, Qt::ForegroundRole), QColor(Qt::red));

    // Radio 1 at 14025 kHz marks the spot under it (14020.0); radio 2, below every spot, the first row.
    form->UpdateFromRadio(1);
    form->UpdateFromRadio(2);
    EXPECT_EQ(WindowMap().MarkerRow(1), 1);
    EXPECT_EQ(Cell(WindowMap(), 1, 0), ">");
    EXPECT_EQ(WindowMap().MarkerRow(2), 0);
    EXPECT_EQ(Cell(WindowMap(), 0, 1), ">");

    // "Band on Radio 1" shows 20 m only.
    window.MenuItem(cmd::contest_band_map::BandOnRadio1)->trigger();
    EXPECT_EQ(Calls(WindowMap()), (QStringList{"DL2XYZ", "K1ABC"}));
    EXPECT_TRUE(TIniFile(SettingsFileName()).ReadBool("BandMap", "Radio1", false));
    window.MenuItem(cmd::contest_band_map::AllBands)->trigger();

    // After the 15-minute time-out the next pass takes them off.
    nowMs += 10 * 60 * 1000;
    Spot("G4ABC", "14040.0");
    nowMs += 6 * 60 * 1000;
    WindowMap().AgeOut();
    EXPECT_EQ(Calls(WindowMap()), QStringList{"G4ABC"});

    // A worked station among the spots turns worked; the window closes with the contest window and is
    // back with it.
    LogQso("G4ABC", "1");
    EXPECT_EQ(WindowMap().Rows().front()->Status, '2');
    form->close();
    EXPECT_FALSE(window.isVisible());
    Open(false);
    EXPECT_TRUE(form->BandMapWindow()->isVisible());
    EXPECT_EQ(form->BandMapWindow()->Frame()->Slots().Size(), 0) << "spots live in memory only";
}

TEST_F(ContestViews, TheFrameInTheWindowWorksItsSpotByEnterAndEmptyRowsDoNothing)
{
    form->Action(cmd::contest::BandMapInMainWindow)->trigger();  // Show Band Map in Main Window
    TBandMapFrame& frame = *form->BandMapFrame();
    ASSERT_TRUE(frame.isVisible());

    // Enter on an empty map tunes nothing and starts no QSO.
    QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Focus(), frame.Grid());
    Key(Qt::Key_Return);
    EXPECT_TRUE(radio.tunedSpots.isEmpty());
    EXPECT_TRUE(Line().CallBox()->text().isEmpty());
    Key(Qt::Key_Escape);

    LogQso("DL1ABC", "5");
    Spot("DL1ABC", "14025.0");  // worked: the frame's "New Stations Only" keeps it out
    Spot("K1ABC", "14027.0");
    Spot("JA1XYZ", "7012.5");
    frame.Redisplay();
    EXPECT_EQ(Calls(frame), (QStringList{"JA1XYZ", "K1ABC"}));
    form->Action(cmd::contest::BandOnRadio1)->trigger();  // "Show Band on Radio 1": 20 m
    EXPECT_EQ(Calls(frame), QStringList{"K1ABC"});

    QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Focus(), frame.Grid());
    frame.Grid()->setCurrentIndex(frame.Grid()->model()->index(0, 3));
    Key(Qt::Key_Return);
    EXPECT_EQ(radio.tunedSpots, QStringList{"1:14027000"}) << "radio 1 is on 20 m";
    EXPECT_EQ(Line().CallBox()->text(), "K1ABC");
    EXPECT_EQ(Line().Frequency(), "14027.0");
    EXPECT_EQ(Focus(), Line().SentBox()) << "the call was processed";
    for (const char* key : {" ", " ", "7"})
        Type(key);
    Key(Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 2) << messages.LastText().toStdString();
    EXPECT_EQ(form->LogFrame().GetLogFileName().isEmpty(), false);
    EXPECT_EQ(Row(2).Frequency, "14027.0");
    EXPECT_EQ(frame.Rows().front()->Status, '2') << "the frame learnt the QSO";

    // Delete takes the selected spot off.
    frame.Grid()->setFocus();
    frame.Grid()->setCurrentIndex(frame.Grid()->model()->index(0, 3));
    Key(Qt::Key_Delete);
    EXPECT_TRUE(frame.Rows().empty());
}

TEST_F(ContestViews, EachLineFollowsItsRadio)
{
    TEntryFrame& line1 = *form->EntryLine(1);
    TEntryFrame& line2 = *form->EntryLine(2);
    ASSERT_EQ(line1.BandSourceBox()->currentText(), "Radio 1");
    ASSERT_EQ(line2.BandSourceBox()->currentText(), "Radio 2");

    // Radio 1 moves from 14.025 to 21.025 MHz: line 1's band, the rotor and the band maps follow.
    radio.radio1 = TRadioDouble::Report(1, "21025000", mdCW);
    rotor.followed.clear();
    form->UpdateFromRadio(1);
    EXPECT_EQ(line1.BandBox()->currentText(), "15");
    EXPECT_EQ(line1.Frequency(), "21025.0");
    EXPECT_EQ(rotor.followed, std::vector<int>{bc15m});
    EXPECT_EQ(form->FrequencyDisplay()->value(), 21025.0);
    EXPECT_EQ(form->ModeDisplay()->text(), "CW");
    EXPECT_EQ(WindowMap().RadioSlot(1), BandCodeToContestIndex(bc15m));
    EXPECT_EQ(line2.BandBox()->currentText(), "40") << "line 2 is radio 2's";

    // Radio 2 goes to phone: line 2 takes the mode, in the background.
    radio.radio2 = TRadioDouble::Report(2, "7150000", mdLSB);
    form->UpdateFromRadio(2);
    EXPECT_EQ(line2.ModeBox()->currentText(), "SSB");
    EXPECT_EQ(line2.Frequency(), "7150.0");
    EXPECT_EQ(form->ModeDisplay()->text(), "CW") << "the displays are the active line's";
    // The display shows the radio's own mode; the line the contest's name for it.
    radio.radio1 = TRadioDouble::Report(1, "14250000", mdUSB);
    form->UpdateFromRadio(1);
    EXPECT_EQ(form->ModeDisplay()->text(), "USB");
    EXPECT_EQ(line1.ModeBox()->currentText(), "SSB");

    // A band the contest does not have leaves the band box empty and red.
    radio.radio1 = TRadioDouble::Report(1, "10125000", mdCW);
    form->UpdateFromRadio(1);
    EXPECT_EQ(line1.BandBox()->currentIndex(), -1);
    EXPECT_EQ(line1.BandBox()->palette().color(QPalette::Base), QColor(Qt::red));
    radio.radio1 = TRadioDouble::Report(1, "14030000", mdCW);
    form->UpdateFromRadio(1);
    EXPECT_EQ(line1.BandBox()->currentText(), "20");
    EXPECT_NE(line1.BandBox()->palette().color(QPalette::Base), QColor(Qt::red));

    // A silent radio empties the line's frequency and the displays.
    radio.radio1.Connected = false;
    form->UpdateFromRadio(1);
    EXPECT_TRUE(line1.Frequency().isEmpty());
    EXPECT_TRUE(form->ModeDisplay()->text().isEmpty());

    // Radio 2 becomes current: line 2 is active, and line 1 keeps the box it was left in.
    line1.ExchangeBox(1)->setFocus();
    form->ExecuteAction(cmd::Radio2Current);
    EXPECT_EQ(form->ActiveEntry(), &line2);
    EXPECT_FALSE(line1.isEnabled());
    EXPECT_EQ(Focus(), line2.CallBox());
    form->ExecuteAction(cmd::Radio1Current);
    EXPECT_EQ(Focus(), line1.ExchangeBox(1));
}

TEST_F(ContestViews, AStationLandsInTheLineOfItsRadioUnlessThatLineEdits)
{
    TCallBandMode spot;
    spot.Call = "ja1xyz";
    spot.Band = bc40m;
    spot.Mode = mdUSB;  // a band map's phone sub-band
    spot.FreqText = "7150.0";
    spot.FreqHz = "7150000";
    panelCodes.clear();
    form->StartQsoFromSpot(0, spot, 2);
    EXPECT_EQ(panelCodes, (std::vector<int>{cmd::SelectRadio2, cmd::ShowContest}));
    TEntryFrame& line2 = *form->EntryLine(2);
    ASSERT_EQ(form->ActiveEntry(), &line2);
    EXPECT_EQ(line2.CallBox()->text(), "JA1XYZ");
    EXPECT_EQ(line2.ModeBox()->currentText(), "SSB");
    EXPECT_EQ(line2.BandBox()->currentText(), "40");
    EXPECT_EQ(line2.SentBox()->text(), "59");

    // An empty call starts nothing.
    spot.Call = " ";
    panelCodes.clear();
    form->StartQsoFromSpot(0, spot, 1);
    EXPECT_TRUE(panelCodes.empty());
    EXPECT_EQ(form->ActiveEntry(), &line2);

    // A line that edits a logged QSO keeps it.
    Key(Qt::Key_Escape);
    LogQso("DL1ABC", "5");
    form->FocusGrid();
    form->ExecuteAction(cmd::contest::EditQso);
    ASSERT_TRUE(line2.IsEditing());
    spot.Call = "K1ABC";
    form->StartQsoFromSpot(0, spot, 3);
    EXPECT_EQ(line2.CallBox()->text(), "DL1ABC");
    // Nor does the editing line follow its radio.
    radio.radio2 = TRadioDouble::Report(2, "14025000", mdCW);
    form->UpdateFromRadio(2);
    EXPECT_EQ(line2.BandBox()->currentText(), "40");
}

TEST_F(ContestViews, AfterTheBandMapHadTheFocusAStationFromItGetsItsDupeTest)
{
    form->Action(cmd::contest::BandMapInMainWindow)->trigger();
    form->Action(cmd::contest::AllStations)->trigger();  // the frame lists worked stations too
    LogQso("DL1ABC", "5");
    Spot("DL1ABC", "14025.0");
    form->BandMapFrame()->Redisplay();
    // Ctrl+A from an exchange box: the call box is not left by that move.
    Line().ExchangeBox(1)->setFocus();
    QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(Focus(), form->BandMapFrame()->Grid());
    form->BandMapFrame()->Grid()->setCurrentIndex(form->BandMapFrame()->Grid()->model()->index(0, 3));
    Key(Qt::Key_Return);
    EXPECT_EQ(Line().CallBox()->text(), "DL1ABC");
    EXPECT_TRUE(Line().IsDupeShown()) << "the call was processed when it came in";
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "5");
}

}  // namespace
}  // namespace vexta
