// The multiplier status frame over a real contest log's index: rows by the multiplier modes, where a
// station and its multiplier were worked, suffixed calls, voided rows and the 10 and 24 GHz columns.
#include "tests/contest/ContestTestSupport.h"

#include "contest/MultStatusFrame.h"
#include "core/Bands.h"
#include "core/Modes.h"

#include <QTest>

#include <set>

namespace vexta::test {
namespace {

class MultStatus : public TContestLogFixture {
protected:
    TMultStatusFrame frame_;
    TModeSet Modes(std::initializer_list<int> codes)
    {
        TModeSet set;
        for (int c : codes)
            set.set(size_t(c));
        return set;
    }
    void Configure(int currentMode = mdCW, std::initializer_list<int> modes = {1, 2, 3})
    {
        config.BandSet.reset();
        for (int band : {bc40m, bc20m, bc10G, bc24G})
            config.BandSet.set(size_t(band));
        frame_.Configure(config.BandSet, "Prefix", Modes(modes), currentMode);
    }
    int Column(const QString& band) const { return int(frame_.Bands().indexOf(band)); }
};

TEST_F(MultStatus, RowsFollowTheMultiplierModes)
{
    Configure();
    EXPECT_EQ(frame_.Bands(), (QStringList{"40", "20", "10000", "24000"}));
    EXPECT_TRUE(frame_.IsRowVisible(TMultStatusFrame::rwDig));
    EXPECT_TRUE(frame_.IsMultBoxShown());
    frame_.Configure(config.BandSet, "", Modes({44}), mdCW);
    EXPECT_TRUE(frame_.IsRowVisible(TMultStatusFrame::rwCw));
    EXPECT_FALSE(frame_.IsRowVisible(TMultStatusFrame::rwSsb));
    EXPECT_FALSE(frame_.IsMultBoxShown());
    frame_.show();
    frame_.Configure(config.BandSet, "Prefix", TModeSet(), mdCW);
    EXPECT_TRUE(frame_.isHidden());
}

TEST_F(MultStatus, MarksWhereTheStationAndItsMultiplierWereWorked)
{
    Create();
    Add(Qso("K1ABC", bc20m, mdCW, QTime(10, 0), 1, "MA"));
    Add(Qso("K1ABC/P", bc40m, mdSSB, QTime(10, 1), 1, "MA"));
    Add(Qso("W1XYZ", bc10G, mdRTTY, QTime(10, 2), 1, "MA"));
    Add(Qso("K1ABC", bc24G, mdCW, QTime(10, 3), 1, "CT"));
    Add(Qso("N1VOID", bc20m, mdSSB, QTime(10, 4), 1, "ME"));
    Add(Qso("JA1ABC", bc40m, mdCW, QTime(10, 5), 1, "45"));
    frame.VoidIndexEntry(4);
    Configure();
    frame_.UpdateStatus("K1ABC/M", "MA", frame.Index());
    using F = TMultStatusFrame;
    EXPECT_EQ(frame_.Caption(F::bxStation), "K1ABC");
    EXPECT_TRUE(frame_.IsWorked(F::bxStation, F::rwCw, Column("20")));
    EXPECT_TRUE(frame_.IsWorked(F::bxStation, F::rwSsb, Column("40"))) << "K1ABC/P counts as K1ABC";
    EXPECT_TRUE(frame_.IsWorked(F::bxStation, F::rwCw, Column("24000"))) << "24 GHz turns green too";
    EXPECT_FALSE(frame_.IsWorked(F::bxStation, F::rwSsb, Column("20")));
    EXPECT_EQ(frame_.Caption(F::bxMult), "MA");
    EXPECT_TRUE(frame_.IsWorked(F::bxMult, F::rwDig, Column("10000")));
    EXPECT_TRUE(frame_.IsWorked(F::bxMult, F::rwCw, Column("20")));
    EXPECT_FALSE(frame_.IsWorked(F::bxMult, F::rwCw, Column("24000"))) << "CT is another multiplier";

    // A number is the multiplier it is (a zone here), matched as text.
    frame_.UpdateStatus("JA2XYZ", "45", frame.Index());
    EXPECT_EQ(frame_.Caption(F::bxMult), "45");
    EXPECT_TRUE(frame_.IsWorked(F::bxMult, F::rwCw, Column("40")));

    frame_.UpdateStatus("N1VOID", "ME", frame.Index());
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            EXPECT_FALSE(frame_.IsWorked(F::bxStation, F::TRow(row), column)) << "a voided QSO marks nothing";
            EXPECT_FALSE(frame_.IsWorked(F::bxMult, F::TRow(row), column));
        }
    frame_.ClearStation();
    EXPECT_TRUE(frame_.Caption(F::bxStation).isEmpty());
}


// The widgets of the frame painted since the count was cleared.
struct TPaintCount : QObject {
    std::set<QObject*> painted;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(watched);
        return false;
    }
};

// The frame is refreshed for every QSO of the network while the operator types: a refresh that changes
// no mark paints nothing, one that marks a new band paints the cells of that band.
TEST_F(MultStatus, ARefreshPaintsOnlyTheCellsThatChange)
{
    Create();
    Add(Qso("K1ABC", bc20m, mdCW, QTime(10, 0), 1, "MA"));
    Configure();
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    frame_.UpdateStatus("K1ABC", "MA", frame.Index());
    TPaintCount count;
    for (QWidget* w : frame_.findChildren<QWidget*>())
        w->installEventFilter(&count);
    frame_.installEventFilter(&count);
    auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    count.painted.clear();

    frame_.Refresh(frame.Index());
    settle();
    EXPECT_TRUE(count.painted.empty()) << count.painted.size() << " widgets painted";

    using F = TMultStatusFrame;
    Add(Qso("W1XYZ", bc40m, mdCW, QTime(10, 1), 1, "MA"));
    frame_.Refresh(frame.Index());
    settle();
    EXPECT_TRUE(frame_.IsWorked(F::bxMult, F::rwCw, Column("40")));
    EXPECT_FALSE(frame_.IsWorked(F::bxStation, F::rwCw, Column("40")));
    EXPECT_EQ(count.painted.size(), 1u) << "the multiplier's 40 m CW cell";
    EXPECT_EQ(frame_.Caption(F::bxStation), "K1ABC");
}

}  // namespace
}  // namespace vexta::test
