#include "contest/rules/Arrl10.h"
#include "contest/rules/Arrl160.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"

namespace vexta::test {
namespace {

const QString kArrl10TestStateQ = "Invalid state or province. Correct it now?";
const QString kArrl10TestNumberQ = "Invalid number. Correct it now?";
const QString kArrl160TestSectionQ = "Invalid section. Correct it now?";

class ArrlSingleBandRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(ArrlSingleBandRules, Arrl10PointsAndMultipliers)
{
    RunExchangeCases<TArrl101>(
        host,
        {
            // 4 points on CW (8 for a call signing /N or /T), 2 on SSB; states with AK, HI and DC, the
            // Canadian areas and DX countries.
            {"state on CW", "K1ABC", "W6XYZ", bc10m, mdCW, "CA", "", {}, true, "", 4, "CA", "", "", "CA", ""},
            {"state on SSB", "K1ABC", "W6XYZ", bc10m, mdSSB, "CA", "", {}, true, "", 2, "CA", "", "", "CA", ""},
            {"/N on CW", "K1ABC", "W6XYZ/N", bc10m, mdCW, "CA", "", {}, true, "", 8, "CA", "", "", "CA", ""},
            {"/T on SSB", "K1ABC", "W6XYZ/T", bc10m, mdSSB, "CA", "", {}, true, "", 2, "CA", "", "", "CA", ""},
            {"Alaska sends AK", "DL1ABC", "KL7XYZ", bc10m, mdCW, "AK", "", {}, true, "", 4, "AK", "", "", "AK", ""},
            {"Hawaii sends HI", "DL1ABC", "KH6XYZ", bc10m, mdSSB, "HI", "", {}, true, "", 2, "HI", "", "", "HI", ""},
            {"DC", "K1ABC", "W3XYZ", bc10m, mdCW, "DC", "", {}, true, "", 4, "DC", "", "", "DC", ""},
            {"a province", "DL1ABC", "VE3XYZ", bc10m, mdCW, "ON", "", {}, true, "", 4, "ON", "", "", "ON", ""},
            {"unknown state kept on No", "K1ABC", "W6XYZ", bc10m, mdCW, "XX", "", {false}, true, kArrl10TestStateQ, 4,
             "", "", "", "XX", ""},
            {"DX sends a number", "K1ABC", "DL1XYZ", bc10m, mdCW, "123", "", {}, true, "", 4, "Fed. Rep. of Germany",
             "", "", "123", ""},
            {"5NN is no number, kept on No", "K1ABC", "DL1XYZ", bc10m, mdCW, "5NN", "", {false}, true,
             kArrl10TestNumberQ, 4, "Fed. Rep. of Germany", "", "", "5NN", ""},
            {"5NN corrected on Yes", "K1ABC", "DL1XYZ", bc10m, mdCW, "5NN", "", {true}, false, kArrl10TestNumberQ},
        });
    host.SetOwn("K1ABC");
    TArrl101 module(host);
    EXPECT_EQ(host.config.ContestBands, QStringList{"10"});
    EXPECT_EQ(host.config.DupeRule, 3);
    EXPECT_TRUE(host.config.RttyAsCw);
    EXPECT_FALSE(host.config.SerialNumbers) << "a US station sends its state";
    TContestData d;
    EXPECT_TRUE(module.GetCallMultipliers("JA1XYZ", d));
    EXPECT_EQ(d.Multiplier1, "Japan");
    EXPECT_EQ(d.Mult1Field, fcCountryBox);
    EXPECT_TRUE(module.GetCallMultipliers("KH6XYZ", d));
    EXPECT_EQ(d.Mult1Field, fcField1);
    EXPECT_EQ(d.Mult1Kind, MultKindValidOnly);
    host.SetOwn("DL1ABC");
    TArrl101 dx(host);
    EXPECT_TRUE(host.config.SerialNumbers) << "a DX station sends a serial number";
}

TEST_F(ArrlSingleBandRules, Arrl10ScoresBothModesTogether)
{
    host.SetOwn("K1ABC");
    TArrl101 module(host);
    host.scoreRows = 3;
    host.totals[1][17] = {10, 6, 0, 44};  // CW: QSOs, mults, -, points
    host.totals[2][17] = {5, 4, 0, 10};
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(0, 0), host.Cell(0, 1), host.Cell(0, 2)}), (QStringList{"10", "6", "44"}));
    EXPECT_EQ((QStringList{host.Cell(1, 0), host.Cell(1, 1), host.Cell(1, 2)}), (QStringList{"5", "4", "10"}));
    EXPECT_EQ((QStringList{host.Cell(2, 0), host.Cell(2, 1), host.Cell(2, 2)}), (QStringList{"15", "10", "54"}));
    EXPECT_EQ(host.claimed, "540");
    // A state counts once on CW and once on SSB.
    host.mults.SetValidMults({"CA"});
    host.mults.ResetNeededLists();
    host.mults.MarkMult("CA", bc10m, mdCW, TMults::maBook);
    EXPECT_FALSE(host.mults.IsNewMult("CA", bc10m, mdCW));
    EXPECT_FALSE(host.mults.IsNewMult("CA", bc10m, mdRTTY)) << "RTTY counts as CW";
    EXPECT_TRUE(host.mults.IsNewMult("CA", bc10m, mdSSB));
}

TEST_F(ArrlSingleBandRules, Arrl10CabrilloSendsStateOrSerial)
{
    host.SetOwn("K1ABC", {}, {}, "CT");
    TArrl101 module(host);
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors, QStringList{"No Contest Log Open"});
    host.OpenLog("Arrl10_All_2024_C8.db");
    host.categories = {2, 1, 5};  // Single-Op, CW, QRP
    module.MakeCabrilloFile();
    ASSERT_EQ(host.window.written, 1);
    EXPECT_EQ(host.header.Contest, "ARRL-10");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{2, 7, 5, 1}));
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"CT", 49}}));
    EXPECT_EQ(host.header.SerialColumn, 0);
    host.categories = {4};  // Multi-Op Single-Tx: mixed, high
    module.MakeCabrilloFile();
    EXPECT_EQ((std::vector<int>{host.header.Power, host.header.Mode}), (std::vector<int>{3, 4}));
    host.categories = {2, 2};  // the power cancelled
    module.MakeCabrilloFile();
    EXPECT_EQ(host.window.written, 2);

    host.SetOwn("DL1ABC", {}, {}, "DX");
    TArrl101 dx(host);
    host.window.cabrilloTexts.clear();
    host.categories = {4};
    dx.MakeCabrilloFile();
    EXPECT_TRUE(host.window.cabrilloTexts.empty()) << "no literal state";
    EXPECT_EQ(host.header.SerialColumn, 49) << "the sent serial in the exchange column";
}

TEST_F(ArrlSingleBandRules, Arrl160SectionsCountriesAndTheDxSide)
{
    RunExchangeCases<TArrl160A>(
        host,
        {
            // W/VE: 2 points for W/VE (with the US possessions), 5 for DX. DX stations work W/VE only.
            {"W/VE works a section", "K1ABC", "W6XYZ", bc160m, mdCW, "SCV", "", {}, true, "", 2, "SCV", "", "", "SCV",
             ""},
            {"W/VE works DX", "K1ABC", "DL1XYZ", bc160m, mdCW, "", "", {}, true, "", 5, "Fed. Rep. of Germany", "",
             "", "DL", ""},
            {"a possession sends its section", "K1ABC", "KP4XYZ", bc160m, mdCW, "PR", "", {}, true, "", 2, "PR", "",
             "", "PR", ""},
            {"unknown section kept on No", "K1ABC", "W6XYZ", bc160m, mdCW, "XX", "", {false}, true,
             kArrl160TestSectionQ, 2, "", "", "", "XX", ""},
            {"unknown section corrected on Yes", "K1ABC", "W6XYZ", bc160m, mdCW, "XX", "", {true}, false,
             kArrl160TestSectionQ},
            {"DX works W/VE", "DL1ABC", "VE3XYZ", bc160m, mdCW, "ONE", "", {}, true, "", 2, "ONE", "", "", "ONE", ""},
            {"DX works DX: nothing", "DL1ABC", "G3XYZ", bc160m, mdCW, "", "", {}, true, "", 0, "", "", "", "", ""},
            {"a possession's DX contact counts", "KP4ABC", "DL1XYZ", bc160m, mdCW, "", "", {}, true, "", 5,
             "Fed. Rep. of Germany", "", "", "DL", ""},
        });
    host.SetOwn("DL1ABC");
    TArrl160A module(host);
    EXPECT_EQ(host.config.ContestBands, QStringList{"160"});
    EXPECT_EQ(host.config.DupeRule, 1);
    EXPECT_EQ(host.config.MultRule, 1);
    EXPECT_EQ(host.config.Entry.Widths[0], 65);
    TContestData d;
    EXPECT_FALSE(module.GetCallMultipliers("G3XYZ", d)) << "no multiplier status for DX to DX";
    EXPECT_TRUE(module.GetCallMultipliers("W1XYZ", d));
    EXPECT_EQ(d.Mult1Field, fcField1);
    host.SetOwn("K1ABC");
    TArrl160A wve(host);
    EXPECT_TRUE(wve.GetCallMultipliers("G3XYZ", d));
    EXPECT_EQ(d.Multiplier1, "England");
    EXPECT_EQ(d.Field1, "G") << "the prefix the station stands for";
}

TEST_F(ArrlSingleBandRules, Arrl160CabrilloAndLogbookFields)
{
    host.SetOwn("K1ABC", {}, {}, "CT");
    host.own.Section = "CT";
    TArrl160A module(host);
    host.window.rules = &module;
    module.InitContest();
    EXPECT_TRUE(host.mults.IsValidMult("SCV")) << "the sections of Section.lst";
    EXPECT_FALSE(host.mults.IsValidMult("CA"));
    host.OpenLog("Arrl160_CW_2024_C8.db");
    host.categories = {2, 4};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "ARRL-160");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{2, 2, 4, 6}));
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"CT", 49}}));

    TContestData d;
    d.Field1 = "SCV";
    TQsoData qso;
    module.FormatFieldsForMainLog(d, qso);
    EXPECT_EQ(qso.State, "CA");
    TMasterData row;
    module.FormatFieldsForMasterDatabase(d, row);
    EXPECT_EQ(row.Sec, "SCV");
    TOldLogData old;
    old.Country = "Canada";
    old.Sec = "ONE";
    old.Prefix = "VE";
    module.ConvertOldLogRecord(old, d);
    EXPECT_EQ((QStringList{d.Field1, d.Multiplier1}), (QStringList{"ONE", "ONE"}));
    old.Country = "England";
    old.Prefix = "G";
    module.ConvertOldLogRecord(old, d);
    EXPECT_EQ((QStringList{d.Field1, d.Multiplier1}), (QStringList{"G", "England"}));
    host.window.rules = nullptr;
}

}  // namespace
}  // namespace vexta::test
