// Speed of the logbook's whole-log tools on a 100,000-QSO log: the advanced search (on the call and the
// date, and on fields without an index), "Replace" of one field in every record, the full
// comma-separated export, merging one such log into another, and a DX-pedition QSO from Enter to the
// saved record.
#include "bench/BenchSupport.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/WindowRegistry.h"
#include "logbook/AdvancedSearch.h"
#include "logbook/Dxpedition.h"
#include "logbook/LogInterface.h"
#include "logbook/LogListing.h"
#include "logbook/LogUtilities.h"
#include "logbook/Logbook2.h"
#include "logbook/LogbookFiles.h"
#include "platform/FileDialogs.h"
#include "platform/ProgramDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>

namespace {

using namespace vexta;
using namespace vexta::bench;

const int kToolQsos = Sized(100000, 2000);

QString ToolLogPath(const char* name)
{
    return ResolveInProgramDir(QString("Log10_%1.db").arg(name));
}

// The logbook with the generated log open on page 1 (made once).
TLogbook2& ToolLogbook()
{
    // Built on the first call only and never deleted, so every benchmark here shares one logbook
    // and one generated log, and making the log falls before the first timed loop rather than
    // inside it.
    static TLogbook2* logbook = [] {
        InitDataFolders();
        AppRunning = true;
        MakeGeneratedLog(ToolLogPath("Tools"), kToolQsos);
        auto* lb = new TLogbook2;
        lb->CurrentFrame().OpenLog(ToolLogPath("Tools"));
        Windows().Adopt(TWindowId::Logbook2, lb);
        return lb;
    }();
    return *logbook;
}

// Fills one field's text and ticks only that field's apply box, so the search filters on that
// field alone; found keeps the count of the last round.
void BM_AdvancedSearch(benchmark::State& state, int edit, QString text)
{
    TLogbook2& logbook = ToolLogbook();
    TAdvancedSearch search;
    search.TextEdit(edit)->setText(text);
    search.ApplyBox(edit)->setChecked(true);
    int found = 0;
    for (auto _ : state) {
        found = search.SearchBtnClick();
        state.PauseTiming();
        // Cleared untimed after each click so that every round searches the whole log again rather
        // than the previous result.
        logbook.ClearFilter();
        state.ResumeTiming();
    }
    state.counters["found"] = found;
}
BENCHMARK_CAPTURE(BM_AdvancedSearch, call, TAdvancedSearch::eCall, Call(4242))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdvancedSearch, grid, TAdvancedSearch::eGrid, QString("FN42"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdvancedSearch, power, TAdvancedSearch::ePower, QString("100"))->Unit(benchmark::kMillisecond);

void BM_AdvancedSearchDate(benchmark::State& state)
{
    TLogbook2& logbook = ToolLogbook();
    for (auto _ : state) {
        // Goes straight to the logbook's filter with the date condition, without the search
        // window, so only the filtering is timed.
        const int found = logbook.ApplyFilter("Date = '2001-03-01'");
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        logbook.ClearFilter();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AdvancedSearchDate)->Unit(benchmark::kMillisecond);

// SSB on 20 m finds nothing in the generated log; CW on 20 m finds every QSO, so the grid's view holds
// all 100,000 records.
void BM_AdvancedSearchModeAndBand(benchmark::State& state, const char* mode)
{
    TLogbook2& logbook = ToolLogbook();
    TAdvancedSearch search;
    // Both lists are set once before the loop; each round repeats the same search on the same log.
    search.ModeList()->setCurrentText(mode);
    search.BandList()->setCurrentText("20");
    int found = 0;
    for (auto _ : state) {
        found = search.SearchBtnClick();
        state.PauseTiming();
        logbook.ClearFilter();
        state.ResumeTiming();
    }
    state.counters["found"] = found;
}
BENCHMARK_CAPTURE(BM_AdvancedSearchModeAndBand, none, "SSB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AdvancedSearchModeAndBand, every, "CW")->Unit(benchmark::kMillisecond);

void BM_ReplaceField(benchmark::State& state)
{
    TLogbook2& logbook = ToolLogbook();
    TLogUtilities tools(logbook);
    int round = 0;
    for (auto _ : state) {
        // Each round writes a different name (Op1, then Op2, and so on), so no round writes the
        // value the records already hold; the round number is counted before the timed call.
        if (!tools.ReplaceField("Name", QString("Op%1").arg(++round)))
            state.SkipWithError("the replace failed");
    }
}
BENCHMARK(BM_ReplaceField)->Unit(benchmark::kMillisecond)->Iterations(Sized(3, 1));

void BM_CsvExport(benchmark::State& state)
{
    TLogbook2& logbook = ToolLogbook();
    // The current frame's table on page 1 is the generated log, so the export writes all of its
    // records in every round.
    TTable& log = logbook.CurrentFrame().Log();
    const QString file = ResolveInProgramDir("Export.txt");
    THandlersOff off(logbook.CurrentFrame());
    for (auto _ : state) {
        QString error;
        if (!WriteLogCsv(log, TCsvColumns::Full, file, &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond)->Iterations(Sized(3, 1));

void BM_MergeLogs(benchmark::State& state)
{
    TLogbook2& logbook = ToolLogbook();
    TLogbookFiles files(logbook);
    files.SetAskers([] { return 0; }, [](const QStringList&, const QString&) { return 2; });
    TLogInterface& source = logbook.Pages().Frame(2);
    source.OpenLog(ToolLogPath("Tools"));
    ScriptedMessages answers;
    for (auto _ : state) {
        // Selecting page 2, creating the empty target and queuing the confirmation are untimed, so
        // only MergeLogs is measured; the count check, the close and the return to page 0 after it
        // are untimed too.
        state.PauseTiming();
        logbook.SelectPage(2);
        logbook.CurrentFrame().CreateLog(ResolveInProgramDir("Log10_Target.db"));
        answers.Answer(mrYes);  // "cannot be undone. Continue?"
        state.ResumeTiming();
        files.MergeLogs();
        state.PauseTiming();
        // A merge that dropped records still finishes its round but is reported as an error.
        if (logbook.CurrentFrame().Log().RecordCount() != kToolQsos)
            state.SkipWithError("not every QSO was merged");
        logbook.CurrentFrame().CloseLog();
        logbook.SelectPage(0);
        state.ResumeTiming();
    }
    // Page 2's source frame is opened once before the loop and closed only after the last round.
    source.CloseLog();
}
BENCHMARK(BM_MergeLogs)->Unit(benchmark::kMillisecond)->Iterations(Sized(3, 1));

void BM_DxpeditionEnter(benchmark::State& state)
{
    TLogbook2& logbook = ToolLogbook();
    TDxpedition window;
    TDxpedition::TLinks links;
    links.Logbook = &logbook;
    window.SetLinks(links);
    // Set once before the loop; each round then changes only the call before pressing Enter.
    window.UpdateFromRadio("14025.0", "CW", bc20m);
    int n = 0;
    for (auto _ : state) {
        // n counts up from 0, so each round enters Call(0), Call(1) and so on in turn.
        window.CallEdit()->setText(Call(n++));
        if (!window.EnterBtnClick())
            state.SkipWithError("the QSO was not saved");
    }
}
BENCHMARK(BM_DxpeditionEnter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return vexta::bench::RunBenchmarks(argc, argv, {}, true);
}
