/*
 * Keeps a country table file and an in-memory copy of its records in step. Open checks the file
 * against Layout and either reads every record at once or, with readLater, leaves them for the
 * first call that goes through Loaded. A read copies each row into a TCountryRecord and rebuilds
 * the upper-case name index. Post writes one row to the file and then reads the whole table back,
 * so that memory follows the file's own order. Create builds a new file from the same Layout, and
 * Close is the common reset path for failures and for reopening.
 */
#include "core/CountryTable.h"

#include "platform/Table.h"
#include "platform/TableTransaction.h"

namespace vexta {

namespace {

// The fields of the layout, found once for a whole read.
struct TCountryFields {
    // Looks up the table's field objects by name once, so the per-record loop in ReadAll copies
    // values without a name lookup for every row.
    explicit TCountryFields(TTable& t)
        : prefix(t.FieldByName("PREFIX")), country(t.FieldByName("COUNTRY")), continent(t.FieldByName("CONTINENT")),
          deleted(t.FieldByName("DELETED")), before(t.FieldByName("BEFORE")), after(t.FieldByName("AFTER")),
          newPrefix(t.FieldByName("NEW_PREFIX")), oldPrefix(t.FieldByName("OLD_PREFIX")),
          latitude(t.FieldByName("LATITUDE")), longitude(t.FieldByName("LONGITUDE")), cqZone(t.FieldByName("CQ_ZONE")),
          ituZone(t.FieldByName("ITU_ZONE")), prefixList(t.FieldByName("PREFIX_LIST")),
          fieldChecking(t.FieldByName("FIELD_CHECKING")), outgoingQsl(t.FieldByName("OUTGOING_QSL")),
          thirdParty(t.FieldByName("THIRD_PARTY")), idNum(t.FieldByName("ID_NUM"))
    {
    }
    TField &prefix, &country, &continent, &deleted, &before, &after, &newPrefix, &oldPrefix, &latitude, &longitude,
        &cqZone, &ituZone, &prefixList, &fieldChecking, &outgoingQsl, &thirdParty, &idNum;
};

// Reads whatever row the table currently stands on: the fields carry no row of their own, so
// ReadAll calls this inside ForEachRecord after each move.
void ReadRecord(const TCountryFields& f, TCountryRecord& r)
{
    r.Prefix = f.prefix.AsString();
    r.Country = f.country.AsString();
    r.Continent = f.continent.AsString();
    r.Deleted = f.deleted.AsBoolean();
    r.Before = f.before.AsDate();
    r.After = f.after.AsDate();
    r.NewPrefix = f.newPrefix.AsString();
    r.OldPrefix = f.oldPrefix.AsString();
    r.Latitude = f.latitude.AsFloat();
    r.Longitude = f.longitude.AsFloat();
    r.CqZone = f.cqZone.AsInteger();
    r.ItuZone = f.ituZone.AsInteger();
    r.PrefixList = f.prefixList.AsString();
    r.FieldChecking = f.fieldChecking.AsBoolean();
    r.OutgoingQsl = f.outgoingQsl.AsBoolean();
    r.ThirdParty = f.thirdParty.AsBoolean();
    r.IdNum = f.idNum.AsInteger();
}

// Looks each field up by name on every call; the caller must have put the table into Append or
// Edit first, and must call Post afterwards.
void WriteRecord(TTable& t, const TCountryRecord& r)
{
    t.FieldByName("PREFIX").SetAsString(r.Prefix);
    t.FieldByName("COUNTRY").SetAsString(r.Country);
    t.FieldByName("CONTINENT").SetAsString(r.Continent);
    t.FieldByName("DELETED").SetAsBoolean(r.Deleted);
    t.FieldByName("BEFORE").SetAsDate(r.Before);
    t.FieldByName("AFTER").SetAsDate(r.After);
    t.FieldByName("NEW_PREFIX").SetAsString(r.NewPrefix);
    t.FieldByName("OLD_PREFIX").SetAsString(r.OldPrefix);
    t.FieldByName("LATITUDE").SetAsFloat(r.Latitude);
    t.FieldByName("LONGITUDE").SetAsFloat(r.Longitude);
    t.FieldByName("CQ_ZONE").SetAsInteger(r.CqZone);
    t.FieldByName("ITU_ZONE").SetAsInteger(r.ItuZone);
    t.FieldByName("PREFIX_LIST").SetAsString(r.PrefixList);
    t.FieldByName("FIELD_CHECKING").SetAsBoolean(r.FieldChecking);
    t.FieldByName("OUTGOING_QSL").SetAsBoolean(r.OutgoingQsl);
    t.FieldByName("THIRD_PARTY").SetAsBoolean(r.ThirdParty);
    t.FieldByName("ID_NUM").SetAsInteger(r.IdNum);
}

}  // namespace

TCountryTable::TCountryTable() = default;

TCountryTable::~TCountryTable() = default;

// Open passes this list to the table layer to check an existing file, and Create builds new files
// from it, so a change here changes which files will open.
std::vector<TFieldDef> TCountryTable::Layout()
{
    return {
        {"PREFIX", ftString, 10},       {"COUNTRY", ftString, 40},     {"CONTINENT", ftString, 2},
        {"DELETED", ftBoolean, 0},      {"BEFORE", ftDate, 0},         {"AFTER", ftDate, 0},
        {"NEW_PREFIX", ftString, 10},   {"OLD_PREFIX", ftString, 10},  {"LATITUDE", ftFloat, 0},
        {"LONGITUDE", ftFloat, 0},      {"CQ_ZONE", ftSmallint, 0},    {"ITU_ZONE", ftSmallint, 0},
        {"PREFIX_LIST", ftMemo, 240},   {"FIELD_CHECKING", ftBoolean, 0}, {"OUTGOING_QSL", ftBoolean, 0},
        {"THIRD_PARTY", ftBoolean, 0},  {"ID_NUM", ftInteger, 0},
    };
}

bool TCountryTable::Open(const QString& fileName, bool readLater)
{
    // Closing first means a failed open leaves no earlier table, records or current record behind.
    Close();
    fileName_ = fileName;
    int count = 0;
    try {
        table_ = std::make_unique<TTable>();
        table_->SetTableName(fileName);
        table_->Open(Layout());
        // With readLater the row count comes from the file, so RecNo can already be 1 before any
        // record has been read.
        if (readLater) {
            unread_ = true;
            count = table_->RecordCount();
        } else {
            if (!ReadAll()) {
                Close();
                return false;
            }
            count = int(records_.size());
        }
    } catch (const ETableError& e) {
        // A table-layer error, such as a missing file or a file that is not a country table, is
        // kept for Error() and everything is closed again.
        error_ = e.Message();
        Close();
        return false;
    }
    open_ = true;
    error_.clear();
    // For example, a file of 340 rows starts on RecNo 1, and an empty file starts on 0.
    recNo_ = count == 0 ? 0 : 1;
    return true;
}

const std::vector<TCountryRecord>& TCountryTable::Loaded() const
{
    // The first reader after a readLater open does the read; unread_ is cleared before it, so a
    // failing read is not retried on every later call.
    if (unread_) {
        // Every TCountryTable is made as a mutable object: its records are its own, read late.
        auto* self = const_cast<TCountryTable*>(this);
        self->unread_ = false;
        try {
            self->ReadAll();
        } catch (const ETableError& e) {
            // The file passed its check at the open; a read that fails now leaves the table empty.
            self->error_ = e.Message();
            self->records_.clear();
            self->firstByName_.clear();
            self->recNo_ = 0;
        }
    }
    return records_;
}

bool TCountryTable::ReadAll()
{
    records_.clear();
    // Reserving the file's row count keeps the vector from regrowing during the walk.
    records_.reserve(size_t(table_->RecordCount()));
    const TCountryFields fields(*table_);
    // The callback returns true to keep walking, so every row is copied into records_ in file
    // order.
    table_->ForEachRecord([&](int) {
        TCountryRecord r;
        ReadRecord(fields, r);
        records_.push_back(std::move(r));
        return true;
    });
    // The name index holds positions into records_, so it has to be rebuilt after every read.
    IndexNames();
    return true;
}

void TCountryTable::Close()
{
    // Errors from closing the file are swallowed so that Close can run on the failure paths of
    // Open and Post and still clear all state.
    if (table_) {
        try {
            table_->Close();
        } catch (const ETableError&) {
        }
        table_.reset();
    }
    open_ = false;
    unread_ = false;
    records_.clear();
    firstByName_.clear();
    recNo_ = 0;
}

void TCountryTable::IndexNames()
{
    // QHash::insert replaces: walking backwards leaves the first record of a name.
    firstByName_.clear();
    // For example, with "Spain" at index 2 and "SPAIN" at 7, index 7 is inserted first and 2 then
    // replaces it, so FindCountry returns 2.
    for (int i = int(records_.size()) - 1; i >= 0; --i)
        firstByName_.insert(records_[size_t(i)].Country.toUpper(), i);
}

void TCountryTable::SetRecNo(int recNo)
{
    const std::vector<TCountryRecord>& records = Loaded();
    // Loaded runs first so the clamp sees the true size: with 5 records a request for 9 becomes 5
    // and 0 becomes 1, and with no records any request gives 0.
    recNo_ = records.empty() ? 0 : std::clamp(recNo, 1, int(records.size()));
}

const TCountryRecord* TCountryTable::Current() const
{
    const std::vector<TCountryRecord>& records = Loaded();
    // Turns the 1-based RecNo into a vector index; the result is null for RecNo 0 or for any RecNo
    // beyond the records.
    return recNo_ > 0 && recNo_ <= int(records.size()) ? &records[size_t(recNo_ - 1)] : nullptr;
}

int TCountryTable::FindCountry(const QString& name) const
{
    // A closed table answers -1 without touching Loaded; an open one is read first so that the
    // name index is filled.
    if (!open_)
        return -1;
    Loaded();
    return firstByName_.value(name.toUpper(), -1);
}

bool TCountryTable::Post(int index, const TCountryRecord& record)
{
    // Calling Loaded() here also reads a readLater table, so records_.size() below is the real
    // count. An index equal to that count appends: with 5 records, index 5 appends and indexes 0
    // to 4 edit.
    if (!open_ || !table_ || index < 0 || index > int(Loaded().size())) {
        error_ = "The country table is not open";
        return false;
    }
    try {
        if (index == int(records_.size())) {
            table_->Append();
        } else {
            // The table layer counts rows from 1, so index 3 edits row 4.
            table_->SetRecNo(index + 1);
            table_->Edit();
        }
        WriteRecord(*table_, record);
        table_->Post();
    } catch (const ETableError& e) {
        error_ = e.Message();
        try {
            // Cancel drops the half-written Append or Edit; a failure of Cancel itself is ignored
            // so that the first error stays in Error().
            table_->Cancel();
        } catch (const ETableError&) {
        }
        return false;
    }
    // A keyed table keeps its records in key order: read the order back.
    const QString country = record.Country;
    try {
        ReadAll();
    } catch (const ETableError& e) {
        error_ = e.Message();
        return false;
    }
    const int at = FindCountry(country);
    // The current record follows the posted one to its new place: if it lands at index 4, RecNo
    // becomes 5. A name that is not found falls back to 1, or to 0 for an empty table.
    recNo_ = at >= 0 ? at + 1 : (records_.empty() ? 0 : 1);
    return true;
}

bool TCountryTable::Create(const QString& fileName, const std::vector<TCountryRecord>& records, QString* error)
{
    try {
        TTable t;
        t.SetTableName(fileName);
        t.SetFieldDefs(Layout());
        // A single index definition over PREFIX;COUNTRY: this is the key whose order Post reads
        // back after each write.
        t.SetIndexDefs({TIndexDef{"", "PREFIX;COUNTRY", true}});
        t.CreateTable();
        t.Open();
        // All appends run inside one transaction that is committed after the last one; an error
        // thrown earlier skips Commit and lands in the catch below.
        TTableTransaction walk(t);
        for (const TCountryRecord& r : records) {
            t.Append();
            WriteRecord(t, r);
            t.Post();
        }
        walk.Commit();
        t.Close();
        return true;
    } catch (const ETableError& e) {
        // The error pointer is optional; when it is null the message is simply dropped.
        if (error)
            *error = e.Message();
        return false;
    }
}

}  // namespace vexta
