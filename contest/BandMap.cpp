#include "contest/BandMap.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

namespace vexta {

namespace {

const QString kBandMapWindowSection = QStringLiteral("BandMap");
constexpr int kBandMapWidth = 220, kBandMapHeight = 420;

// The option items and their keys in [BandMap], with their defaults.
struct TBandMapKey {
    int code;
    const char* key;
    bool fallback;
};

const TBandMapKey kBandMapKeys[] = {
    {cmd::contest_band_map::AllStations, "AllStations", false},
    {cmd::contest_band_map::NewStationsOnly, "NewStations", true},
    {cmd::contest_band_map::NewMultsOnly, "NewMults", false},
    {cmd::contest_band_map::BandOnRadio1, "Radio1", false},
    {cmd::contest_band_map::BandOnRadio2, "Radio2", false},
    {cmd::contest_band_map::BandsOnBothRadios, "BothRadios", false},
    {cmd::contest_band_map::BandOnCurrentRadio, "CurrentRadio", false},
    {cmd::contest_band_map::AllBands, "AllBands", true},
    {cmd::contest_band_map::AddOwnQsos, "OwnQso", false},
    {cmd::contest_band_map::DeleteAsWorked, "DeleteAsWorked", false},
    {cmd::contest_band_map::AutoRouteRadios, "AutoRoute", true},
};

}  // namespace

TBandMap::TBandMap(const TContestSpotColors& colors, QWidget* parent)
    : QMainWindow(parent, Qt::Window), frame_(new TBandMapFrame(colors, this))
{
    setObjectName("BandMap");
    setWindowTitle("Contest Band Map <Ctrl-A>");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(frame_);
    frame_->SetOptions([this] { return Options(); });
    BuildMenus();
    ReadSettings();
}

void TBandMap::SetLinks(TContestViewLinks links)
{
    links_ = links;
    frame_->SetLinks(std::move(links));
}

QAction* TBandMap::AddItem(QMenu* menu, const QString& caption, int code, const QString& shortcut, bool checkable)
{
    QAction* action = menu->addAction(caption);
    action->setData(code);
    action->setCheckable(checkable);
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [this, code] { MenuDispatcher(code); });
    items_[code] = action;
    return action;
}

void TBandMap::BuildMenus()
{
    QMenu* edit = menuBar()->addMenu("&Edit");
    AddItem(edit, "Delete Spot", cmd::contest_band_map::DeleteSpot);
    AddItem(edit, "Clear Display", cmd::contest_band_map::ClearDisplay);
    AddItem(edit, "Set Spot Timeout", cmd::contest_band_map::SetSpotTimeout);
    QMenu* view = menuBar()->addMenu("&View");
    AddItem(view, "&Contest", cmd::ShowContest, "Ctrl+O");
    AddItem(view, "Contest &Spots", cmd::contest_band_map::ContestSpots, "Ctrl+D");
    AddItem(view, "&Partial Calls", cmd::contest_band_map::PartialCalls, "Ctrl+P");
    AddItem(view, "D&X Cluster", cmd::ShowCluster, "Ctrl+U");
    AddItem(view, "&Logbook", cmd::ShowLogbook, "Ctrl+L");
    AddItem(view, "&Trackers", cmd::ShowTrackers, "Ctrl+T");
    QMenu* options = menuBar()->addMenu("&Options");
    auto group = [this](std::initializer_list<int> codes) {
        auto* g = new QActionGroup(this);
        for (int code : codes)
            g->addAction(items_[code]);
    };
    AddItem(options, "&All Stations", cmd::contest_band_map::AllStations, {}, true);
    AddItem(options, "New &Stations Only", cmd::contest_band_map::NewStationsOnly, {}, true);
    AddItem(options, "New &Mults Only", cmd::contest_band_map::NewMultsOnly, {}, true);
    group({cmd::contest_band_map::AllStations, cmd::contest_band_map::NewStationsOnly,
           cmd::contest_band_map::NewMultsOnly});
    options->addSeparator();
    AddItem(options, "Band on Radio &1", cmd::contest_band_map::BandOnRadio1, {}, true);
    AddItem(options, "Band on Radio &2", cmd::contest_band_map::BandOnRadio2, {}, true);
    AddItem(options, "Bands on &Both Radios", cmd::contest_band_map::BandsOnBothRadios, {}, true);
    AddItem(options, "Band on &Current Radio", cmd::contest_band_map::BandOnCurrentRadio, {}, true);
    AddItem(options, "Al&l Bands", cmd::contest_band_map::AllBands, {}, true);
    group({cmd::contest_band_map::BandOnRadio1, cmd::contest_band_map::BandOnRadio2,
           cmd::contest_band_map::BandsOnBothRadios, cmd::contest_band_map::BandOnCurrentRadio,
           cmd::contest_band_map::AllBands});
    options->addSeparator();
    AddItem(options, "Add Own Qsos", cmd::contest_band_map::AddOwnQsos, {}, true);
    AddItem(options, "Delete As Worked", cmd::contest_band_map::DeleteAsWorked, {}, true);
    AddItem(options, "Auto Route Radios", cmd::contest_band_map::AutoRouteRadios, {}, true);
    QMenu* radio = menuBar()->addMenu("&Radio");
    AddItem(radio, "Set &Frequency", cmd::contest_band_map::SetFrequency, "Ctrl+F");
    AddItem(radio, "Goto Freq Radio &1   <1>", cmd::contest_band_map::GotoFreqRadio1, "Shift+F1");
    AddItem(radio, "Goto Freq Radio &2   <2>", cmd::contest_band_map::GotoFreqRadio2, "Shift+F2");
    AddItem(radio, "Flip Radios", cmd::FlipRadios);
    AddItem(radio, "&Toggle", cmd::ToggleRadios, "Ins");
    AddItem(radio, "&Restore Frequency", cmd::RestoreFrequency, "Ctrl+R");
    AddItem(menuBar()->addMenu("&Help"), "Help", cmd::contest::help::BandMap);
}

QAction* TBandMap::MenuItem(int code) const
{
    auto it = items_.find(code);
    return it == items_.end() ? nullptr : it->second;
}

bool TBandMap::Ticked(int code) const
{
    QAction* item = MenuItem(code);
    return item && item->isChecked();
}

TBandMapOptions TBandMap::Options() const
{
    TBandMapOptions options;
    // The band choices of the window's own menu; with none ticked every band shows.
    options.View = bvAllBands;
    for (int code = cmd::contest_band_map::BandOnRadio1; code <= cmd::contest_band_map::AllBands; ++code)
        if (Ticked(code))
            options.View = code - cmd::contest_band_map::BandOnRadio1;
    options.AddOwnQsos = Ticked(cmd::contest_band_map::AddOwnQsos);
    options.DeleteAsWorked = Ticked(cmd::contest_band_map::DeleteAsWorked);
    options.AutoRoute = Ticked(cmd::contest_band_map::AutoRouteRadios);
    return options;
}

void TBandMap::AddFilteredSpot(const TCallBandMode& spot, int kind, int bandIndex)
{
    if (kind == 2 && Ticked(cmd::contest_band_map::NewMultsOnly))
        return;
    if (kind == 5 && !Ticked(cmd::contest_band_map::AllStations))
        return;
    frame_->AddSpot(spot, kind, bandIndex);
}

void TBandMap::MenuDispatcher(int code)
{
    if (code >= cmd::FirstBusCode) {
        if (code == cmd::contest::help::BandMap)
            ShowHelpTopic("BandMap");
        else if (links_.Command)
            links_.Command(code);
        return;
    }
    switch (code) {
    case cmd::contest_band_map::DeleteSpot: frame_->DeleteSelectedSpot(); break;
    case cmd::contest_band_map::ClearDisplay: frame_->ClearDisplay(); break;
    case cmd::contest_band_map::SetSpotTimeout:
        if (auto* settings = Windows().As<TSettings>(TWindowId::Settings))
            settings->ShowSpotTimeout();
        break;
    case cmd::contest_band_map::ContestSpots:
        if (links_.Command)
            links_.Command(cmd::contest::ContestSpots);
        break;
    case cmd::contest_band_map::PartialCalls:
        if (links_.Command)
            links_.Command(cmd::contest::PartialCalls);
        break;
    case cmd::contest_band_map::SetFrequency:
        if (links_.Command)
            links_.Command(cmd::SetFrequency);
        break;
    case cmd::contest_band_map::GotoFreqRadio1: frame_->TuneToSpot(1); break;
    case cmd::contest_band_map::GotoFreqRadio2: frame_->TuneToSpot(2); break;
    default: break;  // the options: the tick itself
    }
    frame_->Redisplay();
    SaveOptions();
}

void TBandMap::ReadSettings()
{
    const TIniFile ini(SettingsFileName());
    for (const TBandMapKey& k : kBandMapKeys)
        items_[k.code]->setChecked(ini.ReadBool(kBandMapWindowSection, k.key, k.fallback));
    const int top = ini.ReadInteger(kBandMapWindowSection, "Top", WorkAreaTop + (WorkAreaHeight - kBandMapHeight) / 2);
    const int left = ini.ReadInteger(kBandMapWindowSection, "Left", WorkAreaLeft + (WorkAreaWidth - kBandMapWidth) / 2);
    setGeometry(left, top, kBandMapWidth, kBandMapHeight);
    FitFormToWorkArea(this);
}

void TBandMap::SaveOptions()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (const TBandMapKey& k : kBandMapKeys)
        ini.WriteBool(kBandMapWindowSection, k.key, Ticked(k.code));
    ini.Commit();
}

void TBandMap::ShowView()
{
    show();
    raise();
}

void TBandMap::closeEvent(QCloseEvent* event)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kBandMapWindowSection, "Top", y());
    ini.WriteInteger(kBandMapWindowSection, "Left", x());
    // Closed by the operator it was not visible at the end; closed with the contest window it was.
    ini.WriteBool(kBandMapWindowSection, "Visible", isVisible() && !event->spontaneous());
    ini.Commit();
    QMainWindow::closeEvent(event);
}

}  // namespace vexta
