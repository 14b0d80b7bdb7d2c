// The country table: one record per DXCC entity, read whole into memory when opened.
//
// The file is a table of our table layer ("CountryList.db" by default). Lookups read the records from
// memory; the editor posts its changes through here, which writes them to the file at once.
#pragma once

#include "platform/TableTypes.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace vexta {

struct TCountryRecord {
    QString Prefix;       // main prefix
    QString Country;      // entity name, the key of every name lookup
    QString Continent;    // "AF", "AN", "AS", "EU", "NA", "OC" or "SA"
    bool Deleted = false;
    QDate Before;         // QSOs good before this date
    QDate After;          // QSOs good after this date
    QString NewPrefix;
    QString OldPrefix;
    double Latitude = 0;   // north positive
    double Longitude = 0;  // west positive
    int CqZone = 0;
    int ItuZone = 0;
    QString PrefixList;  // one prefix a line, upper case
    bool FieldChecking = false;
    bool OutgoingQsl = false;
    bool ThirdParty = false;
    int IdNum = 0;  // DXCC entity number

    bool operator==(const TCountryRecord&) const = default;
};

class TTable;

class TCountryTable {
public:
    TCountryTable();
    ~TCountryTable();
    TCountryTable(const TCountryTable&) = delete;
    TCountryTable& operator=(const TCountryTable&) = delete;

    // Opens and reads the table; false with Error() set when the file is missing or not a country table.
    // With readLater (a start-up open) the file is opened and checked at once and its records are read
    // by the first reader of them.
    bool Open(const QString& fileName, bool readLater = false);
    void Close();
    bool IsOpen() const { return open_; }
    const QString& FileName() const { return fileName_; }
    const QString& Error() const { return error_; }

    int RecordCount() const { return int(Loaded().size()); }
    const TCountryRecord& Record(int index) const { return Loaded()[size_t(index)]; }  // 0-based
    const std::vector<TCountryRecord>& Records() const { return Loaded(); }

    // The current record, 1-based like the table layer (0 when the table is empty or closed).
    int RecNo() const { return recNo_; }
    void SetRecNo(int recNo);
    const TCountryRecord* Current() const;

    // Index of the first record whose COUNTRY equals name without regard to case, or -1.
    int FindCountry(const QString& name) const;

    // Writes the record at a 0-based index (or appends one at index RecordCount()) to the file and to
    // memory; false with Error() set when the file refused it (memory then keeps the old record).
    bool Post(int index, const TCountryRecord& record);

    // The layout of a country table: the 17 fields, keyed on PREFIX;COUNTRY.
    static std::vector<TFieldDef> Layout();

    // Makes a new table file holding exactly these records.
    static bool Create(const QString& fileName, const std::vector<TCountryRecord>& records, QString* error);

private:
    void IndexNames();
    bool ReadAll();
    // The records, read first if the open left them for later.
    const std::vector<TCountryRecord>& Loaded() const;

    std::unique_ptr<TTable> table_;
    bool open_ = false;
    QString fileName_;
    QString error_;
    std::vector<TCountryRecord> records_;
    QHash<QString, int> firstByName_;  // upper-cased COUNTRY -> first index
    int recNo_ = 0;
    bool unread_ = false;  // opened with readLater, the records not read yet
};

}  // namespace vexta
