// Speed of cluster spots in a running contest, offscreen: a spot line through the spot pipeline's
// contest hand-off, classified by the contest window and filed into the contest band map window, which
// holds 2,000 spots, with the visible grid redrawn (after every spot, and as the window does it: once per
// redraw period, here every 500 spots, which is 10,000 spots a second); and the latency of a key in the
// call box while 10,000 spots a second arrive.
#include "bench/BenchSupport.h"
#include "cluster/SpotPipeline.h"
#include "contest/BandMap.h"
#include "contest/BandMapFrame.h"
#include "contest/Contest.h"
#include "contest/ContestForm.h"
#include "contest/EntryFrame.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/Modes.h"
#include "core/SubBand.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

using namespace vexta;
using namespace vexta::bench;

const int kMapSpots = Sized(2000, 200);
const int kLoggedQsos = Sized(2000, 100);
// CW segments of the contest bands (the supplied sub-band plan).
const int kSegmentStarts[] = {1800, 3500, 7000, 14000, 21000, 28000};

QString FreqOf(int i)
{
    return QString::number(kSegmentStarts[i % 6] + (i / 6) % 60 + 0.1 * ((i / 360) % 10), 'f', 1);
}

QString LineOf(int i)
{
    // A pool of kMapSpots calls: a new spot of a call replaces its old one, so the map stays full.
    const QString call = Call((i % kMapSpots) * 13 + 5);
    QString line = ("DX de " + Call(i % 50) + ":").leftJustified(16, u' ') + FreqOf(i * 7).rightJustified(8, u' ') +
                   "  " + call;
    return line.leftJustified(39, u' ').append("CQ TEST").leftJustified(70, u' ').append("1200Z");
}

// A contest of the plain module running with a log, its band map window shown, fed by a pipeline.
struct TRunningContest {
    TContest contest;
    TContestForm* form = nullptr;
    std::unique_ptr<TSpotPipeline> pipeline;
    TSubBand subBand;
    QStringList lines;

    bool Start(benchmark::State& state)
    {
        SuppliedCountries().InstallAsProgramService();
        if (!InstallSuppliedFile("SubBand.db") || !subBand.Open("SubBand.db")) {
            state.SkipWithError("cannot open the supplied SubBand.db");
            return false;
        }
        SubBand = &subBand;
        form = contest.StartModule(11);
        if (!form || !form->NewContestLog(ResolveInProgramDir("BenchSpots_" + QString::number(qintptr(this)) + "_C8.db"))) {
            state.SkipWithError("the contest did not start");
            return false;
        }
        for (int i = 0; i < kLoggedQsos; ++i) {
            TContestData d;
            d.Date = QDate(2024, 11, 2);
            d.Time = QTime(0, 0).addSecs(i * 7);
            d.Call = Call(i * 29 + 5);
            d.Band = bc20m;
            d.Mode = mdCW;
            d.Sent = d.Rcvd = "599";
            d.Points = 1;
            d.Multiplier1 = d.Call.left(2);
            d.Sync = "1-" + QString::number(i);
            form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, d);
        }
        form->show();
        form->ExecuteAction(cmd::contest::BandMap);  // the band map window
        form->BandMapWindow()->MenuItem(cmd::contest_band_map::AllStations)->trigger();  // every kind of spot is filed
        TSpotPipelineLinks links;
        links.Contest = [this]() -> IContestLink* { return &contest; };
        links.Countries = [] { return &SuppliedCountries(); };
        links.Filters = [] { return nullptr; };
        links.Trackers = [] { return nullptr; };
        links.BandMap = [] { return nullptr; };
        links.Monitor = [] { return nullptr; };
        links.Paging = [] { return nullptr; };
        pipeline = std::make_unique<TSpotPipeline>(links);
        for (int i = 0; i < 4 * kMapSpots; ++i)
            lines << LineOf(i);
        for (int i = 0; i < 2 * kMapSpots; ++i)
            pipeline->ProcessSpot(lines[i]);
        Redraw();
        if (!Map().Grid()->viewport()->isVisible()) {
            state.SkipWithError("the band map window is not shown");
            return false;
        }
        if (Map().Slots().Size() < kMapSpots * 9 / 10) {
            state.SkipWithError(qPrintable("the map holds " + QString::number(Map().Slots().Size()) + " spots"));
            return false;
        }
        return true;
    }
    TBandMapFrame& Map() { return *form->BandMapWindow()->Frame(); }
    // The grid rebuilt and its visible rows painted (into a pixmap: an offscreen window that is not
    // exposed would skip the painting).
    void Redraw()
    {
        Map().Redisplay();
        benchmark::DoNotOptimize(Map().Grid()->viewport()->grab());
    }
    ~TRunningContest()
    {
        if (form)
            form->close();
        contest.FreeContest();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SubBand = nullptr;
    }
};

void SpotsIntoTheBandMap(benchmark::State& state, int redrawEvery)
{
    TRunningContest running;
    if (!running.Start(state))
        return;
    qsizetype i = 0;
    int spots = 0;
    for (auto _ : state) {
        running.pipeline->ProcessSpot(running.lines[i]);
        if (++spots % redrawEvery == 0)
            running.Redraw();
        i = (i + 1) % running.lines.size();
    }
    state.counters["map"] = running.Map().Slots().Size();
    state.SetItemsProcessed(state.iterations());
}

void BM_SpotRedrawnEachTime(benchmark::State& state) { SpotsIntoTheBandMap(state, 1); }
BENCHMARK(BM_SpotRedrawnEachTime)->Name("contest_spot_redraw_each")->Unit(benchmark::kMicrosecond);

void BM_SpotRedrawnPerPeriod(benchmark::State& state) { SpotsIntoTheBandMap(state, 500); }
BENCHMARK(BM_SpotRedrawnPerPeriod)->Name("contest_spot_redraw_per_period")->Unit(benchmark::kMicrosecond);

// Keys of the call box while a timer feeds 10 spots every millisecond (10,000 a second) and the band
// map redraws itself: the time from a key's arrival in the event queue to the end of its release's
// handling. One iteration is one key.
void BM_KeystrokeUnderSpotFlood(benchmark::State& state)
{
    TRunningContest running;
    if (!running.Start(state))
        return;
    TContestForm* form = running.form;
    form->activateWindow();
    TEntryFrame* line = form->ActiveEntry();
    line->BandBox()->setCurrentIndex(line->BandBox()->findText("20"));
    QLineEdit* call = line->CallBox();
    call->setFocus();
    qsizetype next = 0;
    qint64 fed = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer feeder;
    feeder.setInterval(1);
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        // Spots due by now at 10 a millisecond, however late the timer came.
        const qint64 due = clock.elapsed() * 10;
        for (; fed < due; ++fed) {
            running.pipeline->ProcessSpot(running.lines[next]);
            next = (next + 1) % running.lines.size();
        }
    });
    feeder.start();
    std::vector<double> latencies;
    const QString text = "DL1ABC";
    // One call typed before the timing: the first keys lay out fonts and paint the window once.
    for (QChar c : text) {
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toLatin1() - 'A');
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(call, &press);
        QApplication::sendEvent(call, &release);
        QApplication::processEvents();
    }
    call->clear();
    int k = 0;
    for (auto _ : state) {
        const QChar c = text[k % text.size()];
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toLatin1() - 'A');
        QElapsedTimer latency;
        latency.start();
        QApplication::postEvent(call, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(c)));
        QApplication::postEvent(call, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, QString(c)));
        const qsizetype before = call->text().size();
        while (call->text().size() == before)
            QApplication::processEvents(QEventLoop::AllEvents);
        QApplication::sendPostedEvents(call, QEvent::KeyRelease);
        latencies.push_back(double(latency.nsecsElapsed()) / 1e6);
        if (qEnvironmentVariableIsSet("BENCH_TRACE") && latencies.back() > 5)
            std::fprintf(stderr, "key %d (%c): %.1f ms\n", k, c.toLatin1(), latencies.back());
        if (++k % text.size() == 0) {
            state.PauseTiming();
            call->clear();
            state.ResumeTiming();
        }
        // The next key comes a typist's 50 ms later; the flood goes on meanwhile.
        state.PauseTiming();
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < 50)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
    feeder.stop();
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["key_ms_median"] = latencies[latencies.size() / 2];
        state.counters["key_ms_p99"] = latencies[latencies.size() * 99 / 100];
        state.counters["key_ms_max"] = latencies.back();
    }
    state.counters["spots_per_s"] = double(fed) * 1000.0 / double(std::max<qint64>(1, clock.elapsed()));
    state.counters["exposed"] = form->BandMapWindow()->windowHandle() && form->BandMapWindow()->windowHandle()->isExposed();
}
BENCHMARK(BM_KeystrokeUnderSpotFlood)->Name("contest_key_under_10k_spots_per_s")->Unit(benchmark::kMillisecond)->Iterations(Sized(120, 5));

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
