// Writes the QSOs of a log (as it is filtered to a date range) to an ADIF file, for a general export or
// for LoTW. In LoTW mode the exported QSOs are marked as sent only once the file has been written, so a
// cancel or a failed write leaves every QSO as it was.
#pragma once

#include <QByteArrayList>
#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vexta {

class TLogInterface;
struct TAdifLogRow;
class TSafeFile;
class TTable;

// An export's file, written line by line as the export makes its lines and put in place of an older
// file of that name only at Commit (through TSafeFile). The file is begun at the first QSO line: an
// export that finds nothing, or is cancelled, leaves no trace.
class TAdifFileOutput {
public:
    explicit TAdifFileOutput(const QString& fileName);
    ~TAdifFileOutput();
    TAdifFileOutput(const TAdifFileOutput&) = delete;
    TAdifFileOutput& operator=(const TAdifFileOutput&) = delete;

    // One line and its line end; false once a write failed.
    bool Line(const QByteArray& line);
    bool Failed() const { return failed_; }
    bool Commit();
    QString ErrorString() const;

private:
    std::unique_ptr<TSafeFile> file_;
    QByteArray header_;
    bool failed_ = false;
};

class TAdifExport {
public:
    TAdifExport(TLogInterface& frame, std::array<QString, 5> userFieldNames);

    // The dialogue: the LoTW question, the date range, the export, the file and its messages. Returns
    // the number of QSOs written, 0 when nothing was written or the user stopped, -1 when cancelled.
    int ExportAdifFile(const QString& fileName, bool lotwMode);

    // The header and one line per QSO of the log as it is filtered; QSOs already sent to LoTW are left
    // out with unsentOnly. Returns the QSO count or -1 when cancelled or on an error; clears the filter.
    // rowsToMark receives the exported records (their row ids) for MarkLotwSent.
    int ExportAdif(const QString& fileName, bool unsentOnly, QByteArrayList& lines,
                   std::vector<std::int64_t>* rowsToMark = nullptr);
    // The same, each line (without its line end) handed to write as it is made, the header first: no
    // line is held. A false from write ends the export with -1.
    int ExportAdif(const QString& fileName, bool unsentOnly, const std::function<bool(const QByteArray& line)>& write,
                   std::vector<std::int64_t>* rowsToMark = nullptr);
    // Sets LotwSent and LotwSentDate (today) on those records, in one transaction; false on an error.
    bool MarkLotwSent(const std::vector<std::int64_t>& rows, QString& why);

    // The general export's file: the log's table name with ".adi", in the Adif folder.
    static QString DefaultFileName(const QString& tableName);
    // The stored values of the current record.
    static TAdifLogRow ReadRow(TTable& log);

    // Filters the log to the date range the user picks ("Date Range Selection"); false when cancelled
    // or when no QSO is in the range. The logbook window fills it; without it the log is taken as it is.
    std::function<bool()> SelectDateRange;
    // Shows a text file (the shared text viewer); the program's wiring fills it.
    std::function<void(const QString& title, const QString& fileName)> ShowFile;
    // Today's local date for LotwSentDate; tests may fix it.
    std::function<QDate()> Today;

private:
    TLogInterface& frame_;
    std::array<QString, 5> userFieldNames_;
};

}  // namespace vexta
