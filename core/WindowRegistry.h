// The long-lived windows of the program, created once at start in a fixed order.
//
// Each slot holds an IBusWindow. A window that a later part of the program builds plugs in through a
// creator (SetCreator, done by the wiring in app/); until then a stand-in holds its slot so that creation,
// broadcast and shutdown order already hold. Calls into a window go through the facade interfaces of
// core/WindowRegistryFacades.h, found with As<>(): a slot without the facade drops the call.
#pragma once

#include "core/CommandBus.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace vexta {

// Creation order; the numbers are the positions in it.
enum class TWindowId : int {
    Launch = 1, AppOptions, Logbook2, Cluster, UserConfig, Settings, ComPortAssign, AdvancedSearch, Trackers,
    GenBandMap, DxMonitor, QSLing, Keyer, RadioControl, SearchResults, Filters, Rotator, RotorControl,
    Contest, Paging, PortSettings, ShowCountryInfo, StatusColors, AboutBox, VoiceKeyer, CwKeyboard,
    AtlasInterface, RtfViewer, LotwSettings, LotwStatus, ColumnEditor, PickCountry, SubBand, CWMsgs,
    Dxpedition, Netlist, EnterDate, AddressLookup, Editor, PickState, SunTimes, PktHistory, MakeLogs,
    CountryInfo, Contesting, SendDxSpot, MRTTY, Qrz, UtcClock, AssignTrackers, ContestBuilder, CustomContest,
    PSK, MessageBtns, GridMap, FirstTime
};
inline constexpr int kWindowCount = 56;

// The instance name ("Logbook2"); the class is "T" + this name.
QString WindowName(TWindowId id);

// What every long-lived window offers the bus and the control panel.
class IBusWindow : public ICommandTarget {
public:
    // The window itself; nullptr for a stand-in (shows, colours and closes are then dropped).
    virtual QWidget* Form() { return nullptr; }
    // Shutdown's close: the window saves its position in its own close handler.
    virtual void CloseWindow();
};

class TWindowRegistry {
public:
    using TCreator = std::function<std::unique_ptr<IBusWindow>()>;

    TWindowRegistry();
    ~TWindowRegistry();
    TWindowRegistry(const TWindowRegistry&) = delete;
    TWindowRegistry& operator=(const TWindowRegistry&) = delete;

    void SetCreator(TWindowId id, TCreator creator);
    bool HasCreator(TWindowId id) const;

    // A window that start-up need not make before the first paint of the windows it shows: CreateForStart
    // leaves it waiting (unless shownAtStart says it shows itself at start), and it is made at the first
    // Get of its slot or by MakeNextWaiting, whichever comes first. It must reach the other windows through the
    // registry, so that what it needs is made first.
    void SetMadeLater(TWindowId id, std::function<bool()> shownAtStart = {});
    // Creates the windows first..last in order. A slot without a creator gets a stand-in. Only the PSK
    // terminal is created under a guard: when it fails the slot stays empty; any other failure propagates.
    void CreateRange(TWindowId first, TWindowId last);
    // The same at start-up, but the windows made later wait.
    void CreateForStart(TWindowId first, TWindowId last);
    void Create(TWindowId id);
    // Makes the first window that waits, in creation order; false when none waits.
    bool MakeNextWaiting();
    bool IsWaiting(TWindowId id) const;
    // Shutdown: the windows still waiting are never made (a window never made has nothing to save).
    void DropWaiting();
    // Puts a window that someone else owns into its slot (the control panel, the first-run offer).
    void Adopt(TWindowId id, IBusWindow* window);

    // The window of a slot; a waiting one is made first.
    IBusWindow* Get(TWindowId id);
    QWidget* Form(TWindowId id);
    template <class TFacade>
    TFacade* As(TWindowId id)
    {
        return dynamic_cast<TFacade*>(Get(id));
    }
    bool IsStandIn(TWindowId id) const;

    // The 17 windows that receive every broadcast code, in order.
    static const std::array<TWindowId, 17>& BroadcastOrder();
    // Hands the carrier to each broadcast window that exists, in order; a handler's exception stops it.
    // A code sent while a window is being made reaches only the windows before it in creation order (as
    // when every window was made at start). A waiting window keeps the codes meant for it and is handed
    // them, in order, as soon as it is made: the start commands among them.
    void Broadcast(TCommandAction& action);

    // Frees the windows this registry owns, last created first.
    void DestroyAll();

private:
    struct TSlot;
    struct TWaiting {
        bool later = false;
        std::function<bool()> shownAtStart;
        bool waiting = false;
        std::vector<int> missed;  // the broadcast codes it kept while it waited
    };
    void MakeWaiting(TWindowId id);

    std::array<std::unique_ptr<TSlot>, kWindowCount + 1> slots_;
    std::array<TCreator, kWindowCount + 1> creators_;
    std::array<TWaiting, kWindowCount + 1> waiting_;
    std::vector<int> making_;  // the windows being made now, innermost last
    std::vector<TWindowId> created_;
};

// The program's registry (the program-wide window instances).
TWindowRegistry& Windows();

// A link handed to a window, else the window of that slot in the registry.
template <class TLink>
TLink* LinkOr(TLink* given, TWindowId id)
{
    return given ? given : Windows().As<TLink>(id);
}

}  // namespace vexta
