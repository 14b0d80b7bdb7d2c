/*
 * Tests sub-band classification by TSubBand and by the free FreqToSubBand, and the TSubBandForm
 * that opens, edits and creates table files. Set writes one segment's start and end into a
 * TSubBandPlan through FieldIndex. FixturePlan builds a user table with overlaps, which is written
 * to disk and then opened by name. The form tests replace the open and save file prompts with
 * callbacks, answer messages through ScriptedMessages and check the table name kept in the
 * settings. The last test sets the program-wide SubBand pointer to show ParseSpotLine classifying
 * through it.
 */
#include "core/AppState.h"
#include "core/SubBand.h"
#include "core/SubBandForm.h"
#include "core/SuppliedData.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace vexta;

namespace {

void Set(TSubBandPlan& plan, const char* field, int start, int end)
{
    // Field names are the segment name plus "Start" or "End"; FieldIndex maps that name to its
    // slot in Limits.
    plan.Limits[size_t(TSubBandPlan::FieldIndex(QString(field) + "Start"))] = start;
    plan.Limits[size_t(TSubBandPlan::FieldIndex(QString(field) + "End"))] = end;
}

// A user table with overlapping 20 m segments and a 80 m CW segment reaching over 60 m.
TSubBandPlan FixturePlan()
{
    TSubBandPlan plan;
    Set(plan, "CW160", 1800, 1840);
    Set(plan, "SSB160", 1840, 2000);
    Set(plan, "CW80", 3500, 5400);
    Set(plan, "CW40", 5326, 7040);
    Set(plan, "SSB40", 7040, 7300);
    Set(plan, "RTTY30", 10130, 10150);
    Set(plan, "CW20", 14000, 14100);
    Set(plan, "SSB20", 14050, 14350);
    Set(plan, "RTTY20", 14080, 14090);
    Set(plan, "SSB10", 28300, 29700);
    return plan;
}

}  // namespace

TEST(SubBand, FixtureTableCases)
{
    QString error;
    ASSERT_TRUE(TSubBand::WritePlan(ResolveInProgramDir("Sub_Fixture.db"), FixturePlan(), &error))
        << qPrintable(error);
    TSubBand sub;
    ASSERT_TRUE(sub.Open("Sub_Fixture.db")) << qPrintable(sub.Error());
    // Each pair is a kHz value and its expected code. At 1840 both CW160 and SSB160 match, and
    // SSB160's code 11 wins. From 50100 up, codes 31 to 36 come without any entry in this table.
    const std::pair<int, int> cases[] = {
        {1799, 0},    {1800, 1},    {1840, 11},   // both limits inclusive, the later segment wins
        {2000, 11},   {3500, 2},
        {5324, 2},    // below 60 m the table decides
        {5325, 13},   {5330, 13},   {5425, 13},   // 60 m whatever CW80 and CW40 say
        {5426, 4},    {7040, 14},   {10140, 25},
        {14060, 16},  // inside CW and SSB: the SSB segment, tested later
        {14085, 26},  {14100, 16},  {14351, 0},
        {28299, 0},   {29000, 20},
        {50100, 31},  {144300, 32}, {222100, 33}, {432100, 34}, {903000, 35}, {1296000, 36},
        {0, 0},
    };
    for (const auto& [khz, code] : cases)
        EXPECT_EQ(sub.FreqToSubBand(khz), code) << khz;
}

// Disabled segments (0-0) match nothing, not even 0 kHz.
TEST(SubBand, AllSegmentsDisabled)
{
    // A default-constructed plan has every segment at 0-0.
    const TSubBandPlan none;
    // 60 m and the VHF and UHF ranges are classified even with every segment disabled: 5330 gives
    // 13, 50000 and 54000 give 31, and 146000 gives 32.
    const std::pair<int, int> cases[] = {{0, 0},      {1, 0},      {1820, 0},   {5330, 13},
                                         {14020, 0},  {50000, 31}, {54000, 31}, {146000, 32}};
    for (const auto& [khz, code] : cases)
        EXPECT_EQ(FreqToSubBand(none, khz), code) << khz;
}

TEST(SubBand, SuppliedPlanClassifiesTheHfBands)
{
    ASSERT_TRUE(InstallSuppliedFile("SubBand.db"));
    TSubBand sub;
    ASSERT_TRUE(sub.Open("SubBand.db")) << qPrintable(sub.Error());
    // Each HF band has three codes ten apart. On 160 m, 1820 gives 1, 1840 gives 21 and 1900 gives
    // 11.
    const std::pair<int, int> cases[] = {
        {1820, 1},   {1840, 21},  {1900, 11},  {3520, 2},   {3580, 22},  {3750, 12},  {7010, 4},
        {7045, 24},  {7150, 14},  {10110, 5},  {10140, 25}, {14025, 6},  {14080, 26}, {14250, 16},
        {18080, 7},  {18100, 27}, {18130, 17}, {21025, 8},  {21080, 28}, {21300, 18}, {24900, 9},
        {24920, 29}, {24950, 19}, {28025, 10}, {28080, 30}, {28500, 20}, {5357, 13},  {50125, 31},
    };
    for (const auto& [khz, code] : cases)
        EXPECT_EQ(sub.FreqToSubBand(khz), code) << khz;
}

TEST(SubBandForm, MissingTableIsReportedOnceWithItsName)
{
    // The stored table name points at a file that does not exist.
    TIniFile(SettingsFileName()).WriteString("SubBands", "Tablename", "Sub_Gone.db");
    TSubBand sub;
    TSubBandForm form(sub);
    int asked = 0;
    form.AskOpenFile = [&] {
        ++asked;
        return QString();
    };
    ScriptedMessages script;
    // Start reports the failure once and asks for a file once; the prompt's empty answer leaves no
    // table open.
    form.Start();
    EXPECT_EQ(script.Texts(), std::vector<QString>{"Error opening Sub_Gone.db"});
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(sub.IsOpen());
    EXPECT_EQ(sub.FreqToSubBand(14025), 0);  // lookups go on, in silence, as "no segment"
    EXPECT_EQ(sub.FreqToSubBand(5330), 13);
}

TEST(SubBandForm, EditsTakeEffectAtOnceAfterOkAndBadOnesAreRefused)
{
    TSubBand sub;
    TSubBandForm form(sub);
    form.AskOpenFile = [] { return QString(); };
    form.Start();  // copies and opens the supplied table
    ASSERT_TRUE(sub.IsOpen());
    EXPECT_EQ(form.windowTitle(), "Sub-Band Configuration  -  SubBand.db");
    form.show();
    // The form's edit for the 20 m CW upper limit shows the supplied table's 14069.
    const int cw20End = TSubBandPlan::FieldIndex("CW20End");
    EXPECT_EQ(form.FieldEdit(cw20End)->text(), "14069");
    {
        ScriptedMessages script;
        // A letter o in place of a zero makes the value invalid, so accept shows the message and
        // keeps the form open.
        form.FieldEdit(cw20End)->setText("14o99");
        form.accept();
        EXPECT_EQ(script.Texts(), std::vector<QString>{"Invalid Frequency"});
        EXPECT_TRUE(form.isVisible());
    }
    form.FieldEdit(cw20End)->setText("14099");
    form.accept();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(sub.FreqToSubBand(14090), 26);  // RTTY20 is tested later and still wins
    // Setting both RTTY20 limits to 0 disables that segment, so after the edits are posted 14090
    // falls back to CW20's code 6.
    form.FieldEdit(TSubBandPlan::FieldIndex("RTTY20Start"))->setText("0");
    form.FieldEdit(TSubBandPlan::FieldIndex("RTTY20End"))->setText("0");
    ASSERT_TRUE(form.PostEdits());
    EXPECT_EQ(sub.FreqToSubBand(14090), 6);

    TSubBand reread;  // on disk as well
    ASSERT_TRUE(reread.Open("SubBand.db"));
    EXPECT_EQ(reread.FreqToSubBand(14090), 6);
    // The settings keep the table's bare name.
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("SubBands", "Tablename", ""), "SubBand.db");
}

TEST(SubBandForm, NewTableCopiesTheSuppliedOneAndOpenTableReportsFailures)
{
    TSubBand sub;
    TSubBandForm form(sub);
    form.AskOpenFile = [] { return QString(); };
    form.Start();
    QString proposed;
    // The save prompt receives the proposed name and answers with a full path in the program
    // folder.
    form.AskSaveFile = [&](const QString& name) {
        proposed = name;
        return QDir(ProgramDir()).filePath(name);
    };
    {
        ScriptedMessages script;
        // The scripted answer names the new table, and the form builds "Sub_Contest.db" from it.
        script.Input(QString("Contest"));
        form.NewTable();
        EXPECT_EQ(proposed, "Sub_Contest.db");
        EXPECT_EQ(script.Count(), 1);  // only the name was asked
    }
    EXPECT_EQ(form.windowTitle(), "Sub-Band Configuration  -  Sub_Contest.db");
    // The new table is a copy of the supplied one, so 14025 is still code 6.
    EXPECT_EQ(sub.FreqToSubBand(14025), 6);
    EXPECT_TRUE(TIniFile(SettingsFileName()).ReadString("SubBands", "Tablename", "").endsWith("Sub_Contest.db"));
    {
        ScriptedMessages script;  // again: the existing file is confirmed first, No stops
        script.Input(QString("Contest"));
        // No refuses the overwrite; a count of two shows that only the name prompt and the
        // confirmation appeared.
        script.Answer(mrNo);
        form.NewTable();
        ASSERT_EQ(script.Count(), 2);
        EXPECT_EQ(script.LastText(), "File Sub_Contest.db already exists. Overwrite?");
    }
    {
        ScriptedMessages script;
        const QString bad = QDir(ProgramDir()).filePath("Sub_Bad.db");
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file holding only "junk" cannot be opened as a table, so OpenTable reports it by full
        // path.
        f.write("junk");
        f.close();
        form.AskOpenFile = [&] { return bad; };
        form.OpenTable();
        EXPECT_EQ(script.Texts(), std::vector<QString>{"Cannot open " + bad});
    }
}

// The spot-line parser classifies through the program's sub-band table.
TEST(SubBand, SpotLinesUseTheProgramTable)
{
    ASSERT_TRUE(InstallSuppliedFile("SubBand.db"));
    TSubBand sub;
    ASSERT_TRUE(sub.Open("SubBand.db"));
    // SubBand is the program-wide table pointer; it is set back to null below so the last parse
    // runs without a table.
    SubBand = &sub;
    TCallBandMode spot;
    ASSERT_TRUE(ParseSpotLine("DX de W1AW:      14025.0  DL1ABC       cq cq                     1200Z", spot));
    EXPECT_EQ(spot.SubBand, 6);
    EXPECT_EQ(spot.Band, 8);
    EXPECT_EQ(spot.Mode, 1);
    ASSERT_TRUE(ParseSpotLine("DX de W1AW:      14250.0  DL1ABC       up 5                      1200Z", spot));
    EXPECT_EQ(spot.SubBand, 16);
    EXPECT_EQ(spot.Mode, 2);
    SubBand = nullptr;
    ASSERT_TRUE(ParseSpotLine("DX de W1AW:      14025.0  DL1ABC       cq cq                     1200Z", spot));
    EXPECT_EQ(spot.SubBand, 0);  // without a table no segment matches
}
