// One spot line through the whole spot pipeline: source filter, parse, country look-up, the contest
// hand-off, band/mode, country and call filters, the DXCC status look-up, the status filter and the insert
// into a general band map that already holds 2,000 spots. The spots land on the map's own frequencies, so
// every one takes the replacement path and the map stays at 2,000. The figure is the time per spot.
#include "bench/BenchSupport.h"
#include "cluster/GenBandMap.h"
#include "cluster/SpotFilters.h"
#include "cluster/SpotPipeline.h"
#include "core/AppState.h"
#include "core/SubBand.h"
#include "logbook/Logbook2Links.h"

#include <QApplication>
#include <QHash>

using namespace vexta;
using namespace vexta::bench;

namespace {

// The trackers' answer for a country, as a look-up table: the trackers window is not part of this figure.
struct TStatusTable : IEntryTrackers {
    QHash<QString, int> status;
    std::uint8_t GetStatus(int, const QString& key, const QString&, int, int, int) override
    {
        return std::uint8_t(status.value(key, 7));
    }
    void UpdateQso(int, const QString&, const QString&, int, int, QChar, int) override {}
    void SetControlsEnabled(int, bool) override {}
    void SelectCountyState(int, const QString&) override {}
    TTable* TrackerTable(int) override { return nullptr; }
};

constexpr int kMapSpots = 2000;
const char* kBandStarts[] = {"1810", "3505", "7005", "10105", "14005", "18070", "21005", "24895", "28005", "50100"};

// Spot i of the map: ten bands, 200 frequencies half a kHz apart on each.
QString FreqOf(int i)
{
    return QString::number(QString(kBandStarts[i % 10]).toDouble() + (i / 10) * 0.5, 'f', 1);
}

QString LineOf(int i)
{
    const QString call = Call(i * 7 + 3);
    QString line = ("DX de " + Call(i) + ":").leftJustified(16, u' ') + FreqOf(i % kMapSpots).rightJustified(8, u' ') +
                   "  " + call;
    return line.leftJustified(39, u' ').append("599 tnx").leftJustified(70, u' ').append("1200Z");
}

void BM_SpotThroughThePipeline(benchmark::State& state)
{
    TCountryInfo& countries = SuppliedCountries();
    static TSubBand subBand;
    if (!subBand.IsOpen() && (!InstallSuppliedFile("SubBand.db") || !subBand.Open("SubBand.db"))) {
        state.SkipWithError("cannot open the supplied SubBand.db");
        return;
    }
    SubBand = &subBand;

    TSpotFilters filters;
    TSpotFilterSettings s;
    s.ShowAll = false;  // every filter is asked
    s.ShowBand[2] = false;
    s.CountryFilter = true;
    s.ShowStatus = 2;
    filters.SetSettings(s);
    filters.SetCountryList(countries.GetCountryNames());
    TStatusTable trackers;
    TGenBandMap map;
    TSpotPipelineLinks links;
    links.Filters = [&] { return &filters; };
    links.Countries = [&]() -> const TCountryInfo* { return &countries; };
    links.Trackers = [&] { return &trackers; };
    links.BandMap = [&] { return &map; };
    TSpotPipeline pipeline(links);

    QStringList lines;
    for (int i = 0; i < 4 * kMapSpots; ++i)
        lines << LineOf(i);
    for (int i = 0; i < kMapSpots; ++i)
        pipeline.ProcessSpot(lines[i]);
    pipeline.Drain();
    if (map.List().Size() != kMapSpots) {
        state.SkipWithError(qPrintable("the map holds " + QString::number(map.List().Size()) + " spots"));
        return;
    }

    qsizetype i = 0;
    for (auto _ : state) {
        pipeline.ProcessSpot(lines[i]);
        pipeline.Drain();
        i = (i + 1) % lines.size();
    }
    state.counters["map"] = map.List().Size();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpotThroughThePipeline)->Name("spot_on_2000_map")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home(QDir::tempPath() + "/vexta-bench-XXXXXX");
    qputenv("VEXTA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ScriptedMessages messages;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
