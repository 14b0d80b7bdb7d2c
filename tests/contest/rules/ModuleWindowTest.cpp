// The rule modules in the real contest window offscreen: QSOs typed into the entry line, scored, and
// the log opened again in a new window.
#include "../ContestWindowSupport.h"
#include "contest/ContestDefaults.h"
#include "contest/MultStatusFrame.h"
#include "contest/Contest.h"
#include "contest/PickContest.h"
#include "contest/ContestQsoText.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "logbook/GridColumns.h"
#include "contest/rules/ContestModules.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QTableWidget>

namespace vexta::test {
namespace {

class ModuleWindow : public TContestStationFixture {
protected:
    TContestConfig config;
    std::unique_ptr<TContestForm> form;

    void SetUp() override
    {
        TContestStationFixture::SetUp();
        TContestDefaults defaults = GermanStationDefaults();
        ASSERT_TRUE(defaults.Save());
        // The last CQWW log of another test of this program folder stays closed.
        TIniFile(SettingsFileName()).EraseSection("CQWW");
    }
    void TearDown() override
    {
        form.reset();
        TContestStationFixture::TearDown();
    }
    void Open(const QString& menuText)
    {
        form.reset();
        TContestForm::TRulesCreator creator = ModuleCreator(menuText);
        ASSERT_TRUE(creator);
        form = std::make_unique<TContestForm>(config, creator, Links());
        form->StartModule();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    TEntryFrame& Line() { return *form->ActiveEntry(); }
    void SelectBand(const QString& band) { Line().BandBox()->setCurrentIndex(Line().BandBox()->findText(band)); }
    // The call, Space to the reports, Enter: the zone comes from the country lookup unless given.
    void LogQso(const QString& call, const QString& zone = {})
    {
        Line().CallBox()->setFocus();
        QTest::keyClicks(Line().CallBox(), call);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        if (!zone.isEmpty())
            Line().ExchangeBox(1)->setText(zone);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // The logged QSO of a call (the log keeps its rows in key order).
    TContestData Row(const QString& call)
    {
        TContestData d;
        for (int recNo = 1; recNo <= form->LogFrame().GetRecordCount(); ++recNo)
            if (form->LogFrame().ReadContestRecord(recNo, d) && d.Call == call)
                return d;
        return {};
    }
    QString Cell(int row, int column) { return form->ScoreGrid()->item(row, column)->text(); }
};

TEST_F(ModuleWindow, CqwwQsosAreScoredAndTheScoreSurvivesReopening)
{
    Open("CQ Worldwide");
    EXPECT_EQ(form->windowTitle(), "CQWW - No Log Open <Ctrl-O>");
    const QString path = QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db");
    ASSERT_TRUE(form->NewContestLog(path)) << messages.LastText().toStdString();
    SelectBand("20");
    LogQso("G3XYZ");
    LogQso("JA1XYZ");
    LogQso("DK2XY");
    LogQso("W1AW", "5");
    SelectBand("40");
    LogQso("G4ABC");
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 5) << messages.LastText().toStdString();
    EXPECT_EQ(Row("G3XYZ").Points, 1) << "another country of the own continent";
    EXPECT_EQ(Row("G3XYZ").Zone, "14") << "the zone came from the country table";
    EXPECT_EQ(Row("JA1XYZ").Points, 3);
    EXPECT_EQ(Row("DK2XY").Points, 0) << "the own country";
    EXPECT_EQ(Row("DK2XY").Multiplier1, "Fed. Rep. of Germany");
    EXPECT_TRUE(Row("DK2XY").NewMult) << "the own country still counts as a multiplier";
    EXPECT_EQ(Row("W1AW").Zone, "5");
    // 20 m: 4 countries, 3 zones, 7 points; 40 m: 1, 1, 1.
    EXPECT_EQ((QStringList{Cell(3, 0), Cell(3, 1), Cell(3, 2), Cell(3, 3)}), (QStringList{"4", "4", "3", "7"}));
    EXPECT_EQ((QStringList{Cell(6, 0), Cell(6, 1), Cell(6, 2), Cell(6, 3)}), (QStringList{"5", "5", "4", "8"}));
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 72");

    form->close();
    Open("CQ Worldwide");
    ASSERT_TRUE(form->IsLogOpen()) << "the last log opens with the module";
    EXPECT_FALSE(Line().BandBox()->currentText().isEmpty()) << "no radio: the band of the last QSO";
    EXPECT_EQ((QStringList{Cell(6, 0), Cell(6, 1), Cell(6, 2), Cell(6, 3)}), (QStringList{"5", "5", "4", "8"}));
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 72");
}

// The QSO grid's call and country columns grow to the longest text of the rows in sight: the operator
// reads every call and country back whole.
TEST_F(ModuleWindow, TheGridShowsTheLongestCallAndCountryWhole)
{
    Open("CQ Worldwide");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")))
        << messages.LastText().toStdString();
    SelectBand("20");
    for (const char* call : {"KH6/WB2WOW", "OK1BIGXYZ", "DK2XY"})
        LogQso(call);
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 3) << messages.LastText().toStdString();
    TGridColumns& columns = *form->GridColumns();
    const QFontMetrics metrics = form->QsoGrid()->fontMetrics();
    for (const auto& [field, text] : {std::pair{"Call", "KH6/WB2WOW"}, {"Country", "Fed. Rep. of Germany"},
                                      {"Country", "Czech Republic"}}) {
        SCOPED_TRACE(field);
        const int index = columns.IndexOfField(field);
        ASSERT_GE(index, 0);
        // clang 14 takes no structured binding into a lambda.
        const QString shown = text;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return form->QsoGrid()->horizontalHeader()->sectionSize(index) > metrics.horizontalAdvance(shown);
        }));
    }
}

// A station worked before comes with the zone logged for it, not its country's default zone; a new
// station with its country's.
TEST_F(ModuleWindow, AStationWorkedAgainComesWithTheZoneLoggedForIt)
{
    Open("CQ Worldwide");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")))
        << messages.LastText().toStdString();
    SelectBand("20");
    LogQso("BD0BK", "23");  // China: 24 by the country table
    LogQso("N7ESU", "3");   // the USA: 5
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 2) << messages.LastText().toStdString();
    SelectBand("40");
    for (const auto& [call, zone] : {std::pair{"BD0BK", "23"}, {"N7ESU", "3"}, {"BY1AA", "24"}, {"W1AW", "5"}}) {
        SCOPED_TRACE(call);
        // The log's key is date, time and call: the same call again takes a second of its own.
        const QTime start = QTime::currentTime();
        while (start.second() == QTime::currentTime().second())
            QTest::qWait(20);
        Line().CallBox()->setFocus();
        QTest::keyClicks(Line().CallBox(), call);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(Line().ExchangeBox(1)->text().toStdString(), zone);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 6) << messages.LastText().toStdString();
}

// QSOs of other positions in a zone contest: each country and zone is booked on the first of its QSOs in
// the log, in whatever order they come (a position with a slow clock sends an earlier QSO later) and
// whatever flags a position sent; a void hands them to the next QSO, and the reopened log agrees.
TEST_F(ModuleWindow, NetworkQsosBookEachCountryAndZoneOnItsFirstQsoInTheLog)
{
    Open("CQ Worldwide");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")))
        << messages.LastText().toStdString();
    auto apply = [this](const QString& call, const QTime& time, const QString& country, const QString& zone,
                        bool sentFlags, int band = bc20m) {
        TContestData d;
        ClearContestData(d);
        d.Date = QDate::currentDate().addDays(-1);
        d.Time = time;
        d.Call = call;
        d.Band = std::uint8_t(band);
        d.Mode = mdCW;
        d.Sent = d.Rcvd = "599";
        d.Points = 1;
        d.Field1 = d.Zone = zone;
        d.Multiplier1 = country;
        d.NewMult = d.NewZone = sentFlags;
        d.Sync = "2-" + call;
        return form->ApplyNetworkQso(ContestQsoText(d));
    };
    auto flags = [this](const QString& call) {
        const TContestData d = Row(call);
        return std::make_pair(d.NewMult, d.NewZone);
    };
    using F = std::pair<bool, bool>;
    ASSERT_TRUE(apply("G3AAA", QTime(10, 0), "England", "14", false));
    ASSERT_TRUE(apply("G3BBB", QTime(10, 5), "England", "14", true));
    ASSERT_TRUE(apply("F5CCC", QTime(10, 6), "France", "14", false));
    ASSERT_TRUE(apply("DL1DDD", QTime(10, 7), "Fed. Rep. of Germany", "14", false, bc40m));
    ASSERT_TRUE(apply("JA1EEE", QTime(10, 8), "Japan", "07", false));
    EXPECT_EQ(flags("G3AAA"), F(true, true));
    EXPECT_EQ(flags("G3BBB"), F(false, false)) << "what the position sent does not count";
    EXPECT_EQ(flags("F5CCC"), F(true, false));
    EXPECT_EQ(flags("DL1DDD"), F(true, true)) << "another band";
    EXPECT_EQ(flags("JA1EEE"), F(true, true)) << "zone 07 is zone 7";
    EXPECT_EQ(Row("JA1EEE").Zone, "7");

    ASSERT_TRUE(apply("G3FFF", QTime(9, 55), "England", "14", false));
    EXPECT_EQ(flags("G3FFF"), F(true, true)) << "the first in the log now";
    EXPECT_EQ(flags("G3AAA"), F(false, false));
    ASSERT_TRUE(form->RemoveNetworkQso("2-G3FFF"));
    EXPECT_EQ(flags("G3AAA"), F(true, true)) << "the void handed them back";

    const QStringList calls{"G3AAA", "G3BBB", "F5CCC", "DL1DDD", "JA1EEE"};
    std::vector<F> booked;
    for (const QString& call : calls)
        booked.push_back(flags(call));
    ASSERT_TRUE(form->LogFrame().LoadContestLog());
    for (int i = 0; i < calls.size(); ++i)
        EXPECT_EQ(flags(calls[i]), booked[size_t(i)]) << calls[i].toStdString() << " as the load books it";
    ASSERT_TRUE(apply("G3GGG", QTime(9, 50), "England", "14", true));
    EXPECT_EQ(flags("G3GGG"), F(true, true));
    EXPECT_EQ(flags("G3AAA"), F(false, false));
    ASSERT_TRUE(apply("G3HHH", QTime(10, 9), "England", "14", true));
    EXPECT_EQ(flags("G3HHH"), F(false, false));
    EXPECT_TRUE(messages.Texts().empty()) << messages.LastText().toStdString();
}

// The zone box colours a zone as a new multiplier only while it is not yet worked on the band: once
// from the call's country lookup as the call is typed, once from the zone the operator types (this
// contest prefills no zone: the operator copies what the station sends).
TEST_F(ModuleWindow, IaruZoneBoxIsLimeOnlyForAZoneNotYetWorkedOnTheBand)
{
    Open("IARU HF Championship");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("IARU_2024_C8.db")))
        << messages.LastText().toStdString();
    SelectBand("20");
    Line().ModeBox()->setCurrentIndex(Line().ModeBox()->findText("CW"));
    const QColor lime(Qt::green);
    QLineEdit* zoneBox = Line().ExchangeBox(1);
    auto zoneBoxAfterTyping = [&](QLineEdit* box, const QString& text) {
        box->setFocus();
        QTest::keyClicks(box, text);
        return zoneBox->palette().color(QPalette::Base);
    };
    // The call, then Space to the reports and the zone typed into its box.
    auto typeCallAndZone = [&](const QString& call, const QString& zone) {
        const QColor byLookup = zoneBoxAfterTyping(Line().CallBox(), call);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        return std::pair{byLookup, zoneBoxAfterTyping(zoneBox, zone)};
    };
    auto cancel = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };

    EXPECT_EQ(typeCallAndZone("JA1XYZ", "45"), std::pair(lime, lime));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 1) << messages.LastText().toStdString();
    ASSERT_EQ(Row("JA1XYZ").Zone, "45");

    const auto [worked, workedTyped] = typeCallAndZone("JA2XYZ", "45");
    EXPECT_NE(worked, lime) << "zone 45 is worked on 20 m CW";
    EXPECT_NE(workedTyped, lime) << "zone 45 is worked on 20 m CW";
    EXPECT_EQ(form->MultStatus()->Caption(TMultStatusFrame::bxMult), "45") << "a zone, not DXCC entity 45";
    cancel();
    EXPECT_EQ(typeCallAndZone("W1AW", "8"), std::pair(lime, lime));
    cancel();
    SelectBand("40");
    EXPECT_EQ(typeCallAndZone("JA2XYZ", "45"), std::pair(lime, lime)) << "zones count per band";
    cancel();
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();

    // No Cabrillo writer: the command says so.
    messages.Clear();
    form->Action(cmd::contest::MakeCabrillo)->trigger();
    EXPECT_EQ(messages.Texts(), std::vector<QString>{"This contest writes no Cabrillo file"});
}

// A number typed into a box that holds a multiplier is that box's value (a zone, a prefecture, a serial
// where a state or an oblast goes): the multiplier status frame shows it as it is, never as the DXCC
// entity of that number (45 read as SV5, 13 as Antarctica, 123 as Johnston Island).
TEST_F(ModuleWindow, ANumberInAMultiplierBoxIsShownAsItIsNotAsADxccEntity)
{
    struct Case {
        const char* module;
        const char* logName;
        bool japan;  // the own station JA1XYZ in Japan, else DL1ABC
        const char* call;
        int box;
        const char* typed;
        const char* shown;
    } const cases[] = {
        {"IARU HF Championship", "IARU_2024_C8.db", false, "JA1ABC", 1, "45", "45"},        // ITU zone
        {"Japan International Dx", "JIDX_CW_2024_C8.db", false, "JA1ABC", 1, "13", "13"},  // prefecture
        {"Japan International Dx", "JIDX_CW_2024_C8.db", true, "K1ABC", 1, "5", "5"},      // CQ zone
        {"Arrl 10", "Arrl10_2024_C8.db", false, "K1ABC", 1, "123", "123"},                 // not a state
        {"Russian Dx", "RussianDx_2024_C8.db", false, "UA3ABC", 1, "15", "15"},            // not an oblast
        // The age box holds no multiplier: the prefix stays.
        {"All Asian", "AllAsian_CW_2024_C8.db", false, "JA1ABC", 1, "35", "JA1"},
    };
    TIniFile(SettingsFileName()).WriteString("All Asian", "UserInfo", "45");  // the own age
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.call + " " + c.typed);
        TContestDefaults defaults = GermanStationDefaults();
        if (c.japan) {
            defaults.Call = defaults.Station = "JA1XYZ";
            defaults.CqZone = "25";
            defaults.ItuZone = "45";
            ASSERT_TRUE(defaults.SetCountry("Japan"));
        }
        ASSERT_TRUE(defaults.Save());
        Open(c.module);
        ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath(c.logName)))
            << messages.LastText().toStdString();
        SelectBand("20");
        if (Line().ModeBox()->isVisible())
            Line().ModeBox()->setCurrentIndex(Line().ModeBox()->findText("CW"));
        Line().CallBox()->setFocus();
        QTest::keyClicks(Line().CallBox(), c.call);
        QLineEdit* box = Line().ExchangeBox(c.box);
        box->setFocus();
        QTest::keyClicks(box, c.typed);
        // Back in the call box, a key that changes no call shows the entry's multiplier again.
        Line().CallBox()->setFocus();
        QTest::keyClick(Line().CallBox(), Qt::Key_End);
        EXPECT_EQ(form->MultStatus()->Caption(TMultStatusFrame::bxMult).toStdString(), c.shown);
        EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
        messages.Clear();
        form->close();
    }
}

// What a group box's caption reads on the screen: "&&" is an ampersand, a lone "&" marks the shortcut
// letter after it and is not shown.
QString ShownCaption(const QString& title)
{
    QString shown;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == QLatin1Char('&') && ++i == title.size())
            break;
        shown += title[i];
    }
    return shown;
}

// A country name with an ampersand, longer than the country box, as the operator types the call and
// leaves the call box: the multiplier frame reads the name as it is (no shortcut letter made of it) and
// the country box shows the name from its beginning.
TEST_F(ModuleWindow, ALongCountryNameWithAnAmpersandIsShownAsItIs)
{
    Open("CQ Worldwide");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")))
        << messages.LastText().toStdString();
    SelectBand("20");
    const QList<QGroupBox*> boxes =
        form->MultStatus()->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(boxes.size(), 2);
    QGroupBox* multBox = boxes[TMultStatusFrame::bxMult];
    struct Case {
        const char* call;
        const char* country;
    } const cases[] = {{"ZD9ABC", "Tristan da Cunha & Gough Islands"}, {"FW5XX", "Wallis & Futuna Islands"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const QString country = c.country;
        Line().CallBox()->setFocus();
        QTest::keyClicks(Line().CallBox(), c.call);
        auto expectShown = [&](const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(form->MultStatus()->Caption(TMultStatusFrame::bxMult), country);
            EXPECT_EQ(ShownCaption(multBox->title()), country);
            EXPECT_TRUE(QKeySequence::mnemonic(multBox->title()).isEmpty());
            EXPECT_EQ(Line().CountryBox()->text(), country);
            EXPECT_EQ(Line().CountryBox()->cursorPosition(), 0) << "a read-only box shows the text at its cursor";
        };
        expectShown("typed");
        QTest::keyClick(Line().CallBox(), Qt::Key_Space);
        expectShown("call box left");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
}

TEST_F(ModuleWindow, TheFacadeStartsTheModulesOfTheirLines)
{
    TContest contest(Links());
    InstallContestModules(contest);
    const int index = int(TPickContest::ContestList().indexOf("CQ Worldwide"));
    TContestForm* module = contest.StartModule(index);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->Identity().ContestName, "CQWW");
    EXPECT_EQ(module->Config().ZoneCount, 40);
    contest.FreeContest();
}

}  // namespace
}  // namespace vexta::test
