// A CQ World Wide log of the real contest window exported into the real logbook (its import log on page
// 6, a SQLite file of the test's program folder): the reports, the module's fields, the choices of
// "Export Options", voided QSOs left out, and a disk that fills during the export.
#include "../ContestWindowSupport.h"
#include "contest/ContestExport.h"
#include "contest/rules/ContestModules.h"
#include "core/CommandCodes.h"
#include "core/Progress.h"
#include "core/UserConfig.h"
#include "logbook/Logbook2.h"
#include "logbook/Logbook2Pages.h"
#include "logbook/QsoData.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/TableTransaction.h"
#include "tests/logbook/LogbookFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/LogRows.h"

#include <QCheckBox>
#include <QListWidget>

namespace vexta::test {
namespace {

class ContestExport : public TContestStationFixture {
protected:
    TContestConfig config;
    std::unique_ptr<TContestForm> form;
    ScriptedFileDialogs files;
    TBroadcastStub bus;
    std::unique_ptr<TLogbook2> logbook;
    std::unique_ptr<TUserConfig> user;

    void SetUp() override
    {
        TContestStationFixture::SetUp();
        ASSERT_TRUE(GermanStationDefaults().Save());
        AppRunning = true;
        SetMainWindow(&bus);
        logbook = std::make_unique<TLogbook2>();
        bus.logbook = logbook.get();
        user = std::make_unique<TUserConfig>();
        Windows().Adopt(TWindowId::Logbook2, logbook.get());
        Windows().Adopt(TWindowId::UserConfig, user.get());
        form = std::make_unique<TContestForm>(config, ModuleCreator("CQ Worldwide"), Links());
        form->StartModule();
        ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")))
            << messages.LastText().toStdString();
    }
    void TearDown() override
    {
        form.reset();
        Windows().Adopt(TWindowId::Logbook2, nullptr);
        Windows().Adopt(TWindowId::UserConfig, nullptr);
        logbook.reset();
        user.reset();
        SetMainWindow(nullptr);
        AppRunning = false;
        TContestStationFixture::TearDown();
    }
    // A QSO as the window stores it, its country looked up in the supplied table.
    void Write(const QString& call, std::uint8_t band, std::uint8_t mode, const QString& sent, const QString& rcvd,
               int points, const QString& zone = {}, const QString& state = {}, const QString& freq = {}, int second = 0)
    {
        TCountryData country;
        CountryInfo->LookupCall(call, country);
        TContestData d;
        d.Date = QDate(2024, 11, 23);
        d.Time = QTime(10, 0).addSecs(second);
        d.Call = call;
        d.Band = band;
        d.Mode = mode;
        d.Sent = sent;
        d.Rcvd = rcvd;
        d.Points = points;
        d.Country = d.Multiplier1 = country.Country;
        d.Prefix = country.Prefix;
        d.DxccNumber = country.DxccNumber;
        d.Zone = d.Field1 = zone;
        d.Field2 = state;
        d.Frequency = freq;
        d.Operator = "DL1ABC";
        d.Sync = "0-" + call + QString::number(second);
        ASSERT_TRUE(form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, d))
            << form->LogFrame().LastError().toStdString();
    }
    QString ImportLogPath() const { return Folders.LogsDir + "/Log10_CQWW_CW_2024_C8.db"; }
    TLogInterface& ImportFrame() { return logbook->Pages().Frame(TLogbook2Pages::ImportFrame); }
};

TEST_F(ContestExport, TheLogArrivesWithItsReportsFieldsAndChoicesAndVoidedQsosStayOut)
{
    Write("K1ABC", bc20m, mdCW, "5NN", "599", 3, "5", "MA", "14025.0", 1);
    Write("G4XYZ", bc15m, mdSSB, "59", "5914", 3, {}, {}, {}, 2);
    Write("JA1AAA", bc20m, mdCW, "599", "599", -1, "25", {}, "14030.0", 3);
    Write("OH2BH", bc40m, mdCW, "599", "599", 0, "15", {}, "7010.0", 4);
    // The stored choices of an earlier export: the second list has 10 items now, the stored 12th is none.
    TIniFile ini(SettingsFileName());
    ini.WriteInteger("Contesting", "Group2", 12);
    ini.WriteInteger("Contesting", "Group3", 4);
    files.Answer(ImportLogPath());
    OnModal<TImport>([](TImport* dialog) {
        EXPECT_EQ(dialog->PowerEdit()->text(), "100");
        EXPECT_EQ(dialog->Box(1)->text(), "User Box 1") << "captions of the user configuration";
        EXPECT_EQ(dialog->GroupList(2)->currentRow(), -1);
        EXPECT_EQ(dialog->GroupList(3)->currentRow(), 4);
        dialog->NoteEdit()->setText("CQ WW 2024");
        dialog->PowerEdit()->setText("50");
        dialog->Box(3)->setChecked(true);
        dialog->GroupList(1)->setCurrentRow(2);
        dialog->UserEdit(1)->setText("TEST");
        dialog->accept();
    });
    form->ExecuteAction(cmd::contest::ExportToMainLog);

    ASSERT_EQ(files.Log().size(), 1u);
    EXPECT_EQ(files.Log()[0].preset, ImportLogPath());
    EXPECT_EQ(messages.LastText(),
              "3 QSOs of CQWW_CW_2024_C8.db were written to the logbook.\n1 voided QSO was left out.");
    EXPECT_NE(std::find(panelCodes.begin(), panelCodes.end(), cmd::ShowLogbook), panelCodes.end())
        << "the logbook is shown";
    const auto rows = LogRows(ImportFrame()).rows;
    ASSERT_EQ(rows.size(), 3);
    TCountryData england;
    CountryInfo->LookupCall("G4XYZ", england);
    struct TExpected {
        const char *call, *sent, *rcvd, *cqZone, *state, *freq, *wpx;
    };
    const TExpected expected[] = {
        {"K1ABC", "5NN", "599", "5", "MA", "-140250", "K1"},
        {"G4XYZ", "59", "59", "", "", "0", "G4"},
        {"OH2BH", "599", "599", "15", "", "-70100", "OH2"},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& row = rows[qsizetype(i)];
        const TExpected& e = expected[i];
        SCOPED_TRACE(e.call);
        EXPECT_EQ(row["Call"], e.call);
        EXPECT_EQ(row["Sent"], e.sent);
        EXPECT_EQ(row["Rcvd"], e.rcvd);
        EXPECT_EQ(row["CQ_Zone"], *e.cqZone ? QString(e.cqZone) : england.CqZone) << "a missing zone is the country's";
        EXPECT_EQ(row["State"], e.state);
        EXPECT_EQ(row["Freq"], e.freq);
        EXPECT_EQ(row["WPX"], e.wpx);
        EXPECT_EQ(row["Power"], "50");
        EXPECT_EQ(row["Notes"].trimmed(), "CQ WW 2024");
        EXPECT_EQ(row["OptionBox3"], "True");
        EXPECT_EQ(row["OptionBox1"], "False");
        EXPECT_EQ(row["OptionButtons1"], "2");
        EXPECT_EQ(row["OptionButtons2"], "-1");
        EXPECT_EQ(row["OptionButtons3"], "4");
        EXPECT_EQ(row["User1"], "TEST");
        EXPECT_EQ(row["Operator"], "DL1ABC");
    }
    EXPECT_EQ(rows[1]["DxccNumber"], QString::number(england.DxccNumber));
    EXPECT_EQ(rows[1]["Mode"], "SSB");
    // The choices are kept for the next export; the note is not.
    EXPECT_EQ(ini.ReadString("Contesting", "Power", {}), "50");
    EXPECT_TRUE(ini.ReadBool("Contesting", "Box3", false));
    EXPECT_EQ(ini.ReadInteger("Contesting", "Group1", -1), 2);
    EXPECT_EQ(ini.ReadInteger("Contesting", "Group2", 0), -1);
}

TEST_F(ContestExport, CancelledOptionsOrNoLogExportNothing)
{
    Write("K1ABC", bc20m, mdCW, "599", "599", 3, "5", {}, {}, 1);
    OnModal<TImport>([](TImport* dialog) { dialog->reject(); });
    form->ExecuteAction(cmd::contest::ExportToMainLog);
    EXPECT_TRUE(files.Log().empty()) << "no import log is made";
    form->CloseContestLog();
    form->ExecuteAction(cmd::contest::ExportToMainLog);
    EXPECT_EQ(messages.LastText(), "No contest log file open");
}

TEST_F(ContestExport, ADiskThatFillsStopsTheExportAndSaysHowManyQsosWereWritten)
{
    constexpr int total = 1200;
    {
        TTableTransaction walk(form->LogFrame().Log());
        for (int i = 0; i < total; ++i)
            Write(QString("K%1AB").arg(i), bc20m, mdCW, "599", "599", 3, "5", {}, "14025.0", i);
        walk.Commit();
    }
    files.Answer(ImportLogPath());
    OnModal<TImport>([](TImport* dialog) { dialog->accept(); });
    // The disk fills once the walk is past its 600th QSO.
    std::unique_ptr<TFullDisk> full;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<TProgress*>(w); progress && progress->isVisible() && progress->Done() >= 600 && !full)
                full = std::make_unique<TFullDisk>();
    });
    watch.start();
    form->ExecuteAction(cmd::contest::ExportToMainLog);
    watch.stop();
    ASSERT_TRUE(full) << "the walk let the disk fill";
    full.reset();

    const QString said = messages.LastText();
    EXPECT_TRUE(said.startsWith("Error importing CQWW_CW_2024_C8.db")) << said.toStdString();
    EXPECT_TRUE(said.contains("the disk is full")) << said.toStdString();
    const int written = ImportFrame().Log().RecordCount();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, total);
    EXPECT_TRUE(said.contains(QString("\n%1 of %2 QSOs were written to the logbook.").arg(written).arg(total)))
        << said.toStdString();
    EXPECT_EQ(std::find(panelCodes.begin(), panelCodes.end(), cmd::ShowLogbook), panelCodes.end())
        << "never shown as done";
}

TEST(ContestExportRecords, ReportsAreCutByModeAndEachRecordIsCompleted)
{
    struct TReport {
        int mode;
        const char *given, *kept;
    };
    for (const TReport& r : {TReport{mdCW, "5NN14", "5NN"}, TReport{mdSSB, "5914", "59"}, TReport{mdUSB, "59 14", "59"},
                             TReport{mdFM, "57", "57"}, TReport{mdRTTY, "599", "599"}, TReport{mdPKT, "5991", "599"}})
        EXPECT_EQ(ExportedReport(r.given, r.mode), r.kept) << r.given;

    struct TCase {
        const char* name;
        int mode;
        const char *power, *state, *wpx;
        int powerKept;
        const char *sent, *wpxKept, *stateKept;
    };
    const TCase cases[] = {
        {"CW without reports", mdCW, "100", "", "", 100, "599", "K1", ""},
        {"SSB without reports", mdSSB, "1K", "DC", "", 0, "59", "K1", "MD"},
        {"RTTY, a given prefix", mdRTTY, " 5 ", "MA", "KA1", 5, "599", "KA1", "MA"},
        {"FM keeps no report", mdFM, "", "", "", 0, "", "K1", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TQsoData qso;
        qso.Call = "K1ABC";
        qso.Mode = std::uint8_t(c.mode);
        qso.State = c.state;
        qso.WPX = c.wpx;
        TExportOptions options;
        options.Power = c.power;
        options.Note = "note";
        options.Groups = {1, -1, 2};
        qso.Notes << "first";
        CompleteImportedQso(qso, options, nullptr);
        EXPECT_EQ(qso.Power, c.powerKept);
        EXPECT_EQ(qso.Sent, c.sent);
        EXPECT_EQ(qso.Rcvd, c.sent);
        EXPECT_EQ(qso.WPX, c.wpxKept);
        EXPECT_EQ(qso.State, c.stateKept);
        EXPECT_EQ(qso.Notes, QStringList({"first", "note"}));
        EXPECT_EQ(qso.OptionButtons, (std::array<std::int32_t, 3>{1, -1, 2}));
    }
}

}  // namespace
}  // namespace vexta::test
