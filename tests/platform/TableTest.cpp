/*
 * Tests TTable against a log-like layout kept in files resolved through the program directory.
 * Each test builds its own named file, usually through MakeLog, which sets the name, the field
 * definitions and an optional key, then calls CreateTable and Open before any Append or Post. The
 * tests cover values stored and read back after Close and Open, refused conversions, append order
 * against key order, cursor positions, whole-view walks, Locate and filter rules, event handlers,
 * post errors, the controls counter, copying and batch append, and files that are not tables of
 * this program. Several tests open a second TTable on the same file to change records beneath the
 * first one.
 */
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sqlite3.h>

using namespace vexta;

namespace {

// A small log-like layout with one field of every type.
std::vector<TFieldDef> LogFields()
{
    // Ten fields, one for each type. Later tests rely on this order and these sizes: Probe expects
    // ten fields, "Date", "Time" and "Call" first, and a Call size of 6. Call is 6 wide, so longer
    // texts are cut. Notes is a memo, and a 300-character text reads back whole despite its 50.
    return {
        {"Date", ftDate, 0},       {"Time", ftTime, 0},         {"Call", ftString, 6},
        {"Band", ftSmallint, 0},   {"QSent", ftBoolean, 0},     {"Freq", ftInteger, 0},
        {"Lat", ftFloat, 0},       {"Notes", ftMemo, 50},       {"Stamp", ftDateTime, 0},
        {"Country", ftString, 40},
    };
}

// Holds only five of the ten fields. Every other field of a record added through AddQso stays
// null, so QSent locates as null rather than false, and every record has empty Notes.
struct Qso {
    const char* date;
    const char* time;
    const char* call;
    int band;
    const char* country;
};

// Each call is one Append and one Post. Outside a TTableTransaction, each post is its own commit,
// and the cursor ends on the posted record. Date is parsed as ISO and time as HH:mm:ss.
void AddQso(TTable& t, const Qso& q)
{
    t.Append();
    t.FieldByName("Date").SetAsDate(QDate::fromString(q.date, Qt::ISODate));
    t.FieldByName("Time").SetAsTime(QTime::fromString(q.time, "HH:mm:ss"));
    t.FieldByName("Call").SetAsString(q.call);
    t.FieldByName("Band").SetAsInteger(q.band);
    t.FieldByName("Country").SetAsString(q.country);
    t.Post();
}

// Out of key order on purpose. K1ABC and G4AAA share date and time, so Call breaks the tie and
// G4AAA sorts first. dl2yy is lower case for the case tests, and two Germany records give Locate
// and filters more than one match.
const Qso kQsos[] = {
    {"2026-01-02", "10:00:00", "K1ABC", 20, "United States"},
    {"2026-01-01", "23:59:00", "DL1XX", 40, "Germany"},
    {"2026-01-02", "09:00:00", "JA1ZZ", 20, "Japan"},
    {"2026-01-03", "00:00:30", "dl2yy", 15, "Germany"},
    {"2026-01-02", "10:00:00", "G4AAA", 20, "England"},
};

// Moves the table's own cursor from First until Eof, so it reads the view as it stands (a filter
// applies) and leaves the cursor at the end.
QStringList Calls(TTable& t)
{
    QStringList calls;
    for (t.First(); !t.Eof(); t.Next())
        calls << t.FieldByName("Call").AsString();
    return calls;
}

// The index on Date;Time;Call refuses duplicates, as the key-violation tests show. The table comes
// back open with the five kQsos records posted.
TTable& MakeLog(TTable& t, const QString& name, bool keyed)
{
    t.SetTableName(name);
    t.SetFieldDefs(LogFields());
    if (keyed)
        t.SetIndexDefs({{"", "Date;Time;Call", true}});
    t.CreateTable();
    t.Open();
    for (const Qso& q : kQsos)
        AddQso(t, q);
    return t;
}

}  // namespace

TEST(Table, StoresEveryTypeExactlyAndCutsTexts)
{
    TTable t;
    t.SetTableName("Types.db");
    t.SetFieldDefs(LogFields());
    t.CreateTable();
    // CreateTable alone creates the file in the program directory, before any Open.
    EXPECT_TRUE(QFile::exists(ResolveInProgramDir("Types.db")));
    t.Open();
    // The last millisecond of a day in UTC, so any rounding or time-zone shift would show as a
    // different day or second.
    const QDateTime stamp(QDate(2026, 12, 15), QTime(23, 59, 59, 999), Qt::UTC);
    t.Append();
    t.FieldByName("Date").SetAsDate(QDate(2026, 2, 28));
    t.FieldByName("Time").SetAsTime(QTime(12, 34, 56));
    t.FieldByName("Call").SetAsString("VK9ABCDEF");  // 6 wide: cut
    // -32768 is the lowest value a smallint holds.
    t.FieldByName("Band").SetAsInteger(-32768);
    t.FieldByName("QSent").SetAsBoolean(true);
    t.FieldByName("Freq").SetAsInteger(-140255);
    // 0.1 has no exact binary form, so the exact equality at the read checks that the float is
    // stored bit for bit.
    t.FieldByName("Lat").SetAsFloat(0.1);
    t.FieldByName("Notes").SetAsString(QString(300, QChar('n')));
    t.FieldByName("Stamp").SetAsDateTime(stamp);
    t.Post();
    // Closed and reopened, so every read below comes from the file and not from the record buffer.
    t.Close();

    t.Open();
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("Date").AsDate(), QDate(2026, 2, 28));
    EXPECT_EQ(t.FieldByName("Time").AsTime(), QTime(12, 34, 56));
    EXPECT_EQ(t.FieldByName("Call").AsString(), "VK9ABC");
    EXPECT_EQ(t.FieldByName("Band").AsInteger(), -32768);
    EXPECT_TRUE(t.FieldByName("QSent").AsBoolean());
    EXPECT_EQ(t.FieldByName("Freq").AsInteger(), -140255);
    EXPECT_EQ(t.FieldByName("Lat").AsFloat(), 0.1);
    EXPECT_EQ(t.FieldByName("Notes").AsString().size(), 300);
    EXPECT_EQ(t.FieldByName("Stamp").AsDateTime(), stamp);
    // The day number of 1899-12-30 and its fraction, as the old engine counted.
    EXPECT_EQ(t.FieldByName("Date").AsFloat(), 46081.0);
    // 12:34:56 is 45296 seconds, about 0.5243 of a day's 86400.
    EXPECT_DOUBLE_EQ(t.FieldByName("Time").AsFloat(), (12 * 3600 + 34 * 60 + 56) / 86400.0);
    // Country was never set: it reads as an empty text but stays null, so null is kept apart from
    // empty.
    EXPECT_EQ(t.FieldByName("Country").AsString(), "");
    EXPECT_TRUE(t.FieldByName("Country").IsNull());

    // Equality of stored dates and times holds in filters and searches.
    EXPECT_TRUE(t.Locate("Date;Time", {QDate(2026, 2, 28), QTime(12, 34, 56)}));
    // The filter's text literal with milliseconds must match the stored stamp exactly.
    t.SetFilter("Stamp = '2026-12-15 23:59:59.999'");
    t.SetFiltered(true);
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST(Table, EveryPostWritesItsOwnValuesWhateverTheRecordBeforeHeld)
{
    // The writing statements keep their values bound from one post to the next: a value that repeats,
    // changes, becomes empty or comes back must still be written as this record has it.
    struct Row {
        const char* call;  // nullptr: empty
        int band;          // 0: empty
        double lat;        // 0: empty
        const char* notes;
    };
    // The rows repeat a record, clear every field, bring values back, change them, and use a
    // 6-character call that is not cut. They also use non-ASCII text, a trailing space in Notes,
    // and finally an empty Notes text.
    const Row rows[] = {
        {"K1ABC", 20, 0.5, "first"},  {"K1ABC", 20, 0.5, "first"},   {nullptr, 0, 0, nullptr},
        {"K1ABC", 20, 0.5, "first"},  {"DL1XYZ", 40, -0.25, "zweite Zeile"}, {"DL1XY", 40, -0.25, nullptr},
        {"Jürgen", 15, 1e-300, "Jürgen"}, {"JURGEN", 15, 1e-300, "Jürgen "}, {nullptr, 15, 0, ""},
    };
    // A null pointer or a zero clears the field, so it reads back null; any other value is set.
    auto set = [](TTable& t, const Row& r) {
        auto text = [&](const char* name, const char* value) {
            if (value)
                t.FieldByName(name).SetAsString(QString::fromUtf8(value));
            else
                t.FieldByName(name).Clear();
        };
        text("Call", r.call);
        text("Notes", r.notes);
        if (r.band)
            t.FieldByName("Band").SetAsInteger(r.band);
        else
            t.FieldByName("Band").Clear();
        if (r.lat != 0)
            t.FieldByName("Lat").SetAsFloat(r.lat);
        else
            t.FieldByName("Lat").Clear();
    };
    auto expectRow = [](TTable& t, const Row& r) {
        // Mirrors the 6-wide Call cut in characters: "Jürgen" is 6 characters and stays whole,
        // though its UTF-8 form is 7 bytes.
        const QString call = r.call ? QString::fromUtf8(r.call).left(6) : QString();
        EXPECT_EQ(t.FieldByName("Call").IsNull(), !r.call);
        EXPECT_EQ(t.FieldByName("Call").AsString(), call);
        // An empty Notes text reads back as null, like a cleared one.
        EXPECT_EQ(t.FieldByName("Notes").IsNull(), !r.notes || !*r.notes);
        EXPECT_EQ(t.FieldByName("Notes").AsString(), QString::fromUtf8(r.notes ? r.notes : ""));
        EXPECT_EQ(t.FieldByName("Band").IsNull(), r.band == 0);
        // A null Band reads as integer 0, which is why 0 marks an empty band in the rows.
        EXPECT_EQ(t.FieldByName("Band").AsInteger(), r.band);
        EXPECT_EQ(t.FieldByName("Lat").IsNull(), r.lat == 0);
        EXPECT_EQ(t.FieldByName("Lat").AsFloat(), r.lat);
    };
    constexpr int kRows = int(std::size(rows));

    TTable t;
    t.SetTableName("Rebind.db");
    t.SetFieldDefs(LogFields());
    t.CreateTable();
    t.Open();
    {
        TTableTransaction walk(t);  // appended within a walk, and then each committed on its own
        for (const Row& r : rows) {
            t.Append();
            set(t, r);
            t.Post();
        }
        walk.Commit();
    }
    // The same rows again, each post now committed on its own, outside a transaction.
    for (const Row& r : rows) {
        t.Append();
        set(t, r);
        t.Post();
    }
    t.Close();
    t.Open();
    ASSERT_EQ(t.RecordCount(), 2 * kRows);
    // Record i holds rows[i % kRows]. With 9 rows, record 10 (i = 9) holds rows[0] again.
    for (int i = 0; i < 2 * kRows; ++i) {
        SCOPED_TRACE(i);
        t.SetRecNo(i + 1);
        expectRow(t, rows[i % kRows]);
    }
    // Edited in the other order, so that each record takes the values of another.
    for (int i = 0; i < 2 * kRows; ++i) {
        // Record i takes rows[kRows - 1 - i % kRows]: records 1 and 10 both get rows[8], so every
        // field changes toward another record's value, including to and from null.
        t.EditAt(i + 1);
        set(t, rows[kRows - 1 - i % kRows]);
        t.Post();
    }
    t.Close();

    t.Open();
    ASSERT_EQ(t.RecordCount(), 2 * kRows);
    for (int i = 0; i < 2 * kRows; ++i) {
        SCOPED_TRACE(i);
        t.SetRecNo(i + 1);
        expectRow(t, rows[kRows - 1 - i % kRows]);
    }
}

TEST(Table, ConversionErrorsAreRefusedAndKeepTheValue)
{
    TTable t;
    t.SetTableName("Conv.db");
    t.SetFieldDefs(LogFields());
    t.CreateTable();
    t.Open();
    t.Append();
    // Band holds a value first, so the checks below see that a refused write keeps a real value
    // and not just a null.
    t.FieldByName("Band").SetAsInteger(20);
    struct Case {
        const char* field;
        const char* text;
    } bad[] = {{"Band", "abc"}, {"Band", "40000"}, {"Freq", "14025.5"}, {"Date", "31/31/2026"},
               {"Time", "25:00"}, {"QSent", "maybe"}, {"Lat", "1,5"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        TField& f = t.FieldByName(c.field);
        // A refused write must leave the field's value unchanged, not cleared or half set.
        const QVariant before = f.Value();
        EXPECT_THROW(f.SetAsString(c.text), ETableError);
        EXPECT_EQ(f.Value(), before);
    }
    // 32768 is one past the smallint maximum, refused through SetAsInteger as well as through
    // text.
    EXPECT_THROW(t.FieldByName("Band").SetAsInteger(32768), ETableError);
    t.FieldByName("Date").SetAsString("12/15/2026");  // the short date format
    EXPECT_EQ(t.FieldByName("Date").AsDate(), QDate(2026, 12, 15));
    t.FieldByName("Lat").SetAsString("-71.25");
    EXPECT_EQ(t.FieldByName("Lat").AsFloat(), -71.25);
    t.Post();
    EXPECT_THROW(t.FieldByName("Band").SetAsInteger(1), ETableError);  // browse state
}

TEST(Table, UnkeyedKeepsAppendOrderAndKeyedKeepsKeyOrder)
{
    TTable plain;
    MakeLog(plain, "Plain.db", false);
    // Without a key, records read back in the order they were appended, the order of kQsos.
    EXPECT_EQ(Calls(plain), QStringList({"K1ABC", "DL1XX", "JA1ZZ", "dl2yy", "G4AAA"}));

    TTable keyed;
    MakeLog(keyed, "Keyed.db", true);
    EXPECT_EQ(Calls(keyed), QStringList({"DL1XX", "JA1ZZ", "G4AAA", "K1ABC", "dl2yy"}));
    // After a post the cursor stands on the posted record at its key position.
    AddQso(keyed, {"2026-01-02", "09:30:00", "W1AW", 20, "United States"});
    // W1AW at 2026-01-02 09:30 sorts after DL1XX and JA1ZZ (09:00) and before G4AAA (10:00), so it
    // is at position 3.
    EXPECT_EQ(keyed.RecNo(), 3);
    EXPECT_EQ(keyed.FieldByName("Call").AsString(), "W1AW");

    // A duplicate key is refused with its reason, the insert stays pending and can be cancelled.
    keyed.Append();
    keyed.FieldByName("Date").SetAsDate(QDate(2026, 1, 2));
    keyed.FieldByName("Time").SetAsTime(QTime(10, 0));
    keyed.FieldByName("Call").SetAsString("K1ABC");
    try {
        keyed.Post();
        FAIL() << "duplicate key posted";
    } catch (const EKeyViolation& e) {
        EXPECT_TRUE(e.Message().contains("Key violation")) << e.Message().toStdString();
    }
    // The record stays in insert state after the refusal, so the caller can change it and post
    // again, or cancel.
    EXPECT_EQ(keyed.State(), dsInsert);
    keyed.Cancel();
    // Five records plus W1AW.
    EXPECT_EQ(keyed.RecordCount(), 6);
    // Blank key fields make one key too.
    keyed.Append();
    // Only Call is set, so Date and Time stay null. The second NODATE is refused, so null key
    // fields compare equal within the key.
    keyed.FieldByName("Call").SetAsString("NODATE");
    keyed.Post();
    keyed.Append();
    keyed.FieldByName("Call").SetAsString("NODATE");
    EXPECT_THROW(keyed.Post(), EKeyViolation);
    keyed.Cancel();
    keyed.First();
    EXPECT_EQ(keyed.FieldByName("Call").AsString(), "NODATE");  // blanks sort first
    // Takes NODATE out again, back to six records.
    keyed.Delete();

    // Editing a key field moves the record to its new place.
    ASSERT_TRUE(keyed.Locate("Call", "DL1XX"));
    keyed.Edit();
    // 2026-02-01 is later than every other date, so DL1XX moves to the last of six positions.
    keyed.FieldByName("Date").SetAsDate(QDate(2026, 2, 1));
    keyed.Post();
    EXPECT_EQ(keyed.RecNo(), 6);
    // A key field set to the value it has, or another field changed, leaves the record where it stands.
    ASSERT_TRUE(keyed.Locate("Call", "G4AAA"));
    // With DL1XX gone from the front, the order is JA1ZZ, W1AW, G4AAA, so G4AAA stands at 3.
    keyed.Edit();
    keyed.FieldByName("Call").SetAsString("G4AAA");
    keyed.FieldByName("Country").SetAsString("Scotland");
    keyed.Post();
    EXPECT_EQ(keyed.RecNo(), 3);
    EXPECT_EQ(Calls(keyed), QStringList({"JA1ZZ", "W1AW", "G4AAA", "K1ABC", "dl2yy", "DL1XX"}));
    // A key edited back and forth within one edit counts as kept; one edited away moves, and back.
    ASSERT_TRUE(keyed.Locate("Call", "G4AAA"));
    keyed.Edit();
    keyed.FieldByName("Date").SetAsDate(QDate(2026, 1, 1));
    keyed.FieldByName("Date").SetAsDate(QDate(2026, 1, 2));
    keyed.Post();
    EXPECT_EQ(keyed.RecNo(), 3);
    keyed.Edit();
    // 2026-01-01 is now the earliest date in the key, so G4AAA moves to position 1. Setting
    // 2026-01-02 again moves it back to 3.
    keyed.FieldByName("Date").SetAsDate(QDate(2026, 1, 1));
    keyed.Post();
    EXPECT_EQ(keyed.RecNo(), 1);
    EXPECT_EQ(keyed.FieldByName("Call").AsString(), "G4AAA");
    keyed.Edit();
    keyed.FieldByName("Date").SetAsDate(QDate(2026, 1, 2));
    keyed.Post();
    EXPECT_EQ(keyed.RecNo(), 3);
    EXPECT_EQ(keyed.FieldByName("Country").AsString(), "Scotland");
    // Reopened, so the key order is read from the file and not only from the open view.
    keyed.Close();
    keyed.Open();
    EXPECT_EQ(Calls(keyed), QStringList({"JA1ZZ", "W1AW", "G4AAA", "K1ABC", "dl2yy", "DL1XX"}));
}

TEST(Table, CursorMovesAndRecNoIsAPosition)
{
    TTable t;
    MakeLog(t, "Cursor.db", false);
    t.First();
    // Right after First the cursor is at the beginning, with Eof false because there are records.
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.RecNo(), 1);
    // Prior on the first record does not move; it only sets Bof.
    t.Prior();
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 1);
    // MoveBy returns the steps actually taken: from 1 by 3 reaches 4, dl2yy.
    EXPECT_EQ(t.MoveBy(3), 3);
    EXPECT_EQ(t.FieldByName("Call").AsString(), "dl2yy");
    // From 4 only one step remains, so MoveBy(10) returns 1, sets Eof and stays on record 5.
    EXPECT_EQ(t.MoveBy(10), 1);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 5);
    t.SetRecNo(2);
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.FieldByName("Call").AsString(), "DL1XX");
    // A position past the end lands on the last record.
    t.SetRecNo(99);
    EXPECT_EQ(t.RecNo(), 5);

    // EditAt is SetRecNo and Edit: the record as the file has it now, the cursor on it, one scroll.
    {
        // A second table object changes record 3 in the file, so t's view of that record is now
        // stale.
        TTable other;
        other.SetTableName(t.TableName());
        other.Open();
        other.SetRecNo(3);
        other.Edit();
        other.FieldByName("Call").SetAsString("JA1NEW");
        other.Post();
    }
    t.SetRecNo(1);
    int scrolls = 0;
    // Connected after SetRecNo(1), so only the scroll made by EditAt is counted.
    QObject::connect(&t, &TTable::Scrolled, [&] { ++scrolls; });
    t.EditAt(3);
    EXPECT_EQ(t.State(), dsEdit);
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(scrolls, 1);
    // EditAt reads the record from the file, so the other object's change shows.
    EXPECT_EQ(t.FieldByName("Call").AsString(), "JA1NEW");
    t.FieldByName("Country").SetAsString("Ogasawara");
    t.Post();
    // EditAt past the end lands on the last record, like SetRecNo; the edit is then cancelled.
    t.EditAt(99);
    EXPECT_EQ(t.RecNo(), 5);
    t.Cancel();
    t.SetRecNo(3);
    EXPECT_EQ(t.FieldByName("Country").AsString(), "Ogasawara");
    t.Edit();
    // Puts JA1ZZ back, so later positions and calls match kQsos again.
    t.FieldByName("Call").SetAsString("JA1ZZ");
    t.Post();
    t.Last();
    EXPECT_TRUE(t.Eof());
    t.Next();
    EXPECT_TRUE(t.Eof());

    // Deleting keeps positions dense: record numbers stay 1..count.
    t.SetRecNo(2);
    // Deleting position 2 (DL1XX) moves JA1ZZ into position 2, and the cursor stays at 2.
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 4);
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(t.FieldByName("Call").AsString(), "JA1ZZ");
    t.Last();
    // Deleting the last record (G4AAA) puts the cursor on the new last record, dl2yy at 3. K1ABC,
    // JA1ZZ and dl2yy remain.
    t.Delete();
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.FieldByName("Call").AsString(), "dl2yy");
    EXPECT_EQ(t.TotalRecordCount(), 3);

    // A record deleted through another table object cannot be written back as if it were there.
    TTable other;
    other.SetTableName(t.TableName());
    other.Open();
    // The record this object deletes is the one t edits at First below, so t's post targets a
    // record no longer in the file.
    other.Delete();
    t.First();
    t.Edit();
    t.FieldByName("Call").SetAsString("GHOST");
    EXPECT_THROW(t.Post(), ETableError);
    t.Cancel();
    // Refresh rereads the view from the file, so the deleted record is gone from the count.
    t.Refresh();
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST(Table, OneWalkReadsEveryRecordOfTheViewAsTheCursorDoes)
{
    TTable t;
    MakeLog(t, "Walk.db", true);
    // Repeated and then changing texts, a blank after a text, and a record the filter leaves out.
    AddQso(t, {"2026-01-03", "00:01:00", "DL3ZZ", 20, "Germany"});
    AddQso(t, {"2026-01-03", "00:02:00", "DL4ZZ", 20, ""});
    AddQso(t, {"2026-01-03", "00:03:00", "DL5ZZ", 20, "Germany"});
    t.SetFilter("Band = 20 OR Band = 15");
    t.SetFiltered(true);
    t.SetRecNo(2);
    // The row id of the standing record, to check after the walk that the cursor did not move.
    const std::int64_t standing = t.CurrentRowId();
    int scrolls = 0;
    QObject::connect(&t, &TTable::Scrolled, [&] { ++scrolls; });

    std::vector<QVariantList> walked;
    // The callback receives the record number, and the fields read the walked record while it
    // runs.
    t.ForEachRecord([&](int recNo) {
        QVariantList values{recNo, QVariant::fromValue(t.RowIdAt(recNo))};
        for (int f = 0; f < t.FieldCount(); ++f)
            values << t.Fields(f).Value();
        // Writes through the fields are refused during the walk.
        EXPECT_THROW(t.FieldByName("Call").SetAsString("X"), ETableError) << "the walk only reads";
        walked.push_back(values);
        return true;
    });
    ASSERT_EQ(int(walked.size()), t.RecordCount());
    for (int recNo = 1; recNo <= t.RecordCount(); ++recNo) {
        QVariantList expected{recNo, QVariant::fromValue(t.RowIdAt(recNo))};
        // WithRecord loads one record number at a time, so each walked row is checked against a
        // separate read of the same record.
        t.WithRecord(recNo, [&] {
            for (int f = 0; f < t.FieldCount(); ++f)
                expected << t.Fields(f).Value();
        });
        EXPECT_EQ(walked[size_t(recNo - 1)], expected) << "record " << recNo;
    }
    EXPECT_EQ(t.CurrentRowId(), standing) << "the cursor stays where it was";
    EXPECT_EQ(scrolls, 0);

    int seen = 0;
    // The callback returns true once and false on its second call, so exactly two records are
    // seen.
    t.ForEachRecord([&](int) { return ++seen < 2; });
    EXPECT_EQ(seen, 2) << "false ends the walk";

    // A walk of some fields reads those as the whole walk does and leaves every other field empty.
    const int call = t.FieldByName("Call").Index();
    const int country = t.FieldByName("Country").Index();
    std::vector<QVariantList> some;
    // The order of the field list does not matter; only those two fields are read.
    t.ForEachRecord({"Country", "Call"}, [&](int recNo) {
        QVariantList values{recNo};
        for (int f = 0; f < t.FieldCount(); ++f)
            values << t.Fields(f).Value();
        some.push_back(values);
        return true;
    });
    ASSERT_EQ(some.size(), walked.size());
    for (size_t r = 0; r < walked.size(); ++r)
        for (int f = 0; f < t.FieldCount(); ++f) {
            // In some, the values start at index 1 after the record number; in walked they start
            // at index 2, after the record number and the row id.
            const QVariant& value = some[r][f + 1];
            if (f == call || f == country)
                EXPECT_EQ(value, walked[r][f + 2]) << "record " << r + 1 << ", field " << f;
            else
                EXPECT_TRUE(value.isNull()) << "record " << r + 1 << ", field " << f;
        }
    // An unknown name in the field list throws before any record is walked.
    EXPECT_THROW(t.ForEachRecord({"Call", "NoSuchField"}, [](int) { return true; }), ETableError);

    // A record of the view deleted through another table object is an error, not a short walk.
    TTable other;
    other.SetTableName(t.TableName());
    other.Open();
    other.Last();
    // The other object deletes the last record in the file, which t's view still lists.
    other.Delete();
    EXPECT_THROW(t.ForEachRecord([](int) { return true; }), ETableError);
}

TEST(Table, AWalkOfValuesReadsWhatTheFieldsRead)
{
    TTable t;
    MakeLog(t, "Values.db", false);
    t.Append();
    t.FieldByName("QSent").SetAsBoolean(true);
    t.FieldByName("Freq").SetAsInteger(-14025);
    t.FieldByName("Lat").SetAsFloat(51.5);
    t.FieldByName("Notes").SetAsString("Über");
    t.FieldByName("Stamp").SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    t.Post();
    // Record 7 has every field null, so the walk's text, integer and Boolean reads of nulls are
    // compared too.
    t.Append();  // every field null
    t.Post();
    t.Close();
    // Values the table layer never writes, but another program may: texts in number columns, a
    // fraction in an integer column, a blob, an empty text, digits and words in text columns.
    const char* odd[] = {
        "UPDATE data SET Band = 'abc', Freq = 2.5, QSent = 'yes', Call = X'00FF', Notes = '', Date = 'x' WHERE id = 1",
        "UPDATE data SET Call = '42', Country = 'forty', Time = 1.75, Lat = 7 WHERE id = 2",
        "UPDATE data SET Band = 0, QSent = 0, Call = ' 7 ' WHERE id = 3",
    };
    // The file is changed through SQLite directly while the table is closed. The table's rows are
    // in "data", and the statements pick records by their id column.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ResolveInProgramDir("Values.db")).constData(), &db), SQLITE_OK);
    for (const char* sql : odd)
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
    t.Open();
    // The cursor stands on record 2, so the checks below show that ForEachRecordValues neither
    // moves it nor changes what its fields read.
    t.SetRecNo(2);
    const QString standing = t.FieldByName("Call").AsString();
    int scrolls = 0;
    QObject::connect(&t, &TTable::Scrolled, [&] { ++scrolls; });

    // Each read as text, integer and Boolean; a read the field refuses is "refused" both ways.
    const QStringList names = t.FieldNames();
    // Turns an ETableError into the text "refused", so a read refused on one path must also be
    // refused on the other to compare equal.
    auto refusedOr = [](const auto& read) -> QString {
        try {
            return read();
        } catch (const ETableError&) {
            return QStringLiteral("refused");
        }
    };
    std::vector<QStringList> expected;
    // The expected rows come from the field objects during a ForEachRecord walk: three texts per
    // field, as text, integer and Boolean.
    t.ForEachRecord([&](int) {
        QStringList row;
        for (const QString& name : names) {
            const TField& f = t.FieldByName(name);
            row << f.AsString() << refusedOr([&] { return QString::number(f.AsInteger()); })
                << refusedOr([&] { return QString(f.AsBoolean() ? "true" : "false"); });
        }
        expected.push_back(row);
        return true;
    });
    std::vector<QStringList> walked;
    // Values are read by column index in the order of names; Text gives UTF-8 bytes as a
    // string_view, turned into a QString here.
    t.ForEachRecordValues(names, [&](const TTable::TRecordValues& values) {
        QStringList row;
        for (int c = 0; c < int(names.size()); ++c) {
            const std::string_view text = values.Text(c);
            row << QString::fromUtf8(text.data(), qsizetype(text.size()))
                << refusedOr([&] { return QString::number(values.Integer(c)); })
                << refusedOr([&] { return QString(values.Boolean(c) ? "true" : "false"); });
        }
        EXPECT_EQ(t.FieldByName("Call").AsString(), standing) << "the fields go on reading the current record";
        walked.push_back(row);
        return true;
    });
    ASSERT_EQ(walked.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r)
        for (qsizetype c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(walked[r][c], expected[r][c]) << "record " << r + 1 << ", " << names[c / 3].toStdString()
                                                    << (c % 3 == 0 ? " text" : c % 3 == 1 ? " integer" : " Boolean");
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(scrolls, 0);

    // False ends the walk; a filtered view is walked as it stands.
    int seen = 0;
    // The callback returns false on its second call, so the walk ends after two records.
    t.ForEachRecordValues({"Call"}, [&](const TTable::TRecordValues&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
    t.SetFilter("Band >= 15");
    t.SetFiltered(true);
    QStringList calls;
    t.ForEachRecordValues({"Call"}, [&](const TTable::TRecordValues& values) {
        calls << QString::fromUtf8(values.Text(0).data(), qsizetype(values.Text(0).size()));
        return true;
    });
    // The filtered view read through the values walk matches the cursor's own walk of the same
    // view.
    EXPECT_EQ(calls, (QStringList{"", "42", "dl2yy", "G4AAA"}));
    EXPECT_EQ(calls, Calls(t));
    EXPECT_THROW(t.ForEachRecordValues({"Call", "NoSuchField"}, [](const TTable::TRecordValues&) { return true; }),
                 ETableError);
}

TEST(Table, LocateOptions)
{
    TTable t;
    MakeLog(t, "Locate.db", false);
    t.SetRecNo(3);
    struct Case {
        const char* fields;
        QVariantList values;
        int options;
        // Each case starts from record 5. A match moves the cursor to recNo, and a miss leaves it
        // at 5.
        int recNo;  // 0: not found
    } cases[] = {
        {"Call", {"DL2YY"}, 0, 0},
        {"Call", {"DL2YY"}, loCaseInsensitive, 4},
        {"Call", {"dl"}, loPartialKey, 4},
        {"Call", {"DL"}, loPartialKey, 2},
        {"Call", {"DL"}, loPartialKey | loCaseInsensitive, 2},
        {"country", {"germany"}, loCaseInsensitive, 2},
        {"Country;Band", {"Germany", 15}, 0, 4},
        {"Band", {"20"}, 0, 1},
        {"Band", {"twenty"}, 0, 0},
        {"Date", {QDate(2026, 1, 3)}, 0, 4},
        {"Date;Time", {"2026-01-02", "09:00:00"}, 0, 3},
        {"QSent", {false}, 0, 0},  // never set: null, not false
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The search starts from the first record, not from the cursor: "DL" with a partial key
        // finds DL1XX at 2, although the cursor stands at 5.
        t.SetRecNo(5);
        EXPECT_EQ(t.Locate(c.fields, c.values, c.options), c.recNo != 0);
        EXPECT_EQ(t.RecNo(), c.recNo ? c.recNo : 5);
    }
    // An unknown field throws; a value that cannot match, such as "twenty" for Band, is just not
    // found.
    EXPECT_THROW(t.Locate("NoSuchField", QVariant("x")), ETableError);
}

TEST(Table, FilterExpressions)
{
    TTable t;
    MakeLog(t, "Filter.db", false);
    t.SetRecNo(1);
    // Record 1 gets QSent true and a Country with apostrophes, so the Boolean and quoted-literal
    // cases each have one match.
    t.Edit();
    t.FieldByName("QSent").SetAsBoolean(true);
    t.FieldByName("Country").SetAsString("O'Brien's Isle");
    t.Post();
    struct Case {
        const char* filter;
        QStringList calls;
    } cases[] = {
        {"Call = 'DL2YY'", {"dl2yy"}},
        {"Call = 'dl*'", {"DL1XX", "dl2yy"}},
        {"Call = 'D*' AND Band = '40'", {"DL1XX"}},
        {"Band = '20' OR Band = 15", {"K1ABC", "JA1ZZ", "dl2yy", "G4AAA"}},
        {"(Band = 20) AND NOT (Call = 'JA1ZZ')", {"K1ABC", "G4AAA"}},
        {"Band = 'abc'", {}},
        {"Band >= 20", {"K1ABC", "DL1XX", "JA1ZZ", "G4AAA"}},
        {"Country = 'O''Brien''s Isle'", {"K1ABC"}},
        {"QSent = true", {"K1ABC"}},
        {"QSent = 'false'", {"DL1XX", "JA1ZZ", "dl2yy", "G4AAA"}},
        {"(Date >= '01/02/2026') AND (Date <= '2026-01-02')", {"K1ABC", "JA1ZZ", "G4AAA"}},
        {"Date = '1/3/2026'", {"dl2yy"}},
        {"(Date >= '01/03/2026') AND (Date <= '01/01/2026')", {}},
        {"Time < '09:30'", {"JA1ZZ", "dl2yy"}},
        {"Notes = ''", {"K1ABC", "DL1XX", "JA1ZZ", "dl2yy", "G4AAA"}},
        {"Call = 'X'' OR ''1''=''1'", {}},
        {"", {"K1ABC", "DL1XX", "JA1ZZ", "dl2yy", "G4AAA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        t.SetFilter(c.filter);
        t.SetFiltered(true);
        EXPECT_EQ(Calls(t), c.calls);
        EXPECT_EQ(t.RecordCount(), c.calls.size());
        // TotalRecordCount counts every record, whatever the filter.
        EXPECT_EQ(t.TotalRecordCount(), 5);
        // The filter is switched off after each case, so each case starts from the whole table.
        t.SetFiltered(false);
    }
    // A filter set while closed is checked against the file when it opens.
    t.Close();
    t.SetFilter("Nope = 'x'");
    t.SetFiltered(true);
    // A filter naming an unknown field is refused when the table opens, and the table stays
    // closed.
    EXPECT_THROW(t.Open(), ETableError);
    EXPECT_FALSE(t.Active());
    t.SetFilter("Band = 40");
    t.Open();
    EXPECT_EQ(Calls(t), QStringList({"DL1XX"}));
    t.SetFiltered(false);
    // Each bad filter is refused by SetFiltered, the filter stays off, and the view keeps all five
    // records.
    for (const char* bad : {"Nope = 'x'", "Call = 'x", "Call 'x'", "Call = 'x' AND", "Date = 'soon'",
                            "Call = 'x'; DROP TABLE data", "(Call = 'x'"}) {
        SCOPED_TRACE(bad);
        t.SetFilter(bad);
        EXPECT_THROW(t.SetFiltered(true), ETableError);
        EXPECT_FALSE(t.Filtered());
        EXPECT_EQ(t.RecordCount(), 5);
    }
}

TEST(Table, FilterFollowsPostsAndRecordCallback)
{
    TTable t;
    MakeLog(t, "Callback.db", false);
    QString part = "L";
    // The callback matches with case, so "L" finds DL1XX but not dl2yy.
    t.SetOnFilterRecord([&](TTable& table) { return table.FieldByName("Call").AsString().contains(part); });
    t.SetFiltered(true);
    EXPECT_EQ(Calls(t), QStringList({"DL1XX"}));  // case matters for the callback
    // Text filter and callback apply together: DL1XX has band 40, not 15, so nothing is left.
    t.SetFilter("Band = 15");  // both apply
    EXPECT_EQ(t.RecordCount(), 0);
    t.SetFilter("");
    t.SetOnFilterRecord(nullptr);
    t.SetFilter("Band = 20");
    EXPECT_EQ(t.RecordCount(), 3);
    // A posted record that leaves the filter disappears; one that matches appears.
    t.First();
    t.Edit();
    // K1ABC now has band 40, outside "Band = 20", so it leaves the view on Post.
    t.FieldByName("Band").SetAsInteger(40);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 2);
    AddQso(t, {"2026-01-05", "01:00:00", "VK2AA", 20, "Australia"});
    EXPECT_EQ(t.RecordCount(), 3);
    // The appended VK2AA matches the filter, and the cursor stands on it at the end of the view,
    // position 3.
    EXPECT_EQ(t.FieldByName("Call").AsString(), "VK2AA");
    EXPECT_EQ(t.RecNo(), 3);
    AddQso(t, {"2026-01-05", "02:00:00", "ZL1AA", 80, "New Zealand"});
    // ZL1AA (band 80) is stored but stays out of the view: 3 in view, 7 in the file.
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.TotalRecordCount(), 7);
}

TEST(Table, StatesEventsAndHandlers)
{
    TTable t;
    t.SetTableName("Events.db");
    t.SetFieldDefs(LogFields());
    // Persistent fields: handlers attached before the table is opened survive Close and Open.
    t.FieldByName("Band").SetOnGetText([](TField& f, QString& text, bool) {
        if (!f.IsNull())
            text = f.AsInteger() == 10001 ? "SAT" : QString::number(f.AsInteger());
    });
    // Only "SAT" sets a value. Any other text leaves the field as it is, so "XYZ" below keeps
    // 10001.
    t.FieldByName("Band").SetOnSetText([](TField& f, const QString& text) {
        if (text == "SAT")
            f.SetAsInteger(10001);
    });
    // "hhmm" shapes DisplayText only: 07:05 shows as "0705", while Text stays "07:05:00".
    t.FieldByName("Time").SetDisplayFormat("hhmm");
    t.CreateTable();
    t.Open();
    t.Close();
    t.Open();
    int posts = 0, scrolls = 0;
    // Set after the reopen, so only later posts and scrolls are counted.
    t.SetAfterPost([&](TTable&) { ++posts; });
    t.SetAfterScroll([&](TTable&) { ++scrolls; });
    EXPECT_EQ(t.State(), dsBrowse);
    t.Append();
    EXPECT_EQ(t.State(), dsInsert);
    t.FieldByName("Band").SetText("SAT");
    t.FieldByName("Time").SetAsTime(QTime(7, 5));
    EXPECT_EQ(t.FieldByName("Band").DisplayText(), "SAT");
    t.FieldByName("Band").SetText("XYZ");  // the handler leaves the value
    EXPECT_EQ(t.FieldByName("Band").AsInteger(), 10001);
    t.Post();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(t.FieldByName("Time").DisplayText(), "0705");
    EXPECT_EQ(t.FieldByName("Time").Text(), "07:05:00");
    t.Edit();
    t.FieldByName("Band").SetAsInteger(20);
    // Cancel drops the edit and restores the stored 10001.
    t.Cancel();
    EXPECT_EQ(t.FieldByName("Band").AsInteger(), 10001);
    AddQso(t, {"2026-01-01", "00:00:00", "N1N", 20, "x"});
    t.First();
    t.Next();
    t.Next();  // at the end: no move
    EXPECT_EQ(scrolls, 2);
    // Without the OnGetText handler, DisplayText is the plain number again.
    t.FieldByName("Band").SetOnGetText(nullptr);
    t.First();
    EXPECT_EQ(t.FieldByName("Band").DisplayText(), "10001");
}

TEST(Table, PostErrorHandlerDecidesAndTheReasonIsNeverLost)
{
    TTable t;
    MakeLog(t, "PostError.db", true);
    struct Case {
        TDataAction action;
        bool throwsAbort;
        bool posted;
    } cases[] = {{daFail, false, false}, {daAbort, true, false}, {daRetry, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.action));
        int calls = 0;
        t.SetOnPostError([&](TTable& table, const ETableError& e, TDataAction& action) {
            ++calls;
            EXPECT_TRUE(e.Message().contains("Key violation"));
            action = c.action;
            // On retry the call becomes NEW1, which is no longer a duplicate, so the handler is
            // called only once.
            if (c.action == daRetry)
                table.FieldByName("Call").SetAsString(QStringLiteral("NEW%1").arg(calls));
        });
        t.Append();
        t.FieldByName("Date").SetAsDate(QDate(2026, 1, 2));
        t.FieldByName("Time").SetAsTime(QTime(10, 0));
        t.FieldByName("Call").SetAsString("K1ABC");
        QString why;
        try {
            t.Post();
        } catch (const EAbort& e) {
            EXPECT_TRUE(c.throwsAbort);
            why = e.Message();
        } catch (const ETableError& e) {
            EXPECT_FALSE(c.throwsAbort);
            why = e.Message();
        }
        EXPECT_EQ(calls, 1);
        // The reason is kept on failure and empty on success, and LastError holds the same text
        // either way.
        EXPECT_EQ(why.isEmpty(), c.posted);
        EXPECT_EQ(t.LastError(), why);
        EXPECT_EQ(t.State(), c.posted ? dsBrowse : dsInsert);
        t.Cancel();
    }
    // Five records plus NEW1; the failed attempts were cancelled.
    EXPECT_EQ(t.RecordCount(), 6);
    EXPECT_TRUE(t.Locate("Call", "NEW1"));
}

TEST(Table, ControlsCounterNests)
{
    TTable t;
    MakeLog(t, "Controls.db", false);
    int changes = 0, scrolls = 0;
    QObject::connect(&t, &TTable::DataSetChanged, [&] { ++changes; });
    QObject::connect(&t, &TTable::Scrolled, [&] { ++scrolls; });
    // Disables nest: two calls need two EnableControls before events flow again.
    t.DisableControls();
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
    }
    t.Refresh();
    // Moves and Refresh while disabled send neither Scrolled nor DataSetChanged.
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(changes, 0);
    t.EnableControls();
    EXPECT_TRUE(t.ControlsDisabled());
    EXPECT_EQ(changes, 0);
    t.EnableControls();
    EXPECT_FALSE(t.ControlsDisabled());
    // The last EnableControls sends one DataSetChanged for everything changed meanwhile.
    EXPECT_EQ(changes, 1);
    t.DisableControls();
    t.DisableControls();
    t.DisableControls();
    // EnableAllControls drops the count to zero whatever its depth.
    t.EnableAllControls();
    EXPECT_EQ(t.DisableCount(), 0);
    t.EnableControls();  // never below zero
    EXPECT_EQ(t.DisableCount(), 0);
}

TEST(Table, ProbeEmptyDeleteCopyAndBatchAppend)
{
    {
        // Made in its own scope, so the table is closed before Probe and CopyTable read the file.
        TTable t;
        MakeLog(t, "Source.db", false);
    }
    // Probe reads the layout of a file without opening a table on it.
    const TTableInfo info = TTable::Probe("Source.db");
    EXPECT_EQ(info.FieldCount(), 10);
    EXPECT_EQ(info.FieldNames().mid(0, 3), QStringList({"Date", "Time", "Call"}));
    EXPECT_EQ(info.FieldDefs[2].Size, 6);

    TTable::CopyTable("Source.db", "Copy.db");
    TTable copy;
    copy.SetTableName("Copy.db");
    copy.Open();
    EXPECT_EQ(copy.RecordCount(), 5);

    // Batch append: by field name, into a keyed target of another layout; duplicates are counted.
    TTable target;
    target.SetTableName("Target.db");
    // Fields are matched by name, whatever the source layout. Call is 4 wide here, so calls are
    // cut, and Band is a text field that takes the smallint as its text "20".
    target.SetFieldDefs({{"Call", ftString, 4}, {"Date", ftDate, 0}, {"Time", ftTime, 0}, {"Band", ftString, 4}});
    target.SetIndexDefs({{"", "Date;Time;Call", true}});
    target.CreateTable();
    target.Open();
    copy.SetFilter("Band = 20");
    copy.SetFiltered(true);
    TBatchMoveResult r = target.BatchAppend(copy);
    EXPECT_EQ(r.Moved, 3);
    EXPECT_EQ(r.Appended(), 3);
    // Cut to 4 characters and ordered by Date;Time;Call: JA1Z at 09:00, then G4AA and K1AB, both
    // at 10:00.
    EXPECT_EQ(Calls(target), QStringList({"JA1Z", "G4AA", "K1AB"}));
    target.First();
    EXPECT_EQ(target.FieldByName("Band").AsString(), "20");
    r = target.BatchAppend(copy);
    // A second append of the same three records is all key violations, counted and not added.
    EXPECT_EQ(r.KeyViolations, 3);
    EXPECT_EQ(target.RecordCount(), 3);

    copy.EmptyTable();
    EXPECT_EQ(copy.RecordCount(), 0);
    EXPECT_TRUE(copy.Eof() && copy.Bof());
    copy.Close();
    // EmptyTable removes the records but keeps the layout: the file still has ten fields.
    EXPECT_EQ(TTable::Probe("Copy.db").FieldCount(), 10);
    copy.DeleteTable();
    EXPECT_FALSE(copy.Exists());

    // CreateTable replaces a table of ours.
    TTable again;
    again.SetTableName("Source.db");
    again.SetFieldDefs({{"Only", ftInteger, 0}});
    again.CreateTable();
    // CreateTable on an existing table file replaces it with the new layout.
    EXPECT_EQ(TTable::Probe("Source.db").FieldCount(), 1);
}

TEST(Table, ForeignFilesAreRefusedAndNeverChanged)
{
    const QString dir = ProgramDir();
    // Writes the given bytes as a file in the program directory and returns its path.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return dir + "/" + name;
    };
    QByteArray random(4096, 0);
    // Fixed filler bytes, the same on each run.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) & 0xff);
    write("Random.db", random);
    write("Empty.db", QByteArray());
    write("Paradox.db", QByteArray("\x1a\x00\x00\x08", 4) + QByteArray(2044, 'p'));
    {
        // Another program's SQLite database.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/Other.db").toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE contacts(call TEXT, name TEXT); INSERT INTO contacts VALUES('K1ABC', 'Al')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Each foreign file must be refused by Open, Probe, EmptyTable, DeleteTable, CreateTable and
    // CopyTable as a target, and must keep its bytes unchanged with no WAL file beside it.
    for (const char* name : {"Random.db", "Empty.db", "Paradox.db", "Other.db"}) {
        SCOPED_TRACE(name);
        QFile f(dir + "/" + name);
        f.open(QIODevice::ReadOnly);
        // The bytes before the attempts, compared byte for byte afterwards.
        const QByteArray before = f.readAll();
        f.close();
        TTable t;
        t.SetTableName(name);
        try {
            t.Open();
            FAIL() << "opened";
        } catch (const ETableError& e) {
            EXPECT_TRUE(e.Message().contains("is not a Vexta table")) << e.Message().toStdString();
        }
        EXPECT_FALSE(t.Active());
        EXPECT_THROW(TTable::Probe(name), ETableError);
        EXPECT_THROW(t.EmptyTable(), ETableError);
        EXPECT_THROW(t.DeleteTable(), ETableError);
        t.SetFieldDefs({{"A", ftInteger, 0}});
        EXPECT_THROW(t.CreateTable(), ETableError);
        EXPECT_THROW(TTable::CopyTable("Types-none.db", name), ETableError);
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), before);
        EXPECT_FALSE(QFile::exists(dir + "/" + name + "-wal"));
    }
    // A table of ours with another layout than the fields the caller requires.
    {
        TTable t;
        MakeLog(t, "Layout.db", false);
    }
    TTable t;
    t.SetTableName("Layout.db");
    // The file has no Power field, so a required layout that names it is refused.
    t.SetFieldDefs({{"Call", ftString, 6}, {"Power", ftSmallint, 0}});
    EXPECT_THROW(t.Open(), ETableError);
    // A field present in the file with another type is refused too.
    t.SetFieldDefs({{"Call", ftInteger, 0}});
    EXPECT_THROW(t.Open(), ETableError);
    t.SetFieldDefs({});
    // Open given the field list is refused here, though the same list set through SetFieldDefs
    // opens below.
    EXPECT_THROW(t.Open({{"Call", ftString, 6}}), ETableError);
    t.SetFieldDefs({{"Call", ftString, 6}});
    t.Open();
    // The open table has all ten fields of the file, not only the one that was required.
    EXPECT_EQ(t.FieldCount(), 10);
    // A name with no file behind it is refused at Open.
    EXPECT_THROW({ TTable missing; missing.SetTableName("Missing.db"); missing.Open(); }, ETableError);
}
