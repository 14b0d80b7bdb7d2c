#include "contest/rules/IotaContest.h"

#include "RulesTestHost.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"

namespace vexta::test {
namespace {

const QString kIotaTestRefQ = "Invalid IOTA number. Correct it now?";
const QString kIotaTestSerialQ = "Invalid serial number. Correct it now?";

class IotaRules : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(IotaRules, ReferencesSerialsAndPoints)
{
    struct TIotaCase {
        const char* name;
        const char* own;  // "My IOTA"
        QString serial, reference;
        std::vector<bool> answers;
        bool accepted;
        QString question;
        int points;
        QString mult, field1, field2, field3;
    };
    for (const TIotaCase& c : std::vector<TIotaCase>{
             {"the own island", "EU-005", "12", "EU005", {}, true, "", 3, "", "0012", "EU005", "EU-005"},
             {"the own island typed without hyphen", "eu005", "12", "EU-005", {}, true, "", 3, "", "0012", "EU005",
              "EU-005"},
             {"another island", "EU-001", "12", "EU005", {}, true, "", 15, "EU005", "0012", "EU005", "EU-005"},
             {"typed with hyphen, lower case", "", "123", "oc-001", {}, true, "", 15, "OC001", "0123", "OC001",
              "OC-001"},
             {"a mainland station", "EU-005", "7", "", {}, true, "", 3, "", "0007", "", ""},
             {"no IOTA continent, Yes corrects", "", "7", "AN001", {true}, false, kIotaTestRefQ},
             {"not three digits, Yes corrects", "", "7", "EU05X", {true}, false, kIotaTestRefQ},
             {"a new reference, No keeps it", "", "7", "AN001", {false}, true, kIotaTestRefQ, 15, "AN001", "0007",
              "AN001", "AN-001"},
             {"no serial, Yes corrects", "", "1A", "", {true}, false, kIotaTestSerialQ},
         }) {
        SCOPED_TRACE(c.name);
        host.SetOwn("G4ABC");
        host.boxes[fcUserInfo] = c.own;
        TIotaContest module(host);
        host.questions.clear();
        host.answers.assign(c.answers.begin(), c.answers.end());
        TContestData d = host.Qso("DL1XYZ", bc20m, mdCW, c.serial, c.reference);
        ASSERT_TRUE(module.GetCallMultipliers(d.Call, d));
        EXPECT_EQ(d.Mult1Field, fcField2);
        EXPECT_EQ(module.ValidateExchange(d), c.accepted);
        EXPECT_EQ(host.questions.join(" | "), c.question);
        if (!c.accepted)
            continue;
        EXPECT_EQ(d.Points, c.points);
        EXPECT_EQ((QStringList{d.Multiplier1, d.Field1, d.Field2, d.Field3}),
                  (QStringList{c.mult, c.field1, c.field2, c.field3}));
        TQsoData qso;
        module.FormatFieldsForMainLog(d, qso);
        EXPECT_EQ(qso.IOTA, c.field3);
    }
}

TEST_F(IotaRules, ReferencesCountPerBandAndModeInTheScore)
{
    host.SetOwn("G4ABC");
    TIotaContest module(host);
    EXPECT_EQ(host.scoreRowTitles, (QStringList{"80", "40", "20", "15", "10", "Total"}));
    EXPECT_EQ(host.scoreColumnTitles, (QStringList{"CW Q", "CW M", "PH Q", "PH M"}));
    // The same reference on 20 m CW and 20 m SSB: two multipliers.
    host.mults.MarkMult("EU005", bc20m, mdCW, TMults::maBook);
    EXPECT_FALSE(host.mults.IsNewMult("EU005", bc20m, mdCW));
    EXPECT_TRUE(host.mults.IsNewMult("EU005", bc20m, mdSSB));
    EXPECT_TRUE(host.mults.IsNewMult("EU005", bc40m, mdCW));

    host.totals[1][3] = {10, 4, 0, 60};   // 20 m CW
    host.totals[2][3] = {5, 2, 0, 45};    // 20 m SSB
    host.totals[1][1] = {2, 1, 0, 18};    // 80 m CW
    host.totals[2][6] = {3, 1, 0, 45};    // 6 m SSB: no row of the score
    module.UpdateScore();
    EXPECT_EQ((QStringList{host.Cell(2, 0), host.Cell(2, 1), host.Cell(2, 2), host.Cell(2, 3)}),
              (QStringList{"10", "4", "5", "2"}));
    EXPECT_EQ((QStringList{host.Cell(5, 0), host.Cell(5, 1), host.Cell(5, 2), host.Cell(5, 3)}),
              (QStringList{"12", "5", "5", "2"}));
    EXPECT_EQ(host.claimed, "861") << "(5 + 2) x (60 + 45 + 18)";
}

TEST_F(IotaRules, CabrilloHeaderLines)
{
    host.SetOwn("G4ABC");
    TIotaContest module(host);
    host.OpenLog("IOTA_All_2024.db");
    struct TIotaHeaderCase {
        std::deque<int> categories;
        std::deque<bool> expedition;
        std::deque<std::optional<QString>> island;
        int op, mode, power;
        QStringList extra;
    };
    for (const TIotaHeaderCase& c : std::vector<TIotaHeaderCase>{
             {{2, 1, 0, 4}, {false}, {}, 2, 1, 4,
              {"CATEGORY-ASSISTED: NON-ASSISTED", "CATEGORY-DXPEDITION: NON-EXPEDITION", "CATEGORY-TIME: 12-HOURS"}},
             {{3, 4, 1, 3}, {true}, {QString("Isle of  Wight ")}, 3, 4, 3,
              {"CATEGORY-ASSISTED: ASSISTED", "CATEGORY-DXPEDITION: EXPEDITION", "IOTA-ISLAND-NAME: Isle of Wight",
               "CATEGORY-TIME: 24-HOURS"}},
             // Multi-Op: mixed and 24 hours without asking; a cancelled island name adds no line.
             {{4, 5}, {true}, {std::nullopt}, 4, 4, 5, {"CATEGORY-DXPEDITION: EXPEDITION", "CATEGORY-TIME: 24-HOURS"}},
         }) {
        host.categories = c.categories;
        host.informationAnswers = c.expedition;
        host.inputs = c.island;
        host.header = {};
        host.window.cabrilloFields.clear();
        module.MakeCabrilloFile();
        EXPECT_EQ(host.header.Contest, "RSGB-IOTA");
        EXPECT_EQ((std::vector<int>{host.header.Operator, host.header.Band, host.header.Mode, host.header.Power}),
                  (std::vector<int>{c.op, 1, c.mode, c.power}));
        EXPECT_EQ(host.header.HeaderExtra, c.extra);
    }
    EXPECT_EQ(host.informations.first(), "Were you an island expedition?");
    EXPECT_EQ(host.inputPrompts.first(), "Island Name: Enter name:");
    // The sent serial as stored, four digits with zeros; the own and the received reference.
    EXPECT_EQ((std::vector<int>{host.header.RecordNumberColumn, host.header.SerialColumn, host.header.QsoNumberWidth}),
              (std::vector<int>{0, 49, 4}));
    EXPECT_TRUE(host.header.QsoNumberZeroPad);
    EXPECT_EQ(host.window.cabrilloFields, (std::vector<std::pair<int, int>>{{fcSentRst, 45}, {fcUserInfo, 54},
                                                                           {fcCall, 61}, {fcRcvdRst, 75},
                                                                           {fcField1, 79}, {fcField3, 84}}));
    // A cancelled time question writes nothing, as every cancelled category question.
    const int written = host.window.written;
    host.categories = {2, 1};
    module.MakeCabrilloFile();
    EXPECT_EQ(host.window.written, written);
    host.logOpen = false;
    module.MakeCabrilloFile();
    EXPECT_EQ(host.errors.last(), "No Contest Log Open");
}

}  // namespace
}  // namespace vexta::test
