#include "contest/rules/Sweepstakes.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"
#include "platform/MessageService.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace vexta::test {
namespace {

class SweepstakesRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    std::unique_ptr<TSweepstakes1> module;
    void SetUp() override
    {
        host.Open();
        host.SetOwn("K1ABC");
        host.own.Section = "CT";
        module = std::make_unique<TSweepstakes1>(host);
        host.window.rules = module.get();
        module->InitContest();
    }
    void TearDown() override
    {
        host.window.rules = nullptr;
        module.reset();
    }
};

TEST_F(SweepstakesRules, ExchangeChecksInOrder)
{
    struct TCase {
        const char* name;
        const char* call;
        const char *nr, *prec, *check, *section;
        std::vector<bool> answers;
        bool accepted;
        QString questions;
        int points;
        QString mult, field2, field4;
    };
    const TCase cases[] = {
        {"a full exchange", "W6XYZ", "123", "A", "72", "SCV", {}, true, "", 2, "SCV", "A", "SCV"},
        {"EM becomes EMA", "W1XYZ", "5", "B", "99", "EM", {}, true, "", 2, "EMA", "B", "EMA"},
        {"NLD becomes NL", "VO1XYZ", "5", "Q", "01", "NLD", {}, true, "", 2, "NL", "Q", "NL"},
        {"a letter in the serial", "W6XYZ", "12A", "A", "72", "SCV", {false}, true,
         "Invalid serial number. Correct it now?", 2, "SCV", "A", "SCV"},
        {"an empty precedence kept on No", "W6XYZ", "1", "", "72", "SCV", {false}, true,
         "Invalid class designator. Correct it now?", 2, "SCV", "", "SCV"},
        {"only the first letter is the precedence", "W6XYZ", "1", "AB", "72", "SCV", {}, true, "", 2, "SCV", "A",
         "SCV"},
        {"a wrong precedence corrected on Yes", "W6XYZ", "1", "X", "72", "SCV", {true}, false,
         "Invalid class designator. Correct it now?"},
        {"a check of letters", "W6XYZ", "1", "A", "7X", "SCV", {false}, true, "Invalid check. Correct it now?", 2,
         "SCV", "A", "SCV"},
        {"XX is no section", "W6XYZ", "1", "A", "72", "XX", {false}, true, "Invalid section. Correct it now?", 2, "",
         "A", "XX"},
        {"every question in turn", "W6XYZ", "", "", "", "", {false, false, false, false}, true,
         "Invalid serial number. Correct it now? | Invalid class designator. Correct it now? | Invalid check. "
         "Correct it now? | Invalid section. Correct it now?",
         2, "", "", ""},
        // Puerto Rico's main prefix begins with "K": it takes part.
        {"Puerto Rico counts", "KP4XYZ", "9", "U", "55", "PR", {}, true, "", 2, "PR", "U", "PR"},
        {"a DX station, no questions", "DL1XYZ", "", "", "", "", {}, true, "", 0, "", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.questions.clear();
        host.answers.assign(c.answers.begin(), c.answers.end());
        TContestData d = host.Qso(c.call, bc20m, mdCW, c.nr, c.prec);
        d.Field3 = c.check;
        d.Field4 = c.section;
        EXPECT_EQ(module->ValidateExchange(d), c.accepted);
        EXPECT_EQ(host.questions.join(" | "), c.questions);
        if (!c.accepted)
            continue;
        EXPECT_EQ(d.Points, c.points);
        EXPECT_EQ(d.Multiplier1, c.mult);
        EXPECT_EQ(d.Field1, c.nr);
        EXPECT_EQ(d.Field2, c.field2);
        EXPECT_EQ(d.Field3, c.check);
        EXPECT_EQ(d.Field4, c.field4);
    }
    EXPECT_EQ(host.focused, std::vector<int>{fcField2});
    TContestData em = host.Qso("W1XYZ", bc20m, mdCW, "1", "A");
    em.Field3 = "72";
    em.Field4 = "WM";
    ASSERT_TRUE(module->ValidateExchange(em));
    EXPECT_EQ(host.boxes[fcField4], "WMA") << "the normalised section written back into the box";
}

TEST_F(SweepstakesRules, SetUpCallsAndScore)
{
    EXPECT_EQ(host.identity.ContestName, "Arrl Sweepstakes");
    EXPECT_EQ(host.config.DupeRule, 1);
    EXPECT_FALSE(host.config.Entry.ShowReports);
    EXPECT_TRUE(host.config.AutoParseEnabled);
    EXPECT_TRUE(host.config.SerialNumbers);
    EXPECT_EQ(host.config.Entry.Widths[3], 50);
    EXPECT_TRUE(host.mults.IsValidMult("EMA"));
    TContestData d;
    EXPECT_TRUE(module->GetCallMultipliers("VE3XYZ", d));
    EXPECT_EQ(d.Mult1Field, fcField4);
    EXPECT_EQ(d.Mult1Kind, MultKindValidOnly);
    EXPECT_TRUE(module->GetCallMultipliers("KH2XYZ", d)) << "Guam's prefix begins with K";
    EXPECT_FALSE(module->GetCallMultipliers("DL1XYZ", d));

    // Sections once in the contest: the band rows show QSOs and points.
    host.totals[4][3] = {40, 30, 0, 80};  // 20 m
    host.totals[4][4] = {10, 5, 0, 20};   // 15 m
    host.totals[4][17] = {0, 33, 0, 0};   // the sections of the whole contest
    module->UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(3, 0), host.Cell(3, 1), host.Cell(3, 2)}), (QStringList{"40", "", "80"}));
    EXPECT_EQ((QStringList{host.Cell(6, 0), host.Cell(6, 1), host.Cell(6, 2)}), (QStringList{"50", "33", "100"}));
    EXPECT_EQ(host.claimed, "3300");
}

TEST_F(SweepstakesRules, KeysOfTheExchangeBoxes)
{
    ASSERT_EQ(host.exchangeKeys, module.get());
    struct TCase {
        const char* name;
        bool autoParse;
        int box;
        QString typed;
        QString nr, prec, check, section;
        int focus;
    };
    const TCase cases[] = {
        {"digits only in the number", false, fcField1, "12x3a", "123", "", "", "", fcField1},
        {"a precedence moves on", true, fcField1, "123a", "123", "a", "", "", fcField3},
        {"the check moves on after two digits", true, fcField3, "7", "", "", "7", "", fcField3},
        {"two check digits", true, fcField3, "72", "", "", "72", "", fcField4},
        {"number to section in one go", true, fcField1, "45B72enY", "45", "B", "72", "enY", fcField4},
        {"without auto parse the focus stays", false, fcField3, "72", "", "", "72", "", fcField3},
        {"precedence letters only", false, fcField2, "xQ1", "", "Q", "", "", fcField2},
        {"letters only in the section", false, fcField4, "s-c1v", "", "", "", "scv", fcField4},
        {"backspace passes", false, fcField1, "12\b", "1", "", "", "", fcField1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.autoParse = c.autoParse;
        TEntryBoxesDouble line;
        line.focus = c.box;
        line.Type(*module, c.typed);
        EXPECT_EQ((QStringList{line.texts[fcField1], line.texts[fcField2], line.texts[fcField3], line.texts[fcField4]}),
                  (QStringList{c.nr, c.prec, c.check, c.section}));
        EXPECT_EQ(line.focus, c.focus);
    }
}

TEST_F(SweepstakesRules, CabrilloAsksTheSentExchange)
{
    host.OpenLog("SS_CW_2024_C8.db");
    struct TCase {
        const char* name;
        std::deque<int> categories;
        QString prec, check;
        bool accept;
        QString error;
        bool written;
    };
    const TCase cases[] = {
        {"cancelled", {2, 4}, "A", "72", false, "", false},
        {"no precedence", {2, 4}, "", "72", true, "No Prec selected", false},
        {"one check digit", {2, 4}, "A", "7", true, "Invalid Check entered", false},
        {"written", {2, 4}, "A", "72", true, "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.errors.clear();
        host.window.written = 0;
        host.window.cabrilloTexts.clear();
        host.categories = c.categories;
        host.onDialog = [&c](QDialog& dialog) {
            auto& exchange = dynamic_cast<TGetSSExchange&>(dialog);
            EXPECT_EQ(exchange.windowTitle(), "SS Exchange");
            if (!c.prec.isEmpty())
                exchange.PrecedenceButton(c.prec)->click();
            exchange.CheckBox()->setFocus();
            QTest::keyClicks(exchange.CheckBox(), c.check);
            return c.accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        module->MakeCabrilloFile();
        EXPECT_EQ(host.errors.join(""), c.error);
        EXPECT_EQ(host.window.written, c.written ? 1 : 0);
    }
    EXPECT_EQ(host.header.Contest, "ARRL-SS-CW");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{2, 1, 4, 6}));
    EXPECT_EQ(host.header.RecordNumberColumn, 0);
    EXPECT_EQ(host.header.SerialColumn, 42) << "the serial sent, as stored";
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"A", 47}, {"72", 49}, {"CT", 52}}));
    EXPECT_EQ(host.window.cabrilloFields, (std::vector<std::pair<int, int>>{
                                              {fcCall, 56}, {fcField1, 67}, {fcField2, 72}, {fcField3, 74}, {fcField4, 77}}));

    // A multi-operator entry has no band or power word.
    host.categories = {4};
    module->MakeCabrilloFile();
    EXPECT_EQ((std::vector<int>{host.header.Band, host.header.Power}), (std::vector<int>{0, 1}));
    host.OpenLog("SS_2024_C8.db");
    host.errors.clear();
    module->MakeCabrilloFile();
    EXPECT_EQ(host.errors, QStringList{"Cannot determine mode from filename"});
}

TEST(SweepstakesExchangeDialog, TheCheckTakesDigitsWhereverTheBoxIsClickedAndOkWaitsForWhatIsMissing)
{
    ScriptedMessages messages;
    TGetSSExchange dialog;
    dialog.show();
    QLineEdit* check = dialog.CheckBox();
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);

    // A click at the box's right end, far past the empty text: the digits still go in.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 3, check->height() / 2));
    QTest::keyClicks(check, "7x");
    EXPECT_EQ(dialog.Check(), "7");

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages.LastText(), "No Prec selected");
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open to mend it";
    dialog.PrecedenceButton("A")->click();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(messages.LastText().startsWith("Invalid Check entered")) << messages.LastText().toStdString();
    EXPECT_TRUE(dialog.isVisible());

    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 3, check->height() / 2));
    QTest::keyClicks(check, "29");
    EXPECT_EQ(dialog.Check(), "72") << "no more than two digits";
    messages.Clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.Precedence(), "A");
}

TEST_F(SweepstakesRules, LogbookMasterAndOldLogFields)
{
    TContestData d;
    d.Field2 = "Q";
    d.Field3 = "72";
    d.Field4 = "SCV";
    TQsoData qso;
    module->FormatFieldsForMainLog(d, qso);
    EXPECT_EQ(qso.State, "CA");
    TMasterData row;
    module->FormatFieldsForMasterDatabase(d, row);
    EXPECT_EQ(row.Pr, "Q");
    EXPECT_EQ(row.Ck, 72);
    EXPECT_EQ(row.Sec, "SCV");
    d.Field2 = "X";
    d.Field4 = "XX";
    TMasterData none;
    module->FormatFieldsForMasterDatabase(d, none);
    EXPECT_TRUE(none.Pr.isEmpty());
    EXPECT_TRUE(none.Sec.isEmpty());

    TOldLogData old;
    old.Nr = "12";
    old.Pr = "A";
    old.Ck = "68";
    old.Sec = "WWA";
    TContestData converted;
    module->ConvertOldLogRecord(old, converted);
    EXPECT_EQ((QStringList{converted.Field1, converted.Field2, converted.Field3, converted.Field4,
                           converted.Multiplier1}),
              (QStringList{"12", "A", "68", "WWA", "WWA"}));
}

}  // namespace
}  // namespace vexta::test
