#include "contest/rules/UKDXRtty.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kAreaQ = "Invalid Area Code. Correct it now?";
const QString kUkSerialQ = "Invalid serial number. Correct it now?";

class UKDXRttyRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(UKDXRttyRules, AreaCodesCountriesAndPoints)
{
    // A UK entrant's own area code comes from the own-exchange box.
    host.boxes[fcUserInfo] = "KT";
    RunExchangeCases<TUKDXRtty>(
        host,
        {
            {"Scotland sends an area code", "DL1ABC", "GM3ABC", bc20m, mdRTTY, "GW", "", {}, true, "", 5, "GW", "", "",
             "GW", ""},
            {"Guernsey is a UK station", "DL1ABC", "GU4XYZ", bc40m, mdRTTY, "GC", "", {}, true, "", 5, "GC", "", "",
             "GC", ""},
            {"an unknown area kept on No", "DL1ABC", "G4ZZZ", bc20m, mdRTTY, "ZZ", "", {false}, true, kAreaQ, 5, "", "",
             "", "ZZ", ""},
            {"an unknown area corrected on Yes", "DL1ABC", "G4ZZZ", bc20m, mdRTTY, "ZZ", "", {true}, false, kAreaQ},
            {"other continent, serial filled to three", "DL1ABC", "JA1XYZ", bc15m, mdRTTY, "7", "", {}, true, "", 3,
             "Japan", "", "", "007", ""},
            {"own continent", "DL1ABC", "F5ABC", bc20m, mdRTTY, "123", "", {}, true, "", 2, "France", "", "", "123",
             ""},
            {"own country", "DL1ABC", "DK2XY", bc80m, mdRTTY, "1234", "", {}, true, "", 1, "Fed. Rep. of Germany", "",
             "", "1234", ""},
            {"letters for a serial kept as typed", "DL1ABC", "F5ABC", bc20m, mdRTTY, "X", "", {false}, true, kUkSerialQ,
             2, "France", "", "", "X", ""},
            // A UK station scores every QSO by distance class, UK QSOs too.
            {"UK entrant, another UK entity", "G4ABC", "GM3ABC", bc20m, mdRTTY, "GW", "", {}, true, "", 2, "GW", "", "",
             "GW", ""},
            {"UK entrant, own entity", "G4ABC", "G3XYZ", bc20m, mdRTTY, "LO", "", {}, true, "", 1, "LO", "", "", "LO",
             ""},
            {"UK entrant, other continent", "G4ABC", "JA1XYZ", bc20m, mdRTTY, "5", "", {}, true, "", 3, "Japan", "", "",
             "005", ""},
        });

    host.boxes[fcUserInfo] = "";
    host.SetOwn("G4ABC");
    TUKDXRtty uk(host);
    TContestData d = host.Qso("DL1XYZ", bc20m, mdRTTY, "12");
    EXPECT_FALSE(uk.ValidateExchange(d)) << "a UK station must give its own area code";
    EXPECT_EQ(host.errors, QStringList{"Please enter your area code"});
    EXPECT_EQ(host.focused.back(), fcUserInfo);
}

TEST_F(UKDXRttyRules, MultiplierListPerBandAndDigitalWords)
{
    host.SetOwn("DL1ABC");
    TUKDXRtty module(host);
    host.window.rules = &module;
    module.InitContest();
    EXPECT_EQ(TUKDXRtty::AreaCodes().size(), 170);
    EXPECT_EQ(TUKDXRtty::AreaCodes().count("DN"), 2);
    EXPECT_EQ(host.mults.ValidMults().size(), 169) << "DN is one multiplier";
    EXPECT_EQ(host.config.ExtraMultCount, 170);
    EXPECT_EQ(host.config.ContestBands, (QStringList{"80", "40", "20", "15", "10"}));
    // An area on 20 m is new again on 40 m; a country is a multiplier although it is no area code.
    host.mults.MarkMult("GW", bc20m, mdRTTY, TMults::maBook);
    EXPECT_FALSE(host.mults.IsNewMult("GW", bc20m, mdRTTY));
    EXPECT_TRUE(host.mults.IsNewMult("GW", bc40m, mdRTTY));
    EXPECT_TRUE(host.mults.IsNewMult("Japan", bc20m, mdRTTY));
    EXPECT_FALSE(host.mults.ValidMults().contains("Japan"));

    module.PutDigitalText("599");
    module.PutDigitalText("GW");
    EXPECT_EQ(host.boxes[fcField1], "GW");
    module.PutDigitalText("GM3ABC");
    module.PutDigitalText("TU");
    EXPECT_EQ(host.enteredCalls, QStringList{"GM3ABC"});
    EXPECT_EQ(host.shown, 4);
    host.window.rules = nullptr;
}

TEST_F(UKDXRttyRules, CabrilloSentExchangeAndScore)
{
    struct TCase {
        const char* own;
        std::vector<std::pair<int, int>> fields;
        int serialColumn;
    };
    const std::vector<std::pair<int, int>> reports{{fcSentRst, 45}, {fcCall, 56}, {fcRcvdRst, 70}, {fcField1, 74}};
    auto withArea = reports;
    withArea.push_back({fcUserInfo, 49});
    for (const TCase& c : {TCase{"DL1ABC", reports, 49}, TCase{"G4ABC", withArea, 0}}) {
        SCOPED_TRACE(c.own);
        host.SetOwn(c.own);
        TUKDXRtty module(host);
        host.window.cabrilloFields.clear();
        host.OpenLog("UKDXRtty_2024_C8.db");
        host.categories = {24};
        module.MakeCabrilloFile();
        EXPECT_EQ(host.header.Contest, "UK-DX-RTTY");
        EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
                  (std::vector<int>{24, 0, 2, 6}));
        EXPECT_EQ(host.header.SerialColumn, c.serialColumn) << "the serial as sent, not the record number";
        EXPECT_EQ((std::pair{host.header.QsoNumberWidth, host.header.QsoNumberZeroPad}), (std::pair{3, true}));
        EXPECT_EQ(host.window.cabrilloFields, c.fields);
    }
    host.SetOwn("DL1ABC");
    TUKDXRtty module(host);
    host.categories.clear();
    const int written = host.window.written;
    module.MakeCabrilloFile();
    EXPECT_EQ(host.window.written, written) << "Cancel writes nothing";

    host.totals[4][1] = {10, 4, 0, 25};  // 80 m
    host.totals[4][3] = {6, 3, 0, 12};   // 20 m
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(0, 0), host.Cell(0, 1), host.Cell(0, 2)}), (QStringList{"10", "4", "25"}));
    EXPECT_EQ((QStringList{host.Cell(2, 0), host.Cell(2, 1), host.Cell(2, 2)}), (QStringList{"6", "3", "12"}));
    EXPECT_EQ((QStringList{host.Cell(5, 0), host.Cell(5, 1), host.Cell(5, 2)}), (QStringList{"16", "7", "37"}));
    EXPECT_EQ(host.claimed, "259");
}

}  // namespace
}  // namespace vexta::test
