/*
 * Keeps the chart table behind one TTable whose field list comes from Fields(), so the column
 * order is the same for AddHour's writes by position and Rows' reads by name. CreateChartTable
 * wipes the table before an analysis. AddHour appends rows one at a time, opening or creating the
 * table when it is closed, and Rows reads them back for the graph. A failing call stores the table
 * error's message for LastError().
 */
#include "contest/RateChartTable.h"

#include "platform/Table.h"

namespace vexta {

namespace {

// Six names each, in the order of TRateHour's Continents and Bands arrays; AddHour and Rows index
// them in step with those arrays.
const char* const kRateContinentFields[] = {"AF", "AS", "EU", "NA", "OC", "SA"};
const char* const kRateBandFields[] = {"B160", "B80", "B40", "B20", "B15", "B10"};

}  // namespace

TRateChartTable::TRateChartTable(const QString& fileName) : fileName_(fileName), table_(std::make_unique<TTable>())
{
    table_->SetTableName(fileName_);
    table_->SetFieldDefs(Fields());
}

TRateChartTable::~TRateChartTable() = default;

const std::vector<TFieldDef>& TRateChartTable::Fields()
{
    // Built once, on the first call: five leading columns plus six continents and six bands give
    // the 17 integer fields.
    static const std::vector<TFieldDef> fields = [] {
        std::vector<TFieldDef> f;
        for (const char* name : {"Hour", "CWRate", "SSBRate", "Total", "Points"})
            f.push_back({QString::fromLatin1(name), ftInteger, 0});
        for (const char* name : kRateContinentFields)
            f.push_back({QString::fromLatin1(name), ftInteger, 0});
        for (const char* name : kRateBandFields)
            f.push_back({QString::fromLatin1(name), ftInteger, 0});
        return f;
    }();
    return fields;
}

bool TRateChartTable::CreateChartTable()
{
    error_.clear();
    // rows_ is zeroed before the attempt, so it stays 0 when recreating fails.
    rows_ = 0;
    try {
        // The table is closed before it is deleted; if any step throws it is closed again, so
        // OpenOrCreate later starts from a closed table.
        table_->Close();
        table_->DeleteTable();
        table_->CreateTable();
        table_->Open(Fields());
        table_->First();
        return true;
    } catch (const ETableError& e) {
        error_ = e.Message();
        table_->Close();
        return false;
    }
}

bool TRateChartTable::OpenOrCreate()
{
    // An open table is taken as it is; rows_ is set only when the table has to be opened, from the
    // records already stored.
    if (table_->Active())
        return true;
    try {
        if (!table_->Exists())
            table_->CreateTable();
        table_->Open(Fields());
        rows_ = table_->RecordCount();
        return true;
    } catch (const ETableError& e) {
        error_ = e.Message();
        table_->Close();
        return false;
    }
}

bool TRateChartTable::AddHour(const TRateHour& hour)
{
    error_.clear();
    // Total is Cw + Ssb, so an hour with points or band counts but no CW or SSB QSO still adds no
    // row.
    if (hour.Total() == 0)
        return true;
    if (!OpenOrCreate())
        return false;
    try {
        table_->Append();
        // Writes by position: Hour, CWRate, SSBRate, Total, Points, then AF..SA and B160..B10,
        // matching Fields().
        int i = 0;
        for (int value : {hour.Hour, hour.Cw, hour.Ssb, hour.Total(), hour.Points})
            table_->Fields(i++).SetAsInteger(value);
        for (int value : hour.Continents)
            table_->Fields(i++).SetAsInteger(value);
        for (int value : hour.Bands)
            table_->Fields(i++).SetAsInteger(value);
        table_->Post();
        ++rows_;
        return true;
    } catch (const ETableError& e) {
        error_ = e.Message();
        // Drops the half-written appended record, so the table is back in browse state for the
        // next call.
        if (table_->State() != dsBrowse)
            table_->Cancel();
        return false;
    }
}

std::vector<TRateHour> TRateChartTable::Rows()
{
    std::vector<TRateHour> rows;
    if (!OpenOrCreate())
        return rows;
    try {
        for (table_->First(); !table_->Eof(); table_->Next()) {
            TRateHour h;
            // Total is not read back: TRateHour derives it from Cw and Ssb.
            h.Hour = table_->FieldByName("Hour").AsInteger();
            h.Cw = table_->FieldByName("CWRate").AsInteger();
            h.Ssb = table_->FieldByName("SSBRate").AsInteger();
            h.Points = table_->FieldByName("Points").AsInteger();
            for (size_t k = 0; k < 6; ++k) {
                h.Continents[k] = table_->FieldByName(QString::fromLatin1(kRateContinentFields[k])).AsInteger();
                h.Bands[k] = table_->FieldByName(QString::fromLatin1(kRateBandFields[k])).AsInteger();
            }
            rows.push_back(h);
        }
    } catch (const ETableError& e) {
        error_ = e.Message();
        // A partly read table yields no rows rather than a shortened list.
        rows.clear();
    }
    return rows;
}

void TRateChartTable::Close() { table_->Close(); }

}  // namespace vexta
