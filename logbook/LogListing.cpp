#include "logbook/LogListing.h"

#include "core/TimeUtils.h"
#include "logbook/LogFields.h"
#include "logbook/LogServices.h"
#include "platform/Printing.h"
#include "platform/SafeFile.h"
#include "platform/Table.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace vexta {

namespace {

// The columns of the file, in order; the partial set ends with Freq.
const char* const kCsvFields[] = {"Date",    "Time",   "Call",     "Band",     "Mode",   "Sent",     "Rcvd",
                                  "QSent",   "QRcvd",  "Name",     "Qth",      "State",  "Power",    "Route",
                                  "Freq",    "Grid",   "Prefix",   "Country",  "CQ_Zone", "ITU_Zone", "County",
                                  "WPX",     "IOTA",   "Operator", "DxccNumber"};
constexpr int kPartialCsvCount = 15;

// Restores the cursor and the controls of a walk over the log.
class TListingWalk {
public:
    explicit TListingWalk(TTable& log) : log_(log), keep_(log.RecNo()) { log_.DisableControls(); }
    ~TListingWalk()
    {
        if (keep_ > 0)
            log_.SetRecNo(keep_);
        log_.EnableControls();
    }

private:
    TTable& log_;
    int keep_;
};

QString ListingFieldText(TField& field, const QString& dateFormat)
{
    switch (field.DataType()) {
    case ftBoolean: return field.AsBoolean() ? QStringLiteral("X") : QString();
    case ftDate: return field.IsNull() ? QString() : QLocale::c().toString(field.AsDate(), dateFormat);
    case ftTime: return field.IsNull() ? QString() : TimeToHHMM(field.Value().toTime());
    default: return field.AsString();
    }
}

// The printed columns: left edge in millimetres, and whether the value is centred.
struct TListingColumn {
    const char* field;
    double left;
    bool centred;
};
const TListingColumn kListingColumns[] = {
    {"Date", 0, false},     {"Band", 22.9, false},   {"Freq", 31.5, false},   {"Mode", 47.9, false},
    {"Power", 61.1, false}, {"Time", 74.3, false},   {"Call", 85.7, false},   {"Sent", 115.6, false},
    {"Rcvd", 127.0, false}, {"Qth", 139.7, false},   {"Name", 190.5, false},  {"State", 209.6, false},
    {"Grid", 222.3, false}, {"Route", 236.2, false}, {"QSent", 255.3, true},  {"QRcvd", 261.6, true},
};
constexpr double kListingRight = 266.7;  // the printable width of landscape Letter inside the margins

struct TListingHeading {
    const char* text;
    double left;
    int line;  // 0 upper, 1 lower
};
const TListingHeading kListingHeadings[] = {
    {"DATE", 0, 0},      {"BAND / FREQ", 22.9, 0}, {"MODE", 47.9, 0},  {"PWR", 61.1, 0},   {"TIME", 74.3, 0},
    {"STATION", 85.7, 0}, {"WORKED", 85.7, 1},     {"REPORT", 115.6, 0}, {"SENT", 115.6, 1}, {"RCVD", 127.0, 1},
    {"QTH", 139.7, 0},   {"NAME", 190.5, 0},       {"STATE", 209.6, 0}, {"GRID", 222.3, 0}, {"ROUTE", 236.2, 0},
    {"QSL", 255.3, 0},   {"S", 255.3, 1},          {"R", 261.6, 1},
};

QString ListingCellText(TField& field, const QString& dateFormat)
{
    const QString name = field.FieldName();
    if (name == QLatin1String("Band"))
        return LogFieldText::BandText(field.Value());
    if (name == QLatin1String("Freq"))
        return LogFieldText::FreqText(field.Value());
    return ListingFieldText(field, dateFormat);
}

}  // namespace

QString LogCsvFileName(const TTable& log)
{
    const QFileInfo table(log.FilePath());
    return table.path() + "/" + table.completeBaseName() + ".txt";
}

QString CsvValue(const QString& value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            QString quoted = value;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            return "\"" + quoted + "\"";
        }
    }
    return value;
}

namespace {

// The bytes of the file, line by line, in a buffer that goes to the file a block at a time.
class TCsvWriter {
public:
    TCsvWriter(TTable& log, TCsvColumns columns, TSafeFile& file) : file_(file), dateFormat_(log.ShortDateFormat())
    {
        const int count = columns == TCsvColumns::Full ? int(std::size(kCsvFields)) : kPartialCsvCount;
        for (int i = 0; i < count; ++i)
            fields_.push_back(&log.FieldByName(QString::fromLatin1(kCsvFields[i])));
        freq_ = &log.FieldByName(QStringLiteral("Freq"));
        lastDates_.resize(fields_.size());
        buffer_.reserve(kBlock + 4096);
    }

    // The line of the record the fields read.
    bool AddLine()
    {
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (i > 0)
                buffer_ += ',';
            AddValue(*fields_[i], lastDates_[i]);
        }
        buffer_ += "\r\n";
        return buffer_.size() < kBlock || Flush();
    }
    bool Flush()
    {
        const bool ok = file_.Write(buffer_.data(), qint64(buffer_.size()));
        buffer_.clear();
        return ok;
    }

private:
    static constexpr size_t kBlock = 1 << 16;

    // The value as ListingFieldText gives it, quoted as CsvValue quotes it.
    void AddValue(TField& field, std::pair<QDate, std::string>& lastDate)
    {
        if (field.IsNull())
            return;  // every type gives an empty text for no value
        switch (field.DataType()) {
        case ftString:
        case ftMemo: AddText(field.AsString()); return;
        case ftBoolean:
            if (field.AsBoolean())
                buffer_ += 'X';
            return;
        case ftSmallint:
        case ftInteger:
            if (&field == freq_)
                AddKHz(field.AsInteger());
            else
                AddNumber(field.AsInteger());
            return;
        case ftDate: {
            // A log holds many QSOs of a day: each date's text is made once for the run of its QSOs.
            const QDate date = field.AsDate();
            if (date != lastDate.first) {
                lastDate.first = date;
                lastDate.second = CsvValue(QLocale::c().toString(date, dateFormat_)).toStdString();
            }
            buffer_ += lastDate.second;
            return;
        }
        case ftTime: {
            const QTime time = field.Value().toTime();
            if (!time.isValid())
                break;
            const int hhmm = time.hour() * 100 + time.minute();
            const char digits[4] = {char('0' + hhmm / 1000), char('0' + hhmm / 100 % 10), char('0' + hhmm / 10 % 10),
                                    char('0' + hhmm % 10)};
            buffer_.append(digits, 4);
            return;
        }
        default: break;
        }
        AddText(ListingFieldText(field, dateFormat_));
    }
    void AddNumber(std::int64_t value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        buffer_.append(digits, size_t(end - digits));
    }
    // The frequency in kHz as a spreadsheet reads it: the log keeps tenths of a kHz as a negative
    // number (-140255 is 14025.5), whole kHz as they are.
    void AddKHz(std::int64_t stored)
    {
        if (stored >= 0) {
            AddNumber(stored);
            return;
        }
        AddNumber(-stored / 10);
        buffer_ += '.';
        buffer_ += char('0' + (-stored) % 10);
    }
    void AddText(const QString& text)
    {
        bool ascii = true;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == ',' || u == '"' || u == '\n' || u == '\r') {
                buffer_ += CsvValue(text).toStdString();
                return;
            }
            ascii = ascii && u < 0x80;
        }
        if (!ascii) {
            buffer_ += text.toStdString();
            return;
        }
        const size_t at = buffer_.size();
        buffer_.resize(at + size_t(text.size()));
        char* out = buffer_.data() + at;
        for (const QChar c : text)
            *out++ = char(c.unicode());
    }

    TSafeFile& file_;
    const QString dateFormat_;
    std::vector<TField*> fields_;
    const TField* freq_ = nullptr;
    std::vector<std::pair<QDate, std::string>> lastDates_;
    std::string buffer_;
};

}  // namespace

bool WriteLogCsv(TTable& log, TCsvColumns columns, const QString& fileName, QString* error)
{
    // Streamed into the safe file (temporary, synced, renamed over the old one only when complete), in
    // one pass over the log: the file is never held in memory as a whole, the cursor stays where it is.
    TSafeFile file(fileName);
    bool ok = file.Open();
    if (ok && log.Active()) {
        try {
            TCsvWriter writer(log, columns, file);
            log.ForEachRecord([&](int) { return ok = writer.AddLine(); });
            ok = ok && writer.Flush();
        } catch (const ETableError& e) {
            if (error)
                *error = e.Message();
            return false;  // the old file stays
        }
    }
    ok = ok && file.Commit();
    if (!ok && error)
        *error = file.ErrorString();
    return ok;
}

QStringList LogListingHeadings()
{
    QStringList upper, lower;
    for (const TListingHeading& h : kListingHeadings)
        (h.line == 0 ? upper : lower) << QString::fromLatin1(h.text);
    return {upper.join(QLatin1Char(' ')), lower.join(QLatin1Char(' '))};
}

int PrintLogListing(QPrinter& printer, TTable& log, IProgress* progress)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                      QMarginsF(6.35, 12.7, 6.35, 12.7), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(7.5);
    painter.setFont(font);
    const QFontMetricsF fm(painter.font(), painter.device());
    const double dotsPerMm = printer.resolution() / 25.4;
    const QRectF page(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const double line = fm.lineSpacing() * 1.15;
    const double headerHeight = 3 * line;
    const double footerHeight = 2 * line;
    const int perPage = std::max(1, int((page.height() - headerHeight - footerHeight) / line));

    std::vector<TField*> fields;
    for (const TListingColumn& c : kListingColumns)
        fields.push_back(&log.FieldByName(QString::fromLatin1(c.field)));
    const QString dateFormat = log.ShortDateFormat();
    const int records = log.Active() ? log.RecordCount() : 0;
    const int total = std::max(1, (records + perPage - 1) / perPage);
    auto x = [&](double mm) { return page.left() + mm * dotsPerMm; };

    TListingWalk walk(log);
    struct TClose {
        IProgress* progress;
        ~TClose()
        {
            if (progress)
                progress->Close();
        }
    } close{progress};
    if (progress)
        progress->Start(QStringLiteral("Preparing the pages of the log"), total, false);
    int recNo = 1;
    for (int n = 1; n <= total; ++n) {
        if (n > 1)
            printer.newPage();
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        for (const TListingHeading& h : kListingHeadings) {
            const QString text = QString::fromLatin1(h.text);
            double left = x(h.left);
            if (h.line == 1 && (h.left == 255.3 || h.left == 261.6))
                left = x(h.left) + (6.3 * dotsPerMm - fm.horizontalAdvance(text)) / 2;
            painter.drawText(QPointF(left, page.top() + fm.ascent() + h.line * line), text);
        }
        painter.drawLine(QPointF(x(0), page.top() + 2.2 * line), QPointF(x(kListingRight), page.top() + 2.2 * line));
        painter.setFont(font);
        double y = page.top() + headerHeight + fm.ascent();
        for (int row = 0; row < perPage && recNo <= records; ++row, ++recNo) {
            log.WithRecord(recNo, [&] {
                for (size_t i = 0; i < fields.size(); ++i) {
                    const TListingColumn& c = kListingColumns[i];
                    const double right = i + 1 < fields.size() ? kListingColumns[i + 1].left : kListingRight;
                    const double width = (right - c.left) * dotsPerMm - 0.8 * dotsPerMm;
                    QString text = ListingCellText(*fields[i], dateFormat);
                    text = fm.elidedText(text, Qt::ElideRight, width);
                    double left = x(c.left);
                    if (c.centred)
                        left += (6.3 * dotsPerMm - fm.horizontalAdvance(text)) / 2;
                    painter.drawText(QPointF(left, y), text);
                }
            });
            y += line;
        }
        DrawPageFooter(painter, page, n, total);
        if (progress)
            progress->StepIt();
    }
    painter.end();
    return total;
}

}  // namespace vexta
