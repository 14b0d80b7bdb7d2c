#include "logbook/exchange/QslPrint.h"

#include "core/DateFormats.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <functional>

namespace vexta {

namespace {

constexpr double kLetterWidth = 215.9, kLetterHeight = 279.4, kInch = 25.4;

enum TPart { pCall, pDate, pTime, pBand, pMode, pSent, pRcvd, pAuto, pQslHeader, pQsl, pComment, pNotesLine,
             pDateHeader, pTimeHeader, pBandHeader, pModeHeader, pSentHeader, pRcvdHeader, pAddr1, pAddr2,
             pAddr3, pAddr4, pNotesLabel };

// One printed item: where (mm from the label's corner), how wide (0: to the label's right edge), its font
// and what it shows.
struct TItem {
    TPart Part;
    double Left, Top, Width;
    double Points;
    bool Bold = false, Italic = false, Centred = false;
};

const std::vector<TItem>& QslLabel1x4()
{
    static const std::vector<TItem> items = {
        {pCall, 5.0, 0.8, 0, 14, true, true},
        {pDateHeader, 10.6, 7.1, 0, 10}, {pTimeHeader, 34.7, 7.1, 0, 10}, {pBandHeader, 50.8, 7.1, 0, 10},
        {pModeHeader, 65.6, 7.1, 0, 10}, {pSentHeader, 78.3, 7.1, 0, 10}, {pRcvdHeader, 88.9, 7.1, 0, 10},
        {pDate, 6.3, 11.1, 0, 10, true}, {pTime, 33.7, 11.1, 10.0, 10, true, false, true},
        {pBand, 53.4, 11.1, 8.0, 10, true, false, true}, {pMode, 65.6, 11.1, 0, 10, true},
        {pSent, 79.9, 11.1, 6.0, 10, true, false, true}, {pRcvd, 91.1, 11.1, 6.0, 10, true, false, true},
        {pAuto, 5.6, 15.9, 57.4, 10}, {pQslHeader, 78.3, 15.9, 0, 10}, {pQsl, 88.9, 15.9, 0, 10, true},
        {pComment, 5.6, 19.8, 96.0, 10}, {pNotesLine, 5.6, 19.8, 90.0, 10},
    };
    return items;
}

const std::vector<TItem>& QslLabel1x258()
{
    static const std::vector<TItem> items = {
        {pCall, 3.7, 1.9, 0, 14, true, true},
        {pDateHeader, 4.2, 8.2, 0, 8}, {pTimeHeader, 20.1, 8.2, 0, 8}, {pBandHeader, 29.6, 8.2, 0, 8},
        {pModeHeader, 38.1, 8.2, 0, 8}, {pSentHeader, 48.7, 8.2, 0, 8}, {pRcvdHeader, 57.1, 8.2, 0, 8},
        {pDate, 3.2, 12.4, 0, 8, true}, {pTime, 19.9, 12.4, 8.0, 8, true, false, true},
        {pBand, 31.8, 12.4, 6.0, 8, true, false, true}, {pMode, 39.4, 12.4, 0, 8, true},
        {pSent, 50.8, 12.4, 5.0, 8, true, false, true}, {pRcvd, 59.3, 12.4, 5.0, 8, true, false, true},
        {pAuto, 3.4, 16.1, 38.3, 8}, {pQslHeader, 50.8, 16.1, 0, 8}, {pQsl, 57.9, 16.1, 0, 8, true},
        {pComment, 3.2, 19.3, 64.0, 8}, {pNotesLine, 3.2, 19.1, 60.0, 10},
    };
    return items;
}

std::vector<TItem> AddressItems(double left, const double (&tops)[4], double width, double points)
{
    return {{pAddr1, left, tops[0], width, points}, {pAddr2, left, tops[1], width, points},
            {pAddr3, left, tops[2], width, points}, {pAddr4, left, tops[3], width, points}};
}

// A card: the picture above a row of six framed boxes, the comment row and the notes row beneath.
struct TCard {
    QRectF Picture;
    double BoxTop;
    double BoxLeft[6], BoxWidth[6];
    double CommentTop, QslHeaderLeft, QslLeft;
    double NotesTop;
    bool NotesLineOnly;  // the notes item is NotesLine1 itself (the comment does not print)
};

const TCard& CardOf(TQslLayout layout)
{
    static const TCard c3x5{{0, 0, 127.0, 54.8}, 55.0, {1.1, 38.1, 61.4, 73.0, 91.0, 105.8},
                            {37.6, 24.1, 12.4, 18.8, 15.6, 20.6}, 67.3, 105.8, 115.4, 71.2, false};
    static const TCard c4x6{{2.6, 0, 147.6, 78.3}, 79.4, {8.7, 45.5, 69.1, 80.7, 99.0, 115.4},
                            {37.6, 24.1, 12.4, 18.8, 17.2, 21.4}, 91.0, 128.9, 137.6, 95.0, true};
    static const TCard c425{{0, 0, 139.7, 84.9}, 85.7, {5.0, 41.8, 65.4, 77.0, 95.2, 111.7},
                            {37.6, 24.1, 12.4, 18.8, 17.2, 21.4}, 97.6, 114.3, 124.4, 101.6, false};
    static const TCard c35{{5.8, 0, 131.0, 67.7}, 68.5, {7.4, 44.2, 67.7, 79.4, 97.6, 114.0},
                           {37.6, 24.1, 12.4, 18.8, 17.2, 21.4}, 79.6, 114.3, 123.8, 83.1, false};
    switch (layout) {
    case TQslLayout::Card4x6: return c4x6;
    case TQslLayout::Card425x55: return c425;
    case TQslLayout::Card35x55: return c35;
    default: return c3x5;
    }
}

class TPainter {
public:
    TPainter(QPainter& painter, double dpi) : p_(painter), scale_(dpi / kInch) {}
    double Px(double mm) const { return mm * scale_; }
    QRectF Rect(double left, double top, double width, double height) const
    {
        return {Px(left), Px(top), Px(width), Px(height)};
    }
    void Text(double left, double top, double width, double points, bool bold, bool italic, bool centred,
              const QString& text)
    {
        if (text.isEmpty())
            return;
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setItalic(italic);
        p_.setFont(font);
        const QFontMetricsF fm(font, p_.device());
        p_.drawText(QRectF(Px(left), Px(top), Px(width), fm.height() * 1.2),
                    (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    QPainter& Raw() { return p_; }

private:
    QPainter& p_;
    double scale_;
};

QString DateText(const TQslRow& row, const TQslPrintOptions& options, const QString& layoutPattern)
{
    return FormatDate(row.Date, options.DatePattern.isEmpty() ? layoutPattern : options.DatePattern);
}

QString PartText(TPart part, const TQslRow& row, const TQslPrintOptions& options, const QString& datePattern)
{
    if (row.Blank)
        return {};
    switch (part) {
    case pCall: return row.Call;
    case pDate: return DateText(row, options, datePattern);
    case pTime: return row.Time.isValid() ? row.Time.toString(QStringLiteral("HHmm")) : QString();
    case pBand: return TQslList::BandDisplay(row.Band);
    case pMode: return row.Mode;
    case pSent: return row.Sent;
    case pRcvd: return options.IncludeRcvd ? row.Rcvd : QString();
    case pAuto: return row.AutoComment;
    case pQslHeader: return options.IncludePseTnx ? row.QslHeader : QString();
    case pQsl: return options.IncludePseTnx ? row.Qsl : QString();
    case pComment: return row.Comment;
    case pNotesLine: return row.NotesLine1;
    case pDateHeader: return row.DateHeader;
    case pTimeHeader: return row.TimeHeader;
    case pBandHeader: return row.BandHeader;
    case pModeHeader: return row.ModeHeader;
    case pSentHeader: return row.SentHeader;
    case pRcvdHeader: return options.IncludeRcvd ? row.RcvdHeader : QString();
    case pAddr1: return row.Addr[0];
    case pAddr2: return row.Addr[1];
    case pAddr3: return row.Addr[2];
    case pAddr4: return row.Addr[3];
    case pNotesLabel: return options.UseNotesLine ? row.NotesLine1 : options.Comment;
    }
    return {};
}

void DrawItems(TPainter& out, const std::vector<TItem>& items, const QPointF& at, double labelWidth,
               const TQslRow& row, const TQslPrintOptions& options, const QString& datePattern)
{
    for (const TItem& item : items) {
        const double width = item.Width > 0 ? item.Width : labelWidth - item.Left;
        out.Text(at.x() + item.Left, at.y() + item.Top, width, item.Points, item.Bold, item.Italic, item.Centred,
                 PartText(item.Part, row, options, datePattern));
    }
}

void DrawCard(TPainter& out, TQslLayout layout, const QPointF& at, const TQslRow& row, const TQslPrintOptions& options)
{
    if (row.Blank)
        return;
    const TCard& c = CardOf(layout);
    const QString pattern = QStringLiteral("DD MMM YYYY");
    if (!options.Picture.isNull())
        out.Raw().drawImage(out.Rect(at.x() + c.Picture.left(), at.y() + c.Picture.top(), c.Picture.width(),
                                     c.Picture.height()),
                            options.Picture);
    constexpr double boxHeight = 11.1, captionTop = 1.1, valueTop = 5.3;
    const QString captions[5] = {QStringLiteral("To Radio"), QStringLiteral("Date"), QStringLiteral("UTC"),
                                 QStringLiteral("Freq"), QStringLiteral("Mode")};
    const QString values[5] = {row.Call, DateText(row, options, pattern),
                               row.Time.isValid() ? row.Time.toString(QStringLiteral("HHmm")) : QString(),
                               TQslList::BandDisplay(row.Band), row.Mode};
    QPen pen(Qt::black);
    pen.setWidthF(out.Px(0.3));
    out.Raw().setPen(pen);
    for (int b = 0; b < 6; ++b) {
        const double left = at.x() + c.BoxLeft[b], top = at.y() + c.BoxTop, width = c.BoxWidth[b];
        out.Raw().drawRect(out.Rect(left, top, width, boxHeight));
        if (b < 5) {
            out.Text(left, top + captionTop, width, 8, false, false, true, captions[b]);
            out.Text(left, top + valueTop, width, b == 0 ? 12 : 10, true, b == 0, true, values[b]);
            continue;
        }
        // The report box: the Sent and Rcvd headers over their values, side by side.
        const double half = width / 2;
        out.Text(left, top + captionTop, half, 8, false, false, true, row.SentHeader);
        out.Text(left, top + valueTop, half, 10, true, true, true, row.Sent);
        out.Text(left + half, top + captionTop, half, 8, false, false, true,
                 options.IncludeRcvd ? row.RcvdHeader : QString());
        out.Text(left + half, top + valueTop, half, 10, true, true, true, options.IncludeRcvd ? row.Rcvd : QString());
    }
    const double textLeft = at.x() + c.BoxLeft[0];
    out.Text(textLeft, at.y() + c.CommentTop, c.QslHeaderLeft - c.BoxLeft[0] - 1.0, 10, false, false, false,
             row.AutoComment);
    if (options.IncludePseTnx) {
        out.Text(at.x() + c.QslHeaderLeft, at.y() + c.CommentTop, c.QslLeft - c.QslHeaderLeft, 10, false, false,
                 false, row.QslHeader);
        out.Text(at.x() + c.QslLeft, at.y() + c.CommentTop, 12.0, 10, true, false, false, row.Qsl);
    }
    const double notesWidth = c.BoxLeft[5] + c.BoxWidth[5] - c.BoxLeft[0];
    out.Text(textLeft, at.y() + c.NotesTop, notesWidth, 10, false, false, false,
             c.NotesLineOnly ? row.NotesLine1 : PartText(pNotesLabel, row, options, pattern));
}

}  // namespace

bool TQslPrint::IsCard(TQslLayout layout)
{
    return layout >= TQslLayout::Card3x5;
}

bool TQslPrint::IsAddressLabel(TQslLayout layout)
{
    return layout >= TQslLayout::AddressLabels1x4Sheet && layout <= TQslLayout::AddressLabels1x258;
}

TQslPageGeometry TQslPrint::Geometry(TQslLayout layout)
{
    TQslPageGeometry g;
    g.PageWidth = kLetterWidth;
    g.PageHeight = kLetterHeight;
    switch (layout) {
    case TQslLayout::QslLabels1x4Sheet:
    case TQslLayout::AddressLabels1x4Sheet:
        g.TopMargin = 12.7, g.ColumnLefts = {5.1, 108.0}, g.Height = g.Step = 25.4, g.Rows = 10;
        break;
    case TQslLayout::QslLabels1x4Tractor:
    case TQslLayout::AddressLabels1x4Tractor:
        g.PageHeight = kInch, g.ColumnLefts = {5.1}, g.Height = g.Step = 25.4, g.Rows = 1;
        break;
    case TQslLayout::QslLabels1x258:
    case TQslLayout::AddressLabels1x258:
        g.TopMargin = 12.7, g.ColumnLefts = {5.1, 74.9, 144.8}, g.Height = g.Step = 25.4, g.Rows = 10;
        break;
    case TQslLayout::Card3x5:
        g.TopMargin = 26.0, g.ColumnLefts = {44.5}, g.Height = g.Step = 76.7, g.Rows = 3;
        break;
    case TQslLayout::Card4x6:
        g.TopMargin = 31.8, g.ColumnLefts = {31.8}, g.Height = 101.3, g.Step = 101.3 + 12.7, g.Rows = 2;
        break;
    case TQslLayout::Card425x55:
        g.PageWidth = kLetterHeight, g.PageHeight = kLetterWidth, g.Landscape = true;
        g.ColumnLefts = {0, 139.6}, g.Height = g.Step = 108.0, g.Rows = 2;
        break;
    case TQslLayout::Card35x55:
        g.PageWidth = kLetterHeight, g.PageHeight = kLetterWidth, g.Landscape = true;
        g.TopMargin = 25.4, g.ColumnLefts = {0, 139.6}, g.Height = g.Step = 88.9, g.Rows = 2;
        break;
    }
    return g;
}

QPointF TQslPrint::Origin(TQslLayout layout, int index, const TQslPrintOptions& options, int* page)
{
    const TQslPageGeometry g = Geometry(layout);
    const int perPage = g.PerPage();
    const int slot = index % perPage;
    if (page)
        *page = index / perPage;
    const int columns = int(g.ColumnLefts.size());
    return {g.ColumnLefts[size_t(slot % columns)] + options.LeftOffset * kInch,
            g.TopMargin + (slot / columns) * g.Step + options.TopOffset * kInch};
}

void TQslPrint::SetUpPrinter(QPrinter& printer, TQslLayout layout)
{
    const TQslPageGeometry g = Geometry(layout);
    const QSizeF portrait = g.Landscape ? QSizeF(g.PageHeight, g.PageWidth) : QSizeF(g.PageWidth, g.PageHeight);
    const QPageSize size =
        qFuzzyCompare(portrait.height(), kLetterHeight)
            ? QPageSize(QPageSize::Letter)
            : QPageSize(portrait, QPageSize::Millimeter, QStringLiteral("Tractor label"), QPageSize::ExactMatch);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(size, g.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

int TQslPrint::Print(QPrinter& printer, TQslLayout layout, const std::vector<TQslRow>& rows,
                     const TQslPrintOptions& options)
{
    SetUpPrinter(printer, layout);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    TPainter out(painter, printer.resolution());
    const TQslPageGeometry g = Geometry(layout);
    const double labelWidth = g.ColumnLefts.size() > 1 ? g.ColumnLefts[1] - g.ColumnLefts[0] : g.PageWidth;
    const std::vector<TItem>* items = nullptr;
    QString pattern = QStringLiteral("dd mmm yyyy");
    std::vector<TItem> address;
    switch (layout) {
    case TQslLayout::QslLabels1x4Sheet:
    case TQslLayout::QslLabels1x4Tractor: items = &QslLabel1x4(); break;
    case TQslLayout::QslLabels1x258: items = &QslLabel1x258(); break;
    case TQslLayout::AddressLabels1x4Sheet:
    case TQslLayout::AddressLabels1x4Tractor:
        address = AddressItems(6.3, {1.3, 7.1, 13.0, 18.8}, 91.4, 12);
        items = &address;
        break;
    case TQslLayout::AddressLabels1x258:
        address = AddressItems(2.1, {1.9, 7.1, 12.4, 17.7}, 65.4, 10);
        items = &address;
        break;
    default: break;
    }
    int pages = rows.empty() ? 0 : 1;
    int current = 0;
    painter.setPen(Qt::black);
    for (size_t i = 0; i < rows.size(); ++i) {
        int page = 0;
        const QPointF at = Origin(layout, int(i), options, &page);
        while (current < page) {
            printer.newPage();
            ++current;
            ++pages;
        }
        if (items)
            DrawItems(out, *items, at, labelWidth, rows[i], options, pattern);
        else
            DrawCard(out, layout, at, rows[i], options);
    }
    painter.end();
    return pages;
}

}  // namespace vexta
