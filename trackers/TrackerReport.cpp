/*
 * Builds and prints a report of one tracker's current band page. Build checks that the table is
 * open, then recreates a per-tracker report table in the program directory. It walks the tracker
 * rows in their shown order, tests each band column's status letters against the chosen kind and
 * modes, and writes a tick row per entity. It then reads those rows back sorted with
 * NumbersFirstLess. Run hands the result to a print preview, where Paint lays out the title,
 * headings, rows and totals in millimetres, starting a new page when the rows run out.
 */
#include "trackers/TrackerReport.h"

#include "logbook/LogServices.h"
#include "platform/MessageService.h"
#include "platform/Printing.h"
#include "platform/ProgramDir.h"
#include "platform/TableTransaction.h"
#include "trackers/TrackerFrame.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>

namespace vexta {

TTrackerReport::TTrackerReport(TTrackerFrame& frame) : frame_(frame) {}

// "Zone 2" and "Zone 10" agree up to the digits, then "2" is shorter than "10", so "Zone 2" sorts
// first; plain text comparison would put it last.
bool TTrackerReport::NumbersFirstLess(const QString& a, const QString& b)
{
    // Runs of digits compare by their value, the rest by its text.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ie = i, je = j;
            while (ie < a.size() && a[ie].isDigit())
                ++ie;
            while (je < b.size() && b[je].isDigit())
                ++je;
            // Leading zeros are removed but at least one digit stays: "007" becomes "7" and "000"
            // becomes "0", so "07" and "7" tie and the comparison goes on.
            const QString x = a.mid(i, ie - i).remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
            const QString y = b.mid(j, je - j).remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
            // With zeros stripped, a shorter digit run is the smaller number at any length, with
            // no numeric conversion to overflow.
            if (x.size() != y.size())
                return x.size() < y.size();
            if (x != y)
                return x < y;
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // After a tie, the string with fewer characters left is less; when both end together, as with
    // "A1" and "A01", neither is less, which keeps the ordering strict for stable_sort.
    return a.size() - i < b.size() - j;
}

// Worked accepts any letter that Either accepts plus W; Needed accepts only N; an unknown kind
// never counts.
bool TTrackerReport::Counts(char letter, int kind)
{
    switch (kind) {
    case rkNeeded: return letter == 'N';
    case rkWorked: return letter == 'B' || letter == 'C' || letter == 'L' || letter == 'W';
    case rkQsl: return letter == 'C';
    case rkLotw: return letter == 'L';
    case rkBoth: return letter == 'B';
    case rkEither: return letter == 'B' || letter == 'C' || letter == 'L';
    default: return false;
    }
}

QString TTrackerReport::KindWords(int kind)
{
    switch (kind) {
    case rkNeeded: return QStringLiteral("Needed ");
    case rkWorked: return QStringLiteral("Worked ");
    case rkQsl: return QStringLiteral("Confirmed by QSL ");
    case rkLotw: return QStringLiteral("Confirmed by LoTW ");
    case rkBoth: return QStringLiteral("Confirmed by LoTW and QSL ");
    case rkEither: return QStringLiteral("Confirmed by LoTW or QSL ");
    // An empty result marks an unknown kind, which Build uses to reject the request.
    default: return QString();
    }
}

QString TTrackerReport::ModeWords(int modeSelection)
{
    switch (modeSelection) {
    case rmCw: return QStringLiteral("on CW");
    case rmSsb: return QStringLiteral("on Phone");
    case rmDig: return QStringLiteral("on Digital Modes");
    case rmAll: return QStringLiteral("on All Modes");
    default: return QString();
    }
}

QString TTrackerReport::ReportTableName() const
{
    // One report file per tracker, named after the tracker and resolved in the program directory.
    return ResolveInProgramDir(frame_.Name() + "_Report.db");
}

bool TTrackerReport::CreateReportTable()
{
    try {
        TTable table;
        table.SetTableName(ReportTableName());
        // Any earlier report table is deleted so each build starts empty; a table error anywhere
        // makes this return false.
        TTable::DeleteTable(ReportTableName());
        std::vector<TFieldDef> defs{{QStringLiteral("Country"), ftString, KeyFieldSize}};
        // The key field must stay first, because the walk and the read-back reach band N as field
        // N by position.
        for (int n = 1; n <= ColumnCount; ++n)
            defs.push_back({"Band" + QString::number(n), ftBoolean, 0});
        table.SetFieldDefs(defs);
        table.SetIndexDefs({TIndexDef{QString(), QStringLiteral("Country"), true}});
        table.CreateTable();
        return true;
    } catch (const ETableError&) {
        return false;
    }
}

bool TTrackerReport::Build(int modeSelection, int kind, TContent& content)
{
    if (!frame_.IsOpen()) {
        ShowError("No " + frame_.Name() + " Tracking table open");
        return false;
    }
    const TBandPage page = frame_.BandPage();
    const int firstColumn = FirstColumnOfPage(page);
    // A page without columns, an unknown kind or an unknown mode is turned down silently, before
    // the report table is touched.
    if (firstColumn == 0 || KindWords(kind).isEmpty() || ModeWords(modeSelection).isEmpty())
        return false;
    const int columns = ColumnCountOfPage(page);
    // Reset so rows and totals from an earlier build do not carry over.
    content = TContent();
    content.EntityHeading = frame_.ReportEntityHeading();
    for (int c = 0; c < columns; ++c)
        content.Headings[size_t(c)] = BandColumnSuffix(firstColumn + c);
    if (!CreateReportTable()) {
        ShowError(QStringLiteral("Unable to build report table"));
        return false;
    }

    std::vector<int> classes;
    // All Modes tests three classes; any other accepted selection tests one, with anything not CW
    // or SSB taken as DIG.
    if (modeSelection == rmAll)
        classes = {TrackerClassCw, TrackerClassSsb, TrackerClassDig};
    else
        classes = {modeSelection == rmCw ? TrackerClassCw : modeSelection == rmSsb ? TrackerClassSsb : TrackerClassDig};
    // The grid tracker lists only the squares with something to show; the others list every row.
    const bool onlyTicked = frame_.Index() == tiGrid;

    TTable& tracker = frame_.Table();
    // One progress step per tracker row, and the user may cancel.
    auto progress = frame_.ProgressFactory()->Create();
    const int trackerRows = tracker.RecordCount();
    progress->Start(QStringLiteral("Reading tracker data"), trackerRows, true);
    int found = 0;
    try {
        TTrackerHold hold(frame_);
        TTable report;
        report.SetTableName(ReportTableName());
        report.Open();
        // Rows are written inside a transaction committed after the walk; a cancel returns before
        // the commit.
        TTableTransaction write(report);
        TField& keyField = report.FieldByName(QStringLiteral("Country"));
        // The rows the tracker shows, in its order (the county tracker shows one state).
        for (int recNo = 1; recNo <= trackerRows; ++recNo) {
            // Rows are read by record number and mapped through their row id; a row with no entity
            // is skipped but still counted in the "of" total.
            const TTrackerFrame::TEntity* e = frame_.EntityOfRowId(tracker.RowIdAt(recNo));
            progress->StepIt();
            if (progress->Cancelled()) {
                progress->Close();
                return false;
            }
            if (!e)
                continue;
            // Needed on all modes: needed on every class; any other kind: on any class.
            auto ticked = [&](int column) {
                int counted = 0;
                for (int cls : classes)
                    counted += Counts(e->Letter(StatusFieldNumber(column, cls)), kind) ? 1 : 0;
                // Needed on All Modes with CW N, SSB N, DIG W counts 2 of 3 and is not ticked;
                // Worked on All Modes with only DIG W counts 1 and is ticked.
                return kind == rkNeeded ? counted == int(classes.size()) : counted > 0;
            };
            TRow row;
            row.Key = e->Key;
            bool any = false;
            for (int c = 0; c < columns; ++c) {
                const bool tick = ticked(firstColumn + c);
                row.Ticks[size_t(c)] = tick;
                if (tick) {
                    // Totals count the ticked entities per column of the shown page.
                    ++content.Totals[size_t(c)];
                    any = true;
                }
            }
            // "All bands" is every band of the tracker, those of the other band pages too.
            for (int column = 1; column <= BandColumnCount; ++column)
                content.AllBands += ticked(column) ? 1 : 0;
            // found counts entities ticked on at least one shown column, even for trackers that
            // write every row.
            if (any)
                ++found;
            if (onlyTicked && !any)
                continue;
            report.Append();
            keyField.SetAsString(row.Key);
            for (int c = 0; c < ColumnCount; ++c)
                report.Fields(c + 1).SetAsBoolean(row.Ticks[size_t(c)]);
            report.Post();
        }
        write.Commit();
        // What prints is what the report table holds, in the order of its keys read as a person
        // reads them: zones 1, 2 ... 10, not 1, 10, 11 ... 2.
        for (report.First(); !report.Eof(); report.Next()) {
            TRow row;
            row.Key = keyField.AsString();
            for (int c = 0; c < ColumnCount; ++c)
                row.Ticks[size_t(c)] = report.Fields(c + 1).AsBoolean();
            content.Rows.push_back(row);
        }
        // A stable sort keeps the table's order among keys that NumbersFirstLess treats as equal,
        // such as "A1" and "A01".
        std::stable_sort(content.Rows.begin(), content.Rows.end(),
                         [](const TRow& a, const TRow& b) { return NumbersFirstLess(a.Key, b.Key); });
        report.Close();
    } catch (const ETableError& e) {
        progress->Close();
        ShowError("Unable to build report table\n" + e.Message());
        return false;
    }
    progress->Close();
    const QString words = KindWords(kind) + ModeWords(modeSelection);
    content.Title = frame_.KeyColumnTitle() + " " + words;
    content.Date = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    content.AllBandsText = "All bands: " + QString::number(content.AllBands);
    // For example "12 of 40 Iota Numbers Worked on CW", counting every tracker row in the total.
    content.CountText = QString::number(found) + " of " + QString::number(trackerRows) + " " +
                        frame_.KeyColumnTitle() + " " + words;
    return true;
}

void TTrackerReport::Run(int modeSelection, int kind)
{
    TContent content;
    if (!Build(modeSelection, kind, content))
        return;
    // The lambda holds its own copy of content, so it does not depend on Run's local after Run
    // returns.
    PrintWithPreview(content.Title, [content](QPrinter& printer) { Paint(printer, content); });
}

void TTrackerReport::Paint(QPrinter& printer, const TContent& content)
{
    // US Letter, portrait, with 6.35 mm margins on all four sides.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // The layout is in millimetres on the paint rectangle; the fonts keep their point sizes.
    const QRectF paintRect = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // Dots per millimetre: at 600 dpi this is about 23.62, and mm() scales a millimetre rectangle
    // by it into device units.
    const qreal dots = printer.resolution() / 25.4;
    auto mm = [dots](const QRectF& r) { return QRectF(r.x() * dots, r.y() * dots, r.width() * dots, r.height() * dots); };
    const qreal width = paintRect.width(), height = paintRect.height();

    QFont body(QStringLiteral("Helvetica"));
    body.setPointSizeF(9);
    QFont bold = body;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(13);

    const qreal rowHeight = 5.0;
    const qreal keyWidth = 60.0;
    // The key column takes a fixed 60 mm, and the rest of the width is split evenly among all
    // ColumnCount band cells.
    const qreal cellWidth = (width - keyWidth) / ColumnCount;
    auto cellX = [&](int c) { return keyWidth + c * cellWidth; };
    auto text = [&](const QRectF& r, const QString& s, int flags) { painter.drawText(mm(r), flags | Qt::TextSingleLine, s); };
    auto line = [&](qreal y) { painter.drawLine(QPointF(0, y * dots), QPointF(width * dots, y * dots)); };

    qreal y = 0;
    auto header = [&](bool first) {
        if (first) {
            painter.setFont(title);
            text(QRectF(0, 0, width, 8), content.Title, Qt::AlignLeft | Qt::AlignVCenter);
            painter.setFont(body);
            text(QRectF(0, 0, width, 8), content.Date, Qt::AlignRight | Qt::AlignVCenter);
            // The first page puts an 8 mm title band and a 3 mm gap above the headings; later
            // pages start the headings at the top.
            y = 11;
        } else {
            y = 0;
        }
        painter.setFont(bold);
        text(QRectF(0, y, keyWidth, rowHeight), content.EntityHeading, Qt::AlignLeft | Qt::AlignVCenter);
        for (int c = 0; c < ColumnCount; ++c)
            text(QRectF(cellX(c), y, cellWidth, rowHeight), content.Headings[size_t(c)], Qt::AlignCenter);
        y += rowHeight;
        line(y);
        y += 1;
        painter.setFont(body);
    };
    header(true);
    const qreal summaryHeight = 3 * rowHeight + 2;
    for (size_t i = 0; i < content.Rows.size(); ++i) {
        // A row that would cross the bottom edge goes to a new page, which repeats the column
        // headings but not the title.
        if (y + rowHeight > height) {
            printer.newPage();
            header(false);
        }
        const TRow& row = content.Rows[i];
        text(QRectF(0, y, keyWidth, rowHeight), row.Key, Qt::AlignLeft | Qt::AlignVCenter);
        for (int c = 0; c < ColumnCount; ++c) {
            // Columns with an empty heading lie beyond the page's band count and stay blank.
            if (content.Headings[size_t(c)].isEmpty())
                continue;
            // A 3.2 mm box is centred in its cell; with 5 mm rows it sits 0.9 mm below the row
            // top.
            const QRectF box(cellX(c) + (cellWidth - 3.2) / 2, y + (rowHeight - 3.2) / 2, 3.2, 3.2);
            painter.drawRect(mm(box));
            if (row.Ticks[size_t(c)])
                text(box, QStringLiteral("X"), Qt::AlignCenter);
        }
        y += rowHeight;
    }
    // The summary (a rule, Totals, All bands and the count, 17 mm in all) is kept together, moving
    // to a fresh page when it does not fit.
    if (y + summaryHeight > height) {
        printer.newPage();
        y = 0;
    }
    line(y);
    y += 1;
    painter.setFont(bold);
    text(QRectF(0, y, keyWidth, rowHeight), QStringLiteral("Totals"), Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < ColumnCount; ++c) {
        if (!content.Headings[size_t(c)].isEmpty())
            text(QRectF(cellX(c), y, cellWidth, rowHeight), QString::number(content.Totals[size_t(c)]), Qt::AlignCenter);
    }
    y += rowHeight;
    text(QRectF(0, y, width, rowHeight), content.AllBandsText, Qt::AlignLeft | Qt::AlignVCenter);
    y += rowHeight;
    painter.setFont(body);
    text(QRectF(0, y, width, rowHeight), content.CountText, Qt::AlignLeft | Qt::AlignVCenter);
    painter.end();
}

}  // namespace vexta
