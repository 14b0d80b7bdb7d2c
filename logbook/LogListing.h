// A log as a listing: the comma-separated text file of its QSOs (full or partial column set) and the
// printed page of a QSO per line. Both take what the log shows (its filtered records while a search is
// active), read with the field handlers detached (the stored values).
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;

namespace vexta {

class IProgress;
class TTable;

enum class TCsvColumns { Full, Partial };

// The file beside the log: its table's file name with ".txt".
QString LogCsvFileName(const TTable& log);
// One value as a comma-separated file holds it: quoted (quotes doubled) when it holds a comma, a quote
// or a line break.
QString CsvValue(const QString& value);
// Writes the line of every record the log shows, in order, to the file, replacing it (the log's cursor
// is kept); false with the reason in *error.
bool WriteLogCsv(TTable& log, TCsvColumns columns, const QString& fileName, QString* error);

// Paints every record the log shows onto the printer (landscape Letter), a header over each page and
// "Page n of total" under it, stepping progress (when given) a page at a time: a preview of a large log
// takes seconds. Returns the number of pages; 0 when the printer could not be opened.
int PrintLogListing(QPrinter& printer, TTable& log, IProgress* progress = nullptr);
// The column headings of the printed listing, as printed (two lines).
QStringList LogListingHeadings();

}  // namespace vexta
