// Merging a LoTW report (a sample in LoTW's own layout) into a real log file.
#include "logbook/exchange/LotwMerge.h"
#include "logbook/exchange/LotwModes.h"

#include "tests/logbook/exchange/LotwTestSupport.h"

using namespace vexta;

namespace {

struct LotwMerge : test::LotwLog {
    void SetUp() override
    {
        test::LotwLog::SetUp();
        Add("DL1AB", QDate(2024, 5, 1), QTime(12, 34, 10), 8, "CW");  // the report says 12:34:56
        Add("W1AW", QDate(2024, 5, 2), QTime(15, 0), 6, "USB");      // reported as SSB
        Add("JA1XX", QDate(2024, 5, 3), QTime(9, 0), 8, "FT4");      // reported as MFSK with FT4
        Add("G4ABC", QDate(2024, 5, 4), QTime(10, 0), 8, "CW");      // no QSL_RCVD: only an export
        Add("K2XX", QDate(2024, 5, 5), QTime(11, 0), 10, "CW", true, QDate(2024, 1, 1));
        Add("F5AA", QDate(2024, 5, 6), QTime(12, 0), 8, "CW");
        Add("F5AA", QDate(2024, 5, 6), QTime(12, 0), 8, "CW");
        Add("EA1XX", QDate(2024, 5, 7), QTime(13, 0), 8, "CW");      // its record has no band
        Add("ON4XX", QDate(2024, 5, 8), QTime(14, 0), 6, "CW");      // another band
        Add("VK2XX", QDate(2024, 5, 9), QTime(10, 0), 8, "CW");      // its record's tags are lower case
        Add("PY2XX", QDate(2024, 5, 10), QTime(10, 0), 8, "CW");     // its record's date does not read
    }
    TLotwMergeResult Merge()
    {
        TLotwMerge merge(*frame);
        merge.Today = [] { return QDate(2024, 6, 2); };
        return merge.MergeFile(test::LotwSample("lotwreport.adi"));
    }
};

}  // namespace

TEST_F(LotwMerge, MarksTheConfirmedQsosWithTheReportsDate)
{
    frame->Log().SetRecNo(4);
    const TLotwMergeResult r = Merge();
    ASSERT_TRUE(r.Ok) << qPrintable(r.Error);
    EXPECT_EQ(r.Records, 10);
    EXPECT_EQ(r.Confirmations, 7);
    EXPECT_EQ(r.Marked, 6);
    EXPECT_EQ(With("LotwRcvd"),
              QStringList({"DL1AB CW", "W1AW USB", "JA1XX FT4", "K2XX CW", "F5AA CW", "F5AA CW", "VK2XX CW"}));
    EXPECT_EQ(DateOf("DL1AB", "LotwRcvdDate"), QDate(2024, 5, 10));
    EXPECT_EQ(DateOf("K2XX", "LotwRcvdDate"), QDate(2024, 1, 1)) << "a QSO already marked keeps its date";
    EXPECT_EQ(frame->Log().RecNo(), 4) << "the current record stays";

    const TLotwMergeResult again = Merge();
    EXPECT_EQ(again.Marked, 0) << "a second merge recounts nothing";
    EXPECT_EQ(DateOf("DL1AB", "LotwRcvdDate"), QDate(2024, 5, 10));
}

TEST_F(LotwMerge, ACancelledMergeKeepsAndCountsWhatItMarked)
{
    frame.progress.cancelAfter = 3;  // after DL1AB, W1AW and JA1XX
    const TLotwMergeResult r = Merge();
    ASSERT_TRUE(r.Ok);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Marked, 3);
    EXPECT_EQ(With("LotwRcvd"), QStringList({"DL1AB CW", "W1AW USB", "JA1XX FT4", "K2XX CW"}));
}

TEST_F(LotwMerge, AFilteredLogIsMergedWholeAndStaysFiltered)
{
    ASSERT_EQ(frame->ApplyFilter("Call = 'G4ABC'"), 1);
    const TLotwMergeResult r = Merge();
    EXPECT_EQ(r.Marked, 6);
    EXPECT_EQ(frame->Log().RecordCount(), 1);
}

TEST(LotwModes, CompareAsLotwReportsThem)
{
    struct Case {
        const char *log, *mode, *submode;
        bool match;
    };
    const Case cases[] = {
        {"CW", "CW", "", true},       {"USB", "SSB", "", true},     {"LSB", "SSB", "LSB", true},
        {"SSB", "SSB", "USB", true},  {"FT4", "MFSK", "FT4", true}, {"PSK31", "PSK", "PSK31", true},
        {"FT8", "FT8", "", true},     {"ft8", "FT8", "", true},     {"USB", "AM", "", false},
        {"CW", "SSB", "", false},     {"FT4", "MFSK", "", false},   {"", "", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LotwModeMatches(c.log, c.mode, c.submode), c.match) << c.log << " " << c.mode << " " << c.submode;
}
