/*
 * Keeps the QSOs waiting for QSL labels in one table file (QSL.db in the program folder), one row
 * per QSO, with an index on Prefix. Open creates a missing table, and when the file has an older
 * layout it moves the rows into a new table. Add, Remove and the print steps change rows through
 * Guarded, which turns a table error into a false return and a message. PadStartingLabel appends
 * blank rows, PrepareForPrint deletes blank rows and stamps a comment on the rest, and Rows copies
 * every row out.
 */
#include "logbook/exchange/QslList.h"

#include "core/Bands.h"
#include "platform/ProgramDir.h"
#include "platform/TableTransaction.h"

#include <QFile>

namespace vexta {

namespace {

// Each header field is paired by position with the caption written into it for every added row.
const QStringList kHeaderFields = {"DateHeader", "TimeHeader", "BandHeader", "ModeHeader",
                                   "SentHeader", "RcvdHeader", "QSLHeader"};
const QStringList kHeaderTexts = {"Date", "UTC", "Band", "Mode", "Sent", "Rcvd", "QSL:"};

// Runs body and turns an ETableError into false plus the message. A record left in edit or insert
// state is cancelled first, so the table is not stuck partway through a change.
template <class F>
bool Guarded(TTable& t, QString* error, F&& body)
{
    try {
        body();
        return true;
    } catch (const ETableError& e) {
        if (t.State() == dsEdit || t.State() == dsInsert)
            t.Cancel();
        if (error)
            *error = e.Message();
        return false;
    }
}

}  // namespace

TQslList::TQslList() : table_(std::make_unique<TTable>())
{
    table_->SetFieldDefs(FieldDefs());
    // This is the only index, on Prefix; NextKey keeps the Prefix values distinct.
    table_->SetIndexDefs({{QString(), QStringLiteral("Prefix"), true}});
}

TQslList::~TQslList() = default;

QString TQslList::DefaultFileName()
{
    return ProgramDir() + QStringLiteral("/QSL.db");
}

std::vector<TFieldDef> TQslList::FieldDefs()
{
    return {{"Prefix", ftString, 10},    {"Date", ftDate, 0},        {"Time", ftTime, 0},
            {"Call", ftString, 15},      {"Band", ftString, 10},     {"Mode", ftString, 5},
            {"Sent", ftString, 3},       {"Rcvd", ftString, 3},      {"Qrcvd", ftBoolean, 0},
            {"DateHeader", ftString, 4}, {"TimeHeader", ftString, 3}, {"BandHeader", ftString, 4},
            {"ModeHeader", ftString, 4}, {"SentHeader", ftString, 4}, {"RcvdHeader", ftString, 4},
            {"Blank", ftBoolean, 0},     {"Comment", ftString, 40},  {"Addr1", ftString, 60},
            {"Addr2", ftString, 60},     {"Addr3", ftString, 60},    {"Addr4", ftString, 60},
            {"AutoComment", ftString, 20}, {"QSL", ftString, 3},     {"NotesLine1", ftString, 60},
            {"QSLHeader", ftString, 4}};
}

bool TQslList::CreateTable(const QString& fileName, QString* error)
{
    table_->Close();
    table_->SetTableName(fileName);
    return Guarded(*table_, error, [&] {
        table_->CreateTable();
        table_->Open();
    });
}

bool TQslList::UpgradeOldLayout(const QString& fileName, QString* error)
{
    // The old rows wait in a copy until the new table holds them; on any failure the copy stays.
    const QString saved = fileName.left(fileName.size() - 3) + QStringLiteral(".old.db");
    try {
        TTable::CopyTable(fileName, saved);
    } catch (const ETableError& e) {
        if (error)
            *error = e.Message();
        return false;
    }
    // CreateTable replaces the file in place, and the old rows are then read back from the copy.
    if (!CreateTable(fileName, error))
        return false;
    TTable old;
    old.SetTableName(saved);
    const bool copied = Guarded(old, error, [&] {
        old.Open();
        table_->BatchAppend(old);
        old.Close();
    });
    // Refresh runs whether or not the copy succeeded, so the new table shows whatever rows
    // arrived.
    table_->Refresh();
    // The copy is deleted only after every row was appended; a failure leaves it on disk.
    if (copied)
        TTable::DeleteTable(saved);
    return copied;
}

bool TQslList::Open(const QString& fileName, QString* error)
{
    table_->Close();
    table_->SetTableName(fileName);
    if (!TTable::TableExists(fileName))
        return CreateTable(fileName, error);
    TTableInfo info;
    try {
        info = TTable::Probe(fileName);
    } catch (const ETableError& e) {
        if (error)
            *error = e.Message();
        return false;
    }
    const auto band = std::find_if(info.FieldDefs.begin(), info.FieldDefs.end(),
                                   [](const TFieldDef& d) { return d.Name.compare("Band", Qt::CaseInsensitive) == 0; });
    // A file counts as the older layout when it has no Band field, when Band is a string shorter
    // than 10 characters, or when it has a field count other than the 25 of FieldDefs.
    const bool old = band == info.FieldDefs.end() || (band->DataType == ftString && band->Size < 10) ||
                     info.FieldCount() != int(FieldDefs().size());
    if (old)
        return UpgradeOldLayout(fileName, error);
    return Guarded(*table_, error, [&] { table_->Open(FieldDefs()); });
}

bool TQslList::Contains(const TQSLData& data)
{
    if (!table_->Active())
        return false;
    try {
        // Locate matches date, time and call and moves the cursor to the match, which Remove
        // relies on; a table error counts as not found.
        return table_->Locate(QStringLiteral("Date;Time;Call"),
                              QVariantList{data.Date.date(), data.Time.time(), data.Call});
    } catch (const ETableError&) {
        return false;
    }
}

QString TQslList::NextKey(const QString& prefix)
{
    // Tries counters from 0 upward, cutting the prefix so that prefix and counter fit the
    // 10-character field. "DL" gives DL0, DL1 and so on, and "ABCDEFGHIJ" at counter 12 gives
    // ABCDEFGH12. The search ignores case.
    for (int n = 0;; ++n) {
        const QString number = QString::number(n);
        const QString key = prefix.left(10 - number.size()) + number;
        if (!table_->Locate(QStringLiteral("Prefix"), key, loCaseInsensitive))
            return key;
    }
}

QString TQslList::BandText(std::int32_t band)
{
    // Three encodings are used: a number above 1000 is stored as that number, a negative number as
    // tenths (-35 gives 3.5), and the rest go through BandNumberToText.
    if (band > 1000)
        return QString::number(band);
    if (band < 0)
        return QString::number(-double(band) / 10.0, 'f', 1);
    return BandNumberToText(band);
}

QString TQslList::BandDisplay(const QString& stored)
{
    bool ok = false;
    const int number = stored.toInt(&ok);
    // Only 10000, 10001 to 10007 and 24000 are turned back into band text; any other text, numeric
    // or not, is shown as stored.
    if (ok && number >= 10000 && (number == 10000 || (number >= 10001 && number <= 10007) || number == 24000))
        return BandNumberToText(number);
    return stored;
}

bool TQslList::Add(const TQSLData& data, bool useNotesLine, QString* error)
{
    if (!table_->Active()) {
        if (error)
            *error = table_->TableName() + " is not open";
        return false;
    }
    // A QSO already listed is a success with nothing added, so adding the same QSO twice keeps one
    // row.
    if (Contains(data))
        return true;
    TTable& t = *table_;
    return Guarded(t, error, [&] {
        // The key is chosen before Append, because NextKey moves the cursor with its searches.
        const QString key = NextKey(data.Prefix);
        t.Append();
        t.FieldByName("Prefix").SetAsString(key);
        t.FieldByName("Date").SetAsDate(data.Date.date());
        t.FieldByName("Time").SetAsTime(data.Time.time());
        t.FieldByName("Call").SetAsString(data.Call);
        t.FieldByName("Band").SetAsString(BandText(data.Band));
        t.FieldByName("Mode").SetAsString(data.Mode);
        t.FieldByName("Sent").SetAsString(data.Sent);
        t.FieldByName("Rcvd").SetAsString(data.Rcvd);
        t.FieldByName("Qrcvd").SetAsBoolean(data.QRcvd);
        // The QSL column reads Tnx when the card was received and Pse otherwise.
        t.FieldByName("QSL").SetAsString(data.QRcvd ? QStringLiteral("Tnx") : QStringLiteral("Pse"));
        t.FieldByName("Blank").SetAsBoolean(false);
        t.FieldByName("AutoComment").SetAsString(data.AutoComment);
        // NotesLine1 stays unset unless the caller asks for it.
        if (useNotesLine)
            t.FieldByName("NotesLine1").SetAsString(data.NotesLine1);
        // Every row carries its own copy of the column captions.
        for (int i = 0; i < kHeaderFields.size(); ++i)
            t.FieldByName(kHeaderFields[i]).SetAsString(kHeaderTexts[i]);
        t.Post();
    });
}

bool TQslList::Remove(const TQSLData& data, QString* error)
{
    // Contains leaves the cursor on the matching row, which Delete then removes; an absent QSO, or
    // a closed table, counts as success.
    if (!Contains(data))
        return true;
    return Guarded(*table_, error, [&] { table_->Delete(); });
}

bool TQslList::DeleteCurrent(QString* error)
{
    // A closed or empty table has nothing to delete and counts as success.
    if (!table_->Active() || table_->IsEmpty())
        return true;
    return Guarded(*table_, error, [&] { table_->Delete(); });
}

bool TQslList::Clear(QString* error)
{
    return Guarded(*table_, error, [&] { table_->EmptyTable(); });
}

bool TQslList::PrepareForPrint(const QString& comment, QString* error)
{
    TTable& t = *table_;
    if (!t.Active())
        return true;
    return Guarded(t, error, [&] {
        // All deletes and edits happen in one transaction, committed only when the walk finishes.
        TTableTransaction walk(t);
        t.First();
        while (!t.Eof()) {
            // After a delete, the loop goes on without Next and relies on the cursor landing on
            // the following row; a blank row gets no comment.
            if (t.FieldByName("Blank").AsBoolean()) {
                t.Delete();
                continue;
            }
            t.Edit();
            t.FieldByName("Comment").SetAsString(comment);
            t.Post();
            t.Next();
        }
        walk.Commit();
        // The cursor is left on the first row for whoever reads the table next.
        t.First();
    });
}

bool TQslList::PadStartingLabel(int start, QString* error)
{
    TTable& t = *table_;
    // A start of 1 or less needs no padding.
    if (!t.Active() || start <= 1)
        return true;
    return Guarded(t, error, [&] {
        TTableTransaction walk(t);
        // Appends start - 1 blank rows with the prefixes $1, $2 and so on, so a start of 3 gives
        // two rows.
        for (int n = 1; n < start; ++n) {
            t.Append();
            t.FieldByName("Prefix").SetAsString("$" + QString::number(n));
            t.FieldByName("Blank").SetAsBoolean(true);
            t.Post();
        }
        walk.Commit();
        t.First();
    });
}

bool TQslList::SetAddress(int recNo, const std::array<QString, 4>& lines, QString* error)
{
    TTable& t = *table_;
    return Guarded(t, error, [&] {
        // recNo uses the same numbering as Rows, which reads records 1 to RecordCount.
        t.SetRecNo(recNo);
        t.Edit();
        for (int i = 0; i < 4; ++i)
            t.FieldByName("Addr" + QString::number(i + 1)).SetAsString(lines[size_t(i)]);
        t.Post();
    });
}

std::vector<TQslRow> TQslList::Rows()
{
    std::vector<TQslRow> rows;
    TTable& t = *table_;
    if (!t.Active())
        return rows;
    // Each record is read inside WithRecord(k), and fields are looked up by name, so the order of
    // the table's columns does not matter.
    rows.reserve(size_t(t.RecordCount()));
    auto s = [&](const char* name) { return t.FieldByName(QLatin1String(name)).AsString(); };
    for (int k = 1; k <= t.RecordCount(); ++k) {
        t.WithRecord(k, [&] {
            TQslRow r;
            r.Prefix = s("Prefix");
            r.Date = t.FieldByName("Date").AsDate();
            r.Time = t.FieldByName("Time").AsTime();
            r.Call = s("Call");
            r.Band = s("Band");
            r.Mode = s("Mode");
            r.Sent = s("Sent");
            r.Rcvd = s("Rcvd");
            r.QRcvd = t.FieldByName("Qrcvd").AsBoolean();
            r.Blank = t.FieldByName("Blank").AsBoolean();
            r.DateHeader = s("DateHeader");
            r.TimeHeader = s("TimeHeader");
            r.BandHeader = s("BandHeader");
            r.ModeHeader = s("ModeHeader");
            r.SentHeader = s("SentHeader");
            r.RcvdHeader = s("RcvdHeader");
            r.QslHeader = s("QSLHeader");
            r.Comment = s("Comment");
            r.AutoComment = s("AutoComment");
            r.Qsl = s("QSL");
            r.NotesLine1 = s("NotesLine1");
            for (int i = 0; i < 4; ++i)
                r.Addr[size_t(i)] = t.FieldByName("Addr" + QString::number(i + 1)).AsString();
            rows.push_back(std::move(r));
        });
    }
    return rows;
}

}  // namespace vexta
