// The own address database: loading the ULS "EN" records of a small EN.dat of our own (a cut last line
// included) into a real table file, and looking addresses up in it.
#include "logbook/exchange/FccDatabase.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

using namespace vexta;

namespace {

QString Sample()
{
    return test::TestHome::Fixture("logbook/exchange/samples/EN.dat");
}

struct Loaded : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(fcc.Create());
        result = fcc.Load(Sample(), [this](qint64 lines) { progress.push_back(lines); });
    }
    TFccDatabase fcc;
    TFccLoadResult result;
    std::vector<qint64> progress;
};

}  // namespace

TEST_F(Loaded, StoresTheUsAmateurCallsOnceEachAndCountsTheBrokenLines)
{
    ASSERT_TRUE(result.Ok) << qPrintable(result.Error);
    EXPECT_EQ(result.Lines, 8);
    EXPECT_EQ(result.Stored, 4);     // K1ABC twice, W2XYZ, N3LO; VE3ABC and the HD line are not addresses
    EXPECT_EQ(result.Malformed, 2);  // the short AA9Z line and the cut last line
    EXPECT_EQ(fcc.Table().RecordCount(), 3);
    EXPECT_EQ(progress.back(), 8);
    // The table is a file of its own, readable after the load.
    TFccDatabase again;
    ASSERT_TRUE(again.Open());
    EXPECT_EQ(again.Table().RecordCount(), 3);
}

TEST_F(Loaded, LeavesTheCallIndexInTheFileAndALaterLoadEditsWhatItMeetsAgain)
{
    ASSERT_TRUE(result.Ok) << qPrintable(result.Error);
    // The load into the empty table built the index at its commit: the file holds it, and it agrees with
    // the records.
    auto indexOk = [this] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(fcc.Table().FilePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql LIKE "
                               "'%\"Call\"%'), (SELECT integrity_check FROM pragma_integrity_check)", -1, &s, nullptr);
        const bool ok = s && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == 1
            && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) == "ok";
        sqlite3_finalize(s);
        sqlite3_close(db);
        return ok;
    };
    EXPECT_TRUE(indexOk());
    const TFccLoadResult again = fcc.Load(Sample());
    ASSERT_TRUE(again.Ok) << qPrintable(again.Error);
    EXPECT_EQ(again.Stored, 4);
    EXPECT_EQ(fcc.Table().RecordCount(), 3);
    EXPECT_TRUE(indexOk());
    TAddressData a;
    ASSERT_TRUE(fcc.Search("K1ABC", a));
    EXPECT_EQ(a.Street, "77 New St");
}

TEST_F(Loaded, FindsAnAddressWithItsLabelLinesAndTheStateCentre)
{
    TAddressData a;
    ASSERT_TRUE(fcc.Search("k1abc", a));
    // The later line of the same call replaced the first.
    EXPECT_EQ(a.FirstName, "John");
    EXPECT_EQ(a.Street, "77 New St");
    EXPECT_EQ(a.Zip, "06103");
    EXPECT_EQ(a.Lines[0], "John Smith   K1ABC");
    EXPECT_EQ(a.Lines[1], "77 New St");
    EXPECT_EQ(a.Lines[2], "Hartford, CT  06103");
    EXPECT_EQ(a.LineCount, 3);
    EXPECT_FALSE(a.Latitude.isEmpty());
    EXPECT_FALSE(a.Longitude.isEmpty());

    TAddressData box;
    ASSERT_TRUE(fcc.Search("W2XYZ", box));
    EXPECT_EQ(box.Street, "P.O. Box 4711");
    ASSERT_TRUE(fcc.Search("N3LO", box));  // the file's "n3lo"

    for (const char* absent : {"VE3ABC", "KC1CUT", "K1", "W9ZZZ"})
        EXPECT_FALSE(fcc.Search(absent, box)) << absent;
}

TEST(FccDatabase, ReadsTheFieldsOfOneUlsLine)
{
    struct Case {
        const char* line;
        TFccDatabase::TLineKind kind;
        const char* zip;
        const char* street;
    };
    const Case cases[] = {
        {"EN|1|||W1AW|L|x|n|Hiram|P|Maxim|||||225 Main St|Newington|CT|061111400||", TFccDatabase::lkRecord,
         "06111-1400", "225 Main St"},
        {"EN|1|||W1AW|L|x|n|Hiram|P|Maxim|||||225 Main St|Newington|CT|06111|12|", TFccDatabase::lkRecord, "06111",
         "P.O. Box 12"},
        {"EN|1|||W1AW|L|x|n|Hiram|P|Maxim|||||225 Main St|Newington|CT|06111|Box 12|", TFccDatabase::lkRecord,
         "06111", "225 Main St"},
        {"EN|1|||kb1xyz|L|x|n|A||B|||||S|C|ME|04101||", TFccDatabase::lkRecord, "04101", "S"},
        {"EN|1|||KB1XYZ|L|x|n|A||B|||||S|C|ME|041", TFccDatabase::lkMalformed, "", ""},
        {"EN|1|||DL1ABC|L|x|n|A||B|||||S|C|ME|04101||", TFccDatabase::lkSkipped, "", ""},
        {"AM|1|||W1AW|A|E|||||||||||||", TFccDatabase::lkSkipped, "", ""},
        {"EN|1|||W1AW|L|x|n|Hiram", TFccDatabase::lkMalformed, "", ""},
    };
    for (const Case& c : cases) {
        TFccDatabase::TUlsRecord r;
        const QByteArray line(c.line);
        ASSERT_EQ(TFccDatabase::ParseUlsLine(line.constData(), line.size(), r), c.kind) << c.line;
        if (c.kind != TFccDatabase::lkRecord)
            continue;
        EXPECT_EQ(r.Zip, c.zip) << c.line;
        EXPECT_EQ(r.Street, c.street) << c.line;
        EXPECT_EQ(r.Call, r.Call.toUpper()) << c.line;
    }
}

TEST(FccDatabase, ALoadThatCannotReadItsFileStoresNothing)
{
    TFccDatabase fcc;
    TFccLoadResult r = fcc.Load(Sample());
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.endsWith("not active")) << qPrintable(r.Error);
    ASSERT_TRUE(fcc.Create());
    r = fcc.Load(Sample() + ".missing");
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.startsWith("Cannot read")) << qPrintable(r.Error);
    EXPECT_EQ(fcc.Table().RecordCount(), 0);
}
