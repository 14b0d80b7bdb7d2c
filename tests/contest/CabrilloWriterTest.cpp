// The Cabrillo writer: QSO lines from a table of QSOs (exact lines out), the header, the walk over a real
// contest log on disk (dupes by the dupe test, voided QSOs left out, a cancelled walk gives nothing), the
// questions, and the file the viewer saves, read back by the tests' own Cabrillo checker.

#include "contest/CabrilloWriter.h"
#include "contest/MakeLogs.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Editor.h"
#include "core/Modes.h"
#include "platform/MessageService.h"
#include "tests/contest/ContestTestSupport.h"
#include "tests/support/CabrilloChecker.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vexta::test {
namespace {

// An expected line: each text written at its 1-based column over blanks, nothing moved.
QString At(std::initializer_list<std::pair<int, const char*>> values)
{
    QString line(TCabrilloWriter::LineWidth, ' ');
    for (const auto& [column, text] : values) {
        const QString t = QString::fromLatin1(text);
        if (column - 1 + t.size() > line.size())
            line.resize(column - 1 + t.size(), ' ');
        line.replace(column - 1, t.size(), t);
    }
    return line;
}

// The CQ World Wide layout: reports, calls and zones each way, the own zone as a literal.
void CqWwColumns(TCabrilloWriter& writer)
{
    writer.AddCabrilloField(fcSentRst, 45);
    writer.AddCabrilloField(fcCall, 56);
    writer.AddCabrilloField(fcRcvdRst, 70);
    writer.AddCabrilloField(fcField1, 74);
    writer.AddCabrilloText("05", 49);
}

TContestData Row(const QString& call, int band, int mode, const QString& sent, const QString& rcvd,
                 const QString& zone, const QTime& time = QTime(12, 34))
{
    TContestData d = Qso(call, band, mode, time, 3);
    d.Sent = sent;
    d.Rcvd = rcvd;
    d.Field1 = zone;
    return d;
}

struct TLineCase {
    const char* Name;
    TContestData Qso;
    const char* OwnCall;
    QString Expected;
};

TEST(CabrilloWriter, QsoLinesFollowTheColumnsAndTheBandWords)
{
    TCabrilloWriter writer;
    CqWwColumns(writer);
    const TLineCase cases[] = {
        {"20 m CW", Row("DL1ABC", bc20m, mdCW, "599", "599", "14"), "VX1AA",
         At({{1, "QSO:"}, {6, "14000"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "DL1ABC"}, {70, "599"}, {74, "14"}})},
        {"SSB reports of two", Row("DL1ABC", bc40m, mdSSB, "599", "57", "14"), "VX1AA",
         At({{1, "QSO:"}, {7, "7000"}, {12, "PH"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "59"},
             {49, "05"}, {56, "DL1ABC"}, {70, "57"}, {74, "14"}})},
        {"RTTY reports of three", Row("DL1ABC", bc15m, mdRTTY, "5995", "599", "14"), "VX1AA",
         At({{1, "QSO:"}, {6, "21000"}, {12, "RY"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "DL1ABC"}, {70, "599"}, {74, "14"}})},
        {"6 m", Row("K1AA", bc6m, mdCW, "599", "599", "5"), "VX1AA",
         At({{1, "QSO:"}, {9, "50"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "K1AA"}, {70, "599"}, {74, "5"}})},
        {"902 MHz", Row("K1AA", bc902, mdFM, "59", "59", "5"), "VX1AA",
         At({{1, "QSO:"}, {8, "902"}, {12, "PH"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "59"},
             {49, "05"}, {56, "K1AA"}, {70, "59"}, {74, "5"}})},
        {"1296 MHz", Row("K1AA", bc1296, mdCW, "599", "599", "5"), "VX1AA",
         At({{1, "QSO:"}, {7, "1.2G"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "K1AA"}, {70, "599"}, {74, "5"}})},
        {"5760 MHz", Row("K1AA", bc5760, mdCW, "599", "599", "5"), "VX1AA",
         At({{1, "QSO:"}, {7, "5.7G"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "K1AA"}, {70, "599"}, {74, "5"}})},
        {"10 GHz", Row("K1AA", bc10G, mdCW, "599", "599", "5"), "VX1AA",
         At({{1, "QSO:"}, {8, "10G"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "K1AA"}, {70, "599"}, {74, "5"}})},
        {"24 GHz", Row("K1AA", bc24G, mdCW, "599", "599", "5"), "VX1AA",
         At({{1, "QSO:"}, {8, "24G"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "K1AA"}, {70, "599"}, {74, "5"}})},
        {"30 m has no band word", Row("K1AA", bc30m, mdCW, "599", "599", "5"), "VX1AA",
         At({{1, "QSO:"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"}, {49, "05"},
             {56, "K1AA"}, {70, "599"}, {74, "5"}})},
        // A worked call of 15 characters reaches column 70: the later values follow one blank apart.
        {"long worked call", Row("VX1ABC/QRP/MM12", bc20m, mdCW, "599", "599", "14"), "VX1AA",
         At({{1, "QSO:"}, {6, "14000"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "VX1ABC/QRP/MM12"}, {72, "599"}, {76, "14"}})},
        // An own call of 15 characters reaches column 45: the sent report and zone move, the worked call
        // keeps its column.
        {"long own call", Row("DL1ABC", bc20m, mdCW, "599", "599", "14"), "VX1AA/QRPP/MM12",
         At({{1, "QSO:"}, {6, "14000"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA/QRPP/MM12"},
             {47, "599"}, {51, "05"}, {56, "DL1ABC"}, {70, "599"}, {74, "14"}})},
        // A value running past column 90 is not cut.
        {"past column 90", Row("DL1ABC", bc20m, mdCW, "599", "599", "14-ABCDEFGHIJKLMNOPQ"), "VX1AA",
         At({{1, "QSO:"}, {6, "14000"}, {12, "CW"}, {15, "2024-11-02"}, {26, "1234"}, {31, "VX1AA"}, {45, "599"},
             {49, "05"}, {56, "DL1ABC"}, {70, "599"}, {74, "14-ABCDEFGHIJKLMNOPQ"}})},
    };
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(writer.QsoLine(c.Qso, 1, c.OwnCall).toStdString(), c.Expected.toStdString());
    }
}

TEST(CabrilloWriter, NumberColumnsAreFilledAsTheModuleSays)
{
    struct TCase {
        int Width;
        bool ZeroPad;
        const char* Number;
        const char* Record;
    } cases[] = {{3, true, "007", "012"}, {3, false, "  7", " 12"}, {0, false, "7", "12"}};
    TContestData qso = Row("DL1ABC", bc20m, mdCW, "599", "599", "14");
    qso.Qso = 7;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Width * 10 + c.ZeroPad);
        TCabrilloWriter writer;
        writer.QsoNumberWidth = c.Width;
        writer.QsoNumberZeroPad = c.ZeroPad;
        writer.RecordNumberColumn = 60;
        writer.AddCabrilloField(fcQsoNumber, 49);
        const QString line = writer.QsoLine(qso, 12, "VX1AA");
        EXPECT_EQ(line.mid(48, int(strlen(c.Number)) + 1), QString(c.Number) + " ");
        EXPECT_EQ(line.mid(59, int(strlen(c.Record))), c.Record);
    }
    // Number 0 writes nothing.
    TCabrilloWriter writer;
    writer.AddCabrilloField(fcQsoNumber, 49);
    qso.Qso = 0;
    EXPECT_EQ(writer.QsoLine(qso, 1, "VX1AA").mid(44).trimmed(), QString());
}

TEST(CabrilloWriter, TablesHoldTenEntriesAndStartEmptyForEachRun)
{
    TCabrilloWriter writer;
    for (int i = 0; i < 11; ++i) {
        writer.AddCabrilloField(fcCall, 40 + 4 * i);
        writer.AddCabrilloText("L" + QString::number(i), 41 + 4 * i);
    }
    EXPECT_EQ(writer.Columns().size(), 10u);
    EXPECT_EQ(writer.Literals().size(), 10u);
    EXPECT_EQ(writer.Literals().back().Text, "L9");
    // The operator in upper case, user info and the fields by code; an unknown code writes nothing.
    writer.BeginMakeLog();
    EXPECT_TRUE(writer.Columns().empty());
    EXPECT_TRUE(writer.Literals().empty());
    writer.AddCabrilloField(fcOperator, 45);
    writer.AddCabrilloField(fcUserInfo, 52);
    writer.AddCabrilloField(fcField4, 60);
    writer.AddCabrilloField(99, 66);
    TContestData qso = Row("DL1ABC", bc20m, mdCW, "599", "599", "14");
    qso.Operator = "vx2op";
    qso.UserInfo = "KW";
    qso.Field4 = "F4";
    qso.Field1 = "should not show";
    EXPECT_EQ(writer.QsoLine(qso, 1, "VX1AA").mid(44).trimmed(), "VX2OP  KW      F4");
}

TEST(CabrilloWriter, HeaderFollowsTheContestsRules)
{
    TCabrilloWriter writer;
    writer.CabrilloContest = "CQ-WW-CW";
    writer.OperatorCategory = 3;
    writer.BandCategory = 1;
    writer.PowerCategory = 4;
    writer.ModeCategory = 1;
    writer.ClaimedScore = "1500";
    TCabrilloStation station;
    station.Call = "VX1AA";
    station.Section = "DX";
    EXPECT_EQ(writer.HeaderLines(station),
              QStringList({"START-OF-LOG: 2.0", "ARRL-SECTION: DX", "CONTEST: CQ-WW-CW", "CALLSIGN: VX1AA",
                           "CATEGORY: SINGLE-OP-ASSISTED ALL LOW CW", "CLAIMED-SCORE: 1500"}));

    // Overlay and the module's extra lines after the categories.
    writer.OverlayCategory = 2;
    writer.CabrilloHeaderExtra = QStringList{"CATEGORY-TIME: 24-HOURS"};
    const QStringList withOverlay = writer.HeaderLines(station);
    EXPECT_EQ(withOverlay.mid(4, 3), QStringList({"CATEGORY: SINGLE-OP-ASSISTED ALL LOW CW",
                                                  "CATEGORY-OVERLAY: BAND-LIMITED", "CATEGORY-TIME: 24-HOURS"}));

    // Stew Perry: the claimed score times the power factor; no line for another power code.
    writer.OverlayCategory = NoOverlayCategory;
    writer.CabrilloHeaderExtra.clear();
    station.ContestId = 19;
    EXPECT_EQ(writer.HeaderLines(station).last(), "CLAIMED-SCORE: 3000");
    writer.PowerCategory = 5;
    EXPECT_EQ(writer.HeaderLines(station).last(), "CLAIMED-SCORE: 6000");
    writer.PowerCategory = 0;
    EXPECT_FALSE(writer.HeaderLines(station).join('\n').contains("CLAIMED-SCORE"));

    // The QSO parties: the state, or for a California station its county.
    station.ContestId = 17;
    station.State = "OR";
    EXPECT_EQ(writer.HeaderLines(station)[1], "QTH: OR");
    station.State = "CA";
    station.County = "SCLA";
    EXPECT_EQ(writer.HeaderLines(station)[1], "QTH: SCLA");
}

// A CQ World Wide log over a real file, with the writer's questions scripted.
class CabrilloLog : public TContestLogFixture {
protected:
    ScriptedMessages messages;
    TCabrilloWriter writer;
    TCabrilloStation station;

    void SetUp() override
    {
        config.DupeRule = 2;  // once per band
        config.MultRule = 2;
        TContestLogFixture::SetUp();
        ASSERT_TRUE(InitDataFolders());
        Create("CQWW_CW_2024_C8.db");
        station.Call = "VX1AA";
        station.Section = "DX";
        station.Club = "Test Club";
        station.Name = "Ann Other";
        station.Address = "1 Main St";
        writer.CabrilloContest = "CQ-WW-CW";
        writer.OperatorCategory = 2;
        writer.BandCategory = 1;
        writer.PowerCategory = 3;
        writer.ModeCategory = 1;
        writer.ClaimedScore = "540";
        CqWwColumns(writer);
        // In time order: a QSO, an own-country QSO of 0 points, a dupe, the same call on another
        // band, a voided QSO and the voided call worked again.
        Add(Row("DL1ABC", bc20m, mdCW, "599", "599", "14", QTime(1, 0)));
        TContestData own = Row("VX2BB", bc20m, mdCW, "599", "599", "5", QTime(1, 1));
        own.Points = 0;
        Add(own);
        TContestData dupe = Row("DL1ABC", bc20m, mdCW, "599", "599", "14", QTime(1, 2));
        dupe.Points = 0;
        Add(dupe);
        Add(Row("DL1ABC", bc40m, mdCW, "599", "599", "14", QTime(1, 3)));
        TContestData voided = Row("JA1XX", bc20m, mdCW, "599", "599", "25", QTime(1, 4));
        voided.Points = -1;
        Add(voided);
        Add(Row("JA1XX", bc20m, mdCW, "599", "579", "25", QTime(1, 5)));
    }
    TCabrilloAnswers Answers(bool showDupes)
    {
        TCabrilloAnswers a{"VX1AA", "TEST CLUB", "ANN OTHER", "1 MAIN ST", {"Fine conditions"}, showDupes};
        return a;
    }
    static QStringList Calls(const QStringList& lines)
    {
        QStringList calls;
        for (const QString& line : lines)
            if (line.startsWith("QSO:"))
                calls << line.mid(55, 13).trimmed() + "@" + line.mid(5, 5).trimmed();
        return calls;
    }
};

TEST_F(CabrilloLog, DupesByTheDupeTestAndVoidedQsosLeftOut)
{
    const std::optional<QStringList> without = writer.BuildLog(frame, station, Answers(false), nullptr);
    ASSERT_TRUE(without);
    // The own-country QSO of 0 points stays; the dupe goes; the voided QSO never shows.
    EXPECT_EQ(Calls(*without), QStringList({"DL1ABC@14000", "VX2BB@14000", "DL1ABC@7000", "JA1XX@14000"}));
    EXPECT_EQ(without->first(), "START-OF-LOG: 2.0");
    EXPECT_EQ(without->last(), "END-OF-LOG:");
    EXPECT_EQ(without->mid(6, 5), QStringList({"OPERATORS: VX1AA", "CLUB: TEST CLUB", "NAME: ANN OTHER",
                                               "ADDRESS: 1 MAIN ST", "SOAPBOX: Fine conditions"}));
    const TCabrilloCheck check = CheckCabrillo(*without, CqWwTemplate());
    EXPECT_TRUE(check.Ok()) << check.Errors.join('\n').toStdString();
    EXPECT_EQ(check.Qsos.size(), 4u);
    EXPECT_EQ(check.Tags.value("CATEGORY"), QStringList{"SINGLE-OP ALL HIGH CW"});

    const std::optional<QStringList> with = writer.BuildLog(frame, station, Answers(true), nullptr);
    ASSERT_TRUE(with);
    EXPECT_EQ(Calls(*with),
              QStringList({"DL1ABC@14000", "VX2BB@14000", "DL1ABC@14000", "DL1ABC@7000", "JA1XX@14000"}));
}

TEST_F(CabrilloLog, AWalkCancelledMidwayGivesNoText)
{
    progress.cancelAfter = 2;
    std::unique_ptr<IProgress> job = progress.Create();
    EXPECT_FALSE(writer.BuildLog(frame, station, Answers(false), job.get()));
    EXPECT_EQ(progress.messages, QStringList{"Creating cabrillo file"});
    EXPECT_EQ(progress.totals, std::vector<int>{6});

    // Through the command: the questions are answered, then the walk is cancelled; nothing is shown.
    int shown = 0;
    writer.SetViewer([&](const QString&, const QString&, const QStringList&) { ++shown; });
    writer.SetSoapboxAsker([] { return QStringList(); });
    for (const char* answer : {"VX1AA", "", "", ""})
        messages.Input(QString(answer));
    messages.Answer(mrNo);
    progress.steps = 0;
    EXPECT_FALSE(writer.Write(frame, station, &progress));
    EXPECT_EQ(shown, 0);
}

TEST_F(CabrilloLog, CancelledPickerOrQuestionStopsTheWriter)
{
    int shown = 0;
    writer.SetViewer([&](const QString&, const QString&, const QStringList&) { ++shown; });
    writer.SetSoapboxAsker([] { return QStringList(); });
    {
        // The band picker cancelled: the writer asks nothing and shows nothing.
        TScriptedCategories categories;
        writer.BeginMakeLog();
        EXPECT_EQ(writer.PickBandCategory(CategorySet({1, 2, 3})), 10);
        EXPECT_TRUE(writer.PickerCancelled());
        EXPECT_FALSE(writer.Write(frame, station, &progress));
        EXPECT_EQ(messages.Count(), 0);
    }
    // A new run starts without the cancel; Cancel at "Club:" ends it before the walk.
    writer.BeginMakeLog();
    CqWwColumns(writer);
    EXPECT_FALSE(writer.PickerCancelled());
    messages.Input(QString("VX1AA"));
    messages.Input(std::nullopt);
    EXPECT_FALSE(writer.Write(frame, station, &progress));
    EXPECT_EQ(messages.Count(), 2);
    EXPECT_EQ(messages.Log().back().text, "Club:");
    EXPECT_TRUE(progress.messages.isEmpty());
    EXPECT_EQ(shown, 0);
}

TEST_F(CabrilloLog, TheViewerSavesTheFileWhereViewCabrilloLogFindsIt)
{
    QString title, fileName;
    QStringList lines;
    writer.SetViewer([&](const QString& t, const QString& f, const QStringList& l) {
        title = t;
        fileName = f;
        lines = l;
    });
    // A Return before and after the comments in the soapbox box writes no empty comments.
    writer.SetSoapboxAsker([] { return QStringList{"", "Great fun", "", "Back next year", "", " "}; });
    for (const char* answer : {"vx1aa vx2bb", "test club", "ann other", "1 main st, somewhere"})
        messages.Input(QString(answer));
    messages.Answer(mrYes);
    ASSERT_TRUE(writer.Write(frame, station, &progress));
    EXPECT_EQ(messages.Log()[0].text, "Operator(s):");
    EXPECT_EQ(messages.Log()[4].text, "Show Duplicate QSOs in Cabrillo file?");
    EXPECT_EQ(title, "Cabrillo Log Viewer");
    EXPECT_EQ(fileName, Folders.CabrilloDir + "/CQWW_CW_2024_C8.log");
    EXPECT_TRUE(lines.contains("OPERATORS: VX1AA VX2BB"));
    EXPECT_TRUE(lines.contains("ADDRESS: 1 MAIN ST, SOMEWHERE"));
    EXPECT_EQ(lines.filter("SOAPBOX:"), QStringList({"SOAPBOX: Great fun", "SOAPBOX: ", "SOAPBOX: Back next year"}));
    EXPECT_EQ(Calls(lines).size(), 5);  // dupes shown
    TCabrilloAnswers onlyReturn;
    onlyReturn.Soapbox = {"", ""};
    EXPECT_TRUE(TCabrilloWriter::AnswerLines(onlyReturn).filter("SOAPBOX").isEmpty());
    // No control character of an answer reaches the file.
    TCabrilloAnswers pasted;
    pasted.Name = "ANN\tOTHER";
    pasted.Soapbox = {"Great\tfun\r"};
    EXPECT_EQ(TCabrilloWriter::AnswerLines(pasted).filter(QRegularExpression("^(NAME|SOAPBOX):")),
              (QStringList{"NAME: ANNOTHER", "SOAPBOX: Greatfun"}));

    // The text editor saves it under the proposed name; the module's pattern lists it.
    TEditor editor;
    editor.ShowList(title, fileName, lines);
    ASSERT_TRUE(editor.Save());
    const TCabrilloCheck check = CheckCabrilloFile(fileName, CqWwTemplate());
    EXPECT_TRUE(check.Ok()) << check.Errors.join('\n').toStdString();
    EXPECT_EQ(check.Qsos.size(), 5u);
    EXPECT_EQ(QDir(Folders.CabrilloDir).entryList({TCabrilloWriter::FilePattern("CQWW_")}, QDir::Files),
              QStringList{"CQWW_CW_2024_C8.log"});
}

}  // namespace
}  // namespace vexta::test
