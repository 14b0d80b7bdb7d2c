// The QSL list "QSL.db" (program folder): the QSOs the user is going to send a QSL card for, keyed by the
// QSO's prefix and the first free number (DL0, DL1 ...), with the header texts the label and card layouts
// print as data. Blank lead rows ("$1", "$2" ...) shift printing to a chosen starting label.
#pragma once

#include "logbook/QslListLink.h"
#include "platform/Table.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace vexta {

// One row as the print layouts read it; texts as stored.
struct TQslRow {
    QString Prefix, Call, Band, Mode, Sent, Rcvd;
    QDate Date;
    QTime Time;
    bool QRcvd = false, Blank = false;
    QString DateHeader, TimeHeader, BandHeader, ModeHeader, SentHeader, RcvdHeader, QslHeader;
    QString Comment, AutoComment, Qsl, NotesLine1;
    std::array<QString, 4> Addr;
};

class TQslList {
public:
    TQslList();
    ~TQslList();

    static QString DefaultFileName();  // ProgramDir/QSL.db
    static std::vector<TFieldDef> FieldDefs();

    // Opens the list. It is made when missing, and made anew with the rows of the old one when the file
    // has an older layout (its Band field shorter than 10 characters); any other failure leaves the file
    // alone and reports why.
    bool Open(const QString& fileName = DefaultFileName(), QString* error = nullptr);
    bool Active() const { return table_->Active(); }
    TTable& Table() { return *table_; }
    int Count() const { return table_->Active() ? table_->RecordCount() : 0; }

    // A row with the same Date, Time and Call (exact); it becomes the current row.
    bool Contains(const TQSLData& data);
    // Adds the QSO unless it is listed; NotesLine1 only with useNotesLine. False with why on an error.
    bool Add(const TQSLData& data, bool useNotesLine, QString* error);
    bool Remove(const TQSLData& data, QString* error);
    bool DeleteCurrent(QString* error);
    // Every row goes; the file stays, empty.
    bool Clear(QString* error);

    // The key of a new row of that prefix: prefix + the smallest free number (compared without case).
    QString NextKey(const QString& prefix);

    // Blank rows dropped, the comment written into every other row.
    bool PrepareForPrint(const QString& comment, QString* error);
    // start - 1 blank rows "$1" ... before the first real one, so printing begins at label start.
    bool PadStartingLabel(int start, QString* error);
    // Addr1..Addr4 of the row at recNo.
    bool SetAddress(int recNo, const std::array<QString, 4>& lines, QString* error);

    std::vector<TQslRow> Rows();

    // The stored Band text of a TQSLData band: kHz above 1000, tenths of kHz (negative) with one
    // decimal, else the band's name.
    static QString BandText(std::int32_t band);
    // How a stored Band shows: named band numbers of 10000 and above by name, anything else as stored.
    static QString BandDisplay(const QString& stored);

private:
    bool CreateTable(const QString& fileName, QString* error);
    bool UpgradeOldLayout(const QString& fileName, QString* error);

    std::unique_ptr<TTable> table_;
};

}  // namespace vexta
