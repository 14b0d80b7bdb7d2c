/*
 * Tests the Field Day rules in two ways. A test host runs the exchange checks, the
 * class-and-section parsing and the summary and totals dialogs without a window. The real contest
 * window then logs QSOs by keys and reads back its worksheet grid, the Cabrillo dialogs and the
 * class checks. Window tests must save the station defaults before Open(), because the module
 * reads them at start. They must also call Open() before NewContestLog().
 */
#include "contest/rules/FieldDay.h"
#include "core/CommandCodes.h"

#include "../ContestWindowSupport.h"
#include "CabrilloDialogDriver.h"
#include "RulesTestHost.h"
#include "contest/ContestDefaults.h"
#include "contest/rules/ContestModules.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>

#include <map>

namespace vexta::test {
namespace {

// The mode code the tests pass for digital QSOs, wherever the other cases pass mdCW or mdSSB.
constexpr int kFdTestDig = 11;

class FieldDayRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override
    {
        host.Open();
        host.boxes[fcUserInfo] = "2A CT";
    }
};

TEST_F(FieldDayRules, SectionsPointsAndClassKeys)
{
    const QString sectionQ = "Invalid section. Correct it now?";
    // Points follow the mode: CW and digital QSOs earn 2, phone earns 1. A DX section is never
    // questioned. An unknown section "XX" asks sectionQ. Answering No logs the QSO without a
    // multiplier, and answering Yes keeps it in the line to correct.
    RunExchangeCases<TFieldDayA>(host, {
        {"CW", "K1ABC", "W1XYZ", bc20m, mdCW, "3A", "CT", {}, true, "", 2, "CT", "", "", "3A", "CT"},
        {"phone", "K1ABC", "W6XYZ", bc40m, mdSSB, "1D", "SCV", {}, true, "", 1, "SCV", "", "", "1D", "SCV"},
        {"digital", "K1ABC", "VE3XYZ", bc6m, kFdTestDig, "2E", "ONE", {}, true, "", 2, "ONE", "", "", "2E", "ONE"},
        {"a DX station is not asked", "K1ABC", "DL1XYZ", bc20m, mdCW, "1A", "DX", {}, true, "", 2, "", "", "", "1A",
         "DX"},
        {"no section, No logs it", "K1ABC", "W1XYZ", bc20m, mdSSB, "3A", "XX", {false}, true, sectionQ, 1, "", "", "",
         "3A", "XX"},
        {"no section, Yes corrects", "K1ABC", "W1XYZ", bc20m, mdCW, "3A", "XX", {true}, false, sectionQ},
    });
    // Only the case answered Yes moves the focus, and it moves to the section box.
    EXPECT_EQ(host.focused, std::vector<int>{fcField2});
    EXPECT_TRUE(host.config.MultModes.test(kFdTestDig)) << "sections count on the digital mode too";

    TFieldDayA module(host);
    module.InitContest();
    ASSERT_EQ(host.exchangeKeys, &module);
    // With auto-parsing, a class ends at its letter, so "12Aemaa" splits into "12A" and "emaa" and
    // focus moves to the section. A letter past F, as in "3G-", drops the rest and keeps focus in
    // the class box. Without auto-parsing, text stays in the class box, where the backspace in
    // "2A\b1B" leaves "21B".
    for (const auto& [autoParse, typed, box1, box2, focus] :
         std::vector<std::tuple<bool, QString, QString, QString, int>>{
             {true, "2a", "2a", "", fcField2},
             {true, "12Aemaa", "12A", "emaa", fcField2},
             {true, "3G-", "3", "", fcField1},
             {false, "2A", "2A", "", fcField1},
             {false, "2A\b1B", "21B", "", fcField1},
         }) {
        SCOPED_TRACE(typed.toStdString());
        host.autoParse = autoParse;
        TEntryBoxesDouble line;
        line.Type(module, typed);
        EXPECT_EQ((QStringList{line.texts[fcField1], line.texts[fcField2]}), (QStringList{box1, box2}));
        EXPECT_EQ(line.focus, focus);
    }
    host.boxes[fcUserInfo] = "2A";
    // With the section gone from the user info, the lookup fill reports an error rather than
    // filling in a partial exchange.
    module.FillExchangeFromLookup();
    EXPECT_EQ(host.errors, QStringList{"You must enter your class and section"});
}

// The two worksheets and the summary's sums.
TEST_F(FieldDayRules, SummarySums)
{
    // The first two counts earn 2 points each and the third 1, so QSO points are 40·2 + 12·2 + 100
    // = 204 at multiplier 1.
    TFDSummary summary({40, 12, 100}, {"K1ABC", "CT", "Club", "John", "Main St", QDate(2024, 6, 22)});
    EXPECT_EQ(summary.QsoPoints(), 40 * 2 + 12 * 2 + 100);
    EXPECT_EQ(summary.MultiplierLabel()->text(), "X 1");
    EXPECT_EQ(summary.ClaimedScore(), "204");
    // Power button 1 doubles the score to 408, and button 0 gives 204 × 5 = 1020.
    summary.PowerGroup()->button(1)->click();
    EXPECT_EQ((QStringList{summary.MultiplierLabel()->text(), summary.ClaimedScore()}), (QStringList{"X 2", "408"}));
    summary.PowerGroup()->button(0)->click();
    EXPECT_EQ(summary.ClaimedScore(), "1020");
    summary.BonusBox(1)->setChecked(true);  // Media Publicity
    summary.BonusBox(3)->setChecked(true);  // Information Booth
    // Each of the two bonuses is worth 100 points.
    EXPECT_EQ(summary.BonusPoints(), 200);
    summary.Transmitters()->setValue(3);
    summary.BonusBox(0)->setChecked(true);  // 100% Emergency power: 100 a transmitter
    // Emergency power scales with the transmitters: 3 × 100 added to 200 gives 500.
    EXPECT_EQ(summary.BonusPoints(), 500);
    // Formal messages: 10 points each, at most 100.
    summary.BonusBox(TFDSummary::FormalMessagesBonus)->setChecked(true);
    summary.Messages()->setValue(4);
    // Four messages add 40 to give 540. At 25 messages the bonus is capped at 100, giving 600.
    EXPECT_EQ(summary.BonusPoints(), 540);
    summary.Messages()->setValue(25);
    EXPECT_EQ(summary.BonusPoints(), 600);
    EXPECT_EQ(summary.ClaimedScore(), "1020") << "bonus points are not in the claimed figure";

    TFDQsoTotals totals;
    totals.Counter(0, fdCw)->setValue(5);
    // Totals add every row of a mode, so CW is 5 + 2 = 7 and phone is 7.
    totals.Counter(13, fdCw)->setValue(2);  // a band typed in
    totals.Counter(3, fdPhone)->setValue(7);
    EXPECT_EQ((std::vector<int>{totals.Total(fdCw), totals.Total(fdDigital), totals.Total(fdPhone)}),
              (std::vector<int>{7, 0, 7}));
}

class FieldDayWindow : public TContestStationFixture {
protected:
    TContestConfig config;
    std::unique_ptr<TContestForm> form;
    void TearDown() override
    {
        form.reset();
        TContestStationFixture::TearDown();
    }
    void Open()
    {
        form = std::make_unique<TContestForm>(config, ModuleCreator("Field Day"), Links());
        form->StartModule();
        // The own class and section go in before the window is shown, so the module's first checks
        // find them.
        form->UserInfoBox()->setText("2A CT");
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The window of a station in Connecticut, with a new log.
    void OpenConnecticutLog()
    {
        TContestDefaults defaults;
        defaults.Call = defaults.Station = "K1ABC";
        defaults.Section = "CT";
        defaults.Country = "United States";
        ASSERT_TRUE(defaults.Save());
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("FieldDay_2024.db")))
            << messages.LastText().toStdString();
    }
    TEntryFrame& Line() { return *form->ActiveEntry(); }
    void LogQso(const QString& band, const QString& mode, const QString& call, const QString& cls,
                const QString& section)
    {
        // The log's key is date, time and call: the same call again waits for the next second.
        if (const auto it = logged.find(call); it != logged.end())
            while (QDateTime::currentSecsSinceEpoch() <= it->second)
                QTest::qWait(20);
        // The class and section are set directly, not typed, so this helper does not exercise the
        // Space moves between boxes. Return goes to whichever box has focus.
        Line().BandBox()->setCurrentIndex(Line().BandBox()->findText(band));
        Line().SelectModeText(mode);
        Line().CallBox()->setFocus();
        QTest::keyClicks(Line().CallBox(), call);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        Line().ExchangeBox(1)->setText(cls);
        Line().ExchangeBox(2)->setText(section);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        logged[call] = QDateTime::currentSecsSinceEpoch();
    }
    std::map<QString, qint64> logged;
    // Reads a cell as text. Row and column must name a filled item.
    QString Cell(int row, int column) { return form->ScoreGrid()->item(row, column)->text(); }
};

TEST_F(FieldDayWindow, WorksheetsFromTheLog)
{
    TContestDefaults defaults;
    defaults.Call = defaults.Station = "K1ABC";
    defaults.Section = "CT";
    defaults.Country = "United States";
    defaults.Name = "John Doe";
    ASSERT_TRUE(defaults.Save());
    ASSERT_NO_FATAL_FAILURE(Open());
    const QString path = QDir(Folders.ContestLogsDir).filePath("FieldDay_2024.db");
    ASSERT_TRUE(form->NewContestLog(path)) << messages.LastText().toStdString();
    // Seven QSOs get logged: the dupe is stored with no points, and VE3XYZ appears on the same
    // band in two modes.
    LogQso("20", "CW", "W1AW", "3A", "CT");
    LogQso("20", "CW", "W6XYZ", "1D", "SCV");
    LogQso("20", "CW", "W1AW", "3A", "CT");  // a dupe: no points
    LogQso("20", "SSB", "W1AW", "3A", "CT");
    LogQso("50", "DIG", "K2ABC", "2A", "NNY");
    LogQso("144", "SSB", "VE3XYZ", "1E", "ONE");
    LogQso("144", "DIG", "VE3XYZ", "1E", "ONE");
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 7) << messages.LastText().toStdString();
    // A section worked on the digital mode is no new one there, but on CW it is.
    EXPECT_FALSE(form->Mults().IsNewMult("NNY", bc6m, kFdTestDig));
    EXPECT_TRUE(form->Mults().IsNewMult("NNY", bc6m, mdCW));

    // Opened again, the digital QSOs are still digital.
    ASSERT_TRUE(form->OpenContestLog(path)) << messages.LastText().toStdString();
    // Grid columns are CW, phone and digital, and rows 3, 6 and 7 are 20 m, 6 m and 2 m. The dupe
    // still counts here, which gives CW 3 on 20 m. Row 8 sums the columns.
    EXPECT_EQ((QStringList{Cell(3, 0), Cell(3, 1), Cell(3, 2)}), (QStringList{"3", "1", "0"}));
    EXPECT_EQ((QStringList{Cell(6, 0), Cell(6, 1), Cell(6, 2)}), (QStringList{"0", "0", "1"}));
    EXPECT_EQ((QStringList{Cell(7, 0), Cell(7, 1), Cell(7, 2)}), (QStringList{"0", "1", "1"}));
    EXPECT_EQ((QStringList{Cell(8, 0), Cell(8, 1), Cell(8, 2)}), (QStringList{"3", "2", "2"}));
    // The claimed score counts points only: 2 + 2 + 0 + 1 + 2 + 1 + 2 = 10.
    EXPECT_EQ(form->Cabrillo().ClaimedScore, "10") << "2 + 2 + 0 + 1 + 2 + 1 + 2";
    EXPECT_FALSE(form->Mults().IsNewMult("NNY", bc6m, kFdTestDig));

    std::vector<int> counts;
    std::vector<int> sums;
    QString claimed;
    TCabrilloDialogDriver dialogs;
    // Handles the modals the driver itself does not know, returning true once a modal is dealt
    // with.
    dialogs.other = [&](QWidget* modal) {
        // Its counters run in the order CW, digital, phone and leave the dupe out. The typed GOTA
        // row adds 4 to phone, giving the sums 2, 2 and 6.
        if (auto* totals = qobject_cast<TFDQsoTotals*>(modal)) {
            for (int row : {3, 6, 7})
                for (TFieldDayMode mode : {fdCw, fdDigital, fdPhone})
                    counts.push_back(totals->Counter(row, mode)->value());
            totals->Counter(10, fdPhone)->setValue(4);  // GOTA, typed in
            sums = {totals->Total(fdCw), totals->Total(fdDigital), totals->Total(fdPhone)};
            totals->accept();
            return true;
        }
        if (auto* summary = qobject_cast<TFDSummary*>(modal)) {
            // Power button 1 doubles the total: (2·2 + 2·2 + 6) × 2 = 28.
            summary->PowerGroup()->button(1)->click();
            claimed = summary->ClaimedScore();
            QTest::mouseClick(summary->findChild<QPushButton*>("CloseButton"), Qt::LeftButton);
            return true;
        }
        return false;
    };
    messages.Clear();
    messages.Answer(mrYes);
    form->Action(cmd::contest::MakeCabrillo)->trigger();
    // The Yes answer is consumed by a question, so the one message left is the information
    // message.
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.Log()[0].dlgType, mtInformation);
    // 20 m: two CW QSOs (the dupe has no points), one phone; 6 m and 2 m: digital and phone.
    EXPECT_EQ(counts, (std::vector<int>{2, 0, 1, 0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(sums, (std::vector<int>{2, 2, 6}));
    EXPECT_EQ(claimed, QString::number((2 * 2 + 2 * 2 + 6) * 2));
}

// The class and section of a station worked before are filled in; typed again they replace the values
// (the call's Space into the class box, Space on to the section).
TEST_F(FieldDayWindow, TypingOverAPrefilledClassAndSectionReplacesThem)
{
    ASSERT_NO_FATAL_FAILURE(OpenConnecticutLog());
    LogQso("20", "CW", "W4AAA", "1B", "TN");
    Line().BandBox()->setCurrentIndex(Line().BandBox()->findText("40"));
    Line().CallBox()->setFocus();
    QTest::keyClicks(Line().CallBox(), "W4AAA");
    // Space on a call worked before fills its class and section, and moves the focus to the class
    // box.
    QTest::keyClick(Line().CallBox(), Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), Line().ExchangeBox(1));
    // Typing goes over the prefilled class, so the box holds "1B" alone rather than both values
    // run together.
    QTest::keyClicks(QApplication::focusWidget(), "1B");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(QApplication::focusWidget(), Line().ExchangeBox(2));
    QTest::keyClicks(QApplication::focusWidget(), "TN");
    EXPECT_EQ(Line().ExchangeBox(1)->text() + " " + Line().ExchangeBox(2)->text(), "1B TN");
}

// A class is the number of transmitters and a letter A to F: the letter alone, a number alone, an
// empty box or a letter past F is questioned; No logs what was typed, Yes keeps the QSO to correct.
TEST_F(FieldDayWindow, AClassWithoutItsTransmittersOrLetterIsQuestioned)
{
    ASSERT_NO_FATAL_FAILURE(OpenConnecticutLog());
    // Each of these classes lacks its count or letter, has a count of zero, or has a letter past
    // F.
    for (const char* cls : {"A", "", "3", "2G", "0A"}) {
        SCOPED_TRACE(cls);
        messages.Clear();
        messages.Answer(mrYes);
        // Answering Yes keeps the QSO in the line, so nothing is logged. The call is then cleared
        // so the next case starts empty.
        LogQso("20", "CW", "W1AW", cls, "CT");
        EXPECT_EQ(messages.LastText(), "Invalid class. Correct it now?");
        EXPECT_EQ(form->LogFrame().GetRecordCount(), 0);
        Line().CallBox()->clear();
    }
    messages.Clear();
    // A two-digit count and a lowercase letter pass without a question.
    LogQso("20", "CW", "W1AW", "12A", "CT");
    LogQso("20", "CW", "W6XYZ", "1f", "SCV");
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 2);
}

}  // namespace
}  // namespace vexta::test
