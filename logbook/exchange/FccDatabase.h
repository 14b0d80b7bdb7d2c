// The own US address database: a table of the program ("FccData.db" in the Fcc folder) loaded from the
// FCC's ULS licence records, the "EN" lines of the weekly amateur licence file (EN.dat, fields separated
// by "|"). One record per call; a later load edits the records of calls it meets again.
#pragma once

#include "logbook/exchange/AddressData.h"
#include "platform/Table.h"

#include <QString>

#include <functional>
#include <memory>

namespace vexta {

struct TFccLoadResult {
    bool Ok = false;
    qint64 Lines = 0;      // lines read
    qint64 Stored = 0;     // records appended or edited
    qint64 Malformed = 0;  // "EN" lines too short or too long to hold the address (a cut file)
    QString Error;         // why nothing was stored
};

class TFccDatabase {
public:
    static constexpr qint64 MaxUlsFileBytes = qint64(4) << 30;

    TFccDatabase();
    ~TFccDatabase();

    // ProgramDir/Fcc/FccData.db.
    static QString DefaultFileName();
    static std::vector<TFieldDef> FieldDefs();

    // Opens the table; false (and not active) when there is none or it does not open.
    bool Open(const QString& fileName = DefaultFileName(), QString* error = nullptr);
    void Close();
    bool Active() const { return table_->Active(); }
    TTable& Table() { return *table_; }

    // Makes the table anew (an existing one is replaced) and opens it.
    bool Create(const QString& fileName = DefaultFileName(), QString* error = nullptr);

    // Reads a ULS file into the open table in one transaction: nothing is stored unless the whole file
    // was read. progress gets the number of lines read every 500 lines. The weekly file of every US
    // amateur licence is some hundred MB; a file above MaxUlsFileBytes is refused.
    TFccLoadResult Load(const QString& ulsFile, const std::function<void(qint64 lines)>& progress = {});

    // The record of a call (upper-cased; 2 characters or fewer find nothing), as an address: name,
    // street, city, state, zip, the state's centre as position, three label lines.
    bool Search(const QString& call, TAddressData& data);

    // One ULS line as the fields it stores; false for a line that is no "EN" record of a US amateur call.
    struct TUlsRecord {
        QString Call, FirstName, MI, LastName, Suffix, Street, City, State, Zip;
    };
    enum TLineKind { lkSkipped, lkRecord, lkMalformed };
    static TLineKind ParseUlsLine(const char* line, qsizetype length, TUlsRecord& record);

private:
    std::unique_ptr<TTable> table_;
};

}  // namespace vexta
