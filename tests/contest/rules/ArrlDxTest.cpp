#include "contest/rules/ArrlDx.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kArrlDxTestPowerQ = "Invalid power. Correct it now?";
const QString kArrlDxTestStateQ = "Invalid state/province. Correct it now?";

class ArrlDxRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
    // The DX side's own power, typed into "My Power".
    std::function<void(TArrlDxA&)> Power(const QString& power)
    {
        return [this, power](TArrlDxA&) { host.boxes[fcUserInfo] = power; };
    }
};

TEST_F(ArrlDxRules, OnlyContactsAcrossTheTwoSidesCount)
{
    RunExchangeCases<TArrlDxA>(
        host,
        {
            // The published rules: 3 points a QSO between W/VE and DX; W/VE counts DXCC countries, DX
            // the states, DC and the Canadian areas; other contacts count nothing.
            {"W/VE works DX", "K1ABC", "DL1XYZ", bc20m, mdCW, "100", "", {}, true, "", 3, "Fed. Rep. of Germany", "",
             "", "100", ""},
            {"Alaska is DX", "K1ABC", "KL7XYZ", bc15m, mdCW, "1000", "", {}, true, "", 3, "Alaska", "", "", "1000", ""},
            {"W/VE works W/VE", "K1ABC", "VE3XYZ", bc20m, mdCW, "ON", "", {}, true, "", 0, "", "", "", "ON", ""},
            // The power as DX stations send it: "KW" is a kilowatt, a number may carry its unit.
            {"KW is 1000", "K1ABC", "JA1XYZ", bc20m, mdSSB, "KW", "", {}, true, "", 3, "Japan", "", "", "1000", ""},
            {"100W is 100", "K1ABC", "JA1XYZ", bc20m, mdSSB, "100W", "", {}, true, "", 3, "Japan", "", "", "100", ""},
            {"letters for the power kept on No", "K1ABC", "JA1XYZ", bc20m, mdSSB, "QRO", "", {false}, true,
             kArrlDxTestPowerQ, 3, "Japan", "", "", "QRO", ""},
            {"letters for the power corrected on Yes", "K1ABC", "JA1XYZ", bc20m, mdSSB, "QRO", "", {true}, false,
             kArrlDxTestPowerQ},
        });
    EXPECT_EQ(host.focused, std::vector<int>{fcField1});
    RunExchangeCases<TArrlDxA>(
        host,
        {
            {"DX works a state", "DL1ABC", "W6XYZ", bc20m, mdCW, "CA", "", {}, true, "", 3, "CA", "", "", "CA", ""},
            {"DC counts", "DL1ABC", "W3XYZ", bc40m, mdCW, "DC", "", {}, true, "", 3, "DC", "", "", "DC", ""},
            {"a Canadian area", "DL1ABC", "VE8XYZ", bc20m, mdCW, "NU", "", {}, true, "", 3, "NU", "", "", "NU", ""},
            {"unknown state kept on No", "DL1ABC", "W6XYZ", bc20m, mdCW, "ZZ", "", {false}, true, kArrlDxTestStateQ, 3,
             "", "", "", "ZZ", ""},
            {"AK is no multiplier", "DL1ABC", "W6XYZ", bc20m, mdCW, "AK", "", {false}, true, kArrlDxTestStateQ, 3, "",
             "", "", "AK", ""},
            {"unknown state corrected on Yes", "DL1ABC", "W6XYZ", bc20m, mdCW, "ZZ", "", {true}, false,
             kArrlDxTestStateQ},
            {"DX works DX", "DL1ABC", "G3XYZ", bc20m, mdCW, "599", "", {}, true, "", 0, "", "", "", "599", ""},
            {"Hawaii is DX", "DL1ABC", "KH6XYZ", bc20m, mdCW, "100", "", {}, true, "", 0, "", "", "", "100", ""},
        },
        Power("100"));

    // The DX side cannot log without its own power.
    host.SetOwn("DL1ABC");
    TArrlDxA module(host);
    host.boxes[fcUserInfo].clear();
    host.focused.clear();
    TContestData d = host.Qso("W6XYZ", bc20m, mdCW, "CA");
    EXPECT_FALSE(module.ValidateExchange(d));
    EXPECT_EQ(host.errors, QStringList{"You must enter your power"});
    EXPECT_EQ(host.focused, std::vector<int>{fcUserInfo});
}

TEST_F(ArrlDxRules, EachSideSetsUpItsOwnExchange)
{
    host.SetOwn("K1ABC");
    {
        TArrlDxA module(host);
        host.window.rules = &module;
        module.InitContest();
        EXPECT_TRUE(module.IsWVeStation());
        EXPECT_EQ(host.identity.ContestName, "Arrl Dx");
        EXPECT_EQ(host.config.Entry.Titles[0], "Power");
        EXPECT_EQ(host.gridTitles["Field1"], "Power");
        EXPECT_TRUE(host.config.MyExchangeLabel.isEmpty()) << "W/VE sends its state from the defaults";
        EXPECT_EQ(host.mults.ValidMults().size(), 14);
        EXPECT_TRUE(host.mults.IsValidMult("NU"));
        EXPECT_EQ(host.exchangeKeys, &module);
        host.window.rules = nullptr;
    }
    EXPECT_EQ(host.exchangeKeys, nullptr) << "the module takes its key handler with it";

    host.SetOwn("DL1ABC");
    TArrlDxA module(host);
    host.window.rules = &module;
    module.InitContest();
    EXPECT_EQ(host.config.Entry.Titles[0], "State");
    EXPECT_EQ(host.gridTitles["Field1"], "State");
    EXPECT_EQ(host.config.MyExchangeLabel, "My Power");
    EXPECT_EQ(host.config.NeededTitle, "States");
    EXPECT_EQ(host.mults.ValidMults().size(), 48 + 1 + 14);
    EXPECT_TRUE(host.mults.IsValidMult("DC"));
    EXPECT_FALSE(host.mults.IsValidMult("HI"));
    // States count per band.
    host.mults.ResetNeededLists();
    host.mults.MarkMult("CA", bc20m, mdCW, TMults::maBook);
    EXPECT_FALSE(host.mults.IsNewMult("CA", bc20m, mdCW));
    EXPECT_TRUE(host.mults.IsNewMult("CA", bc40m, mdCW));
    host.window.rules = nullptr;
}

TEST_F(ArrlDxRules, CallMultipliersOfBothSides)
{
    host.SetOwn("K1ABC");
    {
        TArrlDxA module(host);
        TContestData d;
        EXPECT_FALSE(module.GetCallMultipliers("VE3XYZ", d)) << "W/VE does not work W/VE";
        EXPECT_TRUE(module.GetCallMultipliers("DL1XYZ", d));
        EXPECT_EQ(d.Multiplier1, "Fed. Rep. of Germany");
        EXPECT_EQ(d.Mult1Field, fcCountryBox);
        EXPECT_EQ(d.Mult1Kind, 1);
    }
    host.SetOwn("DL1ABC");
    TArrlDxA module(host);
    TContestData previous;
    previous.Field1 = "CT";
    host.window.previous["W1XYZ"] = previous;
    TContestData d;
    EXPECT_TRUE(module.GetCallMultipliers("W1XYZ", d));
    EXPECT_EQ(d.Multiplier1, "CT") << "the state of the earlier QSO";
    EXPECT_EQ(d.Mult1Field, fcField1);
    EXPECT_EQ(d.Mult1Kind, MultKindValidOnly);
    EXPECT_FALSE(module.GetCallMultipliers("G3XYZ", d));
    EXPECT_FALSE(module.GetCallMultipliers("", d));
    EXPECT_EQ(d.Mult1Field, fcField1) << "an empty call still shows the state box's status";
}

TEST_F(ArrlDxRules, KInThePowerBoxStandsFor1000Watts)
{
    host.SetOwn("K1ABC");
    {
        TArrlDxA module(host);
        TEntryBoxesDouble line;
        line.texts[fcCall] = "DL1XYZ";
        line.Type(module, "k");
        EXPECT_EQ(line.texts[fcField1], "1000");
        line.texts[fcField1].clear();
        line.Type(module, "K");
        EXPECT_EQ(line.texts[fcField1], "1000");
        // The unit typed after the power is no part of it.
        for (const auto& [typed, kept] : {std::pair{"kw", "1000"}, {"100w", "100"}, {"w", "w"}}) {
            line.texts[fcField1].clear();
            line.Type(module, typed);
            EXPECT_EQ(line.texts[fcField1], kept) << typed;
        }
        line.texts[fcField1].clear();
        line.texts[fcCall] = "VE3XYZ";
        line.Type(module, "k");
        EXPECT_EQ(line.texts[fcField1], "k") << "a W/VE contact keeps the letter";
    }
    host.SetOwn("DL1ABC");
    TArrlDxA module(host);
    TEntryBoxesDouble line;
    line.texts[fcCall] = "W1XYZ";
    line.Type(module, "k");
    EXPECT_EQ(line.texts[fcField1], "k") << "the DX side types states";
}

TEST_F(ArrlDxRules, CabrilloOfBothSides)
{
    host.SetOwn("K1ABC", {}, {}, "CT");
    TArrlDxA module(host);
    host.OpenLog("ArrlDx_2024_C8.db");
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors, QStringList{"Cannot determine mode from filename"});
    host.OpenLog("ArrlDx_SSB_2024_C8.db");
    host.categories = {2, 1, 4};  // Single-Op, all bands, Low
    module.MakeCabrilloFile();
    ASSERT_EQ(host.window.written, 1);
    EXPECT_EQ(host.header.Contest, "ARRL-DX-SSB");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode}),
              (std::vector<int>{2, 1, 4, 2}));
    EXPECT_EQ(host.asked[0].second, (QList<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(host.window.cabrilloTexts, (std::vector<std::pair<QString, int>>{{"CT", 49}}));
    // A single band is high power; a cancelled band question writes nothing.
    host.categories = {2, 5};
    module.MakeCabrilloFile();
    EXPECT_EQ((std::vector<int>{host.header.Band, host.header.Power}), (std::vector<int>{5, 3}));
    host.categories = {2};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.window.written, 2);

    host.SetOwn("DL1ABC");
    TArrlDxA dx(host);
    host.window.cabrilloFields.clear();
    host.window.cabrilloTexts.clear();
    host.OpenLog("ArrlDx_CW_2024_C8.db");
    host.categories = {5};  // Multi-Op Two-Tx
    dx.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "ARRL-DX-CW");
    EXPECT_EQ(host.header.Power, 3);
    EXPECT_TRUE(host.window.cabrilloTexts.empty());
    EXPECT_EQ(host.window.cabrilloFields.back(), (std::pair<int, int>{fcUserInfo, 49})) << "the own power";
}

TEST_F(ArrlDxRules, OldLogsAndTheMasterDatabase)
{
    struct TCase {
        const char *own, *country, *power, *state;
        QString field1, mult1;
    };
    const TCase cases[] = {
        {"K1ABC", "Fed. Rep. of Germany", "100", "", "100", "Fed. Rep. of Germany"},
        {"K1ABC", "Alaska", "5", "", "5", "Alaska"},
        {"DL1ABC", "United States", "", "CT", "CT", "CT"},
        {"DL1ABC", "Canada", "", "ON", "ON", "ON"},
        // A W/VE log holds no multiplier for a W/VE contact; an unknown country keeps the exchange.
        {"K1ABC", "Canada", "", "ON", "ON", ""},
        {"K1ABC", "Atlantis", "100", "", "100", ""},
        {"DL1ABC", "Atlantis", "", "CT", "CT", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " " + c.country);
        host.SetOwn(c.own);
        TArrlDxA module(host);
        TOldLogData old;
        old.Country = c.country;
        old.Power = c.power;
        old.State = c.state;
        TContestData d;
        module.ConvertOldLogRecord(old, d);
        EXPECT_EQ(d.Field1, c.field1);
        EXPECT_EQ(d.Multiplier1, c.mult1);
    }
    host.SetOwn("K1ABC");
    TArrlDxA module(host);
    TMasterData row;
    TContestData d;
    d.Field1 = "KW";
    module.FormatFieldsForMasterDatabase(d, row);
    EXPECT_TRUE(row.Power.isEmpty());
    d.Field1 = "1000";
    module.FormatFieldsForMasterDatabase(d, row);
    EXPECT_EQ(row.Power, "1000");
}

}  // namespace
}  // namespace vexta::test
