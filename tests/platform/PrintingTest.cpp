#include "platform/Printing.h"
#include "tests/support/PdfWords.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPrinter>

namespace vexta {
namespace {

using test::PdfText;

TEST(PrintingTest, TextPagesAreFootedWithPageOfTotal)
{
    const QString pdf = QDir::tempPath() + "/vexta-print-" + QString::number(QCoreApplication::applicationPid()) + ".pdf";
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << "Line " + QString::number(i);
    lines << QString("word ").repeated(60).trimmed() + " WRAPPEDEND";  // longer than the page is wide

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const int pages = PrintTextPages(printer, lines, QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ASSERT_GE(pages, 2);

    const QString text = PdfText(pdf);
    QFile::remove(pdf);
    const QStringList pageTexts = text.split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pageTexts.size(), pages);
    for (int n = 1; n <= pages; ++n)
        EXPECT_TRUE(pageTexts[n - 1].contains(PageFooter(n, pages))) << n;
    EXPECT_TRUE(pageTexts[0].contains("Line 1\n") || pageTexts[0].contains("Line 1 "));
    EXPECT_TRUE(text.contains("Line 150"));
    EXPECT_TRUE(text.contains("WRAPPEDEND"));
    EXPECT_EQ(PageFooter(3, 7), "Page 3 of 7");
}

}  // namespace
}  // namespace vexta
