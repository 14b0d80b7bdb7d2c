/*
 * Checks TAllAsian1 against a TRulesTestHost, which holds the window's boxes, the own station and
 * the answers the module will get, and records the texts, errors, prompts and focus the module
 * produces. The first test covers exchange checks with points and multipliers by continent and
 * age, the next two cover the summary and log sheet and its categories, and the last types a log
 * into a real window and compares the saved sheet with the window's score. In these tests SetOwn
 * and the host's answers are set before the module is built or MakeCabrilloFile is called, and
 * texts and errors are read afterwards.
 */
#include "contest/rules/AllAsian.h"
#include "core/CommandCodes.h"

#include "../ContestWindowSupport.h"
#include "CabrilloDialogDriver.h"
#include "RulesTestHost.h"
#include "contest/rules/ContestModules.h"
#include "core/Bands.h"
#include "core/Modes.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLocale>

namespace vexta::test {
namespace {

// Each test gets a freshly opened host whose own age box holds 45, so exchanges and sheets have an
// age to send.
class AllAsianRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override
    {
        host.Open();
        host.boxes[fcUserInfo] = "45";  // "My Age:"
    }
};

TEST_F(AllAsianRules, PointsAndMultipliersByTheOwnContinent)
{
    // The last two cases give an age that does not read as one ("3O" has a letter O, then an empty
    // field), answer the question No and then Yes, and are not accepted either way.
    const QString ageQ = "Invalid Age. Correct it now?";
    RunExchangeCases<TAllAsian1>(host, {
        {"Asia to Asia on 40 m", "JA1ABC", "HL1XYZ", bc40m, mdCW, "30", "", {}, true, "", 1, "Republic of Korea", "", "",
         "30", ""},
        {"Asia to Europe on 40 m", "JA1ABC", "DL1XYZ", bc40m, mdCW, "30", "", {}, true, "", 3, "Fed. Rep. of Germany", "", "", "30",
         ""},
        {"Asia to Europe on 160 m", "JA1ABC", "DL1XYZ", bc160m, mdCW, "30", "", {}, true, "", 9, "Fed. Rep. of Germany", "", "",
         "30", ""},
        {"the own country", "JA1ABC", "JA2XYZ", bc20m, mdCW, "30", "", {}, true, "", 0, "", "", "", "30", ""},
        {"Europe to Europe", "DL1ABC", "G4XYZ", bc20m, mdCW, "30", "", {}, true, "", 0, "", "", "", "30", ""},
        {"Europe to Asia on 80 m", "DL1ABC", "JA2XYZ", bc80m, mdCW, "30", "", {}, true, "", 2, "JA2", "", "", "30", ""},
        {"no age, No", "DL1ABC", "JA2XYZ", bc80m, mdCW, "3O", "", {false}, false, ageQ},
        {"no age, Yes", "DL1ABC", "JA2XYZ", bc80m, mdCW, "", "", {true}, false, ageQ},
    });
    // Across all the cases, the entry focus went only to fcField1, and only once.
    EXPECT_EQ(host.focused, std::vector<int>{fcField1});

    // From Europe, a European station gives no multiplier while a Japanese call gives its prefix
    // JA2 in the multiplier box.
    host.SetOwn("DL1ABC");
    TAllAsian1 module(host);
    TContestData d;
    EXPECT_FALSE(module.GetCallMultipliers("G4XYZ", d));
    EXPECT_TRUE(module.GetCallMultipliers("JA2XYZ", d));
    EXPECT_EQ((std::pair<QString, int>{d.Multiplier1, d.Mult1Field}), (std::pair<QString, int>{"JA2", fcMultBox}));
    EXPECT_EQ(host.config.MultTitle, "Prefix");
    // An own age of 7 is refused when the exchange is filled from the lookup, with this error
    // only.
    host.boxes[fcUserInfo] = "7";
    module.FillExchangeFromLookup();
    EXPECT_EQ(host.errors, QStringList{"Your age is invalid"});
}

TEST_F(AllAsianRules, SummaryAndLogSheet)
{
    // The German default locale shows that the sheet's date keeps English month names; the old
    // default is put back after the sheet checks.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    host.SetOwn("JA1ABC");
    host.own.Station = "JA1ZZZ";
    host.own.Name = "Taro <Yamada>";
    host.own.Address = "1-2 Chiyoda & Tokyo";
    TAllAsian1 module(host);
    module.MakeCabrilloFile();
    // Without an open log, MakeCabrilloFile shows no text.
    EXPECT_TRUE(host.texts.empty()) << "nothing without a log";

    host.OpenLog("/logs/AllAsian_CW_2024.db");
    TContestData first = host.Qso("DL1XYZ", bc20m, mdCW, "33");
    first.Date = QDate(2024, 6, 15);
    first.Time = QTime(7, 15);
    first.UserInfo = "45";
    first.Points = 3;
    first.Multiplier1 = "Germany";
    first.NewMult = true;
    // Four zero-point JA rows come before the scoring QSO so that it is number 5; the voided copy
    // with -1 points adds no line to the log sheet.
    for (int i = 0; i < 4; ++i) {
        TContestData other = first;
        other.Call = "JA" + QString::number(i + 2) + "AAA";
        other.Points = 0;
        other.Multiplier1.clear();
        other.NewMult = false;
        host.AddLogRow(other);
    }
    host.AddLogRow(first);  // number 5
    TContestData voided = first;
    voided.Points = -1;
    host.AddLogRow(voided);
    // A log of one mode books every QSO in the all-modes group, as the real log does.
    host.totals[4][3] = {5, 1, 0, 3};
    // Traced through the sheet: index 3 is the 20 m line (5 QSOs, 1 multiplier, 3 points) and
    // index 0 is 160 m (2, 2, 18); the TOTAL line sums them to 7,3,21, and TOTALSCORE is 21 points
    // times 3 multipliers = 63.
    host.totals[4][0] = {2, 2, 0, 18};
    // Category answer 4 gives M/S, MultiOP SingleTX.
    host.categories = {4};
    // The name is answered and the address prompt is cancelled, so ADDRESS falls back to the own
    // address while both prompts are still asked.
    host.inputs = {QString("Taro <Yamada>"), std::nullopt};
    host.soapbox = {"Fine <conditions>", "on 20 m", "73"};
    module.MakeCabrilloFile();
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0].title, "Contest Log Viewer");
    EXPECT_EQ(host.texts[0].fileName, "/logs/AllAsian_CW_2024.Log");
    EXPECT_EQ(host.inputPrompts, (QStringList{"Log Data: Name:", "Log Data: Address:"}));
    const QStringList lines = host.texts[0].lines;
    const QStringList expected{
        "<SUMMARYSHEET VERSION=R1.0AA>",
        "<CONTESTNAME>ALL ASIAN DX CW</CONTESTNAME>",
        "<CATEGORYCODE>M/S</CATEGORYCODE>",
        "<CATEGORYNAME>MultiOP SingleTX</CATEGORYNAME>",
        "<CALLSIGN>JA1ZZZ</CALLSIGN>",
        "<ENTITY>JAPAN</ENTITY>",
        "<OPCALLSIGN>JA1ABC</OPCALLSIGN>",
        "<SCORE BAND=160>2,2,18</SCORE>",
        "<SCORE BAND=80>0,0,0</SCORE>",
        "<SCORE BAND=40>0,0,0</SCORE>",
        "<SCORE BAND=20>5,1,3</SCORE>",
        "<SCORE BAND=15>0,0,0</SCORE>",
        "<SCORE BAND=10>0,0,0</SCORE>",
        "<SCORE BAND=TOTAL>7,3,21</SCORE>",
        "<TOTALSCORE>63</TOTALSCORE>",
        // What was typed cannot open or close a tag.
        "<NAME>Taro &lt;Yamada&gt;</NAME>",
        "<ADDRESS>1-2 Chiyoda &amp; Tokyo</ADDRESS>",
        "<COMMENTS>Fine &lt;conditions&gt;",
        "on 20 m",
        "73</COMMENTS>",
        "<OATH>I have observed all rules for the above mentioned contest as well as all",
        "regulations for Amateur Radio in my country. The particulars in this",
        "sheet and in any accompanying sheets are correct and true to the best",
        "of my knowledge. I agree to be bound by the decisions of the JARL",
        "Contest Committee.</OATH>",
        // English month names whatever the locale; today in UTC.
        "<DATE>15,Jun,2024 </DATE>",
        "<SIGNATURE>Taro &lt;Yamada&gt;</SIGNATURE>",
        "</SUMMARYSHEET>",
        "<LOGSHEET TYPE=VEXTA>",
        "",
        "   DATE     TIME   NUM   FREQ  CALL          SENT    RCVD    NEW MULTS  PTS",
        "",
    };
    // After the expected head come four JA rows, the DL1XYZ row, then the closing tag: five rows
    // plus one line.
    ASSERT_EQ(lines.size(), expected.size() + 5 + 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(0, expected.size()), expected);
    EXPECT_EQ(lines[expected.size() + 4].trimmed(),
              "2024-06-15  0715     5  14000  DL1XYZ        599 45  599 33     Germany  3");
    // Log rows are padded to 100 characters, so the row text is compared trimmed and its width
    // checked apart.
    EXPECT_EQ(lines[expected.size() + 4].size(), 100);
    EXPECT_EQ(lines.last(), "</LOGSHEET>");
    QLocale::setDefault(before);

    // LogSheetLine is static: on 160 m the frequency column shows 1800, the number 1234 fills the
    // NUM column, and with NewMult false the multiplier column stays blank.
    TContestData qso = first;
    qso.Band = bc160m;
    qso.Call = "W6AAA";
    qso.Time = QTime(9, 30);
    qso.Field1 = "61";
    qso.Points = 9;
    qso.NewMult = false;
    EXPECT_EQ(TAllAsian1::LogSheetLine(qso, 1234).trimmed(),
              "2024-06-15  0930  1234   1800  W6AAA         599 45  599 61              9");
}

// Category answers pick a code and name: 2 then 5 is SO20, 2 then 1 is SOAB, 6 is M/M; no answer,
// or a single-op choice with no band, is refused with an error and no text.
TEST_F(AllAsianRules, SummaryCategories)
{
    host.SetOwn("DL1ABC");
    TAllAsian1 module(host);
    host.OpenLog("AllAsian_SSB_2024.db");
    for (const auto& [answers, code, name, error] : std::vector<std::tuple<std::deque<int>, QString, QString, QString>>{
             {{2, 5}, "SO20", "SingleOP 20M", ""},
             {{2, 1}, "SOAB", "SingleOP MultiBand", ""},
             {{6}, "M/M", "MultiOp", ""},
             {{}, "", "", "No category selected"},
             {{2}, "", "", "No BAND category selected"},
         }) {
        // Texts and errors are cleared each round so that each case is judged on its own output.
        host.categories = answers;
        host.texts.clear();
        host.errors.clear();
        module.MakeCabrilloFile();
        if (!error.isEmpty()) {
            EXPECT_EQ(host.errors, QStringList{error});
            EXPECT_TRUE(host.texts.empty());
            continue;
        }
        ASSERT_EQ(host.texts.size(), 1u);
        EXPECT_EQ(host.texts[0].lines[1], "<CONTESTNAME>ALL ASIAN DX PHONE</CONTESTNAME>");
        EXPECT_EQ(host.texts[0].lines[2], "<CATEGORYCODE>" + code + "</CATEGORYCODE>");
        EXPECT_EQ(host.texts[0].lines[3], "<CATEGORYNAME>" + name + "</CATEGORYNAME>");
        // The entity comes from the own call DL1ABC, written in capitals, and the SSB log name
        // gives the PHONE contest name.
        EXPECT_EQ(host.texts[0].lines[5], "<ENTITY>FED. REP. OF GERMANY</ENTITY>");
    }
}

// The summary sheet of a log typed into the real window claims what the window shows, by the JARL rules
// for a station outside Asia: 1 point a QSO with Asia, 2 on 80 and 10 m, 3 on 160 m; the Asian prefixes
// count once on each band.
class AllAsianWindow : public TModuleWindowFixture {};

// The score label's 40 is 8 points times 5 multipliers, and the sheet must claim the same per band
// and in total.
TEST_F(AllAsianWindow, TheSummarySheetClaimsTheScoreOfTheLog)
{
    OpenModule(ModuleCreator("All Asian"), "AllAsian_CW_2024_C8.db", "DL1ABC");
    form->UserInfoBox()->setText("45");
    TEntryFrame& line = *form->ActiveEntry();
    for (const auto& [band, call] : {std::pair{"20", "JA1ABC"}, {"20", "JA2XYZ"}, {"40", "JA1ABC"},
                                     {"80", "BV2AA"}, {"160", "HL1ZZ"}}) {
        line.BandBox()->setCurrentIndex(line.BandBox()->findText(band));
        TypeQso(line, call, {"35"});
    }
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 5);
    // 1 + 1 + 1 + 2 + 3 points; JA1 and JA2 on 20 m, JA1 on 40 m, BV2 on 80 m, HL1 on 160 m.
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 40");

    // The viewer saves the sheet to a file, and the dialog driver answers the category dialogs
    // with Single-Op and All bands.
    TSavingCabrilloViewer viewer(form->Cabrillo());
    TCabrilloDialogDriver dialogs;
    dialogs.captions = {"Single-Op", "All bands"};
    form->Action(cmd::contest::MakeCabrillo)->trigger();
    ASSERT_FALSE(viewer.fileName.isEmpty()) << messages.LastText().toStdString();
    QFile sheet(viewer.fileName);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(sheet.readAll()).split('\n');
    // Each band line reads QSOs, multipliers and points; for example 20 m has two JA QSOs, the
    // prefixes JA1 and JA2, and 2 points.
    for (const char* expected : {"<SCORE BAND=160>1,1,3</SCORE>", "<SCORE BAND=80>1,1,2</SCORE>",
                                 "<SCORE BAND=40>1,1,1</SCORE>", "<SCORE BAND=20>2,2,2</SCORE>",
                                 "<SCORE BAND=TOTAL>5,5,8</SCORE>", "<TOTALSCORE>40</TOTALSCORE>"})
        EXPECT_TRUE(lines.contains(expected)) << expected << "\n" << lines.join('\n').toStdString();
}

}  // namespace
}  // namespace vexta::test
