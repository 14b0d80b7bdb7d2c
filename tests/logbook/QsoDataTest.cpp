// The record writer: what a TQsoData becomes in the log.
#include "logbook/QsoData.h"

#include "platform/MessageService.h"
#include "tests/logbook/LogTestSupport.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

using test::TFrameFixture;

TEST(QsoData, ClearEmptiesEverything)
{
    TQsoData q = test::Qso("K1AB");
    q.OptionButtons = {1, 2, 3};
    q.OptionBox[4] = true;
    q.Notes << "one" << "two";
    q.QslSentDate = QDate(2024, 1, 1);
    q.Freq = 14025;
    ClearQsoData(q);
    EXPECT_TRUE(q.Call.isEmpty());
    EXPECT_FALSE(q.Date.isValid());
    // A cleared option button is -1, not 0.
    EXPECT_EQ(q.OptionButtons, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_FALSE(q.OptionBox[4]);
    EXPECT_TRUE(q.Notes.isEmpty());
    EXPECT_FALSE(q.QslSentDate.isValid());
    EXPECT_EQ(q.Freq, 0);
}

// Every field lands in its column; the writer's own rules on states, frequencies, zones and SWL.
TEST(AppendQso, StoresTheRecordByItsRules)
{
    // Message boxes are captured by the script, so a test can count them and read their text.
    ScriptedMessages script;
    TFrameFixture f;
    ASSERT_TRUE(f->CreateLog(ResolveInProgramDir("Log10_Writer.db")));

    // Each case gives the QSO's inputs and the values expected in the stored row. A null QVariant
    // stands for a null column.
    struct Case {
        const char* name;
        int dxcc;
        const char* state;
        int freq;
        const char* freqText;
        const char* cq;
        const char* itu;
        int band;
        // expected
        const char* storedState;
        QVariant storedFreq;
        QVariant storedCq, storedItu;
        int storedBand;
    };
    // The stored value depends on the inputs. The DXCC numbers 6 and 110 replace the given state
    // with AK and HI. A nonzero Freq wins over FreqText. With Freq at 0 a decimal text such as
    // 7025.5 is stored as -70255, while "0" stays 0. A zone text that is not a plain number, such
    // as "5a" or " 5", is stored as null.
    const Case cases[] = {
        {"alaska", 6, "WA", 0, "", "1", "1", 8, "AK", 0, 1, 1, 20},
        {"hawaii", 110, "CA", 0, "", "31", "61", 8, "HI", 0, 31, 61, 20},
        {"other", 291, "CA", 14025, "7000", "3", "6", 8, "CA", 14025, 3, 6, 20},
        {"freq text", 291, "", 0, "7025.5", "", "", 6, "", -70255, QVariant(), QVariant(), 40},
        {"whole text", 291, "", 0, "7025", "5a", "", 6, "", -70250, QVariant(), QVariant(), 40},
        {"zero text", 291, "", 0, "0", " 5", "", 6, "", 0, QVariant(), QVariant(), 40},
        {"negative text", 291, "", 0, "-12.4", "", "", 6, "", -12, QVariant(), QVariant(), 40},
        {"swl", 0, "", 0, "", "", "", 36, "", 0, QVariant(), QVariant(), 10007},
        {"satellite", 0, "", 0, "", "", "", 29, "", 0, QVariant(), QVariant(), 10001},
    };
    for (const Case& c : cases) {
        TQsoData q = test::Qso(QString("C") + c.name);
        q.DxccNumber = c.dxcc;
        q.State = c.state;
        q.Freq = c.freq;
        q.FreqText = c.freqText;
        q.CQ_Zone = c.cq;
        q.ITU_Zone = c.itu;
        q.Band = std::uint8_t(c.band);
        // Passing true makes a failed write show a message, and the final count shows that none
        // was shown.
        ASSERT_TRUE(f->AppendQso(q, true)) << c.name;
        TTable& log = f->Log();
        // The record just appended is the last one, so the cursor is moved there to read it.
        log.Last();
        EXPECT_EQ(log.FieldByName("State").AsString(), c.storedState) << c.name;
        EXPECT_EQ(log.FieldByName("Freq").Value(), c.storedFreq) << c.name;
        EXPECT_EQ(log.FieldByName("CQ_Zone").Value().isNull(), c.storedCq.isNull()) << c.name;
        if (!c.storedCq.isNull()) {
            EXPECT_EQ(log.FieldByName("CQ_Zone").AsInteger(), c.storedCq.toInt()) << c.name;
        }
        EXPECT_EQ(log.FieldByName("ITU_Zone").Value().isNull(), c.storedItu.isNull()) << c.name;
        EXPECT_EQ(log.FieldByName("Band").AsInteger(), c.storedBand) << c.name;
    }
    EXPECT_EQ(script.Count(), 0);

    // The rest of the record, field by field.
    TQsoData q = test::Qso("JA1XYZ", QDate(2023, 12, 31), QTime(23, 59, 30));
    // Mode is given as a number and stored as its name, so 2 becomes "SSB".
    q.Mode = 2;
    q.Power = 100;
    q.Sent = "59";
    q.Rcvd = "57";
    q.QSent = true;
    q.Qth = "Tokyo";
    q.Name = "Taro";
    q.Route = "via bureau";
    q.Grid = "PM95";
    q.Country = "Japan";
    q.Prefix = "JA";
    q.County = "Tokyo-to";
    q.OptionButtons = {0, -1, 2};
    // OptionBox[0] and OptionBox[15] are stored as the 1-based columns OptionBox1 and OptionBox16.
    q.OptionBox[0] = q.OptionBox[15] = true;
    q.Notes << "first" << "second";
    q.WPX = "JA1";
    q.IOTA = "AS-007";
    q.Operator = "ME";
    q.DxccNumber = 339;
    q.User = {"u1", "u2", "u3", "u4", "u5"};
    q.LotwRcvd = true;
    q.QslSentDate = QDate(2024, 1, 2);
    q.LotwRcvdDate = QDate(2024, 2, 3);
    q.SatMode = "U/V";
    q.SatName = "AO-91";
    q.PropMode = "SAT";
    q.NewBandMode = true;
    ASSERT_TRUE(f->AppendQso(q, true));
    TTable& log = f->Log();
    log.Last();
    EXPECT_EQ(log.FieldByName("Date").AsDate(), QDate(2023, 12, 31));
    EXPECT_EQ(log.FieldByName("Time").AsTime(), QTime(23, 59, 30));
    EXPECT_EQ(log.FieldByName("Mode").AsString(), "SSB");
    EXPECT_EQ(log.FieldByName("Power").AsInteger(), 100);
    EXPECT_EQ(log.FieldByName("Rcvd").AsString(), "57");
    EXPECT_TRUE(log.FieldByName("QSent").AsBoolean());
    EXPECT_FALSE(log.FieldByName("QRcvd").AsBoolean());
    EXPECT_EQ(log.FieldByName("Route").AsString(), "via bureau");
    EXPECT_EQ(log.FieldByName("County").AsString(), "Tokyo-to");
    EXPECT_EQ(log.FieldByName("OptionButtons1").AsInteger(), 0);
    EXPECT_EQ(log.FieldByName("OptionButtons2").AsInteger(), -1);
    EXPECT_EQ(log.FieldByName("OptionButtons3").AsInteger(), 2);
    EXPECT_TRUE(log.FieldByName("OptionBox1").AsBoolean());
    EXPECT_FALSE(log.FieldByName("OptionBox2").AsBoolean());
    EXPECT_TRUE(log.FieldByName("OptionBox16").AsBoolean());
    // Each note line is stored with its own trailing newline.
    EXPECT_EQ(log.FieldByName("Notes").AsString(), "first\nsecond\n");
    EXPECT_EQ(log.FieldByName("IOTA").AsString(), "AS-007");
    EXPECT_EQ(log.FieldByName("DxccNumber").AsInteger(), 339);
    EXPECT_EQ(log.FieldByName("User3").AsString(), "u3");
    EXPECT_TRUE(log.FieldByName("LotwRcvd").AsBoolean());
    EXPECT_EQ(log.FieldByName("QslSentDate").AsDate(), QDate(2024, 1, 2));
    EXPECT_TRUE(log.FieldByName("QslRcvdDate").IsNull());
    EXPECT_EQ(log.FieldByName("LotwRcvdDate").AsDate(), QDate(2024, 2, 3));
    EXPECT_EQ(log.FieldByName("SatMode").AsString(), "U/V");
    EXPECT_EQ(log.FieldByName("SatName").AsString(), "AO-91");
    EXPECT_EQ(log.FieldByName("PropMode").AsString(), "SAT");
    EXPECT_TRUE(log.FieldByName("NewBandMode").AsBoolean());
    EXPECT_TRUE(log.FieldByName("Initial").IsNull());
    // The writer leaves the index to its callers.
    EXPECT_EQ(f->CallIndex().Count(), 0);
}

TEST(AppendQso, AFailedWriteIsReportedWithItsReason)
{
    ScriptedMessages script;
    TFrameFixture f;
    TQsoData q = test::Qso("K1AB");
    // Appending fails while no log is open.
    EXPECT_FALSE(f->AppendQso(q, true));  // no log open
    ASSERT_TRUE(f->CreateLog(ResolveInProgramDir("Log10_Fail.db")));
    q.Power = 100000;  // more than the table's 16-bit field holds
    // Passing false reports the failure only through LastError. The table returns to browse and no
    // record is kept.
    EXPECT_FALSE(f->AppendQso(q, false));
    EXPECT_EQ(script.Count(), 0);
    EXPECT_FALSE(f->LastError().isEmpty());
    EXPECT_EQ(f->Log().State(), dsBrowse);
    EXPECT_EQ(f->Log().RecordCount(), 0);
    // Passing true shows a message that starts with "Error writing qso" and goes on to give the
    // reason.
    EXPECT_FALSE(f->AppendQso(q, true));
    ASSERT_EQ(script.Count(), 1);
    EXPECT_TRUE(script.LastText().startsWith("Error writing qso"));
    EXPECT_GT(script.LastText().size(), QString("Error writing qso").size());
    q.Power = 100;
    EXPECT_TRUE(f->AppendQso(q, true));  // the caller still holds the QSO and can write it again
    EXPECT_EQ(f->Log().RecordCount(), 1);
}

}  // namespace
}  // namespace vexta
