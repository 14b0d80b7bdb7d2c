// Converting a contest log of the previous layout (31 fields) into the current one.
#include "tests/contest/ContestTestSupport.h"

#include "contest/ContestLogFields.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableField.h"

#include <QFile>

namespace vexta::test {
namespace {

// A module that maps two of its old columns.
struct TOldColumnsRules : TContestRules {
    using TContestRules::TContestRules;
    // Counts calls to the override below; the first test expects 3, one for each row MakeOldLog
    // writes.
    int converted = 0;
    // The frame calls this for each old row while it converts. Here Sec goes to Field1 and Ck to
    // Field2, so the test reads back "EMA" and the integer 73 as the text "73".
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override
    {
        ++converted;
        data.Field1 = old.Sec;
        data.Field2 = old.Ck;
    }
};

class ContestLogConversion : public TContestLogFixture {
protected:
    // Built after the base fixture's members, so the config and mults it takes already exist.
    TOldColumnsRules rules{config, mults};

    void SetUp() override
    {
        TContestLogFixture::SetUp();
        // The rules must be installed before any open, or the conversion would not reach the
        // override above.
        frame.SetRules(&rules);
        MakeOldLog();
    }
    // CQWW_2000.db with three rows, two of them without a QSO number.
    void MakeOldLog()
    {
        TTable old;
        old.SetTableName(LogPath("CQWW_2000.db"));
        old.SetFieldDefs(OldContestLogFields());
        // A unique index on Date;Time;Call, as in the previous layout; the three rows differ by
        // minute, so none is refused.
        old.SetIndexDefs({{QString(), "Date;Time;Call", true}});
        old.CreateTable();
        old.Open();
        struct {
            const char* call;
            int qso;
            const char* band;
            const char* mode;
            int points;
        } rows[] = {{"K1ABC", 0, "20", "CW", 3}, {"DL1XX", 5, "40", "RTY", -1}, {"JA1YY", 0, "1000", "SSB", 1}};
        // minute++ gives the rows 00:00, 00:01 and 00:02, so they keep this order in the key. Aux3
        // reads the value after the increment, so row r gets "2-r", which the test expects as
        // record r's Sync.
        int minute = 0;
        for (const auto& r : rows) {
            old.Append();
            old.FieldByName("Date").SetAsDate(QDate(2000, 11, 25));
            old.FieldByName("Time").SetAsTime(QTime(0, minute++));
            old.FieldByName("Call").SetAsString(r.call);
            old.FieldByName("Qso").SetAsInteger(r.qso);
            old.FieldByName("Nr").SetAsInteger(42);
            old.FieldByName("Ck").SetAsInteger(73);
            old.FieldByName("Sec").SetAsString("EMA");
            old.FieldByName("Zone").SetAsInteger(14);
            old.FieldByName("Band").SetAsString(r.band);
            old.FieldByName("Mode").SetAsString(r.mode);
            old.FieldByName("Points").SetAsInteger(r.points);
            old.FieldByName("Freq").SetAsInteger(14025);
            old.FieldByName("Aux3").SetAsString(QString("2-%1").arg(minute));
            old.FieldByName("NewMult").SetAsBoolean(true);
            old.Post();
        }
    }
};

TEST_F(ContestLogConversion, RowsMoveIntoANewLogAndTheOldFileStays)
{
    // The old file's bytes are taken before the open, so the end of the test can show the
    // conversion never wrote to it.
    const QByteArray oldBytes = [&] {
        QFile f(LogPath("CQWW_2000.db"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ScriptedMessages messages;
    messages.Answer(mrYes);
    ASSERT_TRUE(frame.OpenLogTable(LogPath("CQWW_2000.db"), QString()));
    EXPECT_EQ(messages.LastText(), "Log file will be updated to new format. Continue?");
    // The converted log is a new file with the suffix _C8, and the frame now works on that file.
    EXPECT_EQ(frame.GetLogFileName(), LogPath("CQWW_2000_C8.db"));
    EXPECT_EQ(progress.messages.last(), "Updating file format");
    EXPECT_EQ(rules.converted, 3);
    ASSERT_TRUE(frame.LoadContestLog());
    ASSERT_EQ(frame.GetRecordCount(), 3);

    std::vector<int> numbers;
    for (int r = 1; r <= 3; ++r) {
        TContestData d;
        ASSERT_TRUE(frame.ReadContestRecord(r, d));
        numbers.push_back(d.Qso);
        EXPECT_EQ(d.Field1, "EMA");
        EXPECT_EQ(d.Field2, "73");
        EXPECT_EQ(d.Number, 42);
        EXPECT_EQ(d.Zone, "14");
        EXPECT_EQ(d.Frequency, "14025");
        EXPECT_EQ(d.Sync, QString("2-%1").arg(r));
    }
    // Rows 1 and 3 had no number and take their place in the log, 1 and 3. Row 2 keeps its own 5.
    EXPECT_EQ(numbers, (std::vector<int>{1, 5, 3})) << "a missing number is the row's place";
    EXPECT_EQ(List(ikModes), (QStringList{"CW", " ", "SSB"}));
    TContestData third;
    frame.ReadContestRecord(3, third);
    EXPECT_EQ(third.Band, bc10G) << "the old 1000 is 10 GHz";
    // The band field stores the new spelling: the old "1000" becomes "10000".
    EXPECT_EQ(frame.Log().FieldByName("Band").AsString(), "10000");
    TContestData second;
    frame.ReadContestRecord(2, second);
    EXPECT_EQ(second.Mode, mdRTTY);
    EXPECT_EQ(second.Points, -1);

    QFile again(LogPath("CQWW_2000.db"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), oldBytes);
}

TEST_F(ContestLogConversion, DecliningOrANewerConvertedLogStopsIt)
{
    ScriptedMessages messages;
    messages.Answer(mrNo);
    EXPECT_FALSE(frame.OpenLogTable(LogPath("CQWW_2000.db"), QString()));
    // Declining the update prompt creates no _C8 file.
    EXPECT_FALSE(QFile::exists(LogPath("CQWW_2000_C8.db")));

    // A converted log that has QSOs of its own since.
    messages.Answer(mrYes);
    ASSERT_TRUE(frame.OpenLogTable(LogPath("CQWW_2000.db"), QString()));
    ASSERT_TRUE(frame.LoadContestLog());
    Add(Qso("W9NEW", bc20m, mdCW, QTime(1, 0), 1, {}, QDate(2000, 11, 26)));
    frame.CloseContestLog();
    // Answers are used in the order queued: yes to the format update, then no to overwriting the
    // _C8 log, which holds 3 converted rows plus W9NEW. The open fails and leaves those 4 rows as
    // they were.
    messages.Answer(mrYes);
    messages.Answer(mrNo);
    EXPECT_FALSE(frame.OpenLogTable(LogPath("CQWW_2000.db"), QString()));
    EXPECT_EQ(messages.LastText(), "File " + LogPath("CQWW_2000_C8.db") + " already exists. OVERWRITE?");
    ASSERT_TRUE(frame.OpenLogTable(LogPath("CQWW_2000_C8.db"), QString()));
    EXPECT_EQ(frame.GetRecordCount(), 4) << "the newer log is untouched";
}

TEST_F(ContestLogConversion, ACancelKeepsTheRowsDone)
{
    ScriptedMessages messages;
    messages.Answer(mrYes);
    // The progress double cancels after two steps. The rows converted before the cancel stay in
    // the new log (2 records), and DisableCount 0 shows the table's controls are enabled again
    // afterwards.
    progress.cancelAfter = 2;
    ASSERT_TRUE(frame.OpenLogTable(LogPath("CQWW_2000.db"), config.ZoneMapTitle));
    EXPECT_EQ(frame.GetRecordCount(), 2);
    EXPECT_EQ(frame.Log().DisableCount(), 0);
}

}  // namespace
}  // namespace vexta::test
