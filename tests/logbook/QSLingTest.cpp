// The "QSLing" window offscreen over a real QSL.db: QSOs queued through the logbook's link, printed to
// PDF through the print layer, given addresses from the own address database, its settings kept.
#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "logbook/AddressLookup.h"
#include "logbook/QSLing.h"
#include "logbook/QslDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/Printing.h"
#include "platform/ProgramDir.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PdfWords.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>

using namespace vexta;

namespace {

// Builds a queued QSO in which only the clock part of Time matters, so that minute 1 shows as
// "1201". The default band 14025 is listed as is, while 10001 shows as "SAT".
TQSLData Qso(const QString& call, const QString& prefix, int minute, std::int32_t band = 14025)
{
    TQSLData d;
    d.Date = QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC);
    d.Time = QDateTime(QDate(1899, 12, 30), QTime(12, minute), Qt::UTC);
    d.Call = call;
    d.Prefix = prefix;
    d.Band = band;
    d.Mode = "CW";
    d.Sent = "599";
    d.Rcvd = "579";
    return d;
}

// Print previews are sent into a PDF file that a test can read back and are counted in printed.
// The window registry is given this fixture's settings window for the length of each test.
struct QSLing : ::testing::Test {
    void SetUp() override
    {
        SetPreviewHandler([this](const QString&, const TPrintJob& job) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            job(printer);
            ++printed;
        });
        Windows().Adopt(TWindowId::Settings, &settings);
    }
    void TearDown() override
    {
        // Both hooks are undone so that the next test starts without them.
        Windows().Adopt(TWindowId::Settings, nullptr);
        SetPreviewHandler(nullptr);
    }
    QString pdf = ProgramDir() + "/list.pdf";
    int printed = 0;
    ScriptedMessages messages;
    TSettings settings;
};

}  // namespace

TEST_F(QSLing, QueuesQsosAndPrintsLabelsFromTheChosenStart)
{
    TQSLing window;
    IQslList& list = window;
    QString error;
    ASSERT_TRUE(list.UpdateQslList(Qso("K1ABC", "K", 1), IQslList::kAdd, &error)) << qPrintable(error);
    ASSERT_TRUE(list.UpdateQslList(Qso("W1AW", "W", 2, 10001), IQslList::kAdd, &error));
    // Adding the same QSO a second time leaves the total at 2.
    ASSERT_TRUE(list.UpdateQslList(Qso("W1AW", "W", 2, 10001), IQslList::kAdd, &error));
    EXPECT_EQ(window.TotalStatus()->text(), "Total QSLs: 2");
    // The lookup still finds W1AW even though the band, 14025 here, differs from the 10001 that
    // was queued.
    EXPECT_TRUE(list.IsInQslList(Qso("W1AW", "W", 2)));
    const QAbstractItemModel* grid = window.QslGrid()->model();
    EXPECT_EQ(grid->data(grid->index(1, 3)).toString(), "SAT");
    EXPECT_EQ(grid->data(grid->index(0, 2)).toString(), "1201");

    window.AskLabelKind = [] { return cmd::label_select::Sheet1x4; };
    int askedCount = 0;
    // Receives the number of labels on the sheet, 20 here, and returns a start at label 3.
    window.AskStartLabel = [&](int count) {
        askedCount = count;
        return 3;
    };
    window.CommentEdit()->setText("Tnx QSO");
    window.PrintQslReport(TQSLing::prQslLabels);
    ASSERT_EQ(printed, 1);
    EXPECT_EQ(askedCount, 20);
    const auto words = test::PdfWords(pdf);
    const test::PdfWord* k1abc = test::FindWord(words, "K1ABC");
    ASSERT_NE(k1abc, nullptr);
    EXPECT_NEAR(k1abc->Left, 5.1 + 5.0, 1.0);
    EXPECT_NEAR(k1abc->Top, 12.7 + 25.4 + 0.8, 1.5) << "label 3 is the first of the second row";
    EXPECT_NE(test::FindWord(words, "Tnx"), nullptr);
    // Starting at label 3 puts two blank lead rows in front of the two QSOs, so 2 + 2 gives 4.
    EXPECT_EQ(window.List().Count(), 4) << "the blank lead rows stay until the next print";

    window.PrintQslReport(TQSLing::prCard4x6);
    // Printing the card report drops the blank lead rows and leaves the two QSOs.
    EXPECT_EQ(window.List().Count(), 2);
    EXPECT_EQ(window.TotalStatus()->text(), "Total QSLs: 2");

    ASSERT_TRUE(list.UpdateQslList(Qso("K1ABC", "K", 1), IQslList::kRemove, &error));
    EXPECT_EQ(window.TotalStatus()->text(), "Total QSLs: 1");
}

TEST_F(QSLing, LooksUpTheAddressesOfTheListedCalls)
{
    TIniFile ini(SettingsFileName());
    // The settings write comes before the window is built, so the window reads it when it starts.
    ini.WriteInteger("Logbook", "CD Type", 0);
    TAddressLookup lookup;
    ASSERT_TRUE(lookup.Fcc().Create());
    ASSERT_TRUE(lookup.Fcc().Load(test::TestHome::Fixture("logbook/exchange/samples/EN.dat")).Ok);
    TQSLing window;
    window.SetAddressLookup(&lookup);
    QString error;
    window.UpdateQslList(Qso("K1ABC", "K", 1), IQslList::kAdd, &error);
    window.UpdateQslList(Qso("W9ZZZ", "K", 2), IQslList::kAdd, &error);
    window.LookupAddresses();
    // The lookup runs asynchronously, so the test waits until it reports that it has finished.
    ASSERT_TRUE(test::WaitFor([&] { return !window.LookupRunning(); }));
    EXPECT_EQ(window.Pages()->currentIndex(), 1);
    const std::vector<TQslRow> rows = window.List().Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The name line and the city line come from the ULS sample loaded into the address database.
    EXPECT_EQ(rows[0].Addr[0], "John Smith   K1ABC");
    EXPECT_EQ(rows[0].Addr[2], "Hartford, CT  06103");
    EXPECT_TRUE(rows[1].Addr[0].isEmpty()) << "a call no source knows keeps its empty address";
}

TEST_F(QSLing, RefusesMarginsThatAreNoNumbersAndKeepsItsSettings)
{
    TMarginSet margins;
    TMarginOffsets offsets;
    margins.TopEdit()->setText("abc");
    EXPECT_FALSE(margins.Check(offsets));
    EXPECT_EQ(messages.LastText(), "Invalid Top Margin value");
    margins.TopEdit()->setText("");
    margins.LeftEdit()->setText("0.5.1");
    EXPECT_FALSE(margins.Check(offsets));
    EXPECT_EQ(messages.LastText(), "Invalid Left Margin value");
    // The emptied top field was accepted as zero and written back as "0.0".
    EXPECT_EQ(margins.TopEdit()->text(), "0.0");
    margins.LeftEdit()->setText(".25");
    // A leading dot is enough for a number, and it gives 0.25.
    ASSERT_TRUE(margins.Check(offsets));
    EXPECT_DOUBLE_EQ(offsets.Left, 0.25);

    {
        TQSLing window;
        window.IncludeRcvdAction()->setChecked(true);
        window.IncludePseTnxAction()->setChecked(false);
        window.NotesLineBox()->setChecked(true);
        // With the notes line ticked, the comment edit is disabled.
        EXPECT_FALSE(window.CommentEdit()->isEnabled());
        window.close();
    }
    {
        // Never shown, a window makes no controls and its close writes the ticks it read back.
        TQSLing hidden;
        hidden.close();
        EXPECT_EQ(hidden.findChild<QCheckBox*>(), nullptr);
    }
    // A new window reads back the ticks that the first window wrote when it closed.
    TQSLing again;
    EXPECT_TRUE(again.IncludeRcvdAction()->isChecked());
    EXPECT_FALSE(again.IncludePseTnxAction()->isChecked());
    EXPECT_TRUE(again.NotesLineBox()->isChecked());
    EXPECT_FALSE(again.CommentEdit()->isEnabled());
}

TEST(PickLabel, LaysItsButtonsOutBySheet)
{
    TPickLabel pick;
    pick.SetLabelCount(30);
    ASSERT_EQ(pick.Buttons().size(), 30u);
    // With 30 labels the buttons are 64 wide and three to a row, so button 4 sits in column 1 of
    // row 1.
    EXPECT_EQ(pick.Buttons()[4]->geometry(), QRect(16 + 64, 40 + 24, 64, 24));
    EXPECT_TRUE(pick.Buttons()[0]->isChecked());
    pick.SetLabelCount(20);
    // With 20 labels the buttons are 96 wide and two to a row, so button 3 sits in column 1 of row
    // 1.
    EXPECT_EQ(pick.Buttons()[3]->geometry(), QRect(16 + 96, 40 + 24, 96, 24));
    pick.Buttons()[6]->click();
    // Button index 6 counts from 0, while the start label counts from 1.
    EXPECT_EQ(pick.GetStartLabel(), 7);
}
