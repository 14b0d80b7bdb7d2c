#include "platform/Printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vexta {

namespace {

TPreviewHandler& Handler()
{
    static TPreviewHandler handler;
    return handler;
}

// Splits a line into pieces that fit the width, breaking after a space where one is near.
QStringList Wrap(const QString& line, const QFontMetricsF& fm, qreal width)
{
    QStringList out;
    QString rest = line;
    while (fm.horizontalAdvance(rest) > width && rest.size() > 1) {
        int fit = 1;
        while (fit < rest.size() && fm.horizontalAdvance(rest.left(fit + 1)) <= width)
            ++fit;
        const int space = rest.lastIndexOf(' ', fit - 1);
        const int cut = space > 0 ? space + 1 : fit;
        out << rest.left(cut);
        rest = rest.mid(cut);
    }
    out << rest;
    return out;
}

}  // namespace

QString PageFooter(int page, int total)
{
    return "Page " + QString::number(page) + " of " + QString::number(total);
}

void DrawPageFooter(QPainter& painter, const QRectF& page, int pageNo, int total)
{
    const QFontMetricsF fm(painter.font(), painter.device());
    const QString footer = PageFooter(pageNo, total);
    painter.drawText(QPointF(page.left() + (page.width() - fm.horizontalAdvance(footer)) / 2, page.bottom() - fm.descent()),
                     footer);
}

void SetPreviewHandler(TPreviewHandler handler)
{
    Handler() = std::move(handler);
}

void PrintWithPreview(const QString& title, const TPrintJob& job, QWidget* parent)
{
    if (Handler()) {
        Handler()(title, job);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&job](QPrinter* p) { job(*p); });
    preview.exec();
}

int PrintTextPages(QPrinter& printer, const QStringList& lines, const QFont& font)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    painter.setFont(font);
    const QFontMetricsF fm(painter.font(), painter.device());
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const qreal lineHeight = fm.lineSpacing();
    const qreal footerHeight = 2 * lineHeight;
    const int perPage = std::max(1, int((page.height() - footerHeight) / lineHeight));

    QStringList rows;
    for (const QString& line : lines)
        rows << Wrap(line, fm, page.width());
    const int total = std::max<int>(1, (int(rows.size()) + perPage - 1) / perPage);

    for (int n = 1; n <= total; ++n) {
        if (n > 1)
            printer.newPage();
        qreal y = page.top() + fm.ascent();
        for (int i = (n - 1) * perPage; i < std::min<int>(int(rows.size()), n * perPage); ++i) {
            painter.drawText(QPointF(page.left(), y), rows[i]);
            y += lineHeight;
        }
        DrawPageFooter(painter, page, n, total);
    }
    painter.end();
    return total;
}

}  // namespace vexta
