#include "tests/logbook/LogbookFixture.h"

#include "core/CommandCodes.h"
#include "core/Modes.h"
#include "logbook/AdvancedSearch.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/QsoEntry.h"
#include "logbook/SearchResults.h"
#include "platform/TableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

#include <algorithm>

namespace vexta::test {
namespace {

TEST(AdvancedSearchExpressionTest, CriteriaMakeTermsInTheirOrder)
{
    using C = TAdvancedCriteria;
    struct Case {
        const char* name;
        std::function<void(C&)> set;
        QString expression;
    };
    const std::vector<Case> cases = {
        {"nothing chosen", [](C&) {}, ""},
        {"satellite band", [](C& c) { c.Band = "SAT"; }, "Band = '10001'"},
        {"second user band", [](C& c) { c.Band = "USER2"; }, "Band = '10003'"},
        {"ghz band", [](C& c) { c.Band = "24GHz"; }, "Band = '24000'"},
        {"all bands", [](C& c) { c.Band = "All Bands"; c.Mode = "All Modes"; }, ""},
        {"call and band", [](C& c) { c.Call = {"K1XX", true}; c.Band = "20"; }, "Call = 'K1XX' and Band = '20'"},
        {"apply without a call", [](C& c) { c.Call = {"", true}; c.Grid = {"FN42", true}; }, "Grid = 'FN42'"},
        {"text without apply", [](C& c) { c.Call = {"K1XX", false}; }, ""},
        {"option boxes without a tick", [](C& c) { c.BoxesApply = true; }, ""},
        {"option boxes", [](C& c) { c.BoxesApply = true; c.Boxes[2] = c.Boxes[15] = true; },
         "OptionBox3 = true and OptionBox16 = true"},
        {"qsl unsent", [](C& c) { c.QslSent = 2; }, "QSent = 'false'"},
        {"lotw rcvd", [](C& c) { c.LotwRcvd = 1; c.QslRcvd = 2; }, "QRcvd = 'false' and LotwRcvd = 'true'"},
        {"quote in a county", [](C& c) { c.County = {"O'BRIEN", true}; }, "County = 'O''BRIEN'"},
        {"country by number", [](C& c) { c.Country = {"Japan", true}; c.CountryDxcc = 339; }, "DxccNumber = '339'"},
        {"group item", [](C& c) { c.GroupItem[1] = 2; c.GroupApply[1] = true; c.GroupApply[0] = true; },
         "OptionButtons2 = '2'"},
        {"everything in order",
         [](C& c) {
             c.LotwSent = 1;
             c.Mode = "CW";
             c.Power = {"100", true};
             c.User[4] = {"X", true};
             c.State = {"NH", true};
             c.NewBandModes = true;
         },
         "NewBandMode = 'true' and State = 'NH' and User5 = 'X' and Power = '100' and Mode = 'CW' and LotwSent = 'true'"},
    };
    for (const Case& c : cases) {
        C criteria;
        c.set(criteria);
        EXPECT_EQ(AdvancedSearchExpression(criteria), c.expression) << c.name;
    }
}

class AdvancedSearchTest : public LogbookFixture {
protected:
    void SetUp() override
    {
        LogbookFixture::SetUp();
        Make();
        Windows().Adopt(TWindowId::Logbook2, logbook.get());
        NewLog("ADVANCED");
        const struct {
            const char* call;
            const char* mode;
            int band;
        } qsos[] = {{"K1ABC", "CW", 8},     {"K1_BC", "PSK31", 8}, {"K1XBC", "PSK63", 6}, {"W2XYZ", "PSK125", 8},
                    {"JA1AAA", "USB", 12},  {"G3ABC", "LSB", 8},   {"VK2XX", "SSB", 29},  {"DL1AA", "JT65", 8},
                    {"F5AAA", "RTTY", 8},   {"OH2AA", "HELL", 30}};
        for (const auto& q : qsos) {
            TQsoData qso = MakeQso(q.call, QDate(2024, 3, 1), "", q.call[0] == 'K' ? "NH" : "");
            qso.Mode = std::uint8_t(ModeTextToCode(q.mode));
            qso.Band = std::uint8_t(q.band);
            ASSERT_TRUE(logbook->AddQsoRecord(qso));
        }
        search = std::make_unique<TAdvancedSearch>();
        script.Clear();
    }
    void TearDown() override
    {
        search.reset();
        Windows().Adopt(TWindowId::Logbook2, nullptr);
        LogbookFixture::TearDown();
    }
    TTable& Log() { return logbook->CurrentFrame().Log(); }
    QStringList ShownCalls()
    {
        QStringList calls;
        for (int k = 1; k <= Log().RecordCount(); ++k)
            Log().WithRecord(k, [&] { calls << Log().FieldByName("Call").AsString(); });
        std::sort(calls.begin(), calls.end());
        return calls;
    }
    std::unique_ptr<TAdvancedSearch> search;
};

TEST_F(AdvancedSearchTest, ModeFamiliesAndTextsFindTheirQsosInTheLog)
{
    struct Case {
        const char* mode;
        QString call;
        QStringList calls;
    };
    const std::vector<Case> cases = {
        {"PSK", "", {"K1XBC", "K1_BC", "W2XYZ"}},
        {"SSB", "", {"G3ABC", "JA1AAA", "VK2XX"}},
        {"Other", "", {"DL1AA", "OH2AA"}},
        {"RTTY", "", {"F5AAA"}},
        // Begins-with: "_" is a character of the call, not a wildcard.
        {"All Modes", "K1_*", {"K1_BC"}},
        {"PSK", "K1*", {"K1XBC", "K1_BC"}},
    };
    for (const Case& c : cases) {
        search->ModeList()->setCurrentText(QString::fromLatin1(c.mode));
        search->TextEdit(TAdvancedSearch::eCall)->setText(c.call);
        search->ApplyBox(TAdvancedSearch::eCall)->setChecked(true);
        const int count = search->SearchBtnClick();
        EXPECT_EQ(ShownCalls(), c.calls) << c.mode << " " << c.call.toStdString();
        EXPECT_EQ(count, c.calls.size());
        EXPECT_EQ(script.Count(), 0) << script.LastText().toStdString();
    }
    // The empty call took its Apply box back.
    search->TextEdit(TAdvancedSearch::eCall)->clear();
    search->SearchBtnClick();
    EXPECT_FALSE(search->ApplyBox(TAdvancedSearch::eCall)->isChecked());
}

TEST_F(AdvancedSearchTest, PickersBandsAndNoMatch)
{
    search->SetPickers([] { return std::optional<QString>("New Hampshire"); },
                       [] { return std::optional<TAdvancedSearch::TPickedCountry>({"United States", 291}); });
    search->PickState();
    EXPECT_EQ(search->TextEdit(TAdvancedSearch::eState)->text(), "NH");
    EXPECT_TRUE(search->ApplyBox(TAdvancedSearch::eState)->isChecked());
    search->BandList()->setCurrentText("40");
    EXPECT_EQ(search->SearchBtnClick(), 1);
    EXPECT_EQ(ShownCalls(), QStringList{"K1XBC"});
    EXPECT_EQ(Log().Filter(), "State = 'NH' and Band = '40'");

    search->BandList()->setCurrentText("SAT");
    search->ApplyBox(TAdvancedSearch::eState)->setChecked(false);
    EXPECT_EQ(search->SearchBtnClick(), 1);
    EXPECT_EQ(ShownCalls(), QStringList{"VK2XX"});

    // The country makes a number term; no QSO has it.
    bus.codes.clear();
    search->PickCountry();
    EXPECT_EQ(search->TextEdit(TAdvancedSearch::eCountry)->text(), "United States");
    EXPECT_EQ(search->SearchBtnClick(), 0);
    EXPECT_EQ(script.LastText(), "No matching qsos found");
    EXPECT_FALSE(Log().Filtered());  // ClearFilter let the filter go
    EXPECT_EQ(Log().RecordCount(), 10);
    EXPECT_NE(std::find(bus.codes.begin(), bus.codes.end(), cmd::ClearFilter), bus.codes.end());
    EXPECT_EQ(bus.codes.back(), cmd::ShowLogbook);

    // Nothing chosen: the whole log.
    search->BandList()->setCurrentIndex(0);
    search->ApplyBox(TAdvancedSearch::eCountry)->setChecked(false);
    EXPECT_EQ(search->SearchBtnClick(), 10);
}

TEST_F(AdvancedSearchTest, UserConfigurationFillsCaptionsAndGroups)
{
    const QStringList nets = {"Morning Net", "Evening Net", "Traffic Net"};
    search->SetConfigSource([&] {
        TConfigList config;
        config.Boxes[0] = "Club";
        config.Groups[1] = "Nets";
        config.GroupItems[1] = &nets;
        config.UserFields[2] = "Member #";
        return config;
    });
    search->BandList()->setCurrentIndex(3);
    TCommandAction changed{cmd::UserConfigChanged};
    search->ExecuteAction(changed);
    EXPECT_EQ(search->OptionBox(0)->text(), "Club");
    EXPECT_EQ(search->GroupList(1)->count(), 3);
    EXPECT_EQ(search->UserLabel(2)->text(), "Member #");
    EXPECT_EQ(search->BandList()->currentIndex(), 0);

    // A dialog whose controls are not made yet takes the configuration as it makes them.
    TAdvancedSearch later;
    later.SetConfigSource([&] {
        TConfigList config;
        config.Boxes[0] = "Club";
        return config;
    });
    later.ExecuteAction(changed);
    EXPECT_EQ(later.findChild<QCheckBox*>(), nullptr);
    later.show();
    EXPECT_EQ(later.OptionBox(0)->text(), "Club");
    later.close();

    TQsoData qso = MakeQso("N1NET", QDate(2024, 3, 2));
    qso.OptionButtons[1] = 2;
    ASSERT_TRUE(logbook->AddQsoRecord(qso));
    search->GroupList(1)->setCurrentRow(2);
    search->GroupApply(1)->setChecked(true);
    EXPECT_EQ(search->SearchBtnClick(), 1);
    EXPECT_EQ(ShownCalls(), QStringList{"N1NET"});
}

TEST_F(AdvancedSearchTest, ResultsWindowShowsTheHistoryAndMovesTheLogbook)
{
    TSearchResults results;
    Windows().Adopt(TWindowId::SearchResults, &results);
    ASSERT_TRUE(logbook->AddQsoRecord(MakeQso("K1ABC", QDate(2024, 5, 6))));
    ASSERT_TRUE(logbook->AddQsoRecord(MakeQso("W9ZZZ", QDate(2024, 5, 7))));
    bus.codes.clear();
    TLogInterface& frame = logbook->CurrentFrame();
    EXPECT_EQ(frame.FastCallSearch("K1ABC", false), 2);
    EXPECT_EQ(results.ShownTable(), &frame.HistoryTable());
    EXPECT_EQ(results.windowTitle(), "2 QSOs found for K1ABC");
    EXPECT_NE(std::find(bus.codes.begin(), bus.codes.end(), cmd::ShowSearchResults), bus.codes.end());

    // A row moved to in the results moves the logbook to that QSO.
    frame.HistoryTable().First();
    EXPECT_EQ(frame.Log().FieldByName("Date").AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(frame.Log().RecNo(), 1);
    frame.HistoryTable().Next();
    EXPECT_EQ(frame.Log().FieldByName("Call").AsString(), "K1ABC");
    EXPECT_EQ(frame.Log().FieldByName("Date").AsDate(), QDate(2024, 5, 6));
    EXPECT_NE(std::find(bus.codes.begin(), bus.codes.end(), cmd::ShowLogbook), bus.codes.end());

    // A QSO being entered stays where it is.
    logbook->StartNewQso();
    logbook->EntryPanel()->CallEdit()->setText("N1NEW");
    logbook->Entry().AcceptCall();
    ASSERT_EQ(frame.Log().State(), dsInsert);
    frame.HistoryTable().First();
    EXPECT_EQ(frame.Log().State(), dsInsert);
    logbook->CancelEntry();

    // A refill lets go of the table first: no move follows it.
    frame.HistoryTable().Last();
    results.DetachTable();
    frame.HistoryTable().First();
    EXPECT_EQ(frame.Log().FieldByName("Date").AsDate(), QDate(2024, 5, 6));
    Windows().Adopt(TWindowId::SearchResults, nullptr);
}

}  // namespace
}  // namespace vexta::test
