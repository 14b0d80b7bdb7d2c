// Passes over a whole large table (the log's call index check at its open, a view's rebuild): what they
// read, that they read one state of the file while another connection writes, and that they leave no
// part of the file resident in the process through its memory map.
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <cctype>
#include <fstream>
#include <string>

using namespace vexta;

namespace {

constexpr int kPassRecords = 20000;  // more than one block of the pass, and a file of a few MB

QString PassCall(int i)
{
    return QStringLiteral("K%1").arg(i);
}

// A table of kPassRecords records with a long text each; keyed on Call, or in append order.
void MakeLargeTable(TTable& t, const QString& name, bool keyed)
{
    t.SetTableName(name);
    t.SetFieldDefs({{"Call", ftString, 12}, {"Notes", ftMemo, 200}, {"Band", ftSmallint, 0}});
    if (keyed)
        t.SetIndexDefs({{"", "Call", true}});
    t.CreateTable();
    t.Open();
    TTableTransaction walk(t);
    const QString notes(150, QLatin1Char('n'));
    for (int i = 0; i < kPassRecords; ++i) {
        t.Append();
        t.FieldByName("Call").SetAsString(PassCall(i));
        t.FieldByName("Notes").SetAsString(notes);
        t.FieldByName("Band").SetAsInteger(i % 3 == 0 ? 20 : 40);
        t.Post();
    }
    walk.Commit();
}

// KB of the file resident in this process through its mappings (/proc/self/smaps).
long MappedResidentKB(const QString& path)
{
    const std::string file = QFileInfo(path).canonicalFilePath().toStdString();
    std::ifstream smaps("/proc/self/smaps");
    long kb = 0;
    bool ofFile = false;
    for (std::string line; std::getline(smaps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
            ofFile = line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0;
        } else if (ofFile && line.rfind("Rss:", 0) == 0) {
            kb += std::stol(line.substr(4));
        }
    }
    return kb;
}

QStringList PassTexts(TTable& t, const QString& field)
{
    QStringList texts;
    t.ForEachFieldText(field, [&](const char* utf8, qsizetype size) { texts << QString::fromUtf8(utf8, size); });
    return texts;
}

// The view in record order with gaps in its ids (deleted records, some at the ends of blocks), with
// and without a filter: the pass gives the text of every record of the view, in order.
TEST(TablePass, ReadsEveryRecordOfTheViewInOrder)
{
    TTable t;
    MakeLargeTable(t, "PassGaps.db", false);
    QStringList expected;
    for (int i = 0; i < kPassRecords; ++i)
        expected << PassCall(i);
    for (int recNo : {kPassRecords, 16386, 16385, 16384, 1}) {
        t.SetRecNo(recNo);
        t.Delete();
        expected.removeAt(recNo - 1);
    }
    EXPECT_EQ(PassTexts(t, "Call"), expected);
    EXPECT_EQ(t.FieldTexts("Band").size(), expected.size()) << "a number field reads as its text";

    t.SetFilter("Band = 20");
    t.SetFiltered(true);
    QStringList filtered;
    for (const QString& call : expected)
        if (call.mid(1).toInt() % 3 == 0)
            filtered << call;
    EXPECT_EQ(PassTexts(t, "Call"), filtered);
}

// Another connection deletes the last record and adds one while the pass is at its first record: the
// pass reads the file as it was when it started, to its end.
TEST(TablePass, ReadsOneStateOfTheFileWhileAnotherConnectionWrites)
{
    for (bool keyed : {false, true}) {
        TTable t;
        MakeLargeTable(t, keyed ? "PassKeyed.db" : "PassOrder.db", keyed);
        TTable other;
        other.SetTableName(t.TableName());
        other.Open();
        QStringList texts;
        t.ForEachFieldText("Call", [&](const char* utf8, qsizetype size) {
            if (texts.isEmpty()) {
                other.Last();
                other.Delete();
                other.Append();
                other.FieldByName("Call").SetAsString("ZZ9NEW");
                other.Post();
            }
            texts << QString::fromUtf8(utf8, size);
        });
        ASSERT_EQ(texts.size(), kPassRecords) << keyed;
        EXPECT_FALSE(texts.contains("ZZ9NEW")) << keyed;
        t.Refresh();
        EXPECT_EQ(PassTexts(t, "Call").size(), kPassRecords) << keyed << ": the next pass sees the change";
        EXPECT_TRUE(PassTexts(t, "Call").contains("ZZ9NEW")) << keyed;
    }
}

// Pages read through the memory map count in the process's memory until the map lets go of them: an
// open (its view read whole, without gaps in the ids or with), or a pass over a column, keeps none.
TEST(TablePass, LeavesNoPartOfTheFileResident)
{
    for (bool keyed : {false, true}) {
        const QString name = keyed ? "PassMemKeyed.db" : "PassMem.db";
        {
            TTable made;
            MakeLargeTable(made, name, keyed);
        }
        const QString path = ResolveInProgramDir(name);
        const long fileKB = QFileInfo(path).size() / 1024;
        ASSERT_GT(fileKB, 2000);
        TTable t;
        t.SetTableName(name);
        t.Open();
        EXPECT_LT(MappedResidentKB(path), fileKB / 8) << keyed << ": after the open";
        EXPECT_EQ(PassTexts(t, "Notes").size(), kPassRecords);
        EXPECT_LT(MappedResidentKB(path), fileKB / 8) << keyed << ": after a pass";
        t.SetRecNo(kPassRecords / 2);
        t.Delete();
        t.Close();
        t.Open();
        EXPECT_EQ(t.RecordCount(), kPassRecords - 1);
        EXPECT_LT(MappedResidentKB(path), fileKB / 8) << keyed << ": after the open of a view with a gap";
        // Records are still read through the map.
        t.Last();
        EXPECT_EQ(t.FieldByName("Call").AsString(), keyed ? PassCall(9999) : PassCall(kPassRecords - 1));
    }
}

}  // namespace
