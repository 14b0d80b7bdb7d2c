// The contest window's operating aids driven offscreen: function-key messages as the CW keyer, voice
// keyer and digital terminal receive them, auto-repeat with its countdown and its stop on each
// channel, CQ and S&P modes, the starting number, the timer after closing a log, the rates, the
// operating time and the rate graph command.
#include "tests/contest/ContestWindowSupport.h"
#include "tests/contest/ContestTestSupport.h"

#include "contest/RateGraph.h"
#include "contest/MultStatusFrame.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "platform/IniFile.h"
#include "platform/TableModel.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace vexta::test {
namespace {

class ContestOperating : public TContestWindowFixture {
protected:
    // The channel of the active line: the contest's fixed mode (CW 1, SSB 2, RTTY 3).
    void UseMode(int mode) { config.ContestMode = std::uint8_t(mode); }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            form->TimerStep();
    }
    // What each channel has been handed so far, in order.
    QStringList Sent(int mode) const
    {
        return mode == mdSSB ? voice.played : mode == mdRTTY ? digital.sent : keyer.sent;
    }
    void SetSending(int mode, bool on)
    {
        if (mode == mdSSB)
            voice.playing = on;
        else if (mode == mdRTTY)
            digital.transmitting = on;
        else
            keyer.sending = on;
    }
    void InsertFrom(const QString& call, const QTime& time, const QString& country)
    {
        TContestData d = Qso(call, bc20m, mdCW, time, 1, "DL", QDate::currentDate().addDays(-1));
        d.Country = country;
        ASSERT_TRUE(form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, d));
    }
    QString VoiceFile(int n) const { return QDir(Folders.WaveDir).filePath(QString("CQWPX_Msg%1.Wav").arg(n)); }
};

TEST_F(ContestOperating, MessagesExpandTheirMarksForTheChannelOfTheLine)
{
    messages.Input(QString("7"));
    form->ExecuteAction(cmd::contest::SetQsoNumber);
    ASSERT_EQ(form->SerialLabel()->text(), "7");
    struct Case {
        int mode;
        bool cq;
        QString message, call, expected;
    };
    const Case cases[] = {
        {mdCW, true, "CQ TEST &", "", "CQ TEST "},  // the call mark with an empty call box
        {mdCW, true, "& TU", "DL1ABC", "DL1ABC TU"},
        {mdCW, false, "& TU", "DL1ABC", " TU"},      // "&" only in CQ mode
        {mdCW, false, "@ 5NN #", "DL1ABC", "DL1ABC 5NN 7"},
        {mdRTTY, false, "@ 599 # #", "DL1ABC", "DL1ABC 599 007 007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        UseMode(c.mode);
        if ((Line().OpMode() == TEntryFrame::omCq) != c.cq)
            form->SetOperatingMode(c.cq ? 1 : 0);
        form->Messages().SetMessage(5, c.message);
        Line().CallBox()->setText(c.call);
        form->ExecuteAction(cmd::contest::SendMessage(5));
        EXPECT_EQ(Sent(c.mode).value(Sent(c.mode).size() - 1), c.expected);
    }
    keyer.sent.clear();
    digital.sent.clear();

    // Prefix and suffix join without a blank; message 11 sends nothing at all.
    UseMode(mdCW);
    form->Messages().SetMessage(2, "5NN #");
    form->FormatMessage(2, "TU", " K");
    form->FormatMessage(11);
    EXPECT_EQ(keyer.sent, QStringList{"TU5NN 7 K"});

    // "^" keeps its time until the next QSO is logged.
    form->Messages().SetMessage(4, "^");
    form->ExecuteAction(cmd::contest::SendMessage(4));
    const QString fixed = keyer.sent.last();
    EXPECT_EQ(fixed.size(), 4);
    form->ExecuteAction(cmd::contest::SendMessage(4));
    EXPECT_EQ(keyer.sent.last(), fixed);
    EXPECT_TRUE(digital.sent.isEmpty() && voice.played.isEmpty());
}

TEST_F(ContestOperating, VoiceMessagesPlayAndRecordUnderOneSpelling)
{
    UseMode(mdSSB);
    for (int n : {1, 5, 6, 7, 8, 9, 10})
        form->ExecuteAction(cmd::contest::SendMessage(n));
    EXPECT_EQ(voice.played, (QStringList{VoiceFile(1), VoiceFile(5), VoiceFile(6), VoiceFile(7)}))
        << "Ctrl+F1 and Ctrl+F2 play, Ctrl+F3..F5 do nothing";
    form->ExecuteAction(cmd::contest::RecordVoiceMessage(1));
    form->ExecuteAction(cmd::contest::RecordVoiceMessage(5));
    EXPECT_EQ(voice.recorded, (QStringList{VoiceFile(1), VoiceFile(5)}));
    ASSERT_NE(form->Action(cmd::contest::RecordVoiceMessage(5)), nullptr);
    EXPECT_EQ(form->Action(cmd::contest::RecordVoiceMessage(5))->text(), "Message 5");
    EXPECT_TRUE(keyer.sent.isEmpty());
}

TEST_F(ContestOperating, AutoRepeatCountsDownWaitsForItsChannelAndStops)
{
    for (int mode : {mdCW, mdSSB, mdRTTY}) {
        SCOPED_TRACE(mode);
        UseMode(mode);
        form->Messages().SetMessage(1, "CQ TEST");
        const qsizetype before = Sent(mode).size();
        form->ExecuteAction(cmd::contest::AutoRepeatMessage(1));  // Ctrl+Shift+F1
        EXPECT_EQ(Sent(mode).size(), before + 1);
        EXPECT_EQ(form->RepeatMessage(), 1);
        EXPECT_EQ(form->RepeatCountdown(), 8) << "the keyer's repeat delay";
        Steps(1);
        EXPECT_TRUE(form->findChild<QLabel*>("SpeedLabel")->styleSheet().contains("red"))
            << "the speed panel is red while a message is armed";

        // The countdown runs while the message goes out; at 0 the line waits for its own channel.
        SetSending(mode, true);
        if (mode != mdCW)
            keyer.sending = false;  // the CW keyer being idle does not matter on this line
        Steps(7);
        EXPECT_EQ(form->RepeatCountdown(), 0);
        Steps(20);
        EXPECT_EQ(Sent(mode).size(), before + 1) << "still sending";
        if (mode == mdRTTY) {
            digital.transmitting = false;
            digital.buffered = 3;  // characters left in the buffer count as sending
            Steps(4);
            EXPECT_EQ(Sent(mode).size(), before + 1);
            digital.buffered = 0;
        }
        SetSending(mode, false);
        Steps(1);
        EXPECT_EQ(Sent(mode).size(), before + 2);
        EXPECT_EQ(form->RepeatCountdown(), 8) << "sending again re-arms the countdown";
        Steps(9);
        EXPECT_EQ(Sent(mode).size(), before + 3);

        // A plain function key stops the repeat and sends once.
        form->ExecuteAction(cmd::contest::SendMessage(2));
        EXPECT_EQ(form->RepeatMessage(), 0);
        Steps(1);
        EXPECT_TRUE(form->findChild<QLabel*>("SpeedLabel")->styleSheet().isEmpty());
        const qsizetype stopped = Sent(mode).size();
        Steps(40);
        EXPECT_EQ(Sent(mode).size(), stopped);
    }

    // Typing a call and Escape stop it as well.
    UseMode(mdCW);
    form->ExecuteAction(cmd::contest::AutoRepeatMessage(1));
    Type("D");
    EXPECT_EQ(form->RepeatMessage(), 0);
    form->ExecuteAction(cmd::contest::AutoRepeatMessage(2));
    Key(Qt::Key_Escape);
    EXPECT_EQ(form->RepeatMessage(), 0);
}

TEST_F(ContestOperating, CqModeTakesTheRadioFrequencyAndLeavesItWhenTunedAway)
{
    form->Action(cmd::contest::AutoSpotting)->setChecked(true);  // auto spotting, off while calling CQ
    radio.radio1.Connected = true;
    radio.radio1.DisplayFreq = "14025.0";
    Line().BandSourceBox()->setCurrentIndex(1);
    form->ExecuteAction(cmd::contest::CqMode);
    EXPECT_EQ(Line().OpMode(), TEntryFrame::omCq);
    EXPECT_EQ(Line().OpModeLabel()->text(), "CQ");
    EXPECT_FALSE(form->Action(cmd::contest::AutoSpotting)->isChecked());
    EXPECT_EQ(form->CqFrequency(1), 140250);
    form->CheckCqFrequency(&Line(), "14026.0");  // 1 kHz: still the CQ frequency
    EXPECT_EQ(Line().OpMode(), TEntryFrame::omCq);
    form->CheckCqFrequency(&Line(), "14026.1");
    EXPECT_EQ(Line().OpMode(), TEntryFrame::omManual) << "S&P is not enabled";
    EXPECT_TRUE(form->Action(cmd::contest::AutoSpotting)->isChecked());

    // CQ twice puts the line into S&P when that is enabled.
    form->Action(cmd::contest::EnableSearchAndPounce)->setChecked(true);
    form->ExecuteAction(cmd::contest::CqMode);
    form->ExecuteAction(cmd::contest::CqMode);
    EXPECT_EQ(Line().OpMode(), TEntryFrame::omSearchAndPounce);
    EXPECT_EQ(Line().OpModeLabel()->text(), "S&P");
    EXPECT_TRUE(form->Action(cmd::contest::AutoSpotting)->isChecked());

    // A manual band source knows no CQ frequency, so tuning does not leave CQ.
    Line().BandSourceBox()->setCurrentIndex(0);
    form->ExecuteAction(cmd::contest::ManualMode);
    form->ExecuteAction(cmd::contest::CqMode);
    EXPECT_EQ(form->CqFrequency(1), 0);
    form->CheckCqFrequency(&Line(), "7000.0");
    EXPECT_EQ(Line().OpMode(), TEntryFrame::omCq);
}

TEST_F(ContestOperating, StartingNumberTakesAWholeNumberAndCancelKeepsOne)
{
    messages.Input(QString("abc"));
    messages.Input(QString(""));
    messages.Input(QString("25"));
    EXPECT_EQ(form->AskStartingNumber(), 25);
    int asked = 0;
    for (const auto& shown : messages.Log())
        asked += shown.input && shown.text == "Enter starting qso number";
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(form->SerialLabel()->text(), "25");

    messages.Input(std::nullopt);
    EXPECT_EQ(form->AskStartingNumber(), 1);
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadInteger("CQ WPX", "QsoNumber", -1), 1);

    // A log whose number was never asked (a settings file that has only the contest's number, 0) asks
    // once on opening, and the timer never does.
    TIniFile ini(SettingsFileName());
    ini.WriteInteger("CQ WPX", "QsoNumber", 0);
    ini.DeleteKey("CQ WPX", "QsoNumber " + QFileInfo(LogPath()).fileName());
    messages.Clear();
    messages.Input(QString("40"));
    ASSERT_TRUE(form->OpenContestLog(LogPath()));
    EXPECT_EQ(form->NextSerial(), 40);
    EXPECT_EQ(messages.Count(), 1);
    Steps(12);
    EXPECT_EQ(messages.Count(), 1);
}

TEST_F(ContestOperating, TheTimerRestartsWhenALogIsOpenedAfterClosing)
{
    EXPECT_TRUE(form->IsTimerRunning());
    form->ExecuteAction(cmd::contest::CloseLog);
    EXPECT_FALSE(form->IsTimerRunning());
    ASSERT_TRUE(form->OpenContestLog(LogPath()));
    EXPECT_TRUE(form->IsTimerRunning());

    // Running for real: the armed message goes out again without anyone stepping the timer.
    form->ExecuteAction(cmd::contest::AutoRepeatMessage(1));
    const qsizetype sent = keyer.sent.size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return keyer.sent.size() > sent; }, 5000));
}

TEST_F(ContestOperating, RatesAppearWithTheEleventhQsoAndFollowTheBrowsedQso)
{
    // Yesterday, every minute from 12:00 to 12:09, then 12:45 (out of the ten minutes after 12:55) ...
    for (int i = 0; i < 9; ++i)
        Insert(QString("DL%1AA").arg(i), QTime(12, i));
    Insert("DL9AA", QTime(12, 45));
    form->ShowRates();
    EXPECT_EQ(form->RateLabel(false)->text(), "");
    EXPECT_EQ(form->RateLabel(true)->text(), "");
    EXPECT_EQ(form->RateBar(false)->value(), 0);
    EXPECT_EQ(form->RateBar(true)->value(), 0);

    // ... and the 11th at 12:55:00: 12:45:00 is ten minutes back (not counted), the hour is all 11.
    Line().CallBox()->setFocus();
    Insert("K1AB", QTime(12, 55));
    form->ShowRates();
    EXPECT_EQ(form->RateLabel(false)->text(), "6");
    EXPECT_EQ(form->RateBar(false)->value(), 1);
    EXPECT_EQ(form->RateLabel(true)->text(), "11");
    EXPECT_EQ(form->RateBar(true)->value(), 11);

    // 12:00 is exactly an hour before 13:00 and counts; at 13:01 it has left the hour.
    for (int i = 0; i < 6; ++i)
        Insert(QString("K%1CD").arg(i), QTime(12, 56 + i / 2, (i % 2) * 30));
    Insert("K9XX", QTime(13, 0));
    form->ShowRates();
    EXPECT_EQ(form->RateLabel(false)->text(), "48") << "8 QSOs from 12:55 to 13:00";
    EXPECT_EQ(form->RateBar(false)->value(), 8);
    EXPECT_EQ(form->RateLabel(true)->text(), "18");
    Insert("K9YY", QTime(13, 1));
    form->ShowRates();
    EXPECT_EQ(form->RateLabel(true)->text(), "18") << "12:00 left, 13:01 came";

    // Browsing: the grid's QSO is the reference (the 10th QSO, 12:45: the nine of 12:00..12:08 and itself).
    form->QsoGrid()->setFocus();
    form->LogFrame().Log().SetRecNo(10);
    EXPECT_EQ(form->RateLabel(true)->text(), "10");
    EXPECT_EQ(form->RateLabel(false)->text(), "6");
    const int column = int(form->MultStatus()->Bands().indexOf("20"));
    EXPECT_TRUE(form->MultStatus()->IsWorked(TMultStatusFrame::bxStation, TMultStatusFrame::rwCw, column))
        << "the browsed QSO's station is shown";

    form->ExecuteAction(cmd::contest::CloseLog);
    EXPECT_EQ(form->RateLabel(true)->text(), "");
    EXPECT_EQ(form->RateBar(true)->value(), 0);
}

TEST_F(ContestOperating, ElapsedLeavesOutTheBreaks)
{
    EXPECT_EQ(form->StatusText(2), "  Elapsed: 00:00:00");
    // 30 minutes off time: 10:00 to 10:20 counts, the 40 minutes to 11:00 do not, 11:05 adds 5.
    for (QTime t : {QTime(10, 0), QTime(10, 20), QTime(11, 0), QTime(11, 5, 30)})
        Insert("DL" + t.toString("HHmmss"), t);
    form->ShowElapsed();
    EXPECT_EQ(form->StatusText(2), "  Elapsed: 00:25:30");
}

TEST(ContestElapsedText, HoursCountTheWholeDays)
{
    struct Case {
        double days;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00:00"}, Case{59.6 / 86400, "00:01:00"},
                          Case{1 + 3 / 24.0 + 5 / 1440.0, "27:05:00"}, Case{4.5, "108:00:00"}})
        EXPECT_EQ(ElapsedText(c.days), c.text) << c.days;
}

TEST_F(ContestOperating, RateGraphAnalysesTheOpenLog)
{
    form->ExecuteAction(cmd::contest::CloseLog);
    form->ExecuteAction(cmd::contest::RateGraph);
    EXPECT_EQ(messages.LastText(), "No log file open");
    ASSERT_TRUE(form->OpenContestLog(LogPath()));
    for (int i = 0; i < 5; ++i)
        InsertFrom(QString("DL%1AA").arg(i), QTime(9, 10 * i), "Fed. Rep. of Germany");
    InsertFrom("K1AB", QTime(10, 5), "United States");
    TScriptedProgress progress;
    form->LogFrame().SetProgress(&progress);
    form->ExecuteAction(cmd::contest::RateGraph);
    TRateGraph* graph = form->RateGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->windowTitle(), "Contest Rate Graph");
    EXPECT_EQ(progress.messages, QStringList{"Analyzing contest log"});
    EXPECT_EQ(progress.totals, std::vector<int>{6});
    EXPECT_EQ(progress.cancellable, std::vector<bool>{true});
    ASSERT_EQ(graph->Rows().size(), 2u);
    EXPECT_EQ(graph->Rows()[0].Hour, 9);
    EXPECT_EQ(graph->Rows()[0].Continents[2], 5) << "EU";
    EXPECT_EQ(graph->Rows()[1].Continents[3], 1) << "NA";
    const std::vector<TBarSet> sets = graph->Chart().Sets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Label, "TOTAL");
    ASSERT_GE(sets[0].Values.size(), 2u);
    EXPECT_EQ(sets[0].Values[0], 5);
    EXPECT_EQ(sets[0].Values[1], 1);

    // Cancel ends the walk without a graph.
    graph->hide();
    progress.cancelAfter = progress.steps + 2;
    form->ExecuteAction(cmd::contest::RateGraph);
    EXPECT_FALSE(graph->isVisible());
    form->LogFrame().SetProgress(nullptr);

    // With the program's own progress dialog; the graph goes with the contest window.
    form->ExecuteAction(cmd::contest::RateGraph);
    ASSERT_TRUE(graph->isVisible());
    form->close();
    EXPECT_FALSE(graph->isVisible());
}

}  // namespace
}  // namespace vexta::test
