// QSL labels, address labels and cards printed to PDF and read back with pdftotext: what prints, and
// where on the page (millimetres, within the tolerance of a font's ascent).
#include "logbook/exchange/QslPrint.h"
#include "platform/JpegImage.h"
#include "platform/ProgramDir.h"

#include "tests/support/PdfWords.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPrinter>

using namespace vexta;
using test::FindWord;
using test::PdfWord;

namespace {

TQslRow Row(const QString& call, bool blank = false)
{
    TQslRow r;
    r.Blank = blank;
    if (blank)
        return r;
    r.Call = call;
    r.Date = QDate(2024, 5, 1);
    r.Time = QTime(12, 34);
    r.Band = "14025";
    r.Mode = "CW";
    r.Sent = "599";
    r.Rcvd = "579";
    r.DateHeader = "Date", r.TimeHeader = "UTC", r.BandHeader = "Band", r.ModeHeader = "Mode";
    r.SentHeader = "Sent", r.RcvdHeader = "Rcvd", r.QslHeader = "QSL:";
    r.Qsl = "Pse";
    r.AutoComment = "Worked";
    r.Comment = "Greetings";
    r.Addr = {"John Smith   " + call, "77 New St", "Hartford, CT  06103", ""};
    return r;
}

std::vector<PdfWord> Print(TQslLayout layout, const std::vector<TQslRow>& rows, const TQslPrintOptions& options,
                           int* pages = nullptr)
{
    const QString pdf = ProgramDir() + "/qsl.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    EXPECT_GT(TQslPrint::Print(printer, layout, rows, options), 0);
    return test::PdfWords(pdf, pages);
}

// A word starts near (left, top) in millimetres; the top of a word is its font's ascent above the text.
void ExpectAt(const std::vector<PdfWord>& words, const QString& text, double left, double top, int page = 0)
{
    const PdfWord* w = FindWord(words, text, page);
    ASSERT_NE(w, nullptr) << qPrintable(text);
    EXPECT_NEAR(w->Left, left, 1.0) << qPrintable(text);
    EXPECT_NEAR(w->Top, top, 1.5) << qPrintable(text);
}

// A centred word: its middle near centre, its top near top.
void ExpectCentred(const std::vector<PdfWord>& words, const QString& text, double centre, double top, int page = 0)
{
    const PdfWord* w = FindWord(words, text, page);
    ASSERT_NE(w, nullptr) << qPrintable(text);
    EXPECT_NEAR((w->Left + w->Right) / 2, centre, 1.0) << qPrintable(text);
    EXPECT_NEAR(w->Top, top, 1.5) << qPrintable(text);
}

}  // namespace

TEST(QslPrint, QslLabelsFillTheSheetLeftToRightFromTheStartingLabel)
{
    // Two blank lead rows: printing starts at label 3, the first of the second row.
    const std::vector<TQslRow> rows = {Row({}, true), Row({}, true), Row("K1ABC"), Row("W1AW")};
    TQslPrintOptions options;
    const auto words = Print(TQslLayout::QslLabels1x4Sheet, rows, options);
    const double top = 12.7 + 25.4;
    ExpectAt(words, "K1ABC", 5.1 + 5.0, top + 0.8);
    ExpectAt(words, "W1AW", 108.0 + 5.0, top + 0.8);
    ExpectAt(words, "UTC", 5.1 + 34.7, top + 7.1);
    ExpectCentred(words, "1234", 5.1 + 33.7 + 5.0, top + 11.1);  // centred in its 10 mm
    ExpectAt(words, "Worked", 5.1 + 5.6, top + 15.9);
    ExpectAt(words, "Pse", 5.1 + 88.9, top + 15.9);
    ExpectAt(words, "Greetings", 5.1 + 5.6, top + 19.8);
    EXPECT_NE(FindWord(words, "May"), nullptr) << "the date prints as dd mmm yyyy";
    EXPECT_EQ(FindWord(words, "579"), nullptr) << "without Include Rcvd RST";
    EXPECT_EQ(FindWord(words, "Rcvd"), nullptr);

    options.IncludeRcvd = true;
    options.IncludePseTnx = false;
    options.TopOffset = 0.5;
    options.LeftOffset = 0.25;
    options.DatePattern = "yyyy-mm-dd";
    const auto moved = Print(TQslLayout::QslLabels1x4Sheet, rows, options);
    ExpectAt(moved, "K1ABC", 5.1 + 5.0 + 6.35, top + 0.8 + 12.7);
    EXPECT_NE(FindWord(moved, "579"), nullptr);
    EXPECT_EQ(FindWord(moved, "Pse"), nullptr);
    EXPECT_EQ(FindWord(moved, "QSL:"), nullptr);
    EXPECT_NE(FindWord(moved, "2024-05-01"), nullptr);
    // Printed again with the same offsets, the label lands in the same place.
    const auto again = Print(TQslLayout::QslLabels1x4Sheet, rows, options);
    ExpectAt(again, "K1ABC", 5.1 + 5.0 + 6.35, top + 0.8 + 12.7);
}

TEST(QslPrint, SheetsTractorFeedsAndAddressLabels)
{
    std::vector<TQslRow> rows;
    for (int i = 0; i < 31; ++i)
        rows.push_back(Row("K" + QString::number(i) + "AB"));
    int pages = 0;
    auto words = Print(TQslLayout::QslLabels1x258, rows, {}, &pages);
    EXPECT_EQ(pages, 2) << "30 labels a sheet";
    ExpectAt(words, "K2AB", 144.8 + 3.7, 12.7 + 1.9);
    ExpectAt(words, "K30AB", 5.1 + 3.7, 12.7 + 1.9, 1);

    rows.resize(3);
    words = Print(TQslLayout::QslLabels1x4Tractor, rows, {}, &pages);
    EXPECT_EQ(pages, 3) << "one label a page";
    ExpectAt(words, "K2AB", 5.1 + 5.0, 0.8, 2);

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].Addr[2] = "Town" + QString::number(i);
    words = Print(TQslLayout::AddressLabels1x4Sheet, rows, {});
    ExpectAt(words, "John", 5.1 + 6.3, 12.7 + 1.3);
    ExpectAt(words, "Town1", 108.0 + 6.3, 12.7 + 13.0);
    ExpectAt(words, "Town2", 5.1 + 6.3, 12.7 + 25.4 + 13.0);
    EXPECT_EQ(FindWord(words, "CW"), nullptr);
}

TEST(QslPrint, CardsCarryThePictureTheBoxesAndTheNotes)
{
    QImage picture(40, 20, QImage::Format_RGB888);
    picture.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "JPEG"));
    QImage decoded;
    ASSERT_TRUE(DecodeJpeg(jpeg, decoded));
    EXPECT_EQ(decoded.size(), QSize(40, 20));

    TQslPrintOptions options;
    options.Picture = decoded;
    options.Comment = "Window comment";
    const std::vector<TQslRow> rows = {Row("K1ABC"), Row("W1AW"), Row("N1XX"), Row("G4ABC")};
    int pages = 0;
    auto words = Print(TQslLayout::Card3x5, rows, options, &pages);
    EXPECT_EQ(pages, 2) << "three cards a sheet";
    ExpectCentred(words, "K1ABC", 44.5 + 1.1 + 37.6 / 2, 26.0 + 55.0 + 5.3);
    EXPECT_NE(FindWord(words, "Window"), nullptr);
    EXPECT_NE(FindWord(words, "May"), nullptr) << "DD MMM YYYY is the same pattern as dd mmm yyyy";
    const PdfWord* second = FindWord(words, "W1AW");
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->Top - FindWord(words, "K1ABC")->Top, 76.7, 0.5);

    // The 4x6 card prints the notes line, never the window's comment.
    options.UseNotesLine = false;
    std::vector<TQslRow> noted = {Row("K1ABC")};
    noted[0].NotesLine1 = "From the notes";
    words = Print(TQslLayout::Card4x6, noted, options);
    EXPECT_NE(FindWord(words, "notes"), nullptr);
    EXPECT_EQ(FindWord(words, "Window"), nullptr);
    words = Print(TQslLayout::Card425x55, noted, options);
    ExpectCentred(words, "K1ABC", 5.0 + 37.6 / 2, 85.7 + 5.3);
}
