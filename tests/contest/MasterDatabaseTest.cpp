// The call history over real files: the supplied MASTER.SCP against a plain scan of the same file, the
// super-check-partial text rules, the master database table (name rule, plausibility of each field,
// the cut-call look-up, the conversion of the older layouts, adding a contest log).
#include "tests/contest/ContestTestSupport.h"

#include "contest/MasterDatabase.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/SuppliedData.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableField.h"

#include <QFile>

#include <algorithm>

namespace vexta::test {
namespace {

// Joins a name onto ProgramDir, so every file these tests create or open sits in the program
// folder.
QString ProgramFile(const QString& name) { return QDir(ProgramDir()).filePath(name); }

TEST(CallHistory, MasterScpPartialsEqualAPlainScanOfTheFile)
{
    // The supplied file must be installed first; the search ignores case, so the name on disk may
    // differ in case from MASTER.SCP.
    ASSERT_TRUE(InstallSuppliedFile("MASTER.SCP"));
    const QString path = FindFileNoCase(ProgramDir(), "MASTER.SCP");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList all;
    // Builds the reference list by hand: split on '\n', and trimming also drops a trailing '\r'.
    // Blank lines and lines starting with '#' are left out, the same rules the next test expects
    // from ParseScpText.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            all << line;
    }
    TContestConfig config;
    TMults mults(config);
    TMasterDatabase history(mults);
    ASSERT_TRUE(history.LoadScpFile(path));
    // The count is pinned to the supplied file and also has to equal the plain scan. A changed
    // file or a parsing difference then fails here before any look-up is compared.
    EXPECT_EQ(history.ScpCalls().Count(), 85456);
    EXPECT_EQ(history.ScpCalls().Count(), all.size());
    // Probes include a whole call, one letter, a digit-letter pair, a suffix, lower case, '#',
    // "A?" and empty text. Each is compared with a case-sensitive substring scan, so the partials
    // must treat the text literally and not as a pattern or case-folded.
    for (const QString text : {"K1AB", "K", "1A", "/P", "W1A", "ZZZZZZ", "k1ab", "#", "A?", ""}) {
        QStringList scanned;
        // QString::contains("") is true for every line, so without this guard the empty probe
        // would expect the whole file; with it, the empty probe expects no partials.
        if (!text.isEmpty())
            std::copy_if(all.cbegin(), all.cend(), std::back_inserter(scanned),
                         [&](const QString& call) { return call.contains(text); });
        // The partials are expected in sorted order whatever order the file lists the calls in.
        std::sort(scanned.begin(), scanned.end());
        QStringList found;
        history.FindScpPartials(text, found);
        EXPECT_EQ(found, scanned) << text.toStdString();
    }
    QStringList k1ab;
    history.FindScpPartials("K1AB", k1ab);
    EXPECT_FALSE(k1ab.isEmpty());
    // Checks K1ABC only when the file holds it; otherwise the second half of the condition lets
    // the test pass.
    EXPECT_TRUE(k1ab.contains("K1ABC") || !all.contains("K1ABC"));
}

TEST(CallHistory, ScpTextSkipsCommentsBlankLinesAndLineEnds)
{
    // The text mixes CRLF and bare LF, a blank line, leading and trailing spaces, a '#x' comment
    // and a last line with no line end; only the four calls survive.
    EXPECT_EQ(TMasterDatabase::ParseScpText("#\r\n# Release 1\r\nK1ABC\r\n\r\n  DL1XX \nW1AW/P\n#x\nN0ABC"),
              (QStringList{"K1ABC", "DL1XX", "W1AW/P", "N0ABC"}));
    ScriptedMessages messages;
    TContestConfig config;
    TMults mults(config);
    TMasterDatabase history(mults);
    // A missing file and an empty path fail silently, which the zero message count below confirms.
    EXPECT_FALSE(history.LoadScpFile(ProgramFile("missing.scp")));
    EXPECT_FALSE(history.LoadScpFile(""));
    EXPECT_EQ(messages.Count(), 0);
    // A folder of that name exists but does not read as a file.
    ASSERT_TRUE(QDir(ProgramDir()).mkpath("folder.scp"));
    EXPECT_FALSE(history.LoadScpFile(ProgramFile("folder.scp")));
    // Unlike a missing file, a path that exists but cannot be opened as a file reports an error.
    EXPECT_EQ(messages.LastText(), "Error opening " + ProgramFile("folder.scp"));
}

class MasterDatabase : public TContestLogFixture {
protected:
    ScriptedMessages messages;
    // frame, mults, config, progress and the Create, Add, Qso and LogPath helpers used below come
    // from TContestLogFixture.
    TMasterDatabase& master() { return frame.Master(); }

    // A master table of the current layout with rows (call, then fields by name).
    void MakeMaster(const QString& name, const std::vector<std::vector<std::pair<QString, QString>>>& rows)
    {
        // The chosen name goes through the name rule, so for example Master_F.db is created as
        // Master_F_C9.db.
        ASSERT_TRUE(frame.CreateMasterDatabase(ProgramFile(name)));
        TTable& t = master().Table();
        for (const auto& row : rows) {
            // Each row is appended and posted on its own; fields a row does not name keep the
            // table's default.
            t.Append();
            for (const auto& [field, value] : row)
                t.FieldByName(field).SetAsString(value);
            t.Post();
        }
        // Reloads after the rows are posted so the call look-ups below see them.
        frame.LoadMasterDatabase();
    }
    // A table of an older layout: the first count of these fields.
    static void MakeOld(const QString& name, bool withNames, const QStringList& calls)
    {
        std::vector<TFieldDef> defs{{"Call", ftString, 12},  {"Pr", ftString, 1},     {"Ck", ftSmallint, 0},
                                    {"Sec", ftString, 3},    {"Zone", ftSmallint, 0}, {"State", ftString, 2},
                                    {"Grid", ftString, 4},   {"Prefix", ftString, 5}, {"Country", ftString, 40},
                                    {"Class", ftString, 3},  {"Power", ftString, 4}};
        // Counts: 11 fields without names; with names, dropping Country gives 10, adding five
        // gives 15, and dropping Iota leaves 14.
        if (withNames) {
            defs.erase(defs.begin() + 8);  // no Country
            for (const TFieldDef& d : std::vector<TFieldDef>{{"Name", ftString, 20}, {"County", ftString, 40},
                                                              {"TenTen", ftString, 10}, {"Fists", ftString, 10},
                                                              {"Iota", ftString, 6}})
                defs.push_back(d);
            defs.pop_back();  // 14 fields: no Iota
        }
        TTable old;
        old.SetTableName(ProgramFile(name));
        old.SetFieldDefs(defs);
        old.CreateTable();
        old.Open();
        for (const QString& call : calls) {
            old.Append();
            old.FieldByName("Call").SetAsString(call);
            old.FieldByName("Sec").SetAsString("EMA");
            // Zone 5 is what the conversion test later reads back as "5".
            old.FieldByName("Zone").SetAsInteger(5);
            if (withNames)
                old.FieldByName("Name").SetAsString("JOE");
            else
                old.FieldByName("Country").SetAsString("United States");
            old.Post();
        }
    }
};

TEST_F(MasterDatabase, TheCreatedFileFollowsTheNameRuleAndAnExistingOneNeedsYes)
{
    struct {
        const char* chosen;
        const char* created;
    } cases[] = {{"/x/Master_Test.db", "/x/Master_Test_C9.db"}, {"/x/Master_A_C8.db", "/x/Master_A_C9.db"},
                 {"/x/Master_B", "/x/Master_B_C9.db"}, {"/x.d/Master_C", "/x.d/Master_C_C9.db"}};
    // Rule shown by the cases: an existing _C<digit> suffix becomes _C9, a missing .db is added,
    // and a dot in a folder name is not taken as the extension.
    for (const auto& c : cases)
        EXPECT_EQ(TMasterDatabase::MasterTableName(c.chosen), c.created) << c.chosen;

    ASSERT_TRUE(frame.CreateMasterDatabase(ProgramFile("Master_Test.db")));
    EXPECT_EQ(frame.GetMasterFileName(), ProgramFile("Master_Test_C9.db"));
    // The current layout has 15 fields, against 11 or 14 in the older layouts made by MakeOld.
    EXPECT_EQ(TTable::Probe(ProgramFile("Master_Test_C9.db")).FieldCount(), 15);
    // The second create meets the file made just before; answering No keeps that file and the
    // create returns false.
    messages.Answer(mrNo);
    EXPECT_FALSE(frame.CreateMasterDatabase(ProgramFile("Master_Test.db")));
    EXPECT_EQ(messages.LastText(), "File " + ProgramFile("Master_Test_C9.db") + " already exists. OVERWRITE?");
}

TEST_F(MasterDatabase, FieldsAreReadOnlyWhenPlausible)
{
    // Only EMA and CT become valid sections, so K1BAD's ZZZ is rejected.
    for (const char* code : {"EMA", "CT"})
        mults.AddValidMult(code);
    // K1GOOD holds a plausible value in every field; K1BAD holds a poor one in each, such as a
    // two-character grid, a one-letter name, a zero check and zone, and a four-character IOTA.
    MakeMaster("Master_F.db",
               {{{"Call", "K1GOOD"}, {"State", "MA"}, {"Sec", "EMA"}, {"Grid", "FN42"}, {"County", "Essex"},
                 {"Power", "100"}, {"Pr", "A"}, {"Ck", "72"}, {"Name", "JOE"}, {"Zone", "5"}, {"Class", "2A"},
                 {"TenTen", "1234"}, {"Fists", "77"}, {"Iota", "NA001"}},
                {{"Call", "K1BAD"}, {"State", "XX"}, {"Sec", "ZZZ"}, {"Grid", "99"}, {"County", "E"},
                 {"Power", "abc"}, {"Pr", ""}, {"Ck", "0"}, {"Name", "J"}, {"Zone", "0"}, {"Class", "A"},
                 {"TenTen", "-3"}, {"Fists", "x1"}, {"Iota", "NA01"}}});
    struct {
        int code;
        const char* good;
    } cases[] = {{fcState, "MA"},     {fcSection, "EMA"}, {fcGrid, "FN42"},  {fcCounty, "Essex"},
                 {fcPower, "100"},    {fcPrecedence, "A"}, {fcCheck, "72"},  {fcName, "JOE"},
                 {fcZone, "5"},       {fcClass, "2A"},     {fcTenTen, "1234"}, {fcFists, "77"},
                 {fcIota, "NA001"},   {fcCall, ""},        {fcField1, ""}};
    ASSERT_TRUE(frame.FindMasterCall("K1GOOD"));
    for (const auto& c : cases)
        EXPECT_EQ(frame.ReadMasterField(c.code), c.good) << c.code;
    ASSERT_TRUE(frame.FindMasterCall("K1BAD"));
    for (const auto& c : cases)
        EXPECT_EQ(frame.ReadMasterField(c.code), "") << c.code;
    // Once the database is closed, reads give empty text even though the last row found was K1BAD.
    master().CloseMasterDatabase();
    EXPECT_EQ(frame.ReadMasterField(fcState), "");
}

TEST_F(MasterDatabase, CallsAreFoundCutAndListedUncut)
{
    // K1ABC/P comes before K1ABC, so a look-up by cut call reaches the portable entry first.
    MakeMaster("Master_C.db", {{{"Call", "W1AW"}}, {{"Call", "K1ABC/P"}, {"Name", "PORTABLE"}},
                               {{"Call", "K1ABC"}, {"Name", "HOME"}}, {{"Call", "DL/K1ABC"}}});
    ASSERT_TRUE(frame.FindMasterCall("K1ABC"));
    EXPECT_EQ(frame.ReadMasterField(fcName), "PORTABLE") << "the first entry whose cut call matches";
    // K1ABC/QRP is cut to K1ABC and so matches.
    EXPECT_TRUE(frame.FindMasterCall("K1ABC/QRP"));
    // K1AB is only part of a call, so the whole-call look-up fails.
    EXPECT_FALSE(frame.FindMasterCall("K1AB"));
    QStringList partials;
    frame.FindMasterPartials("K1AB", partials);
    // Partials list the stored calls uncut and sorted, including DL/K1ABC.
    EXPECT_EQ(partials, (QStringList{"DL/K1ABC", "K1ABC", "K1ABC/P"}));
}

TEST_F(MasterDatabase, OlderLayoutsAreConvertedAndOtherLayoutsRefused)
{
    MakeOld("Master_Old.db", false, {"K1ABC", "W1AW"});
    // Keeps the old file's bytes so the test can show that the conversion writes a new file.
    const QByteArray before = [] {
        QFile f(ProgramFile("Master_Old.db"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_TRUE(frame.OpenMasterDatabase(ProgramFile("Master_Old.db"))) << messages.LastText().toStdString();
    // After conversion, the master in use is the new _C9 file named by the rule.
    EXPECT_EQ(frame.GetMasterFileName(), ProgramFile("Master_Old_C9.db"));
    EXPECT_EQ(master().MasterCalls().Calls(), (QStringList{"K1ABC", "W1AW"}));
    ASSERT_TRUE(frame.FindMasterCall("W1AW"));
    EXPECT_EQ(frame.ReadMasterField(fcZone), "5");
    QFile old(ProgramFile("Master_Old.db"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before) << "the old file stays as it was";
    // The conversion reports its progress.
    EXPECT_EQ(progress.messages.front(), "Updating master database format");

    MakeOld("Master_Names.db", true, {"N0XYZ"});
    // The 14-field layout converts too and carries the Name over.
    ASSERT_TRUE(frame.OpenMasterDatabase(ProgramFile("Master_Names.db")));
    ASSERT_TRUE(frame.FindMasterCall("N0XYZ"));
    EXPECT_EQ(frame.ReadMasterField(fcName), "JOE");

    // A conversion that cannot write its new file, and a table of another layout: not open, false.
    messages.Answer(mrNo);
    // Master_Old_C9.db already exists from the first open, so answering No leaves the conversion
    // with no new file.
    EXPECT_FALSE(frame.OpenMasterDatabase(ProgramFile("Master_Old.db")));
    EXPECT_EQ(messages.LastText(), "Unable to update file format");
    EXPECT_FALSE(master().IsOpen());
    // A failed open leaves nothing open and no calls listed.
    EXPECT_TRUE(master().MasterCalls().IsEmpty());
    // A contest log table has another layout; its _C8 name does not make it a master.
    Create("Other_C8.db");
    EXPECT_FALSE(frame.OpenMasterDatabase(LogPath("Other_C8.db")));
    EXPECT_EQ(messages.LastText(), "Error opening " + LogPath("Other_C8.db"));
    // A file that does not exist also fails to open.
    EXPECT_FALSE(frame.OpenMasterDatabase(ProgramFile("None.db")));
}

// Fills the master row's name from the first exchange field.
struct TNameRules : TContestRules {
    using TContestRules::TContestRules;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override
    {
        // Only a name longer than one character is stored, and an empty Field2 leaves the stored
        // state as it was.
        if (data.Field1.size() > 1)
            row.Name = data.Field1;
        if (!data.Field2.isEmpty())
            row.State = data.Field2;
    }
};

TEST_F(MasterDatabase, AddingALogTwiceKeepsOneRowPerCallAndEarlierValuesAndNoVoids)
{
    TNameRules rules(config, mults);
    frame.SetRules(&rules);
    // Updating fails first for lack of a contest log, then, once one exists, for lack of a master.
    EXPECT_FALSE(frame.UpdateMasterDatabase());
    EXPECT_EQ(messages.LastText(), "No Contest Log Open");
    Create();
    EXPECT_FALSE(frame.UpdateMasterDatabase());
    EXPECT_EQ(messages.LastText(), "No Master Database Open");

    MakeMaster("Master_U.db", {{{"Call", "W1AW"}, {"Name", "HIRAM"}, {"State", "CT"}}});
    TContestData a = Qso("K1ABC", bc20m, mdCW, QTime(10, 0));
    a.Field1 = "JOE";
    TContestData b = Qso("W1AW", bc40m, mdCW, QTime(10, 5));
    b.Field2 = "MA";  // no name: the stored one stays
    TContestData again = Qso("K1ABC", bc40m, mdCW, QTime(10, 6));
    // The trailing -1 makes this the voided contact, which the final check expects never to reach
    // the master.
    TContestData voided = Qso("N0VOID", bc20m, mdCW, QTime(10, 7), -1);
    voided.Field1 = "GONE";
    for (const TContestData& d : {a, b, again, voided})
        Add(d);
    messages.Clear();
    // The second pass adds the same log again and must add no rows.
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_TRUE(frame.UpdateMasterDatabase()) << messages.LastText().toStdString();
    EXPECT_EQ(messages.Count(), 0);
    // The existing W1AW stays first and the new K1ABC follows; K1ABC is logged twice but gets one
    // row.
    EXPECT_EQ(master().MasterCalls().Calls(), (QStringList{"W1AW", "K1ABC"}));
    EXPECT_EQ(master().Table().RecordCount(), 2);
    ASSERT_TRUE(frame.FindMasterCall("W1AW"));
    EXPECT_EQ(frame.ReadMasterField(fcName), "HIRAM");
    // State is taken from b's MA, while the name stays HIRAM because b carries no name.
    EXPECT_EQ(frame.ReadMasterField(fcState), "MA");
    ASSERT_TRUE(frame.FindMasterCall("K1ABC"));
    // The later contact with K1ABC carries no name, so JOE from the first one stays.
    EXPECT_EQ(frame.ReadMasterField(fcName), "JOE");
    EXPECT_FALSE(frame.FindMasterCall("N0VOID"));
}

}  // namespace
}  // namespace vexta::test
