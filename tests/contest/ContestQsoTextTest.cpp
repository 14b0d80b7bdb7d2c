// The QSO text of the contest network: one writer, one reader, and the reader's rules for what peers
// may send.
#include "contest/ContestQsoText.h"
#include "core/Bands.h"
#include "core/Modes.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

TContestData FullQso()
{
    TContestData d;
    d.Qso = 1234;
    d.Date = QDate(2024, 11, 2);
    d.Time = QTime(23, 59, 7);
    d.Call = "PA/K1ABC";
    d.Band = bc24G;
    d.Mode = mdRTTY;
    d.Sent = "599";
    d.Rcvd = "579";
    d.Prefix = "PA";
    d.Country = "Netherlands";
    d.DxccNumber = 263;
    d.NewZone = true;
    d.NewMult = false;
    d.Points = -1;
    d.Radio = 2;
    d.Frequency = "24048000.0";
    d.Operator = "W1XYZ";
    d.Sync = "3-45598.12345678";
    d.Field1 = "14";
    d.Field2 = "a*b";
    d.Field3 = "x>y<z";
    d.Field4 = "back\\slash";
    d.Multiplier1 = "PA";
    d.Multiplier2 = "14";
    d.Notes = "heard him on *both* radios >:)";
    d.Number = 77;
    d.Zone = "14";
    d.UserInfo = "KW";
    return d;
}

TEST(ContestQsoText, RoundTripKeepsEveryValueAndEscapesTheSeparators)
{
    const TContestData sent = FullQso();
    const QString text = ContestQsoText(sent);
    EXPECT_TRUE(text.startsWith("<1234*2024-11-02*23:59:07*PA/K1ABC*24000*RTTY*599*579*PA*Netherlands*263*Y*N*-1*2*"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("*a\\*b*x\\>y<z*back\\\\slash*")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("*77*14*KW*>"));
    TContestData received;
    received.Mult1Kind = 10;  // not part of the text: stays as it was
    ASSERT_TRUE(ParseNetworkQso(received, "TestContest ADD QSO " + text));
    TContestData expected = sent;
    expected.Mult1Kind = 10;
    EXPECT_EQ(received, expected);
}

TEST(ContestQsoText, ReaderRules)
{
    TContestData base;
    base.Call = "UNTOUCHED";
    struct {
        const char* line;
        bool ok;
        const char* what;
    } cases[] = {
        {"no text here", false, "no <"},
        {"<1*2024-13-02*12:00:00*K1ABC*20*CW*>", false, "a date that does not convert"},
        {"<1*2024-11-02*25:00:00*K1ABC*20*CW*>", false, "a time that does not convert"},
        {"<1*11/02/2024*12:00:00*K1ABC*20*CW*>", false, "a regional date"},
        {"<40000*2024-11-02*12:00:00*K1ABC*20*CW*>", false, "a QSO number beyond 16 bits"},
        {"<1*2024-11-02*12:00:00*K1ABC*20*CW*5*5*P*C*1*N*N*99999*>", false, "points beyond 16 bits"},
        {"<1*2024-11-02*12:00:00*K1ABC*20*CW*5*5*P*C*99999999999*N*N*1*>", false, "a DXCC number beyond 32 bits"},
    };
    for (const auto& c : cases) {
        TContestData d = base;
        EXPECT_EQ(ParseNetworkQso(d, c.line), c.ok) << c.what;
        EXPECT_EQ(d, base) << c.what << ": a refused line changes nothing";
    }

    // A bad number reads as 0, missing values at the end as empty.
    TContestData d = base;
    ASSERT_TRUE(ParseNetworkQso(d, "<x1*2024-11-02*12:00:00*W1AW*40*SSB*59*57*W*United States*2x9*Y"));
    EXPECT_EQ(d.Qso, 0);
    EXPECT_EQ(d.Call, "W1AW");
    EXPECT_EQ(d.Band, bc40m);
    EXPECT_EQ(d.Mode, mdSSB);
    EXPECT_EQ(d.DxccNumber, 0);
    EXPECT_TRUE(d.NewZone);
    EXPECT_FALSE(d.NewMult);
    EXPECT_EQ(d.Points, 0);
    EXPECT_TRUE(d.Sync.isEmpty());
    EXPECT_TRUE(d.UserInfo.isEmpty());
    EXPECT_EQ(d.Time, QTime(12, 0, 0));
}

}  // namespace
}  // namespace vexta
