// "&Make Cabrillo Log" and "&View Cabrillo Log" in the real contest window offscreen: QSOs typed with
// keys, a module that picks its categories and lays out its columns, the header from the Contest
// Defaults, and the view command looking where the writer proposed the file.

#include "tests/contest/ContestWindowSupport.h"

#include "contest/CabrilloWriter.h"
#include "contest/ContestDefaults.h"
#include "contest/MakeLogs.h"
#include "core/CommandCodes.h"
#include "core/Editor.h"
#include "core/WindowRegistry.h"
#include "platform/FileDialogs.h"
#include "platform/SafeFile.h"
#include "tests/support/CabrilloChecker.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace vexta::test {
namespace {

// The plain module with a Cabrillo file: its layout is switched by the test between runs.
class TCabrilloModule : public TSerialContestRules {
public:
    // Keeps the form so MakeCabrilloFile can reach its Cabrillo writer and its column table.
    TCabrilloModule(TContestForm& form) : TSerialContestRules(form, "CQ WPX"), form_(form) {}
    // When true the QSO number and Field1 columns are added. The test clears it between runs to
    // see only the new layout written.
    bool WithNumbers = true;
    // Asks the operator, then the power category, fills the header fields, lays out the columns
    // and writes. The run stops early only on the operator's cancel code.
    void MakeCabrilloFile() override
    {
        TCabrilloWriter& cabrillo = form_.Cabrillo();
        cabrillo.OperatorCategory = cabrillo.PickOperatorCategory(CategorySet({2, 3}));
        // A cancelled power picker is not tested here; ACancelledPickerWritesNothing expects
        // WriteCabrilloLog itself to ask and write nothing after it.
        if (cabrillo.OperatorCategory == CategoryCancelCode(TCategoryKind::Operator))
            return;
        cabrillo.BandCategory = 1;
        cabrillo.PowerCategory = cabrillo.PickPowerCategory(CategorySet({3, 4, 5}));
        cabrillo.ModeCategory = 1;
        cabrillo.CabrilloContest = "CQ-WPX-CW";
        cabrillo.ClaimedScore = QString::number(ClaimedScore());
        // Width 3 with zero padding turns QSO 1 into "001", as the first test expects.
        cabrillo.QsoNumberWidth = 3;
        cabrillo.QsoNumberZeroPad = true;
        // 1-based columns: sent report 45, call 56, received report 70, then number 49 and Field1
        // 74. These match the wpx template used in the view test.
        form_.AddCabrilloField(fcSentRst, 45);
        form_.AddCabrilloField(fcCall, 56);
        form_.AddCabrilloField(fcRcvdRst, 70);
        if (WithNumbers) {
            form_.AddCabrilloField(fcQsoNumber, 49);
            form_.AddCabrilloField(fcField1, 74);
        }
        form_.WriteCabrilloLog();
    }

private:
    TContestForm& form_;
};

class CabrilloWindow : public TContestWindowFixture {
protected:
    TCabrilloModule* module = nullptr;
    QString title, fileName;
    QStringList lines;

    // The Contest Defaults are saved before the form exists, so the "Log Data" presets and the
    // header come from them.
    void SetUp() override
    {
        TContestStationFixture::SetUp();
        TContestDefaults defaults;
        defaults.Call = "VX1AA";
        defaults.Section = "DX";
        defaults.Club = "Test Club";
        defaults.Name = "Ann Other";
        defaults.Address = "1 Main St";
        ASSERT_TRUE(defaults.Save());
        form = std::make_unique<TContestForm>(
            config,
            [this](TContestForm& f) -> std::unique_ptr<IContestRules> {
                auto rules = std::make_unique<TCabrilloModule>(f);
                // A raw pointer to the module the form now owns, so tests can change WithNumbers
                // between runs.
                module = rules.get();
                return rules;
            },
            Links());
        form->StartModule();
        ASSERT_TRUE(form->NewContestLog(LogPath())) << messages.LastText().toStdString();
        form->show();
        form->activateWindow();
        // The QSOs are typed with keys, so the window must be active before any test runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The 20 m band makes each QSO line show 14000.
        SelectBand("20");
        // The viewer only records title, file name and lines, so tests read the log without a
        // viewer window.
        form->Cabrillo().SetViewer([this](const QString& t, const QString& f, const QStringList& l) {
            title = t;
            fileName = f;
            lines = l;
        });
        // A fixed soapbox answer gives the header line "SOAPBOX: Typed from the keyboard".
        form->Cabrillo().SetSoapboxAsker([] { return QStringList{"Typed from the keyboard"}; });
    }
    // Accepts the four presets of "Log Data" and answers the dupe question.
    void AnswerLogData(TModalResult dupes)
    {
        // Taken in order by the Operator(s), Club, Name and Address questions; the dupe answer
        // follows them.
        for (const char* preset : {"VX1AA", "Test Club", "Ann Other", "1 Main St"})
            messages.Input(QString(preset));
        messages.Answer(dupes);
    }
    QStringList QsoLines() const { return lines.filter(QRegularExpression("^QSO:")); }
};

TEST_F(CabrilloWindow, MakeCabrilloLogWritesTheTypedQsos)
{
    // The received numbers 12 and 345 go to Field1 and show at column 74.
    LogQso("DL1ABC", "12");
    LogQso("JA1XX", "345");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 2) << messages.LastText().toStdString();
    ASSERT_NE(form->Action(cmd::contest::MakeCabrillo), nullptr);
    EXPECT_EQ(form->Action(cmd::contest::MakeCabrillo)->text(), "&Make Cabrillo Log");

    TScriptedCategories categories;
    // Used in order by the operator picker, then the power picker.
    categories.Answer(QString("Single-Op Assisted"));
    categories.Answer(QString("Low"));
    AnswerLogData(mrNo);
    form->Action(cmd::contest::MakeCabrillo)->trigger();
    ASSERT_EQ(categories.Log().size(), 2u);
    EXPECT_EQ(categories.Log()[0].Captions, QStringList({"Single-Op", "Single-Op Assisted"}));
    EXPECT_EQ(title, "Cabrillo Log Viewer");
    EXPECT_EQ(fileName, Folders.CabrilloDir + "/CQWPX_CW_2024_C8.log");
    EXPECT_EQ(lines.mid(0, 11),
              QStringList({"START-OF-LOG: 2.0", "ARRL-SECTION: DX", "CONTEST: CQ-WPX-CW", "CALLSIGN: VX1AA",
                           "CATEGORY: SINGLE-OP-ASSISTED ALL LOW CW", "CLAIMED-SCORE: 4", "OPERATORS: VX1AA",
                           "CLUB: TEST CLUB", "NAME: ANN OTHER", "ADDRESS: 1 MAIN ST",
                           "SOAPBOX: Typed from the keyboard"}));
    const QStringList qsos = QsoLines();
    ASSERT_EQ(qsos.size(), 2);
    const QString today = QDateTime::currentDateTimeUtc().date().toString("yyyy-MM-dd");
    // "QSO: 14000 CW " is 14 characters, plus a 10-character date and a blank gives 25. The time
    // at column 26 depends on when the QSO was typed, so it is not compared.
    EXPECT_EQ(qsos[0].mid(0, 25), "QSO: 14000 CW " + today + " ");
    // From column 31, the own call, to the end; trimming drops the padding.
    EXPECT_EQ(qsos[0].mid(30).trimmed(), "VX1AA         599 001    DL1ABC        599 12");
    EXPECT_EQ(qsos[1].mid(30).trimmed(), "VX1AA         599 002    JA1XX         599 345");
    EXPECT_EQ(lines.last(), "END-OF-LOG:");

    // A second run after the module changed its layout writes only the new columns.
    module->WithNumbers = false;
    categories.Answer(QString("Single-Op"));
    categories.Answer(QString("High"));
    AnswerLogData(mrNo);
    // Cleared so that a run that shows nothing would leave it empty.
    lines.clear();
    form->ExecuteAction(cmd::contest::MakeCabrillo);
    ASSERT_EQ(QsoLines().size(), 2);
    EXPECT_EQ(QsoLines()[0].mid(30).trimmed(), "VX1AA         599        DL1ABC        599");
}

TEST_F(CabrilloWindow, ACancelledPickerWritesNothing)
{
    LogQso("DL1ABC", "12");
    TScriptedCategories categories;
    categories.Answer(QString("Single-Op"));
    // No answer cancels the power picker.
    categories.Answer(std::nullopt);  // the power picker
    form->ExecuteAction(cmd::contest::MakeCabrillo);
    EXPECT_EQ(categories.Log().size(), 2u);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(messages.Count(), 0) << "no Log Data questions after a cancelled picker";

    // Without a log the command does nothing at all.
    form->CloseContestLog();
    categories.Answer(QString("Single-Op"));
    categories.Answer(QString("High"));
    form->ExecuteAction(cmd::contest::MakeCabrillo);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(CabrilloWindow, ViewCabrilloLogLooksWhereTheFileWasProposed)
{
    LogQso("DL1ABC", "12");
    TScriptedCategories categories;
    categories.Answer(QString("Single-Op"));
    categories.Answer(QString("High"));
    // Yes to the dupe question.
    AnswerLogData(mrYes);
    form->ExecuteAction(cmd::contest::MakeCabrillo);
    ASSERT_FALSE(lines.isEmpty());
    // Saved as the viewer proposes it, the file is listed by the module's pattern in CabrilloDir.
    ASSERT_TRUE(WriteFileSafely(fileName, lines.join('\n').toLatin1() + '\n'));
    // The same columns the module lays out, so the checker reads each value where it was written.
    const TCabrilloTemplate wpx{{"freq", TCabrilloFieldKind::Frequency, 6}, {"mo", TCabrilloFieldKind::Mode, 12},
                                {"date", TCabrilloFieldKind::Date, 15},     {"time", TCabrilloFieldKind::Time, 26},
                                {"call", TCabrilloFieldKind::Call, 31},     {"rst", TCabrilloFieldKind::Report, 45},
                                {"nr", TCabrilloFieldKind::Text, 49},       {"call", TCabrilloFieldKind::Call, 56},
                                {"rst", TCabrilloFieldKind::Report, 70},    {"nr", TCabrilloFieldKind::Text, 74}};
    const TCabrilloCheck check = CheckCabrilloFile(fileName, wpx);
    EXPECT_TRUE(check.Ok()) << check.Errors.join('\n').toStdString();
    // Exactly one file matches the module's pattern, so the view command's filter finds it.
    EXPECT_EQ(QDir(Folders.CabrilloDir).entryList({TCabrilloWriter::FilePattern(form->Identity().LogPrefix)}),
              QStringList{QFileInfo(fileName).fileName()});

    ScriptedFileDialogs dialogs;
    // Cancelling the file dialog leaves only its caption and start folder to check.
    dialogs.Answer(std::nullopt);
    form->Action(cmd::contest::ViewCabrillo)->trigger();
    ASSERT_EQ(dialogs.Log().size(), 1u);
    EXPECT_EQ(dialogs.Log()[0].caption, "Open CQ WPX Cabrillo File");
    EXPECT_EQ(QDir(dialogs.Log()[0].preset).absolutePath(), QDir(Folders.CabrilloDir).absolutePath());
}

// The program's text viewer shows the file "&View Cabrillo Log" picked, and goes when its contest
// window closes; showing another window's text by then, it stays.
TEST_F(CabrilloWindow, TheCabrilloViewerClosesWithItsContestWindow)
{
    TEditor editor;
    // Registered as the program's editor, the window "&View Cabrillo Log" shows its file in.
    Windows().Adopt(TWindowId::Editor, &editor);
    const QString file = QDir(Folders.CabrilloDir).filePath("CQWPX_CW_2024_C8.log");
    ASSERT_TRUE(WriteFileSafely(file, "START-OF-LOG: 3.0\nEND-OF-LOG:\n"));
    auto view = [&] {
        ScriptedFileDialogs dialogs;
        dialogs.Answer(file);
        form->Action(cmd::contest::ViewCabrillo)->trigger();
        ASSERT_TRUE(editor.isVisible());
        ASSERT_EQ(editor.windowTitle(), "Cabrillo Log Viewer");
    };
    view();
    form->close();
    EXPECT_FALSE(editor.isVisible()) << "the viewer went with its window";

    Open(false);
    view();
    // Once the editor shows another window's text, closing the contest window must leave it open.
    editor.ShowFile("Another Text", file, false);
    form->close();
    EXPECT_TRUE(editor.isVisible()) << "another window's text stays";
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    editor.close();
    // Unregistered before the stack editor goes out of scope.
    Windows().Adopt(TWindowId::Editor, nullptr);
}

}  // namespace
}  // namespace vexta::test
