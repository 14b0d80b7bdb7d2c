#include "tests/cluster/ClusterTestSupport.h"

#include "cluster/BandMapList.h"
#include "cluster/BandMapModel.h"
#include "cluster/GenBandMap.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <random>

using namespace vexta;
using namespace vexta::test;

namespace {

TCallBandMode Spot(const QString& call, const QString& freq)
{
    TCallBandMode s;
    s.Call = call;
    s.FreqText = freq;
    return s;
}

QStringList Rows(const std::vector<TBandMapEntry>& entries)
{
    QStringList rows;
    for (const TBandMapEntry& e : entries)
        rows << e.FreqText + " " + e.Call;
    return rows;
}

constexpr qint64 kMinute = 60 * 1000;

}  // namespace

TEST(BandMapList, SpotsStandInFrequencyOrderAndOneFrequencyTextHoldsTheNewestSpot)
{
    TBandMapList list;
    list.AddSpot(Spot("DL1ABC", "14025.0"), 7, 0);
    list.AddSpot(Spot("JA1XYZ", "14010.5"), 8, 0);
    list.AddSpot(Spot("K1ABC", "14025"), 3, 0);      // another text at the same place: both stay
    list.AddSpot(Spot("VK2AA", "7005.0"), 3, 0);
    EXPECT_EQ(Rows(list.Entries()), (QStringList{"7005.0 VK2AA", "14010.5 JA1XYZ", "14025.0 DL1ABC", "14025 K1ABC"}));

    list.AddSpot(Spot("G4ABC", "14025.0"), 3, 0);  // same text, another call: replaces
    EXPECT_EQ(Rows(list.Entries()), (QStringList{"7005.0 VK2AA", "14010.5 JA1XYZ", "14025 K1ABC", "14025.0 G4ABC"}));

    list.AddSpot(Spot("JA1XYZ", "21020.0"), 3, 0);  // a call moves on: both entries stay
    EXPECT_EQ(list.Size(), 5);
    // A spot landing on a listed text takes the call's first entry with it.
    list.AddSpot(Spot("JA1XYZ", "7005.0"), 3, 0);
    EXPECT_EQ(Rows(list.Entries()), (QStringList{"7005.0 JA1XYZ", "14025 K1ABC", "14025.0 G4ABC", "21020.0 JA1XYZ"}));

    EXPECT_FALSE(list.AddSpot(Spot("W1AW", "abc"), 3, 0));
    EXPECT_FALSE(list.DeleteSpot("JA1XYZ", "21020.0"));  // its first entry stands elsewhere
    EXPECT_TRUE(list.DeleteSpot("JA1XYZ", "7005.0"));
    EXPECT_EQ(list.Size(), 3);
}

TEST(BandMapList, AgeOutRemovesSpotsOlderThanTheTimeOut)
{
    TBandMapList list;
    list.AddSpot(Spot("DL1ABC", "14025.0"), 3, 0);
    list.AddSpot(Spot("JA1XYZ", "14010.5"), 3, 5 * kMinute);
    EXPECT_EQ(list.AgeOut(15 * kMinute, 15 * kMinute), 0);  // exactly 15 minutes old stays
    EXPECT_EQ(list.AgeOut(15 * kMinute + 1, 15 * kMinute), 1);
    EXPECT_EQ(Rows(list.Entries()), QStringList{"14010.5 JA1XYZ"});
    EXPECT_EQ(list.AgeOut(6 * kMinute + 10000, kMinute), 1);  // a one-minute time-out
}

// The rules as the list's header states them, applied to a plain vector: what the list must show after
// every step of a long run of adds, deletes and age-outs on a few calls and texts, where every rule meets
// every other (a call at several places, two texts of one value, a call's first entry far from the text).
TEST(BandMapList, LongRunsOfSpotsKeepTheStatedOrderReplacementAndAgeOut)
{
    struct TPlain {
        std::vector<TBandMapEntry> rows;
        void Add(const TCallBandMode& s, int status, qint64 now)
        {
            const double kHz = s.FreqText.toDouble();
            const auto atText = [&] {
                return std::find_if(rows.begin(), rows.end(), [&](auto& e) { return e.FreqText == s.FreqText; });
            };
            if (atText() != rows.end()) {
                const auto ofCall = std::find_if(rows.begin(), rows.end(), [&](auto& e) { return e.Call == s.Call; });
                if (ofCall != rows.end())
                    rows.erase(ofCall);
                if (const auto text = atText(); text != rows.end())
                    rows.erase(text);
            }
            const auto above = std::find_if(rows.begin(), rows.end(), [&](auto& e) { return e.KHz > kHz; });
            rows.insert(above, TBandMapEntry{s.Call, s.FreqText, kHz, status, now});
        }
        bool Delete(const QString& call, const QString& text)
        {
            const auto it = std::find_if(rows.begin(), rows.end(), [&](auto& e) { return e.Call == call; });
            if (it == rows.end() || it->FreqText != text)
                return false;
            rows.erase(it);
            return true;
        }
        int AgeOut(qint64 now, qint64 timeout)
        {
            const auto old = std::remove_if(rows.begin(), rows.end(), [&](auto& e) { return now - e.ArrivalMs > timeout; });
            const int n = int(rows.end() - old);
            rows.erase(old, rows.end());
            return n;
        }
    };
    const QStringList calls = {"DL1ABC", "JA1XYZ", "K1ABC", "G4ABC", "VK2AA", "W1AW", "F5XX"};
    const QStringList texts = {"14025.0", "14025", "14025.00", "7005.0", "7005.5", "21020.0", "3790.0", "14010.5"};
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        TBandMapList list;
        TPlain plain;
        qint64 now = 0;
        for (int step = 0; step < 3000; ++step) {
            now += qint64(random() % 20) * 1000;
            const QString call = calls[int(random() % calls.size())];
            const QString text = texts[int(random() % texts.size())];
            const unsigned what = random() % 20;
            if (what < 16) {
                list.AddSpot(Spot(call, text), int(what % 8), now);
                plain.Add(Spot(call, text), int(what % 8), now);
            } else if (what < 19) {
                ASSERT_EQ(list.DeleteSpot(call, text), plain.Delete(call, text)) << seed << " step " << step;
            } else {
                ASSERT_EQ(list.AgeOut(now, 60000), plain.AgeOut(now, 60000)) << seed << " step " << step;
            }
            ASSERT_EQ(list.Size(), int(plain.rows.size())) << seed << " step " << step;
            if (step % 7 == 0 || list.Size() < 3) {
                const std::vector<TBandMapEntry>& rows = list.Entries();
                for (size_t i = 0; i < rows.size(); ++i) {
                    const TBandMapEntry &a = rows[i], &b = plain.rows[i];
                    ASSERT_TRUE(a.Call == b.Call && a.FreqText == b.FreqText && a.Status == b.Status &&
                                a.ArrivalMs == b.ArrivalMs)
                        << seed << " step " << step << " row " << i << ": " << qPrintable(a.FreqText + " " + a.Call)
                        << " instead of " << qPrintable(b.FreqText + " " + b.Call);
                }
            }
        }
    }
    TBandMapList list;
    list.AddSpot(Spot("DL1ABC", "14025.0"), 3, 0);
    list.Clear();
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_FALSE(list.DeleteSpot("DL1ABC", "14025.0")) << "a cleared list forgets its calls";
}

TEST(BandMapList, ARadioMarksTheRowAtOrJustBelowItsFrequency)
{
    TBandMapList list;
    list.AddSpot(Spot("JA1XYZ", "14010.5"), 3, 0);
    list.AddSpot(Spot("DL1ABC", "14025.0"), 3, 0);
    const std::pair<double, int> cases[] = {
        {14012.0, 0}, {14010.5, 0}, {14025.0, 1}, {14020.0, 0}, {14000.0, 0}, {14030.0, -1},
    };
    for (const auto& [kHz, row] : cases)
        EXPECT_EQ(TBandMapList::MarkerRow(list.Entries(), kHz), row) << kHz;
    EXPECT_EQ(TBandMapList::MarkerRow({}, 14000.0), -1);
}

TEST(BandMapList, ARowGivesTheStationWithHzFromTheDecimalTextAndBandAndModeBySubBand)
{
    TCountryServices services;
    const auto subBands = [](int kHz) { return int(SubBand->FreqToSubBand(kHz)); };
    struct Case {
        const char* freq;
        const char* hz;
        int band, mode;
    };
    const Case cases[] = {
        {"14025.5", "14025500", bc20m, 1},  // CW
        {"14025", "14025000", bc20m, 1},    // no point: still kHz
        {"14195.0", "14195000", bc20m, 6},  // SSB above 40 m: USB
        {"3790.0", "3790000", bc80m, 5},    // LSB
        {"50110.0", "50110000", bc6m, 0},
        {"5357.0", "5357000", bc60m, 0},
    };
    for (const Case& c : cases) {
        TCallBandMode spot;
        ASSERT_TRUE(TBandMapList::SpotOfRow("DL1ABC", c.freq, subBands, spot));
        EXPECT_EQ(spot.FreqHz, c.hz) << c.freq;
        EXPECT_EQ(spot.Band, c.band) << c.freq;
        EXPECT_EQ(spot.Mode, c.mode) << c.freq;
        EXPECT_EQ(spot.Call, "DL1ABC");
    }
    TCallBandMode none;
    EXPECT_FALSE(TBandMapList::SpotOfRow("", "", subBands, none));
    // Frequencies a peer may send that no 32-bit kHz holds: no station, and no conversion out of range
    // (a text that is no number reads as 0).
    for (const char* freq : {"3e9", "3000000000", "1e20", "-1e20"}) {
        none.Call = "before";
        EXPECT_FALSE(TBandMapList::SpotOfRow("DL1ABC", freq, subBands, none)) << freq;
        EXPECT_EQ(none.Call, "before") << freq;
    }
}

namespace {

class GenBandMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        map = std::make_unique<TGenBandMap>();
        TSpotViewLinks links;
        links.Radio = [this] { return &radio; };
        links.Rotor = [this] { return &rotor; };
        links.RouteCall = [this](const TCallBandMode& call, int which) { routed << call.Call + " " + QString::number(which); };
        links.StationHeading = [this]() -> std::optional<QString> { return heading; };
        map->SetLinks(links);
        map->SetNow([this] { return now; });
        map->SetTimeoutSource([] { return 15; });
    }
    void Add(const QString& call, const QString& freq, int status = 3)
    {
        TCallBandMode spot = Spot(call, freq);
        map->AddSpot(spot, status, QString());
    }
    void Select(int row) { map->Grid()->setCurrentIndex(map->Model()->index(row, TBandMapModel::colCall)); }
    void Run(int code)
    {
        TCommandAction action{code};
        map->ExecuteAction(action);
    }

    TCountryServices services;
    ScriptedMessages script;
    TRadioDouble radio;
    TRotorDouble rotor;
    QStringList routed;
    std::optional<QString> heading;
    qint64 now = 1'700'000'000'000;
    std::unique_ptr<TGenBandMap> map;
};

}  // namespace

TEST_F(GenBandMapTest, ManySpotsMakeOneRedrawAndTheMarkersFollowTheRadios)
{
    for (int i = 0; i < 300; ++i)
        Add("K" + QString::number(i) + "AB", QString::number(14000 + i) + ".0");
    EXPECT_EQ(map->List().Size(), 300);
    EXPECT_EQ(map->Model()->rowCount(), 0);
    EXPECT_TRUE(map->RedrawPending());
    QTest::qWait(TGenBandMap::kRedrawMs + 50);
    EXPECT_FALSE(map->RedrawPending());
    EXPECT_EQ(map->Model()->rowCount(), 300);

    TRadioData r1;
    r1.Connected = true;
    r1.RadioNumber = 1;
    r1.FreqHz = "14012500";
    map->SetRadioFrequency(r1);
    TRadioData r2 = r1;
    r2.RadioNumber = 2;
    r2.FreqHz = "14400000";  // above every spot
    map->SetRadioFrequency(r2);
    TRadioData silent;
    silent.RadioNumber = 1;
    map->SetRadioFrequency(silent);  // a silent radio moves nothing
    EXPECT_EQ(map->Model()->Radio1Row(), 12);
    EXPECT_EQ(map->Model()->Radio2Row(), -1);
    EXPECT_EQ(map->Model()->data(map->Model()->index(12, TBandMapModel::colRadio1), Qt::DisplayRole), ">");
    EXPECT_EQ(map->Model()->data(map->Model()->index(12, TBandMapModel::colRadio1), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::green));
}

TEST_F(GenBandMapTest, RowsTuneStartQsosTurnTheAntennaAndDelete)
{
    Add("DL1ABC", "14025.5", 7);
    Add("JA1XYZ", "3790.0");
    map->Redraw();
    Select(1);  // 14025.5
    Run(cmd::band_map::Tune1);
    Run(cmd::band_map::TuneCurrent);
    Run(cmd::band_map::AutoRoute);  // auto route off
    Run(cmd::band_map::StartQso);
    ASSERT_EQ(radio.tunes.size(), 3u);
    EXPECT_EQ(radio.tunes[0].FreqHz, "14025500");
    EXPECT_EQ(radio.tunes[0].Which, 1);
    EXPECT_EQ(radio.tunes[1].Which, 3);
    EXPECT_TRUE(radio.tunes[1].AutoRoute);
    EXPECT_FALSE(radio.tunes[2].AutoRoute);
    EXPECT_EQ(routed, QStringList{"DL1ABC 3"});
    Run(cmd::band_map::StartQso2);
    EXPECT_EQ(radio.tunes.back().Which, 2);
    EXPECT_EQ(routed.last(), "DL1ABC 2");

    Run(cmd::band_map::RotateAntenna);
    EXPECT_EQ(script.LastText(), "No heading determined");
    heading = "45";
    Run(cmd::band_map::RotateAntenna);
    EXPECT_EQ(rotor.pointed, QStringList{"45 8"});

    EXPECT_EQ(map->Model()->data(map->Model()->index(1, TBandMapModel::colCall), Qt::BackgroundRole).value<QColor>(),
              StatusColorNeeded);
    StatusColorNeeded = QColor(1, 2, 3);
    Run(cmd::StatusColorsChanged);
    EXPECT_EQ(map->Model()->data(map->Model()->index(1, TBandMapModel::colCall), Qt::BackgroundRole).value<QColor>(),
              QColor(1, 2, 3));

    Run(cmd::band_map::DeleteSpot);
    EXPECT_EQ(Rows(map->List().Entries()), QStringList{"3790.0 JA1XYZ"});
    EXPECT_EQ(map->Model()->rowCount(), 1);
    map->Grid()->setCurrentIndex(QModelIndex());
    const size_t tunes = radio.tunes.size();
    Run(cmd::band_map::StartQso);  // no row: nothing
    EXPECT_EQ(radio.tunes.size(), tunes);
    Run(cmd::band_map::Clear);
    EXPECT_EQ(map->Model()->rowCount(), 0);
}

TEST_F(GenBandMapTest, TheAgeOutPassForgetsSpotsByTheirUtcAge)
{
    Add("DL1ABC", "14025.0");
    map->Redraw();
    now += 15 * kMinute;
    map->AgeOut();
    EXPECT_EQ(map->Model()->rowCount(), 1);
    now += 10000;
    map->AgeOut();
    EXPECT_EQ(map->Model()->rowCount(), 0);
    EXPECT_EQ(map->AgeOutTimer()->interval(), 10000);
    EXPECT_TRUE(map->AgeOutTimer()->isActive());
    map->StopTimer();
    EXPECT_FALSE(map->AgeOutTimer()->isActive());
}
