// The QSL list "QSL.db" as a real table file: its keys, its band texts, the blank lead rows of a started
// label sheet, and what happens to a file of an older layout or one that does not open.
#include "logbook/exchange/QslList.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vexta;

namespace {

TQSLData QslQso(const QString& call, const QString& prefix, int minute, std::int32_t band = 20)
{
    TQSLData d;
    d.Date = QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC);
    d.Time = QDateTime(QDate(1899, 12, 30), QTime(12, minute), Qt::UTC);
    d.Call = call;
    d.Prefix = prefix;
    d.Band = band;
    d.Mode = "CW";
    d.Sent = "599";
    d.Rcvd = "579";
    d.AutoComment = "Tnx for the QSO";
    d.NotesLine1 = "first note";
    return d;
}

QStringList Keys(TQslList& list)
{
    QStringList keys;
    for (const TQslRow& r : list.Rows())
        keys << r.Prefix;
    return keys;
}

}  // namespace

TEST(QslList, KeysAreThePrefixAndTheFirstFreeNumber)
{
    TQslList list;
    ASSERT_TRUE(list.Open());
    QString error;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(list.Add(QslQso("DL" + QString::number(i) + "AB", "DL", i), false, &error)) << qPrintable(error);
    ASSERT_TRUE(list.Add(QslQso("K1ABC", "K", 9), false, &error));
    EXPECT_EQ(Keys(list), QStringList({"DL0", "DL1", "DL2", "K0"}));

    ASSERT_TRUE(list.Remove(QslQso("DL1AB", "DL", 1), &error));
    ASSERT_TRUE(list.Add(QslQso("DL9XX", "DL", 30), false, &error));
    EXPECT_EQ(Keys(list), QStringList({"DL0", "DL1", "DL2", "K0"})) << "a freed number is taken again";

    // The same QSO twice is one row.
    ASSERT_TRUE(list.Add(QslQso("K1ABC", "K", 9), false, &error));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.Contains(QslQso("K1ABC", "K", 9)));
    EXPECT_FALSE(list.Contains(QslQso("k1abc", "K", 9))) << "calls compare exactly";

    const TQslRow row = list.Rows().back();
    EXPECT_EQ(row.Qsl, "Pse");
    EXPECT_EQ(row.DateHeader, "Date");
    EXPECT_EQ(row.TimeHeader, "UTC");
    EXPECT_EQ(row.QslHeader, "QSL:");
    EXPECT_TRUE(row.NotesLine1.isEmpty()) << "the notes line only when asked for";
}

TEST(QslList, BandTextsOfFrequenciesAndBands)
{
    const std::pair<std::int32_t, const char*> stored[] = {
        {14025, "14025"}, {-140255, "14025.5"}, {20, "20"}, {50, "50"}, {10001, "10001"}, {10000, "10000"}};
    for (const auto& [band, text] : stored)
        EXPECT_EQ(TQslList::BandText(band), text) << band;
    const std::pair<const char*, const char*> shown[] = {
        {"14025", "14025"}, {"10001", "SAT"}, {"10007", "SWL"}, {"24000", "24GHz"}, {"20", "20"}, {"10008", "10008"}};
    for (const auto& [text, display] : shown)
        EXPECT_EQ(TQslList::BandDisplay(text), display) << text;
}

TEST(QslList, BlankLeadRowsShiftTheStartAndGoAtTheNextPrint)
{
    TQslList list;
    ASSERT_TRUE(list.Open());
    QString error;
    ASSERT_TRUE(list.Add(QslQso("K1ABC", "K", 1), false, &error));
    ASSERT_TRUE(list.Add(QslQso("W1AW", "W", 2), false, &error));
    ASSERT_TRUE(list.PadStartingLabel(5, &error));
    EXPECT_EQ(Keys(list), QStringList({"$1", "$2", "$3", "$4", "K0", "W0"}));
    ASSERT_TRUE(list.PrepareForPrint("Hope to see you again", &error));
    EXPECT_EQ(Keys(list), QStringList({"K0", "W0"}));
    for (const TQslRow& r : list.Rows())
        EXPECT_EQ(r.Comment, "Hope to see you again");
}

TEST(QslList, AnOldLayoutIsRemadeWithItsRowsAndABrokenFileIsLeftAlone)
{
    const QString file = TQslList::DefaultFileName();
    {
        TTable old;
        old.SetTableName(file);
        std::vector<TFieldDef> defs = TQslList::FieldDefs();
        for (TFieldDef& d : defs)
            if (d.Name == "Band")
                d.Size = 5;
        defs.pop_back();  // the older list had no QSL header
        old.SetFieldDefs(defs);
        old.SetIndexDefs({{QString(), "Prefix", true}});
        old.CreateTable();
        old.Open();
        old.Append();
        old.FieldByName("Prefix").SetAsString("DL0");
        old.FieldByName("Call").SetAsString("DL1AB");
        old.FieldByName("Band").SetAsString("20");
        old.Post();
    }
    TQslList list;
    QString error;
    ASSERT_TRUE(list.Open(file, &error)) << qPrintable(error);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Rows()[0].Call, "DL1AB");
    EXPECT_EQ(list.Table().FieldByName("Band").Size(), 10);
    EXPECT_FALSE(QFile::exists(ProgramDir() + "/QSL.old.db"));

    // A file that is not a table of ours does not open and is not replaced.
    const QString foreign = ProgramDir() + "/Foreign.db";
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a table at all, and certainly not the user's QSL list to throw away");
    f.close();
    TQslList other;
    EXPECT_FALSE(other.Open(foreign, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("not a table"));
}
