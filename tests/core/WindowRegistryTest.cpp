#include "tests/core/ShellFixture.h"

#include "core/CommandCodes.h"
#include "core/WindowRegistry.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace vexta::test {
namespace {

using enum TWindowId;

// A window that may send a code while it is being made (as the user configuration sends 22012) and
// may ask the registry for another window when it is handed a code (as the logbook asks for the
// trackers at 21230).
class TCodeWindow : public IBusWindow {
public:
    TCodeWindow(TWindowRegistry& registry, TWindowId id, QStringList& codes, int sends,
                std::map<int, TWindowId> asks)
        : registry_(registry), codes_(codes), name_(WindowName(id)), asks_(std::move(asks))
    {
        if (sends) {
            TCommandAction action{sends};
            registry_.Broadcast(action);
        }
    }
    bool ExecuteAction(TCommandAction& action) override
    {
        codes_ << name_ + " " + QString::number(action.Tag);
        if (const auto at = asks_.find(action.Tag); at != asks_.end())
            registry_.Get(at->second);
        return false;
    }

private:
    TWindowRegistry& registry_;
    QStringList& codes_;
    QString name_;
    std::map<int, TWindowId> asks_;
};

// Eight windows, five of them on the broadcast; UserConfig and Keyer send a code while they are made,
// the logbook asks for the trackers at 21230. Each window's codes as it received them, in order.
struct TShell {
    TWindowRegistry registry;
    QStringList codes;
    QStringList made;

    explicit TShell(bool later)
    {
        const std::map<TWindowId, int> sends = {{UserConfig, cmd::UserConfigChanged}, {Keyer, cmd::KeyerSpeedChanged}};
        for (TWindowId id : {Logbook2, Cluster, UserConfig, Trackers, Keyer, RadioControl, Netlist, MessageBtns}) {
            registry.SetCreator(id, [this, id, sends] {
                made << WindowName(id);
                const auto send = sends.find(id);
                std::map<int, TWindowId> asks;
                if (id == Logbook2)
                    asks[cmd::LoadTrackerAssignment] = Trackers;
                return std::make_unique<TCodeWindow>(registry, id, codes, send == sends.end() ? 0 : send->second, asks);
            });
        }
        if (later)
            for (TWindowId id : {Cluster, Trackers, Keyer, RadioControl, Netlist})
                registry.SetMadeLater(id);
        registry.SetMadeLater(MessageBtns, [] { return true; });  // shown at start: made then
        registry.CreateForStart(Logbook2, MessageBtns);
        for (int code :
             {cmd::SelectRadio1, cmd::TrackersToFirstRecord, cmd::LoadTrackerAssignment, cmd::DateFormatChanged}) {
            TCommandAction action{code};
            registry.Broadcast(action);
        }
    }
    QStringList CodesOf(TWindowId id) const { return Filtered(codes, WindowName(id) + " "); }
};

TEST(WindowRegistry, AWindowMadeLaterGetsTheCodesItWouldHaveHadWhenMadeAtStart)
{
    TShell atStart(false);
    TShell later(true);
    EXPECT_EQ(later.made, (QStringList{"Logbook2", "UserConfig", "MessageBtns", "Trackers"}));
    EXPECT_FALSE(later.registry.IsWaiting(Trackers));  // asked for by the logbook at 21230
    EXPECT_TRUE(later.registry.IsWaiting(Cluster));
    while (later.registry.MakeNextWaiting()) {
    }
    EXPECT_EQ(later.made, (QStringList{"Logbook2", "UserConfig", "MessageBtns", "Trackers", "Cluster", "Keyer",
                                       "RadioControl", "Netlist"}));
    // Each window the same codes in the same order: a code sent while a window was made reached only the
    // windows made before it, the start commands all of them ...
    for (TWindowId id : {Keyer, RadioControl, Netlist, MessageBtns})
        EXPECT_EQ(later.CodesOf(id), atStart.CodesOf(id)) << WindowName(id).toStdString();
    EXPECT_EQ(atStart.CodesOf(Cluster), (QStringList{"Cluster 22012", "Cluster 22003", "Cluster 22202", "Cluster 20614",
                                                     "Cluster 21230", "Cluster 21229"}));
    EXPECT_EQ(atStart.CodesOf(Netlist).size(), 4);
    // ... but what a window made later sends while it is made comes when it is made.
    for (TWindowId id : {Logbook2, Cluster, Trackers}) {
        QStringList expected = atStart.CodesOf(id);
        const QString keyers = WindowName(id) + " 22003";
        ASSERT_TRUE(expected.removeOne(keyers));
        EXPECT_EQ(later.CodesOf(id), expected << keyers) << WindowName(id).toStdString();
    }

    // Codes sent once every window is made reach each at once.
    TCommandAction action{cmd::StatusColorsChanged};
    later.registry.Broadcast(action);
    EXPECT_EQ(later.CodesOf(Netlist).last(), "Netlist 20033");
}

TEST(WindowRegistry, AtShutdownAWindowStillWaitingIsNeverMade)
{
    TShell later(true);
    later.registry.DropWaiting();
    EXPECT_EQ(later.registry.Get(Cluster), nullptr);
    EXPECT_FALSE(later.registry.MakeNextWaiting());
    EXPECT_EQ(later.made, (QStringList{"Logbook2", "UserConfig", "MessageBtns", "Trackers"}));
    later.registry.DestroyAll();
}

}  // namespace
}  // namespace vexta::test
