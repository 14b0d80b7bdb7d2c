// Tracker reports: which cells are ticked for each kind and mode selection, the totals and texts, the
// grid report's rows, the county report's state, and the printed report read back from PDF.
#include "tests/trackers/TrackerFixture.h"

#include "tests/support/PdfWords.h"
#include "platform/Printing.h"
#include "trackers/TrackerCounty.h"
#include "trackers/TrackerReport.h"

#include <QPrinter>
#include <QRegularExpression>

namespace vexta::test {
namespace {

// Band numbers for 20 m, 40 m and 2 m, and mode numbers for CW, SSB and RTTY, as in the frame
// tests.
constexpr int kReport20m = 8, k40m = 6, kReport2m = 14;
constexpr int kReportCw = 1, kReportSsb = 2, kReportRtty = 3;
constexpr int c20 = 6, c40 = 4;  // report columns (1-based) of 20 m and 40 m on the HF page

class TrackerReport : public TrackerFixture {
protected:
    // Clears the preview handler the print test installs, so it does not outlive that test's
    // captured locals.
    void TearDown() override { SetPreviewHandler(nullptr); }
    // Runs one report into content. A false Build fails the test and prints the last script
    // message.
    TTrackerReport::TContent Build(TTrackerFrame& frame, int mode, int kind)
    {
        TTrackerReport::TContent content;
        EXPECT_TRUE(TTrackerReport(frame).Build(mode, kind, content)) << script.LastText().toStdString();
        return content;
    }
    // Linear search of the report rows by key; nullptr when the key is not listed.
    static const TTrackerReport::TRow* Row(const TTrackerReport::TContent& content, const QString& key)
    {
        for (const auto& row : content.Rows)
            if (row.Key == key)
                return &row;
        return nullptr;
    }
};

TEST_F(TrackerReport, TicksPerKindAndModeSelection)
{
    auto zone = NewTracker(tiZone, "Zone");
    // Zone 1: 20 m needed on every class. Zone 2: 20 m worked on SSB. Zone 3: 20 m CW by card, SSB by
    // both. Zone 4: 40 m CW by LoTW.
    zone->UpdateQso("2", {}, kReport20m, kReportSsb, 'W', 1);
    zone->UpdateQso("3", {}, kReport20m, kReportCw, 'C', 1);
    zone->UpdateQso("3", {}, kReport20m, kReportSsb, 'B', 1);
    zone->UpdateQso("4", {}, k40m, kReportCw, 'L', 1);
    // With rmAll, rkNeeded ticks only where every class is needed, while rkWorked ticks when any
    // class is worked. rkQsl ticks C but not B, rkBoth ticks B, and rkEither ticks either
    // confirmation.
    const struct {
        int mode, kind;
        const char* key;
        int column;
        bool tick;
    } cases[] = {
        {TTrackerReport::rmAll, TTrackerReport::rkNeeded, "1", c20, true},
        {TTrackerReport::rmAll, TTrackerReport::rkNeeded, "2", c20, false},  // not needed on every class
        {TTrackerReport::rmCw, TTrackerReport::rkNeeded, "2", c20, true},
        {TTrackerReport::rmAll, TTrackerReport::rkWorked, "2", c20, true},   // any class will do
        {TTrackerReport::rmDig, TTrackerReport::rkWorked, "2", c20, false},
        {TTrackerReport::rmSsb, TTrackerReport::rkQsl, "3", c20, false},     // B is no card-only confirmation
        {TTrackerReport::rmCw, TTrackerReport::rkQsl, "3", c20, true},
        {TTrackerReport::rmSsb, TTrackerReport::rkBoth, "3", c20, true},
        {TTrackerReport::rmAll, TTrackerReport::rkEither, "3", c20, true},
        {TTrackerReport::rmCw, TTrackerReport::rkLotw, "4", c40, true},
        {TTrackerReport::rmCw, TTrackerReport::rkLotw, "4", c20, false},
        {TTrackerReport::rmAll, TTrackerReport::rkWorked, "1", c20, false},
    };
    for (const auto& c : cases) {
        const auto content = Build(*zone, c.mode, c.kind);
        const auto* row = Row(content, c.key);
        ASSERT_NE(row, nullptr) << c.key;
        // Ticks is indexed from zero, while the column constants count from one.
        EXPECT_EQ(row->Ticks[size_t(c.column - 1)], c.tick) << c.mode << "/" << c.kind << " zone " << c.key;
        EXPECT_EQ(content.Rows.size(), 40u);  // every zone is listed, ticked or not
    }
    const auto worked = Build(*zone, TTrackerReport::rmAll, TTrackerReport::rkWorked);
    EXPECT_EQ(worked.Title, "CQ Zones Worked on All Modes");
    EXPECT_EQ(worked.EntityHeading, "Zone");
    EXPECT_EQ(worked.Headings[0], "160");
    EXPECT_EQ(worked.Headings[10], "SAT");
    // Totals count ticked rows per column: zones 2 and 3 on 20 m, zone 4 on 40 m.
    EXPECT_EQ(worked.Totals[c20 - 1], 2);
    EXPECT_EQ(worked.Totals[c40 - 1], 1);
    EXPECT_EQ(worked.AllBandsText, "All bands: 3");
    EXPECT_EQ(worked.CountText, "3 of 40 CQ Zones Worked on All Modes");
    // The zones in the order of their numbers.
    QStringList keys;
    // NumbersFirstLess puts 10 after 9, not after 1.
    for (const auto& row : worked.Rows)
        keys << row.Key;
    EXPECT_EQ(keys.mid(0, 12).join(' '), "1 2 3 4 5 6 7 8 9 10 11 12");
    EXPECT_EQ(keys.last(), "40");
}

TEST(TrackerReportOrder, NumbersByTheirValueAndTheRestByItsText)
{
    // Digit runs compare by value, so "2" comes before "10", "007" before "8", and "FN42" is not
    // before "FN5". Other keys compare by text, a key sorts before its longer extension, and equal
    // keys are not less.
    const struct {
        const char *a, *b;
        bool less;
    } cases[] = {
        {"2", "10", true},          {"10", "2", false},       {"K2", "K10", true},  {"K10", "K2", false},
        {"EU-005", "EU-012", true}, {"Japan", "Jordan", true}, {"7", "7", false},   {"007", "8", true},
        {"K1", "K1A", true},        {"FN42", "FN5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTrackerReport::NumbersFirstLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST_F(TrackerReport, TheBandPageShownChoosesTheColumns)
{
    auto zone = NewTracker(tiZone, "Zone");
    zone->UpdateQso("9", {}, kReport2m, kReportRtty, 'W', 1);
    zone->SetBandPage(bpVhf);
    auto content = Build(*zone, TTrackerReport::rmDig, TTrackerReport::rkWorked);
    // On the VHF page the columns start at 6 and 144, so the RTTY QSO on 2 m ticks the second
    // column.
    EXPECT_EQ(content.Headings[0], "6");
    EXPECT_EQ(content.Headings[1], "144");
    EXPECT_TRUE(Row(content, "9")->Ticks[1]);
    zone->SetBandPage(bpUser);
    content = Build(*zone, TTrackerReport::rmDig, TTrackerReport::rkNeeded);
    // The User page fills five headings and leaves the rest empty. The first total is 40 because
    // every zone is needed there, while an empty column totals 0.
    EXPECT_EQ(content.Headings[0], "USER1");
    EXPECT_EQ(content.Headings[4], "USER5");
    EXPECT_EQ(content.Headings[5], "");  // the six remaining headings stay empty
    EXPECT_EQ(content.Totals[0], 40);
    EXPECT_EQ(content.Totals[5], 0);

    // "All bands" counts the bands of every page, whichever page is shown.
    zone->UpdateQso("9", {}, kReport20m, kReportRtty, 'W', 1);
    // Zone 9, worked on 2 m and 20 m, gives "All bands: 2" whichever page is shown.
    for (TBandPage page : {bpHf, bpVhf, bpUser}) {
        zone->SetBandPage(page);
        content = Build(*zone, TTrackerReport::rmDig, TTrackerReport::rkWorked);
        EXPECT_EQ(content.AllBandsText, "All bands: 2") << page;
    }
    // The loop ends on the User page, where no row is ticked.
    EXPECT_EQ(content.CountText, "0 of 40 CQ Zones Worked on Digital Modes") << "the rows of the page shown";
}

TEST_F(TrackerReport, GridReportsListOnlyTickedSquaresAndCountyReportsTheStateShown)
{
    auto grid = NewTracker(tiGrid, "Grid");
    grid->UpdateQso("FN42", {}, kReport20m, kReportCw, 'W', 1);
    grid->UpdateQso("JN58", {}, k40m, kReportSsb, 'C', 1);
    auto content = Build(*grid, TTrackerReport::rmAll, TTrackerReport::rkWorked);
    ASSERT_EQ(content.Rows.size(), 2u);
    EXPECT_EQ(content.Rows[0].Key, "FN42");
    EXPECT_EQ(content.Rows[1].Key, "JN58");
    // The grid report lists only the two ticked squares but counts them against the full grid.
    EXPECT_EQ(content.CountText, "2 of 32400 Grids Worked on All Modes");

    // Two New York counties and one in California. Choosing New York limits the rows to the two NY
    // ones and names the state by its abbreviation in the title.
    WriteList("Counties.lst", {"Kings,NY", "Queens,NY", "Kings,CA"});
    auto county = NewTracker(tiCounty, "County");
    // ChooseState belongs to the county frame, so the frame is cast down.
    static_cast<TCountyTrackerFrame*>(county.get())->ChooseState("New York");
    content = Build(*county, TTrackerReport::rmCw, TTrackerReport::rkNeeded);
    ASSERT_EQ(content.Rows.size(), 2u);
    EXPECT_EQ(content.Title, "NY Counties Needed on CW");
    EXPECT_EQ(content.EntityHeading, "County");
}

TEST_F(TrackerReport, NothingToReportWithoutATableOrOnCancel)
{
    auto zone = MakeTrackerFrame(tiZone);
    zone->InitTracker(tiZone, "Zone");
    TTrackerReport::TContent content;
    EXPECT_FALSE(TTrackerReport(*zone).Build(1, 1, content));
    EXPECT_EQ(script.LastText(), "No Zone Tracking table open");
    auto open = NewTracker(tiZone, "Zone");
    // The fixture's progress cancels the build after five steps. Build fails and must leave the
    // table's controls enabled.
    progress.cancelAfter = 5;
    EXPECT_FALSE(TTrackerReport(*open).Build(1, 1, content));
    EXPECT_FALSE(open->Table().ControlsDisabled());
}

TEST_F(TrackerReport, ThePrintedReportShowsTicksAndTotals)
{
    auto zone = NewTracker(tiZone, "Zone");
    zone->UpdateQso("14", {}, kReport20m, kReportCw, 'C', 1);
    zone->UpdateQso("14", {}, k40m, kReportCw, 'C', 1);
    zone->UpdateQso("33", {}, k40m, kReportCw, 'C', 1);
    const QString pdf = ProgramDir() + "/report.pdf";
    QString title;
    // The handler renders the print job into a PDF, which is then read back as text lines.
    // RunReport also leaves Zone_Report.db beside the program.
    SetPreviewHandler([&](const QString& t, const TPrintJob& job) {
        title = t;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        job(printer);
    });
    zone->RunReport(TTrackerReport::rmCw, TTrackerReport::rkQsl);
    EXPECT_EQ(title, "CQ Zones Confirmed by QSL on CW");
    EXPECT_TRUE(QFile::exists(ProgramDir() + "/Zone_Report.db"));
    const QStringList lines = test::PdfText(pdf).split('\n');
    auto lineOf = [&](const QString& start) {
        for (const QString& line : lines)
            if (line.trimmed().startsWith(start))
                return line;
        return QString();
    };
    ASSERT_FALSE(lineOf("CQ Zones Confirmed by QSL on CW").isEmpty()) << lines.join("\n").toStdString();
    const QString header = lineOf("Zone");
    ASSERT_TRUE(header.contains("160")) << header.toStdString();
    // Zone 14 ticked under 40 and 20, zone 33 under 40, zone 5 nowhere.
    auto ticks = [](const QString& line) { return line.count(QRegularExpression("\\bX\\b")); };
    EXPECT_EQ(ticks(lineOf("14 ")), 2) << lineOf("14 ").toStdString();
    EXPECT_EQ(ticks(lineOf("33 ")), 1);
    EXPECT_EQ(ticks(lineOf("5 ")), 0);
    const QString col40 = header.mid(header.indexOf(QRegularExpression("\\b40\\b")), 2);
    EXPECT_EQ(col40, "40");
    // The X in zone 33's row must sit within three characters of the 40 heading, so ticks line up
    // under their columns.
    const int at40 = int(header.indexOf(QRegularExpression("\\b40\\b")));
    EXPECT_NEAR(lineOf("33 ").indexOf('X'), at40, 3);
    const QString totals = lineOf("Totals");
    // Column 4 (40 m) holds zones 14 and 33, and column 6 (20 m) holds zone 14.
    EXPECT_TRUE(totals.simplified().startsWith("Totals 0 0 0 2 0 1 0 0 0 0 0")) << totals.toStdString();
    EXPECT_FALSE(lineOf("All bands: 3").isEmpty());
    EXPECT_FALSE(lineOf("2 of 40 CQ Zones Confirmed by QSL on CW").isEmpty());
}

}  // namespace
}  // namespace vexta::test
