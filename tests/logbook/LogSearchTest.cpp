/*
 * Drives the logbook's search commands against a fresh log of three QSOs and checks what each one
 * leaves behind: the filter text, the calls left in the grid, the count it returns and any message
 * it shows. The fixture's script queues answers for input boxes and questions and records every
 * prompt and message, so each test queues its answers before the call that uses them. TPickers
 * stands in for the state and country pickers, and AnswerDates stands in for the date-range
 * dialog. The expectations rely on the records appearing as K1ABC, W2XYZ and JA1AAA, with the
 * cursor on the third.
 */
#include "tests/logbook/LogbookFixture.h"

#include "core/CommandCodes.h"
#include "logbook/EnterDate.h"
#include "logbook/Logbook2Links.h"
#include "logbook/Logbook2Status.h"
#include "logbook/LogSearch.h"

#include <QAction>
#include <QDialog>
#include <QTableView>

namespace vexta::test {
namespace {

class TPickers : public ILogSearchPickers {
public:
    // A reset optional stands for the user leaving the picker with Cancel.
    std::optional<QString> PickStateName() override { return state; }
    std::optional<int> PickCountryDxcc() override { return dxcc; }
    std::optional<QString> state;
    std::optional<int> dxcc;
};

class LogSearchTest : public LogbookFixture {
protected:
    void SetUp() override
    {
        LogbookFixture::SetUp();
        Make();
        logbook->SetSearchPickers(&pickers);
        NewLog("SEARCH");
        AddThree();
        // Prompts raised while the log was built are dropped, so each test counts only its own.
        script.Clear();
    }
    // Looked up on every call, so it follows whichever frame is current.
    TTable& Log() { return logbook->CurrentFrame().Log(); }
    QStringList ShownCalls()
    {
        QStringList calls;
        // Records are numbered from 1 and only those passing the current filter are counted, so
        // the list matches what the grid shows.
        for (int k = 1; k <= Log().RecordCount(); ++k)
            Log().WithRecord(k, [&] { calls << Log().FieldByName("Call").AsString(); });
        return calls;
    }
    // The date range dialog answered with dates in the filter's format.
    void AnswerDates(int result, QDate start, QDate end, bool single = false)
    {
        // Captures by value because the asker runs later, inside SearchLog. Each date is formatted
        // with the format the search passes in, so the tests hold whatever date format the filter
        // uses.
        logbook->SetDateAsker([=](const QString& format) {
            ILogSearchHost::TDateAnswer a;
            // Result is a dialog code: QDialog::Accepted, QDialog::Rejected or
            // TEnterDate::AllDates.
            a.Result = result;
            a.Start = start.toString(format);
            a.End = end.toString(format);
            a.SingleDate = single;
            return std::optional<ILogSearchHost::TDateAnswer>(a);
        });
    }
    TPickers pickers;
};

TEST_F(LogSearchTest, TypedSearchesFilterTheGridOnTheirField)
{
    struct Case {
        int code;
        QString typed;
        QString prompt;
        QString filter;
        QStringList calls;
    };
    // Each row holds the command, the typed text, the expected prompt, the filter text and the
    // calls left. Typed text is upper-cased and a quote is doubled, so "o'brien" becomes
    // 'O''BRIEN'. A typed grid gets a trailing '*' for begins-with, so "fn42" matches both FN42
    // records. Prefecture searches go to the County field.
    const std::vector<Case> cases = {
        {cmd::SearchCall, "w2xyz", "Callsign:", "Call = 'W2XYZ'", {"W2XYZ"}},
        {cmd::SearchGrid, "fn42", "Grid:", "Grid = 'FN42*'", {"K1ABC", "W2XYZ"}},  // case ignored, begins-with
        {cmd::SearchCounty, "o'brien", "County:", "County = 'O''BRIEN'", {"K1ABC"}},  // a quote in the value
        {cmd::SearchPrefecture, "kings", "Prefecture:", "County = 'KINGS'", {"W2XYZ"}},
    };
    for (const Case& c : cases) {
        // Cleared for every case, so entry 0 is this case's prompt.
        script.Clear();
        script.Input(c.typed);
        logbook->Action(c.code)->trigger();
        // A fatal check, because the lines below index entry 0.
        ASSERT_GE(script.Count(), 1) << c.filter.toStdString();
        EXPECT_TRUE(script.Log()[0].input);
        EXPECT_EQ(script.Log()[0].text, c.prompt);
        EXPECT_EQ(Log().Filter(), c.filter);
        EXPECT_EQ(ShownCalls(), c.calls) << c.filter.toStdString();
        // Status panel 3 shows how many QSOs are still visible.
        EXPECT_EQ(logbook->Status()->PanelText(3), "Qsos: " + QString::number(c.calls.size()));
    }
    logbook->Action(cmd::ClearSearch)->trigger();  // "C&lear search"
    EXPECT_FALSE(Log().Filtered());
    // Clearing the search puts the cursor back on the third record.
    EXPECT_EQ(Log().RecNo(), 3);
}

TEST_F(LogSearchTest, PickedStateAndCountryFilterOnAbbreviationAndDxccNumber)
{
    // The picker hands back the full name, but the filter holds the abbreviation.
    pickers.state = "New Hampshire";
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skState), 1);
    EXPECT_EQ(Log().Filter(), "State = 'NH'");
    pickers.dxcc = 339;
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skCountry), 1);
    // The number is written into the filter as a quoted string.
    EXPECT_EQ(Log().Filter(), "DxccNumber = '339'");
    EXPECT_EQ(ShownCalls(), QStringList{"JA1AAA"});
    // A picker left with Cancel ends the search, leaving the log as it was.
    pickers.state.reset();
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skState), 0);
    EXPECT_EQ(Log().Filter(), "DxccNumber = '339'");
}

TEST_F(LogSearchTest, DateRangesSingleDatesAndAllDates)
{
    AnswerDates(QDialog::Accepted, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // January 1 to 31 matches two of the three records. Only the start of the filter is checked,
    // because the date text depends on the format.
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skDate), 2);
    EXPECT_TRUE(Log().Filter().startsWith("(Date >= '"));

    // With SingleDate set the end date goes unused, and only JA1AAA's date matches.
    AnswerDates(QDialog::Accepted, QDate(2024, 2, 1), QDate(), true);
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skDate), 1);
    EXPECT_EQ(ShownCalls(), QStringList{"JA1AAA"});

    // An end before the start finds nothing: said so, and the log is whole again.
    script.Clear();
    AnswerDates(QDialog::Accepted, QDate(2024, 3, 1), QDate(2024, 1, 1));
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skDate), 0);
    EXPECT_EQ(script.LastText(), "No Matching Qsos Found");
    EXPECT_FALSE(Log().Filtered());
    EXPECT_EQ(Log().RecordCount(), 3);

    // AllDates removes any filter and returns the full count of 3, while a rejected dialog returns
    // 0.
    AnswerDates(TEnterDate::AllDates, QDate(), QDate());
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skDate), 3);
    EXPECT_FALSE(Log().Filtered());
    AnswerDates(QDialog::Rejected, QDate(), QDate());
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skDate), 0);
}

TEST_F(LogSearchTest, NoMatchSaysSoAndLeavesTheLogUnfiltered)
{
    script.Input(QString("NOCALL"));
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skCall), 0);
    // A call search reports in its own wording; the other kinds use "No Matching Qsos Found".
    EXPECT_EQ(script.LastText(), "No matching calls found");
    EXPECT_FALSE(Log().Filtered());

    script.Input(QString("XX99"));
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skGrid), 0);
    EXPECT_EQ(script.LastText(), "No Matching Qsos Found");
    EXPECT_FALSE(Log().Filtered());
    EXPECT_EQ(Log().RecNo(), 3);

    // An empty or cancelled input ends the search without a word.
    script.Clear();
    // Two answers are queued: an empty string for the first search, and no answer (as from Cancel)
    // for the second. A count of 2 shows that the two prompts were the only entries.
    script.Input(QString(""));
    script.Input(std::nullopt);
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skCounty), 0);
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skCounty), 0);
    EXPECT_EQ(script.Count(), 2);
}

TEST_F(LogSearchTest, PartialCallsAndCallersExpressions)
{
    script.Input(QString("1a"));
    // "1a" is matched anywhere in the call, ignoring case: K1ABC and JA1AAA contain it, W2XYZ does
    // not.
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skPartialCall), 2);
    EXPECT_EQ(ShownCalls(), (QStringList{"K1ABC", "JA1AAA"}));
    EXPECT_TRUE(Log().HasFilterRecord());
    // The next search of a field replaces the partial-call filter: it finds what it names alone.
    script.Input(QString("FN42"));
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skGrid), 2);
    EXPECT_EQ(ShownCalls(), (QStringList{"K1ABC", "W2XYZ"}));
    EXPECT_FALSE(Log().HasFilterRecord());
    script.Input(QString("1a"));
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skPartialCall), 2);
    script.Input(QString("W2XYZ"));
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skCall), 1);
    EXPECT_EQ(ShownCalls(), (QStringList{"W2XYZ"}));
    logbook->ClearFilter();
    EXPECT_FALSE(Log().HasFilterRecord());

    // An expression search uses the text as given and returns the match count. ApplyFilter does
    // the same directly.
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skExpression, "State = 'NY'"), 1);
    EXPECT_EQ(logbook->ApplyFilter("DxccNumber = 291"), 2);
    logbook->ExecuteCode(cmd::ClearFilter);
    EXPECT_FALSE(Log().Filtered());
    // A refused expression is reported, not counted as a match.
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skExpression, "NoSuchField = 'X'"), 0);
    EXPECT_FALSE(Log().Filtered());
}

TEST_F(LogSearchTest, PopupSearchesTheCurrentRecordsField)
{
    Log().First();
    // On K1ABC's record this filters on its grid exactly. W2XYZ, which the typed 'FN42*' search
    // also found, is left out.
    logbook->ExecuteCode(cmd::logbook::SearchThisGrid);  // "Search for this Grid": exact, no begins-with
    EXPECT_EQ(Log().Filter(), "Grid = 'FN42'");
    EXPECT_EQ(ShownCalls(), QStringList{"K1ABC"});
    logbook->ClearFilter();
    Log().Last();
    // The cursor is on the last record, but the search uses the value passed in rather than the
    // record's.
    logbook->SearchField("County", "NOWHERE");
    EXPECT_EQ(script.LastText(), "No results for NOWHERE");
    EXPECT_FALSE(Log().Filtered());
    EXPECT_EQ(bus.codes.back(), cmd::ShowLogbook);
}

TEST_F(LogSearchTest, WithSearchInResultsCallSearchesNeverFilter)
{
    // Only the SearchInResults link is set, and it answers true for every search here.
    logbook->SetSettingsLinks({.SearchInResults = [] { return true; }});
    script.Input(QString("ja1aaa"));
    // Returns 0 even though there is one hit: the cursor moves to that record instead of the grid
    // being filtered.
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skCall), 0);
    EXPECT_EQ(script.Log()[0].text, "Callsign:");
    EXPECT_FALSE(Log().Filtered());
    EXPECT_EQ(Log().RecNo(), 3);  // the single hit shown in the grid
    script.Clear();
    Log().First();
    script.Input(QString("NOBODY"));
    logbook->SearchLog(TLogSearch::skPartialCall);
    EXPECT_EQ(script.LastText(), "No matching calls found");
    EXPECT_FALSE(Log().Filtered());
}

TEST_F(LogSearchTest, ASearchWhileAnEntryIsPendingAsksFirst)
{
    // Starts a new record, which puts the table in insert state.
    Log().Append();
    script.Answer(mrNo);
    // Answering No returns 0 and keeps the new record in insert state.
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skGrid), 0);
    EXPECT_EQ(script.LastText(), "Function not available while Qso operation in progress. Cancel current operation?");
    EXPECT_EQ(Log().State(), dsInsert);
    EXPECT_EQ(script.Count(), 1);  // no input box
    // Yes cancels the entry through the bus (CancelEntry) and goes on.
    script.Answer(mrYes);
    script.Input(QString("PM"));
    // "PM" is a begins-with grid search that matches one record once the entry has been cancelled.
    EXPECT_EQ(logbook->SearchLog(TLogSearch::skGrid), 1);
    EXPECT_EQ(Log().State(), dsBrowse);
}

TEST(LogSearchKinds, CommandsMapToKindsAndFiltersQuoteValues)
{
    // ClearSearch maps to kind 0, the five user-field searches to 10 through 14, and a command
    // that is not a search to -1.
    EXPECT_EQ(TLogSearch::KindOfCommand(cmd::ClearSearch), 0);
    EXPECT_EQ(TLogSearch::KindOfCommand(cmd::SearchUserField1), 10);
    EXPECT_EQ(TLogSearch::KindOfCommand(cmd::SearchUserField5), 14);
    EXPECT_EQ(TLogSearch::KindOfCommand(cmd::ShowAdvancedSearch), -1);
    EXPECT_EQ(TLogSearch::FieldFilter(TLogSearch::skZone, "5"), "CQ_Zone = '5'");
    // Kind 12 is User3, counting from 10 for User1, and the quote in the value is doubled.
    EXPECT_EQ(TLogSearch::FieldFilter(12, "A'B"), "User3 = 'A''B'");
    // Each quote is doubled and the result is wrapped in quotes: two quotes become four, and the
    // outer pair makes six.
    EXPECT_EQ(TLogSearch::Quoted("''"), "''''''");
}

}  // namespace
}  // namespace vexta::test
