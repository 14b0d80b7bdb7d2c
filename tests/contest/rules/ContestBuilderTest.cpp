// The contest builder and the user-defined contests: definitions written and read back through the
// settings-file layer, the station rules' bytes, and a contest defined in the builder operated through
// the real contest window.
#include "contest/rules/ContestBuilder.h"

#include "../ContestWindowSupport.h"
#include "RulesTestHost.h"
#include "contest/Contest.h"
#include "contest/ContestDefaults.h"
#include "contest/EntryFrame.h"
#include "contest/PickContest.h"
#include "contest/rules/ContestModules.h"
#include "contest/rules/CustomContest.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace vexta::test {
namespace {

// A definition with every key away from its default.
TContestDefinition EveryKeySet()
{
    TContestDefinition d;
    d.Name = "My Test Contest";
    d.Rules = "Rules\\MyTest.rtf";
    d.LogPrefix = "MyTest_";
    d.FieldCount = 3;
    d.UseReports = false;
    d.Titles = {"Nr", "Zone", "Prov", "Unused"};
    d.Widths = {50, 30, 60, 70};
    d.Types = {2, 2, 4, 1};
    d.SerialNumbers = true;
    d.Bands = {false, true, true, false, true, false, true, true};
    d.UseCW = true;
    d.UsePhone = false;
    d.UseDigital = true;
    d.EventType = 0;
    d.ZoneType = 3;
    d.ZonesCount = 4;
    d.TotalZones = 75;
    d.ZoneField = 2;
    d.FieldMultTypes = {0, 0, 4, 3};
    d.MultIsPrefix = true;
    d.MultIsCountry = true;
    d.MultCount = 2;
    d.NameFile = "Provinces.txt";
    d.AbbrFile = "ProvAbbr.txt";
    d.IncludeAlaska = d.IncludeHawaii = d.IncludeDC = d.UseProvinces = true;
    d.MaxDx = 25;
    d.AllStations = false;
    d.OwnCountry = d.OwnContinent = d.OtherCountry = d.OtherContinent = d.OutsideUsVe = d.InsideUsVe = true;
    d.InContinents = {true, false, true, false, true, false};
    d.InAlaska = d.InHawaii = true;
    d.StationCount = 3;
    d.BandsForRows = false;
    d.ColumnData = {2, 3, 6, 7};
    d.ColumnCount = 4;
    d.MultsPerColumn = true;
    int value = 1;
    for (auto& kind : d.Points)
        for (int& points : kind)
            points = value++;
    d.Provinces = {"ON", "QC", "BC"};
    return d;
}

class ContestBuilderTest : public TContestStationFixture {
protected:
    ScriptedFileDialogs dialogs;
    QString Definitions(const QString& name) { return QDir(Folders.DefinitionsDir).filePath(name); }
};

TEST_F(ContestBuilderTest, ADefinitionReadsBackFieldForField)
{
    TContestBuilder builder;
    const TContestDefinition written = EveryKeySet();
    builder.SetDefinition(written);
    ASSERT_EQ(builder.Definition(), written) << "the controls hold every key";
    QDir(Folders.DefinitionsDir).removeRecursively();  // made when missing
    dialogs.Answer(Definitions("My_Test_Contest.cni"));
    ASSERT_EQ(builder.SaveClick(), Definitions("My_Test_Contest.cni")) << messages.LastText().toStdString();
    ASSERT_EQ(dialogs.Log().size(), 1u);
    EXPECT_EQ(dialogs.Log()[0].caption, "Save Contest Definition");
    EXPECT_EQ(dialogs.Log()[0].preset, Definitions("My_Test_Contest.cni")) << "blanks become underscores";
    EXPECT_TRUE(QFile::exists(Definitions("My_Test_Contest.prv")));

    // Read by the settings-file layer as the format has it.
    const TIniFile ini(Definitions("My_Test_Contest.cni"));
    EXPECT_EQ(ini.ReadString("General", "Name", ""), "My Test Contest");
    EXPECT_EQ(ini.ReadInteger("Scoring", "InZoneDigQsos", 0), 18);
    EXPECT_EQ(ini.ReadInteger("Scoring", "OutZoneDigQsos", 0), 21);
    EXPECT_EQ(ini.ReadInteger("Scoring", "InZoneCwQsos", 0), 16) << "the digital points kept apart from CW";
    EXPECT_FALSE(ini.ReadBool("Fields", "Reports", true));
    EXPECT_EQ(ini.ReadInteger("Multipliers", "Field3MultType", 0), 4);

    TContestBuilder reader;
    dialogs.Answer(Definitions("My_Test_Contest.cni"));
    reader.LoadClick();
    EXPECT_EQ(dialogs.Log().back().caption, "Open Contest Definition");
    EXPECT_EQ(reader.Definition(), written);
    EXPECT_EQ(reader.ProvincesBox()->toPlainText(), "ON\nQC\nBC");

    // The province list emptied: its file goes, and a later load brings nothing back.
    reader.ProvincesBox()->clear();
    dialogs.Answer(Definitions("My_Test_Contest.cni"));
    ASSERT_FALSE(reader.SaveClick().isEmpty());
    EXPECT_FALSE(QFile::exists(Definitions("My_Test_Contest.prv")));
    TContestDefinition again;
    ASSERT_TRUE(again.Load(Definitions("My_Test_Contest.cni")));
    EXPECT_TRUE(again.Provinces.isEmpty());
}

TEST_F(ContestBuilderTest, MissingKeysDefaultAndNumbersAreClamped)
{
    QDir().mkpath(Folders.DefinitionsDir);
    QFile empty(Definitions("Empty.cni"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    TContestBuilder builder;
    builder.SetDefinition(EveryKeySet());
    ASSERT_TRUE(builder.LoadFile(Definitions("Empty.cni")));
    const TContestDefinition d = builder.Definition();
    EXPECT_EQ(d, TContestDefinition()) << "a file without keys is the defaults";
    for (int b = 0; b < 17; ++b)
        EXPECT_EQ(d.Bands[size_t(b)], b < 6) << DefinitionBandTexts()[b].toStdString();
    EXPECT_TRUE(d.UseCW && d.UsePhone && !d.UseDigital && d.EventType == 1 && d.AllStations && d.StationCount == 0);
    EXPECT_EQ((std::pair{d.FieldCount, d.Widths[0]}), (std::pair{1, 40}));
    EXPECT_EQ(builder.ScoreGrid()->columnCount(), 4);
    QStringList headers;
    for (int c = 1; c < builder.ScoreGrid()->columnCount(); ++c)
        headers << builder.ScoreGrid()->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"ALL", "MULT", "PTS"}));

    TIniFile bad(Definitions("Bad.cni"));
    bad.BeginUpdate();
    bad.WriteInteger("Fields", "FieldCount", 9);
    bad.WriteInteger("Fields", "Width2", -5);
    bad.WriteInteger("Fields", "Type1", 17);
    bad.WriteInteger("Scoring", "ColumnCount", 1);
    bad.WriteInteger("Scoring", "ColumnData2", 99);
    bad.WriteInteger("Zones", "TotalZones", 100000);
    bad.WriteInteger("Stations", "Count", -3);
    bad.WriteBool("Fields", "UseReports", false);
    bad.WriteBool("Fields", "Reports", true);
    ASSERT_TRUE(bad.Commit());
    TContestDefinition clamped;
    ASSERT_TRUE(clamped.Load(Definitions("Bad.cni")));
    EXPECT_EQ((std::vector<int>{clamped.FieldCount, clamped.Widths[1], clamped.Types[0], clamped.ColumnCount,
                                clamped.ColumnData[1], clamped.TotalZones, clamped.StationCount}),
              (std::vector<int>{4, 0, 4, 2, 7, 999, 0}));
    EXPECT_TRUE(clamped.UseReports) << "Reports, read after UseReports, decides";
}

TEST_F(ContestBuilderTest, NamesBecomeSafeFileNames)
{
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"My Test Contest", "My_Test_Contest.cni"},
                 {"../../etc/passwd", "_._.._etc_passwd.cni"},
                 {"A:B*C?D|E", "A_B_C_D_E.cni"},
                 {"Back\\slash", "Back_slash.cni"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DefinitionFileName(c.name), c.file) << c.name;
        EXPECT_FALSE(DefinitionFileName(c.name).contains('/'));
    }
    TContestBuilder builder;
    builder.NameBox()->clear();
    EXPECT_TRUE(builder.SaveClick().isEmpty());
    EXPECT_EQ(messages.LastText(), "No contest name entered");
    EXPECT_TRUE(dialogs.Log().empty()) << "no save dialog without a name";
}

TEST_F(ContestBuilderTest, ZoneTypesAndScorePreview)
{
    TContestBuilder builder;
    for (auto [type, zones, editable] : {std::tuple{0, 0, false}, {1, 40, false}, {2, 90, false}, {3, 90, true}}) {
        builder.ZoneTypeBox()->setCurrentIndex(type);
        EXPECT_EQ(builder.TotalZonesBox()->value(), zones) << type;
        EXPECT_EQ(builder.TotalZonesBox()->isEnabled(), editable) << type;
    }
    builder.ColumnCountBox()->setValue(4);
    builder.ColumnBox(3)->setCurrentIndex(6);
    builder.BandBox(0)->setChecked(false);  // 160
    builder.BandBox(6)->setChecked(true);   // 50
    builder.MultsPerColumnBox()->setChecked(true);
    QTableWidget* grid = builder.ScoreGrid();
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "ZONE");
    EXPECT_EQ(grid->columnWidth(0), 40);
    EXPECT_EQ(grid->columnWidth(1), 147 / 4);
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text();
    EXPECT_EQ(rows, (QStringList{"80", "40", "20", "15", "10", "50", "Total", "Mults"}));
    builder.BandsForRowsBox()->setChecked(false);
    EXPECT_EQ(grid->rowCount(), 2);
    builder.ColumnCountBox()->setValue(2);
    EXPECT_FALSE(builder.ColumnBox(2)->isEnabled());

    EXPECT_TRUE(builder.PreviewLine()->ExchangeBox(2)->isHidden()) << "one field of a new definition";
    builder.FieldCountBox()->setValue(2);
    builder.TitleBox(0)->setText("Nr");
    builder.TitleBox(1)->setText("Name");
    builder.PreviewClick();
    EXPECT_FALSE(builder.PreviewLine()->ExchangeBox(1)->isHidden());
    EXPECT_FALSE(builder.PreviewLine()->ExchangeBox(2)->isHidden());
    EXPECT_TRUE(builder.PreviewLine()->ExchangeBox(3)->isHidden());
    EXPECT_TRUE(builder.PreviewLine()->MultBox()->isHidden());
}

class StationRuleBytes : public ::testing::Test {
protected:
    TRulesTestHost host;
    void SetUp() override { host.Open(); }
};

TEST_F(StationRuleBytes, WhichStationsCount)
{
    using TBytes = std::array<std::uint8_t, 4>;
    const struct {
        const char* name;
        TBytes bytes;
        QStringList counted;  // of DK2XY (own country), F5ABC, JA1XYZ, KL7AA, KH6XX, W1AW
    } cases[] = {
        {"all rule bytes zero", {0, 0, 0, 0}, {}},
        {"every station", {0x01, 0, 0, 0}, {"DK2XY", "F5ABC", "JA1XYZ", "KL7AA", "KH6XX", "W1AW"}},
        {"the own country", {0x04, 0, 0, 0}, {"DK2XY"}},
        {"other countries", {0x10, 0, 0, 0}, {"F5ABC", "JA1XYZ", "KL7AA", "KH6XX", "W1AW"}},
        {"the own continent", {0x08, 0, 0, 0}, {"DK2XY", "F5ABC"}},
        {"other continents", {0x20, 0, 0, 0}, {"JA1XYZ", "KL7AA", "KH6XX", "W1AW"}},
        {"Asia and North America", {0, 0x0A, 0, 0}, {"JA1XYZ", "KL7AA", "W1AW"}},
        {"Alaska alone, though North American", {0, 0x40, 0, 0}, {"KL7AA"}},
        {"Hawaii", {0, 0x80, 0, 0}, {"KH6XX"}},
        {"continent code 5 in bytes 3-4", {0, 0, 0x20, 0}, {"KH6XX"}},
        {"continent code 3 in bytes 3-4", {0, 0, 0x08, 0}, {"DK2XY", "F5ABC"}},
    };
    host.SetOwn("DL1ABC");
    for (const auto& c : cases) {
        QStringList counted;
        for (const char* call : {"DK2XY", "F5ABC", "JA1XYZ", "KL7AA", "KH6XX", "W1AW"}) {
            TCountryData station;
            ASSERT_EQ(host.countries->LookupCall(call, station), 1);
            if (TCustomContest::StationCounts(c.bytes, station, host.own.DxccNumber, host.own.Continent))
                counted << call;
        }
        EXPECT_EQ(counted, c.counted) << c.name;
    }
}

TEST_F(StationRuleBytes, TheBuildersStationKeysMakeTheBytes)
{
    const struct {
        const char* name;
        std::function<void(TContestDefinition&)> set;
        std::array<std::uint8_t, 4> bytes;
    } cases[] = {
        {"All", [](TContestDefinition& d) { d.AllStations = true; }, {0x01, 0, 0, 0}},
        {"OwnCountry", [](TContestDefinition& d) { d.OwnCountry = true; }, {0x04, 0, 0, 0}},
        {"OwnContinent", [](TContestDefinition& d) { d.OwnContinent = true; }, {0x08, 0, 0, 0}},
        {"OtherCountry", [](TContestDefinition& d) { d.OtherCountry = true; }, {0x10, 0, 0, 0}},
        {"OtherContinent", [](TContestDefinition& d) { d.OtherContinent = true; }, {0x20, 0, 0, 0}},
        {"InAfrica", [](TContestDefinition& d) { d.InContinents[0] = true; }, {0, 0x01, 0, 0}},
        {"InAsia", [](TContestDefinition& d) { d.InContinents[1] = true; }, {0, 0x02, 0, 0}},
        {"InOceana", [](TContestDefinition& d) { d.InContinents[5] = true; }, {0, 0x20, 0, 0}},
        {"InAlaska", [](TContestDefinition& d) { d.InAlaska = true; }, {0, 0x40, 0, 0}},
        {"InHawaii", [](TContestDefinition& d) { d.InHawaii = true; }, {0, 0x80, 0, 0}},
    };
    for (const auto& c : cases) {
        TContestDefinition d;
        d.AllStations = false;
        c.set(d);
        EXPECT_EQ(d.StationRules(), c.bytes) << c.name;
    }
}

// A contest defined in the builder, chosen in Select Contest's place and worked in the real window.
class UserContestWindow : public TContestStationFixture {
protected:
    ScriptedFileDialogs dialogs;
    std::unique_ptr<TContest> contest;
    void TearDown() override
    {
        if (contest)
            contest->FreeContest();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        contest.reset();
        TContestStationFixture::TearDown();
    }
};

TEST_F(UserContestWindow, AContestDefinedInTheBuilderIsOperated)
{
    ASSERT_TRUE(GermanStationDefaults().Save());
    // Serial and a field "Name", reports; EU stations only; once per band; 1 point in the own
    // country, 2 in Europe, CW; countries as multipliers per band.
    TContestBuilder builder;
    builder.NameBox()->setText("Euro Sprint");
    TContestDefinition d = builder.Definition();
    d.SerialNumbers = true;
    d.FieldCount = 2;
    d.Titles = {"Nr", "Name", "", ""};
    d.Types = {2, 1, 0, 0};
    d.Bands = {false, true, true, true};
    d.UsePhone = false;
    d.AllStations = false;
    d.InContinents[2] = true;
    d.StationCount = 1;
    d.MultIsCountry = true;
    d.MultCount = 2;
    d.Points[TContestDefinition::ptInCountry][0] = 1;
    d.Points[TContestDefinition::ptOutCountry][0] = 2;
    builder.SetDefinition(d);
    dialogs.Answer(QDir(Folders.DefinitionsDir).filePath("Euro_Sprint.cni"));
    const QString file = builder.SaveClick();
    ASSERT_FALSE(file.isEmpty()) << messages.LastText().toStdString();

    contest = std::make_unique<TContest>(Links());
    InstallContestModules(*contest);
    const std::vector<TUserContests::TLine> lines = UserContests().Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Name, "Euro Sprint");
    TPickContest pick;
    pick.SetUserContests({lines[0].Name});
    EXPECT_EQ(pick.Selection()->itemText(int(TPickContest::ContestList().size())), "Euro Sprint");

    TContestForm* form = contest->StartUserContest(lines[0].File);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Identity().ContestName, "Euro Sprint");
    EXPECT_EQ(form->Config().ContestBands, (QStringList{"80", "40", "20"}));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("Euro_Sprint_2024_C8.db")))
        << messages.LastText().toStdString();
    TEntryFrame& line = *form->ActiveEntry();
    EXPECT_FALSE(line.ExchangeBox(2)->isHidden());
    EXPECT_TRUE(line.ExchangeBox(3)->isHidden());
    line.BandBox()->setCurrentIndex(line.BandBox()->findText("20"));
    auto log = [&](const QString& call, const QString& nr, const QString& name) { TypeQso(line, call, {nr, name}); };
    // The number question below is answered No, as an unscripted Yes/No box is.
    log("DK2XY", "1", "HANS");
    log("F5ABC", "7", "JEAN");
    log("JA1XYZ", "3", "TARO");   // not in Europe: logged, 0 points
    log("F5ABC", "9", "JEAN");    // a dupe on the band
    log("G4ZZZ", "X1", "BOB");    // "Invalid Nr. Correct it now?" answered No
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 5) << messages.LastText().toStdString();
    std::map<QString, std::vector<int>> points;
    for (int recNo = 1; recNo <= 5; ++recNo) {
        TContestData q;
        ASSERT_TRUE(form->LogFrame().ReadContestRecord(recNo, q));
        points[q.Call].push_back(q.Points);
    }
    EXPECT_EQ(points["DK2XY"], std::vector<int>{1});
    EXPECT_EQ(points["F5ABC"], (std::vector<int>{2, 0}));
    EXPECT_EQ(points["JA1XYZ"], std::vector<int>{0});
    EXPECT_EQ(points["G4ZZZ"], std::vector<int>{2});
    const std::vector<QString> shown = messages.Texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Invalid Nr. Correct it now?"), shown.end());
    // 20 m: 5 QSOs, 3 countries (Germany, France, England), 5 points: 15.
    auto cell = [&](int row, int column) { return form->ScoreGrid()->item(row, column)->text(); };
    EXPECT_EQ((QStringList{cell(2, 0), cell(2, 1), cell(2, 2)}), (QStringList{"5", "3", "5"}));
    EXPECT_EQ((QStringList{cell(3, 0), cell(3, 1), cell(3, 2)}), (QStringList{"5", "3", "5"}));
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 15");
}

// CQ zones counted as the definition says, in a log of three bands and two modes scored by the window:
// the zones 5, 25, 14 and 30 worked as below, every QSO a point, score = points x zones.
class UserContestZones : public TModuleWindowFixture {};

TEST_F(UserContestZones, ZonesCountOncePerBandPerModeOrPerBandAndMode)
{
    ASSERT_TRUE(GermanStationDefaults().Save());
    const struct {
        const char *band, *call;
        int mode;
    } qsos[] = {
        {"20", "K1ABC", mdCW},  {"40", "K1ABC", mdCW},  {"20", "K1ABC", mdSSB}, {"20", "JA1XYZ", mdCW},
        {"40", "G4ZZZ", mdCW},  {"80", "VK2CCC", mdCW},  {"20", "JA1XYZ", mdSSB},
    };
    struct Case {
        int rule;
        const char* name;
        long long zones;
    } const cases[] = {
        {1, "once", 4},               // 5, 25, 14, 30
        {2, "per band", 5},           // 20 m: 5, 25; 40 m: 5, 14; 80 m: 30
        {3, "per mode", 6},           // CW: 5, 25, 14, 30; SSB: 5, 25
        {4, "per band and mode", 7},  // 20 m CW: 5, 25; 40 m CW: 5, 14; 80 m CW: 30; 20 m SSB: 5, 25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TContestDefinition d;
        d.Name = QString("Zone Test %1").arg(c.rule);
        d.FieldCount = 0;
        d.Bands = {false, true, true, true};
        d.StationCount = 3;  // once per band and mode
        d.ZoneType = 1;
        d.ZonesCount = c.rule;
        d.TotalZones = 40;
        d.Points[TContestDefinition::ptAll] = {1, 1, 0};
        d.ColumnData = {1, 6, 7, 0};
        const QString file = QDir(Folders.DefinitionsDir).filePath(DefinitionFileName(d.Name));
        ASSERT_TRUE(d.Save(file));
        form.reset();
        const QString logName = SafeDefinitionName(d.Name) + "_2024.db";
        ASSERT_NO_FATAL_FAILURE(OpenModule(UserContestCreator(file), logName, "DL1ABC"));
        const QString path = QDir(Folders.ContestLogsDir).filePath(logName);
        const QDateTime start = QDateTime::currentDateTimeUtc();
        for (size_t i = 0; i < std::size(qsos); ++i) {
            TContestData q;
            q.Date = start.date();
            q.Time = start.time().addSecs(int(i));
            q.Call = qsos[i].call;
            q.Band = BandTextToCode(qsos[i].band);
            q.Mode = qsos[i].mode;
            q.Sent = q.Rcvd = "599";
            TCountryData country;
            ASSERT_EQ(CountryInfo->LookupCall(q.Call, country), 1);
            q.Country = country.Country;
            q.DxccNumber = country.DxccNumber;
            ASSERT_TRUE(form->Rules().ValidateExchange(q)) << messages.LastText().toStdString();
            ASSERT_TRUE(form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, q));
        }
        // Opened again, the window scores the log from disk.
        ASSERT_TRUE(form->OpenContestLog(path)) << messages.LastText().toStdString();
        EXPECT_EQ(form->ScoreLabel()->text(), "Score: " + QString::number(7 * c.zones));
    }
}

}  // namespace
}  // namespace vexta::test
