// The contest band map's rules without a screen: filing and replacing spots, what a logged QSO changes,
// the age-out, the map a view shows and where the radio markers go.
#include "contest/ContestBandMapSlots.h"
#include "contest/ContestData.h"
#include "core/Bands.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace vexta {
namespace {

constexpr int kSlot20 = 3, kSlot40 = 2, kSlot15 = 4;

TCallBandMode MapSpot(const QString& call, const QString& kHz)
{
    TCallBandMode spot;
    spot.Call = call;
    spot.FreqText = kHz;
    return spot;
}

QStringList Listed(const std::vector<TContestMapSpot>& rows)
{
    QStringList out;
    for (const TContestMapSpot& r : rows)
        out << r.Call + "@" + r.FreqText + ":" + QChar(r.Status);
    return out;
}

TEST(ContestBandMapSlots, SpotsAreFiledInFrequencyOrderAndReplaceTheirCallAndTheirFrequency)
{
    TContestBandMapSlots map;
    ASSERT_TRUE(map.AddSpot(MapSpot("DL1ABC", "14030.0"), 1, kSlot20, 1000));
    ASSERT_TRUE(map.AddSpot(MapSpot("K1ABC", "14025.0"), 2, kSlot20, 1000));
    ASSERT_TRUE(map.AddSpot(MapSpot("G4ABC", "14025.00"), 5, kSlot20, 1000)) << "another text of one value";
    EXPECT_EQ(Listed(map.Slot(kSlot20)), (QStringList{"K1ABC@14025.0:1", "G4ABC@14025.00:2", "DL1ABC@14030.0:0"}));

    // The same call on the band moves with its new frequency, time and status.
    ASSERT_TRUE(map.AddSpot(MapSpot("DL1ABC", "14010.0"), 3, kSlot20, 2000));
    EXPECT_EQ(Listed(map.Slot(kSlot20)), (QStringList{"DL1ABC@14010.0:3", "K1ABC@14025.0:1", "G4ABC@14025.00:2"}));
    EXPECT_EQ(map.Slot(kSlot20).front().AddedMs, 2000);
    // A spot on the frequency text of another takes its place.
    ASSERT_TRUE(map.AddSpot(MapSpot("F5ABC", "14025.0"), 2, kSlot20, 3000));
    EXPECT_EQ(Listed(map.Slot(kSlot20)), (QStringList{"DL1ABC@14010.0:3", "G4ABC@14025.00:2", "F5ABC@14025.0:1"}));
    // One call on two bands is two spots.
    ASSERT_TRUE(map.AddSpot(MapSpot("F5ABC", "7010.0"), 2, kSlot40, 3000));
    EXPECT_EQ(map.Size(), 4);

    // What is not filed: bands above 2304 MHz, frequencies that are not numbers.
    EXPECT_FALSE(map.AddSpot(MapSpot("W1AW", "3456100.0"), 2, 13, 0));
    EXPECT_FALSE(map.AddSpot(MapSpot("W1AW", "14O25.0"), 2, kSlot20, 0));
    EXPECT_FALSE(map.AddSpot(MapSpot("W1AW", "14025.0"), 2, -1, 0));
    EXPECT_EQ(map.Size(), 4);
}

TEST(ContestBandMapSlots, StatusCharactersOfTheCallersCodes)
{
    const std::pair<int, char> cases[] = {{1, '0'}, {2, '1'}, {3, '3'}, {5, '2'}, {6, '2'}, {4, '4'}, {0, '4'}, {9, '4'}};
    for (auto [kind, status] : cases)
        EXPECT_EQ(TContestBandMapSlots::StatusChar(kind), status) << kind;
}

TEST(ContestBandMapSlots, ALoggedQsoMarksItsStationAndEndsItsCountrysNewMultipliers)
{
    TContestBandMapSlots map;
    map.AddSpot(MapSpot("DL1ABC", "14025.0"), 1, kSlot20, 0);
    map.AddSpot(MapSpot("DL2XYZ", "14026.0"), 1, kSlot20, 0);
    map.AddSpot(MapSpot("DL3AAA", "14027.0"), 1, kSlot20, 0);
    map.AddSpot(MapSpot("K1ABC", "14028.0"), 1, kSlot20, 0);
    map.AddSpot(MapSpot("DL2XYZ", "21030.0"), 1, kSlot15, 0);
    auto country = [](const QString& call) {
        return call.startsWith("DL") ? QStringLiteral("Fed. Rep. of Germany") : QStringLiteral("United States");
    };
    TContestData qso;
    qso.Call = "DL1ABC";
    qso.Band = bc20m;
    qso.Multiplier1 = "Fed. Rep. of Germany";
    qso.Frequency = "14025.0";
    ASSERT_TRUE(map.QsoLogged(qso, country, false, false, 0));
    EXPECT_EQ(Listed(map.Slot(kSlot20)),
              (QStringList{"DL1ABC@14025.0:2", "DL2XYZ@14026.0:1", "DL3AAA@14027.0:1", "K1ABC@14028.0:0"}));
    EXPECT_EQ(Listed(map.Slot(kSlot15)), QStringList{"DL2XYZ@21030.0:0"}) << "another band keeps its multiplier";

    // "Delete As Worked" takes the station off, and the spot after it is still examined.
    TContestBandMapSlots second;
    second.AddSpot(MapSpot("DL1ABC", "14025.0"), 1, kSlot20, 0);
    second.AddSpot(MapSpot("DL2XYZ", "14026.0"), 1, kSlot20, 0);
    ASSERT_TRUE(second.QsoLogged(qso, country, true, false, 0));
    EXPECT_EQ(Listed(second.Slot(kSlot20)), QStringList{"DL2XYZ@14026.0:1"});

    // "Add Own Qsos" files the QSO itself, as worked; a QSO without a frequency files nothing.
    TContestBandMapSlots own;
    qso.Call = "G4ABC";
    qso.Multiplier1 = "England";
    ASSERT_TRUE(own.QsoLogged(qso, country, false, true, 0));
    EXPECT_EQ(Listed(own.Slot(kSlot20)), QStringList{"G4ABC@14025.0:2"});
    qso.Frequency.clear();
    qso.Call = "G4XYZ";
    EXPECT_FALSE(own.QsoLogged(qso, country, false, true, 0));
    EXPECT_EQ(own.Size(), 1);
}

TEST(ContestBandMapSlots, SpotsOlderThanTheTimeOutGo)
{
    TContestBandMapSlots map;
    const qint64 noon = 12 * 3600 * 1000LL, minute = 60 * 1000;
    const qint64 timeout = 15 * minute;
    map.AddSpot(MapSpot("DL1ABC", "14025.0"), 2, kSlot20, noon);
    map.AddSpot(MapSpot("K1ABC", "7010.0"), 2, kSlot40, noon + 5 * minute);
    EXPECT_EQ(map.AgeOut(noon + timeout, timeout), 0) << "15 minutes old is not older than the time-out";
    EXPECT_EQ(map.AgeOut(noon + timeout + 5000, timeout), 1);
    EXPECT_EQ(Listed(map.Slot(kSlot40)), QStringList{"K1ABC@7010.0:1"});
    EXPECT_TRUE(map.Slot(kSlot20).empty());
}

TEST(ContestBandMapSlots, DeletingTakesTheCallAtThatFrequencyOnly)
{
    TContestBandMapSlots map;
    map.AddSpot(MapSpot("DL1ABC", "14025.0"), 2, kSlot20, 0);
    map.AddSpot(MapSpot("DL1ABC", "7010.0"), 2, kSlot40, 0);
    EXPECT_FALSE(map.DeleteSpot("DL1ABC", "14025"));
    EXPECT_TRUE(map.DeleteSpot("DL1ABC", "7010.0"));
    EXPECT_EQ(map.Size(), 1);
}

TEST(ContestBandMapSlots, ViewsShowTheirSlotsInBandOrder)
{
    TContestBandMapSlots map;
    map.AddSpot(MapSpot("A", "14025.0"), 2, kSlot20, 0);
    map.AddSpot(MapSpot("B", "7010.0"), 2, kSlot40, 0);
    map.AddSpot(MapSpot("C", "21010.0"), 2, kSlot15, 0);
    map.AddSpot(MapSpot("D", "1830.0"), 2, 0, 0);
    struct TCase {
        int view, radio1, radio2, current;
        QString calls;
    };
    const TCase cases[] = {
        {bvRadio1, kSlot20, kSlot40, kSlot20, "A"},
        {bvRadio2, kSlot20, kSlot40, kSlot20, "B"},
        {bvBothRadios, kSlot20, kSlot40, kSlot20, "BA"},  // the lower slot first
        {bvBothRadios, kSlot20, kSlot20, kSlot20, "A"},   // one band for both, once
        {bvBothRadios, -1, kSlot15, kSlot15, "C"},
        {bvCurrentRadio, kSlot20, kSlot40, kSlot40, "B"},
        {bvAllBands, -1, -1, -1, "DBAC"},
        {bv160Only, kSlot20, kSlot40, kSlot20, "D"},
        {bv160Only + 3, kSlot20, kSlot40, kSlot20, "A"},  // 20 m only
        {bvRadio1, -1, kSlot40, -1, ""},
    };
    for (const TCase& c : cases) {
        TContestBandMapSlots::TRows rows;
        map.Display(c.view, c.radio1, c.radio2, c.current, rows);
        QString calls;
        for (const auto& r : rows)
            calls += r->Call;
        EXPECT_EQ(calls, c.calls) << c.view << " " << c.radio1 << " " << c.radio2;
    }
}

TEST(ContestBandMapSlots, TheMarkerSitsOnTheSpotAtOrBelowTheRadio)
{
    TContestBandMapSlots map;
    map.AddSpot(MapSpot("A", "14025.0"), 2, kSlot20, 0);
    map.AddSpot(MapSpot("B", "14030.0"), 2, kSlot20, 0);
    TContestBandMapSlots::TRows rows;
    for (const TContestMapSpot& s : map.Slot(kSlot20))
        rows.push_back(&s);
    const std::pair<double, int> cases[] = {{14027.0, 0}, {14025.0, 0}, {14030.0, 1}, {14031.0, 1}, {14020.0, 0}};
    for (auto [kHz, row] : cases)
        EXPECT_EQ(TContestBandMapSlots::MarkerRow(rows, kHz), row) << kHz;
    EXPECT_EQ(TContestBandMapSlots::MarkerRow({}, 14025.0), -1);

    // Whether a marker shows: the radio's band must be the one the view shows for it.
    EXPECT_TRUE(TContestBandMapSlots::MarkerShown(bvRadio1, 1, 14027.0, kSlot20, kSlot20));
    EXPECT_FALSE(TContestBandMapSlots::MarkerShown(bvRadio1, 2, 14027.0, kSlot20, kSlot20));
    EXPECT_FALSE(TContestBandMapSlots::MarkerShown(bvRadio1, 1, 7027.0, kSlot20, kSlot20));
    EXPECT_TRUE(TContestBandMapSlots::MarkerShown(bvCurrentRadio, 2, 7027.0, kSlot20, kSlot40));
    EXPECT_TRUE(TContestBandMapSlots::MarkerShown(bvAllBands, 2, 7027.0, -1, -1));
    EXPECT_FALSE(TContestBandMapSlots::MarkerShown(bvAllBands, 1, 10125.0, -1, -1)) << "30 m is no contest band";
    EXPECT_FALSE(TContestBandMapSlots::MarkerShown(bvAllBands, 1, 0, -1, -1));
}

}  // namespace
}  // namespace vexta
