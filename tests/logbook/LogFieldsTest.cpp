// The display and edit conversions of the log's stored values, as functions and attached to a real log.
#include "logbook/LogFields.h"

#include "core/Bands.h"
#include "tests/logbook/LogTestSupport.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

using namespace LogFieldText;

class UserBands : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = UserBandHooks();
        UserBandHooks().UserBandName = [](int code) {
            static const char* names[] = {"2200m", "630m", "4m", "70cm", "23cm"};
            return code >= 30 && code <= 34 ? QString(names[code - 30]) : QString();
        };
    }
    void TearDown() override { UserBandHooks() = saved_; }
    TUserBandHooks saved_;
};

TEST(LogLayout, SixtyOneFieldsInTableOrder)
{
    const auto& defs = LogFieldDefs();
    ASSERT_EQ(defs.size(), 61u);
    const struct { int no; const char* name; int size; } probes[] = {
        {1, "Date", 0}, {3, "Call", 15}, {5, "Mode", 10}, {21, "OptionButtons1", 0}, {39, "OptionBox16", 0},
        {40, "Notes", 50}, {42, "Freq", 0}, {50, "User5", 20}, {57, "SatName", 10}, {58, "SatMode", 5},
        {59, "PropMode", 5}, {61, "Initial", 0},
    };
    for (const auto& p : probes) {
        EXPECT_STREQ(defs[size_t(p.no - 1)].Name, p.name) << p.no;
        EXPECT_EQ(defs[size_t(p.no - 1)].Size, p.size) << p.name;
    }
}

TEST_F(UserBands, BandShownAndTyped)
{
    const struct { QVariant stored; const char* shown; } shown[] = {
        {20, "20"}, {144, "144"}, {10000, "10GHz"}, {10001, "SAT"}, {10003, "630m"}, {10007, "SWL"},
        {24000, "24GHz"}, {10500, "XXX"}, {QVariant(), ""},
    };
    for (const auto& c : shown)
        EXPECT_EQ(BandText(c.stored), c.shown) << c.stored.toInt();

    const struct { const char* typed; std::optional<int> stored; } typed[] = {
        {"14", 14}, {"10GHz", 10000}, {"24GHz", 24000}, {"SAT", 10001}, {"630m", 10003}, {"23cm", 10006},
        {"SWL", 10007}, {"sat", std::nullopt}, {"XYZ", std::nullopt}, {"", std::nullopt}, {"-5", std::nullopt},
    };
    for (const auto& c : typed)
        EXPECT_EQ(BandFromText(c.typed), c.stored) << c.typed;
}

TEST(LogFieldText, FreqShownAndTyped)
{
    EXPECT_EQ(FreqText(-140255), "14025.5");
    EXPECT_EQ(FreqText(7025), "7025.0");
    EXPECT_EQ(FreqText(0), "");
    EXPECT_EQ(FreqText(QVariant()), "");  // no frequency: nothing, not ".0"

    const struct { const char* typed; TFreqInput::Kind kind; int value; } typed[] = {
        {"14025.5", TFreqInput::Value, -140255}, {"14025", TFreqInput::Value, 14025},
        {"7025.0", TFreqInput::Value, -70250}, {"1.2.3", TFreqInput::Empty, 0}, {"abc.", TFreqInput::Empty, 0},
        {"abc", TFreqInput::Refused, 0},
    };
    for (const auto& c : typed) {
        const TFreqInput in = FreqFromText(c.typed);
        EXPECT_EQ(in.kind, c.kind) << c.typed;
        if (c.kind == TFreqInput::Value) {
            EXPECT_EQ(in.value, c.value) << c.typed;
        }
    }
}

TEST(LogFieldText, TypedTimes)
{
    const struct { const char* typed; QTime time; } cases[] = {
        {"5", QTime(0, 5)}, {"7", QTime(0, 7)}, {"123", QTime(1, 23)}, {"1234", QTime(12, 34)},
        {"12345", QTime(12, 45)}, {"2400", QTime()}, {"1260", QTime()}, {"ab", QTime()},
    };
    for (const auto& c : cases) {
        const auto t = TimeFromText(c.typed);
        if (c.time.isValid()) {
            EXPECT_EQ(t, c.time) << c.typed;
        } else {
            EXPECT_FALSE(t.has_value()) << c.typed;
        }
    }
}

TEST(LogFieldText, OptionsDatesAndFlags)
{
    const QStringList three{"A", "B", "C"};
    EXPECT_EQ(OptionText(1, three), "B");
    EXPECT_EQ(OptionText(4, three), "");
    EXPECT_EQ(OptionText(-1, three), "");
    EXPECT_EQ(OptionText(0, QStringList()), "");
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QString::number(i);
    EXPECT_EQ(OptionText(256, many), "");
    EXPECT_EQ(DateText(QVariant(), "dd-MM-yyyy"), "");
    EXPECT_EQ(DateText(QDate(2024, 3, 9), "dd-MM-yyyy"), "09-03-2024");
    EXPECT_EQ(FlagText(true), "X");
    EXPECT_EQ(FlagText(false), "");
}

// The conversions attached to the frame's log: typed texts store the right values, shown texts come
// from the stored ones, and a detached log reads and writes the raw values.
TEST_F(UserBands, AttachedToTheLogAndDetachedForWalks)
{
    test::TFrameFixture f;
    f.lists.items[1] = {"Net A", "Net B", "Net C"};
    f.lists.selected[1] = 2;
    ASSERT_TRUE(f->CreateLog("Log10_Fields.db"));
    TTable& log = f->Log();
    log.Append();
    log.FieldByName("Band").SetText("630m");
    log.FieldByName("Freq").SetText("14025.5");
    log.FieldByName("Time").SetText("7");
    log.FieldByName("OptionButtons2").SetText("anything");
    log.FieldByName("QSent").SetAsBoolean(true);
    log.Post();

    EXPECT_EQ(log.FieldByName("Band").AsInteger(), 10003);
    EXPECT_EQ(log.FieldByName("Freq").AsInteger(), -140255);
    EXPECT_EQ(log.FieldByName("Time").AsTime(), QTime(0, 7));
    EXPECT_EQ(log.FieldByName("OptionButtons2").AsInteger(), 2);
    EXPECT_EQ(log.FieldByName("Band").DisplayText(), "630m");
    EXPECT_EQ(log.FieldByName("Freq").DisplayText(), "14025.5");
    EXPECT_EQ(log.FieldByName("Time").DisplayText(), "0007");
    EXPECT_EQ(log.FieldByName("OptionButtons2").DisplayText(), "Net C");
    EXPECT_EQ(log.FieldByName("QSent").DisplayText(), "X");
    EXPECT_EQ(log.FieldByName("QslSentDate").DisplayText(), "");

    log.Edit();
    log.FieldByName("Band").SetText("nonsense");  // leaves the band as it is
    EXPECT_THROW(log.FieldByName("Time").SetText("2561"), ETableError);
    EXPECT_THROW(log.FieldByName("Freq").SetText("abc"), ETableError);
    log.FieldByName("Freq").SetText("x.y");  // a point but no number: emptied
    log.Post();
    EXPECT_EQ(log.FieldByName("Band").AsInteger(), 10003);
    EXPECT_EQ(log.FieldByName("Time").AsTime(), QTime(0, 7));
    EXPECT_TRUE(log.FieldByName("Freq").IsNull());

    f->DetachFieldHandlers();
    EXPECT_TRUE(log.ControlsDisabled());
    EXPECT_NE(log.FieldByName("Band").DisplayText(), "630m");
    EXPECT_NE(log.FieldByName("QSent").DisplayText(), "X");
    f->AttachFieldHandlers();
    EXPECT_FALSE(log.ControlsDisabled());
    EXPECT_EQ(log.FieldByName("Band").DisplayText(), "630m");

    // The history table carries the band and frequency conversions only.
    TTable& history = f->HistoryTable();
    ASSERT_TRUE(history.Active());
    EXPECT_TRUE(history.FieldByName("Band").HasGetText());
    EXPECT_TRUE(history.FieldByName("Freq").HasSetText());
    EXPECT_FALSE(history.FieldByName("QSent").HasGetText());
    EXPECT_TRUE(QFile::exists(ResolveInProgramDir("History1.db")));
}

}  // namespace
}  // namespace vexta
