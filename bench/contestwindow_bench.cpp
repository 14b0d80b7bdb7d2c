// Speed of the contest window offscreen on a 10,000-QSO log with 3,000 different calls: the whole
// key-release path of the call box (country lookup, multipliers, dupe colouring with the grid move, the
// multiplier status frame, the previous exchange) per keystroke, also with the partial lists shown in
// the window over the supplied MASTER.SCP, opening the window with that log, and exporting it into a new
// log of the logbook; and logging an ARRL VHF QSO by its keys into a log of 10,000 QSOs.
#include "bench/BenchSupport.h"
#include "contest/ContestDefaults.h"
#include "contest/ContestExport.h"
#include "contest/ContestForm.h"
#include "contest/EntryFrame.h"
#include "contest/SerialContestRules.h"
#include "contest/rules/ContestModules.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/SuppliedData.h"
#include "core/WindowRegistry.h"
#include "logbook/Logbook2.h"
#include "logbook/Logbook2Pages.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace vexta;
using namespace vexta::bench;

const int kQsos = Sized(10000, 500);
const int kCalls = Sized(3000, 150);
constexpr int kBands[] = {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m};

QString LogPath() { return ResolveInProgramDir("BenchWindow_C8.db"); }

std::unique_ptr<TContestForm> MakeWindow(TContestConfig& config)
{
    auto form = std::make_unique<TContestForm>(config, [](TContestForm& f) -> std::unique_ptr<IContestRules> {
        return std::make_unique<TSerialContestRules>(f, "Bench Contest");
    });
    form->StartModule();
    return form;
}

void BuildLog()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    SuppliedCountries().InstallAsProgramService();
    TContestConfig config;
    auto form = MakeWindow(config);
    form->NewContestLog(LogPath());
    TContestLogFrame& log = form->LogFrame();
    {
        TTableTransaction walk(log.Log());
        for (int i = 0; i < kQsos; ++i) {
            TContestData d;
            d.Date = QDate(2024, 11, 2).addDays(i / 5000);
            d.Time = QTime(0, 0).addSecs((i % 5000) * 17);
            d.Call = Call(i % kCalls);
            d.Band = std::uint8_t(kBands[i % 6]);
            d.Mode = std::uint8_t(i % 2 ? mdSSB : mdCW);
            d.Sent = d.Rcvd = "599";
            d.Points = 1;
            d.Qso = i + 1;
            d.Field1 = QString::number(i + 1);
            d.Multiplier1 = d.Call.left(2);
            d.Sync = "1-" + QString::number(i);
            log.WriteContestRecord(0, TContestLogFrame::waInsert, d);
        }
        walk.Commit();
    }
    form->close();
}

void BM_OpenWindowWithLog(benchmark::State& state)
{
    BuildLog();
    for (auto _ : state) {
        TContestConfig config;
        auto form = MakeWindow(config);
        form->show();
        QApplication::processEvents();
        if (form->LogFrame().GetQsoCount() != kQsos)
            state.SkipWithError("the log did not open");
        state.PauseTiming();
        form->close();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindowWithLog)->Unit(benchmark::kMillisecond);

// Released keys of the call box, typing logged calls letter by letter, then clearing the box. With
// partials, the event loop runs after each key, so the search the keys leave behind is timed too.
void TypeCalls(benchmark::State& state, bool partials)
{
    BuildLog();
    TIniFile ini(SettingsFileName());
    ini.WriteBool("Contesting", "PartialsMain", partials);
    ini.WriteBool("Bench Contest", "UseSuperPartial", partials);
    if (partials) {
        InstallSuppliedFile("MASTER.SCP");
        ini.WriteString("Bench Contest", "SuperPartial", FindFileNoCase(ProgramDir(), "MASTER.SCP"));
    }
    TContestConfig config;
    auto form = MakeWindow(config);
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    if (partials && form->LogFrame().Master().ScpCalls().Count() == 0)
        state.SkipWithError("MASTER.SCP not loaded");
    TEntryFrame* line = form->ActiveEntry();
    line->BandBox()->setCurrentIndex(3);
    QLineEdit* call = line->CallBox();
    call->setFocus();
    int i = 0, keys = 0;
    for (auto _ : state) {
        const QString text = Call((i * 7) % (kCalls * 2));
        for (QChar c : text) {
            const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toLatin1() - 'A');
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(call, &press);
            QApplication::sendEvent(call, &release);
            if (partials)
                QApplication::processEvents();
            ++keys;
        }
        state.PauseTiming();
        call->clear();
        QApplication::processEvents();
        ++i;
        state.ResumeTiming();
    }
    // Seconds per released key.
    state.counters["s_per_key"] = benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ini.WriteBool("Contesting", "PartialsMain", false);
    ini.WriteBool("Bench Contest", "UseSuperPartial", false);
}

void BM_CallBoxKeystroke(benchmark::State& state) { TypeCalls(state, false); }
BENCHMARK(BM_CallBoxKeystroke)->Unit(benchmark::kMillisecond);

void BM_CallBoxKeystrokeWithPartials(benchmark::State& state) { TypeCalls(state, true); }
BENCHMARK(BM_CallBoxKeystrokeWithPartials)->Unit(benchmark::kMillisecond);

// "Export to Main Log" of the 10,000-QSO log into a new import log of a real logbook, the options
// accepted as they stand: from the command to the last record in the logbook and its call index.
void BM_ExportToMainLog(benchmark::State& state)
{
    BuildLog();
    const QString target = Folders.LogsDir + "/Log10_BenchWindow_C8.db";
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& leftover : QDir(Folders.LogsDir).entryList({"Log10_BenchWindow_C8*"}))
            QFile::remove(Folders.LogsDir + "/" + leftover);
        TContestConfig config;
        auto form = MakeWindow(config);
        TLogbook2 logbook;
        Windows().Adopt(TWindowId::Logbook2, &logbook);
        ScriptedFileDialogs files;
        files.Answer(target);
        QTimer accept;
        accept.setInterval(1);
        QObject::connect(&accept, &QTimer::timeout, [&accept] {
            if (auto* dialog = qobject_cast<TImport*>(QApplication::activeModalWidget())) {
                accept.stop();
                dialog->accept();
            }
        });
        accept.start();
        state.ResumeTiming();
        form->ExportToMainLog();
        state.PauseTiming();
        if (logbook.Pages().Frame(TLogbook2Pages::ImportFrame).Log().RecordCount() != kQsos)
            state.SkipWithError("the export did not write every QSO");
        Windows().Adopt(TWindowId::Logbook2, nullptr);
        form->close();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExportToMainLog)->Unit(benchmark::kMillisecond)->Iterations(Sized(3, 1));

// An ARRL VHF QSO typed into a log of 10,000 QSOs on 6 m, 2 m and 70 cm: a station of the log on
// 222 MHz, its grid and Enter, from the first key to the saved row. The module's rover dupe test runs on
// each key of the call and again at the save.
void BM_VhfSaveLargeLog(benchmark::State& state)
{
    SuppliedCountries().InstallAsProgramService();
    TContestDefaults defaults;
    defaults.Call = defaults.Station = "K1ABC";
    defaults.Country = "United States";
    defaults.CqZone = "5";
    defaults.ItuZone = "8";
    defaults.State = defaults.Section = "CT";
    defaults.Save();
    TContestConfig config;
    auto form = std::make_unique<TContestForm>(config, ModuleCreator("Arrl Vhf Contests"));
    form->StartModule();
    if (!form->NewContestLog(ResolveInProgramDir("ArrlVhf_Jun_2024_C8.db"))) {
        state.SkipWithError("no log");
        return;
    }
    constexpr int kVhfBands[] = {bc6m, bc2m, bc432};
    TContestLogFrame& log = form->LogFrame();
    {
        TTableTransaction walk(log.Log());
        for (int i = 0; i < kQsos; ++i) {
            TContestData d;
            d.Date = QDate(2024, 6, 8);
            d.Time = QTime(18, 0).addSecs(i * 5);
            d.Call = Call(i % kCalls);
            d.Band = std::uint8_t(kVhfBands[i % 3]);
            d.Mode = std::uint8_t(i % 2 ? mdSSB : mdCW);
            d.Points = d.Band == bc432 ? 2 : 1;
            d.Qso = i + 1;
            d.Field1 = d.Multiplier1 = "FN" + QString::number(10 + i % 90);
            d.UserInfo = "FN31";
            d.Sync = "1-" + QString::number(i);
            log.WriteContestRecord(0, TContestLogFrame::waInsert, d);
        }
        walk.Commit();
    }
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    form->UserInfoBox()->setText("FN31");
    TEntryFrame* line = form->ActiveEntry();
    line->BandBox()->setCurrentIndex(line->BandBox()->findText("222"));
    const int before = log.GetRecordCount();
    int i = 0;
    for (auto _ : state) {
        line->CallBox()->setFocus();
        for (QChar c : Call(i % kCalls) + " FN" + QString::number(10 + i % 90) + "\r")
            PressKey(c);
        ++i;
    }
    if (log.GetRecordCount() != before + i)
        state.SkipWithError("a QSO was not saved");
    form->close();
}
BENCHMARK(BM_VhfSaveLargeLog)->Unit(benchmark::kMillisecond)->Iterations(Sized(100, 3));

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + "/vexta-bench-XXXXXX");
    qputenv("VEXTA_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vexta::InitDataFolders();
    vexta::ScriptedMessages messages;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
