#include "contest/rules/Bartg.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"

namespace vexta::test {
namespace {

const QString kBartgNumberQ = "Invalid number. Correct it now?";
const QString kBartgTimeQ = "Invalid time. Correct it now?";

class BartgRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(BartgRules, CallAreasAndContinents)
{
    const struct {
        const char* call;
        const char* area;
        const char* continent;
    } cases[] = {
        {"W6AAA", "W6", "NA"},      {"KH6XX", "", "OC"},       {"VE3BBB", "VE3", "NA"}, {"VK2CCC", "VK2", "OC"},
        {"JA1XYZ", "JA1", "AS"},    {"W1AW/4", "W4", "NA"},    {"DL1ABC", "", "EU"},    {"ZS6AAA", "", "AF"},
        {"PY2XX", "", "SA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        TCountryData country;
        ASSERT_EQ(host.countries->LookupCall(c.call, country), 1);
        EXPECT_EQ(TBartg::CallAreaOf(c.call, country.DxccNumber), c.area);
        EXPECT_EQ(TBartg::ContinentText(country.Continent), c.continent);
    }
    EXPECT_EQ(TBartg::CallAreas().size(), 40);
    EXPECT_EQ(TBartg::CallAreas().mid(8, 3), (QStringList{"JA9", "JA0", "VE1"}));
}

TEST_F(BartgRules, HfExchangeCases)
{
    RunExchangeCases<TBartgHF>(
        host,
        {
            {"W6 on 20 m: country and area", "DL1ABC", "W6AAA", bc20m, mdRTTY, "7", "930", {}, true, "", 1,
             "United States", "W6", "", "0007", "0930"},
            {"a Japanese call area", "DL1ABC", "JA1XYZ", bc15m, mdRTTY, "123", "1200", {}, true, "", 1, "Japan", "JA1",
             "", "0123", "1200"},
            {"no call area in Europe", "DL1ABC", "G4ZZZ", bc40m, mdRTTY, "12", "0001", {}, true, "", 1, "England", "",
             "", "0012", "0001"},
            {"letters for a number kept on No", "DL1ABC", "G4ZZZ", bc20m, mdRTTY, "X", "1200", {false}, true,
             kBartgNumberQ, 1, "England", "", "", "X", "1200"},
            {"letters for a number corrected on Yes", "DL1ABC", "G4ZZZ", bc20m, mdRTTY, "X", "1200", {true}, false,
             kBartgNumberQ},
            {"an hour past 23 corrected on Yes", "DL1ABC", "G4ZZZ", bc20m, mdRTTY, "5", "2560", {true}, false,
             kBartgTimeQ},
            {"no time kept on No", "DL1ABC", "G4ZZZ", bc20m, mdRTTY, "5", "", {false}, true, kBartgTimeQ, 1, "England",
             "", "", "0005", ""},
        });
}

TEST_F(BartgRules, HfContinentsCountOnceAndComeBackWhenTheirLastQsoGoes)
{
    host.SetOwn("DL1ABC");
    TBartgHF module(host);
    host.window.rules = &module;
    module.InitContest();
    module.ArrangePanels();
    EXPECT_EQ(host.panels["Needed Continents"], TBartg::Continents());
    QStringList areas = TBartg::CallAreas();
    areas.sort();
    EXPECT_EQ(host.mults.ValidMults(), areas);

    auto log = [&](const QString& call, int band) {
        TContestData d = host.Qso(call, band, mdRTTY, "1", "1200");
        d.Time = QTime(12, 34);
        module.GetCallMultipliers(call, d);
        host.boxes[fcMultBox] = d.Multiplier2;
        d.NewMult = false;
        EXPECT_TRUE(module.ValidateExchange(d));
        host.liveQsos.push_back(d);
        return d;
    };
    const TContestData w6 = log("W6AAA", bc20m);
    EXPECT_EQ(w6.Field4, "NA");
    EXPECT_TRUE(w6.NewMult);
    EXPECT_EQ(w6.Field3, "1234") << "without the ^ macro the time sent is the QSO's";
    EXPECT_EQ(module.NeededContinents(), (QStringList{"AF", "AS", "EU", "OC", "SA"}));
    EXPECT_EQ(host.panels["Needed Continents"], module.NeededContinents());
    EXPECT_FALSE(host.mults.IsNewMult("NA", bc160m, mdRTTY)) << "booked in the 160 m slot";
    host.fixedTime = "1236";
    const TContestData ve = log("XE1AAA", bc40m);
    EXPECT_EQ(ve.Field4, "NA");
    EXPECT_FALSE(ve.NewMult) << "North America counted once in the contest";
    EXPECT_EQ(module.NeededContinents().size(), 5);
    EXPECT_EQ(ve.Field3, "1236") << "the time the ^ macro sent";

    // The first NA QSO voided: the VE still holds the continent; voided too, NA is needed again.
    host.liveQsos[0].Points = -1;
    module.RecountQso(w6);
    EXPECT_FALSE(module.NeededContinents().contains("NA"));
    host.liveQsos[1].Points = -1;
    module.RecountQso(ve);
    EXPECT_EQ(module.NeededContinents(), TBartg::Continents()) << "back in its place";
    EXPECT_TRUE(host.mults.IsNewMult("NA", bc160m, mdRTTY));

    // A log loading books its continents again.
    module.SetupForLogMode();
    TContestData loaded = w6;
    loaded.NewMult = false;
    module.RescoreLoadedQso(loaded);
    EXPECT_TRUE(loaded.NewMult);
    EXPECT_FALSE(module.NeededContinents().contains("NA"));
    host.window.rules = nullptr;
}

TEST_F(BartgRules, HfScoreIsPointsTimesMultipliersTimesContinents)
{
    host.SetOwn("DL1ABC");
    TBartgHF module(host);
    host.totals[4][0] = {0, 3, 0, 0};   // the continents, in the 160 m slot
    host.totals[4][3] = {10, 6, 0, 10};  // 20 m
    host.totals[4][2] = {5, 4, 0, 5};    // 40 m
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(2, 0), host.Cell(2, 1), host.Cell(2, 2)}), (QStringList{"10", "6", "10"}));
    EXPECT_EQ((QStringList{host.Cell(5, 0), host.Cell(5, 1), host.Cell(5, 2)}), (QStringList{"15", "13", "15"}));
    EXPECT_EQ(host.claimed, "450") << "15 points x 10 multipliers x 3 continents";
}

TEST_F(BartgRules, SprintExchangeAndOncePerContest)
{
    RunExchangeCases<TBartgSprint>(
        host,
        {
            {"W6: country, area, continent", "DL1ABC", "W6AAA", bc20m, mdRTTY, "7", "", {}, true, "", 1,
             "United States", "W6", "", "0007", ""},
            {"England: no area", "DL1ABC", "G4ZZZ", bc20m, mdRTTY, "12", "", {}, true, "", 1, "England", "", "", "0012",
             ""},
            {"letters corrected on Yes", "DL1ABC", "G4ZZZ", bc20m, mdRTTY, "X", "", {true}, false, kBartgNumberQ},
        });
    host.SetOwn("DL1ABC");
    TBartgSprint module(host);
    host.window.rules = &module;
    module.InitContest();
    EXPECT_EQ(host.mults.ValidMults().size(), 46);
    for (const QString& continent : TBartg::Continents())
        EXPECT_TRUE(host.mults.IsValidMult(continent)) << continent.toStdString();
    TContestData w6 = host.Qso("W6AAA", bc20m, mdRTTY, "1");
    module.GetCallMultipliers("W6AAA", w6);
    EXPECT_EQ((std::pair{w6.Multiplier1, w6.Mult1Field}), (std::pair{QString("W6"), int(fcMultBox)}));
    host.boxes[fcMultBox] = "W6";
    ASSERT_TRUE(module.ValidateExchange(w6));
    EXPECT_EQ(w6.Field4, "NA");
    EXPECT_FALSE(host.mults.IsNewMult("NA", bc40m, mdRTTY)) << "once in the contest";
    // Voided, the continent is released with its last QSO.
    module.RecountQso(w6);
    EXPECT_TRUE(host.mults.IsNewMult("NA", bc40m, mdRTTY));

    host.totals[4][3] = {10, 0, 0, 10};
    host.totals[4][17] = {10, 7, 0, 10};
    module.UpdateScore();
    EXPECT_EQ(host.Cell(2, 0), "10");
    EXPECT_EQ(host.Cell(2, 1), "") << "multipliers count once, not by band";
    EXPECT_EQ((QStringList{host.Cell(5, 0), host.Cell(5, 1), host.Cell(5, 2)}), (QStringList{"10", "7", "10"}));
    EXPECT_EQ(host.claimed, "70");
    host.window.rules = nullptr;
}

TEST_F(BartgRules, DigitalWordsAndCabrillo)
{
    host.SetOwn("DL1ABC");
    TBartgHF hf(host);
    const struct {
        const char* word;
        const char* box1;
        const char* box2;
    } words[] = {{"12/1234", "12", "1234"}, {"1234/1235", "", "1235"}, {"57", "57", ""}, {"0930", "", "0930"}};
    for (const auto& w : words) {
        SCOPED_TRACE(w.word);
        host.boxes[fcField1] = host.boxes[fcField2] = "";
        hf.PutDigitalText(w.word);
        EXPECT_EQ(host.boxes[fcField1], w.box1);
        EXPECT_EQ(host.boxes[fcField2], w.box2);
    }
    hf.PutDigitalText("W6AAA");
    EXPECT_EQ(host.cancels, 1) << "a call clears the line first";
    EXPECT_EQ(host.enteredCalls, QStringList{"W6AAA"});

    host.OpenLog("BARTG_HF_2024_C8.db");
    host.categories = {4, 5, 4};  // Multi-Op Single-Tx, 20 m, low power
    hf.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "BARTG-RTTY");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power, host.header.Mode,
                                host.header.RecordNumberColumn, host.header.QsoNumberWidth}),
              (std::vector<int>{4, 5, 4, 3, 0, 4}));
    EXPECT_EQ(host.window.cabrilloFields,
              (std::vector<std::pair<int, int>>{{fcSentRst, 42}, {fcQsoNumber, 46}, {fcField3, 51}, {fcCall, 56},
                                                {fcRcvdRst, 67}, {fcField1, 71}, {fcField2, 76}}));

    TBartgSprint sprint(host);
    host.window.cabrilloFields.clear();
    host.categories = {2, 3};  // Single-Op, high power
    sprint.MakeCabrilloFile();
    EXPECT_EQ(host.header.Contest, "BARTG-SPRINT");
    EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Power}),
              (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(host.window.cabrilloFields,
              (std::vector<std::pair<int, int>>{{fcQsoNumber, 49}, {fcCall, 56}, {fcField1, 74}}));
    host.categories = {22};
    sprint.MakeCabrilloFile();
    EXPECT_EQ(host.asked.back().second, (QList<int>{2, 4, 20, 21})) << "no Single-Op 6 in the Sprint";
}

}  // namespace
}  // namespace vexta::test
