// The lookups on the call index: fast call search, QSO history and prefill, the net check, locating a
// QSO and reading one field of every record.
#include "logbook/QsoHistory.h"

#include "tests/logbook/LogTestSupport.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

using test::TFrameFixture;

struct HistoryLog : ::testing::Test {
    TFrameFixture f;
    void SetUp() override { ASSERT_TRUE(f->CreateLog(ResolveInProgramDir("Log10_History.db"))); }
    void Add(const TQsoData& q) { test::AddQso(*f, q); }
};

TEST_F(HistoryLog, FastCallSearchExactAndPartial)
{
    for (const char* call : {"K1AB", "AK1X", "W1AW", "k1ab", "K1AB", "N1K1"})
        Add(test::Qso(call));

    // Two hits: the search results show the history; the log stands on the last hit.
    EXPECT_EQ(f->FastCallSearch("K1AB", false), 2);
    EXPECT_EQ(f.results.shown, 1);
    EXPECT_EQ(f.results.title, "K1AB");
    EXPECT_EQ(f.results.rows, 2);
    EXPECT_GE(f.results.detached, 1);
    EXPECT_EQ(f->GetRecNo(), 5);
    EXPECT_EQ(test::CallsInTable(f->HistoryTable()), QStringList({"K1AB", "K1AB"}));

    // Partial: the text anywhere in the call.
    EXPECT_EQ(f->FastCallSearch("K1", true), 4);
    EXPECT_EQ(test::CallsInTable(f->HistoryTable()), QStringList({"K1AB", "AK1X", "K1AB", "N1K1"}));

    // One hit: the log shows that QSO and the results window stays shut.
    f.results.shown = 0;
    EXPECT_EQ(f->FastCallSearch("k1ab", false), 1);
    EXPECT_EQ(f.results.shown, 0);
    EXPECT_EQ(f->GetRecNo(), 4);
    EXPECT_EQ(f->FastCallSearch("ZZ9ZZ", false), 0);

    // The search clears a filter first, so record numbers are the index's.
    f->ApplyFilter("Call = 'W1AW'");
    EXPECT_EQ(f->FastCallSearch("N1K1", false), 1);
    EXPECT_FALSE(f->Log().Filtered());
    EXPECT_EQ(f->Log().FieldByName("Call").AsString(), "N1K1");
    EXPECT_TRUE(f->FieldHandlersAttached());
}

TEST_F(HistoryLog, HistoryIsNewestFirstAndFillsEmptyFields)
{
    TQsoData a = test::Qso("JA1AA", QDate(2020, 1, 1));
    a.Name = "Old name";
    a.Qth = "Osaka";
    a.Grid = "PM74";
    a.CQ_Zone = "25";
    a.User[2] = "oldest";
    Add(a);
    Add(test::Qso("W1AW"));
    TQsoData b = test::Qso("JA1AA", QDate(2021, 1, 1));
    b.Name = "Taro";
    b.ITU_Zone = "45";
    Add(b);
    TQsoData c = test::Qso("JA1AA", QDate(2022, 1, 1));  // the newest has no name
    c.Qth = "Tokyo";
    Add(c);
    f->SetRecNo(2);

    TQsoData q;
    q.Call = "JA1AA";
    q.Route = "typed";
    // A filter on the log must not make the walk read other records.
    f->ApplyFilter("Call = 'W1AW'");
    EXPECT_EQ(f->ReadQsoHistory(q), 3);
    EXPECT_EQ(q.Name, "Taro");
    EXPECT_EQ(q.Qth, "Tokyo");
    EXPECT_EQ(q.Grid, "PM74");
    EXPECT_EQ(q.CQ_Zone, "25");
    EXPECT_EQ(q.ITU_Zone, "45");
    EXPECT_EQ(q.User[2], "oldest");
    EXPECT_EQ(q.Route, "typed");  // what the entry already holds stays
    EXPECT_EQ(q.County, "");

    TTable& history = f->HistoryTable();
    ASSERT_EQ(history.RecordCount(), 3);
    QList<QDate> dates;
    for (int k = 1; k <= 3; ++k)
        history.WithRecord(k, [&] { dates << history.FieldByName("Date").AsDate(); });
    EXPECT_EQ(dates, QList<QDate>({QDate(2022, 1, 1), QDate(2021, 1, 1), QDate(2020, 1, 1)}));
    // The log is back where it was, filter and all.
    EXPECT_TRUE(f->Log().Filtered());
    EXPECT_EQ(f->Log().FieldByName("Call").AsString(), "W1AW");

    TQsoData none;
    none.Call = "ZZ9ZZ";
    EXPECT_EQ(f->ReadQsoHistory(none), 0);
    EXPECT_EQ(history.RecordCount(), 0);
}

TEST_F(HistoryLog, NetStatusCodes)
{
    // Net 2 is item 1 of option list 2.
    auto netQso = [](const char* call, QDate date, int item, bool sent, bool rcvd) {
        TQsoData q = test::Qso(call, date);
        q.OptionButtons[1] = item;
        q.QSent = sent;
        q.QRcvd = rcvd;
        if (sent)
            q.QslSentDate = date.addDays(3);
        if (rcvd)
            q.QslRcvdDate = date.addDays(9);
        q.Name = QString("Name of ") + call;
        return q;
    };
    Add(netQso("K1AB", QDate(2024, 1, 1), 1, false, false));
    Add(netQso("K1AB", QDate(2024, 2, 1), 1, true, false));
    Add(netQso("K1AB", QDate(2024, 3, 1), 0, false, true));  // another net
    Add(netQso("W1AW", QDate(2024, 1, 5), 1, true, true));
    Add(netQso("N1XX", QDate(2024, 1, 6), 0, false, false));
    TQsoData noChoice = test::Qso("N2XX");
    Add(noChoice);
    f->Log().Last();
    ASSERT_TRUE(f->BeginEdit());
    f->Log().FieldByName("OptionButtons2").Clear();  // an empty choice is none, not item 0
    f->PostRecord();

    struct Case {
        const char* call;
        int list, item;
        std::uint8_t status;
        QDate date;
        bool sent;
        QDate sentDate;
        const char* name;
    };
    const Case cases[] = {
        {"K1AB", 2, 1, 8, QDate(2024, 1, 1), true, QDate(2024, 2, 4), "Name of K1AB"},
        {"W1AW", 2, 1, 9, QDate(2024, 1, 5), true, QDate(2024, 1, 8), "Name of W1AW"},
        {"N1XX", 2, 1, 7, QDate(), false, QDate(), "Name of N1XX"},
        {"N2XX", 2, 0, 7, QDate(), false, QDate(), ""},
        {"ZZ9ZZ", 2, 1, 7, QDate(), false, QDate(), ""},
        {"K1AB", 0, 1, 7, QDate(), false, QDate(), ""},
    };
    for (const Case& c : cases) {
        TQsoData q;
        q.Call = c.call;
        EXPECT_EQ(GetNetCallStatus(*f, c.list, c.item, q, false), c.status) << c.call << " " << c.list;
        EXPECT_EQ(q.Date, c.date) << c.call;
        EXPECT_EQ(q.QSent, c.sent) << c.call;
        EXPECT_EQ(q.QslSentDate, c.sentDate) << c.call;
        EXPECT_FALSE(q.QRcvd && c.status != 9) << c.call;
        EXPECT_EQ(q.Name, c.name) << c.call;
    }

    // Auto Lookup fills what the log left empty from the address.
    f.addresses.book["ZZ9ZZ"] = {"Anna", "Springfield", "IL"};
    TQsoData q;
    q.Call = "ZZ9ZZ";
    q.State = "OH";
    f->ApplyFilter("Call = 'W1AW'");
    EXPECT_EQ(GetNetCallStatus(*f, 1, 0, q, true), 7);
    EXPECT_EQ(q.Name, "Anna");
    EXPECT_EQ(q.Qth, "Springfield");
    EXPECT_EQ(q.State, "OH");
    EXPECT_FALSE(f->Log().Filtered());
}

TEST_F(HistoryLog, LocateQsoAndReadFieldList)
{
    Add(test::Qso("K1AB", QDate(2024, 1, 1), QTime(10, 0)));
    Add(test::Qso("K1AB", QDate(2024, 1, 1), QTime(11, 30)));
    Add(test::Qso("W1AW", QDate(2024, 1, 2), QTime(11, 30)));
    EXPECT_TRUE(f->LocateQso("K1AB", QDate(2024, 1, 1), QTime(11, 30)));
    EXPECT_EQ(f->GetRecNo(), 2);
    EXPECT_FALSE(f->LocateQso("K1AB", QDate(2024, 1, 2), QTime(11, 30)));
    EXPECT_EQ(f->GetRecNo(), 2);

    QStringList list{"stale"};
    f->ReadFieldList("Call", list);
    EXPECT_EQ(list, QStringList({"K1AB", "K1AB", "W1AW"}));
    EXPECT_EQ(f->GetRecNo(), 2);
    ASSERT_FALSE(f.progress.runs.empty());
    EXPECT_EQ(f.progress.runs.back().message, "Reading log file");
    EXPECT_FALSE(f.progress.runs.back().canCancel);
    EXPECT_TRUE(f.progress.runs.back().closed);
    f->ReadFieldList("Band", list);
    EXPECT_EQ(list, QStringList({"20", "20", "20"}));  // stored values, not the display texts
}

}  // namespace
}  // namespace vexta
