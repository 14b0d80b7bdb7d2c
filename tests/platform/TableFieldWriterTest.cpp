// Writing chosen text fields of records in place by their row id.
#include "platform/TableFieldWriter.h"

#include "platform/Table.h"
#include "platform/TableTransaction.h"
#include "tests/support/FullDisk.h"

#include <gtest/gtest.h>

using namespace vexta;
using vexta::test::TFullDisk;

namespace {

// Rows keyed by name, two short text fields, a memo and a number.
void MakeStatusTable(TTable& t, const QString& name)
{
    t.SetTableName(name);
    t.SetFieldDefs({{"Key", ftString, 10}, {"A", ftString, 1}, {"B", ftString, 3}, {"Memo", ftMemo, 0},
                    {"N", ftInteger, 0}});
    t.SetIndexDefs({{"", "Key", true}});
    t.CreateTable();
    t.Open();
    for (const char* key : {"r3", "r1", "r2"}) {
        t.Append();
        t.FieldByName("Key").SetAsString(key);
        t.FieldByName("A").SetAsString("N");
        t.FieldByName("B").SetAsString("old");
        t.FieldByName("Memo").SetAsString("memo");
        t.FieldByName("N").SetAsInteger(7);
        t.Post();
    }
}

// Every record of the file as "key:A,B,Memo,N" (null shown as "-"), in key order.
QStringList StatusRows(const QString& name)
{
    TTable t;
    t.SetTableName(name);
    t.Open();
    QStringList rows;
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList fields;
        for (const char* f : {"A", "B", "Memo", "N"})
            fields << (t.FieldByName(f).IsNull() ? QStringLiteral("-") : t.FieldByName(f).AsString());
        rows << t.FieldByName("Key").AsString() + ":" + fields.join(',');
    }
    return rows;
}

std::int64_t RowOf(TTable& t, const QString& key)
{
    return t.Locate("Key", key) ? t.CurrentRowId() : 0;
}

}  // namespace

TEST(TableFieldWriter, OnlyTheFieldsSetChangeAndTheTableFollows)
{
    TTable t;
    MakeStatusTable(t, "Writer.db");
    const std::int64_t r1 = RowOf(t, "r1"), r2 = RowOf(t, "r2"), r3 = RowOf(t, "r3");
    t.First();  // on r1
    int records = 0, dataSets = 0, scrolls = 0;
    QObject::connect(&t, &TTable::RecordChanged, [&] { ++records; });
    QObject::connect(&t, &TTable::DataSetChanged, [&] { ++dataSets; });
    QObject::connect(&t, &TTable::Scrolled, [&] { ++scrolls; });

    TTableFieldWriter writer(t, {"A", "B", "Memo"});
    const struct {
        std::int64_t row;
        std::vector<std::pair<int, QString>> texts;
        QStringList rows;
    } cases[] = {
        // One field: the others keep what the file holds.
        {r2, {{0, "W"}}, {"r1:N,old,memo,7", "r2:W,old,memo,7", "r3:N,old,memo,7"}},
        // Every field; an empty text is null, a long one is cut to the field's size (not a memo's).
        {r3, {{2, QString(300, 'm')}, {1, ""}, {0, "Confirmed"}},
         {"r1:N,old,memo,7", "r2:W,old,memo,7", "r3:C,-," + QString(300, 'm') + ",7"}},
        {r2, {{1, "abcdef"}, {1, "xyzzy"}}, {"r1:N,old,memo,7", "r2:W,xyz,memo,7", "r3:C,-," + QString(300, 'm') + ",7"}},
        // Nothing set since the last write: nothing changes.
        {r2, {}, {"r1:N,old,memo,7", "r2:W,xyz,memo,7", "r3:C,-," + QString(300, 'm') + ",7"}},
    };
    for (const auto& c : cases) {
        for (const auto& [column, text] : c.texts)
            writer.SetText(column, text);
        writer.Write(c.row);
        EXPECT_EQ(StatusRows("Writer.db"), c.rows) << "the write is committed at once";
    }
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.CurrentRowId(), r1);
    EXPECT_EQ(records, 0) << "the current record was not written";
    EXPECT_EQ(dataSets, int(std::size(cases)));

    // The current record reads what was written; while the controls are held they hear of it once.
    t.DisableControls();
    writer.SetText(0, u"L");
    writer.Write(r1);
    EXPECT_EQ(t.FieldByName("A").AsString(), "L");
    EXPECT_EQ(dataSets, int(std::size(cases)));
    t.EnableControls();
    EXPECT_EQ(dataSets, int(std::size(cases)) + 1);
    EXPECT_EQ(t.CurrentRowId(), r1);
    EXPECT_EQ(scrolls, 0);

    // Inside a transaction the writes go with it.
    {
        TTableTransaction walk(t);
        writer.SetText(0, u"B");
        writer.Write(r2);
        walk.Rollback();
    }
    EXPECT_EQ(StatusRows("Writer.db")[1], "r2:W,xyz,memo,7");
}

TEST(TableFieldWriter, AFilteredViewGainsAndLosesTheRecordsWritten)
{
    TTable t;
    MakeStatusTable(t, "Filtered.db");
    const std::int64_t r1 = RowOf(t, "r1"), r2 = RowOf(t, "r2");
    t.SetFilter("A = 'N'");
    t.SetFiltered(true);
    TTableFieldWriter writer(t, {"A"});
    writer.SetText(0, u"W");
    writer.Write(r2);
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.RowIdAt(1), r1);
    writer.SetText(0, u"N");
    writer.Write(r2);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.RowIdAt(2), r2) << "back in its key's place";
}

TEST(TableFieldWriter, WhatCannotBeWrittenInPlaceIsRefused)
{
    TTable t;
    MakeStatusTable(t, "Refused.db");
    for (const QStringList& names : {QStringList{"A", "Key"}, QStringList{"N"}, QStringList{"Nothing"}, QStringList{}})
        EXPECT_THROW({ TTableFieldWriter refused(t, names); }, ETableError) << names.join(',').toStdString();
    TTableFieldWriter writer(t, {"A"});
    t.Close();
    EXPECT_THROW({ TTableFieldWriter closed(t, {"A"}); }, ETableError) << "a closed table";
    writer.SetText(0, u"W");
    EXPECT_THROW(writer.Write(1), ETableError);
    t.Open();
    EXPECT_THROW(writer.Write(1), ETableError) << "a table opened again needs a writer of its own";
}

TEST(TableFieldWriter, AFailedWriteSaysWhyAndLeavesTheRecord)
{
    TTable t;
    MakeStatusTable(t, "Failing.db");
    const std::int64_t r1 = RowOf(t, "r1"), r3 = RowOf(t, "r3");
    TTableFieldWriter writer(t, {"A", "B"});

    // A record another table object deleted.
    TTable other;
    other.SetTableName("Failing.db");
    other.Open();
    ASSERT_TRUE(other.Locate("Key", "r3"));
    other.Delete();
    writer.SetText(0, u"W");
    try {
        writer.Write(r3);
        FAIL() << "a deleted record was written";
    } catch (const ETableError& e) {
        EXPECT_TRUE(e.Message().contains("deleted meanwhile")) << e.Message().toStdString();
    }

    // A full disk: the reason a post gives, and the texts set are dropped with the write.
    writer.SetText(1, u"new");
    {
        TFullDisk full;
        try {
            writer.Write(r1);
            FAIL() << "nothing failed";
        } catch (const ETableError& e) {
            EXPECT_TRUE(e.Message().startsWith("Cannot write to " + t.FilePath() + ": the disk is full"))
                << e.Message().toStdString();
        }
    }
    EXPECT_EQ(StatusRows("Failing.db"), (QStringList{"r1:N,old,memo,7", "r2:N,old,memo,7"}));
    writer.SetText(0, u"C");
    writer.Write(r1);
    EXPECT_EQ(StatusRows("Failing.db"), (QStringList{"r1:C,old,memo,7", "r2:N,old,memo,7"}));
}
