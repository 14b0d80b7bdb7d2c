#include "contest/rules/CQWWA.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"

#include <tuple>

namespace vexta::test {
namespace {

const QString kCQWWATestZoneQ = "Invalid zone. Correct it now?";
const QString kCQWWATestStateQ = "Invalid state. Correct it now?";

class CqwwRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
    static std::function<void(TCQWWA&)> Log(const QString& name, TRulesTestHost& host)
    {
        return [name, &host](TCQWWA& module) {
            host.OpenLog(name);
            module.SetupForLogMode();
        };
    }
};

TEST_F(CqwwRules, ExchangeCasesOnCwAndSsb)
{
    RunExchangeCases<TCQWWA>(
        host,
        {
            // The published rules: another country of the own continent is 1 point, 2 between North
            // American stations; another continent 3; the own country 0 but still a multiplier.
            {"EU works EU", "DL1ABC", "G3XYZ", bc20m, mdCW, "14", "", {}, true, "", 1, "England", "", "14", "14", ""},
            {"EU works AS", "DL1ABC", "JA1XYZ", bc40m, mdCW, "25", "", {}, true, "", 3, "Japan", "", "25", "25", ""},
            {"own country", "DL1ABC", "DK2XY", bc20m, mdCW, "14", "", {}, true, "", 0, "Fed. Rep. of Germany", "",
             "14", "14", ""},
            {"NA works NA", "W1AW", "VE3XYZ", bc20m, mdCW, "4", "", {}, true, "", 2, "Canada", "", "4", "4", ""},
            {"NA works Mexico", "W1AW", "XE1XYZ", bc15m, mdCW, "6", "", {}, true, "", 2, "Mexico", "", "6", "6", ""},
            {"NA works EU", "W1AW", "DL1ABC", bc20m, mdCW, "14", "", {}, true, "", 3, "Fed. Rep. of Germany", "",
             "14", "14", ""},
            {"SSB counts as CW", "DL1ABC", "G3XYZ", bc10m, mdSSB, "14", "", {}, true, "", 1, "England", "", "14",
             "14", ""},
            {"zone 0 kept on No", "DL1ABC", "G3XYZ", bc20m, mdCW, "0", "", {false}, true, kCQWWATestZoneQ, 1, "England", "",
             "0", "0", ""},
            {"zone 41 kept on No", "DL1ABC", "G3XYZ", bc20m, mdCW, "41", "", {false}, true, kCQWWATestZoneQ, 1, "England", "",
             "41", "41", ""},
            {"letters leave the zone empty", "DL1ABC", "G3XYZ", bc20m, mdCW, "X", "", {false}, true, kCQWWATestZoneQ, 1,
             "England", "", "", "", ""},
            {"empty zone corrected on Yes", "DL1ABC", "G3XYZ", bc20m, mdCW, "", "", {true}, false, kCQWWATestZoneQ},
        },
        Log("CQWW_CW_2024_C8.db", host));
    EXPECT_EQ(host.focused, std::vector<int>{fcField1}) << "Yes puts the focus into the zone box";
}

// The contest's countries are the DXCC and the WAE list's: the WAE-only entities count as countries
// of their own, on their own continent, and whole calls come before prefixes.
TEST_F(CqwwRules, WaeCountriesAndWholeCalls)
{
    RunExchangeCases<TCQWWA>(
        host,
        {
            {"African Italy is in Africa", "DL1ABC", "IG9A", bc20m, mdCW, "33", "", {}, true, "", 3, "African Italy",
             "", "33", "33", ""},
            {"Sicily", "DL1ABC", "IT9ABC", bc20m, mdCW, "15", "", {}, true, "", 1, "Sicily", "", "15", "15", ""},
            {"Italy works Sicily", "I2ABC", "IT9ABC", bc20m, mdCW, "15", "", {}, true, "", 1, "Sicily", "", "15",
             "15", ""},
            {"Italy works Italy", "I2ABC", "I5XYZ", bc20m, mdCW, "15", "", {}, true, "", 0, "Italy", "", "15", "15",
             ""},
            {"Shetland by its whole call", "GM3ABC", "GM3ZET", bc20m, mdCW, "14", "", {}, true, "", 1,
             "Shetland Islands", "", "14", "14", ""},
            {"Bear Island", "DL1ABC", "JW0BEA", bc20m, mdCW, "40", "", {}, true, "", 1, "Bear Island", "", "40",
             "40", ""},
            {"European Turkey", "DL1ABC", "TA1ABC", bc20m, mdCW, "20", "", {}, true, "", 1, "European Turkey", "",
             "20", "20", ""},
            {"Vienna Intl Ctr", "DL1ABC", "4U1VIC", bc20m, mdCW, "15", "", {}, true, "", 1, "Vienna Intl Ctr", "",
             "15", "15", ""},
            {"United Nations HQ has whole calls only", "DL1ABC", "4U1UN", bc20m, mdCW, "5", "", {}, true, "", 3,
             "United Nations HQ", "", "5", "5", ""},
        },
        Log("CQWW_CW_2024_C8.db", host));
    // The multiplier status of a call of the own country by the WAE list is shown: another country.
    host.SetOwn("I2ABC");
    TCQWWA module(host);
    TContestData d;
    EXPECT_TRUE(module.GetCallMultipliers("IT9ABC", d));
    EXPECT_EQ(d.Multiplier1, "Sicily");
    EXPECT_FALSE(module.GetCallMultipliers("I5XYZ", d));
}

TEST_F(CqwwRules, ExchangeCasesOnRtty)
{
    RunExchangeCases<TCQWWA>(
        host,
        {
            {"own country 1 point", "DL1ABC", "DK2XY", bc20m, mdRTTY, "14", "", {}, true, "", 1,
             "Fed. Rep. of Germany", "", "14", "14", "DX"},
            {"own continent 2", "DL1ABC", "G3XYZ", bc20m, mdRTTY, "14", "", {}, true, "", 2, "England", "", "14",
             "14", "DX"},
            {"US state is the second multiplier", "DL1ABC", "W1AW", bc20m, mdRTTY, "5", "CT", {}, true, "", 3,
             "United States", "CT", "5", "5", "CT"},
            {"Canadian area NU", "DL1ABC", "VE8XY", bc20m, mdRTTY, "2", "NU", {}, true, "", 3, "Canada", "NU", "2",
             "2", "NU"},
            {"unknown state kept on No", "DL1ABC", "W1AW", bc20m, mdRTTY, "5", "ZZ", {false}, true, kCQWWATestStateQ, 3,
             "United States", "ZZ", "5", "5", "ZZ"},
            {"unknown state corrected on Yes", "DL1ABC", "W1AW", bc20m, mdRTTY, "5", "ZZ", {true}, false, kCQWWATestStateQ},
            {"Alaska sends no state", "DL1ABC", "KL7XYZ", bc20m, mdRTTY, "1", "", {}, true, "", 3, "Alaska", "", "1",
             "1", "DX"},
        },
        Log("CQWW_RTTY_2024_C8.db", host));
    EXPECT_EQ(host.focused, std::vector<int>{fcField2});
}

TEST_F(CqwwRules, CallMultipliersAndZonePrefill)
{
    host.SetOwn("DL1ABC");
    TCQWWA module(host);
    host.OpenLog("CQWW_CW_2024_C8.db");
    module.SetupForLogMode();
    TContestData d;
    EXPECT_FALSE(module.GetCallMultipliers("DK2XY", d)) << "the own country shows no multiplier status on CW";
    EXPECT_TRUE(module.GetCallMultipliers("JA1XYZ", d));
    EXPECT_EQ(d.Multiplier1, "Japan");
    EXPECT_EQ(d.Mult1Field, fcCountryBox);
    EXPECT_EQ(d.Zone, "25");
    EXPECT_FALSE(module.GetCallMultipliers("", d)) << "nothing to look up";

    host.record.Zone = "25";
    module.FillExchangeFromLookup();
    EXPECT_EQ(host.boxes[fcField1], "25");

    host.window.mode = mdRTTY;
    host.OpenLog("CQWW_RTTY_2024_C8.db");
    module.SetupForLogMode();
    TContestData previous;
    previous.Field1 = "5";
    previous.Field2 = "CT";
    host.window.previous["W1AW"] = previous;
    TContestData w;
    EXPECT_TRUE(module.GetCallMultipliers("W1AW", w));
    EXPECT_EQ(w.Multiplier2, "CT") << "the state of the earlier QSO";
    EXPECT_EQ(w.Mult2Field, fcField2);
    EXPECT_TRUE(module.GetCallMultipliers("DK2XY", d)) << "the own country counts on RTTY";
}

TEST_F(CqwwRules, TheLogsModeSwitchesTheRttyRulesOnAndOff)
{
    host.SetOwn("DL1ABC");
    TCQWWA module(host);
    host.window.rules = &module;
    EXPECT_EQ(host.identity.ContestName, "CQWW");
    EXPECT_EQ(host.identity.LogFilter, "CQWW Files (CQWW_*.db)");
    EXPECT_EQ(QtFileFilter("A|a*.db;b*.db|B|c*.db"), "A (a*.db b*.db);;B (c*.db)");
    EXPECT_EQ(host.config.ZoneCount, 40);
    host.OpenLog("CQWW_RTTY_2024_C8.db");
    module.SetupForLogMode();
    EXPECT_EQ(host.identity.RulesFile, "Rules\\CqwwRtty.rtf");
    EXPECT_EQ(host.config.Entry.Titles[1], "State");
    EXPECT_EQ(host.config.NeededTitle, "States");
    EXPECT_TRUE(host.mults.IsValidMult("CT"));
    EXPECT_TRUE(host.mults.IsValidMult("NU"));
    EXPECT_FALSE(host.mults.IsValidMult("AK"));
    EXPECT_FALSE(host.mults.IsValidMult("DC"));
    EXPECT_TRUE(host.config.MultModes.test(mdRTTY));

    host.OpenLog("CQWW_CW_2024_C8.db");
    module.SetupForLogMode();
    EXPECT_EQ(host.identity.RulesFile, "Rules\\Cqww.rtf");
    EXPECT_EQ(host.config.Entry.Titles[1], "");
    EXPECT_TRUE(host.config.NeededTitle.isEmpty());
    EXPECT_TRUE(host.mults.ValidMults().isEmpty());
    EXPECT_TRUE(host.config.MultModes.test(mdCW));
    EXPECT_FALSE(host.config.MultModes.test(mdRTTY));
    EXPECT_EQ(host.window.applies, 2);
    EXPECT_EQ(host.window.layouts, 2);
}

TEST_F(CqwwRules, ScoreIsCountriesPlusZonesTimesPoints)
{
    host.SetOwn("DL1ABC");
    TCQWWA module(host);
    host.OpenLog("CQWW_CW_2024_C8.db");
    module.SetupForLogMode();
    host.window.band = bc20m;
    host.mults.SetValidMults({"A", "B"});
    host.mults.ResetNeededLists();
    host.totals[4][3] = {50, 30, 0, 100};  // 20 m: QSOs, countries, -, points
    for (int zone = 1; zone <= 20; ++zone)
        host.mults.MarkZone(QString::number(zone), bc20m, mdCW, TMults::maBook);
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(3, 0), host.Cell(3, 1), host.Cell(3, 2), host.Cell(3, 3)}),
              (QStringList{"50", "30", "20", "100"}));
    EXPECT_EQ((QStringList{host.Cell(6, 0), host.Cell(6, 1), host.Cell(6, 2), host.Cell(6, 3)}),
              (QStringList{"50", "30", "20", "100"}));
    EXPECT_EQ(host.Cell(0, 0), "0");
    EXPECT_EQ(host.claimed, "5000");
    EXPECT_EQ(module.ClaimedScore(), "5000");
    EXPECT_EQ(host.needed, (QStringList{"A", "B"})) << "the needed list of the entry band";
}

TEST_F(CqwwRules, CabrilloCategoriesAndColumns)
{
    host.SetOwn("DL1ABC", "5");
    TCQWWA module(host);
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors, QStringList{"No Contest Log Open"});

    host.OpenLog("CQWW_2024_C8.db");
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors.last(), "Cannot determine mode from filename");

    host.OpenLog("CQWW_CW_2024_C8.db");
    host.categories = {2, 1, 4};  // Single-Op, all bands, low power
    module.MakeCabrilloFile();
    ASSERT_EQ(host.window.written, 1);
    EXPECT_EQ(host.header.Contest, "CQ-WW-CW");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{2, 1, 4, 1}));
    ASSERT_EQ(host.asked.size(), 3u);
    EXPECT_EQ(host.asked[0].second, (QList<int>{2, 3, 4, 6, 13}));
    EXPECT_EQ(host.asked[1].first, TCategoryKind::Band);
    EXPECT_EQ(host.asked[2].first, TCategoryKind::Power);
    EXPECT_EQ(host.window.cabrilloFields,
              (std::vector<std::pair<int, int>>{{fcSentRst, 45}, {fcCall, 56}, {fcRcvdRst, 70}, {fcField1, 74}}));
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"05", 49}}));

    // A single band is high power without a question; a cancelled band question writes nothing.
    host.asked.clear();
    host.categories = {2, 5};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.header.Power, 3);
    EXPECT_EQ(host.header.Band, 5);
    host.categories = {2};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.window.written, 2);

    host.window.cabrilloFields.clear();
    host.window.cabrilloTexts.clear();
    host.own.CqZone = "14";
    host.own.State = "DX";
    host.window.mode = mdRTTY;
    host.OpenLog("CQWW_RTTY_2024_C8.db");
    host.categories = {4};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "CQ-WW-RTTY");
    EXPECT_EQ(host.header.Power, 3);
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"14", 49}, {"DX", 52}}));
    EXPECT_EQ(host.window.cabrilloFields.back(), (std::pair<int, int>{fcField2, 77}));

    // Sent in the state column: the state or province of a lower-48 or Canadian station, "DX" from
    // Alaska and Hawaii, whose Contest Defaults keep "AK" and "HI".
    for (const auto& [call, state, sent] : {std::tuple{"K1ABC", "CT", "CT"}, std::tuple{"VE3ABC", "ON", "ON"},
                                            std::tuple{"KL7ABC", "AK", "DX"}, std::tuple{"KH6ABC", "HI", "DX"}}) {
        SCOPED_TRACE(call);
        host.SetOwn(call, {}, {}, state);
        host.window.cabrilloTexts.clear();
        host.categories = {4};
        module.MakeCabrilloFile();
        ASSERT_EQ(host.window.cabrilloTexts.size(), 2u);
        EXPECT_EQ(host.window.cabrilloTexts[1], (std::pair<QString, int>{sent, 52}));
    }
}

TEST_F(CqwwRules, LogbookFieldsAndOldLogs)
{
    host.SetOwn("DL1ABC");
    TCQWWA module(host);
    TContestData d;
    d.Zone = "41";
    d.Field2 = "CT";
    TQsoData qso;
    module.FormatFieldsForMainLog(d, qso);
    EXPECT_TRUE(qso.CQ_Zone.isEmpty());
    EXPECT_EQ(qso.State, "CT");
    d.Zone = "5";
    module.FormatFieldsForMainLog(d, qso);
    EXPECT_EQ(qso.CQ_Zone, "5");

    TOldLogData old;
    old.Zone = "5";
    old.State = "CT";
    old.Country = "United States";
    host.OpenLog("CQWW_RTTY_2024_C8.db");
    TContestData converted;
    module.ConvertOldLogRecord(old, converted);
    EXPECT_EQ(converted.Multiplier1, "CT") << "US and Canadian stations count by state on RTTY";
    EXPECT_EQ(converted.Field1, "5");
    host.OpenLog("CQWW_CW_2024_C8.db");
    module.ConvertOldLogRecord(old, converted);
    EXPECT_EQ(converted.Multiplier1, "United States");
    old.Country = "Atlantis";
    module.ConvertOldLogRecord(old, converted);
    EXPECT_TRUE(converted.Multiplier1.isEmpty());
}

}  // namespace
}  // namespace vexta::test
