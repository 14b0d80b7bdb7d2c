#include "core/WindowRegistry.h"

#include "core/WindowRegistryStandIn.h"

#include <QWidget>

#include <exception>

namespace vexta {

namespace {

constexpr std::array<const char*, kWindowCount + 1> kNames = {
    "", "Launch", "AppOptions", "Logbook2", "Cluster", "UserConfig", "Settings", "ComPortAssign",
    "AdvancedSearch", "Trackers", "GenBandMap", "DxMonitor", "QSLing", "Keyer", "RadioControl",
    "SearchResults", "Filters", "Rotator", "RotorControl", "Contest", "Paging", "PortSettings",
    "ShowCountryInfo", "StatusColors", "AboutBox", "VoiceKeyer", "CwKeyboard", "AtlasInterface", "RtfViewer",
    "LotwSettings", "LotwStatus", "ColumnEditor", "PickCountry", "SubBand", "CWMsgs", "Dxpedition", "Netlist",
    "EnterDate", "AddressLookup", "Editor", "PickState", "SunTimes", "PktHistory", "MakeLogs", "CountryInfo",
    "Contesting", "SendDxSpot", "MRTTY", "Qrz", "UtcClock", "AssignTrackers", "ContestBuilder",
    "CustomContest", "PSK", "MessageBtns", "GridMap", "FirstTime"};

int Index(TWindowId id)
{
    return int(id);
}

}  // namespace

struct TWindowRegistry::TSlot {
    std::unique_ptr<IBusWindow> owned;
    IBusWindow* window = nullptr;
    bool standIn = false;
};

QString WindowName(TWindowId id)
{
    const int i = Index(id);
    return (i >= 1 && i <= kWindowCount) ? QString::fromLatin1(kNames[size_t(i)]) : QString();
}

void IBusWindow::CloseWindow()
{
    if (QWidget* form = Form())
        form->close();
}

TWindowRegistry::TWindowRegistry() = default;

TWindowRegistry::~TWindowRegistry()
{
    DestroyAll();
}

void TWindowRegistry::SetCreator(TWindowId id, TCreator creator)
{
    creators_[size_t(Index(id))] = std::move(creator);
}

bool TWindowRegistry::HasCreator(TWindowId id) const
{
    return bool(creators_[size_t(Index(id))]);
}

void TWindowRegistry::SetMadeLater(TWindowId id, std::function<bool()> shownAtStart)
{
    TWaiting& w = waiting_[size_t(Index(id))];
    w.later = true;
    w.shownAtStart = std::move(shownAtStart);
}

void TWindowRegistry::CreateRange(TWindowId first, TWindowId last)
{
    for (int i = Index(first); i <= Index(last); ++i)
        Create(TWindowId(i));
}

void TWindowRegistry::CreateForStart(TWindowId first, TWindowId last)
{
    for (int i = Index(first); i <= Index(last); ++i) {
        TWaiting& w = waiting_[size_t(i)];
        if (w.later && creators_[size_t(i)] && !(w.shownAtStart && w.shownAtStart())) {
            slots_[size_t(i)].reset();
            w.waiting = true;
        } else {
            Create(TWindowId(i));
        }
    }
}

bool TWindowRegistry::MakeNextWaiting()
{
    for (int i = 1; i <= kWindowCount; ++i) {
        if (waiting_[size_t(i)].waiting) {
            MakeWaiting(TWindowId(i));
            return true;
        }
    }
    return false;
}

bool TWindowRegistry::IsWaiting(TWindowId id) const
{
    return waiting_[size_t(Index(id))].waiting;
}

void TWindowRegistry::DropWaiting()
{
    for (TWaiting& w : waiting_) {
        w.waiting = false;
        w.missed.clear();
    }
}

void TWindowRegistry::MakeWaiting(TWindowId id)
{
    // First: what the window's making asks of its own slot finds it in the making, as at start.
    TWaiting& w = waiting_[size_t(Index(id))];
    w.waiting = false;
    const std::vector<int> missed = std::move(w.missed);
    w.missed.clear();
    Create(id);
    for (int code : missed) {
        const auto& slot = slots_[size_t(Index(id))];
        if (!slot || !slot->window)
            break;
        TCommandAction action{code};
        slot->window->ExecuteAction(action);
    }
}

void TWindowRegistry::Create(TWindowId id)
{
    making_.push_back(Index(id));
    struct TMade {
        std::vector<int>& making;
        ~TMade() { making.pop_back(); }
    } made{making_};
    auto slot = std::make_unique<TSlot>();
    const TCreator& creator = creators_[size_t(Index(id))];
    if (!creator) {
        slot->owned = std::make_unique<TStandInWindow>(id);
        slot->standIn = true;
    } else if (id == TWindowId::PSK) {
        // The PSK terminal depends on a sound-card engine that may be missing: run without it then.
        try {
            slot->owned = creator();
        } catch (...) {
            slot->owned.reset();
        }
        if (!slot->owned)
            return;
    } else {
        slot->owned = creator();
    }
    slot->window = slot->owned.get();
    if (!slot->window)
        return;
    slots_[size_t(Index(id))] = std::move(slot);
    created_.push_back(id);
}

void TWindowRegistry::Adopt(TWindowId id, IBusWindow* window)
{
    waiting_[size_t(Index(id))].waiting = false;
    if (!window) {
        slots_[size_t(Index(id))].reset();
        return;
    }
    auto slot = std::make_unique<TSlot>();
    slot->window = window;
    slots_[size_t(Index(id))] = std::move(slot);
}

IBusWindow* TWindowRegistry::Get(TWindowId id)
{
    if (waiting_[size_t(Index(id))].waiting)
        MakeWaiting(id);
    const auto& slot = slots_[size_t(Index(id))];
    return slot ? slot->window : nullptr;
}

QWidget* TWindowRegistry::Form(TWindowId id)
{
    IBusWindow* window = Get(id);
    return window ? window->Form() : nullptr;
}

bool TWindowRegistry::IsStandIn(TWindowId id) const
{
    const auto& slot = slots_[size_t(Index(id))];
    return slot && slot->standIn;
}

const std::array<TWindowId, 17>& TWindowRegistry::BroadcastOrder()
{
    using enum TWindowId;
    static const std::array<TWindowId, 17> order = {Logbook2, Cluster,      Trackers,   Netlist,    RadioControl,
                                                    AtlasInterface, CountryInfo, Contest, AdvancedSearch,
                                                    GenBandMap, DxMonitor,   MessageBtns, Keyer,    QSLing,
                                                    VoiceKeyer, MRTTY,       PSK};
    return order;
}

void TWindowRegistry::Broadcast(TCommandAction& action)
{
    // A window being made sends to the windows made before it at start, and to no other.
    const int before = making_.empty() ? kWindowCount + 1 : making_.back();
    for (TWindowId id : BroadcastOrder()) {
        if (Index(id) >= before)
            continue;
        if (TWaiting& w = waiting_[size_t(Index(id))]; w.waiting)
            w.missed.push_back(action.Tag);
        else if (const auto& slot = slots_[size_t(Index(id))]; slot && slot->window)
            slot->window->ExecuteAction(action);
    }
}

void TWindowRegistry::DestroyAll()
{
    DropWaiting();
    while (!created_.empty()) {
        const TWindowId id = created_.back();
        created_.pop_back();
        slots_[size_t(Index(id))].reset();
    }
    for (auto& slot : slots_)
        slot.reset();
}

TWindowRegistry& Windows()
{
    static TWindowRegistry registry;
    return registry;
}

}  // namespace vexta
